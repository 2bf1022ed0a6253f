/*
 * Turns the header and records of dBASE-style table files into structures and values, and back.
 * parse_dbf_header checks a header's bytes and builds a DbfHeader with field offsets and name
 * hashes. make_dbf_header and dbf_header_like build a header for a new table, and dbf_header_bytes
 * writes one out. A record is a byte string with a deletion byte at offset 0 and each field at its
 * offset. dbf_decode reads a field into a Value and dbf_encode writes one in place, converting
 * text between code page 1250 and UTF-8. dbf_field_search keeps a hint inside the header, so
 * lookups change it even through a const reference.
 */
#include "runtime/dbf_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "runtime/codepage.h"
#include "runtime/error.h"
#include "runtime/text.h"

namespace rt {

namespace {

// Versions 0x30 to 0x32 carry these bytes between the field terminator and the first record.
constexpr std::size_t DBF_BACKLINK_SIZE = 263;   // Visual FoxPro's database back-link

// Little-endian. The caller must make sure bytes at through at+3 exist.
std::uint32_t get_u32(std::string_view b, std::size_t at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t get_u16(std::string_view b, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

void put_u32(std::string& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void put_u16(std::string& b, std::size_t at, std::uint16_t v)
{
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
}

enum class Layout { Ours, Writable, ReadOnly, Unknown };

// Ours and Writable headers are both marked writable. Unknown versions are rejected by
// dbf_header_length.
Layout layout_of(unsigned char version)
{
    switch (version) {
    case 0x03:
        return Layout::Ours;
    case 0x83:   // dBASE III with memo
    case 0x8B:   // dBASE IV with memo
    case 0xF5:   // FoxPro with memo
        return Layout::Writable;
    case 0x02:   // FoxBase
    case 0x30:   // Visual FoxPro
    case 0x31:
    case 0x32:
    case 0x43:
    case 0x63:
    case 0xCB:
    case 0xE5:
    case 0xFB:
        return Layout::ReadOnly;
    default:
        return Layout::Unknown;
    }
}

char upper_ascii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string upper_ascii(std::string s)
{
    for (char& c : s)
        c = upper_ascii(c);
    return s;
}

// Trims both blanks and NUL bytes, the two kinds of padding found in names and fields.
std::string_view trim_view(std::string_view s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\0'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\0'))
        --e;
    return s.substr(b, e - b);
}

std::string trim_blanks(std::string_view s) { return std::string(trim_view(s)); }

// FNV-1a of a name in upper case: field names are found by hash first.
std::uint32_t name_hash(std::string_view name)
{
    // The FNV-1a offset basis and prime. Case is folded the same way as in same_name, so equal
    // names always hash alike.
    std::uint32_t h = 2166136261u;
    for (char c : name)
        h = (h ^ static_cast<unsigned char>(upper_ascii(c))) * 16777619u;
    return h;
}

void hash_names(DbfHeader& h)
{
    h.name_hashes.clear();
    for (const DbfField& f : h.fields)
        h.name_hashes.push_back(name_hash(f.def.name));
    // A sorted copy shows repeats. Two different names with the same hash also clear names_unique,
    // which turns the lookup hints off.
    std::vector<std::uint32_t> sorted = h.name_hashes;
    std::sort(sorted.begin(), sorted.end());
    h.names_unique = std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
}

// Code page 1250 bytes to UTF-8 in one pass; the upper half's letters are taken once from
// the code page conversion into a table of short byte runs.
struct Utf8Run {
    unsigned char n = 0;
    char bytes[4] = {};
};

const std::array<Utf8Run, 256>& utf8_runs()
{
    // Built once, on first use. Bytes below 0x80 map to themselves. The rest take from_cp1250's
    // output, U+FFFD for undefined bytes, cut to four bytes.
    static const std::array<Utf8Run, 256> table = [] {
        std::array<Utf8Run, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const std::string u = b < 0x80 ? std::string(1, static_cast<char>(b))
                                           : from_cp1250(std::string(1, static_cast<char>(b)));
            Utf8Run& r = t[static_cast<std::size_t>(b)];
            r.n = static_cast<unsigned char>(std::min<std::size_t>(u.size(), 4));
            std::memcpy(r.bytes, u.data(), r.n);
        }
        return t;
    }();
    return table;
}

bool ascii_word(const char* p)
{
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    // True when no byte has its high bit set. memcpy reads the eight bytes without any alignment
    // requirement.
    return (w & 0x8080808080808080ull) == 0;
}

bool ascii_all(std::string_view s)
{
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8)
        if (!ascii_word(s.data() + i))
            return false;
    for (; i < s.size(); ++i)
        if (static_cast<unsigned char>(s[i]) >= 0x80)
            return false;
    return true;
}

// The bytes after `done` (all of them plain ASCII before it) converted into `o`, which has
// room for four bytes per byte; the end of what was written.
char* convert_rest(std::string_view raw, std::size_t done, char* o)
{
    const std::array<Utf8Run, 256>& runs = utf8_runs();
    const char* p = raw.data();
    const std::size_t n = raw.size();
    // Each non-plain byte copies four bytes whatever its run length. The output therefore needs
    // four bytes per input byte plus slack, hence the "+ 8" in every caller.
    std::memcpy(o, p, done);
    o += done;
    std::size_t i = done;
    // Eight bytes at a time: copied whole when all are plain, else byte by byte.
    for (; i + 8 <= n; i += 8) {
        if (ascii_word(p + i)) {
            std::memcpy(o, p + i, 8);
            o += 8;
            continue;
        }
        for (std::size_t k = i; k < i + 8; ++k) {
            const Utf8Run& r = runs[static_cast<unsigned char>(p[k])];
            std::memcpy(o, r.bytes, 4);   // the run's spare bytes are overwritten by the next one
            o += r.n;
        }
    }
    for (; i < n; ++i) {
        const Utf8Run& r = runs[static_cast<unsigned char>(p[i])];
        std::memcpy(o, r.bytes, 4);
        o += r.n;
    }
    return o;
}

// The text is built inside the value, not moved into it.
Value text_from_cp1250(std::string_view raw)
{
    const char* p = raw.data();
    const std::size_t n = raw.size();
    std::size_t i = 0;
    // Finds the plain prefix. If it covers all the bytes, the field is used as is without
    // conversion.
    while (i + 8 <= n && ascii_word(p + i))
        i += 8;
    while (i < n && static_cast<unsigned char>(p[i]) < 0x80)
        ++i;
    if (i == n)
        return Value(std::in_place_type<std::string>, raw);
    // Usual field widths convert on the stack in one pass; long memo-like fields on the heap.
    constexpr std::size_t kStack = 256;
    if (n <= kStack) {
        // n bytes need at most 4n bytes, plus 8 bytes of slack for the fixed four-byte copies.
        char buf[kStack * 4 + 8];
        return Value(std::in_place_type<std::string>, buf, static_cast<std::size_t>(convert_rest(raw, i, buf) - buf));
    }
    // The string is sized for the worst case, converted in place, then shrunk to what was written.
    Value v(std::in_place_type<std::string>, n * 4 + 8, '\0');
    std::string& out = std::get<std::string>(v);
    out.resize(static_cast<std::size_t>(convert_rest(raw, i, out.data()) - out.data()));
    return v;
}

} // namespace

