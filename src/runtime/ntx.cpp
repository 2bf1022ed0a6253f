#include "runtime/ntx.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <unordered_map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/error.h"
#include "runtime/fdio.h"
#include "runtime/files.h"
#include "runtime/filelock.h"

namespace rt {

// The layout (all numbers little-endian):
//   header page at 0: signature u16 (6), version u16 (a change counter), root page offset u32,
//     first free page offset u32 (0: none), item size u16 (key size + 8), key size u16,
//     key decimals u16, max items u16, half page u16, key expression char[256] at 22 (NUL
//     terminated), unique flag u8 at 278, the rest zero.
//   B-tree page (1024 bytes, at a multiple of 1024): item count u16, then max items + 1 item
//     offsets u16 (from the start of the page), then the items {left page offset u32, record
//     number u32, key bytes}. Items 0..count-1 are entries; item "count" holds only the page
//     offset of the rightmost subtree. A leaf has every left page offset 0. Every entry is
//     in exactly one page; an in-order walk gives the keys in ascending byte order.
//   free page: its first u32 is the offset of the next free page.
namespace {

constexpr std::uint32_t PAGE = 1024;
constexpr std::uint16_t SIGNATURE = 6;
constexpr std::size_t EXPR_AT = 22;
constexpr std::size_t EXPR_SIZE = 256;
constexpr std::size_t UNIQUE_AT = 278;
constexpr int MAX_KEY = 256;
constexpr std::size_t CACHE_PAGES = 4096;

std::uint16_t get16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t get32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
void put16(unsigned char* p, std::uint32_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
void put32(unsigned char* p, std::uint32_t v)
{
    put16(p, v);
    put16(p + 2, v >> 16);
}

struct Header {
    std::uint16_t signature = SIGNATURE;
    std::uint16_t version = 1;
    std::uint32_t root = 0;
    std::uint32_t free_page = 0;
    std::uint16_t item_size = 0;
    std::uint16_t key_size = 0;
    std::uint16_t key_dec = 0;
    std::uint16_t max_item = 0;
    std::uint16_t half_page = 0;
    std::string expression;
    bool unique = false;
};

// As many items as fit a page next to their offsets and the count, less the item that only
// holds the rightmost subtree.
std::uint16_t max_items_for(int key_size)
{
    return static_cast<std::uint16_t>((PAGE - 2) / (static_cast<std::uint32_t>(key_size) + 10) - 1);
}

void encode_header(const Header& h, unsigned char* b)
{
    std::memset(b, 0, PAGE);
    put16(b, h.signature);
    put16(b + 2, h.version);
    put32(b + 4, h.root);
    put32(b + 8, h.free_page);
    put16(b + 12, h.item_size);
    put16(b + 14, h.key_size);
    put16(b + 16, h.key_dec);
    put16(b + 18, h.max_item);
    put16(b + 20, h.half_page);
    std::memcpy(b + EXPR_AT, h.expression.data(), std::min(h.expression.size(), EXPR_SIZE - 1));
    b[UNIQUE_AT] = h.unique ? 1 : 0;
}

// One decoded B-tree page. child has count + 1 elements (all 0 in a leaf).
struct Page {
    std::uint32_t offset = 0;
    std::vector<std::uint32_t> child{0};
    std::vector<std::uint32_t> recno;
    std::string keys;   // count * key size bytes

    std::size_t count() const { return recno.size(); }
    bool leaf() const { return child[0] == 0; }
};

void encode_page(const Page& pg, const Header& h, unsigned char* b)
{
    std::memset(b, 0, PAGE);
    const std::size_t n = pg.count();
    const std::size_t ks = h.key_size;
    const std::size_t base = 2 + 2 * (static_cast<std::size_t>(h.max_item) + 1);
    put16(b, static_cast<std::uint32_t>(n));
    for (std::size_t i = 0; i <= h.max_item; ++i)
        put16(b + 2 + 2 * i, static_cast<std::uint32_t>(base + i * h.item_size));
    for (std::size_t i = 0; i <= n; ++i) {
        unsigned char* item = b + base + i * h.item_size;
        put32(item, pg.child[i]);
        if (i < n) {
            put32(item + 4, pg.recno[i]);
            std::memcpy(item + 8, pg.keys.data() + i * ks, ks);
        }
    }
}

// A key cut or padded with blanks to the key size.
std::string fit_key(const std::string& key, std::size_t size)
{
    std::string k = key.substr(0, size);
    k.resize(size, ' ');
    return k;
}

std::string os_error() { return std::strerror(errno); }

[[noreturn]] void corrupt_index(const std::filesystem::path& p, const std::string& why)
{
    throw Error("Oštećen ili nepoznat indeks (" + why + ")", p.string(), "NTX");
}

// The key counts of index files this process has counted or written, by the file's identity
// and its state: the header's change counter, root and free list (which every update of the
// file changes, as the page cache of every handle relies on), its size and last change. A
// file in the same state holds the same entries.
struct CountedState {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    std::int64_t mtime_ns = 0;
    std::uint16_t version = 0;
    std::uint32_t root = 0;
    std::uint32_t free_page = 0;
    bool operator==(const CountedState&) const = default;
};

struct CountedIndex {
    CountedState state;
    NtxFile::Census census;
};

std::vector<CountedIndex>& counted_indexes()
{
    thread_local std::vector<CountedIndex> counted;
    return counted;
}

void remember_count(const CountedState& state, const NtxFile::Census& census)
{
    constexpr std::size_t KEPT = 64;
    std::vector<CountedIndex>& counted = counted_indexes();
    for (CountedIndex& c : counted) {
        if (c.state.dev == state.dev && c.state.ino == state.ino) {
            c = {state, census};
            return;
        }
    }
    if (counted.size() >= KEPT)
        counted.erase(counted.begin());
    counted.push_back({state, census});
}

// The update byte of an index in shared use, taken for reading: updates hold it only for a
// few writes, so it is waited for.
void take_read_lock(int fd, const std::filesystem::path& p)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    auto pause = std::chrono::microseconds(20);
    while (!lock_append_shared(fd)) {
        if (std::chrono::steady_clock::now() > deadline)
            throw Error("Indeks je zauzet", p.string(), "NTX");
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(1000));
    }
}

} // namespace

struct NtxFile::Impl {
    struct Step {
        std::uint32_t page;
        std::size_t idx;   // the entry of the top step; the subtree descended into for the others
    };

    std::filesystem::path path;
    int fd = -1;
    bool writable = false;
    Header head;
    std::uint64_t file_size = 0;
    int depth = 1;                      // pages from the root to a leaf
    std::unordered_map<std::uint32_t, Page> cache;
    std::vector<Step> stack;            // the cursor; empty: off the entries
    std::string cur_key;
    std::uint32_t cur_recno = 0;
    std::uint64_t steps = 0;            // moves since the last positioning
    bool written = false;               // pages written through this handle since the last flush
    bool sole_user = false;             // no other handle can change the file
    bool unforced = false;              // flush() forces nothing to the disk
    bool updating = false;              // this handle holds the update byte for an update
    bool read_locked = false;           // this handle holds the update byte for reading

