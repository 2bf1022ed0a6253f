#pragma once
// The role of this computer and its designation R1..R10, read from the data folder's
// address text.
#include <string>

namespace mainwindow {

// "PRODUCTION KUPON RAČUNAR  Rn" when the address is on a production computer's share
// ("\\Rn\..." or "//Rn/..."), else "OFFICE RAČUNAR RADI ZA KUPON RAČUNAR  Rn" with n
// from the two characters after the first "FIRMA-".
std::string computer_caption(const std::string& cfolder);

} // namespace mainwindow
