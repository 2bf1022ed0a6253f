#pragma once
// Dates of the language runtime: a day number with an empty value, the
// "dd.mm.yyyy" display form and the "yyyymmdd" storage form.
#include <compare>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

namespace rt {

class Date {
public:
    Date() = default;                                  // the empty date
    static Date from_ymd(int year, int month, int day); // invalid -> empty
    bool empty() const { return jdn_ == 0; }
    int year() const;   // 0 for the empty date
    int month() const;
    int day() const;
    int dow() const;    // 1 = Sunday .. 7 = Saturday, 0 for the empty date
    std::int32_t jdn() const { return jdn_; }
    static Date from_jdn(std::int32_t jdn);

    Date operator+(int days) const;   // the empty date stays empty
    Date operator-(int days) const;
    int operator-(const Date& other) const;  // days between; 0 if either is empty
    auto operator<=>(const Date&) const = default;

private:
    std::int32_t jdn_ = 0;
};

Date CTOD(const std::string& text);          // "dd.mm.yyyy"; invalid text -> empty date
std::string DTOC(const Date& d);             // "dd.mm.yyyy"; empty -> "  .  .    "
std::string DTOS(const Date& d);             // "yyyymmdd"; empty -> 8 blanks
Date STOD(const std::string& yyyymmdd);      // blanks or invalid -> empty date
Date date_from_digits(std::string_view yyyymmdd);   // the same, from a field's bytes
int YEAR(const Date& d);
int MONTH(const Date& d);
int DAY(const Date& d);
Date BOY(const Date& d);                     // 1 January of d's year
Date EOY(const Date& d);                     // 31 December of d's year

// The date and the time of day "hh:mm:ss" of a broken-down local time.
Date date_of(const std::tm& t);
std::string time_of(const std::tm& t);

// The clock: today's date and the time of day "hh:mm:ss". Tests inject their own.
struct Clock {
    std::function<Date()> today;
    std::function<std::string()> time;
};
Date DATE();
std::string TIME();
int SECONDS_NOW();                           // seconds since midnight
Clock set_clock(Clock clock);                // returns the previous one; empty members = system clock
void reset_clock();

} // namespace rt
