// A register's table or index whose name another user took with a link (or a second name of
// another file) in a shared data folder: the list does not open, the box names the file and
// says what stands there, and the file the link leads to stays as it was.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "app/folder_lock_file.h"
#include "app/structure_update.h"
#include "app/table_open.h"
#include "support/app_fixture.h"
#include "support/folder_holder.h"
#include "support/busy_budget.h"
#include "support/held_until_tried.h"
#include "support/log_watch.h"
#include "platform/osnovka/messages.h"
#include "runtime/busy_wait.h"
#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/workarea.h"

namespace {

namespace fs = std::filesystem;

std::string bytes_of(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class TableOpen : public app_test::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        ASSERT_EQ(::chmod(data_.c_str(), 0777), 0);
        ASSERT_TRUE(rt::DBCREATE("RADNICI", {{"G0_", 'C', 1, 0}, {"RNAZIV_", 'C', 30, 0}}));
        ASSERT_TRUE(rt::USE("RADNICI", {.alias = "", .shared = false}));
        for (const char* name : {"Prvi", "Drugi"}) {
            ASSERT_TRUE(rt::DBAPPEND());
            rt::FIELDPUT("G0_", std::string("A"));
            rt::FIELDPUT("RNAZIV_", std::string(name));
        }
        ASSERT_TRUE(rt::INDEX_ON("G0_+RNAZIV_", "RADNICI"));
        rt::DBCLOSEAREA();
        // A file only root may write, of the size of an index page and more.
        victim_ = root_ / "ZRTVA.BIN";
        std::ofstream(victim_, std::ios::binary) << std::string(12692, 'z');
        ::chmod(victim_.c_str(), 0600);
    }
    std::string victim_bytes() const { return bytes_of(victim_); }
    fs::path victim_;
};

TEST_F(TableOpen, ALinkAtARegistersIndexOrTableIsRefusedWithABoxNamingIt)
{
    const struct {
        const char* what;
        const char* name;
        int (*plant)(const char*, const char*);
        const char* says;
        std::function<bool()> open;
    } cases[] = {
        {"a symbolic link at the index, the list opened", "RADNICI.NTX", ::symlink, "SIMBOLIČKA VEZA",
         [] { return app::USE_WITH_FRESH_INDEX("RADNICI", "SIFARNIK1", "G0_+RNAZIV_", "RADNICI", "RADNICI"); }},
        {"a second name at the index, the list opened", "RADNICI.NTX", ::link, "VIŠE IMENA",
         [] { return app::USE_WITH_FRESH_INDEX("RADNICI", "SIFARNIK1", "G0_+RNAZIV_", "RADNICI", "RADNICI"); }},
        {"a symbolic link at the table", "RADNICI.DBF", ::symlink, "SIMBOLIČKA VEZA",
         [] { return app::USE_OR_NOTICE("RADNICI", "RADNICI", true, "LISTA PROIZVODNIH RADNIKA"); }},
        {"a second name at the table", "RADNICI.DBF", ::link, "VIŠE IMENA",
         [] { return app::USE_OR_NOTICE("RADNICI", "RADNICI", true, "LISTA PROIZVODNIH RADNIKA"); }},
    };
    const std::string before = victim_bytes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path name = data_ / c.name;
        const fs::path kept = data_ / (std::string(c.name) + ".PRAVI");
        fs::rename(name, kept);
        ASSERT_EQ(c.plant(victim_.c_str(), name.c_str()), 0);
        const std::size_t boxes = box_texts().size();
        EXPECT_FALSE(c.open());
        ASSERT_EQ(box_texts().size(), boxes + 1);
        EXPECT_NE(box_texts().back().find(c.says), std::string::npos) << box_texts().back();
        EXPECT_NE(box_texts().back().find(c.name), std::string::npos) << box_texts().back();
        EXPECT_EQ(victim_bytes(), before) << "the file the name leads to is unchanged";
        rt::DBCLOSEALL();
        fs::remove(name);
        fs::rename(kept, name);
    }
    // The files of their own open as before.
    EXPECT_TRUE(app::USE_WITH_FRESH_INDEX("RADNICI", "SIFARNIK1", "G0_+RNAZIV_", "RADNICI", "RADNICI"));
}

