// A first start on a program folder with no data yet, killed at each change of a name or making
// of a folder before its data folder is made (a library loaded into the program kills it right
// before the chosen call): every start after it, of KUPON1 and of KUPON1_prenos, reaches its
// main window. A data address stored by an earlier start whose folder was never made is made
// by the next start when it is the program folder's own.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "kill_run.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace {

namespace fs = std::filesystem;
using e2e::RunOutput;

const std::string kNewDatabase = "answer yes STOP | CRATE NEW DATABASE\n";
const std::string kTransferWindow = "dialog LOC | KUPON1 prenos podataka\npress KRAJ\n";

class FirstStartKilled : public e2e::KillRun {
protected:
    void SetUp() override
    {
        ProgramRun::SetUp();
        install("KUPON1_prenos");
        std::ofstream(program_ / "ADSNO");
        kill_folders_ = true;
    }
    // The starts after a kill: the transfer program reaches its window, KUPON1 (after the new
    // database a first start asks for, when it asks) reaches its main window. What was said.
    std::string later_starts_reach_their_windows()
    {
        script(kTransferWindow);
        RunOutput r = run_program("KUPON1_prenos");
        std::string said = r.log;
        EXPECT_EQ(r.code, 0) << r.out << r.log;
        EXPECT_NE(r.log.find("dialog [LOC | KUPON1 prenos podataka"), std::string::npos) << r.out << r.log;
        r = start_to_main_window(said);
        EXPECT_EQ(r.code, 0) << r.out << r.log;
        EXPECT_NE(r.log.find("dialog [LOC | KUPON SISTEM"), std::string::npos) << r.out << said;
        EXPECT_EQ(said.find("NIJE DOSTUPN"), std::string::npos) << said;
        return said;
    }
};

TEST_F(FirstStartKilled, AtEachCallBeforeItsDataFolderIsMadeEveryLaterStartReachesTheMainWindow)
{
    const fs::path base = root_ / "base";
    fs::copy(program_, base, fs::copy_options::recursive);
    const std::vector<std::string> points = points_of(kNewDatabase);
    // The points up to the making of the data folder itself (killed right before it).
    std::size_t last = 0;
    for (std::size_t i = 0; i < points.size() && last == 0; ++i)
        if (points[i].find(" mkdir ") != std::string::npos && rt::UPPER(points[i]).ends_with("2001"))
            last = i + 1;
    ASSERT_NE(last, 0u) << "no folder 2001 made among " << points.size() << " points";
    for (std::size_t n = 1; n <= last; ++n) {
        SCOPED_TRACE(points[n - 1]);
        fs::remove_all(program_);
        fs::copy(base, program_, fs::copy_options::recursive);
        const RunOutput killed = killed_at(static_cast<long>(n), kNewDatabase);
        ASSERT_EQ(killed.code, 128 + 9) << killed.out << killed.log;
        later_starts_reach_their_windows();
    }
    std::cout << last << " kill points before the data folder is made, each swept\n";
}

// An address of the program folder's own data folder stored by an earlier start that was
// stopped before it made the folder: the next start makes it and goes on to the new database.
TEST_F(FirstStartKilled, AStoredOwnAddressWhoseFolderWasNeverMadeIsMadeByTheNextStart)
{
    const fs::path user = program_ / rt::ALLTRIM(std::getenv("USER") ? std::getenv("USER") : "root");
    fs::create_directories(user);
    const std::string table = (user / "SERVER.DBF").string();
    ASSERT_TRUE(rt::DBCREATE(table, {{"DB_ADRESA_", 'C', 254, 0}}));
    {
        rt::AreaKeeper keep;
        ASSERT_TRUE(rt::USE(table, {.alias = "SRV", .shared = false}));
        ASSERT_TRUE(rt::DBAPPEND());
        rt::FIELDPUT("DB_ADRESA_", program_.string() + "\\FIRME\\FIRMA-01\\2001");
        rt::DBCLOSEAREA();
    }
    later_starts_reach_their_windows();
    EXPECT_TRUE(fs::is_directory(data()));
}

} // namespace
