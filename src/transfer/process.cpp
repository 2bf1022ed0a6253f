/*
 * Keeps one process state, made on its first call, and maps computer numbers to their designators
 * and back.
 */
#include "transfer/process.h"

#include "runtime/text.h"

namespace transfer {

Process& proc()
{
    static Process p;
    return p;
}

int computer_number(const std::string& designator)
{
    for (int n = 1; n <= kComputers; ++n)
        if (designator == transfer::designator(n))
            return n;
    return 0;
}

std::string designator(int n)
{
    return "R" + std::to_string(n);
}

bool root_configured(const std::string& root)
{
    // Trimming makes a blank root count as unconfigured.
    return !rt::ALLTRIM(root).empty();
}

} // namespace transfer
