#pragma once
// The dBASE III file layout: the header with its field descriptors, and the codec between
// record bytes and values. Pure functions over bytes; the open file lives in dbf_table.h.
//
// Header (32 bytes): version, last update YY MM DD, record count (u32 LE), header length
// (u16 LE), record length (u16 LE), 20 reserved bytes of which byte 29 is the language
// driver (0xC8 = code page 1250). Then one 32-byte descriptor per field (name of up to 10
// characters NUL-padded in 11 bytes, type letter, 4 bytes unused here, length, decimals,
// 14 reserved) and the terminator 0x0D. Records follow: a deletion byte (' ' or '*') and the
// fields as text; the file ends with 0x1A.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/date.h"
#include "runtime/structure.h"
#include "runtime/value.h"

namespace rt {

constexpr std::size_t DBF_PREFIX_SIZE = 32;
constexpr std::size_t DBF_DESCRIPTOR_SIZE = 32;
constexpr unsigned char DBF_VERSION = 0x03;
constexpr unsigned char DBF_LANGUAGE_1250 = 0xC8;
constexpr char DBF_TERMINATOR = 0x0D;
constexpr char DBF_END_MARK = 0x1A;

struct DbfField {
    FieldDef def;
    int offset = 0;   // of the field's first byte in the record (the deletion byte is 0)
    bool known() const { return def.type == 'C' || def.type == 'N' || def.type == 'D' || def.type == 'L'; }
};

struct DbfHeader {
    unsigned char version = DBF_VERSION;
    int year = 0, month = 0, day = 0;       // last update
    std::uint32_t count = 0;                // records
    std::uint16_t header_len = 0;
    std::uint16_t record_len = 0;
    unsigned char language = DBF_LANGUAGE_1250;
    std::vector<DbfField> fields;
    std::vector<std::uint32_t> name_hashes;   // per field, for dbf_field_index
    mutable std::size_t name_hint = 0;        // where the next name lookup looks first
    bool names_unique = true;                 // no two fields share a name (or its hash)
    bool writable = true;   // false: a layout we read but never write (read-only open)
};

// The header length a 32-byte prefix announces; throws rt::Error naming the file when the
// prefix cannot start a dBASE table.
std::size_t dbf_header_length(std::string_view prefix, const std::string& file);
// The record count a header prefix of at least 8 bytes announces.
std::uint32_t dbf_announced_count(std::string_view prefix);

// Parses a whole header (prefix, descriptors, terminator); throws rt::Error naming the file
// for a truncated, corrupt or foreign header.
DbfHeader parse_dbf_header(std::string_view bytes, const std::string& file);

// A header for a new table; throws rt::Error naming the file for a structure that a dBASE III
// table cannot hold (empty, bad name, type, length or decimals, duplicate names). With
// carry_raw (copies of existing tables), fields of types the engine does not interpret
// (memo pointers) and Clipper's long text fields are taken as they are, and the header
// gets the given version byte.
DbfHeader make_dbf_header(const Structure& s, const std::string& file, const Date& today,
                          bool carry_raw = false, unsigned char version = DBF_VERSION);

// The memo side file's extension of a table version that has one (".DBT", ".FPT"), else "".
std::string dbf_memo_extension(unsigned char version);

// The header bytes: prefix, descriptors and terminator (header_len bytes).
std::string dbf_header_bytes(const DbfHeader& h);
// The header of a new table with the fields of a table already open, as make_dbf_header
// gives it for that table's structure (no records yet, today's date, the version given).
DbfHeader dbf_header_like(const DbfHeader& source, const Date& today, unsigned char version);
// Bytes 1..7 of the header (last update and record count), rewritten after appends.
std::string dbf_count_bytes(const DbfHeader& h);

std::string dbf_blank_record(const DbfHeader& h);

// Whether a record's first byte is a deletion byte (' ' or '*'): anything else there means
// the records are not where the header puts them.
inline bool dbf_record_mark_ok(char c) { return c == ' ' || c == '*'; }
// Throws rt::Error naming the file and the record whose first byte is no deletion byte.
[[noreturn]] void dbf_bad_record_mark(std::uint32_t recno, const std::string& file);

Structure dbf_structure(const DbfHeader& h);

// The first and the last sizeof(Word) bytes of two texts of length n (sizeof(Word) <= n <=
// 2 * sizeof(Word)) are alike: together they cover the whole text.
template <typename Word>
bool dbf_ends_alike(const char* a, const char* b, std::size_t n)
{
    Word x[2], y[2];
    std::memcpy(&x[0], a, sizeof(Word));
    std::memcpy(&y[0], b, sizeof(Word));
    std::memcpy(&x[1], a + n - sizeof(Word), sizeof(Word));
    std::memcpy(&y[1], b + n - sizeof(Word), sizeof(Word));
    return ((x[0] ^ y[0]) | (x[1] ^ y[1])) == 0;
}

// Exact equality of two short names (field names have at most 11 characters) in a few
// word loads instead of a library call.
inline bool dbf_same_name_bytes(std::string_view a, std::string_view b)
{
    const std::size_t n = a.size();
    if (n != b.size())
        return false;
    if (n >= 8 && n <= 16)
        return dbf_ends_alike<std::uint64_t>(a.data(), b.data(), n);
    if (n >= 4 && n < 8)
        return dbf_ends_alike<std::uint32_t>(a.data(), b.data(), n);
    return a == b;
}

int dbf_field_search(const DbfHeader& h, std::string_view name);   // the whole search behind dbf_field_index

// 0-based, -1 when none; case ignored. Fields are mostly read and written in their order
// by their own upper-case names: the field after the last found is tried first, in place.
inline int dbf_field_index(const DbfHeader& h, std::string_view name)
{
    const std::size_t hint = h.name_hint;
    if (hint < h.fields.size() && h.names_unique && h.name_hashes.size() == h.fields.size()
        && dbf_same_name_bytes(h.fields[hint].def.name, name)) {
        h.name_hint = hint + 1;
        return static_cast<int>(hint);
    }
    return dbf_field_search(h, name);
}

// Field codec over a whole record's bytes. Reading never fails (bad bytes read as the empty
// value); writing throws rt::Error naming the field for a number that does not fit, a value
// of another type, or a field of a type the engine does not write.
Value dbf_decode(const DbfField& f, std::string_view record);
// Text bytes of a table (code page 1250) appended to out as the text dbf_decode gives for
// them: one character for each byte.
void dbf_append_text(std::string& out, std::string_view raw);
void dbf_encode(const DbfField& f, const Value& v, std::string& record);
// A value converted to the field's type, as append-from and structure rebuilds carry it:
// text <-> number <-> date <-> logical where a reading exists, otherwise the empty value.
Value dbf_convert(const DbfField& f, const Value& v);

} // namespace rt