    // Thrown by a read that found, once it held the update byte, that the file changed since
    // the pages in use were read: the call starts again, now under the byte.
    struct Restart {};

    ~Impl()
    {
        if (fd >= 0)
            ::close(fd);
    }

    [[noreturn]] void corrupt(const std::string& why) const { corrupt_index(path, why); }
    [[noreturn]] void io_fail(const std::string& what) const
    {
        throw Error(what + " (" + os_error() + ")", path.string(), "NTX");
    }

    void read_at(std::uint64_t off, unsigned char* buf, std::size_t n) const
    {
        bool failed = false;
        if (pread_all(fd, buf, n, static_cast<off_t>(off), failed) == n)
            return;
        if (failed)
            io_fail("Greška čitanja indeksa");
        corrupt("fajl se završava usred strane");
    }

    void write_at(std::uint64_t off, const unsigned char* buf, std::size_t n)
    {
        if (!writable)
            throw Error("Indeks je otvoren samo za čitanje", path.string(), "NTX");
        if (!pwrite_all(fd, buf, n, static_cast<off_t>(off)))
            io_fail("Greška pisanja u indeks");
        file_size = std::max<std::uint64_t>(file_size, off + n);
        written = true;
    }

    // The file's state as the key count cache compares it (after refresh or load_header).
    CountedState counted_state() const
    {
        struct stat st {};
        if (::fstat(fd, &st) != 0)
            io_fail("Greška čitanja indeksa");
        return {st.st_dev, st.st_ino, st.st_size,
                static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, head.version,
                head.root, head.free_page};
    }

    // A file just written whole by this process: its count is known without reading it.
    void remember_written(std::size_t keys, std::uint32_t highest) const
    {
        NtxFile::Census c;
        c.keys = keys;
        c.highest = highest;
        remember_count(counted_state(), c);
    }

    std::uint64_t current_size() const
    {
        struct stat st {};
        if (::fstat(fd, &st) != 0)
            io_fail("Greška čitanja indeksa");
        return static_cast<std::uint64_t>(st.st_size);
    }

    bool page_offset_ok(std::uint32_t off) const
    {
        return off >= PAGE && off % PAGE == 0 && std::uint64_t(off) + PAGE <= file_size;
    }

    // ---- header ----

    void load_header()
    {
        guard_read();
        file_size = current_size();
        unsigned char b[PAGE];
        if (file_size >= PAGE)
            read_at(0, b, PAGE);
        take_header(b);
        depth = measure_depth();
    }

    // The header page b of a file of file_size bytes, checked.
    void take_header(const unsigned char* b)
    {
        if (file_size < 2 * PAGE)
            corrupt(file_size < PAGE ? "kraći od zaglavlja" : "nema strana indeksa");
        if (file_size % PAGE != 0)
            corrupt("dužina nije ceo broj strana");
        Header h;
        h.signature = get16(b);
        h.version = get16(b + 2);
        h.root = get32(b + 4);
        h.free_page = get32(b + 8);
        h.item_size = get16(b + 12);
        h.key_size = get16(b + 14);
        h.key_dec = get16(b + 16);
        h.max_item = get16(b + 18);
        h.half_page = get16(b + 20);
        if (h.signature != SIGNATURE && h.signature != 3)
            corrupt("potpis " + std::to_string(h.signature) + " nije potpis običnog Clipper indeksa");
        if (h.key_size < 1 || h.key_size > MAX_KEY || h.item_size != h.key_size + 8)
            corrupt("pogrešna dužina ključa");
        if (h.key_dec > h.key_size)
            corrupt("pogrešan broj decimala ključa");
        if (h.max_item < 2 || 2 + (std::size_t(h.max_item) + 1) * (2 + std::size_t(h.item_size)) > PAGE)
            corrupt("pogrešan broj stavki na strani");
        if (h.half_page > h.max_item)
            corrupt("pogrešna polovina strane");
        const auto* expr = reinterpret_cast<const char*>(b + EXPR_AT);
        const std::size_t len = strnlen(expr, EXPR_SIZE);
        if (len == 0 || len == EXPR_SIZE)
            corrupt("nema izraza ključa");
        h.expression.assign(expr, len);
        h.unique = b[UNIQUE_AT] != 0;
        head = h;
        check_tree_pointers();
    }

    void check_tree_pointers() const
    {
        if (!page_offset_ok(head.root))
            corrupt("pogrešna adresa korena");
        if (head.free_page != 0 && !page_offset_ok(head.free_page))
            corrupt("pogrešna adresa slobodne strane");
    }

    // Pages from the root down the leftmost edge to a leaf; every leaf must lie this deep. A
    // B-tree of depth d has at least 2^d - 1 pages, which bounds the walk in a damaged file.
    int measure_depth()
    {
        const std::uint64_t pages = file_size / PAGE - 1;
        std::uint32_t off = head.root;
        for (int d = 1;; ++d) {
            if ((std::uint64_t(1) << std::min(d, 62)) - 1 > pages)
                corrupt("veze strana čine petlju");
            const Page& pg = page(off);
            if (pg.leaf())
                return d;
            off = pg.child[0];
        }
    }

    // ---- consistent reads beside other programs' updates ----

    bool header_unchanged() const
    {
        unsigned char b[12];
        read_at(0, b, sizeof b);
        return get16(b + 2) == head.version && get32(b + 4) == head.root && get32(b + 8) == head.free_page;
    }

    // Before anything is read from the file but the change counter: in shared use the read
    // holds the update byte, so no update is half-written under it. When an update landed
    // since the pages in use were read, the call starts again (Restart).
    void guard_read()
    {
        if (sole_user || updating || read_locked)
            return;
        take_read_lock(fd, path);
        read_locked = true;
        if (!header_unchanged())
            throw Restart{};
    }

    void release_read_lock()
    {
        if (read_locked)
            unlock_append(fd);
        read_locked = false;
    }

    // Runs one call of the interface so that it reads one state of the file: pages kept from
    // before are used while the file is unchanged; the first page read from the file takes
    // the update byte, and when the file changed meanwhile the cursor is put back and the call
    // runs again under the byte. The byte is given back when the call ends.
    template <typename F>
    decltype(auto) consistent(F&& f)
    {
        if (sole_user || read_locked)
            return f();
        struct Release {
            Impl& m;
            ~Release() { m.release_read_lock(); }
        } release{*this};
        const std::vector<Step> saved_stack = stack;
        const std::string saved_key = cur_key;
        const std::uint32_t saved_recno = cur_recno;
        const std::uint64_t saved_steps = steps;
        for (;;) {
            try {
                return f();
            } catch (const Restart&) {
                stack = saved_stack;
                cur_key = saved_key;
                cur_recno = saved_recno;
                steps = saved_steps;
                cache.clear();
            }
        }
    }

    // Another process may have changed the index: compare the header's change counter, root
    // and free list, and drop what was read before when they differ.
    bool refresh()
    {
        if (cache.size() > CACHE_PAGES)
            cache.clear();
        if (sole_user)
            return false;
        unsigned char b[12];
        read_at(0, b, sizeof b);
        if (get16(b + 2) == head.version && get32(b + 4) == head.root && get32(b + 8) == head.free_page)
            return false;
        cache.clear();
        load_header();
        return true;
    }

