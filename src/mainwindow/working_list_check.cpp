#include "mainwindow/working_list_check.h"

#include "app/process.h"
#include "app/table_open.h"
#include "platform/osnovka/messages.h"
#include "runtime/date.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace mainwindow {

void KUPON1KONTROLA()
{
    rt::AreaKeeper keep;
    // A working list held by another program is said to be unavailable, not missing.
    if (!app::USE_OR_NOTICE("KUPON1.DBF", "KUPON1", true, "KUPONI ZA SMENU I MAŠINU"))
        return;
    const bool empty = rt::LASTREC() == 0;
    rt::DBCLOSEAREA();
    if (!empty)
        return;
    const app::WorkingContext& ctx = app::proc().ctx;
    osnovka::C__GRESKA("NE POSTOJI SMENA (" + rt::ALLTRIM(rt::STR(ctx.broj___smene)) + ") SA MAŠINOM ("
                           + rt::ALLTRIM(rt::STR(ctx.broj___masine)) + ") OD " + rt::DTOC(ctx.datum___startasmene)
                           + ";Otvaranje ove smene i mašine je klikom na komandno dugme"
                           + ";                      KUPONI - UPIS U KUPONE > > >"
                           + ";Ili promenite mašinu ili smenu - na postojeću smenu i mašinu;",
                       "ZADATA JE NOVA NEPOSTOJEĆA SMENA", "", "G3");
}

} // namespace mainwindow
