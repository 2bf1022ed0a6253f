// KUPON1 started and used beside windows another terminal left open on the data folder: the
// shift's ticket view (PREGLEDI, "Grupa Kupona") holds the working list KUPON1.DBF shared, its
// program registered on its list there, and the machines list (REGISTRI, "1. Lista Radnih
// Mašina") holds MASHINE.DBF shared, for as long as they stand open. Another program here
// stands for that terminal: it registers on a list of the working list, opens both tables
// shared and keeps them until the test lets it go. A start reaches its main window, and a
// ticket entry saves its list and archives it, without a box about a table in use.
#include <gtest/gtest.h>

#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "app/list_users.h"
#include "program_run.h"
#include "runtime/workarea.h"

namespace {

using e2e::RunOutput;

class Kupon1BesideOpenWindows : public e2e::ProgramRun {
protected:
    void SetUp() override
    {
        ProgramRun::SetUp();
        RunOutput r = make_demo_database();
        ASSERT_EQ(r.code, 0) << r.out << r.log;
        // A first start that reaches the main window: the working list stands in the folder.
        script("dialog LOC | KUPON*\npress KRAJ\n");
        r = run();
        ASSERT_EQ(r.code, 0) << r.out << r.log;
        ASSERT_TRUE(std::filesystem::exists(data() / "KUPON1.DBF"));
    }

    // One run of KUPON1 with `steps` while the other terminal's windows stand open; the other
    // terminal still holds both tables after the run.
    RunOutput run_beside_open_windows(const std::string& steps)
    {
        script(steps);
        int up[2], down[2];
        if (::pipe(up) != 0 || ::pipe(down) != 0)
            return {};
        const pid_t other = ::fork();
        if (other == 0) {
            ::close(up[0]);
            ::close(down[1]);
            const bool open = ::chdir(data().c_str()) == 0 && app::register_list_user("DRUGI TERMINAL")
                              && rt::USE("KUPON1", {.alias = "SIFARNIK1", .shared = true})
                              && rt::USE("MASHINE", {.alias = "MASINE", .shared = true});
            const char said = open ? '1' : '0';
            (void)!::write(up[1], &said, 1);
            char c;
            (void)!::read(down[0], &c, 1);   // returns when the test closes its end
            const char still = rt::USED("SIFARNIK1") && rt::USED("MASINE") ? '1' : '0';
            (void)!::write(up[1], &still, 1);
            ::_exit(0);
        }
        ::close(up[1]);
        ::close(down[0]);
        char said = '0';
        (void)!::read(up[0], &said, 1);
        EXPECT_EQ(said, '1') << "the other terminal's windows did not open";
        const RunOutput r = run();
        ::close(down[1]);
        char still = '0';
        (void)!::read(up[0], &still, 1);
        ::close(up[0]);
        ::waitpid(other, nullptr, 0);
        EXPECT_EQ(still, '1');
        return r;
    }

    static bool reached_main_window(const RunOutput& r)
    {
        return r.code == 0 && r.log.find("closed [LOC | KUPON") != std::string::npos
               && r.log.find("PODACI NISU DOSTUPNI") == std::string::npos;
    }
};

TEST_F(Kupon1BesideOpenWindows, AStartReachesItsMainWindow)
{
    const RunOutput r = run_beside_open_windows("dialog LOC | KUPON*\npress KRAJ\n");
    EXPECT_TRUE(reached_main_window(r)) << r.out << r.log;
}

TEST_F(Kupon1BesideOpenWindows, ATicketEntrySavesAndArchivesItsList)
{
    const RunOutput r = run_beside_open_windows(e2e::kTicketEntryScript);
    EXPECT_TRUE(reached_main_window(r)) << r.out << r.log;
    EXPECT_NE(r.log.find("SNIMLJENO"), std::string::npos) << r.log;
    EXPECT_EQ(r.log.find("NISU ARHIVIRANI"), std::string::npos) << r.log;
    EXPECT_EQ(r.log.find("KUPON0_"), std::string::npos) << r.log;
}

} // namespace
