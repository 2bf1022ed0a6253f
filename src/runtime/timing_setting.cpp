/*
 * Reads a millisecond count from an environment variable with strtoll and falls back to the given
 * default.
 */
#include "runtime/timing_setting.h"

#include <cstdlib>

namespace rt {

std::chrono::milliseconds milliseconds_set_by(const char* variable, std::chrono::milliseconds otherwise)
{
    if (const char* ms = std::getenv(variable)) {
        char* end = nullptr;
        const long long n = std::strtoll(ms, &end, 10);
        // Only a whole number above zero counts: "12ms", "" and "0" all give otherwise.
        if (end != ms && *end == '\0' && n > 0)
            return std::chrono::milliseconds(n);
    }
    return otherwise;
}

} // namespace rt
