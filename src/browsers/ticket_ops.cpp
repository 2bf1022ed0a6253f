/*
 * Holds the shift browser's actions on the current record of the current work area.
 * lock_current_ticket takes the record lock that KUPON_BRISI needs before it marks a ticket
 * deleted. KUPON_DUPLIRAJ asks first, refuses the start and end kinds, and appends a copy through
 * shifts::duplicate_ticket, then commits and releases the append lock. VREME_U_MINUTIMA and
 * ticket_numbers take no lock themselves; the browser calls ticket_numbers under RLOCK.
 * KUPON_DODAJ only shows a notice.
 */
#include "browsers/ticket_ops.h"

#include "app/ticket_tables.h"
#include "app/time_texts.h"
#include "platform/osnovka/messages.h"
#include "runtime/error.h"
#include "runtime/text.h"
#include "runtime/workarea.h"
#include "shifts/ticket_kinds.h"
#include "shifts/ticket_numbers.h"
#include "shifts/ticket_rules.h"

namespace browsers::smena {

namespace tf = app::tf;

namespace {

std::string field(const char* name) { return rt::as_text(rt::FIELDGET(name)); }

} // namespace

bool lock_current_ticket()
{
    // At EOF there is no current ticket (an empty or fully filtered list), so false is returned
    // without any notice.
    if (rt::EOF_())
        return false;
    if (rt::RLOCK())
        return true;
    // The ticket another program writes now: its table named.
    osnovka::S_NET("TABELA " + rt::DBF().filename().string());
    return false;
}

bool KUPON_BRISI(gui::GetList& GetList)
{
    if (rt::EOF_())
        return false;   // no ticket shown
    // An obligatory ticket is refused before any question is asked.
    if (field(tf::name(tf::INIT_)) == "X") {
        osnovka::C__GRESKA(
            "Ne može se obrisati fiksni inicijalni kupon;" + rt::ALLTRIM(field(tf::name(tf::MAT_NAME_))) + ";",
            "INICIJALNI KUPON", "", "A");
        return false;
    }
    // The question comes before the lock, so the record is held only after the user agrees, and it
    // is released right after the mark.
    if (!osnovka::C__NEDA("Izabrani Kupon će biti obrisan", "BRISANJE", "", "A"))
        return false;
    if (!lock_current_ticket())
        return false;
    // The deletion is logical: the record stays and only carries the deletion mark.
    shifts::mark_ticket_deleted();
    rt::DBUNLOCK();
    gui::DC_GETREFRESH(GetList);
    osnovka::C__PORUKA("KUPON OBRISAN", "OK", "", "A");
    return true;
}

bool KUPON_DUPLIRAJ(gui::GetList& GetList)
{
    if (rt::EOF_())
        return false;   // no ticket shown: nothing to copy
    const std::string name = rt::ALLTRIM(field(tf::name(tf::MAT_NAME_)));
    if (!osnovka::C__NEDA("Novi kupon se dodaje dupliranjem postojećeg kupona;"
                          "čija vrsta kupona-operacije je potrebna za novi kupon; ;"
                          "DUPLIRA SE IZABRANI KUPON:;" + name + ";",
                          "DODAJ NOVI KUPON DUPLIRANJEM KUPONA", "", "G3"))
        return false;
    const std::string kind = field("ZNAK_");
    // Unlike the delete, this check runs after the question and tests the kind, not INIT_.
    if (kind == "B" || kind == "E") {
        osnovka::C__GRESKA("Ne može se duplirati fiksni inicijalni kupon;" + name + ";", "STOP", "", "A");
        return false;
    }
    // A failed append surfaces as rt::Error; it becomes an error box and false.
    try {
        shifts::duplicate_ticket(" ");
    } catch (const rt::Error& e) {
        osnovka::C__GRESKA("Kupon nije dupliran:;" + std::string(e.what()), "STOP", "", "A");
        return false;
    }
    rt::DBCOMMITALL();
    // The append leaves the new record locked. It is released only after the commit, so other
    // programs read the finished copy.
    rt::DBUNLOCK();   // the new ticket's append lock
    gui::DC_GETREFRESH(GetList);
    osnovka::C__PORUKA("KUPON DUPLIRAN", "OK", "", "A");
    return true;
}

double VREME_U_MINUTIMA()
{
    // derive_current_ticket_numbers writes the minutes into MAT_QTU_. The unit is then set to MIN,
    // and the value is read back as the result.
    shifts::derive_current_ticket_numbers();
    rt::FIELDPUT(tf::name(tf::MAT_MER_), std::string("MIN"));
    return rt::as_number(rt::FIELDGET(tf::name(tf::MAT_QTU_)));
}

void ticket_numbers()
{
    // Downtime kinds go through VREME_U_MINUTIMA, so they also get the unit MIN; every other kind
    // only has its numbers derived.
    if (shifts::kind_group(field("ZNAK_")) == shifts::KindGroup::Downtime)
        VREME_U_MINUTIMA();
    else
        shifts::derive_current_ticket_numbers();
}

void KUPON_DODAJ()
{
    // Tickets are added only by duplication; this function adds nothing.
    osnovka::C__PORUKA("Novi KUPON se može dodati samo sa dugmetom:;"
                       "                      KUPON DUPLIRAJ;"
                       "tako što se izabere jedan od postojećih kupona;"
                       "pa se izvrši njegovo dupliranje i dobije se;"
                       "novi kupon duplikat u koji sada treba upisati;"
                       "druge podatke u odnosu na original.;",
                       "DODAJ NOVI KUPON", "", "A");
}

} // namespace browsers::smena
