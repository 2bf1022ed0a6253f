#pragma once
// The accounting folder: its address in KUPON1.INI ([PODACI] server_database) with the
// probe for the accounting program's article table, and the export of the ticket
// archive into its subfolder KUPONI.
#include <string>

namespace exchange {

// The number n of the designation R1..R10 that ends the computer caption, with three
// digits ("...RAČUNAR  R3" gives "003"); "000" when the caption ends without one.
std::string computer_number(const std::string& computer);

// Asks for the address, stores it trimmed (an empty or cancelled answer changes
// nothing), makes it the process-wide server_database and reports whether
// SP_ROBE.DBF stands there. Sets the style set's of4 to Consolas 11.
void PODACI_DATABASE_KNJIGOVODSTVA();

// Sends KUPON2.DBF of the data folder as KUPONI\KUPON_nnn.DBF and
// KUPONI\KUPON_nnn__yyyymmdd.DBF after a question, then writes the marker kupon_nnn.txt
// (only after both copies). The folder KUPONI is made when missing, its parent never.
// true after both copies and the marker were written and checked; false after its error
// box (or a "no").
bool ARHIVA_KUPONA_NA_ERP();

} // namespace exchange
