#include "mainwindow/working_list_check.h"

#include <optional>
#include <string>

#include "app/list_users.h"
#include "app/process.h"
#include "app/table_open.h"
#include "app/ticket_tables.h"
#include "platform/osnovka/messages.h"
#include "runtime/date.h"
#include "runtime/error.h"
#include "runtime/text.h"
#include "runtime/workarea.h"
#include "shifts/list_open.h"

namespace mainwindow {

namespace {

namespace tf = app::tf;

// Whether the working list holds a ticket of the list this program works on; nullopt after
// the table-not-available notice (a working list held by another program is said to be
// unavailable, not missing) or the box of a read that failed.
std::optional<bool> own_list_loaded()
{
    const std::string own = rt::ALLTRIM(app::own_list());
    if (own.empty())
        return false;
    rt::AreaKeeper keep;
    if (!app::USE_OR_NOTICE("KUPON1.DBF", "KUPON1", true, "KUPONI ZA SMENU I MAŠINU"))
        return std::nullopt;
    std::optional<bool> there;
    try {
        there = rt::LOCATE([&own] { return rt::ALLTRIM(rt::as_text(rt::FIELDGET(tf::name(tf::UUIDSMENE_)))) == own; });
    } catch (const rt::Error& e) {
        osnovka::C__GRESKA("RADNA LISTA KUPONA NIJE PROČITANA;" + std::string(e.what()), "KUPONI ZA SMENU I MAŠINU",
                           "", "G3");
    }
    rt::DBCLOSEAREA();
    return there;
}

} // namespace

void KUPON1KONTROLA()
{
    const app::WorkingContext& ctx = app::proc().ctx;
    if (!shifts::context_names_shift(ctx, true))
        return;
    const std::optional<bool> loaded = own_list_loaded();
    if (!loaded || *loaded)
        return;
    osnovka::C__GRESKA("NE POSTOJI SMENA (" + rt::ALLTRIM(rt::STR(ctx.broj___smene)) + ") SA MAŠINOM ("
                           + rt::ALLTRIM(rt::STR(ctx.broj___masine)) + ") OD " + rt::DTOC(ctx.datum___startasmene)
                           + ";Otvaranje ove smene i mašine je klikom na komandno dugme"
                           + ";                      KUPONI - UPIS U KUPONE > > >"
                           + ";Ili promenite mašinu ili smenu - na postojeću smenu i mašinu;",
                       "ZADATA JE NOVA NEPOSTOJEĆA SMENA", "", "G3");
}

} // namespace mainwindow