    void write_header()
    {
        unsigned char b[12];
        put16(b, head.signature);
        put16(b + 2, head.version);
        put32(b + 4, head.root);
        put32(b + 8, head.free_page);
        write_at(0, b, sizeof b);
    }

    // ---- pages ----

    const Page& page(std::uint32_t off) { return mutable_page(off); }

    Page& mutable_page(std::uint32_t off)
    {
        if (auto it = cache.find(off); it != cache.end())
            return it->second;
        if (!page_offset_ok(off))
            corrupt("adresa strane " + std::to_string(off) + " je van fajla");
        guard_read();
        unsigned char b[PAGE];
        read_at(off, b, PAGE);
        return cache.emplace(off, decode(off, b)).first->second;
    }

    // Where item i of the page read from off lies in it, checked together with the item's
    // subtree offset (a page of the file other than this one, or 0).
    std::size_t item_at(const unsigned char* b, std::uint32_t off, std::size_t i) const
    {
        const std::size_t at = get16(b + 2 + 2 * i);
        if (at < 2 || at + head.item_size > PAGE)
            corrupt("pogrešna adresa stavke na strani " + std::to_string(off));
        const std::uint32_t child = get32(b + at);
        if (child != 0 && (!page_offset_ok(child) || child == off))
            corrupt("pogrešna adresa podstabla na strani " + std::to_string(off));
        return at;
    }

    Page decode(std::uint32_t off, const unsigned char* b) const
    {
        const std::size_t n = get16(b);
        if (n > head.max_item)
            corrupt("previše stavki na strani " + std::to_string(off));
        const std::size_t ks = head.key_size;
        Page pg;
        pg.offset = off;
        pg.child.resize(n + 1);
        pg.recno.resize(n);
        pg.keys.resize(n * ks);
        for (std::size_t i = 0; i <= n; ++i) {
            const std::size_t at = item_at(b, off, i);
            const std::uint32_t child = get32(b + at);
            if (i > 0 && (child == 0) != (pg.child[0] == 0))
                corrupt("strana " + std::to_string(off) + " je delom list, delom grana");
            pg.child[i] = child;
            if (i < n) {
                pg.recno[i] = get32(b + at + 4);
                if (pg.recno[i] == 0)
                    corrupt("broj sloga 0 na strani " + std::to_string(off));
                std::memcpy(pg.keys.data() + i * ks, b + at + 8, ks);
            }
        }
        return pg;
    }

    void write_page(const Page& pg)
    {
        unsigned char b[PAGE];
        encode_page(pg, head, b);
        write_at(pg.offset, b, PAGE);
    }

    // A page from the free list, or a new one at the end of the file. Taking a free page
    // rewrites the header first, so an interrupted update never leaves a used page listed free.
    Page& allocate()
    {
        std::uint32_t off;
        if (head.free_page != 0) {
            off = head.free_page;
            unsigned char link[4];
            read_at(off, link, 4);
            const std::uint32_t next = get32(link);
            if (next != 0 && !page_offset_ok(next))
                corrupt("pogrešna veza slobodnih strana");
            head.free_page = next;
            write_header();
        } else {
            if (file_size + PAGE > 0xFFFFFFFFull)
                throw Error("Indeks je pun", path.string(), "NTX");
            off = static_cast<std::uint32_t>(file_size);
            file_size += PAGE;
        }
        Page& pg = cache[off];
        pg = Page{};
        pg.offset = off;
        return pg;
    }

    void release(std::uint32_t off)
    {
        cache.erase(off);
        unsigned char b[PAGE] = {};
        put32(b, head.free_page);
        write_at(off, b, PAGE);
        head.free_page = off;
    }

    std::string_view key_at(const Page& pg, std::size_t i) const
    {
        return std::string_view(pg.keys).substr(i * head.key_size, head.key_size);
    }

    // ---- ordering ----

