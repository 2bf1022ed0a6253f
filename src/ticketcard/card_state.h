#pragma once
// The ticket card's state: the entries the card calls, which stay between cards, and
// what one card holds while it is built and runs (its edit flags among them).
#include <functional>
#include <map>
#include <string>

#include "keypads/keypads.h"
#include "platform/gui/element.h"
#include "shifts/shift_time.h"

namespace ticketcard {

// The eleven edit flags: each enables the edit controls of one field row; at most one
// is true (none at the card's start; LUPIS clears them all, a field button then sets
// its own).
struct EditFlags {
    bool lMAT_BAR = false;
    bool lMAT_QTU = false;
    bool lMAT_QTO = false;
    bool lMAT_QTI = false;
    bool lMAT_TIME = false;
    bool lMAT_TIMO = false;
    bool lMAT_DATE = false;
    bool lMAT_DATO = false;
    bool lPRO_NAL = false;
    bool lSEF_SME = false;
    bool lRAD_NIK = false;
};
using Flag = bool EditFlags::*;

// The entries of other subsystems the card calls: the register pickers, the work-order
// change and the on-screen keyboard. They default to the program's own; tests put
// theirs in place to give a picker's result.
struct Entries {
    std::function<bool()> ARTIKLI_SIFARNIK;
    std::function<bool(const std::string& oznaka, const std::string& imeprezime)> RADNICI_SIFARNIK;
    std::function<bool(bool registar)> ZASTOJ_BROWSER;
    std::function<void(int nn)> PROMENA_NALOGA_U_KUPONU;
    std::function<void()> TASTATURA;
};
Entries default_entries();

struct Process {
    Entries entries = default_entries();
};
Process& proc();

// One card, on the stack of KUPON1_ and reached by its sections and actions.
struct CardState {
    std::string VRSTA_KUPONA;
    gui::GetList GetList;
    EditFlags flags;
    bool lSifarnik = false;   // the marker file "sifarnik" was in the program folder
    // Layout in text cells: the running row and column of the field rows, the field
    // button's size and the row step.
    double x = 0;
    double y = 0;
    double Bduz = 48;
    double Bsir = 6;
    double z = 6.4;
    // Style: co0 is the field buttons' green while the sections are built and the
    // toolbar's wine red after them.
    gui::Color co0 = gui::kNoColor;
    gui::Color co1 = gui::kNoColor;
    gui::Color co3 = gui::kNoColor;
    gui::Color co4 = gui::kNoColor;
    gui::Color co10 = gui::kNoColor;
    gui::Font of1, of2, of3, of4;
    gui::Pointer aCUR = gui::Pointer::Default;
    std::string MAG_SIFRA;
    std::string maska15 = "999999999999.99";
    // Whether a code field was typed into (or scanned) since it got the focus, by field.
    std::map<std::string, bool> edited;
    // The ticket's dates and times before its last change: a refused time comes back
    // from here.
    shifts::RememberedTimes times;
    // The enable conditions of the time and date keypads.
    keypads::Flags keypads;
};

// The help texts of the field buttons, shown in the card's message line.
extern const char* const msg1_artikal;
extern const char* const msg2_kolicina;
extern const char* const msg3_datum;
extern const char* const msg4_vreme;
extern const char* const msg5_zastoj;
extern const char* const msg6_sef_radnik;
extern const char* const msg7_sef_radnik;

} // namespace ticketcard
