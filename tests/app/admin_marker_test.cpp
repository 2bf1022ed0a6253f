// A marker of the program folder is decided on one look: another user who puts their own
// file under the marker's name and takes it away again, over and over, never turns on
// administrator mode or a new database, and a box names their file whenever it is seen.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>

#include "app/admin_marker.h"
#include "platform/gui/script.h"
#include "platform/osnovka/office_users.h"
#include "support/app_fixture.h"
#include "support/other_user.h"

namespace {

namespace fs = std::filesystem;

class AdminMarker : public app_test::DataFolderTest {};

TEST_F(AdminMarker, AMarkerThatComesAndGoesNeverCounts)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as a second local user needs root";
    // The program folder as its box recommends it: everyone may write, sticky, root's.
    ASSERT_EQ(::chmod(program_.c_str(), 01777), 0);
    const struct {
        const char* marker;
        std::function<bool()> decide;
    } cases[] = {
        {"adm", app::ADMIN_MARKER_ON},
        {"dbfcontrol", app::NEW_DATABASE_REQUESTED},
    };
    constexpr int kStarts = 500;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.marker);
        const fs::path theirs = program_ / (std::string(c.marker) + ".theirs");
        const fs::path marker = program_ / c.marker;
        ASSERT_EQ(test_support::own_file_of_other_user(theirs, "", 0644), 0);
        test_support::OtherUserLoop loop([&] {
            ::link(theirs.c_str(), marker.c_str());
            ::unlink(marker.c_str());
        });
        ASSERT_TRUE(loop.running());
        int counted = 0;
        const std::size_t boxes_before = script().boxes().size();
        for (int i = 0; i < kStarts; ++i)
            counted += c.decide() ? 1 : 0;
        EXPECT_EQ(counted, 0) << "of " << kStarts << " starts";
        // Each box is about their file: never a marker that counted.
        for (std::size_t i = boxes_before; i < script().boxes().size(); ++i)
            EXPECT_NE(script().boxes()[i].text().find(marker.string() + ": fajl pripada drugom korisniku"),
                      std::string::npos)
                << script().boxes()[i].text();
    }
}

// A process that has ended: its number names a writer that no longer runs.
pid_t ended_process()
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return pid;
}

// What a write of the administrator marker stopped on its way left goes with the next start:
// only its own kind of temporary, only one whose writer has ended, only this user's own.
TEST_F(AdminMarker, TheTemporaryOfAStoppedMarkerWriteGoes)
{
    const std::string gone = std::to_string(ended_process());
    const std::string running = std::to_string(::getpid());
    const struct {
        std::string name;
        bool removed;
    } cases[] = {
        {".adm." + gone + ".123456789.tmp", true},
        {".ADM." + gone + ".000000001.tmp", true},
        {".adm." + running + ".123456789.tmp", false},          // its writer still runs
        {".KUPON1.INI." + gone + ".123456789.tmp", false},      // another file's
        {".adm." + gone + ".tmp", false},                       // not the form a write makes
        {"adm." + gone + ".123456789.tmp", false},
        {".adm." + gone + ".12x.tmp", false},
    };
    for (const auto& c : cases)
        std::ofstream(program_ / c.name) << "administratorska ovlašćenja";
    const bool as_root = ::geteuid() == 0;
    const fs::path theirs = program_ / (".adm." + gone + ".987654321.tmp");
    if (as_root) {
        ASSERT_EQ(::chmod(program_.c_str(), 01777), 0);
        ASSERT_EQ(test_support::own_file_of_other_user(theirs, "", 0644), 0);
    }
    EXPECT_EQ(app::REMOVE_STOPPED_MARKER_WRITES(), 2);
    for (const auto& c : cases)
        EXPECT_EQ(fs::exists(program_ / c.name), !c.removed) << c.name;
    if (as_root) {
        EXPECT_TRUE(fs::exists(theirs)) << "another user's file is theirs to remove";
    }
}

