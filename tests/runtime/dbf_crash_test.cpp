// A process killed at any moment of an append, replace, pack or zap leaves a table that
// opens and holds every record committed before. A child works on a table in a loop and
// reports each committed step through a pipe; the parent kills it once it has reported a
// pseudo-random number of steps (fixed seed), opens the table and compares it with a model of
// the reported steps.
#include "test_dbf_support.h"
#include "test_kill_support.h"
#include "support/file_size_limit.h"

#include <random>

#include "runtime/text.h"

using namespace dbf_test;

namespace {

struct Rec {
    int id = 0;
    int v = 0;
    bool operator==(const Rec&) const = default;
};

struct Model {
    std::vector<Rec> recs;
    int next_id = 1;
};

std::string text_of(const Rec& r)
{
    std::string t;
    while (rt::LEN(t) < 60)
        t += "id=" + std::to_string(r.id) + " v=" + std::to_string(r.v) + " čšž ";
    return rt::LEFT(t, 60);
}

void write_rec(const Rec& r)
{
    rt::FIELDPUT("ID_", double(r.id));
    rt::FIELDPUT("V_", double(r.v));
    rt::FIELDPUT("TXT_", text_of(r));
}

rt::Structure crash_structure() { return {{"ID_", 'N', 10, 0}, {"V_", 'N', 6, 0}, {"TXT_", 'C', 60, 0}}; }

// One step of the work, on the model and (when real) on the table of the current area.
void step(Model& m, std::mt19937& g, bool exclusive, bool real)
{
    int kind = static_cast<int>(g() % 100);
    if (!exclusive && kind >= 90)
        kind = 0;          // pack and zap need exclusive use
    if (m.recs.empty() && kind >= 60 && kind < 90)
        kind = 0;          // nothing to replace
    if (kind < 60) {       // append
        const Rec r{m.next_id++, 0};
        m.recs.push_back(r);
        if (real) {
            if (!rt::DBAPPEND())
                throw rt::Error(rt::last_error());
            write_rec(r);
            rt::DBCOMMIT();
            rt::DBUNLOCK();
        }
    } else if (kind < 90) {   // replace in place
        const std::size_t i = g() % m.recs.size();
        Rec& r = m.recs[i];
        ++r.v;
        if (real) {
            rt::DBGOTO(static_cast<std::uint32_t>(i + 1));
            if (!rt::RLOCK())
                throw rt::Error("lock");
            write_rec(r);
            rt::DBCOMMIT();
            rt::DBUNLOCK();
        }
    } else if (kind < 97) {   // delete every third and pack
        std::vector<Rec> kept;
        for (std::size_t i = 0; i < m.recs.size(); ++i) {
            if (m.recs[i].id % 3 != 0) {
                kept.push_back(m.recs[i]);
                continue;
            }
            if (real) {
                rt::DBGOTO(static_cast<std::uint32_t>(i + 1));
                rt::DBDELETE();
            }
        }
        m.recs = kept;
        if (real && !rt::PACK())
            throw rt::Error(rt::last_error());
    } else {                  // zap
        m.recs.clear();
        if (real && !rt::ZAP())
            throw rt::Error(rt::last_error());
    }
}

// The table of the current area: every record whole and matching the model after k or
// after k + 1 steps (the step in flight when the child died), a blank appended record
// at the end allowed.
::testing::AssertionResult matches(const std::vector<Model>& states)
{
    std::vector<Rec> got;
    bool blank_seen = false;
    for (rt::DBGOTO(1); !rt::EOF_(); rt::DBSKIP()) {
        const Rec r{int(rt::as_number(rt::FIELDGET("ID_"))), int(rt::as_number(rt::FIELDGET("V_")))};
        const std::string txt = rt::as_text(rt::FIELDGET("TXT_"));
        if (r.id == 0 && rt::ALLTRIM(txt).empty()) {
            if (blank_seen)
                return ::testing::AssertionFailure() << "two blank records";
            blank_seen = true;
            continue;
        }
        if (blank_seen)
            return ::testing::AssertionFailure() << "a blank record before record " << rt::RECNO();
        if (txt != text_of(r))
            return ::testing::AssertionFailure() << "torn record " << rt::RECNO() << ": " << txt;
        got.push_back(r);
    }
    for (const Model& m : states)
        if (got == m.recs)
            return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "table holds " << got.size() << " records, the model "
                                         << states.front().recs.size();
}

class DbfCrash : public TableTest {};

} // namespace

