// The shift chief and machine operator rows of the card, common to every kind.
#include "app/ticket_tables.h"
#include "platform/gui/dialog.h"
#include "runtime/workarea.h"
#include "ticketcard/field_rows.h"
#include "ticketcard/lookups.h"
#include "ticketcard/sections.h"

namespace ticketcard {

namespace tf = app::tf;

namespace {

// One crew row: its caption, the ticket's code and name fields, its edit flag, the lookup level
// and picker role letter, and its help text.
struct CrewRow {
    const char* caption;
    const char* code_field;
    const char* name_field;
    Flag flag;
    const char* nivo;       // the lookup's level
    const char* oznaka;     // the picker's role letter
    const char* message;
};

void crew_row(CardState& s, const CrewRow& r)
{
    s.x += s.z;
    field_button(s, r.caption, s.Bsir, r.flag, gui::DC_GETIDDEFAULT(r.code_field), r.message);
    // These are copied into strings for the lambdas because r is a temporary that is gone once
    // crew_rows' call returns.
    const std::string nivo = r.nivo;
    // The width 45 - 15 = 30 leaves 15 cells for the picker at column y + 49 + 30.
    code_control(s, r.code_field, s.x, s.y + 49, 45 - 15, r.flag, [nivo] { PODACI_RADNIK(nivo); });
    const std::string oznaka = r.oznaka;
    const std::string name_field = r.name_field;
    icon_button(s, s.x, s.y + 49 + 30, 15,
                [oznaka, name_field] {
                    // The picker gets the role letter and the text now in the name field.
                    proc().entries.RADNICI_SIFARNIK(oznaka, rt::as_text(rt::FIELDGET(name_field)));
                },
                true);
    edit_control(s, r.name_field, s.x + 4.5, s.y + 49, 45, 1.5, s.of3, r.flag);
}

} // namespace

// The chief's row comes first, then the operator's. PODACI_RADNIK writes the chief's fields for
// "SEF" and the operator's for "RAD".
void crew_rows(CardState& s)
{
    crew_row(s, {"Š E F  S M E N E;IME ILI;BARKOD LICA", tf::name(tf::SEF_SME_), tf::name(tf::SEF_NAME_),
                 &EditFlags::lSEF_SME, "SEF", "S", msg6_sef_radnik});
    crew_row(s, {"R A D N I K  U  S M E N I;IME ILI;BARKOD LICA", tf::name(tf::RAD_NIK_), tf::name(tf::RAD_NAME_),
                 &EditFlags::lRAD_NIK, "RAD", "R", msg7_sef_radnik});
}

} // namespace ticketcard
