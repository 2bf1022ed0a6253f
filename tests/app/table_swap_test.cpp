// A table swap killed right before its rename, and what the next swap of that table does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "app/shift_table.h"
#include "app/structure_update.h"
#include "app/table_open.h"
#include "app/table_swap.h"
#include "registers/workers/workers_table.h"
#include "runtime/files.h"
#include "runtime/test_kill_support.h"
#include "runtime/text.h"
#include "support/app_fixture.h"
#include "support/busy_budget.h"
#include "support/folder_holder.h"
#include "support/held_until_tried.h"
#include "support/log_watch.h"

namespace {

namespace fs = std::filesystem;
using app_test::make_table;
using app_test::parse_structure;
using app_test::read_rows;
using app_test::structure_of;

class TableSwap : public app_test::DataFolderTest {};

std::string bytes_of(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Swaps `fresh` in for `target` in a child that reports from inside the swap, right before
// its rename, and is killed there: the old table then stands under its own name and under
// `keep_as`, the fresh one beside them.
void kill_before_rename(const std::string& fresh, const std::string& target, const std::string& keep_as)
{
    const kill_test::Killed run = kill_test::kill_after(1, 0, [&](const auto& report) {
        app::SWAP_IN_TABLE(fresh, target, keep_as, [&] {
            report(1);
            for (;;)
                ::pause();
            return true;
        });
    });
    ASSERT_TRUE(run.by_signal && run.steps == 1) << run.exit_code;
    std::error_code ec;
    ASSERT_TRUE(fs::equivalent(target, keep_as, ec));
    ASSERT_TRUE(rt::FILE_EXISTS(fresh));
}

const char* const kOld = "NAZIV_ C 20 0; KOL_ N 8 2";
const char* const kNew = "NAZIV_ C 30 0; KOL_ N 8 2; NOVO_ C 5 0";

// The shift table and a structure update, each stopped right before the rename of its swap:
// the next run of the same operation puts its table in place (no box), leaves neither the
// fresh table nor the old one's second name behind when it removes them, and the run after
// it is an ordinary one.
TEST_F(TableSwap, ASwapKilledBeforeItsRenameIsDoneByTheNextRun)
{
    make_table("RADNICI.DBF", registers::workers::RADNICI_STRUCTURE(),
               {{1.0, std::string("0000000000017"), std::string("Prvi A"), rt::Date(), 0.0, std::string(), false,
                 std::string(), std::string("R"), std::string("A")}});
    const struct {
        const char* name;
        std::function<void()> before;   // the table as it stood, and a fresh one beside it
        const char* fresh;
        const char* target;
        const char* keep_as;
        std::function<bool()> run;        // the operation that swaps the table again
        std::function<void()> check;      // the table after it
        const char* left_over;            // what the operation itself removes after its swap
    } cases[] = {
        {"shift table",
         [] {
             ASSERT_TRUE(app::SMENA_DBF(2, std::string("A")));
             ASSERT_TRUE(rt::FILE_COPY("SMENA.DBF", "SHIFT2.DBF") > 0);
             ASSERT_TRUE(app::SMENA_DBF(1, std::string("A")));
             ASSERT_TRUE(rt::FRENAME("SHIFT2.DBF", "SMENA.NEW"));
         },
         "SMENA.NEW", "SMENA.DBF", "SMENA.OLD", [] { return app::SMENA_DBF(3, std::string("A")); },
         [] {
             const auto rows = read_rows("SMENA.DBF");
             ASSERT_EQ(rows.size(), 1u);
             EXPECT_EQ(rt::as_number(rows[0][0]), 3.0);
         },
         "SMENA.OLD"},
        {"structure update",
         [] {
             make_table("ROBA.DBF", parse_structure(kOld), {{std::string("ŽICA"), 12.5}, {std::string("KONAC"), 3.0}});
             make_table("ROBA.NEW", parse_structure(kNew), {{std::string("ŽICA"), 12.5, std::string()}});
         },
         "ROBA.NEW", "ROBA.DBF", "ROBA.XXX", [] { return app::DBF_CREATE_UPDATE("ROBA.DBF", parse_structure(kNew)); },
         [] {
             EXPECT_EQ(structure_of("ROBA.DBF"), parse_structure(kNew));
             EXPECT_EQ(read_rows("ROBA.DBF").size(), 2u);
             EXPECT_EQ(structure_of("ROBA.XXX"), parse_structure(kOld));
             EXPECT_EQ(read_rows("ROBA.XXX").size(), 2u);
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        kill_before_rename(c.fresh, c.target, c.keep_as);

        const std::size_t boxes = box_texts().size();
        EXPECT_TRUE(c.run()) << rt::last_error();
        EXPECT_EQ(box_texts().size(), boxes) << box_texts().back();
        c.check();
        EXPECT_FALSE(rt::FILE_EXISTS(c.fresh));
        if (*c.left_over) {
            EXPECT_FALSE(rt::FILE_EXISTS(c.left_over));
        }
        std::error_code ec;
        EXPECT_FALSE(fs::equivalent(c.target, c.keep_as, ec));
        // The run after it is an ordinary one.
        EXPECT_TRUE(c.run()) << rt::last_error();
        EXPECT_EQ(box_texts().size(), boxes) << box_texts().back();
        c.check();
    }
}

void put(const char* file, const char* text) { std::ofstream(file, std::ios::binary | std::ios::trunc) << text; }

// Each state a swap stopped on its way leaves, where a copy was kept earlier ("older" at
// ROBA.XXX) and the old table is "old", the fresh one "new": the stopped swap finished leaves the
// fresh table in place and the old one as the copy; undone, the old table in place and the copy
// kept earlier back, byte for byte, under one name each; nothing is left beside them either way.
TEST_F(TableSwap, AStoppedSwapFinishedOrUndoneKeepsWhatWasKeptEarlier)
{
    const fs::path earlier = rt::kept_earlier_name(data_ / "ROBA.XXX");
    const char* const e = earlier.c_str();
    const struct {
        const char* name;
        std::function<void()> left;
        app::StoppedSwap finished, undone;         // what the start says it did
        const char* target_finished;               // ROBA.DBF, ROBA.XXX after a finish
        const char* kept_finished;
        const char* target_undone;                 // and after an undo
        const char* kept_undone;
    } cases[] = {
        {"the copy aside, the old table under both names",
         [&] {
             put("ROBA.DBF", "old"), put(e, "older"), put("ROBA.NEW", "new");
             ASSERT_EQ(::link("ROBA.DBF", "ROBA.XXX"), 0);
         },
         app::StoppedSwap::Finished, app::StoppedSwap::Undone, "new", "old", "old", "older"},
        {"the copy aside, the old table renamed to the copy's name (no second names)",
         [&] { put("ROBA.XXX", "old"), put(e, "older"), put("ROBA.NEW", "new"); },
         app::StoppedSwap::Finished, app::StoppedSwap::Undone, "new", "old", "old", "older"},
        {"the copy given its hidden name only",
         [&] {
             put("ROBA.DBF", "old"), put("ROBA.XXX", "older"), put("ROBA.NEW", "new");
             ASSERT_EQ(::link("ROBA.XXX", e), 0);
         },
         app::StoppedSwap::None, app::StoppedSwap::None, "old", "older", "old", "older"},
        {"after the rename, before the copy went",
         [&] { put("ROBA.DBF", "new"), put("ROBA.XXX", "old"), put(e, "older"); },
         app::StoppedSwap::None, app::StoppedSwap::None, "new", "old", "new", "old"},
    };
    for (const auto& c : cases) {
        for (const bool whole : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (whole ? ", finished" : ", undone"));
            for (const fs::directory_entry& entry : fs::directory_iterator(data_))
                fs::remove(entry.path());
            c.left();
            app::StoppedSwap done = app::StoppedSwap::None;
            ASSERT_TRUE(app::finish_stopped_swap("ROBA.NEW", "ROBA.DBF", "ROBA.XXX", whole, done)) << rt::last_error();
            EXPECT_EQ(done, whole ? c.finished : c.undone);
            EXPECT_EQ(bytes_of("ROBA.DBF"), whole ? c.target_finished : c.target_undone);
            EXPECT_EQ(bytes_of("ROBA.XXX"), whole ? c.kept_finished : c.kept_undone);
            EXPECT_FALSE(fs::exists(earlier));
            EXPECT_EQ(fs::hard_link_count("ROBA.DBF"), 1u);
            EXPECT_EQ(fs::hard_link_count("ROBA.XXX"), 1u);
            if (done != app::StoppedSwap::None) {
                EXPECT_FALSE(fs::exists("ROBA.NEW"));
            }
        }
    }
}

// A structure update killed right before its rename, over a copy an earlier update kept: the
// next start undoes it (the table is rebuilt at its next check) and the earlier copy is back.
TEST_F(TableSwap, AnUndoneSwapPutsBackTheCopyKeptEarlier)
{
    make_table("ROBA.DBF", parse_structure(kOld), {{std::string("ŽICA"), 12.5}});
    make_table("ROBA.NEW", parse_structure(kNew), {{std::string("ŽICA"), 12.5, std::string()}});
    make_table("ROBA.XXX", parse_structure(kOld), {{std::string("STARA"), 1.0}});
    const std::string table = bytes_of("ROBA.DBF");
    const std::string copy = bytes_of("ROBA.XXX");
    kill_before_rename("ROBA.NEW", "ROBA.DBF", "ROBA.XXX");
    EXPECT_TRUE(rt::KEPT_EARLIER_STANDS("ROBA.XXX"));
    app::StoppedSwap done = app::StoppedSwap::None;
    ASSERT_TRUE(app::finish_stopped_swap("ROBA.NEW", "ROBA.DBF", "ROBA.XXX", false, done)) << rt::last_error();
    EXPECT_EQ(done, app::StoppedSwap::Undone);
    EXPECT_EQ(bytes_of("ROBA.DBF"), table);
    EXPECT_EQ(bytes_of("ROBA.XXX"), copy);
    EXPECT_FALSE(rt::KEPT_EARLIER_STANDS("ROBA.XXX"));
    EXPECT_FALSE(rt::FILE_EXISTS("ROBA.NEW"));
}

// Another program reads the shift table all the while a shift is formed: the forming waits for
// it with the box naming SMENA.DBF and goes on once it lets go; given up, or its budget spent,
// the shift table stays as it was, nothing is left beside it, and the box says what to do.
TEST_F(TableSwap, AShiftFormedWhileAnotherProgramReadsTheShiftTableWaitsForIt)
{
    make_table("RADNICI.DBF", registers::workers::RADNICI_STRUCTURE(),
               {{1.0, std::string("0000000000017"), std::string("Prvi A"), rt::Date(), 0.0, std::string(), false,
                 std::string(), std::string("R"), std::string("A")}});
    ASSERT_TRUE(app::SMENA_DBF(1, std::string("A")));
    const auto left_beside = [] { return rt::FILE_EXISTS("SMENA.NEW") || rt::FILE_EXISTS("SMENA.OLD"); };
    {
        SCOPED_TRACE("let go while the box stands");
        test_support::HeldUntilTried reader("SMENA", true, 1000000);
        ASSERT_TRUE(reader.holding());
        // The folder's work lock is let go while the box stands: no other program's start waits on it.
        bool lock_held_at_box = true;
        test_support::LogWatch watch("box busy-wait", [&] {
            lock_held_at_box = app_test::held_for_others(data_);
            reader.let_go_after_tries();
        });
        std::ostream log(&watch);
        script().set_log(&log);
        EXPECT_TRUE(app::SMENA_DBF(3, std::string("A"))) << rt::last_error();
        script().set_log(nullptr);
        EXPECT_TRUE(script().boxes().empty()) << watch.all;
        ASSERT_EQ(script().waits().size(), 1u) << watch.all;
        EXPECT_EQ(script().waits()[0].lines.at(1), "SMENA.DBF (SMENA)");
        EXPECT_FALSE(lock_held_at_box) << "the wait box stood under the work lock";
        EXPECT_EQ(rt::as_number(read_rows("SMENA.DBF").at(0)[0]), 3.0);
        EXPECT_FALSE(left_beside());
    }
    const struct {
        const char* what;
        const char* budget;
        bool give_up;
    } cases[] = {
        {"given up", "600000", true},
        {"the budget spent", "1500", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const test_support::BusyBudget budget(c.budget);
        script_.reset();
        script_ = std::make_unique<gui::Script>();
        if (c.give_up)
            script().cancel(gui::kBusyWaitTitle);
        const std::string before = bytes_of("SMENA.DBF");
        test_support::HeldUntilTried reader("SMENA", true, 1000000);
        ASSERT_TRUE(reader.holding());
        EXPECT_FALSE(app::SMENA_DBF(2, std::string("A")));
        EXPECT_FALSE(reader.let_go_after_tries());
        EXPECT_EQ(bytes_of("SMENA.DBF"), before);
        EXPECT_FALSE(left_beside());
        ASSERT_EQ(script().waits().size(), 1u);
        ASSERT_EQ(script().boxes().size(), 1u);
        const std::string notice = script().boxes()[0].text();
        EXPECT_NE(notice.find("SMENA.DBF NIJE ZAMENJENA"), std::string::npos) << notice;
        EXPECT_NE(notice.find("Ništa nije promenjeno"), std::string::npos) << notice;
        EXPECT_NE(notice.find("zatvorite druge KUPON"), std::string::npos) << notice;
    }
}

// A swap going on in another program whose work lock is out of sight (its lock file replaced
// meanwhile; here it holds none): for that moment the old table stands under its own name and
// the one it is kept as, held by the swap. Neither name is told as a second name someone put
// there, and an open of the table waits for the swap as for a table held for a moment, then
// opens the table put in place. A second name nobody holds is told for what it is.
TEST_F(TableSwap, TheOldTableOfASwapWhoseLockIsOutOfSightIsNoForeignSecondName)
{
    make_table("RADNICI.DBF", parse_structure(kOld));
    make_table("RADNICI.NEW", parse_structure(kNew));
    int report[2], go[2];
    ASSERT_EQ(::pipe(report), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t swap = ::fork();
    if (swap == 0) {
        const bool done = app::SWAP_IN_TABLE("RADNICI.NEW", "RADNICI.DBF", "RADNICI.XXX", [&] {
            char c = 's';
            (void)!::write(report[1], &c, 1);
            (void)!::read(go[0], &c, 1);
            return true;
        });
        ::_exit(done ? 0 : 1);
    }
    char c = 0;
    ASSERT_EQ(::read(report[0], &c, 1), 1);
    std::error_code ec;
    ASSERT_TRUE(fs::equivalent("RADNICI.DBF", "RADNICI.XXX", ec));
    EXPECT_EQ(app::planted_at("RADNICI.XXX"), "");
    EXPECT_EQ(app::planted_at("RADNICI.DBF"), "");
    test_support::LogWatch watch("box busy-wait", [&] { (void)!::write(go[1], "g", 1); });
    std::ostream log(&watch);
    script().set_log(&log);
    EXPECT_TRUE(app::USE_OR_NOTICE("RADNICI", "RADNICI", true, "LISTA PROIZVODNIH RADNIKA")) << watch.all;
    script().set_log(nullptr);
    (void)!::write(go[1], "g", 1);
    int status = -1;
    ::waitpid(swap, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(rt::DBSTRUCT(), parse_structure(kNew));
    rt::DBCLOSEALL();
    EXPECT_TRUE(box_texts().empty()) << box_texts().front();
    EXPECT_EQ(app::planted_at("RADNICI.XXX"), "");

    fs::create_hard_link("RADNICI.XXX", "kopija.dbf");
    EXPECT_EQ(app::planted_at("RADNICI.XXX"), "datoteka sa 2 imena (hard link)");
    for (int* p : {report, go}) {
        ::close(p[0]);
        ::close(p[1]);
    }
}

} // namespace
