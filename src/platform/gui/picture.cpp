// Edit pictures: showing a bound value in an edit field and reading typed text back.
#include "platform/gui/picture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "runtime/text.h"

namespace gui {

namespace {

// "@K 999": the functions ("K") and the template ("999").
struct Picture {
    std::string functions;
    std::string mask;
};

Picture split_picture(const std::string& picture)
{
    Picture p;
    if (!picture.empty() && picture[0] == '@') {
        std::size_t space = picture.find(' ');
        p.functions = picture.substr(1, space == std::string::npos ? std::string::npos : space - 1);
        if (space != std::string::npos)
            p.mask = picture.substr(space + 1);
    } else {
        p.mask = picture;
    }
    return p;
}

bool is_number_mask(const std::string& mask)
{
    if (mask.empty())
        return false;
    for (char c : mask)
        if (c != '9' && c != '.' && c != ',')
            return false;
    return true;
}

std::string plain_number(double n)
{
    if (std::isfinite(n) && n == std::floor(n) && std::fabs(n) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", n);
        return buf;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6f", n);
    std::string s = buf;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s;
}

bool blank_date_text(const std::string& text)
{
    for (char c : text)
        if (c != ' ' && c != '.' && c != '/' && c != '-')
            return false;
    return true;
}

// A typed number: an optional sign, digits and at most one decimal point. A comma is a
// thousands separator when the text has a point or the mask groups thousands
// ("1,234.50"); otherwise it is the decimal point as written here ("12,5" is 12.5).
// nullopt for anything else ("12a", "1.2.3"), so a wrong entry is refused instead of
// being read as some other number. An empty entry is 0.
std::optional<double> parse_number(const std::string& text, const std::string& mask)
{
    const std::string t = rt::ALLTRIM(text);
    const bool comma_groups = t.find('.') != std::string::npos || mask.find(',') != std::string::npos;
    std::string s;
    for (char c : t) {
        if (c == ',' && comma_groups)
            continue;
        s += c == ',' ? '.' : c;
    }
    if (s.empty())
        return 0.0;
    std::size_t i = s[0] == '-' || s[0] == '+' ? 1 : 0;
    int digits = 0;
    int points = 0;
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9')
            ++digits;
        else if (s[i] == '.')
            ++points;
        else
            return std::nullopt;
    }
    if (digits == 0 || points > 1)
        return std::nullopt;
    return std::strtod(s.c_str(), nullptr);
}

// The places a number mask gives ("999,999.99": 6 before the point, 2 after); nullopt
// for a picture that is no number mask.
struct NumberPlaces {
    int whole = 0;
    int decimals = 0;
};

std::optional<NumberPlaces> number_places(const std::string& mask)
{
    if (!is_number_mask(mask))
        return std::nullopt;
    NumberPlaces p;
    const std::size_t point = mask.find('.');
    for (std::size_t i = 0; i < mask.size(); ++i)
        if (mask[i] == '9')
            ++(point != std::string::npos && i > point ? p.decimals : p.whole);
    return p;
}

// Why a typed number does not fit the mask ("" when it fits): more decimals than the
// mask shows would be rounded away, more whole digits (a minus sign takes one place)
// could not be shown.
std::string number_misfit(const std::string& text, const std::string& mask)
{
    const std::optional<NumberPlaces> places = number_places(mask);
    if (!places)
        return "";
    const std::string t = rt::ALLTRIM(text);
    const bool comma_groups = t.find('.') != std::string::npos || mask.find(',') != std::string::npos;
    int whole = 0;
    int decimals = 0;
    bool after_point = false;
    for (char c : t) {
        if (c == '.' || (c == ',' && !comma_groups))
            after_point = true;
        else if (c == '-' || (c >= '0' && c <= '9'))
            ++(after_point ? decimals : whole);
    }
    // Zeros at the end of the decimals change nothing ("12.500" is 12.50).
    std::size_t end = t.size();
    while (decimals > places->decimals && end > 0 && t[end - 1] == '0') {
        --decimals;
        --end;
    }
    if (decimals > places->decimals)
        return places->decimals == 0 ? "Polje prima samo cele brojeve"
                                     : "Polje prima najviše " + std::to_string(places->decimals) + " decimale";
    if (whole > places->whole)
        return "Polje prima najviše " + std::to_string(places->whole) + " cifara pre decimalne tačke";
    return "";
}

} // namespace

std::string typed_refusal(const std::string& text, const rt::Value& like, const std::string& picture)
{
    if (rt::is_number(like)) {
        if (!parse_number(text, split_picture(picture).mask))
            return "Upisano nije broj";
        return number_misfit(text, split_picture(picture).mask);
    }
    if (rt::is_date(like)) {
        const std::string t = rt::ALLTRIM(text);
        if (!blank_date_text(t) && rt::CTOD(t).empty())
            return "Upisano nije ispravan datum (dd.mm.gggg)";
    }
    return "";
}

bool picture_clears_on_first_key(const std::string& picture)
{
    return split_picture(picture).functions.find('K') != std::string::npos;
}

bool picture_digits_only(const std::string& picture)
{
    std::string mask = split_picture(picture).mask;
    if (mask.empty())
        return false;
    for (char c : mask)
        if (c != '9')
            return false;
    return true;
}

std::string format_value(const rt::Value& value, const std::string& picture)
{
    std::string mask = split_picture(picture).mask;
    if (rt::is_number(value)) {
        double n = std::get<double>(value);
        return is_number_mask(mask) ? rt::TRANSFORM(n, mask) : plain_number(n);
    }
    if (rt::is_date(value))
        return rt::DTOC(std::get<rt::Date>(value));
    if (rt::is_logical(value))
        return std::get<bool>(value) ? "T" : "F";
    if (rt::is_text(value))
        return std::get<std::string>(value);
    return "";
}

std::size_t picture_length(const rt::Value& like, const std::string& picture)
{
    std::string mask = split_picture(picture).mask;
    if (!mask.empty())
        return mask.size();
    if (rt::is_date(like))
        return 10;
    if (rt::is_text(like))
        return rt::LEN(std::get<std::string>(like));
    return 0;
}

std::string filter_typed(const std::string& text, const rt::Value& like, const std::string& picture)
{
    std::string out = text;
    if (picture_digits_only(picture)) {
        out.clear();
        for (char c : text)
            if ((c >= '0' && c <= '9') || c == ' ')
                out += c;
    }
    std::size_t limit = picture_length(like, picture);
    if (limit > 0 && rt::LEN(out) > limit)
        out = rt::LEFT(out, static_cast<long>(limit));
    return out;
}

std::optional<rt::Value> parse_value(const std::string& text, const rt::Value& like,
                                     const std::string& picture)
{
    if (rt::is_number(like)) {
        std::optional<double> n = parse_number(text, split_picture(picture).mask);
        if (!n || !number_misfit(text, split_picture(picture).mask).empty())
            return std::nullopt;
        return rt::Value{*n};
    }
    if (rt::is_date(like)) {
        std::string t = rt::ALLTRIM(text);
        if (blank_date_text(t))
            return rt::Value{rt::Date{}};
        rt::Date d = rt::CTOD(t);
        if (d.empty())
            return std::nullopt;
        return rt::Value{d};
    }
    if (rt::is_logical(like)) {
        std::string t = rt::UPPER(rt::ALLTRIM(text));
        return rt::Value{t == "T" || t == "Y" || t == "D" || t == ".T."};
    }
    std::string s = filter_typed(text, like, picture);
    std::size_t width = rt::is_text(like) ? rt::LEN(std::get<std::string>(like)) : 0;
    if (width > rt::LEN(s))
        s = rt::PADR(s, width);
    return rt::Value{s};
}

} // namespace gui
