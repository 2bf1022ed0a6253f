// The database chooser: the stored index shown as the selected root, the choice stored
// under [APPSYS] database whenever the dialog closes, the restart box, the help pages.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>

#include "dbchooser/chooser.h"
#include "platform/gui/keys.h"
#include "platform/osnovka/ini.h"
#include "runtime/filelock.h"
#include "runtime/text.h"
#include "support/app_fixture.h"

namespace {

namespace fs = std::filesystem;

const char* const kTitle = "DATABASE NA SERVERU";
const char* const kRoots[] = {"Baza podataka KORENDIR",  "Baza podataka KORENDIR1", "Baza podataka KORENDIR2",
                              "Baza podataka KORENDIR3", "Baza podataka KORENDIR4", "Baza podataka KORENDIR5"};

class Chooser : public app_test::DataFolderTest {
protected:
    fs::path ini() const { return program_ / "OSNOVKA.INI"; }
    void store(const std::string& value) { std::ofstream(ini()) << "[APPSYS]\r\ndatabase=" << value << "\r\n"; }
    std::string stored() { return osnovka::ini_get(ini(), "APPSYS", "database").value_or("<none>"); }
    // Runs the chooser; true when it ended through QUIT_QUIT with exit code `code`.
    bool run_ends(int code = 0)
    {
        try {
            dbchooser::DATABASE_CHANGE();
        } catch (const osnovka::QuitProgram& quit) {
            return quit.code() == code;
        }
        return false;
    }
    // The radio button shown selected.
    static int selected(gui::Dialog& d)
    {
        int found = 0;
        for (int k = 0; k < 6; ++k)
            if (d.checked(kRoots[k]))
                found = found ? -1 : k + 1;
        return found;
    }
};

TEST_F(Chooser, StoredIndexSelectsItsRootAndAnyOtherValueTheFirst)
{
    const struct {
        const char* stored;   // nullptr: no key
        int shown;
    } cases[] = {{nullptr, 1}, {"0", 1}, {"3", 4}, {"5", 6}, {"6", 1}, {"7", 1}, {"-1", 1}, {"2.5", 1}};
    for (const auto& c : cases) {
        if (c.stored)
            store(c.stored);
        else
            fs::remove(ini());
        int shown = 0;
        script().on_dialog(kTitle, [&](gui::Dialog& d) {
            shown = selected(d);
            d.press("OK");
        });
        ASSERT_TRUE(run_ends()) << (c.stored ? c.stored : "none");
        EXPECT_EQ(shown, c.shown) << (c.stored ? c.stored : "none");
        EXPECT_EQ(rt::VAL(stored()), c.shown - 1) << (c.stored ? c.stored : "none");
    }
}

TEST_F(Chooser, ChoiceStoredThenRestartAskedForAndTheProgramEnds)
{
    store("1");
    script().on_dialog(kTitle, [](gui::Dialog& d) {
        d.press("Baza podataka KORENDIR5");
        d.press("OK");
    });
    ASSERT_TRUE(run_ends());
    EXPECT_EQ(rt::VAL(stored()), 5);
    ASSERT_EQ(box_texts().size(), 1u);
    EXPECT_EQ(box_texts()[0], "OBAVEZAN RESTART PROGRAMA|OBAVEZNO RESTARTUJ PROGRAM\nKOJI KORISTI BAZU PODATAKA");
    EXPECT_EQ(script().boxes()[0].kind, gui::BoxKind::Error);
    EXPECT_EQ(script().boxes()[0].style, "VB");

    // EXIT (or Esc) without a change stores the same index again.
    script().on_dialog(kTitle, [](gui::Dialog& d) { d.key(27); });
    ASSERT_TRUE(run_ends());
    EXPECT_EQ(rt::VAL(stored()), 5);
}

TEST_F(Chooser, HelpShowsBothPagesAndLeavesTheChoice)
{
    store("2");
    script().on_dialog(kTitle, [&](gui::Dialog& d) {
        d.press("HELP");
        EXPECT_EQ(selected(d), 3);
        EXPECT_EQ(stored(), "2");
        d.key(gui::K_F1);
        d.press("EXIT");
    });
    ASSERT_TRUE(run_ends());
    std::vector<std::string> titles;
    for (const gui::BoxRecord& b : script().boxes())
        titles.push_back(b.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"DATABASE NA SERVERU", "POSTAVLJANJE DATABASE NA SERVERU",
                                                "DATABASE NA SERVERU", "POSTAVLJANJE DATABASE NA SERVERU",
                                                "OBAVEZAN RESTART PROGRAMA"}));
    EXPECT_EQ(script().boxes()[0].style, "V");
}

TEST_F(Chooser, NoRestartBoxWhenTheChoiceCouldNotBeStored)
{
    std::ofstream(ini()) << "[APPSYS]\r\n";
    // The INI file cannot be written: another program holds it open.
    const int held = ::open(ini().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_TRUE(rt::lock_share(held, false));
    script().on_dialog(kTitle, [](gui::Dialog& d) { d.press("OK"); });
    const bool ended = run_ends(1);
    ::close(held);
    ASSERT_TRUE(ended);
    EXPECT_EQ(stored(), "<none>");
    for (const gui::BoxRecord& b : script().boxes())
        EXPECT_NE(b.title, "OBAVEZAN RESTART PROGRAMA");
    ASSERT_FALSE(script().boxes().empty());   // the base library reported the failed write
}

TEST(HelpPages, LinesAndColumns)
{
    for (const auto& [text, count] : {std::pair{dbchooser::help_page1(), 22u}, {dbchooser::help_page2(), 28u}}) {
        ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
        EXPECT_EQ(text.find(';'), std::string::npos);
        std::vector<std::string> lines;
        for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines.push_back(text.substr(start, end - start));
        EXPECT_EQ(lines.size(), count);
    }
    const std::string page1 = dbchooser::help_page1();
    // The six root lines line up: the second dash in one column.
    std::size_t column = std::string::npos;
    for (const char* root : {"KORENDIR ", "KORENDIR1", "KORENDIR5"}) {
        const std::size_t at = page1.find(std::string(" - ") + root);
        ASSERT_NE(at, std::string::npos) << root;
        const std::size_t dash = page1.find(" - ", at + 3) - at;
        if (column == std::string::npos)
            column = dash;
        EXPECT_EQ(dash, column) << root;
    }
}

// The red of the chosen root follows the choice: on the stored root when the dialog
// opens, on the newly chosen one (and only there) once another is marked.
TEST_F(Chooser, TheRedHighlightFollowsTheChosenRoot)
{
    store("2");
    std::vector<int> reds_at_open, reds_after;
    const auto reds = [](gui::Dialog& d) {
        std::vector<int> out;
        for (int k = 0; k < 6; ++k)
            if (d.colors(kRoots[k]) == gui::ColorPair{10, gui::kNoColor})
                out.push_back(k + 1);
        return out;
    };
    script().on_dialog(kTitle, [&](gui::Dialog& d) {
        reds_at_open = reds(d);
        d.press("Baza podataka KORENDIR5");
        reds_after = reds(d);
        d.press("OK");
    });
    EXPECT_TRUE(run_ends());
    EXPECT_EQ(reds_at_open, std::vector<int>{3});
    EXPECT_EQ(reds_after, std::vector<int>{6});
}

} // namespace
