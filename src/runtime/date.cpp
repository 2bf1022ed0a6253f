/*
 * Keeps a date as a Julian day number, with 0 as the empty date; calendar fields are turned into
 * day numbers and back by integer formulas. Each date is made by from_ymd or from_jdn, and both
 * leave it empty outside years 1 to 9999. Arithmetic on an empty date gives an empty date. CTOD,
 * DTOC, DTOS and date_from_digits convert between dates and their "dd.mm.yyyy" and "yyyymmdd"
 * text. DATE and TIME read the clock in proc(), using the system's local time for any member left
 * unset; set_clock swaps that clock and returns the one it replaced.
 */
#include "runtime/date.h"

#include <cctype>
#include <cstdio>
#include <ctime>

#include "runtime/process_state.h"

namespace rt {

namespace {

bool is_leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int days_in_month(int y, int m)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12 because it indexes the table. from_ymd tests the month before it
    // calls this.
    return m == 2 && is_leap(y) ? 29 : days[m - 1];
}

// Julian day number of a proleptic Gregorian date.
std::int32_t ymd_to_jdn(int y, int m, int d)
{
    // a is 1 for January and February, so the year is counted from March and the leap day falls at
    // its end. For 2000-03-01: a=0, yy=6800, mm=0, giving 1+0+2482000+1700-68+17-32045 = 2451605.
    const int a = (14 - m) / 12;
    const int yy = y + 4800 - a;
    const int mm = m + 12 * a - 3;
    return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

struct Ymd {
    int y = 0, m = 0, d = 0;
};

Ymd jdn_to_ymd(std::int32_t jdn)
{
    // Inverse of ymd_to_jdn. For 2451605: a=2483649, b=68, c=0, d=0, e=0, m=0, giving day 1, month
    // 3, year 6800-4800 = 2000.
    const int a = jdn + 32044;
    const int b = (4 * a + 3) / 146097;
    const int c = a - 146097 * b / 4;
    const int d = (4 * c + 3) / 1461;
    const int e = c - 1461 * d / 4;
    const int m = (5 * e + 2) / 153;
    Ymd r;
    r.d = e - (153 * m + 2) / 5 + 1;
    r.m = m + 3 - 12 * (m / 10);
    r.y = 100 * b + d - 4800 + m / 10;
    return r;
}

// Reads an unsigned number of 1..max_digits digits at s[pos]; -1 when none.
int read_number(const std::string& s, std::size_t& pos, std::size_t max_digits)
{
    std::size_t n = 0;
    int value = 0;
    while (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos])) && n < max_digits) {
        value = value * 10 + (s[pos] - '0');
        ++pos;
        ++n;
    }
    return n == 0 ? -1 : value;
}

std::string two(int v)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

std::tm local_now()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

} // namespace

Date Date::from_ymd(int year, int month, int day)
{
    Date d;
    // The month is range-checked before days_in_month is called; the || stops there when the month
    // is out of range.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > days_in_month(year, month))
        return d;
    d.jdn_ = ymd_to_jdn(year, month, day);
    return d;
}

Date Date::from_jdn(std::int32_t jdn)
{
    Date d;
    // Day numbers outside 0001-01-01..9999-12-31 stay 0. That is how operator+ and operator- turn
    // a result past either end into the empty date.
    if (jdn >= ymd_to_jdn(1, 1, 1) && jdn <= ymd_to_jdn(9999, 12, 31))
        d.jdn_ = jdn;
    return d;
}

int Date::year() const { return empty() ? 0 : jdn_to_ymd(jdn_).y; }
int Date::month() const { return empty() ? 0 : jdn_to_ymd(jdn_).m; }
int Date::day() const { return empty() ? 0 : jdn_to_ymd(jdn_).d; }
// For 2000-03-01: (2451605+1) % 7 = 3, plus 1 gives 4, Wednesday in the 1 = Sunday scale.
int Date::dow() const { return empty() ? 0 : (jdn_ + 1) % 7 + 1; }

Date Date::operator+(int days) const { return empty() ? Date() : from_jdn(jdn_ + days); }
Date Date::operator-(int days) const { return empty() ? Date() : from_jdn(jdn_ - days); }

int Date::operator-(const Date& other) const
{
    return empty() || other.empty() ? 0 : jdn_ - other.jdn_;
}