// What another user may plant at a table's name in a shared folder (a pipe, a folder, a second
// name of the table made in her own home): the open is refused at once, without a wait, and
// the one box names the file, what stands there, its owner and the command that takes it
// away; it never says that another program uses the table. So does the notice of a list's
// table made anew (a kind list's KUPON0.DBF) over such a name.
TEST_F(TableOpen, APlantedTableNameIsNamedWithItsKindOwnerAndRemedy)
{
    const std::string me = ::getpwuid(::geteuid())->pw_name;
    const fs::path home = root_ / "home";
    fs::create_directories(home);
    const fs::path table = data_ / "RADNICI.DBF";
    const fs::path kept = data_ / "RADNICI.PRAVI";
    const struct {
        const char* what;
        std::function<void()> plant;
        const char* kind;
        const char* command;
    } cases[] = {
        {"a pipe", [&] { fs::rename(table, kept); ASSERT_EQ(::mkfifo(table.c_str(), 0666), 0); }, "cev (FIFO)", "\nrm -- '"},
        {"a folder", [&] { fs::rename(table, kept); fs::create_directory(table); }, "folder", "\nmv -T --no-clobber -- '"},
        {"a second name in a home", [&] { fs::create_hard_link(table, home / "moja.dbf"); }, "2 imena (hard link)",
         "-xdev -samefile '"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        script_.reset();
        script_ = std::make_unique<gui::Script>();
        c.plant();
        for (const bool shared : {true, false}) {
            EXPECT_FALSE(app::USE_OR_NOTICE("RADNICI", "RADNICI", shared, "LISTA PROIZVODNIH RADNIKA"));
            EXPECT_EQ(rt::last_error_kind(), rt::ErrorKind::Foreign) << rt::last_error();
        }
        // The list's table made anew over the name, told by the table-not-available notice.
        EXPECT_FALSE(rt::DBCREATE("RADNICI", {{"G0_", 'C', 1, 0}}));
        EXPECT_EQ(rt::last_error_kind(), rt::ErrorKind::Foreign) << rt::last_error();
        osnovka::S_NET("VRSTA KUPONA");
        EXPECT_TRUE(script().waits().empty());
        ASSERT_EQ(script().boxes().size(), 3u);
        for (const gui::BoxRecord& box : script().boxes()) {
            const std::string text = box.text();
            EXPECT_EQ(box.kind, gui::BoxKind::Error) << text;
            EXPECT_NE(text.find(table.string()), std::string::npos) << text;
            EXPECT_NE(text.find(c.kind), std::string::npos) << text;
            EXPECT_NE(text.find("vlasnik " + me), std::string::npos) << text;
            EXPECT_NE(text.find(c.command), std::string::npos) << text;
            EXPECT_EQ(text.find("KORISTI DRUGI PROGRAM"), std::string::npos) << text;
        }
        EXPECT_NE(script().boxes()[2].text().find("VRSTA KUPONA"), std::string::npos);
        if (fs::exists(kept)) {
            fs::remove(table);
            fs::rename(kept, table);
        } else {
            fs::remove(home / "moja.dbf");
        }
        EXPECT_TRUE(app::USE_OR_NOTICE("RADNICI", "RADNICI", true, "LISTA PROIZVODNIH RADNIKA"));
        rt::DBCLOSEALL();
    }
}

// A table with a second name is waited for only while another program holds the folder's work
// lock (its swap puts the table in place under a kept second name): once that program lets go
// and the second name is still there, it is no swap's, and the box names it.
TEST_F(TableOpen, ASecondNameIsWaitedForOnlyWhileAnotherProgramHoldsTheWorkLock)
{
    const fs::path other_name = root_ / "moja.dbf";
    fs::create_hard_link(data_ / "RADNICI.DBF", other_name);
    app_test::OtherHolder work(data_.string());
    ASSERT_TRUE(work.holding());
    test_support::LogWatch watch("wait-open", [&] { work.let_go(); });
    std::ostream log(&watch);
    script().set_log(&log);
    EXPECT_FALSE(app::USE_OR_NOTICE("RADNICI", "RADNICI", true, "LISTA PROIZVODNIH RADNIKA"));
    script().set_log(nullptr);
    // The lock's wait box (opened and closed), then the one box naming the second name.
    ASSERT_EQ(script().boxes().size(), 3u) << watch.all;
    EXPECT_EQ(script().boxes()[0].kind, gui::BoxKind::WaitOpen);
    EXPECT_EQ(script().boxes()[1].kind, gui::BoxKind::WaitClose);
    EXPECT_EQ(script().boxes()[2].kind, gui::BoxKind::Error);
    EXPECT_NE(script().boxes()[2].text().find("2 imena (hard link)"), std::string::npos) << script().boxes()[2].text();
    fs::remove(other_name);
    EXPECT_TRUE(app::USE_OR_NOTICE("RADNICI", "RADNICI", true, "LISTA PROIZVODNIH RADNIKA"));
    rt::DBCLOSEALL();
}

// A register opened while another program holds its table for a moment (it checks or
// rebuilds it): the open waits until it lets go, and no notice says the table is in use.
TEST_F(TableOpen, AnOpenWaitsForATableHeldForAMoment)
{
    const struct {
        const char* what;
        std::function<bool()> open;
    } cases[] = {
        {"shared", [] { return app::USE_OR_NOTICE("RADNICI", "RADNICI", true, "LISTA PROIZVODNIH RADNIKA"); }},
        {"exclusive", [] { return app::USE_OR_NOTICE("RADNICI", "RADNICI", false, "LISTA PROIZVODNIH RADNIKA"); }},
        {"with its index", [] {
             return app::USE_WITH_FRESH_INDEX("RADNICI", "SIFARNIK1", "G0_+RNAZIV_", "RADNICI", "RADNICI");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::HeldUntilTried other("RADNICI", false);
        ASSERT_TRUE(other.holding());
        EXPECT_TRUE(c.open());
        EXPECT_TRUE(other.let_go_after_tries());
        EXPECT_EQ(rt::RECCOUNT(), 2u);
        rt::DBCLOSEALL();
        EXPECT_TRUE(box_texts().empty()) << box_texts().front();
    }
}

// Another program rebuilds or puts tables in place under the folder's work lock and holds the
// table as long as that takes, longer than a moment: an open and a start's structure check wait
// for its work with the lock's box and go on once it is done, with no other box.
TEST_F(TableOpen, ATableHeldByAnotherProgramsFolderWorkIsWaitedForWithTheLocksBox)
{
    const struct {
        const char* what;
        std::function<bool()> open;
    } cases[] = {
        {"an open", [] { return app::USE_OR_NOTICE("RADNICI", "RADNICI", true, "LISTA PROIZVODNIH RADNIKA"); }},
        {"a start's structure check", [] {
             return app::TABLE_READY_OR_END("RADNICI.DBF", {{"G0_", 'C', 1, 0}, {"RNAZIV_", 'C', 30, 0}}, true,
                                            "OŠTEĆENA JE LISTA", "OŠTEĆENA LISTA");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        script_.reset();
        script_.reset();
        script_ = std::make_unique<gui::Script>();
        // The lock's holder first: the table's holder, forked after it, is told by the end of a
        // pipe that no other child may hold open.
        app_test::OtherHolder work(data_.string());
        ASSERT_TRUE(work.holding());
        test_support::HeldUntilTried table("RADNICI", false, 1000000);
        ASSERT_TRUE(table.holding());
        bool let_go = false;
        test_support::LogWatch watch("wait-open", [&] {
            table.let_go_after_tries();
            work.let_go();
            let_go = true;
        });
        std::ostream log(&watch);
        script().set_log(&log);
        EXPECT_TRUE(c.open());
        script().set_log(nullptr);
        EXPECT_TRUE(let_go) << "went on before the other program's work ended: " << watch.all;
        rt::DBCLOSEALL();
        EXPECT_TRUE(box_texts().empty()) << box_texts().front();
        ASSERT_FALSE(script().boxes().empty());
        EXPECT_EQ(script().boxes().front().kind, gui::BoxKind::WaitOpen);
    }
}

// While this program holds other tables open, another program's work under the folder's lock
// is not waited for (that program may be waiting for the tables held here, as a start checks
// every table): the table is tried again within the one budget, with the wait box, and opens
// once its holder lets go although the work lock is still held.
TEST_F(TableOpen, WithOtherTablesOpenTheFolderWorkIsNotWaitedFor)
{
    ASSERT_TRUE(rt::DBCREATE("DRUGA", {{"X_", 'C', 1, 0}}));
    ASSERT_TRUE(rt::USE("DRUGA", {.alias = "DRUGA", .shared = true}));
    app_test::OtherHolder work(data_.string());
    ASSERT_TRUE(work.holding());
    test_support::HeldUntilTried table("RADNICI", false, 1000000);
    ASSERT_TRUE(table.holding());
    // The first box lets the table go; a box of the lock's wait (the fault) lets the work go
    // too, so the test ends and says so.
    test_support::LogWatch watch("box ", [&] {
        table.let_go_after_tries();
        if (script().waits().empty())
            work.let_go();
    });
    std::ostream log(&watch);
    script().set_log(&log);
    EXPECT_TRUE(app::USE_OR_NOTICE("RADNICI", "RADNICI", true, "LISTA PROIZVODNIH RADNIKA"));
    script().set_log(nullptr);
    EXPECT_TRUE(script().boxes().empty()) << watch.all;
    ASSERT_EQ(script().waits().size(), 1u) << watch.all;
    EXPECT_EQ(script().waits()[0].kind, gui::BoxKind::BusyWait);
    EXPECT_EQ(rt::RECCOUNT(), 2u);
    rt::DBCLOSEALL();
}

// A program that keeps the table: the wait box names it, and once the budget is spent the
// notice names it by its file where the caller gives no description, and has no empty line.
TEST_F(TableOpen, ATableKeptElsewhereIsToldByItsNameAfterTheWait)
{
    const test_support::BusyBudget budget("1500");
    test_support::HeldUntilTried other("RADNICI", false, 1000000);
    ASSERT_TRUE(other.holding());
    EXPECT_FALSE(app::USE_OR_NOTICE("RADNICI", "RADNICI", true));
    EXPECT_FALSE(other.let_go_after_tries());
    ASSERT_EQ(script().waits().size(), 1u);
    EXPECT_EQ(script().waits()[0].kind, gui::BoxKind::BusyWait);
    EXPECT_EQ(script().waits()[0].lines.at(1), "RADNICI.DBF");
    ASSERT_EQ(script().boxes().size(), 1u);
    const gui::BoxRecord& box = script().boxes()[0];
    EXPECT_EQ(box.kind, gui::BoxKind::TableNotAvailable);
    EXPECT_EQ(box.lines.at(0), "RADNICI.DBF");
    for (const std::string& line : box.lines)
        EXPECT_FALSE(line.empty()) << box.text();
}

// A table another program keeps (exclusive, as a register's list does): after a moment the wait
// box names the table with its description; once that program lets go (told when the box is
// shown), the open goes on with no notice.
TEST_F(TableOpen, AHeldTableShowsTheWaitBoxAndOpensOnceLetGo)
{
    for (const bool shared : {true, false}) {
        SCOPED_TRACE(shared ? "shared" : "exclusive");
        script_.reset();
        script_ = std::make_unique<gui::Script>();
        test_support::HeldUntilTried other("RADNICI", false, 1000000);
        ASSERT_TRUE(other.holding());
        test_support::LogWatch watch("box busy-wait", [&] { other.let_go_after_tries(); });
        std::ostream log(&watch);
        script().set_log(&log);
        EXPECT_TRUE(app::USE_OR_NOTICE("RADNICI", "RADNICI", shared, "LISTA PROIZVODNIH RADNIKA"));
        script().set_log(nullptr);
        EXPECT_EQ(rt::RECCOUNT(), 2u);
        rt::DBCLOSEALL();
        EXPECT_TRUE(script().boxes().empty()) << watch.all;
        ASSERT_EQ(script().waits().size(), 1u) << watch.all;
        const gui::BoxRecord& box = script().waits()[0];
        EXPECT_EQ(box.kind, gui::BoxKind::BusyWait);
        EXPECT_EQ(box.title, gui::kBusyWaitTitle);
        EXPECT_EQ(box.lines.at(1), "RADNICI.DBF (LISTA PROIZVODNIH RADNIKA)");
        EXPECT_NE(watch.all.find("wait-over"), std::string::npos) << watch.all;
    }
}

// The operator gives up in the wait box: the wait ends at once (the budget here would last ten
// minutes), the notice says the table is not available, and nothing is written: a start's
// structure update of a held table leaves the table as it was and nothing beside it.
TEST_F(TableOpen, GivingUpEndsTheWaitAtOnceWithNothingWritten)
{
    const test_support::BusyBudget budget("600000");
    const std::string before = bytes_of(data_ / "RADNICI.DBF");
    const auto names_before = [&] {
        std::vector<std::string> names;
        // The folder's lock file is no data: the work lock of the update makes it.
        for (const auto& e : fs::directory_iterator(data_))
            if (e.path().filename() != app::kFolderLockName)
                names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> files = names_before();
    const struct {
        const char* what;
        std::function<bool()> run;
    } cases[] = {
        {"an open", [] { return app::USE_OR_NOTICE("RADNICI", "RADNICI", true, "LISTA PROIZVODNIH RADNIKA"); }},
        {"a structure update", [] {
             return app::STRUCTURE_UPDATE("RADNICI.DBF",
                                          {{"G0_", 'C', 1, 0}, {"RNAZIV_", 'C', 30, 0}, {"NOVO_", 'C', 5, 0}}, "DBFNTX");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        script_.reset();
        script_ = std::make_unique<gui::Script>();
        script().cancel(gui::kBusyWaitTitle);
        test_support::HeldUntilTried other("RADNICI", false, 1000000);
        ASSERT_TRUE(other.holding());
        EXPECT_FALSE(c.run());
        EXPECT_FALSE(other.let_go_after_tries());
        EXPECT_NO_THROW(script().verify());
        const bool open = std::string(c.what) == "an open";
        // The open's notice follows; the structure update's caller says what it says.
        ASSERT_EQ(script().waits().size(), 1u);
        EXPECT_EQ(script().waits()[0].lines.at(1), open ? "RADNICI.DBF (LISTA PROIZVODNIH RADNIKA)" : "RADNICI.DBF");
        ASSERT_EQ(script().boxes().size(), open ? 1u : 0u);
        if (open) {
            EXPECT_EQ(script().boxes()[0].kind, gui::BoxKind::TableNotAvailable);
        }
        EXPECT_TRUE(rt::busy_wait_given_up());
        rt::DBCLOSEALL();
        EXPECT_EQ(bytes_of(data_ / "RADNICI.DBF"), before);
        EXPECT_EQ(names_before(), files);
    }
}

} // namespace