    // First entry index i of the page with (key_i, recno_i) >= (key, recno); recno 0 compares
    // the key alone, and a key shorter than the key size compares as a prefix.
    std::size_t lower_bound(const Page& pg, std::string_view key, std::uint32_t recno) const
    {
        std::size_t lo = 0, hi = pg.count();
        while (lo < hi) {
            const std::size_t mid = (lo + hi) / 2;
            const int c = key_at(pg, mid).substr(0, key.size()).compare(key);
            const bool less = c < 0 || (c == 0 && recno != 0 && pg.recno[mid] < recno);
            if (less)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    }

    void check_depth(std::size_t d, const Page& pg) const
    {
        if (static_cast<int>(d) > depth || (pg.leaf() != (static_cast<int>(d) == depth)))
            corrupt("neravnomerno stablo na strani " + std::to_string(pg.offset));
    }

    // Puts the cursor on the first entry >= (key, recno); returns false at the end.
    bool descend_to(std::string_view key, std::uint32_t recno)
    {
        stack = path_to(key, recno);
        if (stack.back().idx >= page(stack.back().page).count())
            return up_forward();
        return settle();
    }

    // The pages from the root to the leaf where (key, recno) belongs, each with the index of
    // the first entry >= (key, recno).
    std::vector<Step> path_to(std::string_view key, std::uint32_t recno)
    {
        std::vector<Step> path;
        std::uint32_t off = head.root;
        for (;;) {
            const Page& pg = page(off);
            check_depth(path.size() + 1, pg);
            const std::size_t i = lower_bound(pg, key, recno);
            path.push_back({off, i});
            if (pg.leaf())
                return path;
            off = pg.child[i];
        }
    }

    // ---- cursor moves ----

    bool settle()
    {
        const Page& pg = page(stack.back().page);
        cur_key.assign(key_at(pg, stack.back().idx));
        cur_recno = pg.recno[stack.back().idx];
        return true;
    }

    bool off_entries()
    {
        stack.clear();
        cur_key.clear();
        cur_recno = 0;
        return false;
    }

    bool up_forward()
    {
        for (;;) {
            stack.pop_back();
            if (stack.empty())
                return off_entries();
            if (stack.back().idx < page(stack.back().page).count())
                return settle();
        }
    }

    bool up_backward()
    {
        for (;;) {
            stack.pop_back();
            if (stack.empty())
                return off_entries();
            if (stack.back().idx > 0) {
                --stack.back().idx;
                return settle();
            }
        }
    }

    bool down_left(std::uint32_t off)
    {
        for (;;) {
            const Page& pg = page(off);
            check_depth(stack.size() + 1, pg);
            stack.push_back({off, 0});
            if (pg.leaf())
                break;
            off = pg.child[0];
        }
        return page(stack.back().page).count() == 0 ? up_forward() : settle();
    }

    // Appends the right edge of the subtree at off to a path, down to its last leaf.
    void push_right_edge(std::vector<Step>& path, std::uint32_t off)
    {
        for (;;) {
            const Page& pg = page(off);
            check_depth(path.size() + 1, pg);
            path.push_back({off, pg.count()});
            if (pg.leaf())
                return;
            off = pg.child[pg.count()];
        }
    }

    bool down_right(std::uint32_t off)
    {
        push_right_edge(stack, off);
        if (stack.back().idx == 0)
            return up_backward();
        --stack.back().idx;
        return settle();
    }

    // Every entry sits in one page, so a walk that makes more moves than the file can hold
    // entries is going round in a damaged file.
    void count_step()
    {
        if (++steps > (file_size / PAGE) * head.max_item + 2)
            corrupt("veze strana čine petlju");
    }

    bool step_forward()
    {
        count_step();
        Step& top = stack.back();
        const Page& pg = page(top.page);
        ++top.idx;
        if (!pg.leaf())
            return down_left(pg.child[top.idx]);
        return top.idx < pg.count() ? settle() : up_forward();
    }

    bool step_backward()
    {
        count_step();
        Step& top = stack.back();
        const Page& pg = page(top.page);
        if (!pg.leaf())
            return down_right(pg.child[top.idx]);
        if (top.idx == 0)
            return up_backward();
        --top.idx;
        return settle();
    }

    // After another process changed the file the remembered path is stale: find the entry
    // again. Returns false when it went away and the cursor now stands on the entry after it
    // (or off the entries).
    bool revalidate()
    {
        if (!refresh() || stack.empty())
            return true;
        const std::string key = cur_key;
        const std::uint32_t recno = cur_recno;
        return descend_to(key, recno) && cur_key == key && cur_recno == recno;
    }

    void start_positioning()
    {
        refresh();
        steps = 0;
        stack.clear();
    }

    // The first or the last entry.
    std::uint32_t to_end(bool first)
    {
        start_positioning();
        if (first)
            down_left(head.root);
        else
            down_right(head.root);
        return cur_recno;
    }

    // One step along the order; off the entries the cursor stays off.
    std::uint32_t move(bool forward)
    {
        const bool same_entry = revalidate();
        if (stack.empty()) {
            // The entry went away together with everything after it: backwards, the last one.
            if (!same_entry && !forward)
                down_right(head.root);
            return cur_recno;
        }
        if (forward && same_entry)
            step_forward();
        else if (!forward)
            step_backward();
        return cur_recno;
    }

    void restore(const std::string& key, std::uint32_t recno)
    {
        steps = 0;
        if (recno == 0)
            off_entries();
        else
            descend_to(key, recno);
    }

    // ---- updates ----

    // Updates of an index in shared use go one at a time across every program: each holds
    // the index file's update byte (the byte a table file keeps for its appends) from the
    // read of the header to the write of the new change counter, so no update is made from
    // pages another one is changing meanwhile. Held only for a few writes: waited for.
    struct UpdateLock {
        Impl* owner = nullptr;
        UpdateLock() = default;
        UpdateLock(const UpdateLock&) = delete;
        UpdateLock& operator=(const UpdateLock&) = delete;
        ~UpdateLock()
        {
            if (owner) {
                unlock_append(owner->fd);
                owner->updating = false;
            }
        }
    };

    void lock_for_update(UpdateLock& held)
    {
        if (sole_user || !writable)
            return;   // nobody else writes it; a read-only handle refuses the write itself
        release_read_lock();   // the write lock takes the byte's place
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!lock_append(fd)) {
            if (std::chrono::steady_clock::now() > deadline)
                throw Error("Indeks je zauzet", path.string(), "NTX");
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        held.owner = this;
        updating = true;
    }

    void bump_version()
    {
        head.version = static_cast<std::uint16_t>(head.version + 1);
        write_header();
    }

    void insert(const std::string& key, std::uint32_t recno)
    {
        std::vector<Step> path = path_to(key, recno);
        Page* pg = &mutable_page(path.back().page);
        std::size_t at = path.back().idx;
        std::string up_key = key;
        std::uint32_t up_recno = recno;
        std::uint32_t up_right = 0;   // the subtree right of the entry being placed
        const std::size_t ks = head.key_size;
        for (std::size_t level = path.size();;) {
            pg->keys.insert(at * ks, up_key);
            pg->recno.insert(pg->recno.begin() + static_cast<std::ptrdiff_t>(at), up_recno);
            pg->child.insert(pg->child.begin() + static_cast<std::ptrdiff_t>(at) + 1, up_right);
            if (pg->count() <= head.max_item) {
                write_page(*pg);
                return;
            }
            // Split: the left half stays, the middle entry goes up, the right half moves to a
            // new page, written before anything that points at it.
            const std::size_t mid = pg->count() / 2;
            Page& right = allocate();
            right.keys = pg->keys.substr((mid + 1) * ks);
            right.recno.assign(pg->recno.begin() + static_cast<std::ptrdiff_t>(mid) + 1, pg->recno.end());
            right.child.assign(pg->child.begin() + static_cast<std::ptrdiff_t>(mid) + 1, pg->child.end());
            up_key = pg->keys.substr(mid * ks, ks);
            up_recno = pg->recno[mid];
            up_right = right.offset;
            pg->keys.resize(mid * ks);
            pg->recno.resize(mid);
            pg->child.resize(mid + 1);
            write_page(right);
            write_page(*pg);
            if (--level == 0) {
                Page& root = allocate();
                root.keys = up_key;
                root.recno = {up_recno};
                root.child = {pg->offset, up_right};
                write_page(root);
                head.root = root.offset;
                ++depth;
                return;
            }
            pg = &mutable_page(path[level - 1].page);
            at = path[level - 1].idx;
        }
    }

    bool remove(const std::string& key, std::uint32_t recno)
    {
        std::vector<Step> path = path_to(key, recno);
        // The entry may sit in a branch page on the way down, or in the leaf.
        std::size_t level = path.size();
        for (std::size_t l = 0; l < path.size(); ++l) {
            const Page& pg = page(path[l].page);
            const std::size_t i = path[l].idx;
            if (i < pg.count() && key_at(pg, i) == key && pg.recno[i] == recno) {
                level = l;
                break;
            }
        }
        if (level == path.size())
            return false;
        const std::size_t ks = head.key_size;
        Page& hit = mutable_page(path[level].page);
        const std::size_t i = path[level].idx;
        if (!hit.leaf()) {
            // Replace it with its predecessor, the last entry of the rightmost leaf of its
            // left subtree; the branch page is written first, so an interruption leaves the
            // predecessor twice rather than lost.
            path.resize(level + 1);
            push_right_edge(path, hit.child[i]);
            Page& leaf = mutable_page(path.back().page);
            if (leaf.count() == 0)
                corrupt("prazna strana u stablu");
            hit.keys.replace(i * ks, ks, key_at(leaf, leaf.count() - 1));
            hit.recno[i] = leaf.recno.back();
            write_page(hit);
            path.back().idx = leaf.count() - 1;
        }
        Page& leaf = mutable_page(path.back().page);
        const std::size_t at = path.back().idx;
        leaf.keys.erase(at * ks, ks);
        leaf.recno.erase(leaf.recno.begin() + static_cast<std::ptrdiff_t>(at));
        leaf.child.pop_back();
        write_page(leaf);
        rebalance(path);
        return true;
    }

    // Refills pages left below half full by a removal, from the leaf up: borrow an entry
    // through the parent from a sibling that can spare one, else merge with a sibling. The
    // writes go in an order that keeps every intermediate file in key order: the page that
    // gives entries up is written before the page that receives them, so an interrupted
    // update can lose entries from the index (a stale index is rebuilt) but never disorder it.
    void rebalance(std::vector<Step>& path)
    {
        const std::size_t half = std::min<std::size_t>(head.half_page, head.max_item / 2);
        const std::size_t ks = head.key_size;
        for (std::size_t level = path.size() - 1; level > 0; --level) {
            Page& node = mutable_page(path[level].page);
            if (node.count() >= half && node.count() > 0)
                return;
            Page& parent = mutable_page(path[level - 1].page);
            const std::size_t j = path[level - 1].idx;   // node is parent.child[j]
            Page* left = j > 0 ? &mutable_page(parent.child[j - 1]) : nullptr;
            Page* right = j < parent.count() ? &mutable_page(parent.child[j + 1]) : nullptr;
            if (left && left->count() > half) {
                node.keys.insert(0, key_at(parent, j - 1));
                node.recno.insert(node.recno.begin(), parent.recno[j - 1]);
                node.child.insert(node.child.begin(), left->child.back());
                parent.keys.replace((j - 1) * ks, ks, key_at(*left, left->count() - 1));
                parent.recno[j - 1] = left->recno.back();
                left->keys.resize((left->count() - 1) * ks);
                left->recno.pop_back();
                left->child.pop_back();
                write_page(*left);
                write_page(parent);
                write_page(node);
                return;
            }
            if (right && right->count() > half) {
                node.keys.append(key_at(parent, j));
                node.recno.push_back(parent.recno[j]);
                node.child.push_back(right->child.front());
                parent.keys.replace(j * ks, ks, key_at(*right, 0));
                parent.recno[j] = right->recno.front();
                right->keys.erase(0, ks);
                right->recno.erase(right->recno.begin());
                right->child.erase(right->child.begin());
                write_page(*right);
                write_page(parent);
                write_page(node);
                return;
            }
            if (!left && !right)
                corrupt("grana bez podstabala");
            // Merge: the pair (a, b) with separator s becomes a; b goes to the free list.
            Page& a = left ? *left : node;
            Page& b = left ? node : *right;
            const std::size_t s = left ? j - 1 : j;
            a.keys.append(key_at(parent, s));
            a.keys.append(b.keys);
            a.recno.push_back(parent.recno[s]);
            a.recno.insert(a.recno.end(), b.recno.begin(), b.recno.end());
            a.child.insert(a.child.end(), b.child.begin(), b.child.end());
            parent.keys.erase(s * ks, ks);
            parent.recno.erase(parent.recno.begin() + static_cast<std::ptrdiff_t>(s));
            parent.child.erase(parent.child.begin() + static_cast<std::ptrdiff_t>(s) + 1);
            const std::uint32_t gone = b.offset;
            const bool new_root = level - 1 == 0 && parent.count() == 0;
            if (new_root) {
                head.root = a.offset;
                --depth;
                write_header();
            } else {
                write_page(parent);
            }
            write_page(a);
            if (new_root)
                release(parent.offset);
            release(gone);
        }
    }

    // ---- counting ----

    // Whether the entry of the item at x sorts after the one of the item at y: by key bytes,
    // equal keys by record number.
    bool entry_after(const unsigned char* x, const unsigned char* y) const
    {
        const int c = std::memcmp(x + 8, y + 8, head.key_size);
        return c > 0 || (c == 0 && get32(x + 4) > get32(y + 4));
    }

    // Reads the file whole into memory kept between calls (an index is opened at every look-up
    // of some registers) and walks its tree; each page's items are checked as a page read for
    // a search is, and each entry against the one before it in its page, the first and the
    // last against the entries of the pages above that enclose the page, so keys out of order
    // anywhere in the tree are seen in the same walk. No key is copied. Remembered for the
    // file's state.
    NtxFile::Census count_entries(const CountedState& state)
    {
        thread_local std::vector<unsigned char> all;
        thread_local std::vector<std::uint64_t> present;
        if (all.size() < file_size)
            all.resize(file_size);
        read_at(0, all.data(), file_size);
        const std::uint64_t pages = file_size / PAGE - 1;
        // Every record number an entry can point at in a file this size has its bit.
        const std::uint64_t most = pages * head.max_item;
        present.assign(static_cast<std::size_t>(most / 64 + 1), 0);
        NtxFile::Census c;
        std::size_t visited = 0;
        // A page to walk, with the items of the entries that enclose it in the pages above
        // (nullptr: none on that side).
        struct Visit {
            std::uint32_t off;
            int level;
            const unsigned char* low;
            const unsigned char* high;
        };
        std::vector<Visit> todo{{head.root, 1, nullptr, nullptr}};
        while (!todo.empty()) {
            const Visit v = todo.back();
            todo.pop_back();
            if (++visited > pages || v.level > depth)
                corrupt("veze strana čine petlju");
            if (!page_offset_ok(v.off))
                corrupt("adresa strane " + std::to_string(v.off) + " je van fajla");
            const unsigned char* b = all.data() + v.off;
            const std::size_t n = get16(b);
            if (n > head.max_item)
                corrupt("previše stavki na strani " + std::to_string(v.off));
            const std::size_t first_at = get16(b + 2);
            const bool leaf = first_at + 4 <= PAGE && get32(b + first_at) == 0;
            const unsigned char* before = v.low;   // the entry the next one may not sort before
            for (std::size_t i = 0; i <= n; ++i) {
                const std::size_t at = item_at(b, v.off, i);
                const std::uint32_t child = get32(b + at);
                if ((child == 0) != leaf)
                    corrupt("strana " + std::to_string(v.off) + " je delom list, delom grana");
                if (i < n) {
                    const std::uint32_t r = get32(b + at + 4);
                    if (r == 0)
                        corrupt("broj sloga 0 na strani " + std::to_string(v.off));
                    c.highest = std::max(c.highest, r);
                    if (r <= most)
                        present[r / 64] |= std::uint64_t(1) << (r % 64);
                    if (before && entry_after(before, b + at))
                        c.out_of_order = true;
                    before = b + at;
                }
            }
            if (before && v.high && entry_after(before, v.high))
                c.out_of_order = true;
            if (leaf != (v.level == depth))
                corrupt("listovi nisu na istoj dubini");
            if (!leaf)
                for (std::size_t i = 0; i <= n; ++i) {
                    const unsigned char* item = b + get16(b + 2 + 2 * i);
                    todo.push_back({get32(item), v.level + 1,
                                    i > 0 ? b + get16(b + 2 + 2 * (i - 1)) : v.low, i < n ? item : v.high});
                }
            c.keys += n;
        }
        // Record numbers up to the highest that no entry points at.
        for (std::uint32_t r = 1; r < c.highest && r <= most; ++r) {
            if (present[r / 64] == ~std::uint64_t(0) && r % 64 == 0) {
                r += 63;
                continue;
            }
            if ((present[r / 64] >> (r % 64) & 1) != 0)
                continue;
            if (c.holes.size() == NtxFile::HOLES_KEPT) {
                c.many_holes = true;
                break;
            }
            c.holes.push_back(r);
        }
        remember_count(state, c);
        return c;
    }

    // The record numbers of the whole file in key order: an in-order walk of the pages in
    // memory, each page once.
    std::vector<std::uint32_t> walk_in_order()
    {
        thread_local std::vector<unsigned char> all;
        if (all.size() < file_size)
            all.resize(file_size);
        read_at(0, all.data(), file_size);
        const std::uint64_t pages = file_size / PAGE - 1;
        std::vector<std::uint32_t> out;
        struct At {
            std::uint32_t off;
            std::size_t step;   // 2i: the subtree left of entry i next; 2i + 1: entry i next
        };
        std::vector<At> path;
        std::uint64_t visited = 0;
        const auto enter = [&](std::uint32_t off) {
            if (++visited > pages || static_cast<int>(path.size()) >= depth)
                corrupt("veze strana čine petlju");
            if (!page_offset_ok(off))
                corrupt("adresa strane " + std::to_string(off) + " je van fajla");
            if (get16(all.data() + off) > head.max_item)
                corrupt("previše stavki na strani " + std::to_string(off));
            path.push_back({off, 0});
        };
        enter(head.root);
        while (!path.empty()) {
            At& at = path.back();
            const unsigned char* b = all.data() + at.off;
            const std::size_t n = get16(b);
            if (at.step > 2 * n) {
                path.pop_back();
                continue;
            }
            const std::size_t i = at.step / 2;
            const bool entry = at.step % 2 == 1;
            ++at.step;
            const std::size_t item = item_at(b, at.off, i);
            if (entry) {
                out.push_back(get32(b + item + 4));
                continue;
            }
            const std::uint32_t child = get32(b + item);
            if (child != 0)
                enter(child);   // `at` is not used after this
        }
        return out;
    }
};

NtxFile::NtxFile(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
NtxFile::~NtxFile() = default;

std::unique_ptr<NtxFile> NtxFile::open(const std::filesystem::path& p)
{
    auto impl = std::make_unique<Impl>();
    impl->path = p;
    impl->fd = ::open(p.c_str(), O_RDWR | O_CLOEXEC);
    impl->writable = impl->fd >= 0;
    if (impl->fd < 0 && (errno == EACCES || errno == EROFS))
        impl->fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (impl->fd < 0)
        throw Error("Indeks se ne može otvoriti (" + os_error() + ")", p.string(), "NTX");
    // The first look at the file is made under the update byte: nothing read before it.
    take_read_lock(impl->fd, p);
    impl->read_locked = true;
    impl->load_header();
    impl->release_read_lock();
    return std::unique_ptr<NtxFile>(new NtxFile(std::move(impl)));
}

std::unique_ptr<NtxFile> NtxFile::open_written(const std::filesystem::path& p, int fd,
                                               const std::vector<unsigned char>& file)
{
    auto impl = std::make_unique<Impl>();
    impl->path = p;
    impl->fd = fd;
    impl->writable = true;
    // Nobody else has the file yet: its header and root come from what was written.
    impl->file_size = file.size();
    impl->take_header(file.data());
    impl->cache.emplace(impl->head.root, impl->decode(impl->head.root, file.data() + impl->head.root));
    impl->depth = impl->measure_depth();
    impl->release_read_lock();
    return std::unique_ptr<NtxFile>(new NtxFile(std::move(impl)));
}

namespace {

// The writer's memory, kept by the process between builds: an index built again reuses the
// pages of the last one instead of asking the system for fresh ones.
struct WriterSpace {
    std::vector<unsigned char> file;
    std::vector<std::uint32_t> items, children, up_items, up_children;
};

WriterSpace& writer_space()
{
    thread_local WriterSpace space;
    return space;
}

// Bytes per write call: few calls for a whole index, also on a network share.
constexpr std::size_t WRITE_BLOCK = std::size_t(1) << 20;

Header new_header(const std::filesystem::path& p, const std::string& key_expr_text, int key_len, int key_dec)
{
    if (key_len < 1 || key_len > MAX_KEY)
        throw Error("Pogrešna dužina ključa " + std::to_string(key_len), p.string(), "NTX");
    if (key_dec < 0 || key_dec > key_len)
        throw Error("Pogrešan broj decimala ključa", p.string(), "NTX");
    if (key_expr_text.empty() || key_expr_text.size() >= EXPR_SIZE)
        throw Error("Izraz ključa je prazan ili predugačak", p.string(), "NTX");
    Header h;
    h.key_size = static_cast<std::uint16_t>(key_len);
    h.item_size = static_cast<std::uint16_t>(key_len + 8);
    h.key_dec = static_cast<std::uint16_t>(key_dec);
    h.max_item = max_items_for(key_len);
    h.half_page = static_cast<std::uint16_t>(h.max_item / 2);
    h.expression = key_expr_text;
    return h;
}

// Writes the laid-out index `file` over the existing file p, with no new file and no rename:
// its first page is cleared before anything else is written and written last, so a program
// killed meanwhile leaves a file whose header every open refuses (and an exclusive user
// builds anew), never a header over pages of another tree. The header's change counter
// follows the old file's, so a key count kept for the old content is not taken for the
// new one. False (nothing written) when p is missing, cannot be opened for writing or is
// held by anybody; throws when a write fails after the header was cleared.
bool write_over(const std::filesystem::path& p, Header& h, std::vector<unsigned char>& file)
{
    const int fd = ::open(p.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    unsigned char old[4] = {};
    bool failed = false;
    if (!lock_share(fd, true) || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        pread_all(fd, old, sizeof old, 0, failed) != sizeof old) {
        ::close(fd);
        return false;
    }
    if (get16(old) == SIGNATURE) {
        h.version = static_cast<std::uint16_t>(get16(old + 2) + 1);
        put16(file.data() + 2, h.version);
    }
    static const unsigned char cleared[PAGE] = {};
    bool ok = pwrite_all(fd, cleared, PAGE, 0);
    for (std::size_t off = PAGE; ok && off < file.size(); off += WRITE_BLOCK)
        ok = pwrite_all(fd, file.data() + off, std::min(WRITE_BLOCK, file.size() - off), static_cast<off_t>(off));
    if (ok && static_cast<std::uint64_t>(st.st_size) > file.size())
        ok = ::ftruncate(fd, static_cast<off_t>(file.size())) == 0;
    if (ok)
        ok = pwrite_all(fd, file.data(), PAGE, 0);
    const std::string write_error = ok ? std::string() : os_error();
    ::close(fd);
    if (!ok)
        throw Error("Ne mogu da zapišem indeks (" + write_error + ")", p.string(), "NTX");
    return true;
}

// Writes the laid-out index `file` as the new file p: for a file of the process's own
// temporary folder, which nobody else sees half made. The file's descriptor, open for
// reading and writing; -1 (nothing written) when p exists already or cannot be made;
// throws when a write fails.
int write_new(const std::filesystem::path& p, const std::vector<unsigned char>& file)
{
    const int fd = ::open(p.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    bool ok = true;
    for (std::size_t off = 0; ok && off < file.size(); off += WRITE_BLOCK)
        ok = pwrite_all(fd, file.data() + off, std::min(WRITE_BLOCK, file.size() - off), static_cast<off_t>(off));
    if (!ok) {
        const std::string write_error = os_error();
        ::close(fd);
        ::unlink(p.c_str());
        throw Error("Ne mogu da zapišem indeks (" + write_error + ")", p.string(), "NTX");
    }
    return fd;
}

// Lays the whole file out in memory, then writes it under a name of this build alone in
// large blocks and renames it over p: two programs that rebuild one index at the same
// moment each write a whole file, and the later rename wins. With `in_place` (the caller
// holds the index's table exclusive, so nobody else can use the index) an existing file is
// written over instead, held exclusive meanwhile (see write_over). The tree is built bottom
// up, one level at a time: the level's items are spread evenly over just enough pages, and
// the item between two neighbouring pages goes up to the next level. key(i) and recno(i)
// give the i-th of the n entries in key order. A new file of the process's own temporary
// folder is written where it stands; its descriptor, open for reading and writing, is
// handed back (-1 for every other file, which is closed).
template <typename KeyAt, typename RecnoAt>
int write_index(const std::filesystem::path& p, Header& h, std::size_t n, KeyAt key, RecnoAt recno,
                bool in_place = false)
{
    WriterSpace& ws = writer_space();
    const std::size_t ks = h.key_size;
    const std::size_t m = h.max_item;
    const std::size_t base = 2 + 2 * (m + 1);

    std::size_t total_pages = 1;
    for (std::size_t level_items = n;;) {
        const std::size_t pages = std::max<std::size_t>(1, (level_items + 1 + m) / (m + 1));
        total_pages += pages;
        if (pages == 1)
            break;
        level_items = pages - 1;
    }
    ws.file.resize(total_pages * PAGE);

    // Every page starts as the empty page with its table of item offsets.
    unsigned char blank[PAGE] = {};
    for (std::size_t i = 0; i <= m; ++i)
        put16(blank + 2 + 2 * i, static_cast<std::uint32_t>(base + i * h.item_size));

    ws.items.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        ws.items[i] = static_cast<std::uint32_t>(i);
    ws.children.assign(n + 1, 0);
    std::uint32_t next_off = PAGE;
    for (;;) {
        const std::size_t level_items = ws.items.size();
        const std::size_t pages = std::max<std::size_t>(1, (level_items + 1 + m) / (m + 1));
        const std::size_t in_pages = level_items - (pages - 1);
        ws.up_items.clear();
        ws.up_children.clear();
        std::size_t pos = 0;
        for (std::size_t j = 0; j < pages; ++j) {
            const std::size_t cnt = in_pages / pages + (j < in_pages % pages ? 1 : 0);
            unsigned char* b = ws.file.data() + next_off;
            std::memcpy(b, blank, PAGE);
            put16(b, static_cast<std::uint32_t>(cnt));
            unsigned char* item = b + base;
            for (std::size_t e = 0; e < cnt; ++e, item += h.item_size) {
                const std::size_t at = ws.items[pos + e];
                put32(item, ws.children[pos + e]);
                put32(item + 4, recno(at));
                std::memcpy(item + 8, key(at), ks);
            }
            put32(item, ws.children[pos + cnt]);
            ws.up_children.push_back(next_off);
            next_off += PAGE;
            pos += cnt;
            if (j + 1 < pages)
                ws.up_items.push_back(ws.items[pos++]);
        }
        if (pages == 1) {
            h.root = next_off - PAGE;
            break;
        }
        ws.items.swap(ws.up_items);
        ws.children.swap(ws.up_children);
    }
    encode_header(h, ws.file.data());
    // A new file of the temporary folder is written as it is made; a file that is there
    // already is never replaced while somebody holds it. An index rebuilt where it lies is
    // looked for in that folder by its name's text alone: no look-ups on every rebuild.
    if (named_in_scratch_folder(p) || (!in_place && in_scratch_folder(p)))
        if (const int fd = write_new(p, ws.file); fd >= 0)
            return fd;
    if (file_is_held(p))
        throw Error("Indeks je zauzet", p.string(), "NTX");
    if (in_place && write_over(p, h, ws.file))
        return -1;

    std::filesystem::path tmp = p;
    tmp += "." + std::to_string(::getpid()) + "-" +
           std::to_string(std::chrono::steady_clock::now().time_since_epoch().count() % 1000000007) + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        throw Error("Ne mogu da napravim indeks (" + os_error() + ")", p.string(), "NTX");
    keep_rights_of(p, fd);   // an index built anew keeps the old file's rights
    bool ok = true;
    for (std::size_t off = 0; ok && off < ws.file.size(); off += WRITE_BLOCK)
        ok = pwrite_all(fd, ws.file.data() + off, std::min(WRITE_BLOCK, ws.file.size() - off),
                        static_cast<off_t>(off));
    const std::string write_error = ok ? std::string() : os_error();
    if (::close(fd) != 0)
        ok = false;
    std::error_code ec;
    if (ok)
        std::filesystem::rename(tmp, p, ec);
    if (!ok || ec) {
        std::filesystem::remove(tmp, ec);
        throw Error("Ne mogu da zapišem indeks" + (write_error.empty() ? std::string() : " (" + write_error + ")"),
                    p.string(), "NTX");
    }
    return -1;
}

} // namespace

std::unique_ptr<NtxFile> NtxFile::create(const std::filesystem::path& p, const std::string& key_expr_text,
                                         int key_len, int key_dec,
                                         const std::vector<std::pair<std::string, std::uint32_t>>& sorted_entries)
{
    if (key_len < 1 || key_len > MAX_KEY)
        throw Error("Pogrešna dužina ključa " + std::to_string(key_len), p.string(), "NTX");
    const std::size_t ks = static_cast<std::size_t>(key_len);
    std::string keys(sorted_entries.size() * ks, ' ');
    std::vector<std::uint32_t> recnos(sorted_entries.size());
    for (std::size_t i = 0; i < sorted_entries.size(); ++i) {
        const std::string& k = sorted_entries[i].first;
        std::memcpy(keys.data() + i * ks, k.data(), std::min(k.size(), ks));
        recnos[i] = sorted_entries[i].second;
    }
    return create(p, key_expr_text, key_len, key_dec, keys, recnos);
}

std::unique_ptr<NtxFile> NtxFile::create(const std::filesystem::path& p, const std::string& key_expr_text,
                                         int key_len, int key_dec, std::string_view keys,
                                         const std::vector<std::uint32_t>& recnos)
{
    Header h = new_header(p, key_expr_text, key_len, key_dec);
    const std::size_t ks = static_cast<std::size_t>(key_len);
    const std::size_t n = recnos.size();
    if (keys.size() != n * ks)
        throw Error("Ključevi indeksa nisu potpuni", p.string(), "NTX");
    for (std::size_t i = 0; i < n; ++i) {
        if (recnos[i] == 0)
            throw Error("Broj sloga 0 u indeksu", p.string(), "NTX");
        if (i > 0) {
            const int c = std::memcmp(keys.data() + (i - 1) * ks, keys.data() + i * ks, ks);
            if (c > 0 || (c == 0 && recnos[i - 1] > recnos[i]))
                throw Error("Ključevi indeksa nisu po redu", p.string(), "NTX");
        }
    }
    const int fd = write_index(
        p, h, n, [&](std::size_t i) { return keys.data() + i * ks; }, [&](std::size_t i) { return recnos[i]; });
    auto ntx = fd >= 0 ? open_written(p, fd, writer_space().file) : open(p);
    ntx->impl_->remember_written(n, recnos.empty() ? 0 : *std::max_element(recnos.begin(), recnos.end()));
    return ntx;
}

std::unique_ptr<NtxFile> NtxFile::create_in_order(const std::filesystem::path& p, const std::string& key_expr_text,
                                                  int key_len, int key_dec, std::string_view keys_by_record,
                                                  std::span<const std::uint32_t> order, bool in_place)
{
    Header h = new_header(p, key_expr_text, key_len, key_dec);
    const std::size_t ks = static_cast<std::size_t>(key_len);
    const std::size_t n = order.size();
    if (keys_by_record.size() != n * ks)
        throw Error("Ključevi indeksa nisu potpuni", p.string(), "NTX");
    const char* keys = keys_by_record.data();
    const int fd = write_index(
        p, h, n, [&](std::size_t i) { return keys + std::size_t(order[i]) * ks; },
        [&](std::size_t i) { return order[i] + 1; }, in_place);
    auto ntx = fd >= 0 ? open_written(p, fd, writer_space().file) : open(p);
    ntx->impl_->remember_written(n, n == 0 ? 0 : *std::max_element(order.begin(), order.end()) + 1);
    return ntx;
}

const std::filesystem::path& NtxFile::path() const { return impl_->path; }
const std::string& NtxFile::key_expression() const { return impl_->head.expression; }
int NtxFile::key_length() const { return impl_->head.key_size; }
int NtxFile::key_decimals() const { return impl_->head.key_dec; }

void NtxFile::insert(const std::string& key, std::uint32_t recno)
{
    if (recno == 0)
        throw Error("Slog broj 0 ne može u indeks", impl_->path.string(), "NTX");
    Impl& m = *impl_;
    m.consistent([&] {
        Impl::UpdateLock held;
        m.lock_for_update(held);
        m.refresh();
        const std::string saved_key = m.cur_key;
        const std::uint32_t saved_recno = m.cur_recno;
        m.insert(fit_key(key, m.head.key_size), recno);
        m.bump_version();
        m.restore(saved_key, saved_recno);
    });
}

bool NtxFile::remove(const std::string& key, std::uint32_t recno)
{
    Impl& m = *impl_;
    return m.consistent([&] {
        Impl::UpdateLock held;
        m.lock_for_update(held);
        m.refresh();
        const std::string saved_key = m.cur_key;
        const std::uint32_t saved_recno = m.cur_recno;
        const bool removed = m.remove(fit_key(key, m.head.key_size), recno);
        if (removed)
            m.bump_version();
        m.restore(saved_key, saved_recno);
        return removed;
    });
}

std::uint32_t NtxFile::first()
{
    return impl_->consistent([&] { return impl_->to_end(true); });
}

std::uint32_t NtxFile::last()
{
    return impl_->consistent([&] { return impl_->to_end(false); });
}

std::uint32_t NtxFile::next()
{
    return impl_->consistent([&] { return impl_->move(true); });
}

std::uint32_t NtxFile::prev()
{
    return impl_->consistent([&] { return impl_->move(false); });
}

std::uint32_t NtxFile::seek(const std::string& key_prefix, bool& found)
{
    Impl& m = *impl_;
    return m.consistent([&] {
        m.start_positioning();
        const std::string prefix = key_prefix.substr(0, m.head.key_size);
        m.descend_to(prefix, 0);
        found = m.cur_recno != 0 && m.cur_key.compare(0, prefix.size(), prefix) == 0;
        return m.cur_recno;
    });
}

bool NtxFile::go_to(const std::string& key, std::uint32_t recno)
{
    Impl& m = *impl_;
    return m.consistent([&] {
        m.start_positioning();
        const std::string k = fit_key(key, m.head.key_size);
        if (recno == 0 || !m.descend_to(k, recno) || m.cur_key != k || m.cur_recno != recno) {
            m.off_entries();
            return false;
        }
        return true;
    });
}

const std::string& NtxFile::current_key() const { return impl_->cur_key; }
std::uint32_t NtxFile::current_recno() const { return impl_->cur_recno; }

void NtxFile::flush()
{
    if (!impl_->writable || !impl_->written || impl_->unforced)
        return;
    if (::fsync(impl_->fd) != 0)
        impl_->io_fail("Greška upisa indeksa na disk");
    impl_->written = false;
}

void NtxFile::set_sole_user(bool sole) { impl_->sole_user = sole; }
void NtxFile::set_unforced(bool unforced) { impl_->unforced = unforced; }

NtxFile::Census NtxFile::census()
{
    Impl& m = *impl_;
    return m.consistent([&] {
        m.guard_read();   // the whole file is read: under the update byte from the start
        m.refresh();
        m.file_size = m.current_size();
        const CountedState state = m.counted_state();
        for (const CountedIndex& c : counted_indexes())
            if (c.state == state)
                return c.census;
        return m.count_entries(state);
    });
}

std::vector<std::uint32_t> NtxFile::recnos_in_order()
{
    Impl& m = *impl_;
    return m.consistent([&] {
        m.guard_read();   // the whole file is read: under the update byte from the start
        m.refresh();
        m.file_size = m.current_size();
        return m.walk_in_order();
    });
}

NtxFile::ReadHold::ReadHold(NtxFile& f) : f_(f)
{
    Impl& m = *f_.impl_;
    if (m.sole_user || m.updating || m.read_locked)
        return;
    take_read_lock(m.fd, m.path);
    m.read_locked = true;
    took_ = true;
}

NtxFile::ReadHold::~ReadHold()
{
    if (took_)
        f_.impl_->release_read_lock();
}

std::size_t ntx_verify(const std::filesystem::path& p)
{
    const auto ntx = NtxFile::open(p);
    std::size_t forward = 0;
    std::string key;
    std::uint32_t recno = 0;
    for (std::uint32_t r = ntx->first(); r != 0; r = ntx->next(), ++forward) {
        const int c = ntx->current_key().compare(key);
        if (forward > 0 && (c < 0 || (c == 0 && r < recno)))
            corrupt_index(p, "ključevi nisu po redu");
        key = ntx->current_key();
        recno = r;
    }
    std::size_t backward = 0;
    for (std::uint32_t r = ntx->last(); r != 0; r = ntx->prev())
        ++backward;
    if (backward != forward)
        corrupt_index(p, "čitanje unapred i unazad se ne slaže");
    return forward;
}

void ntx_time_moved(const std::filesystem::path& p, std::int64_t from_ns, std::int64_t to_ns)
{
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0)
        return;
    for (CountedIndex& c : counted_indexes())
        if (c.state.dev == st.st_dev && c.state.ino == st.st_ino && c.state.size == st.st_size
            && c.state.mtime_ns == from_ns)
            c.state.mtime_ns = to_ns;
}

} // namespace rt
