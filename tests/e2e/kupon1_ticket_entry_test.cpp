// The road of two tickets through the real KUPON1: a demo database, the shift list
// opened, an "S" and a "Z" ticket added and filled on the ticket card through the kind
// lists, the list changed back into the archive; then the archive on disk.
#include <gtest/gtest.h>

#include <string>

#include "program_run.h"
#include "runtime/date.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace {

using e2e::RunOutput;

class Kupon1TicketEntry : public e2e::ProgramRun {};

std::string field(const char* name) { return rt::ALLTRIM(rt::as_text(rt::FIELDGET(name))); }

TEST_F(Kupon1TicketEntry, AnSAndAZTicketAreAddedFilledAndArchived)
{
    RunOutput r = make_demo_database();
    ASSERT_EQ(r.code, 0) << r.out << r.log;

    script("dialog LOC | KUPON*\n"
           "press KUPONI - UPIS U KUPONE\n"
           // The raw-material list: a ticket added, then filled on the card.
           "press K U P O N I  Z A  R E P R O  M A T E R I J A L;ULAZ REPROMATERIJALA-SIROVINA NA RADNU MAŠINU (S)\n"
           "dialog RADNI KUPONI (*\n"
           "press DODAJ\n"
           "answer yes DODAJ KUPON\n"
           "press IZMENI\n"
           "dialog LOC | R E P R O M A T E R I J A L*\n"
           "press R E P R O  M A T E R I J A L;ULAZ NA MAŠINU;BARKOD REPROMATERIJALA\n"
           "type GET_MAT_BAR_ 10001\n"
           "press R E P R O  M A T E R I J A L;PRIMLJEN - ULAZ NA MAŠINU;KOLIČINA\n"
           "type GET_MAT_QTU_ 12.5\n"
           "press R E P R O  M A T E R I J A L;OSTAO NEUTROŠEN ;KOLIČINA\n"
           "type GET_MAT_QTO_ 2\n"
           "press Š E F  S M E N E;IME ILI;BARKOD LICA\n"
           "type GET_SEF_SME_ 23\n"
           "press R A D N I K  U  S M E N I;IME ILI;BARKOD LICA\n"
           "type GET_RAD_NIK_ 1\n"
           "press EXIT\n"
           "dialog RADNI KUPONI (*\n"
           "press EXIT\n"
           // The downtime list: a ticket added, its reason typed, its end time stepped.
           "press K U P O N I  Z A  Z A S T O J  U  R A D U  M A Š I N E;KVAR, OPRAVKA, ZAMENA DELOVA, PODEŠAVANJE (Z)\n"
           "dialog RADNI KUPONI (*\n"
           "press DODAJ\n"
           "answer yes DODAJ KUPON\n"
           "press IZMENI\n"
           "dialog LOC | Z A S T O J*\n"
           "press Z A S T O J  M A Š I N E;NAZIV ILI OPIS;BARKOD ZASTOJA\n"
           "type GET_MAT_BAR_ 2\n"
           "press Z A S T O J  M A Š I N E;ZAVRŠETAK ZASTOJA;VREME (sat:min:sec)\n"
           "type GET_MAT_TIMO_ 10:30:00\n"
           "press-nth 10 +\n"
           "press EXIT\n"
           "dialog RADNI KUPONI (*\n"
           "press EXIT\n"
           // Back to change mode: the working list goes into the archive.
           "press PROMENI SMENU-MAŠINU-NALOG\n"
           "press KRAJ\n");
    r = run();
    ASSERT_EQ(r.code, 0) << r.out << r.log;
    EXPECT_NE(r.log.find("box info [OK] (G3) SNIMLJENO"), std::string::npos) << r.log;

    rt::UseOptions opt;
    opt.alias = "ARCHIVE";
    ASSERT_TRUE(rt::USE((data() / "KUPON2.DBF").string(), opt)) << rt::last_error();
    ASSERT_TRUE(rt::LOCATE([] { return field("ZNAK_") == "S" && field("MAT_ID_") == "10001"; }));
    EXPECT_EQ(field("MAT_NAME_"), "SIROVINE: ŽICA 5,5 mm");
    EXPECT_EQ(field("MAT_MER_"), "TNE");
    EXPECT_EQ(rt::as_number(rt::FIELDGET("MAT_QTU_")), 12.5);
    EXPECT_EQ(rt::as_number(rt::FIELDGET("MAT_QTO_")), 2);
    EXPECT_EQ(field("SEF_NAME_"), "Petrović Marko");
    EXPECT_EQ(field("RAD_NAME_"), "Jovanović Ana");
    EXPECT_EQ(field("INIT_"), "");
    EXPECT_EQ(field("UUID_").size(), 36u);
    const std::string list = field("UUIDSMENE_");

    ASSERT_TRUE(rt::LOCATE([] { return field("ZNAK_") == "Z" && field("MAT_ID_") == "00002"; }));
    EXPECT_EQ(field("MAT_NAME_"), "Zastoj zbog Kvara na elektrici");
    EXPECT_EQ(field("MAT_MER_"), "Min");
    EXPECT_EQ(field("MAT_TIMO_"), "11:30:00");
    EXPECT_EQ(field("UUIDSMENE_"), list);
    rt::DBCLOSEAREA();
}

} // namespace
