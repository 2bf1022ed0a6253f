#include <gtest/gtest.h>

#include <csignal>

#include "app/field_contains.h"
#include "app/keyboard.h"
#include "app/quick_browse.h"
#include "app/uuid.h"
#include "support/app_fixture.h"
#include "platform/gui/keys.h"
#include "runtime/process.h"
#include "runtime/text.h"

namespace {

namespace fs = std::filesystem;

class Keyboard : public app_test::DataFolderTest {};

// FreeVK.exe processes whose program file is ours.
int keyboards_running(const fs::path& program)
{
    int n = 0;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::error_code ec;
        if (fs::read_symlink(entry.path() / "exe", ec) == program)
            ++n;
    }
    return n;
}

TEST_F(Keyboard, AMissingProgramIsReportedAndNothingStarts)
{
    app::TASTATURA();
    ASSERT_EQ(box_texts().size(), 1u);
    EXPECT_EQ(box_texts()[0], "STOP|Nema Tastature: FreeVK.exe");
}

TEST_F(Keyboard, APresentKeyboardThatDoesNotRunIsStartedWithoutWaiting)
{
    const fs::path program = program_ / "FreeVK.exe";
    fs::copy_file("/bin/true", program);
    EXPECT_TRUE(app::XRUN___STOP());
    app::TASTATURA();
    EXPECT_TRUE(box_texts().empty());
}

TEST_F(Keyboard, ARunningKeyboardIsNotStartedTwice)
{
    const fs::path program = program_ / "FreeVK.exe";
    fs::copy_file("/bin/sleep", program);
    const rt::RunResult first = rt::RUN_PROGRAM(program.string(), {"30"}, false);
    ASSERT_TRUE(first.started);
    EXPECT_FALSE(app::XRUN___STOP());
    app::TASTATURA();
    EXPECT_EQ(keyboards_running(program), 1);
    EXPECT_TRUE(box_texts().empty());
    ::kill(first.pid, SIGTERM);
}

TEST_F(Keyboard, FieldContainsIsAPlainFieldLookup)
{
    app_test::make_table("T.DBF", app_test::parse_structure("NAZIV_ C 20 0; KOL_ N 5 0"),
                         {{std::string("Žica čelična"), 5.0}});
    rt::UseOptions opt;
    ASSERT_TRUE(rt::USE("T", opt));
    EXPECT_TRUE(app::DEO_NAZIVA("čelič", "NAZIV_"));
    EXPECT_TRUE(app::DEO_NAZIVA("čelič", "naziv_"));
    EXPECT_FALSE(app::DEO_NAZIVA("Čelič", "NAZIV_"));
    EXPECT_FALSE(app::DEO_NAZIVA("Ž", "UPPER(NAZIV_)"));   // an expression is no field name
    EXPECT_FALSE(app::DEO_NAZIVA("x", "NEMA_"));
}

TEST_F(Keyboard, TwoUuidsInARowDiffer)
{
    const std::string a = app::UUID(), b = app::UUID();
    EXPECT_EQ(a.size(), 36u);
    EXPECT_EQ(b.size(), 36u);
    EXPECT_NE(a, b);
    for (std::size_t dash : {8u, 13u, 18u, 23u})
        EXPECT_EQ(a[dash], '-');
}

TEST_F(Keyboard, QuickBrowseShowsTheCurrentTableAndGivesTheRecordItStoodOn)
{
    app_test::make_table("T.DBF", app_test::parse_structure("NAZIV_ C 20 0; KOL_ N 5 0"),
                         {{std::string("PRVI"), 1.0}, {std::string("DRUGI"), 2.0}, {std::string("TREĆI"), 3.0}});
    rt::UseOptions opt;
    opt.alias = "T";
    ASSERT_TRUE(rt::USE("T", opt));
    rt::DBGOTO(3);
    const int table = rt::SELECT();
    script().on_dialog("(Esc) EXIT", [](gui::Dialog& d) {
        EXPECT_EQ(d.row_count(), 3);
        EXPECT_EQ(d.current_row(), 1);   // from the first record
        d.row(2);
        const auto texts = d.row_texts();
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(rt::TRIM(texts[0]), "DRUGI");
        EXPECT_EQ(d.font("oBrowse"), gui::Font("12.Consolas Bold"));
        d.key(gui::K_ESC);
        EXPECT_TRUE(d.closed());
    });
    EXPECT_EQ(app::APPBROWSER_(), 2u);
    EXPECT_EQ(rt::SELECT(), table);
    script().verify();
}

} // namespace
