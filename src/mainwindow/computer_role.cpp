#include "mainwindow/computer_role.h"

#include "platform/osnovka/paths.h"
#include "runtime/text.h"

namespace mainwindow {

std::string computer_caption(const std::string& cfolder)
{
    // Both separators count: "\\R7\KUPON\..." and "//R7/KUPON/..." are the same share.
    const std::string path = osnovka::normalize_separators(cfolder);
    if (rt::CONTAINS("//R", path))
        return "PRODUCTION KUPON RAČUNAR  " + rt::STRTRAN(rt::LEFT(path, 5), "/", "");
    // No "FIRMA-": the position counts from 0 and the two characters at 6 and 7 are read.
    const long at = rt::AT("FIRMA-", path);
    const long n = static_cast<long>(rt::VAL(rt::SUBSTR(path, at + 6, 2)));
    return "OFFICE RAČUNAR RADI ZA KUPON RAČUNAR  R" + std::to_string(n);
}

} // namespace mainwindow
