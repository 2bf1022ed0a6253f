// KUPON1 on a data folder where another program's list of a kind is open: that list holds the
// scratch table KUPON0.DBF exclusive for as long as it is open. A start reaches its main window
// beside it, and a list of a kind opened here is told at once that the other list is open,
// while the other program's scratch table stays as it is.
#include <gtest/gtest.h>

#include <string>

#include "program_run.h"
#include "support/held_until_tried.h"

namespace {

namespace fs = std::filesystem;
using e2e::RunOutput;

class Kupon1ScratchHeld : public e2e::ProgramRun {
protected:
    // The demo database, started once, so that the start under test only checks and opens.
    void working_database()
    {
        RunOutput r = make_demo_database();
        ASSERT_EQ(r.code, 0) << r.out << r.log;
        script("dialog LOC | KUPON*\npress KRAJ\n");
        r = run();
        ASSERT_TRUE(reached_main_window(r)) << r.out << r.log;
        ASSERT_TRUE(fs::exists(scratch()));
    }

    fs::path scratch() const { return data() / "KUPON0.DBF"; }

    static bool reached_main_window(const RunOutput& r)
    {
        return r.code == 0 && r.log.find("closed [LOC | KUPON") != std::string::npos
               && r.log.find("PODACI NISU DOSTUPNI") == std::string::npos;
    }
};

// The other list never lets go while the start runs (it waits for a million tries): the start
// passes over its scratch table and reaches the main window, with no box about a table in use.
TEST_F(Kupon1ScratchHeld, AStartBesideAnotherProgramsOpenKindListReachesItsMainWindow)
{
    working_database();
    const std::string before = e2e::read_text(scratch());
    script("dialog LOC | KUPON*\npress KRAJ\n");
    RunOutput r;
    {
        test_support::HeldUntilTried other(scratch().string(), false, 1000000);
        ASSERT_TRUE(other.holding());
        r = run();
        EXPECT_FALSE(other.let_go_after_tries());
    }
    EXPECT_TRUE(reached_main_window(r)) << r.out << r.log;
    EXPECT_EQ(r.log.find("KUPON0.DBF"), std::string::npos) << r.log;
    EXPECT_EQ(e2e::read_text(scratch()), before) << "the other program's scratch table changed";
}

// In ticket entry the raw-material list is asked for while the other list is open: one box
// titled "VRSTA KUPONA" says so and what to do, no table-in-use notice follows a wait, the main
// window comes back, and the other program's scratch table is left as it was.
TEST_F(Kupon1ScratchHeld, AKindListBesideAnotherProgramsOpenOneIsToldAtOnce)
{
    working_database();
    script("dialog LOC | KUPON*\n"
           "press KUPONI - UPIS U KUPONE\n"
           "press K U P O N I  Z A  R E P R O  M A T E R I J A L;ULAZ REPROMATERIJALA-SIROVINA NA RADNU MAŠINU (S)\n"
           "dialog LOC | KUPON*\n"
           "press PROMENI SMENU-MAŠINU-NALOG\n"
           "press KRAJ\n");
    RunOutput r;
    std::string before;
    {
        test_support::HeldUntilTried other(scratch().string(), false, 1000000);
        ASSERT_TRUE(other.holding());
        before = e2e::read_text(scratch());
        r = run();
        EXPECT_FALSE(other.let_go_after_tries());
    }
    EXPECT_TRUE(reached_main_window(r)) << r.out << r.log;
    EXPECT_NE(r.log.find("[VRSTA KUPONA]"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("DRUGI PROGRAM NA OVIM PODACIMA IMA OTVORENU LISTU KUPONA"), std::string::npos) << r.log;
    EXPECT_EQ(r.log.find("RADNI KUPONI ("), std::string::npos) << "the list opened\n" << r.log;
    EXPECT_EQ(e2e::read_text(scratch()), before) << "the other program's scratch table changed";
}

} // namespace
