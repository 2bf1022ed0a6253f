// The administrator's removal of deleted tickets and the letter converter's start.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "app/list_users.h"
#include "platform/osnovka/folders.h"
#include "platform/osnovka/ini.h"
#include "platform/osnovka/temp.h"
#include "runtime/owners.h"
#include "shifts/list_close.h"
#include "shifts/ticket_cleanup.h"
#include "shifts_fixture.h"
#include "support/busy_budget.h"
#include "support/held_until_tried.h"
#include "support/other_user.h"

namespace shifts_test {
namespace {

namespace fs = std::filesystem;

// The user running the tests, as a box names a file's owner.
std::string owner_name()
{
    const std::optional<rt::UserEntry> user = rt::user_entry(::geteuid());
    return user ? user->name : std::to_string(::geteuid());
}

class CleanupTest : public ShiftsTest {
protected:
    // This program works on list "LIST" of the working list.
    void SetUp() override
    {
        ShiftsTest::SetUp();
        ASSERT_TRUE(app::register_list_user("LIST"));
    }
    // `flags`: one ticket of list `list` per entry, true = marked deleted.
    void fill(const std::string& table, const std::vector<bool>& flags, const std::string& list = "LIST")
    {
        Rows rows;
        for (std::size_t i = 0; i < flags.size(); ++i) {
            std::vector<rt::Value> r(tf::COUNT);
            r[tf::UUID_] = table + "-" + std::to_string(i + 1);
            r[tf::FLAG_] = static_cast<bool>(flags[i]);
            r[tf::UUIDSMENE_] = list;
            rows.push_back(r);
        }
        app_test::make_table(table, app::KUPON_STRUCTURE(), rows);
    }
    std::vector<std::string> uuids(const Rows& rows)
    {
        std::vector<std::string> out;
        for (const auto& r : rows)
            out.push_back(trimmed(r[tf::UUID_]));
        return out;
    }
};

TEST_F(CleanupTest, RemovesFromBothTablesAndCountsTheArchive)
{
    fill("KUPON2.DBF", {true, false, true, true, false, true, true});
    fill("KUPON1.DBF", {false, true, true});
    shifts::UKLONI_OBRISANE_KUPONE();
    EXPECT_EQ(uuids(archive()), (std::vector<std::string>{"KUPON2.DBF-2", "KUPON2.DBF-5"}));
    EXPECT_EQ(uuids(working()), std::vector<std::string>{"KUPON1.DBF-1"});
    EXPECT_EQ(box_texts(), (std::vector<std::string>{
        "OK|Ukupno obrisanih kupona 5", "OK|Iz RADNE ARHIVE KUPONA uklonjeni su obrisani kuponi"}));
    EXPECT_FALSE(rt::USED());
}

// A ticket deleted during the shift is marked only in the working list until the list
// is merged: removing it there must remove its archive copy too, or the merge that
// follows finds nothing to bring over and the archive keeps it as a live ticket.
TEST_F(CleanupTest, TicketDeletedInTheWorkingListDoesNotStayLiveInTheArchive)
{
    const auto row = [](const char* uuid, bool deleted) {
        std::vector<rt::Value> r(tf::COUNT);
        r[tf::UUID_] = std::string(uuid);
        r[tf::FLAG_] = deleted;
        r[tf::UUIDSMENE_] = std::string("LIST");
        return r;
    };
    app_test::make_table("KUPON2.DBF", app::KUPON_STRUCTURE(),
                         {row("OLD", true), row("L-1", false), row("L-2", false), row("OTHER", false)});
    app_test::make_table("KUPON1.DBF", app::KUPON_STRUCTURE(), {row("L-1", false), row("L-2", true)});
    shifts::UKLONI_OBRISANE_KUPONE();
    EXPECT_EQ(uuids(working()), std::vector<std::string>{"L-1"});
    ASSERT_TRUE(shifts::END_LISTE_KUPON_());   // the merge of the restart that follows
    EXPECT_EQ(uuids(archive()), (std::vector<std::string>{"L-1", "OTHER"}));
    EXPECT_TRUE(working().empty());
}

// Another program's list in the working list is that program's: its deleted tickets stay
// there (and so live in the archive) until that program's own cleanup or merge.
TEST_F(CleanupTest, AnotherProgramsListInTheWorkingListIsLeftAsItIs)
{
    const auto row = [](const char* uuid, bool deleted, const char* list) {
        std::vector<rt::Value> r(tf::COUNT);
        r[tf::UUID_] = std::string(uuid);
        r[tf::FLAG_] = deleted;
        r[tf::UUIDSMENE_] = std::string(list);
        return r;
    };
    app_test::make_table("KUPON2.DBF", app::KUPON_STRUCTURE(),
                         {row("OLD", true, "X"), row("L-1", false, "LIST"), row("L-2", false, "LIST"),
                          row("O-1", false, "OTHER")});
    app_test::make_table("KUPON1.DBF", app::KUPON_STRUCTURE(),
                         {row("O-1", true, "OTHER"), row("L-1", false, "LIST"), row("L-2", true, "LIST")});
    shifts::UKLONI_OBRISANE_KUPONE();
    EXPECT_EQ(uuids(working()), (std::vector<std::string>{"O-1", "L-1"}));
    EXPECT_EQ(uuids(archive()), (std::vector<std::string>{"L-1", "O-1"}));
}

TEST_F(CleanupTest, NothingDeletedInTheArchiveLeavesBothTables)
{
    fill("KUPON2.DBF", {false, false});
    fill("KUPON1.DBF", {true, true});
    shifts::UKLONI_OBRISANE_KUPONE();
    EXPECT_EQ(archive().size(), 2u);
    EXPECT_EQ(working().size(), 2u);
    EXPECT_EQ(box_texts(), std::vector<std::string>{"OK|NEMA OBRISANIH KUPONA"});
}

// Another program reading the working list (a list window left open, or a moment's read)
// holds it shared: the count and its box wait for nobody, and the removal, which holds both
// tables alone for its moment only, is tried again once the other lets go.
TEST_F(CleanupTest, ATableReadElsewhereIsWaitedForBetweenAttempts)
{
    fill("KUPON2.DBF", {true, false});
    fill("KUPON1.DBF", {false, true});
    {
        test_support::HeldUntilTried reader("KUPON1", true);
        shifts::UKLONI_OBRISANE_KUPONE();
    }
    EXPECT_EQ(uuids(archive()), std::vector<std::string>{"KUPON2.DBF-2"});
    EXPECT_EQ(uuids(working()), std::vector<std::string>{"KUPON1.DBF-1"});
    EXPECT_EQ(box_texts(), (std::vector<std::string>{
        "OK|Ukupno obrisanih kupona 1", "OK|Iz RADNE ARHIVE KUPONA uklonjeni su obrisani kuponi"}));
    EXPECT_FALSE(rt::USED());
}

TEST_F(CleanupTest, TableHeldByAnotherProgramRemovesNothing)
{
    const test_support::BusyBudget budget("300");
    fill("KUPON2.DBF", {true});
    fill("KUPON1.DBF", {true});
    {
        OtherProgram other("KUPON2");
        ASSERT_TRUE(other.holding());
        shifts::UKLONI_OBRISANE_KUPONE();
    }
    EXPECT_EQ(archive().size(), 1u);
    EXPECT_EQ(working().size(), 1u);
    ASSERT_EQ(notices().size(), 1u);
    EXPECT_NE(notices()[0].find("RADNA ARHIVA KUPONA"), std::string::npos);
    EXPECT_FALSE(rt::USED());
    // The working list held for longer than a moment: nothing is removed, and it is said.
    {
        OtherProgram other("KUPON1", true);
        ASSERT_TRUE(other.holding());
        shifts::UKLONI_OBRISANE_KUPONE();
    }
    EXPECT_EQ(archive().size(), 1u);
    EXPECT_EQ(working().size(), 1u);
    ASSERT_EQ(notices().size(), 2u);
    EXPECT_NE(notices()[1].find("KUPONI SMENE"), std::string::npos);
    EXPECT_FALSE(rt::USED());
}

TEST_F(CleanupTest, MissingConverterNamesThePathLookedFor)
{
    shifts::PROMENA_SLOVA();
    ASSERT_EQ(titles(gui::BoxKind::Error).size(), 1u);
    EXPECT_EQ(script().boxes()[0].lines.at(0), "Nema programa:");
    EXPECT_EQ(script().boxes()[0].lines.at(1), osnovka::GDE_EXE() + "\\xfont.exe");
}

// A small program that writes its arguments, one a line, into `out`.
void fake_program(const fs::path& path, const fs::path& out)
{
    std::ofstream f(path);
    f << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> '" << out.string() << "'; done\n";
    f.close();
    fs::permissions(path, fs::perms::owner_all);
}

std::string file_text(const fs::path& p)
{
    std::ifstream f(p);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

TEST_F(CleanupTest, ConverterAndEditorGetTheirArgumentsAsTheyAre)
{
    fake_program(program_ / "xfont.exe", root_ / "xfont.args");
    // A converter put into the shared data folder is never started.
    fake_program(data_ / "xfont.exe", root_ / "planted.args");
    fake_program(root_ / "editor; rm -rf x", root_ / "editor.args");
    std::string error;
    ASSERT_TRUE(osnovka::ini_put(osnovka::OSNOVKA_INI(), "SISTEM", "editor", (root_ / "editor; rm -rf x").string(),
                                 error)) << error;
    std::ofstream(program_ / "xfontlog.txt") << "converted\r\n";
    shifts::PROMENA_SLOVA();
    EXPECT_EQ(file_text(root_ / "xfont.args"), "1\n");
    EXPECT_FALSE(fs::exists(root_ / "planted.args"));
    // The editor gets a copy of the log of this user's alone, in the private temporary folder.
    const std::string logged = file_text(root_ / "editor.args");
    const fs::path copy = logged.substr(0, logged.find('\n'));
    EXPECT_EQ(copy.filename(), "xfontlog.txt") << logged;
    EXPECT_EQ(copy.parent_path().parent_path(), osnovka::tmp_folder()) << logged;
    EXPECT_EQ(file_text(copy), "converted\r\n");
    EXPECT_TRUE(script().boxes().empty());
}

// The program folder is writable by every terminal user: a converter that others can write
// is not started, and the editor of an OSNOVKA.INI that others can write is not started for
// the log, which the library's viewer shows instead.
TEST_F(CleanupTest, ConverterOrEditorOthersCanWriteIsNotStarted)
{
    fake_program(program_ / "xfont.exe", root_ / "xfont.args");
    fake_program(root_ / "editor", root_ / "editor.args");
    std::string error;
    ASSERT_TRUE(osnovka::ini_put(osnovka::OSNOVKA_INI(), "SISTEM", "editor", (root_ / "editor").string(), error))
        << error;
    std::ofstream(program_ / "xfontlog.txt") << "converted\r\n";
    const struct {
        fs::path file;
        unsigned rights;
        bool converter_runs;
        const char* refused;
    } cases[] = {
        {program_ / "xfont.exe", 0777, false, "Program nije pokrenut:"},
        {program_ / "xfont.exe", 0775, false, "Program nije pokrenut:"},
        {osnovka::OSNOVKA_INI(), 0666, true, "Podešavanja iz ovog fajla se ne koriste,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string() + " " + std::to_string(c.rights));
        if (c.rights == 0775) {   // a group of another's, not the owner's own
            if (::geteuid() != 0)
                continue;
            ASSERT_EQ(::chown(c.file.c_str(), static_cast<uid_t>(-1), 4242), 0);
        }
        fs::permissions(c.file, static_cast<fs::perms>(c.rights));
        const std::size_t at = script().boxes().size();
        shifts::PROMENA_SLOVA();
        const std::vector<gui::BoxRecord> boxes(script().boxes().begin() + static_cast<long>(at),
                                                script().boxes().end());
        EXPECT_EQ(fs::exists(root_ / "xfont.args"), c.converter_runs);
        EXPECT_FALSE(fs::exists(root_ / "editor.args"));
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes[0].kind, gui::BoxKind::Error);
        EXPECT_EQ(boxes[0].lines.at(0), c.refused);
        // A program is named as a program, the settings file naming the editor as a file.
        const std::string what = c.file.filename() == "xfont.exe"
                                     ? ": program mogu da menjaju i drugi korisnici (vlasnik " + owner_name() + ")"
                                     : ": fajl mogu da menjaju i drugi korisnici";
        EXPECT_EQ(boxes[0].lines.at(2), c.file.string() + what);
        if (c.converter_runs) {   // the log in the library's viewer
            ASSERT_EQ(boxes.size(), 2u);
            EXPECT_EQ(boxes[1].lines.back(), "converted");
        } else {
            EXPECT_EQ(boxes.size(), 1u);
        }
        fs::permissions(c.file, static_cast<fs::perms>(0755));
    }
}

// Root's own OSNOVKA.INI naming, as the editor, a program another user put in a folder every
// user may write: the converter runs, its log is shown in the library's viewer, and their
// program is not started (the box names it).
TEST_F(CleanupTest, AnEditorOfAnotherUserIsNotStartedForTheLog)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as a second local user needs root";
    fake_program(program_ / "xfont.exe", root_ / "xfont.args");
    std::ofstream(program_ / "xfontlog.txt") << "converted\r\n";
    const fs::path shared = root_ / "deljeno";
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const fs::path theirs = shared / "editor";
    ASSERT_EQ(test_support::own_file_of_other_user(
                  theirs, "#!/bin/sh\necho x >> '" + (root_ / "their-ran").string() + "'\n", 0755),
              0);
    std::string error;
    ASSERT_TRUE(osnovka::ini_put(osnovka::OSNOVKA_INI(), "SISTEM", "editor", theirs.string(), error)) << error;
    shifts::PROMENA_SLOVA();
    EXPECT_EQ(file_text(root_ / "xfont.args"), "1\n");
    EXPECT_FALSE(fs::exists(root_ / "their-ran"));
    ASSERT_EQ(script().boxes().size(), 2u);
    EXPECT_EQ(script().boxes()[0].kind, gui::BoxKind::Error);
    EXPECT_EQ(script().boxes()[0].lines.at(0), "Program za pregled teksta nije pokrenut:");
    EXPECT_EQ(script().boxes()[0].lines.at(1), theirs.string());
    EXPECT_EQ(script().boxes()[0].lines.at(2).rfind(theirs.string() + ": program pripada korisniku ", 0), 0u)
        << script().boxes()[0].lines.at(2);
    EXPECT_EQ(script().boxes()[1].lines.back(), "converted");
}

// Another user tries to have their own program started as the converter: by putting it
// under the converter's name and taking it away again, over and over, in a program folder
// everyone may write; or, where the program folder is safe but its parent is not, by
// swapping the whole folder for a copy of theirs. The converter is judged and started as one
// file, on a way every folder of which is safe, so theirs never runs.
TEST_F(CleanupTest, AConverterAnotherUserSlipsInNeverRuns)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as a second local user needs root";
    const fs::path ran = root_ / "their-ran";
    const std::string their_program = "#!/bin/sh\necho x >> '" + ran.string() + "'\n";
    const fs::path converter = program_ / "xfont.exe";
    const fs::path theirs = program_ / "their.exe";
    const fs::path copy = root_ / "their-copy";
    const fs::path away = root_ / "away";
    const struct {
        const char* attack;
        std::function<void()> prepare;
        std::function<void()> step;
    } cases[] = {
        {"the name comes and goes",
         [&] {
             ASSERT_EQ(::chmod(program_.c_str(), 01777), 0);
             ASSERT_EQ(test_support::own_file_of_other_user(theirs, their_program, 0755), 0);
         },
         [&] {
             ::link(theirs.c_str(), converter.c_str());
             ::unlink(converter.c_str());
         }},
        {"the folder is swapped",
         [&] {
             fs::remove(theirs);
             fake_program(converter, root_ / "xfont.args");   // this user's own converter
             ASSERT_EQ(::chmod(program_.c_str(), 0755), 0);
             ASSERT_EQ(::chmod(root_.c_str(), 0777), 0);
             ASSERT_EQ(test_support::as_other_user([&] { return ::mkdir(copy.c_str(), 0755) == 0 ? 0 : errno; }), 0);
             ASSERT_EQ(test_support::own_file_of_other_user(copy / "xfont.exe", their_program, 0755), 0);
         },
         [&] {
             ::rename(program_.c_str(), away.c_str());
             ::rename(copy.c_str(), program_.c_str());
             ::rename(program_.c_str(), copy.c_str());
             ::rename(away.c_str(), program_.c_str());
         }},
    };
    constexpr int kPresses = 1500;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attack);
        c.prepare();
        {
            test_support::OtherUserLoop loop(c.step);
            ASSERT_TRUE(loop.running());
            for (int press = 0; press < kPresses; ++press)
                shifts::PROMENA_SLOVA();
        }
        if (fs::exists(away)) {   // the loop ended amid a swap: the folders go back
            if (fs::exists(program_))
                fs::rename(program_, copy);
            fs::rename(away, program_);
        }
        EXPECT_EQ(file_text(ran), "") << "of " << kPresses << " presses";
    }
    // The folder's parent breaks the rule: the box names it and the remedy.
    ASSERT_TRUE(fs::exists(converter));
    const std::size_t at = script().boxes().size();
    shifts::PROMENA_SLOVA();
    ASSERT_EQ(script().boxes().size(), at + 1);
    EXPECT_EQ(script().boxes().back().lines.at(2),
              root_.string() + ": u folderu i drugi korisnici mogu da podmeću i preimenuju fajlove");
    EXPECT_FALSE(fs::exists(root_ / "xfont.args"));
}

} // namespace
} // namespace shifts_test
