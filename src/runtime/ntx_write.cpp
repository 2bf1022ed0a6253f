// The writer of a new index file (NtxFile::create and create_in_order). The whole file is
// laid out in memory, its tree built bottom up one level at a time (each level's items
// spread evenly over just enough pages), and written in large blocks under a name of this
// build alone, then renamed over the old file; a file somebody holds open is never
// replaced. A new file of the process's own temporary folder is written where it stands,
// and an index whose table the caller holds exclusive may be written over where it lies.
// The file written is opened as the new index, its key count known without a read.
#include "runtime/ntx.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/error.h"
#include "runtime/fdio.h"
#include "runtime/files.h"
#include "runtime/file_rights.h"
#include "runtime/filelock.h"
#include "runtime/ntx_internal.h"
#include "runtime/ntx_page.h"
#include "runtime/write_open.h"

namespace rt {

using namespace ntx_detail;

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
    // The name was found a plain file of one name (see write_index); the file opened is
    // checked again, so that nothing put there meanwhile is written through.
    // Reached without another user's link on the way; another user's index is not written in
    // place but made anew (false: the caller writes a new file).
    const int folder_fd = open_folder_to_write(p.parent_path());
    if (folder_fd < 0)
        return false;
    const int fd = ::openat(folder_fd, p.filename().c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    const bool theirs = fd >= 0 && !foreign_file(fd, folder_fd, p).empty();
    const int error = errno;
    ::close(folder_fd);
    errno = error;
    if (fd < 0 && errno == ELOOP)
        throw Error(link_refusal(), p.string(), "NTX");
    if (fd < 0)
        return false;
    if (const std::string unfit = unfit_to_write(fd); !unfit.empty()) {
        ::close(fd);
        throw Error(unfit, p.string(), "NTX");
    }
    if (theirs) {
        ::close(fd);
        return false;
    }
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
    const int fd = ::open(p.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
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
    // A link, a second name or anything but a file at the index's name is refused, neither
    // written through nor replaced: it is not this program's index.
    if (const std::string unfit = unfit_name(p); !unfit.empty())
        throw Error(unfit, p.string(), "NTX");
    if (file_is_held(p))
        throw Error("Indeks je zauzet", p.string(), "NTX");
    if (in_place && write_over(p, h, ws.file))
        return -1;

    // A new file of its own, never a name someone else put there (a link is not followed).
    std::filesystem::path tmp;
    const int fd = make_temporary_beside(p, tmp, 0600);
    if (fd < 0)
        throw Error("Ne mogu da napravim indeks (" + last_error() + ")", p.string(), "NTX");
    // Held while it is written: it is told from what a killed build left (REMOVE_LEFT_TEMPORARIES).
    lock_share(fd, true);
    // An index built anew keeps the old file's rights; a new one gets a new file's.
    if (!keep_rights_of(p, fd))
        give_new_file_rights(fd, new_file_rights(p.parent_path()));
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
    remember_written(*ntx->impl_, n, recnos.empty() ? 0 : *std::max_element(recnos.begin(), recnos.end()));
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
    remember_written(*ntx->impl_, n, n == 0 ? 0 : *std::max_element(order.begin(), order.end()) + 1);
    return ntx;
}

} // namespace rt
