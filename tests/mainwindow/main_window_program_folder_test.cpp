// The start of the main window and the files of the program folder that other users of the
// terminal can reach: markers another user put there by planting or renaming do not replace
// the database or turn on administrator mode; a KUPON1.INI that is no regular file ends the
// start after a box instead of holding it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "app/process.h"
#include "mainwindow/administrator.h"
#include "mainwindow/main_window.h"
#include "platform/gui/dialog.h"
#include "platform/osnovka/trusted_files.h"
#include "runtime/files.h"
#include "support/other_user.h"
#include "window_fixture.h"

namespace {

namespace fs = std::filesystem;
using gui::Dialog;

const char* const kTitle = "LOC | KUPON SISTEM ZA PRAĆENJE PROIZVODNJE  ver. *";

class ProgramFolderFiles : public mainwindow_test::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        demo_registers();
        configure(2, 3);
        app::proc().hooks.year_generator = [this](const std::string&, bool, const std::string&) {
            ++builds_;
            return true;
        };
    }
    void TearDown() override
    {
        app::proc().hooks = {};
        WindowTest::TearDown();
    }
    // One start of the window; whether it opened (it is closed at once).
    bool window_opens()
    {
        bool opened = false;
        script().on_dialog(kTitle, [&](Dialog& d) {
            opened = true;
            d.close();
        });
        try {
            mainwindow::GLAVNI_MENI();
        } catch (const osnovka::QuitProgram&) {
        }
        return opened;
    }
    // A file of this user's in the program folder, that only they may write.
    void own_file(const std::string& name)
    {
        ASSERT_TRUE(rt::MEMOWRIT((program_ / name).string(), "x"));
        ASSERT_EQ(::chmod((program_ / name).c_str(), 0644), 0);
    }
    bool folder_refused(const gui::BoxRecord& box) const
    {
        return box.kind == gui::BoxKind::Error
            && box.text().find(program_.string() + ": u folderu i drugi korisnici mogu da podmeću i preimenuju fajlove")
                   != std::string::npos
            && box.text().find("chmod +t -- '" + program_.string() + "'") != std::string::npos;
    }

    int builds_ = 0;
};

// Planted by another user, or made by renaming this user's own log in a folder where anyone
// may rename: the request is refused with a box and the start goes on with the database as
// it is. Root's own request counts only in a folder nobody else may add names to (in a sticky
// one others may write, a file of root's could have been moved in as the request): there it
// builds the new database.
TEST_F(ProgramFolderFiles, ANewDatabaseRequestOnlyCountsWhenNoOtherUserCanHavePutIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as a second local user needs root";
    const std::string request_refused = "Nova baza podataka nije formirana (zahtev dbfcontrol nije prihvaćen),";

    // Anyone may rename in the folder: another user turns this user's log into the request.
    ASSERT_EQ(::chmod(program_.c_str(), 0777), 0);
    own_file("demo-generation.log");
    ASSERT_EQ(test_support::rename_as_other_user(program_ / "demo-generation.log", program_ / "dbfcontrol"), 0);
    EXPECT_TRUE(window_opens());
    EXPECT_EQ(builds_, 0);
    EXPECT_TRUE(fs::exists("SMENA.DBF"));
    const auto refused_box = [&](std::size_t from) {
        for (std::size_t i = from; i < script().boxes().size(); ++i)
            if (script().boxes()[i].text().rfind(request_refused, 0) == 0)
                return script().boxes()[i];
        return gui::BoxRecord{};
    };
    EXPECT_TRUE(folder_refused(refused_box(0))) << refused_box(0).text();
    ASSERT_TRUE(fs::remove(program_ / "dbfcontrol"));

    // Sticky: the rename is refused, and a request the other user makes is theirs.
    ASSERT_EQ(::chmod(program_.c_str(), 01777), 0);
    EXPECT_EQ(test_support::rename_as_other_user(program_ / "KUPON1.INI", program_ / "dbfcontrol"), EPERM);
    ASSERT_EQ(test_support::plant_as_other_user(program_ / "dbfcontrol"), 0);
    const std::size_t at = script().boxes().size();
    EXPECT_TRUE(window_opens());
    EXPECT_EQ(builds_, 0);
    EXPECT_NE(refused_box(at).text().find((program_ / "dbfcontrol").string() + ": fajl pripada drugom korisniku"),
              std::string::npos)
        << refused_box(at).text();
    ASSERT_TRUE(fs::remove(program_ / "dbfcontrol"));

    // Root's own request in the sticky folder others may write: refused.
    own_file("dbfcontrol");
    const std::size_t own_at = script().boxes().size();
    EXPECT_TRUE(window_opens());
    EXPECT_EQ(builds_, 0);
    EXPECT_NE(refused_box(own_at).text().find(program_.string() + ": " + osnovka::kNamesAdded), std::string::npos)
        << refused_box(own_at).text();

    // In the folder closed to others: the new database is built.
    ASSERT_EQ(::chmod(program_.c_str(), 0755), 0);
    EXPECT_FALSE(window_opens());
    EXPECT_EQ(builds_, 1);
    EXPECT_FALSE(fs::exists(program_ / "dbfcontrol"));
}

