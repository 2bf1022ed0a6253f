#pragma once
// The business-year archive: every date of the current year, shifts 1 to 3, machine
// buttons 1 to 4, each list with its nine obligatory tickets, as demonstration data
// ("DEMO") or as the placeholders of real work ("RADNA").
#include <string>

#include "app/process.h"
#include "shifts/ticket_blank.h"

namespace shifts {

// Generates the archive; the old one is kept as a dated copy KUPON2_yyyymmdd_hhmmss.DBF first,
// and becomes KUPON2COPY.DBF when the new year takes its place (only a generation that has an
// archive to save replaces KUPON2COPY.DBF). A line in KUPON2COPY.TXT, written before the year
// takes its place, names the mode, the dated copy and lists of the year, so that the removal can
// tell which archive is in use and what it would put back; a note that cannot be read (a link,
// FIFO, folder or oversize file at its name) refuses the generation after its box, before
// anything is touched. Working mode refills the machines' crews before anything of the archive is touched
// (a machines table that cannot be had ends the program). The year (and in demo mode each demo
// register) is written into a table of its own; they are put in place together only when
// all are complete (the archive first, then the registers, each register kept as its dated
// copy), so a failed generation leaves every table and KUPON2COPY.DBF as they were, and one
// stopped on its way is finished or undone by the next start (app::NEDOVRSENA_GODINA). The
// process's working context is not changed. Refused with a box, every table as it was, while
// another program has its list in the working list (its close would store it into the new
// archive).
// poruka: the demo warning and the administrator password (the working warning is always
// asked). grupa_start: the group of shift 1 on 1 January. true when the archive was generated.
bool KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI(const std::string& ARHIVA = "DEMO", bool poruka = false,
                                       const std::string& grupa_start = "A");

// One list for a working context appended to the table open under the alias KUPON2
// (demo or working tickets); the list's new UUID. `times`: the tickets' times of the
// context's shift, as demo_times or obligatory_times give them (the same for every list
// of a shift); `tickets`: where the list's records are made, kept from list to list by a
// caller that writes many. Without arguments: the process's working context, the times
// worked out from it.
std::string NEW_TO_KUPON2_DEMO();
std::string NEW_TO_KUPON2_DEMO(const app::WorkingContext& ctx, const ObligatoryTimes& times, ListTickets& tickets);
std::string NEW_TO_KUPON2_RADNI();
std::string NEW_TO_KUPON2_RADNI(const app::WorkingContext& ctx, const ObligatoryTimes& times, ListTickets& tickets);

// The tickets' times of a demo list of the shift from s to e: the obligatory ones, the
// downtime lasting ten minutes.
ObligatoryTimes demo_times(const std::string& s, const std::string& e);

// Keeps the archive and the working list, each where it holds a ticket, as dated copies
// (KUPON2_yyyymmdd_hhmmss.DBF, KUPON1_...), then empties the working list (its tickets
// belong to the archive being removed) and puts the archive saved in KUPON2COPY.DBF back
// (or empties the archive when there is no copy), all under the folder's work lock; the
// notice says which of the two was done and names the copies. The question and the notice say
// which archive is in use (a demo or a working one, as KUPON2COPY.TXT and the lists the tables
// hold tell) and which comes back: the archive from before its forming (naming its dated copy),
// the year of an earlier forming, or none (the archive is emptied). false when the note or a
// table cannot be read (before the question, after its box), the password was refused, a table
// cannot be used, a copy cannot be made (nothing is changed then), or another program has its
// list in the working list (the box says so).
bool KUPONI_U_POSLOVNOJ_GODINI_OBRISI();

// Makes the generator the application frame's year-generator entry.
void install_year_generator();

} // namespace shifts
