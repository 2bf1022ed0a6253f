/*
 * The picker opens RADNICI as SIFARNIKR in its own area and positions it on a name. It then runs a
 * window whose PREUZMI button or a chosen row takes the highlighted worker. The row's group, name,
 * barcode and status are returned before SIFARNIKR is closed. RADNICI_SIFARNIK is the ticket
 * card's entry point: it writes three of those values into the chief or operator fields of the
 * caller's current record. The buttons reuse the register's find and filter handlers, which act on
 * SIFARNIKR while it is current.
 */
#include "registers/workers/workers_picker.h"

#include "app/ticket_tables.h"
#include "platform/osnovka/messages.h"
#include "registers/workers/workers_open.h"
#include "registers/workers/workers_ops.h"
#include "registers/workers/workers_window.h"
#include "runtime/text.h"
#include "runtime/workarea.h"
#include "screens/picker_window.h"
#include "screens/window_kit.h"

namespace registers::workers {

namespace tf = app::tf;

namespace {

void build(screens::PickerWindow& s)
{
    screens::WindowFrame& w = s.w;
    screens::heading(w, "LISTA RADNIKA");
    screens::browse_box(w, 1);
    // Choosing a row in the table view takes it, just as the PREUZMI button does.
    screens::browse(w, "SIFARNIKR").action = s.take();
    screens::column(w, {"PREZIME I IME", 30, "RNAZIV_", " Ime radnika "});
    screens::column(w, {"G", 1, "G0_", " Grupa radnika A,B,C,D koja formira smenu "});
    screens::column(w, {"S", 1, "O0_", " Status radnika S=Šef smene, R=Rukovalac mašinom "});
    screens::column(w, {"ŠIFRA", 5, "RBR_", " Šifra radnika (po knjigovodstvu) "});
    screens::column(w, {"BARKOD", 15, "RBARCOD_", " Barkod ili šifra radnika "});

    screens::toolbar(w, "oToolBar", 17, 6);
    screens::button(w, "PREUZMI", "Preuzmi izabranog radnika u aktivni dokument", s.take());
    // The name and code finds, the filter letters and EXIT are each given half the width of w.BS.
    const auto half = [&w](const std::string& caption, const std::string& message, gui::Action action) {
        screens::button(w, caption, message, std::move(action)).width = w.BS / 2;
    };
    half("IME", "Pronađi radnika na listi po zadatom imenu", screens::then_refresh(w, [] { NADJI_NAZIV(); }));
    half("ŠIFRA", "Pronađi radnika na listi po zadatoj šifri", screens::then_refresh(w, [] { NADJI_SIFRU(); }));
    filter_buttons(w, w.BS / 2);
    half("EXIT", "Izlaz iz liste bez preuzimanja radnika u aktivni dokument", s.leave());
    screens::status_line(w, 21);
}

} // namespace

std::vector<rt::Value> RADNICI___SIFARNIK(const std::string& /*oznaka*/, const std::optional<std::string>& imeprezime)
{
    rt::AreaKeeper keep;
    // radno keeps the caller's area so that a failed open can return to it.
    const int radno = rt::SELECT();
    screens::PickerWindow s;
    // The open has said why the list is not there (its notice, or the box of what stands at the
    // table's name): a pick given up in the wait box ends with that one notice.
    if (!START_DBF_NTX_SIFARNIKR()) {
        rt::SELECT(radno);
        // On a failed open the caller still gets five values: fixed texts, with the first value
        // false so that nothing is written.
        return {false, std::string("G"), std::string("IME RADNIKA"), std::string("1000000000001"), std::string("R")};
    }
    rt::DBGOTOP();
    if (imeprezime) {
        const std::string name = rt::UPPER(rt::ALLTRIM(*imeprezime));
        if (!rt::LOCATE([&name] { return rt::CONTAINS(name, rt::UPPER(rt::as_text(rt::FIELDGET("RNAZIV_")))); }))
            rt::DBGOTOP();
    }
    build(s);
    screens::run_window(s.w, "LISTA RADNIKA SA KOJIMA PROGRAM RADI");

    // SIFARNIKR is selected again by alias after the window, before its row is read.
    rt::SELECT("SIFARNIKR");
    // An empty list, or one a filter has emptied, leaves the pointer at end of file; then picked
    // stays false even after PREUZMI.
    const bool row = !rt::EOF_();
    std::vector<rt::Value> aRet = {s.izlaz && row, rt::FIELDGET("G0_"), rt::FIELDGET("RNAZIV_"),
                                   rt::FIELDGET("RBARCOD_"), rt::FIELDGET("O0_")};
    rt::DBCLOSEAREA();
    return aRet;
}

bool RADNICI_SIFARNIK(const std::string& oznaka, const std::string& imeprezime)
{
    // The caller's area is noted because the picker selects SIFARNIKR; the fields are written only
    // after that area is selected again.
    const int radno = rt::SELECT();
    const std::vector<rt::Value> aRet = RADNICI___SIFARNIK(oznaka, imeprezime);
    rt::SELECT(radno);
    if (!rt::as_logical(aRet[0]))
        return false;
    const char* const* fields = nullptr;
    static const char* const chief[] = {tf::name(tf::SEF_ID_), tf::name(tf::SEF_NAME_), tf::name(tf::SEF_SME_)};
    static const char* const operator_[] = {tf::name(tf::RAD_ID_), tf::name(tf::RAD_NAME_), tf::name(tf::RAD_NIK_)};
    // The letter chooses which three fields receive group, name and barcode, in that order. For
    // "S", G0_ goes to SEF_ID_, RNAZIV_ to SEF_NAME_ and RBARCOD_ to SEF_SME_.
    if (oznaka == "S")
        fields = chief;
    else if (oznaka == "R")
        fields = operator_;
    else
        return false;
    // aRet[1] to aRet[3] are group, name and barcode; the status in aRet[4] is not written.
    for (int i = 0; i < 3; ++i)
        rt::FIELDPUT(fields[i], aRet[static_cast<std::size_t>(i) + 1]);
    return true;
}

} // namespace registers::workers