// Another user renames this user's log to "adm" in a folder where anyone may rename: the
// mode stays off, and the box names the folder and what to do. Once the folder is closed to
// others, the marker the password writes counts (a sticky folder others may write is not
// enough for root: they add names there).
TEST_F(ProgramFolderFiles, AnAdministratorMarkerRenamedByAnotherUserDoesNotCount)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as a second local user needs root";
    ASSERT_EQ(::chmod(program_.c_str(), 0777), 0);
    own_file("demo-generation.log");
    ASSERT_EQ(test_support::rename_as_other_user(program_ / "demo-generation.log", program_ / "adm"), 0);
    const std::size_t at = script().boxes().size();
    mainwindow::MAIN_WINDOW_STATE();
    EXPECT_FALSE(app::proc().program.admin);
    // The marker's box; the folder being open to all, KUPON1.INI does not count either.
    int markers = 0;
    for (std::size_t i = at; i < script().boxes().size(); ++i) {
        const gui::BoxRecord& box = script().boxes()[i];
        EXPECT_TRUE(folder_refused(box)) << box.text();
        if (box.lines.front() == "Administratorska ovlašćenja nisu uključena:")
            ++markers;
        else
            EXPECT_EQ(box.lines.front(), "Podešavanja iz ovog fajla se ne koriste,") << box.text();
    }
    EXPECT_EQ(markers, 1);

    ASSERT_EQ(::chmod(program_.c_str(), 0755), 0);
    ASSERT_TRUE(fs::remove(program_ / "adm"));
    script().answer_password("administrator --- OFF", mainwindow_test::kPassword);
    mainwindow::ADMINISTRATOR();
    mainwindow::MAIN_WINDOW_STATE();
    EXPECT_TRUE(app::proc().program.admin);
}

// A named pipe or a folder in place of KUPON1.INI: the start says so and ends before it
// touches a table, instead of waiting for the pipe without a word.
TEST_F(ProgramFolderFiles, AKupon1IniThatIsNoRegularFileEndsTheStartAfterABox)
{
    const struct {
        const char* what;
        std::function<void()> make;
        const char* why;
    } cases[] = {
        {"pipe", [&] { ASSERT_EQ(::mkfifo(ini().c_str(), 0644), 0); },
         "na mestu fajla je imenovana cev (FIFO), a ne običan fajl"},
        {"folder", [&] { fs::create_directory(ini()); }, "na mestu fajla je folder, a ne običan fajl"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(ini());
        c.make();
        EXPECT_FALSE(window_opens());
        ASSERT_FALSE(script().boxes().empty());
        const gui::BoxRecord& last = script().boxes().back();
        EXPECT_EQ(last.kind, gui::BoxKind::Error);
        EXPECT_EQ(last.lines, (std::vector<std::string>{"INI FAJL PROGRAMA SE NE MOŽE PROČITATI:", ini(), c.why,
                                                        "Uklonite ga ili ga zamenite običnim tekst fajlom,",
                                                        "pa ponovo startujte program."}));
        EXPECT_FALSE(fs::exists("KUPON1.DBF")) << "no ticket table was touched";
    }
}

} // namespace
