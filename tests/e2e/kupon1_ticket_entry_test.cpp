// The road of three tickets through the real KUPON1: a demo database, the shift list
// opened, an "S", an "M" and a "Z" ticket added and filled on the ticket card through
// the kind lists, the list changed back into the archive and the archive sent to the
// accounting side; then the archive and the sent copy on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "program_run.h"
#include "runtime/date.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace {

using e2e::RunOutput;

namespace fs = std::filesystem;

class Kupon1TicketEntry : public e2e::ProgramRun {
protected:
    // The accounting side's address in KUPON1.INI, as its dialog stores it.
    void set_accounting_address(const std::string& address)
    {
        const fs::path ini = program_ / "KUPON1.INI";
        std::string text = e2e::read_text(ini);
        const std::string line = "server_database=" + address + "\r\n";
        const std::size_t section = rt::UPPER(text).find("[PODACI]");
        if (section == std::string::npos) {
            text += "\r\n[PODACI]\r\n" + line;
        } else {
            const std::size_t next = text.find('\n', section);
            text.insert(next == std::string::npos ? text.size() : next + 1, line);
        }
        std::ofstream(ini, std::ios::binary) << text;
    }
};

std::string field(const char* name) { return rt::ALLTRIM(rt::as_text(rt::FIELDGET(name))); }

TEST_F(Kupon1TicketEntry, AddedTicketsAreFilledArchivedAndSentWithTheirOwnNumbers)
{
    RunOutput r = make_demo_database();
    ASSERT_EQ(r.code, 0) << r.out << r.log;
    // The accounting side's folder, where the archive is sent.
    const fs::path erp = root_ / "ERP";
    fs::create_directories(erp);
    set_accounting_address(erp.string());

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
           // The consumables list: a copy of the 12 received, 2 left, 10 spent ticket
           // gets its own quantities.
           "press K U P O N I  Z A  P O T R O Š N I  M A T E R I J A L;UTROŠAK POTROŠNOG MATERIJALA NA RADNOJ MAŠINI (M)\n"
           "dialog RADNI KUPONI (*\n"
           "press DODAJ\n"
           "answer yes DODAJ KUPON\n"
           "press IZMENI\n"
           "dialog LOC | P O T R O Š N I*\n"
           "press P O T R O Š N I  M A T E R I J A L;ULAZ NA MAŠINU;KOLIČINA\n"
           "type GET_MAT_QTU_ 7.5\n"
           "press P O T R O Š N I  M A T E R I J A L;OSTAO NEUTROŠEN;KOLIČINA\n"
           "type GET_MAT_QTO_ 0.25\n"
           "press EXIT\n"
           "dialog RADNI KUPONI (*\n"
           "press EXIT\n"
           // The downtime list: a ticket added, its reason and start time typed, its end
           // time stepped.
           "press K U P O N I  Z A  Z A S T O J  U  R A D U  M A Š I N E;KVAR, OPRAVKA, ZAMENA DELOVA, PODEŠAVANJE (Z)\n"
           "dialog RADNI KUPONI (*\n"
           "press DODAJ\n"
           "answer yes DODAJ KUPON\n"
           "press IZMENI\n"
           "dialog LOC | Z A S T O J*\n"
           "press Z A S T O J  M A Š I N E;NAZIV ILI OPIS;BARKOD ZASTOJA\n"
           "type GET_MAT_BAR_ 2\n"
           "press Z A S T O J  M A Š I N E;POČETAK ZASTOJA;VREME (sat:min:sec)\n"
           "type GET_MAT_TIME_ 10:45:00\n"
           "press Z A S T O J  M A Š I N E;ZAVRŠETAK ZASTOJA;VREME (sat:min:sec)\n"
           "type GET_MAT_TIMO_ 10:30:00\n"
           "press-nth 10 +\n"
           "press EXIT\n"
           "dialog RADNI KUPONI (*\n"
           "press EXIT\n"
           // Back to change mode: the working list goes into the archive, which is
           // then sent to the accounting side.
           "press PROMENI SMENU-MAŠINU-NALOG\n"
           "press Slanje arhive kupona na ERP\n"
           "answer yes SLANJE ARHIVE KUPONA U ERP\n"
           "press KRAJ\n");
    r = run();
    ASSERT_EQ(r.code, 0) << r.out << r.log;
    EXPECT_NE(r.log.find("box info [OK] (G3) SNIMLJENO"), std::string::npos) << r.log;

    // The archive, and its copy on the accounting side, carry the numbers that follow
    // from what was typed: spent = received - left, downtime minutes from the times.
    fs::path sent;
    for (const fs::directory_entry& f : fs::directory_iterator(erp / "KUPONI"))
        if (f.path().filename().string().size() == std::string("KUPON_000.DBF").size() && f.path().extension() == ".DBF")
            sent = f.path();
    ASSERT_FALSE(sent.empty()) << r.log;
    EXPECT_NE(r.log.find("POSLATO"), std::string::npos) << r.log;
    for (const fs::path& table : {data() / "KUPON2.DBF", sent}) {
        SCOPED_TRACE(table.string());
        rt::UseOptions opt;
        opt.alias = "ARCHIVE";
        ASSERT_TRUE(rt::USE(table.string(), opt)) << rt::last_error();
        ASSERT_TRUE(rt::LOCATE([] { return field("ZNAK_") == "S" && field("MAT_ID_") == "10001"; }));
        EXPECT_EQ(field("MAT_NAME_"), "SIROVINE: ŽICA 5,5 mm");
        EXPECT_EQ(field("MAT_MER_"), "TNE");
        EXPECT_EQ(rt::as_number(rt::FIELDGET("MAT_QTU_")), 12.5);
        EXPECT_EQ(rt::as_number(rt::FIELDGET("MAT_QTO_")), 2);
        EXPECT_EQ(rt::as_number(rt::FIELDGET("MAT_QTI_")), 10.5);   // not the copied ticket's 4.00
        EXPECT_EQ(field("SEF_NAME_"), "Petrović Marko");
        EXPECT_EQ(field("RAD_NAME_"), "Jovanović Ana");
        EXPECT_EQ(field("INIT_"), "");
        EXPECT_EQ(field("UUID_").size(), 36u);
        const std::string list = field("UUIDSMENE_");

        ASSERT_TRUE(rt::LOCATE([] { return field("ZNAK_") == "M" && rt::as_number(rt::FIELDGET("MAT_QTU_")) == 7.5; }));
        EXPECT_EQ(rt::as_number(rt::FIELDGET("MAT_QTO_")), 0.25);
        EXPECT_EQ(rt::as_number(rt::FIELDGET("MAT_QTI_")), 7.25);   // not the copied ticket's 10.00

        ASSERT_TRUE(rt::LOCATE([] { return field("ZNAK_") == "Z" && field("MAT_ID_") == "00002"; }));
        EXPECT_EQ(field("MAT_NAME_"), "Zastoj zbog Kvara na elektrici");
        EXPECT_EQ(field("MAT_MER_"), "Min");
        EXPECT_EQ(field("MAT_TIME_"), "10:45:00");
        EXPECT_EQ(field("MAT_TIMO_"), "11:30:00");
        EXPECT_EQ(rt::as_number(rt::FIELDGET("MAT_QTU_")), 45);      // not the copied ticket's 0
        EXPECT_EQ(field("UUIDSMENE_"), list);
        rt::DBCLOSEAREA();
    }
}

} // namespace
