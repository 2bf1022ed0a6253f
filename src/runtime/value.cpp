/*
 * Takes one alternative out of a Value with std::get_if, giving the type's default value when
 * another alternative is held, and maps the held alternative to its type letter.
 */
#include "runtime/value.h"

namespace rt {

std::string as_text(const Value& v)
{
    const std::string* s = std::get_if<std::string>(&v);
    return s ? *s : std::string();
}

double as_number(const Value& v)
{
    const double* n = std::get_if<double>(&v);
    return n ? *n : 0.0;
}

Date as_date(const Value& v)
{
    const Date* d = std::get_if<Date>(&v);
    return d ? *d : Date();
}

bool as_logical(const Value& v)
{
    const bool* b = std::get_if<bool>(&v);
    return b ? *b : false;
}

char type_letter(const Value& v)
{
    // The indexes follow Value's alternative order, so index 0 (Nil) falls to 'U'.
    switch (v.index()) {
    case 1: return 'C';
    case 2: return 'N';
    case 3: return 'D';
    case 4: return 'L';
    default: return 'U';
    }
}

} // namespace rt
