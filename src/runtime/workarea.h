#pragma once
// Work areas over dBASE III tables: the xBase-style API of the runtime.
//
// Areas are numbered from 1; the functions without an area argument act on the current
// area. Tables are opened by bare name (".DBF" added, looked up without regard to case in
// the current folder) or by path. Numbers are double, dates rt::Date, logicals bool, text
// UTF-8 (code page 1250 on disk; a field of width n holds n characters; text fields read
// padded to their width as in xBase).
//
// Failures: an open, create or bulk operation that is refused or fails returns false and
// leaves the reason in rt::last_error() (the text names the file); a write that cannot be
// done (a number that does not fit, a value of the wrong type, a write to a read-only table)
// throws rt::Error naming the field or file. Nothing here throws for "table in use".
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/error.h"
#include "runtime/structure.h"
#include "runtime/value.h"

namespace rt {

using Condition = std::function<bool()>;

// ---- areas, aliases, open and close (workarea.cpp)

struct UseOptions {
    std::string alias = "";   // default: the file's base name, upper case
    bool shared = true;       // false: exclusive
    bool readonly = false;
    bool new_area = true;     // true: the lowest free area; false: the current area
    std::string driver = "";  // "", "DBFNTX": the DBF/NTX engine
};

bool USE(const std::string& file, const UseOptions& opt = {});
int SELECT();                              // the current area number
bool SELECT(int area);                     // 0: the lowest free area
bool SELECT(const std::string& alias);     // false when no area has that alias
int AREA(const std::string& alias);        // 0 when none
std::string ALIAS(int area = 0);           // "" when the area is empty; 0: the current area
bool USED();
bool USED(const std::string& alias);
void DBCLOSEAREA();
void DBCLOSEALL();
std::filesystem::path DBF();               // the full path of the current area's table
// Whether a table file taken over from elsewhere holds fewer records than its header
// announces (dbf_cut_short in dbf_table.h); true with last_error() naming the file and the
// records announced and whole. Not for a shared table in use: see dbf_open for how that reads.
bool TABLE_CUT_SHORT(const std::string& file);

// Remembers the current area and selects it again when it goes out of scope.
class AreaKeeper {
public:
    AreaKeeper();
    ~AreaKeeper();
    AreaKeeper(const AreaKeeper&) = delete;
    AreaKeeper& operator=(const AreaKeeper&) = delete;

private:
    int area_;
};

// ---- navigation (navigation.cpp); with an index order controlling, in key order

void DBGOTOP();
void DBGOBOTTOM();
void DBGOTO(std::uint32_t recno);          // past the end: the phantom record, EOF
void DBSKIP(long n = 1);
bool EOF_();
bool BOF_();
std::uint32_t RECNO();                     // at EOF: LASTREC() + 1
std::uint32_t RECCOUNT();                  // deleted records included
std::uint32_t LASTREC();
// The record numbers of the area's rows from top to bottom, in its order and through its
// filter, as skipping from the top visits them; without a filter the records themselves
// are not read. The record pointer stays where it was.
std::vector<std::uint32_t> VIEW_RECNOS();

// ---- fields and records (records.cpp)

int FCOUNT();
std::string FIELDNAME(int pos);            // 1-based; "" when out of range
int FIELDPOS(const std::string& name);     // 0 when none; case ignored
Value FIELDGET(int pos);
// The current record's bytes of field pos as the table holds them (text in code page 1250),
// for reading a text without making a value of it; empty for a position outside the
// structure. Valid until the record changes or another record is made current.
std::string_view FIELDBYTES(int pos);
Value FIELDGET(const std::string& name);
Value FIELDGET(const std::string& alias, const std::string& name);
void FIELDPUT(int pos, const Value& v);
void FIELDPUT(const std::string& name, const Value& v);
void FIELDPUT(const std::string& alias, const std::string& name, const Value& v);
std::vector<Value> SCATTER();              // the record's fields by position
void GATHER(const std::vector<Value>& values);  // by position; extra or nil entries skipped

bool DBAPPEND();                           // true when the blank record was added and is current
                                           // (in shared use also locked, like RLOCK)
// Appends a record holding `values` (by position, as GATHER takes them) in one write: the
// table never shows it blank, not even to a program that reads it while this one is killed.
// A value that does not fit refuses the append (nothing is added). Otherwise like DBAPPEND().
bool DBAPPEND(const std::vector<Value>& values);
void DBDELETE();
void DBRECALL();
bool DELETED();
bool PACK();                               // exclusive use only
bool ZAP();                                // exclusive use only
void DBCOMMIT();
void DBCOMMITALL();

// ---- record locks (locks.cpp)

bool RLOCK();                              // the current record; tried once; nests per area
bool DBRLOCK(std::uint32_t recno);
bool DBUNLOCK();                           // one nesting level of every lock of the area
void DBRUNLOCK(std::uint32_t recno);       // one level of one record's lock
bool ISLOCKED(std::uint32_t recno);        // held by the current area

// ---- scans (scans.cpp); the filter applies to skip, scans and copies

bool LOCATE(const Condition& cond);        // from the top; true when found
bool CONTINUE();
bool FOUND();                              // the last LOCATE/CONTINUE/DBSEEK
long COUNT(const Condition& cond = {});    // from the top; leaves the area at EOF
void DBSETFILTER(const Condition& cond);
void DBCLEARFILTER();

// ---- bulk (bulk.cpp)

bool DBCREATE(const std::string& file, const Structure& s);   // replaces a file nobody holds
Structure DBSTRUCT();
bool COPY_STRUCTURE(const std::string& to);
bool COPY_TO(const std::string& file, const std::vector<std::string>& fields = {},
             const Condition& cond = {});  // current order; the target exists even when empty;
                                           // delete marks and memo pointers (with the memo file) carried
// The records numbered `records` of the current area, in that sequence, copied with every
// field as it stands (delete marks and memo pointers, with the memo file, carried) into a
// new table `file` of the area's structure, which is then opened as USE(file, open_as)
// opens it, on its first record.
bool COPY_RECORDS_TO(const std::string& file, const std::vector<std::uint32_t>& records, const UseOptions& open_as);
bool APPEND_FROM(const std::string& file, const Condition& cond = {});  // cond on the source record
bool TOTAL_ON(const std::function<Value()>& key, const std::string& file);  // first record of each key

// ---- index orders (order.cpp)

bool INDEX_ON(const std::string& key_expr, const std::string& ntx_file);  // replaces the area's orders
// Several index files, (key expression, file) each, built in one pass over the table: the
// first is the controlling order, the others are open behind it (ORDSETFOCUS).
// With `rebuilt_at_each_use` the files are built anew at every use of the table and read by
// nothing else: their later writes are not forced to the disk (a commit or close leaves them
// to the system), since the next use builds them again anyway.
bool INDEX_ON(const std::vector<std::pair<std::string, std::string>>& keys_and_files,
              bool rebuilt_at_each_use = false);
bool SET_INDEX(const std::vector<std::string>& ntx_files);   // replaces the area's orders
// One more index file opened behind the area's orders (the controlling order stays, unless
// there was none); kept up to date by the area's writes like the others. With
// `rebuilt_at_each_use` its writes are not forced to the disk. false with the reason when it
// cannot be opened or does not fit the table.
bool ORDLISTADD(const std::string& ntx_file, bool rebuilt_at_each_use = false);
void DBCLEARINDEX();
void ORDSETFOCUS(int n);                   // 0: natural order
int ORDNUMBER();                           // the controlling order, 0 for none
std::string INDEXKEY(int n = 0);           // 0: the controlling order
bool DBSEEK(const Value& v);               // shorter text: prefix match; sets FOUND(); not found: EOF

// ---- table files

// The table file for a name: ".DBF" added to a bare name; an existing file matched
// without regard to case; otherwise the path as given.
std::filesystem::path table_path(const std::string& file, const std::string& default_ext = ".DBF");

} // namespace rt
