// The material and product section of the card (kinds S, M, P and G).
#include <array>

#include "app/ticket_tables.h"
#include "keypads/keypads.h"
#include "platform/gui/dialog.h"
#include "shifts/ticket_kinds.h"
#include "ticketcard/field_rows.h"
#include "ticketcard/lookups.h"
#include "ticketcard/now_buttons.h"
#include "ticketcard/sections.h"

namespace ticketcard {

namespace tf = app::tf;

namespace {

// These are the captions of one kind's five field buttons plus the value stored into MAG_SIFRA. A
// null article marks a kind with no material rows.
struct KindTexts {
    const char* article;
    const char* first_quantity;
    const char* second_quantity;
    const char* date;
    const char* time;
    const char* MAG_SIFRA;
};

// The entries follow shifts::PerKind's kind order, and of_kind picks one by letter. The empty
// third entry, Z, has a null article. The last string goes to PODACI_MAT_PRO, which does not use
// it.
const shifts::PerKind<KindTexts> kTexts = std::to_array<KindTexts>({
    {"R E P R O  M A T E R I J A L;ULAZ NA MAŠINU;BARKOD REPROMATERIJALA",
     "R E P R O  M A T E R I J A L;PRIMLJEN - ULAZ NA MAŠINU;KOLIČINA",
     "R E P R O  M A T E R I J A L;OSTAO NEUTROŠEN ;KOLIČINA",
     "R E P R O  M A T E R I J A L;PRIMLJEN-UTROŠEN-PREOSTAO;DATUM",
     "R E P R O  M A T E R I J A L;PRIMLJEN-UTROŠEN-PREOSTAO;VREME (sat:min:sec)", "33"},
    {"P O T R O Š N I  M A T E R I J A L;ULAZ NA MAŠINU;BARKOD POTROŠNOG MATERIJALA",
     "P O T R O Š N I  M A T E R I J A L;ULAZ NA MAŠINU;KOLIČINA",
     "P O T R O Š N I  M A T E R I J A L;OSTAO NEUTROŠEN;KOLIČINA",
     "P O T R O Š N I  M A T E R I J A L;PRIMLJEN-UTROŠEN-PREOSTAO;DATUM",
     "P O T R O Š N I  M A T E R I J A L;PRIMLJEN-UTROŠEN-PREOSTAO;VREME (sat:min:sec)", "35"},
    {},   // Z: the downtime section has rows of its own
    {"P O L U P R O I Z V O D;IZLAZ SA MAŠINE;BARKOD POLUPROIZVODA",
     "P O L U P R O I Z V O D;IZLAZ SA MAŠINE;KOLIČINA",
     "P O L U P R O I Z V O D;OŠTEĆEN-NEUPOTREBLJIV-ŠKART;KOLIČINA",
     "P O L U P R O I Z V O D;IZLAZ SA MAŠINE;DATUM",
     "P O L U P R O I Z V O D;IZLAZ SA MAŠINE;VREME (sat:min:sec)", "96"},
    {"G O T O V  P R O I Z V O D;IZLAZ SA MAŠINE;BARKOD PROIZVODA",
     "G O T O V  P R O I Z V O D;IZLAZ SA MAŠINE;KOLIČINA",
     "G O T O V  P R O I Z V O D;OŠTEĆEN-NEUPOTREBLJIV-ŠKART;KOLIČINA",
     "G O T O V  P R O I Z V O D;IZLAZ SA MAŠINE;DATUM",
     "G O T O V  P R O I Z V O D;IZLAZ SA MAŠINE;VREME (sat:min:sec)", "96"},
});

// The keypad is placed from the current row and column. It is taken after the row's controls, so
// it lands on that row, and it points to the card's keypad enable flags.
keypads::Anchor anchor(const CardState& s)
{
    return {s.x, s.y, s.aCUR, s.co1, s.co0, s.co3, s.co4, &s.keypads};
}

// A quantity row: field button, quantity field, unit beside it, keypad.
void quantity_row(CardState& s, const char* caption, const std::string& field, Flag flag,
                  void (*keypad)(gui::GetList&, const keypads::Anchor&))
{
    // Each quantity row starts one row step (z = 6.4 cells) below the last.
    s.x += s.z;
    field_button(s, caption, s.Bsir, flag, gui::DC_GETIDDEFAULT(field), msg2_kolicina);
    gui::Element& q = edit_control(s, field, s.x, s.y + 49, 38, 3, s.of2, flag);
    // The mask 999999999999.99 allows twelve integer digits and two decimals.
    q.picture = s.maska15;
    // The unit, MAT_MER_ as set by the article lookup, sits right after the 38-cell quantity field
    // at column y + 87.
    display(s, tf::name(tf::MAT_MER_), s.x, s.y + 49 + 38, 8, 2);
    keypad(s.GetList, anchor(s));
}

} // namespace

// The section builds three rows in the first column, from the article through the second quantity,
// and two in the second, the date and the time.
void material_section(CardState& s)
{
    // A letter of no kind gives null. Z gives an entry with a null article. Either way the section
    // adds nothing and leaves x and y as they were.
    const KindTexts* t = shifts::of_kind(kTexts, s.VRSTA_KUPONA);
    if (!t || !t->article)
        return;

    // Article: code or barcode, register picker (with the marker file), code and name.
    s.x += s.z;
    // With Bsir 6 the button is 4.5 cells high. That leaves room for the name line at x + 4.5,
    // which runs 95 cells from the button's own column beneath it.
    field_button(s, t->article, s.Bsir - 1.5, &EditFlags::lMAT_BAR, "GET_MAT_BAR_", msg1_artikal);
    // The value is stored before the lookup lambda is made, and the lambda reads it from s at each
    // lookup.
    s.MAG_SIFRA = t->MAG_SIFRA;
    code_control(s, tf::name(tf::MAT_BAR_), s.x, s.y + 49, 46, &EditFlags::lMAT_BAR,
                 [&s] { PODACI_MAT_PRO(s.MAG_SIFRA); });
    // The picker is 7 cells wide (a finger's 45 px and more), up to the second column.
    gui::Element& picker = icon_button(s, s.x, s.y + 49 + 39.5, 7, [] { proc().entries.ARTIKLI_SIFARNIK(); }, true);
    // Because hide is a function, it is re-read at each refresh. The picker shows only when the
    // marker file was found.
    picker.hide = [&s] { return !s.lSifarnik; };
    // MAT_ID_ has no flag, so only the lookup ever writes it.
    edit_control(s, tf::name(tf::MAT_ID_), s.x + 3, s.y + 49, 46, 1.5, s.of3, nullptr);
    // The name stays editable while the article field is open, which lets a name be typed by hand
    // after the lookup.
    edit_control(s, tf::name(tf::MAT_NAME_), s.x + 4.5, s.y, 95, 1.5, s.of3, &EditFlags::lMAT_BAR);

    quantity_row(s, t->first_quantity, tf::name(tf::MAT_QTU_), &EditFlags::lMAT_QTU, keypads::PLUS_MINUS_KOLICINA);
    // Each quantity has its own keypad function, one for MAT_QTU_ and one for MAT_QTO_.
    quantity_row(s, t->second_quantity, tf::name(tf::MAT_QTO_), &EditFlags::lMAT_QTO, keypads::PLUS_MINUS_KOLICINA_QTO);

    // Second column: date and time, each with its "now" button and keypad.
    s.y = 96.5;
    // The second column starts at column 96.5, and x is set back to 0 so its first row lines up
    // with the article row.
    s.x = 0;
    field_button(s, t->date, s.Bsir, &EditFlags::lMAT_DATE, "GET_MAT_DATE_", msg3_datum);
    edit_control(s, tf::name(tf::MAT_DATE_), s.x, s.y + 49, 30, 3, s.of2, &EditFlags::lMAT_DATE);
    // The "now" button passes false because DATUM refreshes after it writes.
    icon_button(s, s.x, s.y + 49 + 30, 15, [&s] { DATUM(s); }, false);
    keypads::PLUS_MINUS_DATUM(s.GetList, anchor(s));

    s.x += s.z;
    field_button(s, t->time, s.Bsir, &EditFlags::lMAT_TIME, "GET_MAT_TIME_", msg4_vreme);
    edit_control(s, tf::name(tf::MAT_TIME_), s.x, s.y + 49, 30, 3, s.of2, &EditFlags::lMAT_TIME);
    // VREME checks the time it sets against the ticket's shift (SMENA_), and a refused time is put
    // back from s.times.
    icon_button(s, s.x, s.y + 49 + 30, 15, [&s] { VREME(s); }, false);
    keypads::PLUS_MINUS_SAT(s.GetList, anchor(s));
}

} // namespace ticketcard
