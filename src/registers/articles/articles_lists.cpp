// Print marks, the warehouse filter and the printed list of the articles register.
#include "registers/articles/articles_lists.h"

#include "platform/osnovkax/input.h"
#include "registers/frame/printed_list.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace registers::articles {

namespace {

void mark_every_row(const std::string& mark)
{
    for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP())
        rt::FIELDPUT("ZNAK_", mark);
    rt::DBGOTOP();
}

} // namespace

void ZNAK(const gui::ObjectRef&)
{
    if (rt::EOF_())
        return;
    rt::FIELDPUT("ZNAK_", std::string(rt::as_text(rt::FIELDGET("ZNAK_")) == "a" ? "" : "a"));
}

void ZNAK_UPISI_SVI(const gui::ObjectRef&)
{
    mark_every_row("a");
}

void ZNAK_OBRISI_SVI(const gui::ObjectRef&)
{
    mark_every_row("");
}

std::string warehouse_code(const std::string& answer)
{
    return rt::STRZERO(rt::VAL(answer), 2);
}

void MAGACIN(const gui::ObjectRef& oBrowse)
{
    const std::string code =
        warehouse_code(osnovkax::EUPIS0("  ", "Šifra objekta", "Šifra magacina:|01,02,03,04... 99"));
    rt::DBCLEARFILTER();
    rt::DBGOTOP();
    if (code != "00") {
        rt::DBSETFILTER([code] { return rt::as_text(rt::FIELDGET("MAGS_")) == code; });
        rt::DBGOTOP();
    }
    gui::BROWSE_REFRESHALL(oBrowse);
}

bool FR_LISTA()
{
    return frame::FR_LISTA({
        .report = "oARTIKLI.FR3",
        .alias = "SIFARNIK1",
        .marked = [] { return rt::as_text(rt::FIELDGET("ZNAK_")) == "a"; },
        .order_key = "FLAG_",
        .title = "LISTA ARTIKALA",
    });
}

void ARTIKLI_PRINT_LIST(int nn)
{
    rt::AreaKeeper keep;
    if (nn == 0)
        FR_LISTA();
}

} // namespace registers::articles
