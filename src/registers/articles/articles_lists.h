#pragma once
// The articles' print marks (ZNAK_ "a"), the warehouse filter and the printed list of the
// marked articles. All work on the current work area, the register's SIFARNIK1.
#include <string>

#include "platform/gui/dialog.h"

namespace registers::articles {

void ZNAK(const gui::ObjectRef& oBrowse);              // F2: "a" <-> blank on the current row
void ZNAK_UPISI_SVI(const gui::ObjectRef& oBrowse);    // F8: every row the filter shows marked
void ZNAK_OBRISI_SVI(const gui::ObjectRef& oBrowse);   // F9: every row the filter shows unmarked

// "Šifra magacina:" (EUPIS0, two characters): "00" (or nothing, or no number) removes the
// filter; any other number n shows only the rows whose MAGS_ is n in two digits.
// Goes to the first row shown and repaints the view.
void MAGACIN(const gui::ObjectRef& oBrowse);
// The two-digit warehouse code of a typed answer ("5" -> "05", "" or "AB" -> "00").
std::string warehouse_code(const std::string& answer);

// F3: the marked articles through the report engine (template REPORT/oARTIKLI.FR3, data
// set "REG" in ticket-role order); the caller's work area is current again. nn: 0.
void ARTIKLI_PRINT_LIST(int nn);
// false when the engine file or the template is missing (after its error box).
bool FR_LISTA();

} // namespace registers::articles