// What stands at the request's name and is no file (a folder, a FIFO) asks for nothing: a box
// names it, its owner and the command that removes it, and it stays as it is.
TEST_F(AdminMarker, AFolderOrFifoAtTheRequestIsRefused)
{
    const fs::path marker = program_ / "dbfcontrol";
    for (const bool folder : {true, false}) {
        SCOPED_TRACE(folder ? "folder" : "FIFO");
        fs::remove_all(marker);
        if (folder)
            fs::create_directories(marker / "x");
        else
            ASSERT_EQ(::mkfifo(marker.c_str(), 0600), 0);
        const std::size_t before = script().boxes().size();
        EXPECT_FALSE(app::NEW_DATABASE_REQUESTED());
        ASSERT_EQ(script().boxes().size(), before + 1);
        const std::string box = script().boxes().back().text();
        EXPECT_NE(box.find("zahtev dbfcontrol nije prihvaćen"), std::string::npos) << box;
        EXPECT_NE(box.find(marker.string() + ": na mestu zahteva stoji "
                           + (folder ? std::string("folder") : std::string("imenovana cev (FIFO)"))),
                  std::string::npos)
            << box;
        EXPECT_NE(box.find((folder ? "rm -r -- '" : "rm -- '") + marker.string() + "'"), std::string::npos) << box;
        EXPECT_TRUE(fs::exists(fs::symlink_status(marker)));
    }
    fs::remove_all(marker);
}

// The operators of an office: one operator's new-database request counts for another operator
// only when that one's start can remove it (and so acts once); in the sticky program folder
// only its owner (or root) may, so another operator is told whose it is and that root removes
// it with the office's tool.
class OfficeMarker : public testing_support::OfficeFolder {
protected:
    void SetUp() override
    {
        OfficeFolder::SetUp();
        if (!IsSkipped() && !HasFatalFailure())
            testing_support::install_office_tool(office_);
    }
};

TEST_F(OfficeMarker, AnotherOperatorsRequestCountsOnlyWhereThisStartCanRemoveIt)
{
    using namespace testing_support;
    const fs::path marker = office_ / "dbfcontrol";
    // Whether the viewer's start counts the request, and the box it saw.
    const auto decide = [&](const Viewer& viewer) {
        return as_viewer(viewer, [] {
            gui::Script script;
            const bool requested = app::NEW_DATABASE_REQUESTED();
            return std::string(requested ? "1" : "0") + (script.boxes().empty() ? "" : script.boxes()[0].text());
        });
    };
    for (const mode_t office : {03775, 02775}) {
        SCOPED_TRACE(office);
        ASSERT_EQ(::chown(office_.c_str(), 0, kOffice), 0);
        ASSERT_EQ(::chmod(office_.c_str(), office), 0);
        fs::remove(marker);
        std::ofstream(marker) << "";
        ASSERT_EQ(::chown(marker.c_str(), kBoris, kOffice), 0);
        ASSERT_EQ(::chmod(marker.c_str(), 0660), 0);
        const std::string boris = decide(kBorisViews);
        EXPECT_EQ(boris, "1") << "its owner's start";
        const std::string ana = decide(kAnaViews);
        if (office & S_ISVTX) {
            ASSERT_EQ(ana.substr(0, 1), "0") << ana;
            EXPECT_NE(ana.find(marker.string() + ": fajl pripada korisniku boris"), std::string::npos) << ana;
            EXPECT_NE(ana.find("\n" + tool_line(office_, "remove", marker)), std::string::npos) << ana;
            // A generation of hers (a new database she asked for at the start) leaves it to him.
            EXPECT_EQ(as_viewer(kAnaViews, [] { return std::string(app::REMOVE_NEW_DATABASE_MARKER() ? "1" : "0"); }), "1");
        } else {
            EXPECT_EQ(ana, "1") << "in a folder she may change, her start removes it";
        }
        // Root's start in an office counts none.
        EXPECT_EQ(decide(kRootViews).substr(0, 1), "0");
        EXPECT_TRUE(fs::exists(marker)) << "deciding removes nothing";
    }
    // Its owner's start removes it, through the folder it was judged in.
    EXPECT_EQ(as_viewer(kBorisViews, [] { return std::string(app::REMOVE_NEW_DATABASE_MARKER() ? "1" : "0"); }), "1");
    EXPECT_FALSE(fs::exists(marker));
}

