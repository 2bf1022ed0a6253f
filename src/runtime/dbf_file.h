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
// Bytes 1..7 of the header (last update and record count), rewritten after appends.
std::string dbf_count_bytes(const DbfHeader& h);

std::string dbf_blank_record(const DbfHeader& h);
Structure dbf_structure(const DbfHeader& h);
int dbf_field_index(const DbfHeader& h, std::string_view name);   // 0-based, -1 when none; case ignored

// Field codec over a whole record's bytes. Reading never fails (bad bytes read as the empty
// value); writing throws rt::Error naming the field for a number that does not fit, a value
// of another type, or a field of a type the engine does not write.
Value dbf_decode(const DbfField& f, std::string_view record);
void dbf_encode(const DbfField& f, const Value& v, std::string& record);
// A value converted to the field's type, as append-from and structure rebuilds carry it:
// text <-> number <-> date <-> logical where a reading exists, otherwise the empty value.
Value dbf_convert(const DbfField& f, const Value& v);

} // namespace rt
