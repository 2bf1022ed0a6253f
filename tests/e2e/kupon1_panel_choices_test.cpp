// Choices made in the real KUPON1 that must not cost the terminal its data: a machine
// without a work order, activated on a fresh demo, brings the next start to the main
// window with the check's errors, where the machine gets its order (nothing asks for a
// new database); the demo archive made and removed again leaves the archive as it was.
#include <gtest/gtest.h>

#include <string>

#include "program_run.h"
#include "runtime/date.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace {

using e2e::RunOutput;

class Kupon1PanelChoices : public e2e::ProgramRun {};

TEST_F(Kupon1PanelChoices, AMachineWithoutAWorkOrderIsGivenOneOnThePanelInsteadOfLockingTheTerminalOut)
{
    RunOutput r = make_demo_database();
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

namespace {

// The administrator makes the demo archive and removes it again: the archive put back
// holds what it held before, without the demo list the working list had loaded, and the
// archive replaced is also kept in a dated copy.
TEST_F(Kupon1PanelChoices, RemovingTheDemoArchiveLeavesNoDemoTicketsInTheArchivePutBack)
{
    for (const char* level : {"5", "3"}) {
        const std::string title = std::string("\"NOVA ŠIFRA ZA NIVO ") + level + "\"";
        script("password " + title + " tajna-" + level + "\npassword " + title + " tajna-" + level + "\n");
        ASSERT_EQ(run(std::string("--set-password ") + level).code, 0);
    }
    RunOutput r = make_demo_database();
    ASSERT_EQ(r.code, 0) << r.out << r.log;

    script(e2e::kDemoArchiveScript);
    r = run();
    ASSERT_EQ(r.code, 0) << r.out << r.log;
    EXPECT_NE(r.log.find("OBRISANA DEMO-TEST ARHIVA"), std::string::npos) << r.log;

    rt::UseOptions opt;
    opt.alias = "ARCHIVE";
    ASSERT_TRUE(rt::USE((data() / "KUPON2.DBF").string(), opt)) << rt::last_error();
    const long total = static_cast<long>(rt::LASTREC());
    rt::DBCLOSEAREA();
    EXPECT_TRUE(total == 39420 || total == 39528) << total;
    // One dated copy per generation that had tickets to save (the demo archive's; the new
    // database's generation found an empty archive and saved nothing), and one of the demo
    // archive the removal replaced.
    long dated = 0;
    for (const auto& entry : std::filesystem::directory_iterator(data()))
        dated += entry.path().filename().string().rfind("KUPON2_", 0) == 0;
    EXPECT_EQ(dated, 2);
}

} // namespace

namespace {

// The shift date stepped past 31.12 to 1 January of the next year and a shift button
// pressed: the date is refused there, and every later start is an ordinary one.
TEST_F(Kupon1PanelChoices, AShiftDateOfTheNextYearIsRefusedAndLaterStartsAreOrdinary)
{
    RunOutput r = make_demo_database();
    ASSERT_EQ(r.code, 0) << r.out << r.log;

    const rt::Date today = rt::DATE();
    const int year = rt::YEAR(today);
    const rt::Date new_year = rt::CTOD("01.01." + std::to_string(year + 1));
    std::string steps = "dialog LOC | KUPON*\npress oDATUM\ndialog DATUM SMENE\n";
    for (long n = new_year - today; n > 0; --n)
        steps += "press 5\n";
    steps += "press OK\n"
             "dialog LOC | KUPON*\n"
             "press SMENA 1\n"
             "dialog LOC | KUPON*\n"
             "press KRAJ\n";
    script(steps);
    r = run();
    EXPECT_EQ(r.code, 0) << r.out << r.log;
    EXPECT_NE(r.log.find("Datum smene neispravan - dozvoljena godina je " + std::to_string(year)), std::string::npos)
        << r.log;

    for (int start = 0; start < 2; ++start) {
        script("dialog LOC | KUPON*\npress KRAJ\n");
        r = run();
        EXPECT_EQ(r.code, 0) << r.out << r.log;
        EXPECT_EQ(r.log.find("ISPRAVITI GREŠKE"), std::string::npos) << r.log;
        EXPECT_EQ(r.log.find("dbfcontrol"), std::string::npos) << r.log;
    }
}

} // namespace
