// Index orders of a work area: index on, set index, order focus, seek, and the upkeep of
// the open indexes when records are appended, changed, packed or zapped.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "runtime/filelock.h"
#include "runtime/files.h"
#include "runtime/index_build.h"
#include "runtime/workarea_state.h"
#include "runtime/write_open.h"

namespace rt {

namespace {

// A record of a table as the key evaluator reads it. The few names a key expression reads
// are looked up once per order and kept in the order's name cache.
class RecordSource : public FieldSource {
public:
    RecordSource(const DbfHeader& h, const std::string& rec, std::vector<std::pair<std::string, int>>& names)
        : h_(h), rec_(rec), names_(names)
    {
    }
    const FieldDef* field_def(std::string_view upper_name) const override
    {
        const int i = index(upper_name);
        return i < 0 ? nullptr : &h_.fields[static_cast<std::size_t>(i)].def;
    }
    Value field_value(std::string_view upper_name) const override
    {
        const int i = index(upper_name);
        return i < 0 ? Value{} : dbf_decode(h_.fields[static_cast<std::size_t>(i)], rec_);
    }

private:
    int index(std::string_view name) const
    {
        for (const auto& [n, i] : names_)
            if (n == name)
                return i;
        const int i = dbf_field_index(h_, name);
        names_.emplace_back(std::string(name), i);
        return i;
    }