Date CTOD(const std::string& text)
{
    // "dd.mm.yyyy"; one-digit day and month are accepted, the year has four digits.
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    // At most two digits are read. "123.01.2024" reads 12, finds '3' instead of '.', and returns
    // the empty date.
    const int d = read_number(text, pos, 2);
    if (d < 0 || pos >= text.size() || text[pos] != '.')
        return Date();
    ++pos;
    const int m = read_number(text, pos, 2);
    if (m < 0 || pos >= text.size() || text[pos] != '.')
        return Date();
    ++pos;
    const std::size_t year_start = pos;
    const int y = read_number(text, pos, 4);
    // The year needs exactly four digits, so "1.1.24" is empty. Year 0000 passes here, and
    // from_ymd then rejects it.
    if (y < 0 || pos - year_start != 4)
        return Date();
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    // Only blanks may follow the year.
    if (pos != text.size())
        return Date();
    return Date::from_ymd(y, m, d);
}

std::string DTOC(const Date& d)
{
    if (d.empty())
        return "  .  .    ";
    const auto ymd = jdn_to_ymd(d.jdn());
    // The dots are already in place. put writes v's digits right to left into its width, so 5
    // March 2024 gives "05.03.2024".
    char buf[10] = {'0', '0', '.', '0', '0', '.', '0', '0', '0', '0'};
    const auto put = [&buf](int at, int width, int v) {
        for (int i = at + width - 1; i >= at; --i, v /= 10)
            buf[i] = static_cast<char>('0' + v % 10);
    };
    put(0, 2, ymd.d);
    put(3, 2, ymd.m);
    put(6, 4, ymd.y);
    return std::string(buf, sizeof buf);
}

std::string DTOS(const Date& d)
{
    if (d.empty())
        return std::string(8, ' ');
    // Every record written carries dates in this form: the digits are put down directly.
    const auto ymd = jdn_to_ymd(d.jdn());
    char buf[8];
    // For 2024-03-05, v = 20240305. Years stop at 9999, so v stays below 99991232 and fits an int.
    int v = ymd.y * 10000 + ymd.m * 100 + ymd.d;
    for (int i = 7; i >= 0; --i, v /= 10)
        buf[i] = static_cast<char>('0' + v % 10);
    return std::string(buf, sizeof buf);
}

Date STOD(const std::string& yyyymmdd) { return date_from_digits(yyyymmdd); }

Date date_from_digits(std::string_view yyyymmdd)
{
    if (yyyymmdd.size() != 8)
        return Date();
    int v = 0;
    for (char c : yyyymmdd) {
        if (c < '0' || c > '9')
            return Date();
        v = v * 10 + (c - '0');
    }
    // "20240230" reaches from_ymd with day 30 and is rejected. A blank field fails the digit test
    // and gives the empty date.
    return Date::from_ymd(v / 10000, v / 100 % 100, v % 100);
}

int YEAR(const Date& d) { return d.year(); }
int MONTH(const Date& d) { return d.month(); }
int DAY(const Date& d) { return d.day(); }

Date BOY(const Date& d) { return d.empty() ? Date() : Date::from_ymd(d.year(), 1, 1); }
Date EOY(const Date& d) { return d.empty() ? Date() : Date::from_ymd(d.year(), 12, 31); }

// tm_year counts from 1900 and tm_mon from 0.
Date date_of(const std::tm& t) { return Date::from_ymd(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday); }

std::string time_of(const std::tm& t) { return two(t.tm_hour) + ":" + two(t.tm_min) + ":" + two(t.tm_sec); }

Date DATE()
{
    const Clock& c = proc().clock;
    // An injected clock with an empty today falls back to the system local date.
    return c.today ? c.today() : date_of(local_now());
}

std::string TIME()
{
    const Clock& c = proc().clock;
    return c.time ? c.time() : time_of(local_now());
}

int SECONDS_NOW()
{
    const std::string t = TIME();
    int h = 0, m = 0, s = 0;
    // A time that does not read as h:m:s gives 0.
    if (std::sscanf(t.c_str(), "%d:%d:%d", &h, &m, &s) != 3)
        return 0;
    return h * 3600 + m * 60 + s;
}

Clock set_clock(Clock clock)
{
    // The current clock is moved out before the new one is stored, so the caller gets it back
    // whole.
    Clock previous = std::move(proc().clock);
    proc().clock = std::move(clock);
    return previous;
}

void reset_clock() { proc().clock = Clock(); }

} // namespace rt
