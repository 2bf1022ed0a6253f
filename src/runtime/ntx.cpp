#include "runtime/ntx.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unordered_map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/busy_wait.h"
#include "runtime/error.h"
#include "runtime/fdio.h"
#include "runtime/filelock.h"
#include "runtime/ntx_internal.h"
#include "runtime/ntx_page.h"
#include "runtime/write_open.h"

namespace rt {

using namespace ntx_detail;

namespace {

constexpr std::size_t CACHE_PAGES = 4096;

// A key cut or padded with blanks to the key size.
std::string fit_key(const std::string& key, std::size_t size)
{
    std::string k = key.substr(0, size);
    k.resize(size, ' ');
    return k;
}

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

// The update byte of an index in shared use, taken by `take`: a lock held by another only for
// a few writes is waited for, one the file system refuses is told at once.
void take_update_byte(const std::function<bool()>& take, const std::filesystem::path& p)
{
    switch (take_quietly(take)) {
    case ByteLock::Taken:
        return;
    case ByteLock::NoLocks:
        throw Error(locks_refused(errno), p.string(), "NTX");
    case ByteLock::Busy:
        break;
    }
    throw Error("Indeks je zauzet", p.string(), "NTX");
}

// The update byte of an index in shared use, taken for reading: updates hold it only for a
// few writes, so it is waited for, without a box (see wait_quietly).
void take_read_lock(int fd, const std::filesystem::path& p)
{
    take_update_byte([fd] { return lock_append_shared(fd); }, p);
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
    // pages another one is changing meanwhile. Held only for a few writes: waited for, without
    // a box (nothing else of this program may run in the middle of a write).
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
        take_update_byte([this] { return lock_append(fd); }, path);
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

// A file just written whole by this process: its count is known without reading it.
void ntx_detail::remember_written(const NtxFile::Impl& m, std::size_t keys, std::uint32_t highest)
{
    NtxFile::Census c;
    c.keys = keys;
    c.highest = highest;
    remember_count(m.counted_state(), c);
}

NtxFile::NtxFile(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
NtxFile::~NtxFile() = default;

std::unique_ptr<NtxFile> NtxFile::open(const std::filesystem::path& p)
{
    auto impl = std::make_unique<Impl>();
    impl->path = p;
    // A link at the index's name is never followed, and nothing at the name stalls the open.
    constexpr int OPEN_FLAGS = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    // Written only where reached without another user's link on the way, and only when it is
    // not another user's file (write_open.h): such an index is read, and built anew to be
    // written (see open_order).
    const int folder_fd = open_folder_to_write(p.parent_path());
    if (folder_fd >= 0) {
        impl->fd = ::openat(folder_fd, p.filename().c_str(), O_RDWR | OPEN_FLAGS);
        if (impl->fd >= 0 && !foreign_file(impl->fd, folder_fd, p).empty()) {
            ::close(impl->fd);
            impl->fd = -1;
            errno = EACCES;
        }
        ::close(folder_fd);
    } else {
        errno = EACCES;
    }
    impl->writable = impl->fd >= 0;
    if (impl->fd < 0 && (errno == EACCES || errno == EROFS))
        impl->fd = ::open(p.c_str(), O_RDONLY | OPEN_FLAGS);
    if (impl->fd < 0 && errno == ELOOP)
        throw Error(link_refusal(), p.string(), "NTX");
    if (impl->fd < 0)
        throw Error("Indeks se ne može otvoriti (" + os_error() + ")", p.string(), "NTX");
    // An index that is written has one name: a second one could be another user's link to a
    // file only its owner may write.
    const std::string unfit = unfit_to_write(impl->fd);
    struct stat st {};
    if (!unfit.empty() && (impl->writable || ::fstat(impl->fd, &st) != 0 || !S_ISREG(st.st_mode)))
        throw Error(unfit, p.string(), "NTX");
    ::fcntl(impl->fd, F_SETFL, ::fcntl(impl->fd, F_GETFL) & ~O_NONBLOCK);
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
