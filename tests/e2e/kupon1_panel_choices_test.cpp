// Choices made on the shift panel of the real KUPON1 never lock the terminal out: a
// machine without a work order, activated on a fresh demo, brings the next start to the
// main window with the check's errors, where the machine gets its order; nothing asks
// for a new database.
#include <gtest/gtest.h>

#include <string>

#include "program_run.h"

namespace {

using e2e::RunOutput;

class Kupon1PanelChoices : public e2e::ProgramRun {};

TEST_F(Kupon1PanelChoices, AMachineWithoutAWorkOrderIsGivenOneOnThePanelInsteadOfLockingTheTerminalOut)
{
    std::ofstream(program_ / "ADSNO");
    script("answer yes STOP | CRATE NEW DATABASE\n");
    RunOutput r = run();
    ASSERT_EQ(r.code, 0) << r.out << r.log;

    // The demo gives machine 4 no work order: the restart after its button shows the
    // check's errors and opens the window, whose order button for machine 4 works.
    script("dialog LOC | KUPON*\n"
           "press MAŠINA 4;M1/ZS1\n"
           "dialog LOC | KUPON*\n"
           "expect-box ISPRAVITI GREŠKE\n"
           "press Proizvodni nalog;za radnu mašinu 4\n"
           "dialog LISTA PROIZVODNIH RADNIH NALOGA SA KOJIMA PROGRAM RADI\n"
           "row 1\n"
           "press PREUZMI\n"
           "dialog LOC | KUPON*\n"
           "press KRAJ\n");
    r = run();
    EXPECT_EQ(r.code, 0) << r.out << r.log;
    EXPECT_NE(r.log.find("Opis ili Oznaka naloga neispravan - opis nije upisan"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("MAŠINA BROJ 4"), std::string::npos) << r.log;
    EXPECT_EQ(r.log.find("dbfcontrol"), std::string::npos) << r.log;

    // The next start finds a usable context: no errors, no instruction.
    script("dialog LOC | KUPON*\n"
           "press KRAJ\n");
    r = run();
    EXPECT_EQ(r.code, 0) << r.out << r.log;
    EXPECT_EQ(r.log.find("ISPRAVITI GREŠKE"), std::string::npos) << r.log;
    EXPECT_EQ(r.log.find("dbfcontrol"), std::string::npos) << r.log;
    EXPECT_FALSE(std::filesystem::exists(program_ / "dbfcontrol"));
}

} // namespace
