#pragma once
// The table engine's process object: the work areas and the current area number, and the
// per-area state the engine's families share (navigation.cpp, records.cpp, locks.cpp,
// scans.cpp, bulk.cpp, order.cpp). Not for code outside the runtime.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/dbf_table.h"
#include "runtime/keyexpr.h"
#include "runtime/ntx.h"
#include "runtime/workarea.h"

namespace rt {

struct Order {
    std::unique_ptr<NtxFile> ntx;
    KeyExpr expr;
    char key_type = 'C';
    int key_len = 0;
    int key_dec = 0;
    int expr_len = 0;   // the length the expression's value takes for this table's fields
    std::filesystem::path path;
    int lock_fd = -1;   // holds the index file's share byte while the order is open
    mutable std::vector<std::pair<std::string, int>> names;   // field positions the key reads
    bool rebuilt_at_each_use = false;   // its writes are never forced to the disk
};

struct WorkArea {
    int number = 0;
    std::string alias;
    DbfTable table;

    std::uint32_t recno = 0;
    bool eof = true;
    bool bof = true;
    bool found = false;
    std::string rec;          // the current record's bytes (blank at EOF)
    std::string orig;         // the record as the file and the indexes hold it
    bool dirty = false;       // rec differs from the file
    bool fresh = false;       // appended, not yet in the indexes

    std::map<std::uint32_t, int> locks;   // record -> nesting count
    Condition filter;
    Condition locate;
    std::vector<Order> orders;
    int order = 0;            // controlling order, 1-based; 0 natural order
};

struct Tables {
    ~Tables();   // a program that ends without closing its tables still writes what it buffered
    std::map<int, std::unique_ptr<WorkArea>> areas;
    int current = 1;
    WorkArea* last_found = nullptr;   // the area area_by_number found last; cleared on close
};

// Every field read asks for the current area: the table of areas and the area found last
// are reached without a call.
inline Tables& tables()
{
    static Tables t;
    return t;
}
WorkArea* area_lookup(int number);                  // the map search behind area_by_number
inline WorkArea* area_by_number(int number)         // nullptr for an empty area
{
    Tables& t = tables();
    if (t.last_found && t.last_found->number == number)
        return t.last_found;
    return area_lookup(number);
}
WorkArea* area_by_alias(const std::string& alias);  // case ignored
inline WorkArea* current_area_or_null() { return area_by_number(tables().current); }
[[noreturn]] void no_current_area(const char* operation);
inline WorkArea& current_area(const char* operation)   // throws rt::Error for an empty area
{
    WorkArea* a = current_area_or_null();
    if (!a)
        no_current_area(operation);
    return *a;
}
WorkArea& area_named(const std::string& alias, const char* operation);  // throws when none
int lowest_free_area();

// workarea.cpp: the two halves of USE, for the calls that open a table they have just made.
// The area USE would take with opt: the lowest free one, or the current one emptied; false
// (last_error) when the current table cannot be closed or the driver is unknown.
bool use_choose_area(const UseOptions& opt, const std::string& file);
// Into the area chosen: checks the alias, lets open() fill the area's table (false: it set
// last_error) and goes to the first record. open() is not called when the alias is taken.
bool use_open_in_area(const std::filesystem::path& p, const std::string& file, const UseOptions& opt,
                      const std::function<bool(DbfTable&)>& open);

// records.cpp: the current record buffer
void record_flush(WorkArea& a);                         // a changed record to the file and indexes
void record_load(WorkArea& a, std::uint32_t recno);     // 0 or past the end: the phantom record
void record_phantom(WorkArea& a);
std::uint32_t record_count(WorkArea& a);
void record_append(WorkArea& a, const std::string& rec);   // a whole record, written at once

// navigation.cpp
bool nav_filter_ok(WorkArea& a);                        // the filter, evaluated with a selected
void nav_top(WorkArea& a);
void nav_skip(WorkArea& a, long n);

// locks.cpp
void locks_release(WorkArea& a);

// order.cpp
std::string order_key(const WorkArea& a, const Order& o, const std::string& rec);
void order_record_changed(WorkArea& a);                 // after the record was written
std::uint32_t order_first(WorkArea& a);
std::uint32_t order_last(WorkArea& a);
std::uint32_t order_next(WorkArea& a);
std::uint32_t order_prev(WorkArea& a);
std::string order_close_all(WorkArea& a);               // the text of a failed flush, or ""
void order_rebuild_all(WorkArea& a);                    // after pack and zap

} // namespace rt
