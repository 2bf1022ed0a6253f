#pragma once
// The connection report of an office-side folder and the explanations of the presence
// marks of the folder configuration. None tests a folder: they read the flags as the
// last build of the folder set left them.
#include <string>

namespace transfer {

// Information box (flag true) or error box for the office-side folder of computer `R`;
// a designator other than "R1".."R10" shows nothing.
void OFFICE_KONEKCIJA(const std::string& R);
// Explanation of an office-side presence mark.
void OPIS(const std::string& r);
// Explanation of a production presence mark.
void OPISR(const std::string& r);

} // namespace transfer