    const DbfHeader& h_;
    const std::string& rec_;
    std::vector<std::pair<std::string, int>>& names_;
};

Order* controlling(WorkArea& a)
{
    if (a.order < 1 || a.order > static_cast<int>(a.orders.size()))
        return nullptr;
    Order* o = &a.orders[static_cast<std::size_t>(a.order - 1)];
    if (o->ntx)
        o->ntx->set_sole_user(a.table.exclusive);   // nobody else can write an exclusive table's index
    return o;
}

// The share byte of the index file, held like the table's while the order is open.
int lock_index_file(const WorkArea& a, const std::filesystem::path& p, int attempt = 0)
{
    const bool exclusive = a.table.exclusive;
    // Never through a link at the index's name, and never waiting on what stands there.
    constexpr int OPEN_FLAGS = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::open(p.c_str(), (exclusive ? O_RDWR : O_RDONLY) | OPEN_FLAGS);
    if (fd < 0 && exclusive && errno != ELOOP)
        fd = ::open(p.c_str(), O_RDONLY | OPEN_FLAGS);
    if (fd < 0 && errno == ELOOP)
        throw Error(link_refusal(), p.string(), "SET INDEX");
    if (fd < 0)
        throw Error("Indeks se ne može otvoriti", p.string(), "SET INDEX");
    const bool writable = (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDWR;
    if (!lock_share(fd, exclusive && writable)) {
        ::close(fd);
        throw Error("Indeks je zauzet", p.string(), "SET INDEX");
    }
    // An index built anew is renamed over the old file: hold the file the name gives now.
    // Nobody else writes in the process's own temporary folder.
    if (!named_in_scratch_folder(p) && !names_file(p, fd)) {
        ::close(fd);
        if (attempt < 100)
            return lock_index_file(a, p, attempt + 1);
        throw Error("Indeks je zauzet", p.string(), "SET INDEX");
    }
    return fd;
}

void release_index_file(Order& o)
{
    if (o.lock_fd >= 0)
        ::close(o.lock_fd);
    o.lock_fd = -1;
}

void describe_key(const WorkArea& a, Order& o)
{
    const std::string blank = dbf_blank_record(a.table.header);
    const RecordSource src(a.table.header, blank, o.names);
    o.key_type = o.expr.key_type(src);
    o.expr_len = o.expr.key_length(src);
    o.key_len = o.expr_len;
    o.key_dec = o.expr.key_decimals(src);
}

// Writes the index file anew from every record of the table (deleted ones too).
std::unique_ptr<NtxFile> build_index(WorkArea& a, Order& o)
{
    build_indexes(a, {&o});
    return std::move(o.ntx);
}

// True when a record the index has no entry for is not locked by anybody. A shared append
// keeps its new record locked until the record and its keys are written, and a change of a
// key keeps the record locked while its entry is out, so an unlocked record without an entry
// was appended by a program that died or does not keep this index. Called with the index
// held still: no entry arrives meanwhile.
bool entry_missing_unlocked(WorkArea& a, const NtxFile::Census& c, std::uint32_t records)
{
    if (c.many_holes || records - c.highest > NtxFile::HOLES_KEPT ||
        c.holes.size() + (records - c.highest) > NtxFile::HOLES_KEPT)
        return true;   // more appends and changes under way than any plant runs at once
    const auto unlocked = [&](std::uint32_t r) {
        if (a.locks.count(r) > 0)
            return false;
        if (!lock_record(a.table.fd, r, a.table.fd_writable))
            return false;
        unlock_record(a.table.fd, r);
        return true;
    };
    for (std::uint32_t r : c.holes)
        if (unlocked(r))
            return true;
    for (std::uint32_t r = c.highest + 1; r <= records; ++r)
        if (unlocked(r))
            return true;
    return false;
}

// What makes an index unfit for its table, said to the user; empty when nothing does.
// An index left behind by a program killed during a pack or an append disagrees with its
// table: more entries than records, entries pointing past the last record, or records
// without entries. A damaged or foreign one holds keys out of order, or keys of another
// length than its expression gives for the table's fields. Keys, records and locks are
// looked at with the index held still, so other programs' updates under way are never taken
// for damage: a record without an entry counts only when nobody holds it (in exclusive use
// nobody can).
std::string unfit_index(WorkArea& a, Order& o)
{
    if (o.expr.fixed_length() && o.expr_len != o.ntx->key_length())
        return "Indeks ne odgovara svom izrazu ključa (\"" + o.expr.text() + "\" daje " +
               std::to_string(o.expr_len) + " znakova, ključevi indeksa imaju " + std::to_string(o.ntx->key_length()) +
               ")";
    const NtxFile::ReadHold hold(*o.ntx);
    const NtxFile::Census c = o.ntx->census();
    if (c.out_of_order)
        return "Indeks je oštećen (ključevi nisu po redu)";
    const std::uint32_t records = record_count(a);
    bool stale = c.keys > records || c.highest > records;
    if (!stale && (c.keys < records || c.highest < records || !c.holes.empty() || c.many_holes))
        stale = a.table.exclusive || entry_missing_unlocked(a, c, records);
    if (!stale)
        return std::string();
    return "Indeks ne odgovara tabeli (" + std::to_string(c.keys) + " ključeva, " + std::to_string(records) +
           " slogova)";
}

void build_anew(WorkArea& a, Order& o);

// An index unfit for its table is built again when the table is in exclusive use; in shared
// use it is refused rather than used to seek a wrong record.
void check_against_table(WorkArea& a, Order& o)
{
    const std::string why = unfit_index(a, o);
    if (why.empty())
        return;
    if (!a.table.exclusive)
        throw Error(why + "; treba ga napraviti ponovo", o.path.string(), "SET INDEX");
    build_anew(a, o);
}

// The index built again from the table, as a new file renamed over the old one.
void build_anew(WorkArea& a, Order& o)
{
    o.ntx.reset();
    release_index_file(o);
    if (o.expr.fixed_length() && o.key_len != o.expr_len)
        describe_key(a, o);   // the key as long as the expression gives it
    o.ntx = build_index(a, o);
    o.lock_fd = lock_index_file(a, o.path);
}

Order open_order(WorkArea& a, const std::filesystem::path& p)
{
    Order o;
    o.path = p;
    o.lock_fd = lock_index_file(a, p);
    try {
        o.ntx = NtxFile::open(p);
        o.expr = KeyExpr::parse(o.ntx->key_expression());
        describe_key(a, o);
        o.key_len = o.ntx->key_length();
        o.key_dec = o.ntx->key_decimals();
        if (!foreign_name(p).empty())
            build_anew(a, o);   // another user's index is never written in place
        else
            check_against_table(a, o);
    } catch (const Error& e) {
        release_index_file(o);
        if (!e.file().empty())
            throw;
        throw Error(e.what(), p.string(), "SET INDEX");   // the key does not fit this table
    }
    return o;
}

void sync_cursor(WorkArea& a, Order& o)
{
    if (o.ntx->current_recno() == a.recno)
        return;
    const std::string k = order_key(a, o, a.orig);
    if (!o.ntx->go_to(k, a.recno)) {
        bool found = false;
        o.ntx->seek(k, found);
    }
}

} // namespace

std::string order_key(const WorkArea& a, const Order& o, const std::string& rec)
{
    // The expression's length is fixed by the field definitions, taken once in describe_key.
    std::string k = o.expr.evaluate(RecordSource(a.table.header, rec, o.names), o.expr_len);
    k.resize(static_cast<std::size_t>(o.key_len), ' ');
    return k;
}

void order_record_changed(WorkArea& a)
{
    for (Order& o : a.orders) {
        const std::string now = order_key(a, o, a.rec);
        if (a.fresh) {
            o.ntx->insert(now, a.recno);
            continue;
        }
        const std::string before = order_key(a, o, a.orig);
        if (before == now)
            continue;
        o.ntx->remove(before, a.recno);
        o.ntx->insert(now, a.recno);
    }
}

std::uint32_t order_first(WorkArea& a) { return controlling(a)->ntx->first(); }
std::uint32_t order_last(WorkArea& a) { return controlling(a)->ntx->last(); }

std::uint32_t order_next(WorkArea& a)
{
    Order& o = *controlling(a);
    if (a.eof)
        return 0;
    sync_cursor(a, o);
    return o.ntx->next();
}

std::uint32_t order_prev(WorkArea& a)
{
    Order& o = *controlling(a);
    if (a.eof)
        return o.ntx->last();
    sync_cursor(a, o);
    return o.ntx->prev();
}

std::string order_close_all(WorkArea& a)
{
    std::string failed;
    for (Order& o : a.orders) {
        try {
            if (o.ntx)
                o.ntx->flush();
        } catch (const Error& e) {
            if (failed.empty())
                failed = e.what();
        }
        o.ntx.reset();
        release_index_file(o);
    }
    a.orders.clear();
    a.order = 0;
    return failed;
}

namespace {

void close_orders_or_throw(WorkArea& a)
{
    const std::string failed = order_close_all(a);
    if (!failed.empty())
        throw Error(failed, "", "INDEX");
}

} // namespace

void order_rebuild_all(WorkArea& a)
{
    std::vector<Order*> all;
    for (Order& o : a.orders) {
        o.ntx.reset();
        release_index_file(o);
        all.push_back(&o);
    }
    build_indexes(a, all);
    for (Order& o : a.orders)
        o.lock_fd = lock_index_file(a, o.path);
}

bool INDEX_ON(const std::string& key_expr, const std::string& ntx_file)
{
    return INDEX_ON({{key_expr, ntx_file}});
}

bool INDEX_ON(const std::vector<std::pair<std::string, std::string>>& keys_and_files, bool rebuilt_at_each_use)
{
    clear_last_error();
    WorkArea& a = current_area("INDEX ON");
    try {
        record_flush(a);
        dbf_flush(a.table);
        close_orders_or_throw(a);
        std::vector<Order> orders(keys_and_files.size());
        std::vector<Order*> built;
        for (std::size_t i = 0; i < orders.size(); ++i) {
            const auto& [key_expr, ntx_file] = keys_and_files[i];
            Order& o = orders[i];
            o.path = table_path(ntx_file, ".NTX");
            if (o.path.empty())
                throw Error("Nedostupna putanja", ntx_file, "INDEX ON");
            o.expr = KeyExpr::parse(key_expr);
            o.rebuilt_at_each_use = rebuilt_at_each_use;
            describe_key(a, o);
            built.push_back(&o);
        }
        build_indexes(a, built);
        for (Order& o : orders) {
            o.lock_fd = lock_index_file(a, o.path);
            a.orders.push_back(std::move(o));
        }
        a.order = a.orders.empty() ? 0 : 1;
        nav_top(a);
    } catch (const Error& e) {
        order_close_all(a);
        set_last_error(e.what());
        return false;
    }
    return true;
}

bool SET_INDEX(const std::vector<std::string>& ntx_files)
{
    clear_last_error();
    WorkArea& a = current_area("SET INDEX");
    try {
        record_flush(a);
        close_orders_or_throw(a);
        for (const std::string& f : ntx_files) {
            const std::filesystem::path p = table_path(f, ".NTX");
            if (p.empty())
                throw Error("Nedostupna putanja", f, "SET INDEX");
            a.orders.push_back(open_order(a, p));
        }
        a.order = a.orders.empty() ? 0 : 1;
        nav_top(a);
    } catch (const Error& e) {
        order_close_all(a);
        set_last_error(e.what());
        return false;
    }
    return true;
}

bool ORDLISTADD(const std::string& ntx_file, bool rebuilt_at_each_use)
{
    clear_last_error();
    WorkArea& a = current_area("ORDLISTADD");
    try {
        record_flush(a);
        const std::filesystem::path p = table_path(ntx_file, ".NTX");
        if (p.empty())
            throw Error("Nedostupna putanja", ntx_file, "SET INDEX");
        Order o = open_order(a, p);
        o.rebuilt_at_each_use = rebuilt_at_each_use;
        a.orders.push_back(std::move(o));
        if (a.order == 0 && a.orders.size() == 1)
            a.order = 1;
    } catch (const Error& e) {
        set_last_error(e.what());
        return false;
    }
    return true;
}

void DBCLEARINDEX()
{
    WorkArea& a = current_area("DBCLEARINDEX");
    record_flush(a);
    close_orders_or_throw(a);
}

void ORDSETFOCUS(int n)
{
    WorkArea& a = current_area("ORDSETFOCUS");
    record_flush(a);
    if (n >= 0 && n <= static_cast<int>(a.orders.size()))
        a.order = n;
}

int ORDNUMBER()
{
    WorkArea* a = current_area_or_null();
    return a ? a->order : 0;
}

std::string INDEXKEY(int n)
{
    WorkArea* a = current_area_or_null();
    if (!a)
        return std::string();
    const int k = n == 0 ? a->order : n;
    if (k < 1 || k > static_cast<int>(a->orders.size()))
        return std::string();
    return a->orders[static_cast<std::size_t>(k - 1)].expr.text();
}

bool DBSEEK(const Value& v)
{
    WorkArea& a = current_area("DBSEEK");
    record_flush(a);
    Order* o = controlling(a);
    if (!o)
        throw Error("Nema aktivnog indeksa", a.table.path.string(), "DBSEEK");
    const std::string prefix = seek_key(v, o->key_type, o->key_len, o->key_dec);
    bool found = false;
    dbf_drop_block(a.table);
    record_load(a, o->ntx->seek(prefix, found));
    while (!a.eof && !nav_filter_ok(a))
        nav_skip(a, 1);
    a.found = !a.eof && order_key(a, *o, a.orig).compare(0, prefix.size(), prefix) == 0;
    if (!a.found && !a.eof)
        record_phantom(a);
    a.bof = false;
    return a.found;
}

} // namespace rt
