// The data folder's work lock: another program's hold is waited for as long as it lasts, with a
// box that says what is waited for; work nested in work takes it again; a table that has its
// structure by the time the lock is held is not rebuilt.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/folder_work_lock.h"
#include "app/structure_update.h"
#include "app/table_swap.h"
#include "platform/osnovka/messages.h"
#include "runtime/error.h"
#include "support/app_fixture.h"
#include "support/folder_holder.h"
#include "support/log_watch.h"

namespace {

namespace fs = std::filesystem;
using app_test::make_table;
using app_test::parse_structure;

using test_support::LogWatch;

std::string file_text(const char* name)
{
    std::ifstream in(name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class FolderWorkLock : public app_test::DataFolderTest {};

// What the other program does is read from the names it works through; the box names it and the
// folder, says it may be closed, and the lock is taken once the other lets go (never before).
TEST_F(FolderWorkLock, AHoldOfAnotherProgramIsWaitedForWithABoxThatSaysWhatFor)
{
    const struct {
        const char* name;
        std::vector<const char*> files;
        const char* said;
    } cases[] = {
        {"shift change", {"SMENA.NEW"}, "Drugi program menja smenu u folderu podataka:"},
        {"year generation", {"GENERISANJE.TXT", "KUPON2.GEN", "SMENA.OLD"}, "Drugi program formira poslovnu godinu"},
        {"structure update", {"RADNICI.NEW", "RADNICI.XXX"}, "Drugi program menja strukturu tabele RADNICI.DBF"},
        {"nothing of it yet", {}, "Drugi program menja tabele"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const fs::directory_entry& e : fs::directory_iterator("."))
            fs::remove(e.path());
        for (const char* f : c.files)
            std::ofstream(f) << "x";
        script_.reset();
        script_ = std::make_unique<gui::Script>();
        app_test::OtherHolder other(data_.string());
        ASSERT_TRUE(other.holding());
        LogWatch watch("wait-open", [&] { other.let_go(); });
        std::ostream log(&watch);
        script().set_log(&log);
        {
            const app::FolderWorkLock lock;
            EXPECT_TRUE(app_test::held_for_others(data_));
        }
        EXPECT_FALSE(app_test::held_for_others(data_));
        script().set_log(nullptr);
        ASSERT_EQ(script().boxes().size(), 2u) << watch.all;
        const gui::BoxRecord& box = script().boxes()[0];
        EXPECT_EQ(box.kind, gui::BoxKind::WaitOpen);
        EXPECT_EQ(box.title, "ČEKANJE NA DRUGI PROGRAM");
        EXPECT_NE(box.text().find(c.said), std::string::npos) << box.text();
        EXPECT_NE(box.text().find(data_.string()), std::string::npos) << box.text();
        EXPECT_NE(box.text().find("Ovaj prozor možete zatvoriti: program se tada završava"), std::string::npos)
            << box.text();
        EXPECT_EQ(script().boxes()[1].kind, gui::BoxKind::WaitClose);
    }
}

// Work inside work (a structure update within a generation) takes the lock again at once, and
// the lock stays until the outer work ends; a lock nobody else holds shows no box.
TEST_F(FolderWorkLock, NestedWorkTakesItAgainAndItStaysUntilTheOuterEnds)
{
    {
        const app::FolderWorkLock outer;
        {
            const app::FolderWorkLock inner;
            EXPECT_TRUE(app_test::held_for_others(data_));
            EXPECT_FALSE(app::folder_work_going_on()) << "its own hold is no other program's work";
        }
        EXPECT_TRUE(app_test::held_for_others(data_));
    }
    EXPECT_FALSE(app_test::held_for_others(data_));
    EXPECT_TRUE(script().boxes().empty());
}

// A box raised while the lock is held (an error of the work) waits for nobody's operator under
// it: it is shown once the lock is let go, every lock taken holding its boxes so.
TEST_F(FolderWorkLock, ABoxRaisedUnderTheLockIsShownOnceItIsLetGo)
{
    bool held_while_shown = true;
    LogWatch watch("NEDOVRŠENO", [&] { held_while_shown = app_test::held_for_others(data_); });
    std::ostream log(&watch);
    script().set_log(&log);
    {
        const app::FolderWorkLock lock;
        osnovka::C__GRESKA("NEDOVRŠENO FORMIRANJE ARHIVE", "NEDOVRŠENO", "", "G3");
        EXPECT_TRUE(script().boxes().empty()) << "shown under the lock";
    }
    script().set_log(nullptr);
    ASSERT_EQ(script().boxes().size(), 1u) << watch.all;
    EXPECT_FALSE(held_while_shown);
}

// Programs started together each found the table in need of a rebuild before any held the
// lock: the one that gets the lock after another rebuilt it finds the structure in place and
// leaves the table and its copy of the old layout as they are.
TEST_F(FolderWorkLock, ATableRebuiltMeanwhileIsNotRebuiltAgain)
{
    const rt::Structure old_list = parse_structure("NAZIV_ C 20 0");
    const rt::Structure new_list = parse_structure("NAZIV_ C 20 0; KOL_ N 8 2");
    make_table("ROBA.DBF", old_list, {{std::string("STARA")}});
    ASSERT_TRUE(app::STRUCTURE_UPDATE("ROBA.DBF", new_list, "DBFNTX"));
    struct stat rebuilt {}, copy {};
    ASSERT_EQ(::stat("ROBA.DBF", &rebuilt), 0);
    ASSERT_EQ(::stat("ROBA.XXX", &copy), 0);
    const std::string old_bytes = file_text("ROBA.XXX");

    ASSERT_TRUE(app::STRUCTURE_UPDATE("ROBA.DBF", new_list, "DBFNTX"));
    struct stat after {};
    ASSERT_EQ(::stat("ROBA.DBF", &after), 0);
    EXPECT_EQ(after.st_ino, rebuilt.st_ino) << "rebuilt a second time";
    EXPECT_EQ(file_text("ROBA.XXX"), old_bytes) << "the copy of the old layout was replaced";
    EXPECT_FALSE(fs::exists("ROBA.NEW"));
}

// The lock file removed (a clean-up of lock files, a restore) while the lock is held, or
// replaced by the one another program's start made and locks: the lock protects nothing from
// then on, and a swap under it is refused before its first write, the tables left as they were.
TEST_F(FolderWorkLock, ALockFileRemovedOrReplacedWhileHeldStopsTheSwapBeforeItWrites)
{
    const rt::Structure list = parse_structure("NAZIV_ C 20 0");
    const struct {
        const char* name;
        bool another_takes_it;
    } cases[] = {
        {"removed", false},
        {"replaced by another program's start", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make_table("ROBA.DBF", list, {{std::string("STARA")}});
        make_table("ROBA.NEW", list, {{std::string("NOVA")}});
        const std::string old_bytes = file_text("ROBA.DBF");
        {
            const app::FolderWorkLock lock;
            EXPECT_TRUE(app::work_lock_still_held());
            ASSERT_TRUE(fs::remove("KUPON.LCK"));
            std::unique_ptr<app_test::OtherHolder> other;
            if (c.another_takes_it) {
                other = std::make_unique<app_test::OtherHolder>(data_.string());
                ASSERT_TRUE(other->holding()) << "the start beside it locks the new file";
            }
            EXPECT_FALSE(app::work_lock_still_held());
            EXPECT_NE(rt::last_error().find("DATOTEKA ZA ZAKLJUČAVANJE JE UKLONJENA ILI ZAMENJENA"), std::string::npos)
                << rt::last_error();
            EXPECT_FALSE(app::SWAP_IN_TABLE("ROBA.NEW", "ROBA.DBF", "ROBA.XXX"));
            EXPECT_NE(rt::last_error().find("UKLONJENA ILI ZAMENJENA"), std::string::npos) << rt::last_error();
        }
        EXPECT_EQ(file_text("ROBA.DBF"), old_bytes);
        EXPECT_TRUE(fs::exists("ROBA.NEW"));
        EXPECT_FALSE(fs::exists("ROBA.XXX"));
        fs::remove("ROBA.NEW");
        // The next work takes the lock on the file at the name.
        {
            const app::FolderWorkLock lock;
            EXPECT_TRUE(app::work_lock_still_held());
            EXPECT_TRUE(app_test::held_for_others(data_));
        }
    }
}

// The lock file removed while this program waits for another's hold: once that hold ends, the
// lock is taken on the file at the name (made anew), where a program starting now meets it,
// never on the removed one alone.
TEST_F(FolderWorkLock, ALockFileRemovedWhileWaitedForIsTakenOnTheFileAtTheName)
{
    app_test::OtherHolder other(data_.string());
    ASSERT_TRUE(other.holding());
    LogWatch watch("wait-open", [&] {
        fs::remove("KUPON.LCK");
        other.let_go();
    });
    std::ostream log(&watch);
    script().set_log(&log);
    {
        const app::FolderWorkLock lock;
        EXPECT_TRUE(fs::exists("KUPON.LCK"));
        EXPECT_TRUE(app::work_lock_still_held());
        EXPECT_TRUE(app_test::held_for_others(data_)) << "a start now would not meet the lock";
    }
    script().set_log(nullptr);
    EXPECT_FALSE(app_test::held_for_others(data_));
}

} // namespace
