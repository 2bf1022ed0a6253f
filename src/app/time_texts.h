#pragma once
// Time-of-day texts "hh:mm:ss": seconds since midnight and back, elapsed time.
#include <string>
#include <string_view>

namespace app {

long SECS(std::string_view cTime);                  // "hh:mm:ss" -> seconds since midnight
std::string TSTRING(double nSeconds);               // seconds -> "hh:mm:ss", whole days dropped
std::string ELAPTIME(std::string_view cStartTime,   // start to stop, over midnight when
                     std::string_view cStopTime);   // the stop text is the smaller one
std::string AMPM(std::string_view cTime);           // "hh:mm:ss" -> 12-hour text
long DAYS(double nSeconds);                         // whole days
std::size_t LENNUM(double nValue);                  // length of the number's text

} // namespace app
