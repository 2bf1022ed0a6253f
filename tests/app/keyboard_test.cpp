#include <gtest/gtest.h>

#include <csignal>

#include "app/field_contains.h"
#include "app/keyboard.h"
#include "app/support/app_fixture.h"
#include "runtime/process.h"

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

} // namespace
