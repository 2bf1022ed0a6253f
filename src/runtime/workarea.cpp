// Work areas: the process object, aliases, select, open and close.
#include "runtime/workarea_state.h"

#include <cstdio>

#include "runtime/areas_in_use.h"
#include "runtime/errhandler.h"
#include "runtime/files.h"
#include "runtime/text.h"

namespace rt {

namespace {

std::string upper_alias(const std::string& s) { return UPPER(ALLTRIM(s)); }

// A blank driver name means the default engine; any other name is left to known_engine.
bool known_driver(const std::string& driver) { return ALLTRIM(driver).empty() || known_engine(driver); }

// Closes everything of the area; the text of a write that failed on the way, or "".
std::string close_area(WorkArea& a)
{
    std::string failed;
    // The flush failure is caught so that locks, orders and the table are still released; the
    // first failure's text wins over later ones.
    try {
        record_flush(a);
    } catch (const Error& e) {
        failed = e.what();
    }
    locks_release(a);
    const std::string index_failed = order_close_all(a);
    if (failed.empty())
        failed = index_failed;
    if (!dbf_close(a.table) && failed.empty())
        failed = last_error();
    return failed;
}

} // namespace

Tables::~Tables()
{
    // A destructor cannot throw, so each area's failure goes to stderr and the loop goes on to the
    // next area.
    for (auto& [n, a] : areas) {
        try {
            const std::string failed = close_area(*a);
            if (!failed.empty())
                std::fprintf(stderr, "%s\n", failed.c_str());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
        }
    }
}

WorkArea* area_lookup(int number)
{
    Tables& t = tables();
    auto it = t.areas.find(number);
    if (it == t.areas.end())
        return nullptr;
    // This feeds area_by_number's fast path; closing clears it before the area is destroyed.
    t.last_found = it->second.get();
    return t.last_found;
}

WorkArea* area_by_alias(const std::string& alias)
{
    // Aliases are stored trimmed and upper-cased, so " kupci " matches KUPCI.
    const std::string want = upper_alias(alias);
    for (auto& [n, a] : tables().areas)
        if (a->alias == want)
            return a.get();
    return nullptr;
}

void no_current_area(const char* operation)
{
    throw Error("Radno područje " + std::to_string(tables().current) + " nije u upotrebi", "", operation);
}

WorkArea& area_named(const std::string& alias, const char* operation)
{
    WorkArea* a = area_by_alias(alias);
    if (!a)
        throw Error("Nema radnog područja " + upper_alias(alias), "", operation);
    return *a;
}

int lowest_free_area()
{
    // The map is ordered, so this finds the first gap. With areas 1, 2 and 4, n stops at 3; with
    // none it stays at 1.
    int n = 1;
    for (auto& [number, a] : tables().areas) {
        if (number != n)
            break;
        ++n;
    }
    return n;
}

std::filesystem::path table_path(const std::string& file, const std::string& default_ext)
{
    return resolve_path(ALLTRIM(file), default_ext);
}

bool use_choose_area(const UseOptions& opt, const std::string& file)
{
    Tables& t = tables();
    if (opt.new_area) {
        // The new area becomes current before the driver is checked, so a refusal still leaves it
        // selected.
        t.current = lowest_free_area();
    } else if (current_area_or_null()) {
        try {
            // DBCLOSEAREA erases the area before throwing, so after a close failure the area is
            // empty anyway.
            DBCLOSEAREA();
        } catch (const Error& e) {
            set_last_error(e.what());
            return false;
        }
    }
    if (!known_driver(opt.driver)) {
        set_last_error("Nepoznat drajver tabele " + opt.driver + ": " + file);
        return false;
    }
    return true;
}

bool use_open_in_area(const std::filesystem::path& p, const std::string& file, const UseOptions& opt,
                      const std::function<bool(DbfTable&)>& open)
{
    Tables& t = tables();
    // Without an alias the file's stem is used: "/data/kupci.dbf" gives KUPCI.
    const std::string alias = upper_alias(opt.alias.empty() ? p.stem().string() : opt.alias);
    // The current area was already emptied, so reopening its own table here is not refused.
    if (area_by_alias(alias)) {
        set_last_error("Alias " + alias + " je već u upotrebi: " + file);
        return false;
    }
    auto a = std::make_unique<WorkArea>();
    // The area is opened outside the map, so a failed open leaves t.areas untouched.
    if (!open(a->table))
        return false;
    a->number = t.current;
    a->alias = alias;
    WorkArea& area = *a;
    // This slot is empty here, because use_choose_area either picked a free number or closed the
    // area's table.
    t.areas[t.current] = std::move(a);
    try {
        nav_top(area);
    } catch (const Error& e) {
        const std::string first = e.what();
        try {
            // DBCLOSEAREA acts on t.current, which is the area just inserted.
            DBCLOSEAREA();
        } catch (const Error&) {
            // nothing was written yet: the read failure above is the one to report
        }
        set_last_error(first);
        return false;
    }
    return true;
}

bool USE(const std::string& file, const UseOptions& opt)
{
    // Clearing first ensures that the text left by a false return comes from this call.
    clear_last_error();
    if (!use_choose_area(opt, file))
        return false;
    const std::filesystem::path p = table_path(file, ".DBF");
    if (p.empty()) {
        set_last_error("Nedostupna putanja: " + file);
        return false;
    }
    // An unshared open is exclusive.
    return use_open_in_area(p, file, opt,
                            [&](DbfTable& table) { return dbf_open(table, p, !opt.shared, opt.readonly); });
}

int SELECT() { return tables().current; }

bool SELECT(int area)
{
    if (area < 0)
        return false;
    // Any positive number is selected even when no table is open there.
    tables().current = area == 0 ? lowest_free_area() : area;
    return true;
}

bool SELECT(const std::string& alias)
{
    WorkArea* a = area_by_alias(alias);
    if (!a)
        return false;
    tables().current = a->number;
    return true;
}

int AREA(const std::string& alias)
{
    WorkArea* a = area_by_alias(alias);
    return a ? a->number : 0;
}

std::string ALIAS(int area)
{
    WorkArea* a = area_by_number(area == 0 ? tables().current : area);
    return a ? a->alias : std::string();
}

bool USED() { return current_area_or_null() != nullptr; }
bool USED(const std::string& alias) { return area_by_alias(alias) != nullptr; }
std::size_t areas_in_use() { return tables().areas.size(); }

void DBCLOSEAREA()
{
    Tables& t = tables();
    // Closing an empty area does nothing. Otherwise the area is erased even when closing failed,
    // and the failure is thrown afterwards.
    auto it = t.areas.find(t.current);
    if (it == t.areas.end())
        return;
    const std::string failed = close_area(*it->second);
    // last_found may point at the area that erase destroys.
    t.last_found = nullptr;
    t.areas.erase(it);
    if (!failed.empty())
        throw Error(failed, "", "DBCLOSEAREA");
}

void DBCLOSEALL()
{
    Tables& t = tables();
    std::string failed;
    // Every area is closed, even after a failure; only the first failure's text is thrown, and the
    // current area returns to 1.
    for (auto& [n, a] : t.areas) {
        const std::string f = close_area(*a);
        if (failed.empty())
            failed = f;
    }
    t.last_found = nullptr;
    t.areas.clear();
    t.current = 1;
    if (!failed.empty())
        throw Error(failed, "", "DBCLOSEALL");
}

std::filesystem::path DBF()
{
    WorkArea* a = current_area_or_null();
    return a ? a->table.path : std::filesystem::path();
}

bool TABLE_CUT_SHORT(const std::string& file)
{
    const std::filesystem::path p = table_path(file, ".DBF");
    // An unresolvable name gives false without calling dbf_cut_short.
    return !p.empty() && dbf_cut_short(p);
}

// Only the number is saved, so an area closed in the meantime is selected again as an empty area.
AreaKeeper::AreaKeeper() : area_(tables().current) {}
AreaKeeper::~AreaKeeper() { tables().current = area_; }

} // namespace rt
