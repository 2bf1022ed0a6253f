// The NTX files we write, byte by byte, against the Clipper layout: a 1024-byte header
// (signature 6, version, root offset, free page offset, item size = key size + 8, key size,
// decimals, max items, half page, key expression at byte 22, unique flag at byte 278) and
// 1024-byte pages (item count, max items + 1 item offsets, items {left page, record, key}).
#include <gtest/gtest.h>

#include <cstdio>

#include "runtime/ntx.h"
#include "test_ntx_support.h"

namespace {

using namespace ntx_test;

// Five-byte keys: an item is 5 + 8 = 13 bytes; a page holds the count (2 bytes) and
// max items + 1 pairs of {offset (2), item (13)}: (1024 - 2) / 15 = 68 items, less the one
// that only holds the rightmost subtree: max items 67, half page 33. The items start after
// the offsets array, at 2 + 2 * 68 = 138.
constexpr unsigned MAX_ITEMS = 67;
constexpr unsigned FIRST_ITEM = 138;
constexpr unsigned ITEM = 13;

Bytes header(std::uint16_t version, std::uint32_t root, std::uint32_t free_page, const std::string& expr)
{
    Bytes b(1024, 0);
    set16(b, 0, 6);
    set16(b, 2, version);
    set32(b, 4, root);
    set32(b, 8, free_page);
    set16(b, 12, ITEM);
    set16(b, 14, 5);
    set16(b, 16, 0);
    set16(b, 18, MAX_ITEMS);
    set16(b, 20, 33);
    set_text(b, 22, expr);
    return b;
}

struct Item {
    std::uint32_t left;
    std::uint32_t recno;
    std::string key;
};

// A page with its items in slot order; the last item holds only the rightmost subtree.
Bytes page(const std::vector<Item>& items)
{
    Bytes b(1024, 0);
    set16(b, 0, static_cast<unsigned>(items.size() - 1));
    for (unsigned i = 0; i <= MAX_ITEMS; ++i)
        set16(b, 2 + 2 * i, FIRST_ITEM + i * ITEM);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::size_t at = FIRST_ITEM + i * ITEM;
        set32(b, at, items[i].left);
        set32(b, at + 4, items[i].recno);
        set_text(b, at + 8, items[i].key);
    }
    return b;
}

std::string key5(unsigned n)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%05u", n);
    return buf;
}

// Leaf items for keys first..last with record number = key, then the empty last item.
std::vector<Item> leaf_items(unsigned first, unsigned last)
{
    std::vector<Item> items;
    for (unsigned n = first; n <= last; ++n)
        items.push_back({0, n, key5(n)});
    items.push_back({0, 0, ""});
    return items;
}

