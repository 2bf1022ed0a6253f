// Print marks, the warehouse filter and the printed list of the articles register.
#include "registers/articles/articles_lists.h"

#include "platform/osnovka/messages.h"
#include "platform/osnovkax/input.h"
#include "registers/frame/printed_list.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace registers::articles {

namespace {

// The table-not-available notice naming the register's table: a row another program
// edits now kept its mark.
void row_held_notice() { osnovka::S_NET("TABELA " + rt::DBF().filename().string()); }

// Each row written under its record lock; a row another program edits now keeps its mark,
// and one notice says so.
void mark_every_row(const std::string& mark)
{
    bool held = false;
    for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP()) {
        if (rt::as_text(rt::FIELDGET("ZNAK_")) == rt::PADR(mark, 1))
            continue;
        if (!rt::RLOCK()) {
            held = true;
            continue;
        }
        rt::FIELDPUT("ZNAK_", mark);
        rt::DBUNLOCK();
    }
    rt::DBGOTOP();
    if (held)
        row_held_notice();
}

} // namespace

void ZNAK(const gui::ObjectRef&)
{
    if (rt::EOF_())
        return;
    if (!rt::RLOCK()) {
        row_held_notice();
        return;
    }
    rt::FIELDPUT("ZNAK_", std::string(rt::as_text(rt::FIELDGET("ZNAK_")) == "a" ? "" : "a"));
    rt::DBUNLOCK();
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
