// The work order of the active machine changed through the real KUPON1 headless: the
// order button of the shift panel opens the work-order picker, the order taken is kept
// in KUPON1.INI and the machine's row, and the next ticket made on the machine carries it.
#include <gtest/gtest.h>

#include <string>

#include "program_run.h"
#include "runtime/codepage.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace {

using e2e::ini_value;
using e2e::RunOutput;

class Kupon1WorkOrder : public e2e::ProgramRun {};

TEST_F(Kupon1WorkOrder, TheOrderButtonOpensThePickerAndTheNextTicketCarriesTheOrder)
{
    RunOutput r = make_demo_database();
    ASSERT_EQ(r.code, 0) << r.out << r.log;

    script("dialog LOC | KUPON*\n"
           "press MAŠINA 2;M1/ZSW\n"
           "dialog LOC | KUPON*\n"
           "press Proizvodni nalog;za radnu mašinu 2\n"
           "dialog LISTA PROIZVODNIH RADNIH NALOGA SA KOJIMA PROGRAM RADI\n"
           "row 1\n"
           "press PREUZMI\n"
           "dialog LOC | KUPON*\n"
           "press KUPONI - UPIS U KUPONE\n"
           "press K U P O N I  Z A  R E P R O  M A T E R I J A L;ULAZ REPROMATERIJALA-SIROVINA NA RADNU MAŠINU (S)\n"
           "dialog RADNI KUPONI*\n"
           "press DODAJ\n"
           "answer yes DODAJ KUPON\n"
           "press EXIT\n"
           "dialog LOC | KUPON*\n"
           "press PROMENI SMENU-MAŠINU-NALOG\n"
           "press KRAJ\n");
    r = run();
    ASSERT_EQ(r.code, 0) << r.out << r.log;
    EXPECT_NE(r.log.find("MAŠINA BROJ 2"), std::string::npos) << r.log;

    const std::string ini = rt::from_cp1250(e2e::read_text(program_ / "KUPON1.INI"));   // the INI is in code page 1250
    EXPECT_EQ(rt::ALLTRIM(ini_value(ini, "SMENA", "oznakaopis_naloga")), "Čelik Promet d.o.o. Beograd") << ini;
    EXPECT_EQ(rt::ALLTRIM(ini_value(ini, "SMENA", "obarcod_naloga")), "0088964500019") << ini;

    rt::UseOptions opt;
    opt.alias = "MACHINES";
    ASSERT_TRUE(rt::USE((data() / "MASHINE.DBF").string(), opt)) << rt::last_error();
    ASSERT_TRUE(rt::LOCATE([] { return rt::as_number(rt::FIELDGET("REBROJ_")) == 2; }));
    EXPECT_EQ(rt::ALLTRIM(rt::as_text(rt::FIELDGET("NALOGB_"))), "0088964500019");
    rt::DBCLOSEAREA();

    // The ticket added after the change, stored back into the archive.
    opt.alias = "ARCHIVE";
    ASSERT_TRUE(rt::USE((data() / "KUPON2.DBF").string(), opt)) << rt::last_error();
    long added = 0;
    std::string order, barcode;
    for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP()) {
        if (rt::as_text(rt::FIELDGET("INIT_")) != "*" || rt::ALLTRIM(rt::as_text(rt::FIELDGET("MAS_ID_"))) != "M1/ZSW")
            continue;
        ++added;
        order = rt::ALLTRIM(rt::as_text(rt::FIELDGET("PRO_NALO_")));
        barcode = rt::ALLTRIM(rt::as_text(rt::FIELDGET("PRO_NAL_")));
    }
    rt::DBCLOSEAREA();
    EXPECT_EQ(added, 1);
    EXPECT_EQ(order, "Čelik Promet d.o.o. Beograd");
    EXPECT_EQ(barcode, "0088964500019");
}

} // namespace
