#include "runtime/keyplan.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "runtime/codepage.h"
#include "runtime/text.h"

namespace rt {

namespace {

// The bytes a character field gives back unchanged through the evaluator (decoded, padded,
// encoded again): everything but the bytes code page 1250 leaves undefined and those the
// decoder does not read as one character.
const std::array<bool, 256>& plain_bytes()
{
    static const std::array<bool, 256> table = [] {
        std::array<bool, 256> t{};
        DbfField f;
        f.def = FieldDef{"K", 'C', 1, 0};
        f.offset = 0;
        for (int b = 0; b < 256; ++b) {
            const std::string raw(1, static_cast<char>(b));
            t[static_cast<std::size_t>(b)] = to_cp1250(PADR(as_text(dbf_decode(f, raw)), 1)) == raw;
        }
        return t;
    }();
    return table;
}

// Whether the printable ASCII bytes (blank to 0x7F) all give themselves back: then eight of
// them at a time can be checked by their bits alone.
bool printable_ascii_plain()
{
    static const bool all = [] {
        for (int b = 0x20; b < 0x80; ++b)
            if (!plain_bytes()[static_cast<std::size_t>(b)])
                return false;
        return true;
    }();
    return all;
}

// The len bytes at p all give themselves back through the evaluator.
bool plain_text(const char* p, std::size_t len)
{
    const std::array<bool, 256>& plain = plain_bytes();
    std::size_t i = 0;
    if (printable_ascii_plain()) {
        constexpr std::uint64_t ONES = 0x0101010101010101ull;
        constexpr std::uint64_t HIGH = 0x8080808080808080ull;
        for (; i + 8 <= len; i += 8) {
            std::uint64_t w;
            std::memcpy(&w, p + i, 8);
            // No byte with its high bit set and none below a blank: printable ASCII.
            if (((w | ((w - ONES * 0x20) & ~w)) & HIGH) != 0)
                break;
        }
    }
    for (; i < len; ++i)
        if (!plain[static_cast<unsigned char>(p[i])])
            return false;
    return true;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A number field's bytes as STR writes them at the field's width: blanks, an optional minus,
// the integer digits without leading zeros, the point and exactly dec decimals; at most 15
// digits (what a double holds exactly) and no negative zero.
bool plain_number(const char* p, int len, int dec)
{
    int i = 0;
    while (i < len && p[i] == ' ')
        ++i;
    const bool negative = i < len && p[i] == '-';
    if (negative)
        ++i;
    const int int_start = i;
    while (i < len && is_digit(p[i]))
        ++i;
    const int int_digits = i - int_start;
    if (int_digits == 0 || (int_digits > 1 && p[int_start] == '0'))
        return false;
    if (dec > 0) {
        if (i >= len || p[i] != '.')
            return false;
        ++i;
        for (int k = 0; k < dec; ++k, ++i)
            if (i >= len || !is_digit(p[i]))
                return false;
    }
    if (i != len || int_digits + dec > 15)
        return false;
    if (negative) {
        for (int k = int_start; k < len; ++k)
            if (p[k] >= '1' && p[k] <= '9')
                return true;
        return false;
    }
    return true;
}

// A date field's bytes that DTOS gives back as they are: eight digits of a real date, which
// DTOS writes with the same zero-padded digits. Neighbouring records mostly share a date: the
// last date the piece found real is not checked again.
bool plain_date(const KeyPlanPiece& piece, const char* p)
{
    if (piece.last_real && std::memcmp(p, piece.last_date, 8) == 0)
        return true;
    if (STOD(std::string(p, 8)).empty())
        return false;
    std::memcpy(piece.last_date, p, 8);
    piece.last_real = true;
    return true;
}

bool all_blank(const char* p, int len)
{
    for (int i = 0; i < len; ++i)
        if (p[i] != ' ')
            return false;
    return true;
}

} // namespace

const FieldDef* RecordBytes::field_def(std::string_view upper_name) const
{
    const int i = dbf_field_index(h_, upper_name);
    return i < 0 ? nullptr : &h_.fields[static_cast<std::size_t>(i)].def;
}

Value RecordBytes::field_value(std::string_view upper_name) const
{
    const int i = dbf_field_index(h_, upper_name);
    return i < 0 ? Value{} : dbf_decode(h_.fields[static_cast<std::size_t>(i)], record_);
}

bool key_plan(const KeyExpr& expr, const DbfHeader& h, int key_len, KeyPlan& plan)
{
    plan.pieces.clear();
    std::vector<KeyOperand> ops;
    if (!expr.operands(ops) || ops.empty())
        return false;
    int total = 0;
    for (const KeyOperand& op : ops) {
        const int i = dbf_field_index(h, op.field);
        if (i < 0)
            return false;
        const DbfField& f = h.fields[static_cast<std::size_t>(i)];
        KeyPlanPiece piece;
        piece.type = f.def.type;
        piece.offset = f.offset;
        piece.len = f.def.len;
        piece.field_len = f.def.len;
        piece.dec = f.def.dec;
        switch (op.kind) {
        case KeyOperand::Field:
            // A bare date is a key only alone; numbers and logicals have their own encodings.
            if (f.def.type != 'C' && !(f.def.type == 'D' && ops.size() == 1))
                return false;
            break;
        case KeyOperand::Str:
            if (f.def.type != 'N')
                return false;
            // A whole number to fewer places than its field holds: the field's last places,
            // when the number fits in them.
            if (op.len > 0 && op.len < f.def.len && op.dec <= 0 && f.def.dec == 0)
                piece.len = op.len;
            else if (op.len >= 0 && (op.len != f.def.len || std::max(op.dec, 0) != f.def.dec))
                return false;
            piece.zero = STR(0.0, piece.len, f.def.dec);
            break;
        case KeyOperand::Dtos:
            if (f.def.type != 'D')
                return false;
            break;
        }
        if (f.def.type == 'D' && f.def.len != 8)
            return false;
        total += piece.len;
        plan.pieces.push_back(std::move(piece));
    }
    if (total != key_len) {
        plan.pieces.clear();
        return false;
    }
    return true;
}

bool key_from_record(const KeyPlan& plan, const char* record, char* out)
{
    for (const KeyPlanPiece& piece : plan.pieces) {
        const char* p = record + piece.offset;
        const std::size_t len = static_cast<std::size_t>(piece.len);
        switch (piece.type) {
        case 'C':
            if (!plain_text(p, len))
                return false;
            std::memcpy(out, p, len);
            break;
        case 'N': {
            const int left_out = piece.field_len - piece.len;   // blank when the number fits
            if (plain_number(p, piece.field_len, piece.dec) && all_blank(p, left_out))
                std::memcpy(out, p + left_out, len);
            else if (all_blank(p, piece.field_len))
                std::memcpy(out, piece.zero.data(), len);
            else
                return false;
            break;
        }
        default:   // 'D'
            if (!all_blank(p, 8) && !plain_date(piece, p))
                return false;
            std::memcpy(out, p, 8);
            break;
        }
        out += len;
    }
    return true;
}

} // namespace rt
