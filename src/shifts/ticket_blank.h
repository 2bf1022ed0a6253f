#pragma once
// New tickets: the blank ticket of a kind and the nine obligatory tickets that open
// every shift-machine list, both filled from the working context.
#include <array>
#include <string>

#include "app/process.h"
#include "shifts/ticket_record.h"

namespace shifts {

// The time of day nBrojsekundi seconds after (negative: before) cTimeString, hours
// modulo 24: TSTRING(SECS(cTimeString) + nBrojsekundi).
std::string VremeOperacije(const std::string& cTimeString, double nBrojsekundi);

// The blank ticket of kind VRSTA_KUPONA in list UUIDSMENE, from the working context.
TicketRecord blank_ticket(const app::WorkingContext& ctx, const std::string& VRSTA_KUPONA,
                          const std::string& UUIDSMENE);

// Appends the blank ticket to the table of the current work area; the new record stays
// current. true (a refused append is an unexpected error, rt::Error).
bool KUPON_DODAJ_BLANKO_KUPON(const std::string& VRSTA_KUPONA = "S", const std::string& UUIDSMENE = "");

// The start and end times of the nine obligatory tickets of a shift that starts at s and
// ends at e ("hh:mm:ss"); they are the same for every list of that shift.
struct ObligatoryTimes {
    std::array<std::string, 9> start;
    std::array<std::string, 9> end;
};
ObligatoryTimes obligatory_times(const std::string& s, const std::string& e);

// The nine obligatory tickets of a new list with their kinds, ordinals, origin mark "X",
// dates, times, names and barcodes ("Barcod-Šifra"; the start and end ticket carry the
// shift's dates and the shift number and machine in their names). `times` are those of
// the context's shift start and end.
std::array<TicketRecord, 9> obligatory_tickets(const app::WorkingContext& ctx, const ObligatoryTimes& times,
                                               const std::string& UUIDSMENE);
std::array<TicketRecord, 9> obligatory_tickets(const app::WorkingContext& ctx, const std::string& UUIDSMENE);
// The same written over `out`: its records keep their memory, so a caller that makes list
// after list (the year generator) allocates nothing per list.
using ListTickets = std::array<TicketRecord, 9>;
void obligatory_tickets(ListTickets& out, const app::WorkingContext& ctx, const ObligatoryTimes& times,
                        const std::string& UUIDSMENE);

// Appends a ticket record to the table of the current work area (record stays current).
void append_ticket(const TicketRecord& rec);

} // namespace shifts
