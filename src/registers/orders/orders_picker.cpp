#include "registers/orders/orders_picker.h"

#include "registers/orders/orders_open.h"
#include "registers/orders/orders_ops.h"
#include "registers/orders/orders_window.h"
#include "runtime/text.h"
#include "runtime/workarea.h"
#include "screens/picker_window.h"
#include "screens/window_kit.h"

namespace registers::orders {

namespace {

void build(screens::PickerWindow& s)
{
    screens::WindowFrame& w = s.w;
    screens::heading(w, "LISTA RADNIH NALOGA");
    screens::browse_box(w, 1);
    screens::browse(w, "SIFARNIK1").action = s.take();
    order_columns(w);
    screens::toolbar(w, "oToolBar", 17, 4);
    screens::button(w, "PREUZMI", "Preuzmi izabrani nalog u aktivni dokument", s.take());
    screens::button(w, "NAZIV", "Pronađi nalog na listi po zadatom nazivu naloga",
                    screens::then_refresh(w, [&w] { NADJI_NAZIV(w.oBrowse()); }));
    screens::button(w, "BROJ", "Pronađi nalog na listi po zadatom broju naloga",
                    screens::then_refresh(w, [&w] { NADJI_SIFRU(w.oBrowse()); }));
    screens::button(w, "EXIT", "Izlaz iz liste bez preuzimanja naloga u aktivni dokument", s.leave());
    screens::status_line(w, 21);
}

} // namespace

std::vector<rt::Value> NALOZI_SIFARNIK(const std::optional<std::string>& NALOGO)
{
    const int radno = rt::SELECT();
    screens::PickerWindow s;
    s.w.radno = radno;
    // The open has said why the list is not there (its notice, or the box of what stands at the
    // table's name): an order change given up in the wait box ends with that one notice.
    if (!START_DBF_NTX_SIFARNIKA()) {
        rt::SELECT(radno);
        return {false, rt::SPACE(12), rt::SPACE(30), rt::SPACE(13)};
    }
    rt::DBGOTOP();
    if (NALOGO) {
        const std::string wanted = rt::ALLTRIM(*NALOGO);
        if (!rt::LOCATE([&wanted] { return rt::ALLTRIM(rt::as_text(rt::FIELDGET("NALOGO_"))) == wanted; }))
            rt::DBGOTOP();
    }
    build(s);
    // The picker's dialog names no fonts of its own.
    screens::run_window(s.w, "LISTA PROIZVODNIH RADNIH NALOGA SA KOJIMA PROGRAM RADI", screens::DialogFonts{});

    rt::SELECT("SIFARNIK1");
    const bool row = !rt::EOF_();
    std::vector<rt::Value> result = {s.izlaz && row, rt::FIELDGET("NALOG_"), rt::FIELDGET("NALOGO_"),
                                     rt::FIELDGET("NALOGB_")};
    rt::DBCLOSEAREA();
    rt::SELECT(radno);
    return result;
}

} // namespace registers::orders
