/*
 * Builds the worker card over the current register row. IZMENI gets the row and its lock from
 * card_locked. It lays the fields out from top to bottom by row position and attaches letter
 * checks to the group and status fields. It then hands the card to card_run together with the
 * register's get list and browse.
 */
#include "registers/workers/workers_card.h"

#include <string>

#include "runtime/text.h"
#include "runtime/workarea.h"
#include "screens/card_kit.h"

namespace registers::workers {

namespace {

// The field's value is exactly one of the letters.
gui::Dyn<bool> one_of(const std::string& alias, const std::string& field, const std::string& letters)
{
    // The check reads the field through the card's alias each time it is evaluated, so it sees the
    // value now in the row.
    return gui::Dyn<bool>([alias, field, letters] {
        const std::string v = rt::as_text(rt::FIELDGET(alias, field));
        // LEN must be 1, so a longer or empty text such as "AB" or "" fails; "B" against ABCD
        // passes.
        return rt::LEN(v) == 1 && rt::CONTAINS(v, letters);
    });
}

} // namespace

bool IZMENI(gui::GetList& xgetlist, const gui::ObjectRef& oBrowse)
{
    screens::CardFrame c;
    // With no row or a refused lock, no card is shown and false is returned.
    if (!screens::card_locked(c))
        return false;
    screens::card_field_at(c, 1, "Grupa radnika koja sačinjava smenu: A,B,C,D", "G0_",
               " Grupa radnika koja sačinjava smenu A,B,C,D")
        .valid = one_of(c.alias, "G0_", "ABCD");
    screens::card_field_at(c, 3, "PREZIME I IME", "RNAZIV_", " Rukovaoc mašine ili drugi zaposleni na mašini ");
    // Row positions may be fractional. The machines go on at 14.5 + 2m, so m 1 to 4 land at 16.5,
    // 18.5, 20.5 and 22.5.
    screens::card_field_at(c, 5.5, "Status: R=Rukovalac mašinom, S=Šef smene", "O0_", " Status R=Rukovalac mašinom, S=Šef smene ")
        .valid = one_of(c.alias, "O0_", "RS");
    // The picture 9999 limits the code to four digits, which matches the range 1 to 9999.
    screens::card_field_at(c, 7.5, "Šifra zaposlenog od 1 do 9999", "RBR_", " Šifra zaposlenog iz registra zaposlenih za zarade ",
               "9999");
    screens::card_field_at(c, 9.5, "Barkod zaposlenog EAN-13", "RBARCOD_", " Barkod EAN-13 ", "9999999999999");
    screens::card_field_at(c, 11.5, "Datum zaposlenja", "RDATUM_", " Datum početka rada u proizvodnom pogonu ", "99.99.9999");
    // The UUID is shown but cannot be edited.
    screens::card_field_at(c, 13.5, "UUID zaposlenog", "UUID_", " Jedinstveni-unikatni broj zaposlenog ").read_only = true;
    for (int m = 1; m <= 4; ++m)
        screens::card_field_at(c, 14.5 + 2 * m, "Mašina " + std::to_string(m), "MASINA" + std::to_string(m) + "_",
                   " Mašina na kojoj se radi ");
    screens::card_run(c, "Exit", "KARTICA ZAPOSLENOG NA RADNOJ MAŠINI", xgetlist, oBrowse);
    return true;
}

} // namespace registers::workers
