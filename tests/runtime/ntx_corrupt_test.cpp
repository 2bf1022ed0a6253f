// Damaged and foreign NTX files: every mutation of a valid index either still reads or gives
// rt::Error naming the file; never a crash (the sanitizer build checks memory) nor a hang.
#include <gtest/gtest.h>

#include "runtime/error.h"
#include "runtime/ntx.h"
#include "test_ntx_support.h"

namespace {

using namespace ntx_test;

// A three-level index: 60-byte keys (13 items a page) and 400 entries.
Bytes valid_index(const std::filesystem::path& p)
{
    std::vector<std::pair<std::string, std::uint32_t>> entries;
    for (std::uint32_t i = 1; i <= 400; ++i)
        entries.push_back({std::to_string(1000 + i / 2) + std::string(56, '-'), i});
    rt::NtxFile::create(p, "MAS_NAME_+MAS_ID_", 60, 0, entries);
    return read_bytes(p);
}

enum class Outcome { Reads, Error };

// Everything a work area does with an index: open, walk both ways, seek, insert, remove.
Outcome use(const std::filesystem::path& p)
{
    try {
        rt::ntx_verify(p);
        auto ntx = rt::NtxFile::open(p);
        bool found = false;
        ntx->seek("1100", found);
        ntx->insert(std::string(60, '1'), 999);
        ntx->insert(std::string(60, '0'), 998);
        ntx->remove(std::string(60, '1'), 999);
        ntx->remove("1050", 100);
        rt::ntx_verify(p);
        return Outcome::Reads;
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.file(), p.string()) << e.what();
        return Outcome::Error;
    }
}

TEST(NtxCorrupt, TruncatedAtEvery64Bytes)
{
    const auto dir = scratch_dir();
    const Bytes good = valid_index(dir / "GOOD.NTX");
    ASSERT_GT(good.size(), 8u * 1024);
    EXPECT_EQ(use(dir / "GOOD.NTX"), Outcome::Reads);
    const auto p = dir / "CUT.NTX";
    for (std::size_t n = 0; n < good.size(); n += 64) {
        SCOPED_TRACE(n);
        write_bytes(p, good, n);
        EXPECT_EQ(use(p), Outcome::Error);
    }
}

TEST(NtxCorrupt, FlippedBytesReadOrFailCleanly)
{
    const auto dir = scratch_dir();
    const Bytes good = valid_index(dir / "GOOD.NTX");
    const auto p = dir / "FLIP.NTX";
    // Every header field, then bytes spread over every page: counts, item offsets, subtree
    // offsets, record numbers and keys; each turned to its complement, to 0 and to 0x01.
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < 24; ++i)
        positions.push_back(i);
    positions.push_back(278);
    for (std::size_t page = 1024; page < good.size(); page += 1024)
        for (std::size_t off : {0, 1, 2, 3, 4, 5, 29, 30, 31, 32, 33, 34, 35, 36, 37, 40, 41, 100, 101, 102, 103, 105, 140, 300, 1023})
            positions.push_back(page + off);
    int errors = 0, reads = 0;
    for (std::size_t at : positions) {
        for (unsigned char value : {static_cast<unsigned char>(~good[at]), static_cast<unsigned char>(0), static_cast<unsigned char>(1)}) {
            if (value == good[at])
                continue;
            SCOPED_TRACE("byte " + std::to_string(at) + " = " + std::to_string(value));
            Bytes bad = good;
            bad[at] = value;
            write_bytes(p, bad, bad.size());
            (use(p) == Outcome::Error ? errors : reads)++;
        }
    }
    EXPECT_GT(errors, 100);   // most structural bytes are caught
    EXPECT_GT(reads, 10);     // key bytes and the like still read
}

// Page links that point back up the tree, or at the page itself, are refused, not followed
// for ever.
TEST(NtxCorrupt, LoopsInPageLinks)
{
    const auto dir = scratch_dir();
    const Bytes good = valid_index(dir / "GOOD.NTX");
    const std::uint32_t root = u32(good, 4);
    const auto p = dir / "LOOP.NTX";
    for (std::uint32_t page = 1024; page < good.size(); page += 1024) {
        const unsigned count = u16(good, page);
        for (unsigned i = 0; i <= count; ++i) {
            const std::size_t item = page + u16(good, page + 2 + 2 * i);
            for (std::uint32_t target : {root, page}) {
                Bytes bad = good;
                set32(bad, item, target);
                write_bytes(p, bad, bad.size());
                ASSERT_EQ(use(p), Outcome::Error) << "page " << page << " item " << i << " -> " << target;
            }
        }
    }
}

