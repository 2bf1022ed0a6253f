/*
 * Converts "hh:mm:ss" texts to seconds since midnight and back. SECS reads three two-character
 * pieces at positions 1, 4 and 7. TSTRING folds a count into one day and writes each part with two
 * digits. ELAPTIME joins the two and adds a day when the stop text sorts before the start text.
 */
#include "app/time_texts.h"

#include <cmath>

#include "runtime/text.h"

namespace app {

namespace {

constexpr long kSecondsPerDay = 86400;

bool digit(char c) { return c >= '0' && c <= '9'; }

// One two-character piece of a time text, read as the runtime reads a numeric text. Two
// digits after plain characters, the usual case, are read as they stand.
long piece(std::string_view text, long start)
{
    // start is 1-based, as rt::SUBSTR takes it. The direct reading is used only when both
    // characters exist, both are digits and every character before them is below 0x80; any other
    // case gives the value of rt::VAL.
    const std::size_t at = static_cast<std::size_t>(start - 1);
    if (text.size() >= at + 2 && digit(text[at]) && digit(text[at + 1])) {
        bool plain = true;
        for (std::size_t i = 0; i < at; ++i)
            plain = plain && static_cast<unsigned char>(text[i]) < 0x80;
        if (plain)
            return (text[at] - '0') * 10 + (text[at + 1] - '0');
    }
    return static_cast<long>(rt::VAL(rt::SUBSTR(text, start, 2)));
}

std::string two_digits(long n)
{
    // Values from 0 to 99 are built directly (7 gives "07"); negative or larger ones go through
    // rt::STRZERO.
    if (n >= 0 && n <= 99)
        return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
    return rt::STRZERO(static_cast<double>(n), 2);
}

} // namespace

long SECS(std::string_view cTime)
{
    // "08:30:15" gives 8*3600 + 30*60 + 15 = 30615.
    return piece(cTime, 1) * 3600 + piece(cTime, 4) * 60 + piece(cTime, 7);
}

std::string TSTRING(double nSeconds)
{
    // A negative number wraps back into the day before (-1 gives 23:59:59).
    double n = std::fmod(nSeconds, static_cast<double>(kSecondsPerDay));
    if (n < 0)
        n += kSecondsPerDay;
    // n is already within one day, so each fmod only cuts off the higher part: 30615 gives 8, 510
    // mod 60 = 30 and 15, which is "08:30:15".
    const long hours = static_cast<long>(std::fmod(n / 3600.0, 24.0));
    const long minutes = static_cast<long>(std::fmod(n / 60.0, 60.0));
    const long seconds = static_cast<long>(std::fmod(n, 60.0));
    return two_digits(hours) + ":" + two_digits(minutes) + ":" + two_digits(seconds);
}

std::string ELAPTIME(std::string_view cStartTime, std::string_view cStopTime)
{
    // Compares the texts, not the seconds. For start "23:00:00" and stop "01:00:00", 86400 + 3600
    // - 82800 = 7200 gives "02:00:00"; equal texts give "00:00:00".
    const long next_day = cStopTime < cStartTime ? kSecondsPerDay : 0;
    return TSTRING(static_cast<double>(next_day + SECS(cStopTime) - SECS(cStartTime)));
}

std::string AMPM(std::string_view cTime)
{
    // The hour is rt::VAL of the whole text and rest is ":mm:ss" from position 3. Hour 0 or 24
    // becomes 12 am, and hours above 12 lose 12 and are written by rt::STR in width 2.
    const long hours = static_cast<long>(rt::VAL(cTime));
    const std::string rest = rt::SUBSTR(cTime, 3);
    if (hours == 0 || hours == 24)
        return "12" + rest + " am";
    if (hours == 12)
        return std::string(cTime) + " pm";
    if (hours < 12)
        return std::string(cTime) + " am";
    return rt::STR(static_cast<double>(hours - 12), 2) + rest + " pm";
}

long DAYS(double nSeconds)
{
    // Truncates toward zero: 90000 gives 1, and -1 gives 0.
    return static_cast<long>(nSeconds / kSecondsPerDay);
}

std::size_t LENNUM(double nValue)
{
    return rt::LEN(rt::LTRIM(rt::STR(nValue)));
}

} // namespace app