// Root's own request in the office's sticky program folder: no operator's start may remove it,
// and root's start counts no file of a folder the operators add names to. The box an operator
// sees says so (no start acts on it) and gives root's command that removes it, never that
// root's start acts on it.
TEST_F(OfficeMarker, RootsOwnRequestInTheOfficeIsSaidToServeNoStart)
{
    using namespace testing_support;
    const fs::path marker = office_ / "dbfcontrol";
    ASSERT_EQ(::chown(office_.c_str(), 0, kOffice), 0);
    ASSERT_EQ(::chmod(office_.c_str(), 03775), 0);
    std::ofstream(marker) << "";
    ASSERT_EQ(::chmod(marker.c_str(), 0644), 0);
    const std::string ana = as_viewer(kAnaViews, [] {
        gui::Script script;
        const bool requested = app::NEW_DATABASE_REQUESTED();
        return std::string(requested ? "1" : "0") + (script.boxes().empty() ? "" : script.boxes()[0].text());
    });
    ASSERT_EQ(ana.substr(0, 1), "0") << ana;
    EXPECT_NE(ana.find(marker.string() + ": fajl pripada korisniku root"), std::string::npos) << ana;
    EXPECT_NE(ana.find("nijedan start ga ne koristi"), std::string::npos) << ana;
    EXPECT_NE(ana.find("\n" + tool_line(office_, "remove", marker)), std::string::npos) << ana;
    EXPECT_EQ(ana.find("Zahtev važi za start korisnika root"), std::string::npos) << ana;
    gui::Script script;
    EXPECT_FALSE(app::NEW_DATABASE_REQUESTED()) << "root's start acts on it";
    EXPECT_TRUE(fs::exists(marker));
}

// A folder at the request's name in the office: another operator's goes by root's office tool
// (root's rm of the name would follow a link a member put on the way), the operator's own by
// her own command.
TEST_F(OfficeMarker, AFolderAtTheRequestGoesByTheToolUnlessItIsHers)
{
    using namespace testing_support;
    const fs::path marker = office_ / "dbfcontrol";
    ASSERT_EQ(::chown(office_.c_str(), 0, kOffice), 0);
    ASSERT_EQ(::chmod(office_.c_str(), 03775), 0);
    ASSERT_EQ(as_viewer(kBorisViews, [&] { return std::to_string(::mkdir(marker.c_str(), 02770)); }), "0");
    const auto seen_by = [&](const Viewer& viewer) {
        return as_viewer(viewer, [] {
            gui::Script script;
            app::NEW_DATABASE_REQUESTED();
            return script.boxes().empty() ? std::string() : script.boxes()[0].text();
        });
    };
    const std::string ana = seen_by(kAnaViews);
    EXPECT_NE(ana.find(marker.string() + ": na mestu zahteva stoji folder korisnika boris"), std::string::npos) << ana;
    EXPECT_NE(ana.find("\nAko nova baza nije potrebna, neka ga root ukloni:\n" + tool_line(office_, "remove", marker)),
              std::string::npos)
        << ana;
    const std::string boris = seen_by(kBorisViews);
    EXPECT_NE(boris.find("\nAko nova baza nije potrebna, uklonite ga:\nrm -r -- '" + marker.string() + "'"),
              std::string::npos)
        << boris;
    EXPECT_EQ(boris.find("sudo"), std::string::npos) << boris;
    EXPECT_TRUE(fs::is_directory(marker));
}

} // namespace