// The kill is placed on the child's own progress, never on a clock: the parent waits until
// the child has reported a chosen number of steps, lets it run on for a chosen number of
// spins of its own (so kills land at varied points of the next step), then kills it.
TEST_F(DbfCrash, KilledWriterLeavesEveryCommittedRecord)
{
    std::mt19937 timing(20260301);
    const int rounds = 40;
    int killed_mid_work = 0;
    for (int round = 0; round < rounds; ++round) {
        const bool exclusive = round % 2 == 0;
        const unsigned seed = 1000u + static_cast<unsigned>(round);
        const std::uint32_t target = 1 + timing() % 40;
        const unsigned spins = timing() % 20000;
        ASSERT_TRUE(rt::DBCREATE("KILL", crash_structure()));

        const kill_test::Killed run = kill_test::kill_after(target, spins, [&](const auto& report) {
            std::mt19937 g(seed);
            Model m;
            if (!rt::USE("KILL", {.alias = "", .shared = !exclusive}))
                ::_exit(3);
            for (std::uint32_t k = 1;; ++k) {
                step(m, g, exclusive, true);
                report(k);
            }
        });
        ASSERT_TRUE(run.by_signal) << "the child stopped on its own, code " << run.exit_code;
        const std::uint32_t k = run.steps;

        std::mt19937 g(seed);
        std::vector<Model> states(2);
        for (std::uint32_t i = 0; i < k; ++i)
            step(states[0], g, exclusive, false);
        states[1] = states[0];
        step(states[1], g, exclusive, false);

        ASSERT_TRUE(rt::USE("KILL", {.alias = "", .shared = false})) << rt::last_error();
        EXPECT_TRUE(matches(states)) << "round " << round << " after " << k << " steps";
        if (k >= target)
            ++killed_mid_work;
        rt::DBCLOSEALL();
    }
    EXPECT_EQ(killed_mid_work, rounds);   // every kill came after the chosen steps, mid-work
}

// A rewrite of a record that crosses a page boundary of the file, killed in the middle: the
// system stops copying a write between two pages, so without care the record is left half
// new, half old. Long records (most cross a boundary) are rewritten whole, every field with
// the same stamp; after each kill every record holds one stamp throughout.
TEST_F(DbfCrash, KilledRewriterLeavesNoTornRecord)
{
    rt::Structure s;
    for (int f = 0; f < 12; ++f)
        s.push_back({"T" + std::to_string(f), 'C', 250, 0});
    ASSERT_TRUE(rt::DBCREATE("TORN", s));
    ASSERT_TRUE(rt::USE("TORN", {.alias = "", .shared = false}));
    for (int r = 0; r < 8; ++r) {
        ASSERT_TRUE(rt::DBAPPEND());
        for (int f = 1; f <= 12; ++f)
            rt::FIELDPUT(f, std::string("0"));
    }
    rt::DBCLOSEAREA();

    std::mt19937 timing(4096);
    const int rounds = 120;
    int torn = 0;
    for (int round = 0; round < rounds; ++round) {
        const std::uint32_t target = 1 + timing() % 20;
        const unsigned spins = timing() % 5000;
        const bool exclusive = round % 2 == 0;
        const kill_test::Killed run = kill_test::kill_after(target, spins, [&](const auto& report) {
            if (!rt::USE("TORN", {.alias = "", .shared = !exclusive}))
                ::_exit(3);
            for (std::uint32_t k = 1;; ++k) {
                rt::DBGOTO(1 + k % 8);
                if (!rt::RLOCK())
                    ::_exit(4);
                const std::string stamp = std::to_string(round * 100000 + static_cast<int>(k));
                for (int f = 1; f <= 12; ++f)
                    rt::FIELDPUT(f, stamp);
                rt::DBCOMMIT();
                rt::DBUNLOCK();
                report(k);
            }
        });
        ASSERT_TRUE(run.by_signal) << "the child stopped on its own, code " << run.exit_code;
        ASSERT_GE(run.steps, target);

        ASSERT_TRUE(rt::USE("TORN", {.alias = "", .shared = round % 3 != 0})) << rt::last_error();
        for (rt::DBGOTO(1); !rt::EOF_(); rt::DBSKIP()) {
            const rt::Value first = rt::FIELDGET(1);
            for (int f = 2; f <= 12; ++f)
                if (rt::FIELDGET(f) != first) {
                    ++torn;
                    ADD_FAILURE() << "round " << round << ": record " << rt::RECNO() << " torn at field " << f;
                    break;
                }
        }
        rt::DBCLOSEAREA();
    }
    EXPECT_EQ(torn, 0);
}

namespace {

// KEYS.DBF with `n` records whose TXT_ keys are all different, in shuffled order.
void keyed_table(int n)
{
    ASSERT_TRUE(rt::DBCREATE("KEYS", crash_structure()));
    ASSERT_TRUE(rt::USE("KEYS", {.alias = "", .shared = false}));
    for (int i = 0; i < n; ++i) {
        ASSERT_TRUE(rt::DBAPPEND());
        write_rec({1 + (i * 7919) % n, i % 7});
    }
    rt::DBCLOSEAREA();
}

// The index of the current area, in its order: every record once, keys ascending.
::testing::AssertionResult whole_index(std::uint32_t records)
{
    std::uint32_t seen = 0;
    std::string last;
    for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP()) {
        const std::string key = rt::as_text(rt::FIELDGET("TXT_"));
        if (seen > 0 && key < last)
            return ::testing::AssertionFailure() << "key out of order at record " << rt::RECNO();
        last = key;
        ++seen;
    }
    if (seen != records)
        return ::testing::AssertionFailure() << seen << " entries for " << records << " records";
    return ::testing::AssertionSuccess();
}

} // namespace

