// NTX index behaviour: order (equal keys in record order), seek by prefix, cursor moves,
// updates against a model, two handles on one file, a writer killed mid-update.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <random>
#include <set>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "runtime/error.h"
#include "runtime/filelock.h"
#include "runtime/keyexpr.h"
#include "runtime/ntx.h"
#include "test_kill_support.h"
#include "test_ntx_support.h"

namespace {

using namespace ntx_test;
using Entry = std::pair<std::string, std::uint32_t>;

std::vector<Entry> walk_forward(rt::NtxFile& ntx)
{
    std::vector<Entry> out;
    for (std::uint32_t r = ntx.first(); r != 0; r = ntx.next())
        out.push_back({ntx.current_key(), r});
    return out;
}

std::vector<Entry> walk_backward(rt::NtxFile& ntx)
{
    std::vector<Entry> out;
    for (std::uint32_t r = ntx.last(); r != 0; r = ntx.prev())
        out.push_back({ntx.current_key(), r});
    return {out.rbegin(), out.rend()};
}

TEST(NtxTree, EqualKeysKeepRecordOrder)
{
    const auto p = scratch_dir() / "T.NTX";
    auto ntx = rt::NtxFile::create(p, "G0_", 1, 0, {});
    for (auto [k, r] : std::vector<Entry>{{"A", 5}, {"A", 2}, {"B", 1}, {"A", 9}, {"A", 1}, {"0", 7}})
        ntx->insert(k, r);
    const std::vector<Entry> want = {{"0", 7}, {"A", 1}, {"A", 2}, {"A", 5}, {"A", 9}, {"B", 1}};
    EXPECT_EQ(walk_forward(*ntx), want);
    EXPECT_EQ(walk_backward(*ntx), want);
    bool found = false;
    EXPECT_EQ(ntx->seek("A", found), 1u);
    EXPECT_TRUE(found);
    EXPECT_TRUE(ntx->go_to("A", 5));
    EXPECT_EQ(ntx->next(), 9u);
    EXPECT_FALSE(ntx->go_to("A", 6));
    EXPECT_FALSE(ntx->remove("A", 6));
    EXPECT_TRUE(ntx->remove("A", 2));
    EXPECT_EQ(walk_forward(*ntx), (std::vector<Entry>{{"0", 7}, {"A", 1}, {"A", 5}, {"A", 9}, {"B", 1}}));
}

// A numeric key through the whole road: values to key bytes, an index in numeric order,
// seeks with numbers.
TEST(NtxTree, NumericKeysInNumericOrder)
{
    const double values[] = {12.5, -3, 0, -12.25, 7, -0.5, 1000, -1000, 0.25, 3};
    std::vector<Entry> entries;
    for (std::uint32_t i = 0; i < std::size(values); ++i)
        entries.push_back({rt::numeric_key(values[i], 8, 2), i + 1});
    std::sort(entries.begin(), entries.end());
    auto ntx = rt::NtxFile::create(scratch_dir() / "N.NTX", "MAT_QTU_", 8, 2, entries);
    std::vector<double> order;
    for (std::uint32_t r = ntx->first(); r != 0; r = ntx->next())
        order.push_back(values[r - 1]);
    EXPECT_EQ(order, (std::vector<double>{-1000, -12.25, -3, -0.5, 0, 0.25, 3, 7, 12.5, 1000}));
    bool found = false;
    EXPECT_EQ(ntx->seek(rt::seek_key(-3.0, 'N', 8, 2), found), 2u);
    EXPECT_TRUE(found);
    EXPECT_EQ(ntx->seek(rt::seek_key(-2.0, 'N', 8, 2), found), 6u);   // -0.5 comes next
    EXPECT_FALSE(found);
}

TEST(NtxTree, CreateRefusesUnsortedEntries)
{
    const auto dir = scratch_dir();
    const auto p = dir / "U.NTX";
    EXPECT_THROW(rt::NtxFile::create(p, "G0_", 1, 0, {{"B", 1}, {"A", 2}}), rt::Error);
    EXPECT_THROW(rt::NtxFile::create(p, "G0_", 1, 0, {{"A", 2}, {"A", 1}}), rt::Error);
    EXPECT_FALSE(std::filesystem::exists(p));
    // Rebuilds leave no scratch file behind, whether they succeed or are refused.
    rt::NtxFile::create(p, "G0_", 1, 0, {{"A", 1}});
    rt::NtxFile::create(p, "G0_", 1, 0, {{"B", 1}});
    EXPECT_THROW(rt::NtxFile::create(p, "G0_", 1, 0, {{"B", 1}, {"A", 2}}), rt::Error);
    EXPECT_EQ(walk_forward(*rt::NtxFile::open(p)), (std::vector<Entry>{{"B", 1}}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
}

TEST(NtxTree, SeekByPrefix)
{
    const auto p = scratch_dir() / "KUPON2.NTX";
    // "str(SMENA_)+DTOS(SMEND_)+MAS_ID_": 1 + 8 + 10 bytes.
    const std::vector<Entry> entries = {
        {"120260301M-01      ", 4}, {"120260301M-02      ", 2}, {"220260301M-01      ", 1},
        {"220260301M-01      ", 3}, {"220260302M-01      ", 5}, {"320260228M-09      ", 6}};
    auto ntx = rt::NtxFile::create(p, "str(SMENA_)+DTOS(SMEND_)+MAS_ID_", 19, 0, entries);
    struct Case {
        std::string prefix;
        std::uint32_t recno;
        bool found;
        std::string key_after;
    };
    const Case cases[] = {
        {"220260301M-01", 1, true, "220260301M-01      "},      // first of equal keys
        {"220260301", 1, true, "220260301M-01      "},
        {"1", 4, true, "120260301M-01      "},
        {"", 4, true, "120260301M-01      "},
        {"220260301M-01      and more", 1, true, "220260301M-01      "},   // cut to the key
        {"220260301M-00", 1, false, "220260301M-01      "},    // not found: on the next key
        {"220260301M-02", 5, false, "220260302M-01      "},
        {"0", 4, false, "120260301M-01      "},
        {"4", 0, false, ""},                                     // past the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        bool found = !c.found;
        EXPECT_EQ(ntx->seek(c.prefix, found), c.recno);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(ntx->current_key(), c.key_after);
    }
    bool found = false;
    ntx->seek("220260301M-01", found);
    EXPECT_EQ(ntx->next(), 3u);
    EXPECT_EQ(ntx->next(), 5u);
    EXPECT_EQ(ntx->prev(), 3u);
}

TEST(NtxTree, CursorEnds)
{
    const auto p = scratch_dir() / "E.NTX";
    auto ntx = rt::NtxFile::create(p, "X", 3, 0, {});
    EXPECT_EQ(ntx->first(), 0u);
    EXPECT_EQ(ntx->last(), 0u);
    bool found = true;
    EXPECT_EQ(ntx->seek("A", found), 0u);
    EXPECT_FALSE(found);
    ntx->insert("AAA", 1);
    ntx->insert("BBB", 2);
    EXPECT_EQ(ntx->first(), 1u);
    EXPECT_EQ(ntx->prev(), 0u);
    EXPECT_EQ(ntx->current_recno(), 0u);
    EXPECT_EQ(ntx->next(), 0u);   // off the entries the cursor stays off
    EXPECT_EQ(ntx->last(), 2u);
    EXPECT_EQ(ntx->next(), 0u);
    EXPECT_EQ(ntx->current_key(), "");
    EXPECT_THROW(ntx->insert("CCC", 0), rt::Error);
}

// Random inserts and removals with many equal keys in a tree of small pages (100-byte keys:
// 8 items a page), checked against an ordered set after every batch and after reopening.
TEST(NtxTree, UpdatesAgreeWithAModel)
{
    const auto p = scratch_dir() / "M.NTX";
    std::mt19937 rng(20260301);
    std::set<Entry> model;
    auto key_of = [](unsigned v) {
        std::string k = std::to_string(v);
        return std::string(4 - k.size(), '0') + k + std::string(96, 'x');
    };
    auto ntx = rt::NtxFile::create(p, "RNAZIV_", 100, 0, {});
    std::uint32_t next_recno = 1;
    for (int batch = 0; batch < 40; ++batch) {
        for (int op = 0; op < 100; ++op) {
            const bool grow = batch < 25 ? rng() % 4 != 0 : rng() % 3 == 0;
            if (grow || model.empty()) {
                const Entry e{key_of(rng() % 300), next_recno++};
                ntx->insert(e.first, e.second);
                model.insert(e);
            } else {
                auto it = model.begin();
                std::advance(it, rng() % model.size());
                ASSERT_TRUE(ntx->remove(it->first, it->second));
                model.erase(it);
            }
        }
        const std::vector<Entry> want(model.begin(), model.end());
        ASSERT_EQ(walk_forward(*ntx), want) << "batch " << batch;
        ASSERT_EQ(walk_backward(*ntx), want) << "batch " << batch;
        for (int s = 0; s < 10; ++s) {
            const std::string prefix = key_of(rng() % 310).substr(0, 4);
            bool found = false;
            const std::uint32_t r = ntx->seek(prefix, found);
            auto it = model.lower_bound({prefix, 0});
            ASSERT_EQ(r, it == model.end() ? 0u : it->second) << prefix;
            ASSERT_EQ(found, it != model.end() && it->first.compare(0, 4, prefix) == 0);
        }
    }
    const std::vector<Entry> want(model.begin(), model.end());
    ntx.reset();
    auto again = rt::NtxFile::open(p);
    EXPECT_EQ(walk_forward(*again), want);
    // Built in one go from the same entries, the index reads the same.
    auto built = rt::NtxFile::create(scratch_dir() / "B.NTX", "RNAZIV_", 100, 0, want);
    EXPECT_EQ(walk_forward(*built), want);
    EXPECT_EQ(walk_backward(*built), want);
}

TEST(NtxTree, BuiltIndexOfManyEntries)
{
    const auto p = scratch_dir() / "BIG.NTX";
    std::vector<Entry> entries;
    for (std::uint32_t i = 1; i <= 5000; ++i)
        entries.push_back({std::to_string(100000 + i / 3), i});
    auto ntx = rt::NtxFile::create(p, "ZUVA_", 6, 0, entries);
    EXPECT_EQ(walk_forward(*ntx), entries);
    bool found = false;
    EXPECT_EQ(ntx->seek("101000", found), 3000u);
    EXPECT_TRUE(found);
    for (std::uint32_t i = 1; i <= 5000; i += 2)
        ASSERT_TRUE(ntx->remove(entries[i - 1].first, i));
    std::vector<Entry> left;
    for (std::uint32_t i = 2; i <= 5000; i += 2)
        left.push_back(entries[i - 1]);
    EXPECT_EQ(walk_forward(*ntx), left);
}

// Two handles on one file (two work areas, or two programs): what one writes, the other
// reads on its next move.
TEST(NtxTree, SecondHandleSeesChanges)
{
    const auto p = scratch_dir() / "S.NTX";
    auto a = rt::NtxFile::create(p, "ROBS_", 5, 0, {{"00001", 1}, {"00003", 3}});
    auto b = rt::NtxFile::open(p);
    EXPECT_EQ(b->first(), 1u);
    a->insert("00002", 2);
    EXPECT_EQ(b->next(), 2u);
    EXPECT_EQ(b->next(), 3u);
    for (std::uint32_t r = 10; r < 200; ++r)   // enough to split pages under b's feet
        a->insert("00000", r);
    EXPECT_EQ(b->prev(), 2u);
    EXPECT_EQ(b->first(), 10u);
    // The entry under b's cursor goes away (or goes and comes back): b moves to its
    // neighbours all the same.
    struct Case {
        Entry gone;
        bool comes_back;
        bool forward;
        std::uint32_t lands_on;
    };
    const Case cases[] = {
        {{"00002", 2}, false, true, 3},     {{"00001", 1}, false, false, 199},
        {{"00003", 3}, false, true, 0},     {{"00000", 199}, true, true, 0},
        {{"00000", 199}, true, false, 198},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gone.first + "/" + std::to_string(c.gone.second));
        ASSERT_TRUE(b->go_to(c.gone.first, c.gone.second));
        a->remove(c.gone.first, c.gone.second);
        if (c.comes_back)
            a->insert(c.gone.first, c.gone.second);
        EXPECT_EQ(c.forward ? b->next() : b->prev(), c.lands_on);
    }
}

TEST(NtxTree, CreateRefusesAFileHeldOpen)
{
    const auto p = scratch_dir() / "H.NTX";
    rt::NtxFile::create(p, "ROBS_", 5, 0, {});
    const int fd = ::open(p.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(rt::lock_share(fd, false));
    try {
        rt::NtxFile::create(p, "ROBS_", 5, 0, {{"00001", 1}});
        ADD_FAILURE() << "created over a held file";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.file(), p.string());
    }
    rt::unlock_share(fd);
    ::close(fd);
    EXPECT_EQ(walk_forward(*rt::NtxFile::create(p, "ROBS_", 5, 0, {{"00001", 1}})), (std::vector<Entry>{{"00001", 1}}));
}

// A child process updates the index in a loop and is killed at a point of its reported
// progress; every time, the index opens and reads in key order both ways (it may miss the
// last entries: a stale index is rebuilt from its table).
TEST(NtxTree, WriterKilledMidUpdateLeavesAReadableIndex)
{
    const auto p = scratch_dir() / "KILL.NTX";
    rt::NtxFile::create(p, "RNAZIV_", 100, 0, {});
    std::mt19937 rng(7);
    for (int round = 0; round < 30; ++round) {
        const unsigned seed = rng();
        // The kill follows the writer's own progress: after a chosen number of updates it
        // reported, and a chosen number of spins of the parent's own.
        const std::uint32_t target = 1 + rng() % 200;
        const unsigned spins = rng() % 20000;
        const kill_test::Killed run = kill_test::kill_after(target, spins, [&](const auto& report) {
            auto ntx = rt::NtxFile::open(p);
            std::mt19937 r(seed);
            for (std::uint32_t i = 1;; ++i) {
                ntx->insert(std::to_string(r() % 1000) + std::string(96, 'k'), i + 10000u * static_cast<std::uint32_t>(round));
                if (r() % 3 == 0 && ntx->first() != 0)
                    ntx->remove(ntx->current_key(), ntx->current_recno());
                report(i);
            }
        });
        ASSERT_TRUE(run.by_signal) << "round " << round << ": the writer stopped by itself";
        ASSERT_GE(run.steps, target) << "round " << round << ": the writer stopped before the chosen update";
        ASSERT_NO_THROW(rt::ntx_verify(p)) << "round " << round;   // in order, both ways alike
        auto ntx = rt::NtxFile::open(p);
        // And it takes further updates.
        ntx->insert("zzz", 1);
        ASSERT_TRUE(ntx->remove("zzz", 1));
    }
}

} // namespace
