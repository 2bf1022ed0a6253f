#include "runtime/index_build.h"

#include <algorithm>
#include <cstring>

#include "runtime/keyplan.h"

namespace rt {

namespace {

// Whether the key bytes at x sort after those at y (len bytes each): the first eight bytes
// compared as one number, the rest only when those are equal.
bool key_greater(const unsigned char* x, const unsigned char* y, std::size_t len)
{
    if (len >= 8) {
        std::uint64_t u, v;
        std::memcpy(&u, x, 8);
        std::memcpy(&v, y, 8);
        if (u != v)
            return __builtin_bswap64(u) > __builtin_bswap64(v);
        return std::memcmp(x + 8, y + 8, len - 8) > 0;
    }
    return std::memcmp(x, y, len) > 0;
}

// Sorts the entries a[0..n) (positions of keys of ks bytes in base) by their key bytes from
// pos on, keeping entries with equal keys in the order they come: a byte at a time, most
// significant first, each byte distributed stably into its bucket. The bytes every key of a
// bucket shares are passed over at once (a run of equal keys ends there), small buckets are
// sorted by insertion, and a key's byte is read once per level (kept in bytes[0..n)).
void sort_key_range(std::uint32_t* a, std::uint32_t* spare, unsigned char* bytes, std::size_t n, std::size_t pos,
                    const unsigned char* base, std::size_t ks)
{
    constexpr std::size_t SMALL = 24;
    if (n <= 1 || pos >= ks)
        return;
    if (n <= SMALL) {
        for (std::size_t i = 1; i < n; ++i) {
            const std::uint32_t e = a[i];
            const unsigned char* k = base + std::size_t(e) * ks + pos;
            std::size_t j = i;
            while (j > 0 && key_greater(base + std::size_t(a[j - 1]) * ks + pos, k, ks - pos)) {
                a[j] = a[j - 1];
                --j;
            }
            a[j] = e;
        }
        return;
    }
    const unsigned char* first = base + std::size_t(a[0]) * ks;
    std::size_t common = ks;   // where the first key and some other one first differ
    for (std::size_t i = 1; i < n && common > pos; ++i) {
        const unsigned char* k = base + std::size_t(a[i]) * ks;
        std::size_t j = pos;
        while (j < common && k[j] == first[j])
            ++j;
        common = j;
    }
    if (common == ks)
        return;   // equal keys, already in their order
    pos = common;
    std::size_t count[256] = {};
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char b = base[std::size_t(a[i]) * ks + pos];
        bytes[i] = b;
        ++count[b];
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
        spare[next[bytes[i]]++] = a[i];
    std::memcpy(a, spare, n * sizeof *a);
    for (std::size_t b = 0; b < 256; ++b)
        if (count[b] > 1)
            sort_key_range(a + start[b], spare + start[b], bytes + start[b], count[b], pos + 1, base, ks);
}

// The build's memory, kept by the process between builds: an index built again reuses the
// buffers of the last build instead of asking the system for fresh pages (which costs a
// page fault per page and the clearing of each).
struct BuildSpace {
    std::string block;                  // records read at once
    std::string record;                 // one record for the key evaluator
    std::vector<std::string> keys;      // per order: the keys in record order
    std::vector<std::uint32_t> order;   // the positions of the records in key order
    std::vector<std::uint32_t> spare;
    std::vector<unsigned char> bytes;
};

BuildSpace& build_space()
{
    thread_local BuildSpace space;
    return space;
}

struct OrderKeys {
    Order* order;
    KeyPlan plan;
    bool planned = false;
    std::size_t ks = 0;
    char* out = nullptr;
};

// The records 1..count side by side in memory for a table in exclusive use: its mapping,
// or its read cache when that holds them all once record 1 has been read; nullptr otherwise.
const char* whole_table(WorkArea& a, std::uint32_t count)
{
    DbfTable& t = a.table;
    if (const char* mapped = dbf_records_in_memory(t, count))
        return mapped;
    if (!t.exclusive || count == 0 || count != t.disk_count || !t.pending.empty())
        return nullptr;
    BuildSpace& space = build_space();
    dbf_read(t, 1, space.record);
    if (t.cache_first != 1 || t.cache.size() < static_cast<std::size_t>(count) * t.header.record_len)
        return nullptr;
    return t.cache.data();
}

} // namespace

void build_indexes(WorkArea& a, const std::vector<Order*>& orders)
{
    constexpr std::size_t BLOCK_BYTES = 256 * 1024;
    constexpr std::uint32_t PREFETCH_AHEAD = 8;
    BuildSpace& space = build_space();
    const std::uint32_t count = record_count(a);
    const std::size_t len = a.table.header.record_len;
    if (space.keys.size() < orders.size())
        space.keys.resize(orders.size());
    std::vector<OrderKeys> todo;
    for (std::size_t i = 0; i < orders.size(); ++i) {
        OrderKeys k{orders[i], {}, false, static_cast<std::size_t>(orders[i]->key_len), nullptr};
        k.planned = key_plan(k.order->expr, a.table.header, k.order->key_len, k.plan);
        std::string& keys = space.keys[i];
        if (keys.size() < count * k.ks)
            keys.resize(count * k.ks);
        k.out = keys.data();
        todo.push_back(std::move(k));
    }

    // One pass over the records for every key; keys of the usual form are copied from the
    // record bytes, the others computed by the key evaluator. A table in exclusive use that
    // its read cache holds whole is read there (it is loaded once for the area's reads anyway);
    // otherwise the records are read in large blocks.
    std::vector<std::size_t> prefetch_at;   // offsets of the cache lines of key bytes in a record
    for (const OrderKeys& k : todo)
        for (const KeyPlanPiece& piece : k.plan.pieces)
            for (int at = piece.offset; at < piece.offset + piece.len; at += 64)
                prefetch_at.push_back(static_cast<std::size_t>(at));
    const char* whole = whole_table(a, count);
    const std::uint32_t per_block =
        whole ? std::max<std::uint32_t>(count, 1)
              : static_cast<std::uint32_t>(std::max<std::size_t>(1, BLOCK_BYTES / len));
    for (std::uint32_t first = 1; first <= count;) {
        const std::uint32_t n = std::min(per_block, count - first + 1);
        const char* block = whole;
        if (!block) {
            dbf_read_block(a.table, first, n, space.block);
            block = space.block.data();
        }
        for (std::uint32_t i = 0; i < n; ++i) {
            const char* r = block + static_cast<std::size_t>(i) * len;
            // The key bytes of a record further on are asked for now: the records are read
            // far apart, a few bytes of each, which the processor does not foresee alone.
            if (i + PREFETCH_AHEAD < n)
                for (const std::size_t at : prefetch_at)
                    __builtin_prefetch(r + PREFETCH_AHEAD * len + at);
            for (OrderKeys& k : todo) {
                char* out = k.out + static_cast<std::size_t>(first - 1 + i) * k.ks;
                if (k.planned && key_from_record(k.plan, r, out))
                    continue;
                space.record.assign(r, len);
                std::memcpy(out, order_key(a, *k.order, space.record).data(), k.ks);
            }
        }
        first += n;
    }

    for (OrderKeys& k : todo) {
        space.order.resize(count);
        space.spare.resize(count);
        space.bytes.resize(count);
        for (std::uint32_t i = 0; i < count; ++i)
            space.order[i] = i;
        sort_key_range(space.order.data(), space.spare.data(), space.bytes.data(), count, 0,
                       reinterpret_cast<const unsigned char*>(k.out), k.ks);
        Order& o = *k.order;
        o.ntx = NtxFile::create_in_order(o.path, o.expr.text(), o.key_len, o.key_dec,
                                         std::string_view(k.out, count * k.ks),
                                         std::span<const std::uint32_t>(space.order.data(), count),
                                         a.table.exclusive);
        o.ntx->set_unforced(o.rebuilt_at_each_use);
    }
}

} // namespace rt
