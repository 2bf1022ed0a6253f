// Index files built from a table: several keys in one pass over the records, and builds one
// after another that reuse the memory of the last one.
#include "test_dbf_support.h"

#include <algorithm>
#include <random>

#include "runtime/ntx.h"
#include "runtime/text.h"

using namespace dbf_test;

namespace {

const char* const kListKey = "str(SMENA_)+DTOS(SMEND_)+MAS_ID_";

class NtxBuild : public TableTest {
protected:
    // n tickets in lists of nine; every seventh has a blank shift number, every eleventh a
    // machine designation with a byte code page 1250 leaves undefined (both go through the
    // key evaluator).
    static void make_table(const std::string& name, int n, unsigned seed)
    {
        ASSERT_TRUE(rt::DBCREATE(name, ticket_structure()));
        ASSERT_TRUE(rt::USE(name, {.alias = "", .shared = false}));
        std::mt19937 rng(seed);
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(rt::DBAPPEND());
            if (i % 7 != 3)
                rt::FIELDPUT("SMENA_", double(1 + rng() % 3));
            rt::FIELDPUT("SMEND_", rt::Date::from_ymd(2026, 1 + int(rng() % 12), 1 + int(rng() % 28)));
            rt::FIELDPUT("MAS_ID_", i % 11 == 5 ? std::string("M\xC2\x81") : "M" + std::to_string(rng() % 20));
            rt::FIELDPUT("UUID_", "T" + std::to_string(rng()));
            rt::FIELDPUT("UUIDSMENE_", "L" + std::to_string(i / 9 * 7919 % 1000));
        }
        rt::DBCLOSEAREA();
    }

    // The index on a character field as the NTX writer makes it from entries sorted here.
    static std::string expected_file(const std::string& field, const fs::path& p)
    {
        std::vector<std::pair<std::string, std::uint32_t>> entries;
        for (std::uint32_t r = 1; r <= rt::RECCOUNT(); ++r) {
            rt::DBGOTO(r);
            entries.emplace_back(rt::PADR(rt::as_text(rt::FIELDGET(field)), 36), r);
        }
        std::sort(entries.begin(), entries.end());
        rt::NtxFile::create(p, field, 36, 0, entries);
        return read_file(p);
    }
};

} // namespace

TEST_F(NtxBuild, SeveralKeysInOnePassGiveTheFilesOfSeparateBuilds)
{
    make_table("KUPON2", 700, 1);
    ASSERT_TRUE(rt::USE("KUPON2", {.alias = "", .shared = false}));
    ASSERT_TRUE(rt::INDEX_ON({{kListKey, "KUPON2S"}, {"UUIDSMENE_", "KUPON2U"}, {"UUID_", "KUPON2T"}}))
        << rt::last_error();
    EXPECT_EQ(rt::ORDNUMBER(), 1);
    EXPECT_EQ(rt::INDEXKEY(2), "UUIDSMENE_");
    EXPECT_EQ(rt::INDEXKEY(3), "UUID_");
    const std::string together[3] = {read_file("KUPON2S.NTX"), read_file("KUPON2U.NTX"), read_file("KUPON2T.NTX")};

    // The list UUID order finds a list's first ticket; the controlling order is the first key.
    rt::ORDSETFOCUS(2);
    EXPECT_TRUE(rt::DBSEEK(std::string("L") + std::to_string(7919 % 1000)));   // tickets 10 to 18
    EXPECT_EQ(rt::RECNO(), 10u);

    ASSERT_TRUE(rt::INDEX_ON(kListKey, "ALONE_S"));
    ASSERT_TRUE(rt::INDEX_ON("UUIDSMENE_", "ALONE_U"));
    ASSERT_TRUE(rt::INDEX_ON("UUID_", "ALONE_T"));
    EXPECT_EQ(together[0], read_file("ALONE_S.NTX"));
    EXPECT_EQ(together[1], read_file("ALONE_U.NTX"));
    EXPECT_EQ(together[2], read_file("ALONE_T.NTX"));
    EXPECT_EQ(together[1], expected_file("UUIDSMENE_", "EXPECTED_U.NTX"));
    EXPECT_EQ(together[2], expected_file("UUID_", "EXPECTED_T.NTX"));
    EXPECT_EQ(rt::ntx_verify("KUPON2S.NTX"), 700u);
}

TEST_F(NtxBuild, EachBuildOfASeriesHoldsOnlyItsOwnTable)
{
    // Larger, smaller, empty and larger again: a build reuses the memory of the one before.
    // Exclusive and shared opens take turns (a shared table is read in blocks).
    const int sizes[] = {900, 4, 0, 260, 1, 700};
    for (int i = 0; i < 6; ++i) {
        const std::string name = "T" + std::to_string(i);
        make_table(name, sizes[i], 10 + i);
        ASSERT_TRUE(rt::USE(name, {.alias = "", .shared = i % 2 == 1}));
        ASSERT_TRUE(rt::INDEX_ON({{"UUID_", name + "A"}, {kListKey, name + "B"}})) << rt::last_error();
        EXPECT_EQ(rt::ntx_verify(name + "A.NTX"), std::size_t(sizes[i])) << name;
        EXPECT_EQ(rt::ntx_verify(name + "B.NTX"), std::size_t(sizes[i])) << name;
        EXPECT_EQ(read_file(name + "A.NTX"), expected_file("UUID_", name + "X.NTX")) << name;
        rt::DBCLOSEAREA();
    }
}

TEST_F(NtxBuild, AFailedBuildLeavesTheAreaWithoutOrders)
{
    make_table("KUPON2", 20, 3);
    ASSERT_TRUE(rt::USE("KUPON2", {.alias = "", .shared = false}));
    ASSERT_TRUE(rt::INDEX_ON("UUID_", "KUPON2U"));
    EXPECT_FALSE(rt::INDEX_ON({{"UUID_", "KUPON2T"}, {"NEMA_POLJA", "KUPON2X"}}));
    EXPECT_FALSE(rt::last_error().empty());
    EXPECT_EQ(rt::ORDNUMBER(), 0);
    rt::DBGOTOP();
    EXPECT_EQ(rt::RECNO(), 1u) << "natural order";
}