// An index of a table in exclusive use is written over its old file. A build that fails once
// the header was cleared (here: the file may not grow past a limit) leaves a file that no open
// takes for an index; the next build over it is whole.
TEST_F(DbfCrash, IndexWrittenOverItsFileAndCutShortIsRefusedThenBuiltAgain)
{
    keyed_table(20);
    ASSERT_TRUE(rt::USE("KEYS", {.alias = "", .shared = false}));
    ASSERT_TRUE(rt::INDEX_ON("TXT_", "KEYS"));
    rt::DBCLOSEAREA();
    const std::uintmax_t small = fs::file_size("KEYS.NTX");
    ASSERT_TRUE(rt::USE("KEYS", {.alias = "", .shared = false}));
    for (int i = 21; i <= 3000; ++i) {
        ASSERT_TRUE(rt::DBAPPEND());
        write_rec({i, 0});
    }
    rt::DBCOMMIT();
    {
        const test_support::FileSizeLimit limit(small + 40 * 1024);
        EXPECT_FALSE(rt::INDEX_ON("TXT_", "KEYS"));
    }
    rt::DBCLOSEAREA();
    ASSERT_GT(fs::file_size("KEYS.NTX"), small);   // written over, past the old end
    for (const bool shared : {true, false}) {
        ASSERT_TRUE(rt::USE("KEYS", {.alias = "", .shared = shared}));
        EXPECT_FALSE(rt::SET_INDEX({"KEYS"})) << (shared ? "shared" : "exclusive");
        EXPECT_NE(rt::last_error().find("Oštećen"), std::string::npos) << rt::last_error();
        rt::DBCLOSEAREA();
    }
    ASSERT_TRUE(rt::USE("KEYS", {.alias = "", .shared = false}));
    ASSERT_TRUE(rt::INDEX_ON("TXT_", "KEYS")) << rt::last_error();
    EXPECT_TRUE(whole_index(3000));
    EXPECT_TRUE(rt::DBSEEK(text_of({1234, 0})));
    EXPECT_EQ(rt::as_number(rt::FIELDGET("ID_")), 1234);
    rt::DBCLOSEAREA();
    ASSERT_TRUE(rt::USE("KEYS", {.alias = "", .shared = true}));
    ASSERT_TRUE(rt::SET_INDEX({"KEYS"})) << rt::last_error();
    EXPECT_TRUE(whole_index(3000));
}

// A program killed while it builds an index over an exclusive table, at varied points of the
// build: the file left behind is either a whole index of the table or refused by every open,
// never a tree of wrong entries, and the next build over it is whole. The builds alternate
// between two keys of different lengths, so an old file and a new one differ in every page.
TEST_F(DbfCrash, KilledIndexBuildLeavesAWholeIndexOrOneThatIsRefused)
{
    keyed_table(20000);
    std::mt19937 timing(77);
    const int rounds = 30;
    int refused = 0;
    for (int round = 0; round < rounds; ++round) {
        const std::uint32_t target = 1 + timing() % 4;
        const unsigned spins = timing() % 3000000;
        const kill_test::Killed run = kill_test::kill_after(target, spins, [&](const auto& report) {
            if (!rt::USE("KEYS", {.alias = "", .shared = false}))
                ::_exit(3);
            for (std::uint32_t k = 1;; ++k) {
                if (!rt::INDEX_ON(k % 2 == 0 ? "TXT_" : "LEFT(TXT_,40)", "KEYS"))
                    ::_exit(4);
                report(k);
            }
        });
        ASSERT_TRUE(run.by_signal) << "the child stopped on its own, code " << run.exit_code;

        ASSERT_TRUE(rt::USE("KEYS", {.alias = "", .shared = round % 2 == 0})) << rt::last_error();
        if (rt::SET_INDEX({"KEYS"})) {
            EXPECT_TRUE(whole_index(20000)) << "round " << round;
        } else {
            ++refused;
            EXPECT_NE(rt::last_error().find("Oštećen"), std::string::npos) << "round " << round << ": " << rt::last_error();
        }
        rt::DBCLOSEAREA();
        ASSERT_TRUE(rt::USE("KEYS", {.alias = "", .shared = false}));
        ASSERT_TRUE(rt::INDEX_ON("TXT_", "KEYS")) << rt::last_error();
        EXPECT_TRUE(whole_index(20000)) << "round " << round;
        rt::DBCLOSEAREA();
    }
    RecordProperty("refused", refused);
}