Bytes file_of(const std::vector<Bytes>& pages)
{
    Bytes all;
    for (const Bytes& p : pages)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

void expect_same_bytes(const Bytes& got, const Bytes& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        ASSERT_EQ(int(got[i]), int(want[i])) << "byte " << i << " (page " << i / 1024 << ", offset " << i % 1024 << ")";
}

TEST(NtxLayout, HeaderAndOneLeafPage)
{
    const auto dir = scratch_dir();
    const auto p = dir / "SP_ROBES.NTX";
    rt::NtxFile::create(p, "ROBS_", 5, 0, {{"00001", 1}, {"00002", 2}, {"00003", 3}});
    const Bytes want = file_of({header(1, 1024, 0, "ROBS_"), page(leaf_items(1, 3))});
    expect_same_bytes(read_bytes(p), want);

    // The first bytes spelled out once, as a reader of the format sees them.
    const Bytes got = read_bytes(p);
    const unsigned char head[] = {0x06, 0x00, 0x01, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                  0x0D, 0x00, 0x05, 0x00, 0x00, 0x00, 0x43, 0x00, 0x21, 0x00, 'R', 'O', 'B', 'S', '_', 0x00};
    for (std::size_t i = 0; i < sizeof head; ++i)
        EXPECT_EQ(int(got[i]), int(head[i])) << "header byte " << i;
    const unsigned char first_item[] = {0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, '0', '0', '0', '0', '1'};
    EXPECT_EQ(u16(got, 1024), 3u);
    EXPECT_EQ(u16(got, 1024 + 2), 138u);
    EXPECT_EQ(u16(got, 1024 + 4), 151u);
    for (std::size_t i = 0; i < sizeof first_item; ++i)
        EXPECT_EQ(int(got[1024 + 138 + i]), int(first_item[i])) << "item byte " << i;

    const auto ntx = rt::NtxFile::open(p);
    EXPECT_EQ(ntx->key_expression(), "ROBS_");
    EXPECT_EQ(ntx->key_length(), 5);
    EXPECT_EQ(ntx->key_decimals(), 0);
}

TEST(NtxLayout, KeysAreCutOrPaddedToTheKeySize)
{
    const auto dir = scratch_dir();
    const auto p = dir / "K.NTX";
    rt::NtxFile::create(p, "ROBS_", 5, 0, {{"0", 4}, {"0000123", 9}});
    const Bytes want = file_of({header(1, 1024, 0, "ROBS_"), page({{0, 4, "0    "}, {0, 9, "00001"}, {0, 0, ""}})});
    expect_same_bytes(read_bytes(p), want);
}

TEST(NtxLayout, SplitIntoTwoLevelsAndMergeBack)
{
    const auto dir = scratch_dir();
    const auto p = dir / "ZASTOJI.NTX";
    {
        auto ntx = rt::NtxFile::create(p, "ZBRINV_", 5, 0, {});
        expect_same_bytes(read_bytes(p), file_of({header(1, 1024, 0, "ZBRINV_"), page({{0, 0, ""}})}));
        // 68 entries, inserted backwards: the 68th overflows the leaf (67 items at most).
        for (unsigned n = 68; n >= 1; --n)
            ntx->insert(key5(n), n);
    }
    // The leaf keeps the lower 34 entries, the 35th moves up into a new root, the upper 33
    // go to a new page at the end of the file; each insert counted in the version (1 + 68).
    std::vector<Item> root_items = {{1024, 35, "00035"}, {2048, 0, ""}};
    const Bytes two_levels = file_of({header(69, 3072, 0, "ZBRINV_"), page(leaf_items(1, 34)),
                                      page(leaf_items(36, 68)), page(root_items)});
    expect_same_bytes(read_bytes(p), two_levels);

    {
        auto ntx = rt::NtxFile::open(p);
        std::uint32_t n = ntx->first();
        for (unsigned want = 1; want <= 68; ++want, n = ntx->next())
            ASSERT_EQ(n, want);
        EXPECT_EQ(n, 0u);
        // Two removals leave the left leaf at 32 (< 33) and the right one cannot spare an
        // entry: the pages merge with their separator, the root empties and the merged leaf
        // becomes the root. The freed pages form the free list: 2048 -> 3072 -> 0.
        EXPECT_TRUE(ntx->remove(key5(1), 1));
        EXPECT_TRUE(ntx->remove(key5(2), 2));
    }
    Bytes free_3072(1024, 0);
    Bytes free_2048(1024, 0);
    set32(free_2048, 0, 3072);
    expect_same_bytes(read_bytes(p), file_of({header(71, 1024, 2048, "ZBRINV_"), page(leaf_items(3, 68)), free_2048, free_3072}));

    // A new split takes its pages from the free list before growing the file.
    {
        auto ntx = rt::NtxFile::open(p);
        ntx->insert(key5(1), 1);
        ntx->insert(key5(2), 2);
    }
    const Bytes again = read_bytes(p);
    EXPECT_EQ(again.size(), 4096u);
    EXPECT_EQ(u32(again, 4), 3072u);   // root
    EXPECT_EQ(u32(again, 8), 0u);      // free list used up
}

TEST(NtxLayout, NumericKeyDecimalsInTheHeader)
{
    const auto dir = scratch_dir();
    const auto p = dir / "Q.NTX";
    rt::NtxFile::create(p, "MAT_QTU_", 18, 2, {});
    const Bytes b = read_bytes(p);
    EXPECT_EQ(u16(b, 12), 26u);
    EXPECT_EQ(u16(b, 14), 18u);
    EXPECT_EQ(u16(b, 16), 2u);
    EXPECT_EQ(u16(b, 18), 1022u / 28 - 1);   // 35
    EXPECT_EQ(u16(b, 20), 17u);
}

// Clipper inserts into a page by moving item offsets, not items: the offsets array decides
// the order. A page whose items lie out of place must read by its offsets.
TEST(NtxLayout, ItemsAreReadThroughTheOffsetsArray)
{
    const auto dir = scratch_dir();
    const auto p = dir / "P.NTX";
    Bytes leaf = page({{0, 3, "00003"}, {0, 1, "00001"}, {0, 2, "00002"}, {0, 0, ""}});
    set16(leaf, 2, FIRST_ITEM + ITEM);       // entry 0 -> the item in slot 1 ("00001")
    set16(leaf, 4, FIRST_ITEM + 2 * ITEM);   // entry 1 -> slot 2 ("00002")
    set16(leaf, 6, FIRST_ITEM);              // entry 2 -> slot 0 ("00003")
    const Bytes file = file_of({header(1, 1024, 0, "ROBS_"), leaf});
    write_bytes(p, file, file.size());
    auto ntx = rt::NtxFile::open(p);
    EXPECT_EQ(ntx->first(), 1u);
    EXPECT_EQ(ntx->current_key(), "00001");
    EXPECT_EQ(ntx->next(), 2u);
    EXPECT_EQ(ntx->next(), 3u);
    EXPECT_EQ(ntx->next(), 0u);
    // Our own writes lay the items out in order again.
    ntx->insert("00000", 4);
    ntx.reset();
    expect_same_bytes(read_bytes(p), file_of({header(2, 1024, 0, "ROBS_"),
                                              page({{0, 4, "00000"}, {0, 1, "00001"}, {0, 2, "00002"}, {0, 3, "00003"}, {0, 0, ""}})}));
}

} // namespace