void dbf_append_text(std::string& out, std::string_view raw)
{
    // Works like text_from_cp1250 but appends. It converts from byte 0 without a plain-prefix
    // scan, grows out for the worst case, then trims it back.
    const std::size_t at = out.size();
    out.resize(at + raw.size() * 4 + 8);
    out.resize(static_cast<std::size_t>(convert_rest(raw, 0, out.data() + at) - out.data()));
}

namespace {

// The stored name is already upper case, so only want is folded. want must already be trimmed,
// because the lengths must match exactly.
bool same_name(std::string_view stored_upper, std::string_view want)
{
    if (stored_upper.size() != want.size())
        return false;
    for (std::size_t i = 0; i < want.size(); ++i)
        if (upper_ascii(want[i]) != stored_upper[i])
            return false;
    return true;
}

// A number as field text, without going through the general formatter when the value has
// no more decimals than the field: the common case of whole amounts and quantities.
// False when the general formatter must decide (more decimals, huge values).
bool quick_number(double n, int len, int dec, char* out)
{
    // Whole numbers only: x must be the value times 10^dec and lie within about 1e-7 of an
    // integer. Otherwise STR rounds it.
    static const double scale[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    if (dec < 0 || dec > 9 || !std::isfinite(n))
        return false;
    const double x = std::fabs(n) * scale[dec];
    // Below 1e15 a double holds every integer exactly, so r converts to uint64 without loss.
    if (x >= 1e15)
        return false;
    const double r = std::nearbyint(x);
    if (std::fabs(x - r) > 1e-7)
        return false;
    std::uint64_t v = static_cast<std::uint64_t>(r);
    char digits[32];
    int nd = 0;
    do {
        digits[nd++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0 || nd < dec + 1);
    // A value that rounds to zero, such as -0.001 with dec 2, prints without a minus sign.
    const bool negative = n < 0 && r != 0;
    const int width = nd + (dec > 0 ? 1 : 0) + (negative ? 1 : 0);
    if (width > len)
        return false;
    // For 12.5, len 6, dec 2: digits 0,5,2,1 are placed from the right, with '.' before the third,
    // then one blank, giving " 12.50".
    int at = len;
    for (int i = 0; i < nd; ++i) {
        if (dec > 0 && i == dec)
            out[--at] = '.';
        out[--at] = digits[i];
    }
    if (negative)
        out[--at] = '-';
    while (at > 0)
        out[--at] = ' ';
    return true;
}

[[noreturn]] void corrupt(const std::string& what, const std::string& file)
{
    throw Error("Oštećena ili nepoznata tabela (" + what + ")", file, "DBF");
}

[[noreturn]] void field_error(const std::string& what, const DbfField& f)
{
    throw Error(what + " " + f.def.name, "", "FIELDPUT");
}

double parse_number(std::string_view raw)
{
    const std::string_view t = trim_view(raw);
    if (t.empty())
        return 0.0;
    // The usual field text, [-]digits[.digits] with at most 15 digits, is an exact integer
    // divided by a power of ten: correctly rounded, like the general parser.
    static const double tens[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // The sign is skipped here. Only '-' is applied on the fast path.
    std::size_t i = t[0] == '-' || t[0] == '+' ? 1 : 0;
    std::uint64_t mant = 0;
    int digits = 0, decimals = -1;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            mant = mant * 10 + static_cast<std::uint64_t>(c - '0');
            ++digits;
            if (decimals >= 0)
                ++decimals;
        } else if (c == '.' && decimals < 0) {
            decimals = 0;
        } else {
            break;
        }
    }
    if (i == t.size() && digits > 0 && digits <= 15) {
        // mant and 10^decimals are both exact doubles, so one division gives a correctly rounded
        // result. "-12.50" gives 1250/100 = 12.5, negated. With no point, decimals is -1 and the
        // divisor is 1.
        const double v = static_cast<double>(mant) / tens[decimals > 0 ? decimals : 0];
        return t[0] == '-' ? -v : v;
    }
    const char* b = t.data();
    const char* e = b + t.size();
    // from_chars does not accept a leading '+'.
    if (*b == '+')
        ++b;
    double v = 0.0;
    auto r = std::from_chars(b, e, v, std::chars_format::fixed);
    // Unreadable or non-finite text reads as 0, like a blank field. Text with trailing junk keeps
    // the number that from_chars could read.
    if (r.ec != std::errc() || !std::isfinite(v))
        return 0.0;
    return v;
}

std::string compact_number(double n)
{
    // Whole values are printed with no decimals. Others get eight decimals with trailing zeros and
    // the point removed, so 2.5 gives "2.5".
    if (n == std::floor(n) && std::fabs(n) < 1e15)
        return ALLTRIM(STR(n, 20, 0));
    std::string s = ALLTRIM(STR(n, 30, 8));
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s;
}

} // namespace

std::size_t dbf_header_length(std::string_view prefix, const std::string& file)
{
    if (prefix.size() < DBF_PREFIX_SIZE)
        corrupt("prekratko zaglavlje", file);
    const Layout layout = layout_of(static_cast<unsigned char>(prefix[0]));
    if (layout == Layout::Unknown)
        corrupt("nepoznata verzija", file);
    // The header length is the two bytes at offset 8. It must hold at least the prefix, one
    // descriptor and the terminator.
    const std::size_t len = get_u16(prefix, 8);
    if (len < DBF_PREFIX_SIZE + DBF_DESCRIPTOR_SIZE + 1)
        corrupt("dužina zaglavlja", file);
    return len;
}

std::uint32_t dbf_announced_count(std::string_view prefix) { return get_u32(prefix, 4); }

DbfHeader parse_dbf_header(std::string_view bytes, const std::string& file)
{
    const std::size_t header_len = dbf_header_length(bytes, file);
    if (bytes.size() < header_len)
        corrupt("prekratko zaglavlje", file);
    DbfHeader h;
    h.version = static_cast<unsigned char>(bytes[0]);
    h.writable = layout_of(h.version) != Layout::ReadOnly;
    // The stored year byte counts from 1900.
    h.year = 1900 + static_cast<unsigned char>(bytes[1]);
    h.month = static_cast<unsigned char>(bytes[2]);
    h.day = static_cast<unsigned char>(bytes[3]);
    h.count = dbf_announced_count(bytes);
    h.header_len = static_cast<std::uint16_t>(header_len);
    h.record_len = get_u16(bytes, 10);
    h.language = static_cast<unsigned char>(bytes[29]);

    // A record's field offsets start at 1; byte 0 is the deletion mark.
    int offset = 1;
    bool terminated = false;
    std::size_t pos = DBF_PREFIX_SIZE;
    for (; pos < header_len; pos += DBF_DESCRIPTOR_SIZE) {
        if (bytes[pos] == DBF_TERMINATOR) {
            terminated = true;
            break;
        }
        // A descriptor cut off by the header length ends the loop without the terminator, and the
        // header is then rejected below.
        if (pos + DBF_DESCRIPTOR_SIZE > header_len)
            break;
        const std::string_view d = bytes.substr(pos, DBF_DESCRIPTOR_SIZE);
        // The name takes up to 11 bytes and stops at the first NUL.
        std::string_view name = d.substr(0, 11);
        const std::size_t nul = name.find('\0');
        if (nul != std::string_view::npos)
            name = name.substr(0, nul);
        DbfField f;
        f.def.name = upper_ascii(trim_blanks(name));
        if (f.def.name.empty())
            corrupt("prazno ime polja", file);
        for (char c : f.def.name)
            if (static_cast<unsigned char>(c) < 0x20)
                corrupt("ime polja", file);
        f.def.type = d[11];
        f.def.len = static_cast<unsigned char>(d[16]);
        f.def.dec = static_cast<unsigned char>(d[17]);
        if (f.def.type == 'C' && f.def.dec != 0) {   // Clipper's long text fields
            // The decimals byte holds the high byte of the length. A length byte of 44 with
            // decimals 1 gives 300.
            f.def.len += f.def.dec * 256;
            f.def.dec = 0;
        }
        if (f.def.len <= 0)
            corrupt("dužina polja " + f.def.name, file);
        switch (f.def.type) {
        case 'N':
        case 'F':
            if (f.def.len > 32 || f.def.dec >= f.def.len)
                corrupt("brojno polje " + f.def.name, file);
            // 'F' fields are read and written as 'N'.
            f.def.type = 'N';
            break;
        case 'D':
            if (f.def.len != 8)
                corrupt("polje datuma " + f.def.name, file);
            break;
        case 'L':
            if (f.def.len != 1)
                corrupt("logičko polje " + f.def.name, file);
            break;
        default:
            break;
        }
        f.offset = offset;
        offset += f.def.len;
        // Offsets beyond the 16-bit record length are rejected early. The record-length check
        // below still applies.
        if (offset > 65536)
            corrupt("dužina sloga", file);
        h.fields.push_back(f);
    }
    if (h.fields.empty())
        corrupt("nema polja", file);
    // The field list ends with its terminator inside the header. A header that stops before it
    // (its length a byte short) would have every record read a byte early.
    if (!terminated)
        corrupt("kraj liste polja", file);
    // The header length and the record length follow from the field list. A header may end
    // a byte after its terminator (Visual FoxPro's after its 263-byte back-link), a byte that
    // such writers leave 0; a record holds exactly the deletion byte and the fields. Anything
    // else is a damaged header, whose records would be read from the wrong places: a header
    // length one too many, say, over records that start right after the terminator, where the
    // spare byte is the first record's deletion byte and every field would read a byte late.
    const std::size_t carried = h.version == 0x30 || h.version == 0x31 || h.version == 0x32 ? DBF_BACKLINK_SIZE : 0;
    // The terminator is at pos, so header_len is at least pos+1. Lengths up to spare_at are
    // accepted; one byte more is accepted only if that byte is 0. With two fields and no
    // back-link, the terminator is at 96 and the header may be 97 or 98 bytes long.
    const std::size_t spare_at = pos + 1 + carried;
    if (header_len > spare_at + 1 || (header_len == spare_at + 1 && bytes[spare_at] != '\0'))
        corrupt("dužina zaglavlja", file);
    // The record length must equal the deletion byte plus the sum of the field lengths.
    if (offset != static_cast<int>(h.record_len))
        corrupt("dužina sloga", file);
    hash_names(h);
    return h;
}

DbfHeader make_dbf_header(const Structure& s, const std::string& file, const Date& today, bool carry_raw,
                          unsigned char version)
{
    if (s.empty())
        throw Error("Prazna lista strukture", file, "DBCREATE");
    DbfHeader h;
    h.version = version;
    // An empty today is stored as 1900-01-01, whose year byte is 0.
    h.year = today.empty() ? 1900 : today.year();
    h.month = today.empty() ? 1 : today.month();
    h.day = today.empty() ? 1 : today.day();
    int offset = 1;
    for (const FieldDef& in : s) {
        DbfField f;
        f.def.name = upper_ascii(trim_blanks(in.name));
        f.def.type = upper_ascii(in.type);
        f.def.len = in.len;
        f.def.dec = in.dec;
        const std::string& n = f.def.name;
        // Names are 1 to 10 characters of A-Z, digits and '_', and may not start with a digit.
        // Duplicates are checked after folding to upper case.
        bool name_ok = !n.empty() && n.size() <= 10 && !(n[0] >= '0' && n[0] <= '9');
        for (char c : n)
            name_ok = name_ok && ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_');
        if (!name_ok)
            throw Error("Pogrešno ime polja \"" + in.name + "\"", file, "DBCREATE");
        for (const DbfField& other : h.fields)
            if (other.def.name == n)
                throw Error("Dvostruko ime polja " + n, file, "DBCREATE");
        switch (f.def.type) {
        case 'C':   // copies take Clipper's long text fields as they come
            // carry_raw lets long text fields of up to 65535 bytes be copied, along with field
            // types this code does not handle.
            if (f.def.len < 1 || f.def.len > (carry_raw ? 65535 : 254))
                throw Error("Pogrešna dužina polja " + n, file, "DBCREATE");
            f.def.dec = 0;
            break;
        case 'N':
            // When dec > 0 it leaves room for a digit and the point. Length 5 allows dec 3
            // ("0.000") but not dec 4.
            if (f.def.len < 1 || f.def.len > 20 || f.def.dec < 0 || (f.def.dec > 0 && f.def.dec > f.def.len - 2))
                throw Error("Pogrešna dužina polja " + n, file, "DBCREATE");
            break;
        case 'D':
            f.def.len = 8;
            f.def.dec = 0;
            break;
        case 'L':
            f.def.len = 1;
            f.def.dec = 0;
            break;
        default:
            if (!carry_raw || f.def.len < 1 || f.def.len > 255 || f.def.dec < 0 || f.def.dec > 255)
                throw Error("Nepodržan tip polja " + n, file, "DBCREATE");
        }
        f.offset = offset;
        offset += f.def.len;
        h.fields.push_back(f);
    }
    if (offset > 65535)
        throw Error("Predugačak slog", file, "DBCREATE");
    h.record_len = static_cast<std::uint16_t>(offset);
    // The prefix, one descriptor per field and the terminator, with no spare byte after it.
    h.header_len = static_cast<std::uint16_t>(DBF_PREFIX_SIZE + DBF_DESCRIPTOR_SIZE * h.fields.size() + 1);
    hash_names(h);
    return h;
}

std::string dbf_memo_extension(unsigned char version)
{
    switch (version) {
    case 0x83:
    case 0x8B:
        return ".DBT";
    case 0xF5:
        return ".FPT";
    default:
        // Versions without a memo file get an empty extension.
        return "";
    }
}

std::string dbf_count_bytes(const DbfHeader& h)
{
    // Header bytes 1 to 7: the year from 1900 (clamped to 0..255), the month, the day, and the
    // four-byte record count. dbf_header_bytes puts them in place.
    std::string b(7, '\0');
    b[0] = static_cast<char>(std::max(0, std::min(255, h.year - 1900)));
    b[1] = static_cast<char>(h.month);
    b[2] = static_cast<char>(h.day);
    put_u32(b, 3, h.count);
    return b;
}

DbfHeader dbf_header_like(const DbfHeader& source, const Date& today, unsigned char version)
{
    // The fields and their name hashes come from source. Offsets and both lengths are worked out
    // again, and the count, language and hint start fresh.
    DbfHeader h = source;
    h.version = version;
    h.writable = layout_of(version) != Layout::ReadOnly;
    h.year = today.empty() ? 1900 : today.year();
    h.month = today.empty() ? 1 : today.month();
    h.day = today.empty() ? 1 : today.day();
    h.count = 0;
    h.language = DbfHeader{}.language;
    h.name_hint = 0;
    int offset = 1;
    for (DbfField& f : h.fields) {
        f.offset = offset;
        offset += f.def.len;
    }
    h.record_len = static_cast<std::uint16_t>(offset);
    h.header_len = static_cast<std::uint16_t>(DBF_PREFIX_SIZE + DBF_DESCRIPTOR_SIZE * h.fields.size() + 1);
    return h;
}

std::string dbf_header_bytes(const DbfHeader& h)
{
    std::string b(h.header_len, '\0');
    b[0] = static_cast<char>(h.version);
    b.replace(1, 7, dbf_count_bytes(h));
    put_u16(b, 8, h.header_len);
    put_u16(b, 10, h.record_len);
    b[29] = static_cast<char>(h.language);
    std::size_t pos = DBF_PREFIX_SIZE;
    for (const DbfField& f : h.fields) {
        // The name takes at most 10 bytes. The rest of the 11-byte name area keeps the zeros the
        // string was created with.
        std::memcpy(&b[pos], f.def.name.data(), std::min<std::size_t>(f.def.name.size(), 10));
        b[pos + 11] = f.def.type;
        put_u32(b, pos + 12, static_cast<std::uint32_t>(f.offset));
        if (f.def.type == 'C' && f.def.len > 255) {
            // A text field longer than 255 bytes splits its length over bytes 16 and 17, the
            // inverse of parse_dbf_header's len + dec*256.
            b[pos + 16] = static_cast<char>(f.def.len & 0xFF);
            b[pos + 17] = static_cast<char>(f.def.len >> 8);
        } else {
            b[pos + 16] = static_cast<char>(f.def.len);
            b[pos + 17] = static_cast<char>(f.def.dec);
        }
        pos += DBF_DESCRIPTOR_SIZE;
    }
    // A header built here has exactly one byte left for the terminator.
    if (pos < b.size())
        b[pos] = DBF_TERMINATOR;
    return b;
}

// Every byte is a blank, the deletion byte included.
std::string dbf_blank_record(const DbfHeader& h) { return std::string(h.record_len, ' '); }

void dbf_bad_record_mark(std::uint32_t recno, const std::string& file)
{
    corrupt("oznaka brisanja sloga " + std::to_string(recno), file);
}

Structure dbf_structure(const DbfHeader& h)
{
    Structure s;
    s.reserve(h.fields.size());
    for (const DbfField& f : h.fields)
        s.push_back(f.def);
    return s;
}

int dbf_field_search(const DbfHeader& h, std::string_view name)
{
    const std::size_t n = h.fields.size();
    const bool hashed = h.name_hashes.size() == n;
    // Fields are mostly read and written in their order, or one field again and again, by
    // their own upper-case names: try the one after the last found and the last found, first
    // as they are written. Where a foreign file repeats a name, the first field of that name
    // is the one, always: then every lookup searches from the start.
    const bool hints = hashed && h.names_unique && n > 0;
    // After the last field the hint equals n, and it wraps here, so reading the fields in order
    // again starts over.
    if (h.name_hint >= n)
        h.name_hint = 0;
    // The hint points just after the last field found. A field read in order hits here and moves
    // the hint on; a field read again hits on the check at hint-1.
    if (hints && dbf_same_name_bytes(h.fields[h.name_hint].def.name, name))
        return static_cast<int>(h.name_hint++);
    if (hints && h.name_hint > 0 && dbf_same_name_bytes(h.fields[h.name_hint - 1].def.name, name))
        return static_cast<int>(h.name_hint - 1);
    const std::string_view want = trim_view(name);
    // The same test as above, now with the name trimmed and compared without regard to case.
    if (hints && same_name(h.fields[h.name_hint].def.name, want))
        return static_cast<int>(h.name_hint++);
    const std::uint32_t hash = name_hash(want);
    for (std::size_t i = 0; i < n; ++i) {
        // When name_hashes is out of step with the fields, every field's name is compared
        // directly. When no field matches, the result is -1 and the hint stays as it was.
        if ((!hashed || h.name_hashes[i] == hash) && same_name(h.fields[i].def.name, want)) {
            h.name_hint = i + 1;
            return static_cast<int>(i);
        }
    }
    return -1;
}

Value dbf_decode(const DbfField& f, std::string_view record)
{
    // A field that lies past the end of the record reads as nil.
    if (static_cast<std::size_t>(f.offset + f.def.len) > record.size())
        return Value{};
    const std::string_view raw = record.substr(static_cast<std::size_t>(f.offset), static_cast<std::size_t>(f.def.len));
    switch (f.def.type) {
    case 'C':
        return text_from_cp1250(raw);
    case 'N':
        return parse_number(raw);
    case 'D':
        return date_from_digits(raw);
    case 'L':
        // Any byte other than T, t, Y or y reads as false, a blank included. A field length is
        // always at least 1, so raw[0] exists.
        return raw[0] == 'T' || raw[0] == 't' || raw[0] == 'Y' || raw[0] == 'y';
    default:
        // Other field types come back as UTF-8 text.
        return from_cp1250(raw);
    }
}

void dbf_encode(const DbfField& f, const Value& v, std::string& record)
{
    if (!f.known())
        field_error("Polje se ne može menjati:", f);
    const std::size_t len = static_cast<std::size_t>(f.def.len);
    // The record must already span the field; nothing here checks it. Nil fills the field with
    // blanks.
    char* out = &record[static_cast<std::size_t>(f.offset)];
    if (is_nil(v)) {
        std::memset(out, ' ', len);
        return;
    }
    switch (f.def.type) {
    case 'C': {
        const std::string* s = std::get_if<std::string>(&v);
        if (!s)
            field_error("Pogrešan tip vrednosti za polje", f);
        // Plain ASCII text is its own code page 1250 bytes; otherwise one byte per character.
        std::size_t n = 0;
        if (ascii_all(*s)) {
            // Text is cut at the field length and padded with blanks. to_cp1250_into writes one
            // byte per character.
            n = std::min(len, s->size());
            std::memcpy(out, s->data(), n);
        } else {
            n = to_cp1250_into(*s, out, len);
        }
        std::memset(out + n, ' ', len - n);
        return;
    }
    case 'N': {
        const double* d = std::get_if<double>(&v);
        if (!d)
            field_error("Pogrešan tip vrednosti za polje", f);
        if (quick_number(*d, f.def.len, f.def.dec, out))
            return;
        const std::string text = STR(*d, f.def.len, f.def.dec);
        // STR marks a number that does not fit with '*' or a text of the wrong width, and that is
        // refused.
        if (!std::isfinite(*d) || text.size() != len || text[0] == '*')
            field_error("Broj ne staje u polje", f);
        std::memcpy(out, text.data(), len);
        return;
    }
    case 'D': {
        const Date* d = std::get_if<Date>(&v);
        if (!d)
            field_error("Pogrešan tip vrednosti za polje", f);
        // An empty date writes eight blanks.
        const std::string text = DTOS(*d);
        std::memcpy(out, text.data(), std::min<std::size_t>(8, text.size()));
        return;
    }
    default: {   // 'L'
        const bool* b = std::get_if<bool>(&v);
        if (!b)
            field_error("Pogrešan tip vrednosti za polje", f);
        out[0] = *b ? 'T' : 'F';
        return;
    }
    }
}

Value dbf_convert(const DbfField& f, const Value& v)
{
    if (is_nil(v) || !f.known())
        return Value{};
    switch (f.def.type) {
    case 'C':
        // Numbers become compact text, dates "dd.mm.yyyy" and logicals "T" or "F". Any other value
        // is returned as it is.
        if (const double* d = std::get_if<double>(&v))
            return compact_number(*d);
        if (const Date* d = std::get_if<Date>(&v))
            return DTOC(*d);
        if (const bool* b = std::get_if<bool>(&v))
            return std::string(*b ? "T" : "F");
        return v;
    case 'N': {
        double n = 0.0;
        if (const double* d = std::get_if<double>(&v))
            n = *d;
        else if (const std::string* s = std::get_if<std::string>(&v))
            n = VAL(*s);
        else
            return 0.0;
        const std::string text = STR(n, f.def.len, f.def.dec);
        // The number is rounded to the field's decimals only when STR shows it fits the field's
        // width.
        if (text.empty() || text[0] == '*')
            return 0.0;   // does not fit the narrower field: left empty
        return ROUND(n, f.def.dec);
    }
    case 'D':
        if (const std::string* s = std::get_if<std::string>(&v)) {
            const Date d = CTOD(*s);
            // Text is tried as "dd.mm.yyyy" first, then as "yyyymmdd".
            return d.empty() ? STOD(*s) : d;
        }
        if (std::holds_alternative<Date>(v))
            return v;
        return Date();
    default:   // 'L'
        if (const std::string* s = std::get_if<std::string>(&v)) {
            const std::string t = ALLTRIM(*s);
            // Only the first non-blank character counts. Values other than text and logicals give
            // false.
            return !t.empty() && (t[0] == 'T' || t[0] == 't' || t[0] == 'Y' || t[0] == 'y');
        }
        if (const bool* b = std::get_if<bool>(&v))
            return *b;
        return false;
    }
}

} // namespace rt
