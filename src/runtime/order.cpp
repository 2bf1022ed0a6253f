// Index orders of a work area: index on, set index, order focus, seek, and the upkeep of
// the open indexes when records are appended, changed, packed or zapped.
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "runtime/filelock.h"
#include "runtime/keyplan.h"
#include "runtime/workarea_state.h"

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
    return &a.orders[static_cast<std::size_t>(a.order - 1)];
}

// The share byte of the index file, held like the table's while the order is open.
int lock_index_file(const WorkArea& a, const std::filesystem::path& p)
{
    const bool exclusive = a.table.exclusive;
    int fd = ::open(p.c_str(), (exclusive ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd < 0 && exclusive)
        fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw Error("Indeks se ne može otvoriti", p.string(), "SET INDEX");
    const bool writable = (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDWR;
    if (!lock_share(fd, exclusive && writable)) {
        ::close(fd);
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

// Sorts the entries a[0..n) (positions of keys of ks bytes in base) by their key bytes from
// pos on, keeping entries with equal keys in the order they come: a byte at a time, most
// significant first, each byte distributed stably into its bucket; a run of equal keys or a
// byte that is the same in every entry is passed over, and small buckets are sorted by
// insertion.
void sort_key_range(std::uint32_t* a, std::uint32_t* spare, std::size_t n, std::size_t pos,
                    const unsigned char* base, std::size_t ks)
{
    constexpr std::size_t SMALL = 24;
    const auto byte = [&](std::uint32_t e) { return base[std::size_t(e) * ks + pos]; };
    while (n > 1 && pos < ks) {
        if (n <= SMALL) {
            for (std::size_t i = 1; i < n; ++i) {
                const std::uint32_t e = a[i];
                const unsigned char* k = base + std::size_t(e) * ks + pos;
                std::size_t j = i;
                while (j > 0 && std::memcmp(base + std::size_t(a[j - 1]) * ks + pos, k, ks - pos) > 0) {
                    a[j] = a[j - 1];
                    --j;
                }
                a[j] = e;
            }
            return;
        }
        const unsigned char* first = base + std::size_t(a[0]) * ks + pos;
        std::size_t same = 1;
        while (same < n && std::memcmp(base + std::size_t(a[same]) * ks + pos, first, ks - pos) == 0)
            ++same;
        if (same == n)
            return;   // equal keys, already in their order
        std::size_t count[256] = {};
        for (std::size_t i = 0; i < n; ++i)
            ++count[byte(a[i])];
        if (count[byte(a[0])] == n) {
            ++pos;
            continue;
        }
        std::size_t start[256];
        std::size_t at = 0;
        for (std::size_t b = 0; b < 256; ++b) {
            start[b] = at;
            at += count[b];
        }
        std::size_t next[256];
        std::memcpy(next, start, sizeof next);
        for (std::size_t i = 0; i < n; ++i)
            spare[next[byte(a[i])]++] = a[i];
        std::memcpy(a, spare, n * sizeof *a);
        for (std::size_t b = 0; b < 256; ++b)
            if (count[b] > 1)
                sort_key_range(a + start[b], spare + start[b], count[b], pos + 1, base, ks);
        return;
    }
}

// Keys in record order, key_len bytes each, sorted into (key, record number) order.
void sort_keys(const std::string& keys, std::size_t ks, std::string& sorted, std::vector<std::uint32_t>& recnos)
{
    const std::size_t n = ks == 0 ? 0 : keys.size() / ks;
    std::vector<std::uint32_t> order(n), spare(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = static_cast<std::uint32_t>(i);
    sort_key_range(order.data(), spare.data(), n, 0, reinterpret_cast<const unsigned char*>(keys.data()), ks);
    sorted.resize(keys.size());
    recnos.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        std::memcpy(sorted.data() + i * ks, keys.data() + std::size_t(order[i]) * ks, ks);
        recnos[i] = order[i] + 1;
    }
}

// Writes the index file anew from every record of the table (deleted ones too); equal keys
// stay in record order. The records are read in large blocks; keys of the usual form are
// copied from the record bytes, the others computed by the key evaluator.
std::unique_ptr<NtxFile> build_index(WorkArea& a, Order& o)
{
    constexpr std::size_t BLOCK_BYTES = 256 * 1024;
    const std::uint32_t count = record_count(a);
    const std::size_t ks = static_cast<std::size_t>(o.key_len);
    const std::size_t len = a.table.header.record_len;
    KeyPlan plan;
    const bool planned = key_plan(o.expr, a.table.header, o.key_len, plan);
    std::string keys(static_cast<std::size_t>(count) * ks, ' ');
    std::string block, rec;
    const std::uint32_t per_block = static_cast<std::uint32_t>(std::max<std::size_t>(1, BLOCK_BYTES / len));
    for (std::uint32_t first = 1; first <= count;) {
        const std::uint32_t n = std::min(per_block, count - first + 1);
        dbf_read_block(a.table, first, n, block);
        for (std::uint32_t i = 0; i < n; ++i) {
            const char* r = block.data() + static_cast<std::size_t>(i) * len;
            char* out = keys.data() + static_cast<std::size_t>(first - 1 + i) * ks;
            if (planned && key_from_record(plan, r, out))
                continue;
            rec.assign(r, len);
            std::memcpy(out, order_key(a, o, rec).data(), ks);
        }
        first += n;
    }
    std::string sorted;
    std::vector<std::uint32_t> recnos;
    sort_keys(keys, ks, sorted, recnos);
    keys = std::string();
    return NtxFile::create(o.path, o.expr.text(), o.key_len, o.key_dec, sorted, recnos);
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
    for (Order& o : a.orders) {
        o.ntx.reset();
        release_index_file(o);
        o.ntx = build_index(a, o);
        o.lock_fd = lock_index_file(a, o.path);
    }
}

bool INDEX_ON(const std::string& key_expr, const std::string& ntx_file)
{
    clear_last_error();
    WorkArea& a = current_area("INDEX ON");
    try {
        record_flush(a);
        dbf_flush(a.table);
        close_orders_or_throw(a);
        const std::filesystem::path p = table_path(ntx_file, ".NTX");
        if (p.empty())
            throw Error("Nedostupna putanja", ntx_file, "INDEX ON");
        Order o;
        o.path = p;
        o.expr = KeyExpr::parse(key_expr);
        describe_key(a, o);
        o.ntx = build_index(a, o);
        o.lock_fd = lock_index_file(a, p);
        a.orders.push_back(std::move(o));
        a.order = 1;
        nav_top(a);
    } catch (const Error& e) {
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
