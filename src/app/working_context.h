#pragma once
// The terminal's working context (machine, work order, shift, crew), built from
// MASHINE.DBF and SMENA.DBF at every start, mirrored into KUPON1.INI section KUPON.
#include <string>

#include "runtime/date.h"

namespace app {

// Builds app::proc().ctx; true. A year generation that did not finish is said first
// (NEDOVRSENA_GODINA). Ends the program itself (QUIT_QUIT) when MASHINE.DBF
// is missing (after the new-database question), when SMENA.DBF cannot be formed, or
// when either table is held by another computer (table-not-available notice).
// kupon1_ini: the path text of KUPON1.INI.
bool START_PROGRAMA_KUPON(const std::string& kupon1_ini);

// True when the context is usable; nn == 1 shows the errors found in one box.
bool KONTROLA_KONFIGURACIONIH_PUBLIC_VARIJABLI(int nn);

// What the configuration check finds in app::proc().ctx: its error lines, each ended
// by ";" ("" when the context is usable), and whether one of them is damage (a shift
// number outside 1 to 3). A shift date outside the business year and a machine without
// a work order are choices of the shift panel and are corrected there.
struct ContextCheck {
    std::string errors;
    bool damaged = false;
};
ContextCheck check_working_context();

// The business year of the archive: the year of today's date. "" when `day` lies in
// it, else the check's line "Datum smene neispravan - dozvoljena godina je " + year.
std::string shift_date_error(const rt::Date& day);

// The 19 keys of section KUPON, in the order they are written.
void WRITE_KUPON_INI_SECTION(const std::string& kupon1_ini);

void KUPON1_DOCUMENTATION();

} // namespace app
