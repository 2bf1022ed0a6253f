#pragma once
// The machines register window's lists and counts: the take-over from the fixed assets
// (F2), the report-engine list (F3), the text list with the crews (F4) and the ticket
// counter (F5).
#include <string>

namespace registers::machines {

// F2: "Nije implementirano"; nothing opened or changed.
void MASINE_IZ_OS();

// F3: the engine list of every machine (template oMASINE.FR3, data set "REG"). The
// caller's area is current again.
void MASINE_PRINT_LIST(int nn = 1);
// The engine files checked (missing: "Nema programa:" / "Nema report fajla:", false),
// MASHINE opened a second time as REG (refused: "LISTA MAŠINA", false), shown, closed.
bool FR_LISTA();

// F4: every machine of the current work area with its eight crew slots, as text with a
// left margin of two (heading, column header, machine and crew lines, legend), shown in
// Consolas 8 portrait. The area is left on its first row and selected again. The list
// file's name ("" when it could not be written, after an error box).
std::string MASINE_PRINT_LIST1(int nn = 1);

// The lines of that list without the margin.
std::string machine_line();
std::string crew_line(int slot);

// F5: the working-list tickets of every machine (MAS_ID_ trimmed equal to OZNAKA_
// trimmed, every kind and deleted ones too; a blank designation counts the tickets with a
// blank MAS_ID_) into its ZUVA_. false after the notice when
// KUPON1.DBF cannot be opened.
bool ZUVA_BROJAC();

} // namespace registers::machines
