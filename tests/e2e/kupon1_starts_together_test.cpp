// KUPON1 started on a data folder that other programs are starting on at the same moment:
// each holds the tables for a moment while it checks and opens them, and every start
// reaches the main window.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "program_run.h"
#include "support/held_until_tried.h"

namespace {

namespace fs = std::filesystem;
using e2e::RunOutput;

class Kupon1StartsTogether : public e2e::ProgramRun {
protected:
    // A run of KUPON1 started and not waited for; its GUI log is `log`.
    struct Running {
        FILE* pipe = nullptr;
        fs::path log;
    };

    Running start(const std::string& name)
    {
        Running r;
        r.log = root_ / (name + ".log");
        fs::remove(r.log);
        const std::string command = "cd '" + root_.string() + "' && KUPON_PASSWORDS='" + (root_ / "pw").string()
                                    + "' KUPON_GUI_LOG='" + r.log.string()
                                    + "' ./program/KUPON1 --gui-script run.script 2>&1";
        r.pipe = ::popen(command.c_str(), "r");
        return r;
    }

    static RunOutput finish(Running& r)
    {
        RunOutput out;
        if (!r.pipe)
            return out;
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, r.pipe))
            out.out.append(buffer, n);
        const int status = ::pclose(r.pipe);
        r.pipe = nullptr;
        out.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        out.log = e2e::read_text(r.log);
        return out;
    }

    static bool reached_main_window(const RunOutput& r)
    {
        return r.code == 0 && r.log.find("closed [LOC | KUPON") != std::string::npos
               && r.log.find("PODACI NISU DOSTUPNI") == std::string::npos;
    }

    // The demo database, started once, so that each start after it only checks and opens.
    void working_database()
    {
        RunOutput r = make_demo_database();
        ASSERT_EQ(r.code, 0) << r.out << r.log;
        script("dialog LOC | KUPON*\npress KRAJ\n");
        r = run();
        ASSERT_TRUE(reached_main_window(r)) << r.out << r.log;
    }
};

// Another program holds the archive exclusive (it checks or indexes it) when this one
// starts; it lets go only once it has seen this one try the archive and give up. The start
// waits, tries again and reaches the main window without a box about a table in use.
TEST_F(Kupon1StartsTogether, AStartWaitsForTheArchiveAnotherProgramHoldsForAMoment)
{
    working_database();
    RunOutput r;
    {
        test_support::HeldUntilTried other((data() / "KUPON2.DBF").string(), false);
        ASSERT_TRUE(other.holding());
        Running running = start("held");
        EXPECT_TRUE(other.let_go_after_tries(::fileno(running.pipe))) << "the start tried the archive while it was held";
        r = finish(running);
    }
    EXPECT_TRUE(reached_main_window(r)) << r.out << r.log;
}

// Three programs started together on one folder, ten times: every start reaches the main
// window.
TEST_F(Kupon1StartsTogether, ThreeProgramsStartedTogetherAllStart)
{
    working_database();
    for (int round = 1; round <= 10; ++round) {
        std::vector<Running> running;
        for (const char* name : {"first", "second", "third"})
            running.push_back(start(name));
        for (std::size_t i = 0; i < running.size(); ++i) {
            const RunOutput r = finish(running[i]);
            EXPECT_TRUE(reached_main_window(r)) << "round " << round << ", program " << i + 1 << "\n"
                                                << r.out << r.log;
        }
    }
}

// Every start forms its shift through SMENA.NEW, also right after a new database: one forms it
// while the others wait, and none takes another's swap for a stopped one.
TEST_F(Kupon1StartsTogether, FiveProgramsStartedTogetherOnANewDatabaseAllStart)
{
    const RunOutput made = make_demo_database();
    ASSERT_EQ(made.code, 0) << made.out << made.log;
    script("dialog LOC | KUPON*\npress KRAJ\n");
    for (int round = 1; round <= 10; ++round) {
        std::vector<Running> running;
        for (const char* name : {"first", "second", "third", "fourth", "fifth"})
            running.push_back(start(name));
        for (std::size_t i = 0; i < running.size(); ++i) {
            const RunOutput r = finish(running[i]);
            EXPECT_TRUE(reached_main_window(r)) << "round " << round << ", program " << i + 1 << "\n"
                                                << r.out << r.log;
            EXPECT_EQ(r.log.find("[STOP]"), std::string::npos) << "round " << round << ", program " << i + 1
                                                                << "\n" << r.log;
        }
    }
}

} // namespace
