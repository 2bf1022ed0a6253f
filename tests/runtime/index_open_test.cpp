// The check of an index file when a work area opens it: damage the check can see is built
// anew when the table is open exclusive and refused in shared use, the same in both modes;
// an index that fits its table is taken as it is.
#include "test_dbf_support.h"
#include "test_ntx_support.h"

#include "runtime/ntx.h"
#include "runtime/text.h"

using namespace dbf_test;

namespace {

constexpr std::uint32_t RECORDS = 300;   // a tree of two levels, about ten leaves

class IndexOpen : public TableTest {};

std::string name_of(std::uint32_t r) { return "K" + std::to_string(1000 + r); }

// T.DBF with the names K1001.. in record order, and T.NTX on NAZIV_ built by INDEX_ON.
void make_indexed_table()
{
    ASSERT_TRUE(rt::DBCREATE("T", small_structure()));
    ASSERT_TRUE(rt::USE("T", {.alias = "", .shared = false}));
    for (std::uint32_t r = 1; r <= RECORDS; ++r) {
        ASSERT_TRUE(rt::DBAPPEND());
        rt::FIELDPUT("NAZIV_", name_of(r));
    }
    ASSERT_TRUE(rt::INDEX_ON("NAZIV_", "T"));
    rt::DBCLOSEAREA();
}

// The entries of every record, in key order: each record's name after its first `lead`
// characters, as a program of its own may write them.
std::vector<std::pair<std::string, std::uint32_t>> entries_of(std::size_t lead = 0)
{
    std::vector<std::pair<std::string, std::uint32_t>> e;
    for (std::uint32_t r = 1; r <= RECORDS; ++r)
        e.push_back({name_of(r).substr(0, lead) + name_of(r), r});
    return e;
}

// Where item i of the NTX page at `page` lies in the file.
std::size_t item(const ntx_test::Bytes& b, std::size_t page, std::size_t i) { return page + ntx_test::u16(b, page + 2 + 2 * i); }

// The first leaf in key order: down the leftmost subtrees from the root.
std::size_t first_leaf(const ntx_test::Bytes& b)
{
    std::size_t page = ntx_test::u32(b, 4);
    while (ntx_test::u32(b, item(b, page, 0)) != 0)
        page = ntx_test::u32(b, item(b, page, 0));
    return page;
}

// Damages of T.NTX that leave its size and its tree's shape as they are. The header's change
// counter moves, as with any change of the file.
using Damage = void (*)(ntx_test::Bytes&);

void record_without_entry(ntx_test::Bytes& b)   // record 5's entry points at record 7
{
    for (std::size_t page = 1024; page < b.size(); page += 1024)
        for (std::size_t i = 0; i < ntx_test::u16(b, page); ++i)
            if (ntx_test::u32(b, item(b, page, i) + 4) == 5)
                ntx_test::set32(b, item(b, page, i) + 4, 7);
}

void swapped_in_leaf(ntx_test::Bytes& b)   // the first two entries of a leaf trade places
{
    const std::size_t leaf = first_leaf(b);
    const std::size_t ks = ntx_test::u16(b, 14);
    std::swap_ranges(b.begin() + long(item(b, leaf, 0) + 4), b.begin() + long(item(b, leaf, 0) + 8 + ks),
                     b.begin() + long(item(b, leaf, 1) + 4));
}

void above_the_page_above(ntx_test::Bytes& b)   // a leaf's last key sorts after the entry right of the leaf
{
    const std::size_t leaf = first_leaf(b);
    ntx_test::set_text(b, item(b, leaf, ntx_test::u16(b, leaf) - 1) + 8, "K9999");
}

void damage_index(Damage damage)
{
    ntx_test::Bytes b = ntx_test::read_bytes("T.NTX");
    damage(b);
    ntx_test::set16(b, 2, ntx_test::u16(b, 2) + 1);
    ntx_test::write_bytes("T.NTX", b, b.size());
}

// Every record found by its name through the open index.
int records_sought_wrong()
{
    int wrong = 0;
    for (std::uint32_t r = 1; r <= RECORDS; ++r)
        if (!rt::DBSEEK(name_of(r)) || rt::RECNO() != r)
            ++wrong;
    return wrong;
}

// The index is refused in shared use, with `said` in the message, then built anew in
// exclusive use, after which it fits the table and opens in shared use as it is.
void refused_shared_rebuilt_exclusive(const std::string& said)
{
    ASSERT_TRUE(rt::USE("T"));
    EXPECT_FALSE(rt::SET_INDEX({"T"}));
    EXPECT_NE(rt::last_error().find(said + "; treba ga napraviti ponovo"), std::string::npos) << rt::last_error();
    EXPECT_NE(rt::last_error().find("T.NTX"), std::string::npos) << rt::last_error();
    rt::DBCLOSEAREA();

    ASSERT_TRUE(rt::USE("T", {.alias = "", .shared = false}));
    ASSERT_TRUE(rt::SET_INDEX({"T"})) << rt::last_error();
    EXPECT_EQ(records_sought_wrong(), 0);
    rt::DBCLOSEAREA();
    EXPECT_EQ(rt::ntx_verify("T.NTX"), RECORDS);
    EXPECT_EQ(rt::NtxFile::open("T.NTX")->key_length(), 20);

    const std::string rebuilt = read_file("T.NTX");
    ASSERT_TRUE(rt::USE("T"));
    EXPECT_TRUE(rt::SET_INDEX({"T"})) << rt::last_error();
    EXPECT_EQ(records_sought_wrong(), 0);
    rt::DBCLOSEAREA();
    EXPECT_EQ(read_file("T.NTX"), rebuilt);
}

} // namespace