// Keys out of order in any page of the tree, or against the pages above it, are told by the
// count an open makes, as the walk through the whole index tells them: two neighbouring
// entries of a page swapped (equal keys too, then in the wrong record order), and each entry's
// key turned into the lowest and the highest key there can be.
TEST(NtxCorrupt, TheCountSeesKeysOutOfOrderAsTheWalkDoes)
{
    const auto dir = scratch_dir();
    const Bytes good = valid_index(dir / "GOOD.NTX");
    const std::size_t ks = u16(good, 14);
    const auto p = dir / "ORDER.NTX";
    unsigned counter = u16(good, 2);
    int disordered = 0, in_order = 0;
    const auto check = [&](Bytes bad, const std::string& what) {
        set16(bad, 2, ++counter);   // a changed file: not the state counted before
        write_bytes(p, bad, bad.size());
        bool walk_disordered = false;
        try {
            rt::ntx_verify(p);
        } catch (const rt::Error& e) {
            walk_disordered = std::string(e.what()).find("nisu po redu") != std::string::npos;
            ASSERT_TRUE(walk_disordered) << what << ": " << e.what();
        }
        const rt::NtxFile::Census c = rt::NtxFile::open(p)->census();
        EXPECT_EQ(c.out_of_order, walk_disordered) << what;
        EXPECT_EQ(c.keys, 400u) << what;
        (walk_disordered ? disordered : in_order)++;
    };
    check(good, "the index as built");
    for (std::size_t page = 1024; page < good.size(); page += 1024) {
        const unsigned count = u16(good, page);
        const auto entry = [&](unsigned i) { return page + u16(good, page + 2 + 2 * i) + 4; };
        for (unsigned i = 0; i + 1 < count; ++i) {
            Bytes bad = good;
            std::swap_ranges(bad.begin() + long(entry(i)), bad.begin() + long(entry(i) + 4 + ks),
                             bad.begin() + long(entry(i + 1)));
            check(bad, "page " + std::to_string(page) + " entries " + std::to_string(i) + ", " + std::to_string(i + 1) + " swapped");
        }
        for (unsigned i = 0; i < count; ++i)
            for (const char fill : {' ', '~'}) {
                Bytes bad = good;
                std::fill(bad.begin() + long(entry(i) + 4), bad.begin() + long(entry(i) + 4 + ks), fill);
                check(bad, "page " + std::to_string(page) + " entry " + std::to_string(i) + " filled with '" + fill + "'");
            }
    }
    EXPECT_GT(disordered, 700);
    EXPECT_GE(in_order, 3);   // as built, and the lowest first and the highest last key
}

TEST(NtxCorrupt, ForeignFiles)
{
    const auto dir = scratch_dir();
    Bytes dbf(4096, ' ');
    dbf[0] = 0x03;
    dbf[29] = 0xC8;
    Bytes big_key = valid_index(dir / "GOOD.NTX");
    set16(big_key, 14, 300);   // a key size no Clipper index has
    Bytes huge_items = valid_index(dir / "GOOD.NTX");
    set16(huge_items, 18, 500);
    Bytes no_expr = valid_index(dir / "GOOD.NTX");
    std::fill(no_expr.begin() + 22, no_expr.begin() + 278, 0);
    Bytes long_expr = valid_index(dir / "GOOD.NTX");
    std::fill(long_expr.begin() + 22, long_expr.begin() + 278, 'A');
    Bytes conditional = valid_index(dir / "GOOD.NTX");
    conditional[0] = 7;   // an index with a FOR condition, which we cannot keep up to date
    const std::pair<const char*, Bytes> cases[] = {
        {"EMPTY.NTX", {}},          {"ZEROS.NTX", Bytes(2048, 0)}, {"TABLE.NTX", dbf},
        {"KEYSIZE.NTX", big_key}, {"ITEMS.NTX", huge_items},      {"NOEXPR.NTX", no_expr},
        {"LONGEXPR.NTX", long_expr}, {"FOR.NTX", conditional},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        write_bytes(dir / name, bytes, bytes.size());
        try {
            rt::NtxFile::open(dir / name);
            ADD_FAILURE() << "opened";
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.file(), (dir / name).string());
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
    }
    try {
        rt::NtxFile::open(dir / "MISSING.NTX");
        ADD_FAILURE() << "opened a missing file";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.file(), (dir / "MISSING.NTX").string());
    }
}

} // namespace
