/*
 * Binds the downtime window's delete, find, help and ticket-count actions to the generic register
 * frame. Each takes its field names and messages from ZASTOJI_REGISTER, and deletion reopens the
 * register through START_DBF_NTX_SIFARNIKA.
 */
#include "registers/downtime/downtime_ops.h"

#include <cstdint>
#include <string>

#include "app/ticket_tables.h"
#include "platform/osnovka/messages.h"
#include "registers/downtime/downtime_open.h"
#include "registers/downtime/downtime_table.h"
#include "registers/frame/row_ops.h"
#include "registers/frame/ticket_count.h"
#include "runtime/workarea.h"

namespace registers::downtime {

namespace tf = app::tf;

bool BRISI_SLOG(const gui::ObjectRef& oBrowse)
{
    // AfterDelete::FirstRow asks the frame to place the reopened register on its first row; the
    // articles register passes no such option.
    return frame::BRISI_SLOG(ZASTOJI_REGISTER(), oBrowse, START_DBF_NTX_SIFARNIKA, frame::AfterDelete::FirstRow);
}

// Both finds take their field, order, prompt and no-hit message from the register; the code find
// also uses order 1, the table's only index.
bool NADJI_NAZIV(const gui::ObjectRef& oBrowse) { return frame::NADJI(ZASTOJI_REGISTER().by_name, oBrowse); }

bool NADJI_SIFRU(const gui::ObjectRef& oBrowse) { return frame::NADJI(ZASTOJI_REGISTER().by_code, oBrowse); }

void VIDI_HELP()
{
    // The text is split into lines at each ';'; it lists the F3, F5 and F6 keys of the window.
    osnovka::C__PROCITAJ("Sa ove liste vrši se izbor stavke (ili zastoja)    ;"
                         "traženjem po reči u nazivu ili po šifri stavke.    ;"
                         " ;"
                         "Ako tražena stavka ne postoji u listi a neophodna  ;"
                         "je za nastavak posla, može se u listu dodati nova  ;"
                         "stavka, a takođe može se iz liste obrisati stavka. ;"
                         " ;"
                         "[F3] = Štampanje Liste stavki zastoja              ;"
                         "       (Pregled Liste na ekranu i/ili štampanje)   ;"
                         " ;"
                         "[F5] = Ažuriraj broj kupona koje ima stavka zastoja;"
                         " ;"
                         " ;"
                         "[F6] = Upiši barkod automatski              ;"
                         " ",
                         "LISTA ZASTOJA RADNIH PROIZVODNIH MAŠINA", "", "V");
    // Clears the keys pressed while the box was open, so they do not act on the list afterwards.
    gui::CLEAR_TYPEAHEAD();
}

bool ZUVA_BROJAC()
{
    // For each reason row the counter takes the code from ZBRINV_ and matches it against the
    // tickets' MAT_ID_ field, named through the ticket-field table.
    return frame::COUNT_TICKETS([] { return rt::as_text(rt::FIELDGET("ZBRINV_")); }, {tf::name(tf::MAT_ID_)});
}

} // namespace registers::downtime
