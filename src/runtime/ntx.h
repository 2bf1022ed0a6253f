#pragma once
// NTX index files in the Clipper layout: a 1024-byte header page holding the key expression
// as text, then 1024-byte B-tree pages of {child page offset, record number, key bytes}.
// Keys compare as bytes; equal keys are kept in record-number order. Every update is written
// at once, pages before the pages and header that point at them, so an interrupted program
// leaves an index that opens and reads in order. Each call first reads the header's change
// counter, so changes made through another handle (another work area or program) are seen.
// In shared use an update holds the file's update byte for writing and a read of pages holds
// it for reading, so a reader never sees an update half-written: a call that finds the file
// changed once it holds the byte starts again on the new state.
//
// The page layout and its codec are in ntx_page.h, the writer of a new file (create,
// create_in_order) in ntx_write.cpp; the open file, its tree and the census in ntx.cpp.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {

class NtxFile {
public:
    ~NtxFile();
    NtxFile(const NtxFile&) = delete;
    NtxFile& operator=(const NtxFile&) = delete;

    // Builds the index from entries sorted by (key, record number); keys are cut or padded to
    // key_len. Written to a temporary name and renamed over the old file (refused while the
    // old file is held open); handles opened on the old file keep reading the old one.
    static std::unique_ptr<NtxFile> create(const std::filesystem::path& p, const std::string& key_expr_text,
                                           int key_len, int key_dec,
                                           const std::vector<std::pair<std::string, std::uint32_t>>& sorted_entries);
    // The same from the keys side by side (key_len bytes each, in that order) and their record
    // numbers.
    static std::unique_ptr<NtxFile> create(const std::filesystem::path& p, const std::string& key_expr_text,
                                           int key_len, int key_dec, std::string_view sorted_keys,
                                           const std::vector<std::uint32_t>& recnos);
    // The same from the keys in record order (key_len bytes each, the first that of record 1)
    // and the positions of the records in key order, as the table's index build sorts them;
    // the order is taken as given. With `in_place` an existing file is written over rather
    // than replaced (for an index whose table the caller holds exclusive: nobody else can
    // read it meanwhile); a program killed while writing it leaves a header that every open
    // refuses.
    static std::unique_ptr<NtxFile> create_in_order(const std::filesystem::path& p, const std::string& key_expr_text,
                                                    int key_len, int key_dec, std::string_view keys_by_record,
                                                    std::span<const std::uint32_t> order, bool in_place = false);
    static std::unique_ptr<NtxFile> open(const std::filesystem::path& p);  // rt::Error naming the file if corrupt/foreign

    const std::filesystem::path& path() const;
    const std::string& key_expression() const;
    int key_length() const;
    int key_decimals() const;

    void insert(const std::string& key, std::uint32_t recno);   // equal keys kept in record-number order
    bool remove(const std::string& key, std::uint32_t recno);

    // Cursor moves: the record number of the entry reached, 0 past either end; once off the
    // entries, next() and prev() stay off (0) until first(), last(), seek() or go_to().
    std::uint32_t first();
    std::uint32_t last();
    std::uint32_t next();
    std::uint32_t prev();
    std::uint32_t seek(const std::string& key_prefix, bool& found);  // first key >= prefix; found: it starts with the prefix; 0 at eof
    bool go_to(const std::string& key, std::uint32_t recno);  // put the cursor on that entry
    const std::string& current_key() const;                    // empty when the cursor is off the entries
    std::uint32_t current_recno() const;                       // 0 when the cursor is off the entries

    // Asks the system to put the pages written through this handle on disk. A file as built
    // by create is not forced to disk: an index is derived from its table and is built again
    // from it.
    void flush();

    // While true no other handle can change the file (its table is in exclusive use): the
    // calls skip the read of the header's change counter.
    void set_sole_user(bool sole);

    // While true flush() forces nothing to the disk (an index built anew at every use).
    void set_unforced(bool unforced);

    // What the entries cover, counted over every page of the tree in one read of the file:
    // their number, the highest record number they point at, and the record numbers up to
    // that one that no entry points at (at most HOLES_KEPT of them; more is said by
    // many_holes); out_of_order when some entry sorts before one the tree puts ahead of it
    // (in its page or in a page to its left). rt::Error naming the file for a damaged tree.
    static constexpr std::size_t HOLES_KEPT = 64;
    struct Census {
        std::size_t keys = 0;
        std::uint32_t highest = 0;
        std::vector<std::uint32_t> holes;
        bool many_holes = false;
        bool out_of_order = false;
    };
    Census census();

    // The record numbers of every entry in key order, in one read of the file (the cursor is
    // not moved). rt::Error naming the file for a damaged tree.
    std::vector<std::uint32_t> recnos_in_order();

    // Holds the file still for this reader across several calls: an update of another handle
    // or program waits until the hold ends. Without it each call is consistent on its own: it
    // reads the pages it needs while no update is under way.
    class ReadHold {
    public:
        explicit ReadHold(NtxFile& f);
        ~ReadHold();
        ReadHold(const ReadHold&) = delete;
        ReadHold& operator=(const ReadHold&) = delete;

    private:
        NtxFile& f_;
        bool took_ = false;
    };

    struct Impl;

private:
    explicit NtxFile(std::unique_ptr<Impl> impl);
    // open() on a descriptor, open for reading and writing, of a file this process has just
    // made with the bytes `file` and nobody else has opened yet: the index takes the
    // descriptor, and its header and root page are taken from those bytes.
    static std::unique_ptr<NtxFile> open_written(const std::filesystem::path& p, int fd,
                                                 const std::vector<unsigned char>& file);
    std::unique_ptr<Impl> impl_;
};

// Reads the whole index in both directions and checks the key order; returns the number of
// entries. A damaged or foreign file gives rt::Error naming it (also the fuzzing entry).
std::size_t ntx_verify(const std::filesystem::path& p);

// The index file's time of change was moved by this process from `from_ns` to `to_ns`
// (nanoseconds since the epoch) with nothing else in the file changed: a key count this
// process knows for it stays known.
void ntx_time_moved(const std::filesystem::path& p, std::int64_t from_ns, std::int64_t to_ns);

} // namespace rt