TEST_F(IndexOpen, DamageInTheTreeIsBuiltAnewExclusiveAndRefusedShared)
{
    const struct {
        const char* what;
        Damage damage;
        const char* said;
    } cases[] = {
        {"a record without an entry, another record's entry twice", record_without_entry,
         "(300 ključeva, 300 slogova)"},
        {"two entries of a leaf swapped", swapped_in_leaf, "(ključevi nisu po redu)"},
        {"a leaf's key above the entry that follows the leaf", above_the_page_above, "(ključevi nisu po redu)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        make_indexed_table();
        damage_index(c.damage);
        refused_shared_rebuilt_exclusive(c.said);
    }
}

TEST_F(IndexOpen, KeysOfAnotherLengthThanTheExpressionGivesAreBuiltAnewExclusiveAndRefusedShared)
{
    for (const int len : {25, 12}) {
        SCOPED_TRACE(len);
        make_indexed_table();
        rt::NtxFile::create("T.NTX", "NAZIV_", len, 0, entries_of());
        ASSERT_EQ(rt::ntx_verify("T.NTX"), RECORDS);   // a whole tree in key order
        refused_shared_rebuilt_exclusive("(\"NAZIV_\" daje 20 znakova, ključevi indeksa imaju " + std::to_string(len) + ")");
    }
}

// Indexes that fit: the one INDEX ON wrote, and one of another program on a key cut to each
// record's text, whose length no blank record tells; both modes take them unchanged.
TEST_F(IndexOpen, IndexesThatFitTheTableAreTakenAsTheyAre)
{
    make_indexed_table();
    for (const bool peer : {false, true}) {
        SCOPED_TRACE(peer ? "a key with TRIM, 23 bytes long" : "as INDEX ON wrote it");
        if (peer)
            rt::NtxFile::create("T.NTX", "LEFT(NAZIV_,3)+TRIM(NAZIV_)", 23, 0, entries_of(3));
        const std::string before = read_file("T.NTX");
        for (const bool shared : {true, false}) {
            ASSERT_TRUE(rt::USE("T", {.alias = "", .shared = shared}));
            EXPECT_TRUE(rt::SET_INDEX({"T"})) << rt::last_error();
            rt::DBGOTOP();
            EXPECT_EQ(rt::RECNO(), 1u);
            rt::DBCLOSEAREA();
            EXPECT_EQ(read_file("T.NTX"), before) << (shared ? "shared" : "exclusive");
        }
    }
}
