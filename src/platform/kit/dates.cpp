/*
 * Checks and converts time-of-day texts, and passes year boundaries and the server client's date
 * format through to the runtime. parse_time does all the checking; TIMEVALID keeps only its
 * verdict, and TIMETOSEC turns its numbers into seconds. The date format is kept in the runtime's
 * process object, so a later ADS_DATE_FORMAT gives what the last _ADSSETDATEFORMAT set.
 */
#include "platform/kit/kit.h"

#include "runtime/process_state.h"
#include "runtime/text.h"

namespace kit {

namespace {

// Splits "hh[:mm[:ss]]" (blanks around it ignored) into its numbers; false unless every
// part has two digits and is in range.
bool parse_time(const std::string& time, int& h, int& m, int& s)
{
    // The outputs are zeroed first, so a rejected text leaves 0, 0, 0.
    h = m = s = 0;
    const std::string text = rt::ALLTRIM(time);
    if (text.size() != 2 && text.size() != 5 && text.size() != 8)
        return false;
    int parts[3] = {0, 0, 0};
    const int limits[3] = {23, 59, 59};
    // The length decides the part count: 2, 5 and 8 give 1, 2 and 3 parts. For "07:30", count is
    // 2, h is 7, m is 30 and s stays 0.
    const std::size_t count = (text.size() + 1) / 3;
    for (std::size_t i = 0; i < count; ++i) {
        const char a = text[i * 3];
        const char b = text[i * 3 + 1];
        if (a < '0' || a > '9' || b < '0' || b > '9')
            return false;
        // A colon is required only between parts, so no colon may trail the text.
        if (i + 1 < count && text[i * 3 + 2] != ':')
            return false;
        parts[i] = (a - '0') * 10 + (b - '0');
        if (parts[i] > limits[i])
            return false;
    }
    h = parts[0];
    m = parts[1];
    s = parts[2];
    return true;
}

} // namespace

bool TIMEVALID(const std::string& time)
{
    int h, m, s;
    return parse_time(time, h, m, s);
}

long TIMETOSEC(const std::string& time)
{
    int h, m, s;
    if (!parse_time(time, h, m, s))
        return 0;
    // A worked case: "01:02:03" gives 3600 + 120 + 3 = 3723. The multiplication is done in long.
    return h * 3600L + m * 60L + s;
}

rt::Date BOY(const rt::Date& d) { return rt::BOY(d); }
rt::Date EOY(const rt::Date& d) { return rt::EOY(d); }

bool _ADSSETDATEFORMAT(const std::string& format)
{
    // The format is stored without any check, so the call always reports success.
    rt::proc().ads_date_format = format;
    return true;
}

std::string ADS_DATE_FORMAT() { return rt::proc().ads_date_format; }

} // namespace kit
