// The data folder's lock file KUPON.LCK as a first start places it: a first start killed right
// before the lock file gets its name, and a temporary of its making left as the lock file's
// second name (as an earlier version stopped between the two left it): every later start
// reaches its main window, with no box about what stands at the lock file's name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>

#include "kill_run.h"

namespace {

namespace fs = std::filesystem;
using e2e::RunOutput;

const std::string kNewDatabase = "answer yes STOP | CRATE NEW DATABASE\n";

class LockFilePlacing : public e2e::KillRun {
protected:
    // A start after the one killed or stopped: it reaches the main window (after the new
    // database a first start asks for, when it asks), and the lock file stands with one name.
    void a_start_reaches_its_main_window()
    {
        std::string said;
        const RunOutput r = start_to_main_window(said);
        EXPECT_EQ(r.code, 0) << r.out << said;
        EXPECT_NE(r.log.find("dialog [LOC | KUPON SISTEM"), std::string::npos) << r.out << said;
        EXPECT_EQ(said.find("ZAKLJUČAVANJE"), std::string::npos) << said;
        EXPECT_EQ(said.find("hard link"), std::string::npos) << said;
        struct stat st {};
        ASSERT_EQ(::lstat((data() / "KUPON.LCK").c_str(), &st), 0);
        EXPECT_EQ(st.st_nlink, 1u);
    }
};

TEST_F(LockFilePlacing, AFirstStartKilledBeforeItsLockFileHasItsNameLeavesAFolderTheNextStartOpens)
{
    std::ofstream(program_ / "ADSNO");
    script(kNewDatabase);
    environment_ = kill_environment() + " KUPON_KILL_BEFORE='link * KUPON.LCK'";
    const RunOutput killed = run();
    environment_.clear();
    ASSERT_EQ(killed.code, 128 + 9) << "not killed before the lock file's link:\n" << killed.out << killed.log;
    EXPECT_FALSE(fs::exists(data() / "KUPON.LCK"));
    a_start_reaches_its_main_window();
}

TEST_F(LockFilePlacing, ATemporaryLeftAsTheLockFilesSecondNameIsRemovedByTheNextStart)
{
    const RunOutput made = make_demo_database();
    ASSERT_EQ(made.code, 0) << made.out << made.log;
    const fs::path left = data() / ".KUPON.LCK.4242.123456789.tmp";
    fs::create_hard_link(data() / "KUPON.LCK", left);
    a_start_reaches_its_main_window();
    EXPECT_FALSE(fs::exists(left));
}

} // namespace
