#include "app/barcode_digits.h"

#include "runtime/text.h"

namespace app {

namespace {

// Body of `length` characters: a longer code gives zeros closed by "9".
std::string body_of(std::string_view code, std::size_t length)
{
    const std::string x = rt::ALLTRIM(code);
    if (rt::LEN(x) > length)
        return std::string(length - 1, '0') + "9";
    return rt::PADL(x, length, U'0');
}

// Numeric value of the character at 1-based position i; not a digit counts 0.
int digit_at(const std::string& body, long i)
{
    const std::string c = rt::SUBSTR(body, i, 1);
    return c.size() == 1 && c[0] >= '0' && c[0] <= '9' ? c[0] - '0' : 0;
}

// GS1 check digit: the positions weighted 3 are the even ones (EAN-13) or the odd
// ones (EAN-8), counted from the left of the body.
std::string closed(const std::string& body, long length, bool odd_weighted)
{
    int total = 0;
    for (long i = 1; i <= length; ++i) {
        const bool weighted = (i % 2 == 1) == odd_weighted;
        total += digit_at(body, i) * (weighted ? 3 : 1);
    }
    const int check = (10 - total % 10) % 10;
    return body + static_cast<char>('0' + check);
}

} // namespace

std::string BARCOD13_KONTROLNIBROJ(std::string_view code)
{
    return closed(body_of(code, 12), 12, false);
}

std::string BARCOD(std::string_view ROBS)
{
    return BARCOD13_KONTROLNIBROJ(ROBS);
}

std::string BARCOD8_KONTROLNIBROJ(std::string_view code)
{
    return closed(body_of(code, 7), 7, true);
}

} // namespace app
