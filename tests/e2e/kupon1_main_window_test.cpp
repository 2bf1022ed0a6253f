// The whole road of a shift-machine list through the real KUPON1: a demo database, the
// shift date, shift and machine chosen on the panel (each restarting the window), the
// list opened and changed back, the end; then the files on disk.
#include <gtest/gtest.h>

#include <string>

#include "program_run.h"
#include "runtime/date.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace {

using e2e::ini_value;
using e2e::RunOutput;

class Kupon1MainWindow : public e2e::ProgramRun {};

TEST_F(Kupon1MainWindow, DateShiftAndMachineChosenThenTheListOpenedAndArchived)
{
    RunOutput r = make_demo_database();
    ASSERT_EQ(r.code, 0) << r.out << r.log;

    // One day back (forward on 1 January, so the date stays in the demo year).
    const rt::Date today = rt::DATE();
    const bool first_day = rt::DTOC(today).substr(0, 5) == "01.01";
    const rt::Date chosen = first_day ? today + 1 : today - 1;
    script(std::string("dialog LOC | KUPON*\n"
                       "press oDATUM\n"
                       "dialog DATUM SMENE\n")
           + (first_day ? "press 5\n" : "press 6\n")
           + "press OK\n"
             "dialog LOC | KUPON*\n"
             "press SMENA 1\n"
             "dialog LOC | KUPON*\n"
             "press MAŠINA 2;M1/ZSW\n"
             "dialog LOC | KUPON*\n"
             "press KUPONI - UPIS U KUPONE\n"
             "press PROMENI SMENU-MAŠINU-NALOG\n"
             "press KRAJ\n");
    r = run();
    ASSERT_EQ(r.code, 0) << r.out << r.log;
    // Two restarts (shift, machine) store the list back; the change button and the end too.
    const std::string restart = "box info [OK] (A) RESTART";
    const std::size_t first = r.log.find(restart);
    ASSERT_NE(first, std::string::npos) << r.log;
    EXPECT_NE(r.log.find(restart, first + 1), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("box info [OK] (A) ARHIVIRANO"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("box info [OK] (A) END"), std::string::npos) << r.log;
    // The start notice belongs to the program's start: the restarts show it no more.
    for (const char* notice : {"box wait-open [] START PROGRAMA...", "box wait-close [] START PROGRAMA..."}) {
        const std::size_t at = r.log.find(notice);
        EXPECT_NE(at, std::string::npos) << notice;
        EXPECT_EQ(r.log.find(notice, at + 1), std::string::npos) << notice;
    }

    const std::string ini = e2e::read_text(program_ / "KUPON1.INI");
    EXPECT_EQ(ini_value(ini, "SMENA", "odatum_smene"), rt::DTOC(chosen)) << ini;
    EXPECT_EQ(rt::VAL(ini_value(ini, "SMENA", "obroj_smene")), 1) << ini;
    EXPECT_EQ(rt::VAL(ini_value(ini, "SMENA", "orednibroj_masine")), 2) << ini;
    EXPECT_EQ(rt::ALLTRIM(ini_value(ini, "SMENA", "oznaka_masine")), "M1/ZSW") << ini;
    EXPECT_EQ(ini_value(ini, "KUPON", "cDatum___startasmene"), rt::DTOC(chosen)) << ini;
    EXPECT_EQ(rt::VAL(ini_value(ini, "KUPON", "nBroj___smene")), 1) << ini;

    // The archive keeps its year of lists; the chosen list is there once with its nine
    // tickets, and the working list is empty.
    rt::UseOptions opt;
    opt.alias = "ARCHIVE";
    ASSERT_TRUE(rt::USE((data() / "KUPON2.DBF").string(), opt)) << rt::last_error();
    const long total = static_cast<long>(rt::LASTREC());
    const long list = rt::COUNT([&] {
        return rt::as_number(rt::FIELDGET("SMENA_")) == 1 && rt::as_date(rt::FIELDGET("SMEND_")) == chosen
               && rt::ALLTRIM(rt::as_text(rt::FIELDGET("MAS_ID_"))) == "M1/ZSW";
    });
    rt::DBCLOSEAREA();
    EXPECT_TRUE(total == 39420 || total == 39528) << total;
    EXPECT_EQ(list, 9);
    opt.alias = "WORKING";
    ASSERT_TRUE(rt::USE((data() / "KUPON1.DBF").string(), opt)) << rt::last_error();
    EXPECT_EQ(rt::LASTREC(), 0u);
    rt::DBCLOSEAREA();
}

} // namespace
