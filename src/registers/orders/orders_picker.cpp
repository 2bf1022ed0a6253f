#include "registers/orders/orders_picker.h"

#include "platform/osnovka/messages.h"
#include "registers/frame/window_kit.h"
#include "registers/orders/orders_open.h"
#include "registers/orders/orders_ops.h"
#include "registers/orders/orders_window.h"
#include "registers/frame/picker_window.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace registers::orders {

namespace {

void build(frame::PickerWindow& s)
{
    frame::WindowFrame& w = s.w;
    frame::heading(w, "LISTA RADNIH NALOGA");
    frame::browse_box(w, 1);
    frame::browse(w, "SIFARNIK1").action = s.take();
    order_columns(w);
    frame::toolbar(w, "oToolBar", 17, 4);
    frame::button(w, "PREUZMI", "Preuzmi izabrani nalog u aktivni dokument", s.take());
    frame::button(w, "NAZIV", "Pronađi nalog na listi po zadatom nazivu naloga",
                  frame::then_refresh(w, [&w] { NADJI_NAZIV(w.oBrowse()); }));
    frame::button(w, "BROJ", "Pronađi nalog na listi po zadatom broju naloga",
                  frame::then_refresh(w, [&w] { NADJI_SIFRU(w.oBrowse()); }));
    frame::button(w, "EXIT", "Izlaz iz liste bez preuzimanja naloga u aktivni dokument", s.leave());
    frame::status_line(w, 21);
}

} // namespace

std::vector<rt::Value> NALOZI_SIFARNIK(const std::optional<std::string>& NALOGO)
{
    const int radno = rt::SELECT();
    frame::PickerWindow s;
    s.w.radno = radno;
    if (!START_DBF_NTX_SIFARNIKA()) {
        rt::SELECT(radno);
        osnovka::S_NET("LISTA RADNIH NALOGA NEDOSTUPNA");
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
    frame::run_window(s.w, "LISTA PROIZVODNIH RADNIH NALOGA SA KOJIMA PROGRAM RADI", frame::DialogFonts{});

    rt::SELECT("SIFARNIK1");
    const bool row = !rt::EOF_();
    std::vector<rt::Value> result = {s.izlaz && row, rt::FIELDGET("NALOG_"), rt::FIELDGET("NALOGO_"),
                                     rt::FIELDGET("NALOGB_")};
    rt::DBCLOSEAREA();
    rt::SELECT(radno);
    return result;
}

} // namespace registers::orders
