// The payroll import (F2) from a small payroll table, and the crew-group swap.
#include <gtest/gtest.h>

#include <memory>

#include "app/process.h"
#include "platform/gui/keys.h"
#include "platform/osnovka/ini.h"
#include "registers/held_elsewhere.h"
#include "registers/workers/workers_fixture.h"
#include "registers/workers/workers_groups.h"
#include "registers/workers/workers_import.h"
#include "registers/workers/workers_window.h"

namespace {

namespace fs = std::filesystem;
using registers::workers::PROMENA_GRUPE_RADNIKA;
using registers::workers::RADNICI_IZ_REGISTRA;

const char* const kQuestion = "";   // the import's question has no title

// Puts an accounting folder under the test root and writes its path as server_database in the
// PODACI section of KUPON1.INI. payroll() creates P__rad.dbf in that folder, and the import's "no
// payroll file" failure below shows it looks for the file there.
class PayrollImport : public workers_test::DemoWorkers {
protected:
    void SetUp() override
    {
        DemoWorkers::SetUp();
        accounting_ = root_ / "knjig";
        fs::create_directories(accounting_);
        // The INI path is set before writing, so INI_WRITE and the import use the same file.
        app::proc().program.kupon1_ini = (program_ / "KUPON1.INI").string();
        osnovka::INI_WRITE("C", "PODACI", "server_database", accounting_.string(), app::proc().program.kupon1_ini);
    }

    void payroll(const std::vector<std::vector<rt::Value>>& rows,
                 const std::string& layout = "RBR_ N 6 0; PREZIME_ C 30 0; IME_ C 15 0; ZANIMANJE_ C 30 0; "
                                             "RADMESTO_ C 30 0; MESTOP_ C 20 0; MOBILNIP_ C 15 0")
    {
        // make_table writes into the current directory, so it runs inside the accounting folder.
        // The previous directory is restored so RADNICI stays in the data folder.
        const fs::path here = fs::current_path();
        fs::current_path(accounting_);
        app_test::make_table("P__rad.dbf", app_test::parse_structure(layout), rows);
        fs::current_path(here);
    }

    // One payroll row in the default layout's field order, with a fixed town and phone number.
    static std::vector<rt::Value> person(double code, const char* surname, const char* first, const char* job,
                                         const char* place)
    {
        return {code, std::string(surname), std::string(first), std::string(job), std::string(place),
                std::string("Beograd"), std::string("060123456")};
    }

    fs::path accounting_;
    // While set, another program holds RADNICI. reset() releases the hold.
    std::unique_ptr<registers_test::HeldElsewhere> held_;
};

TEST_F(PayrollImport, TakesTheStarredRowsByCodeAndKeepsTheRest)
{
    // Only a job that starts with '*' is taken: 7 has a space before the star and 70 has the star
    // at the end. 12345 has more than four digits, and code 9 appears twice.
    payroll({person(23, "Petrović", "Marko", "*Bravar", "PRESA 1"),
             person(7, "Novaković", "Zoran", " *Vozač", "GARAŽA"),
             person(70, "Perić", "Pera", "Bravar*", ""),
             person(8, "Dugoprezimenić-Jovanović", "Aleksandar", "*Operater", "Linija za sečenje lima XL"),
             person(12345, "Preveliki", "Broj", "*Operater", ""),
             person(9, "Kos", "Ana", "*Operater", ""),
             person(9, "Kos", "Ana", "*Operater", "SKLADIŠTE")});
    const std::string uuid_before = field_of(23, "UUID_");
    script().answer_yes(kQuestion);
    RADNICI_IZ_REGISTRA();

    // The 20 demo workers plus the two new codes, 8 and 9. 23 already exists and is updated in
    // place.
    EXPECT_EQ(column("RBR_").size(), 22u);
    // RNAZIV_ holds the name padded or cut to 32 characters, then the place. Here the 14-character
    // "Petrović Marko" is followed by 18 spaces and "PRESA 1".
    EXPECT_EQ(field_of(23, "RNAZIV_"), "Petrović Marko" + std::string(18, ' ') + "PRESA 1");
    EXPECT_EQ(field_of(23, "G0_"), "A");            // group, status and machines stay
    EXPECT_EQ(field_of(23, "O0_"), "S");
    EXPECT_EQ(field_of(23, "MASINA4_"), "M1/ZS1");
    // An updated worker gets a new UUID_.
    EXPECT_NE(field_of(23, "UUID_"), uuid_before);
    // The long name is cut to its first 32 characters, and the place is cut to what remains of the
    // 50-character field.
    EXPECT_EQ(field_of(8, "RNAZIV_"), "Dugoprezimenić-Jovanović Aleksan" "Linija za sečenje");
    EXPECT_EQ(field_of(8, "RBARCOD_"), "0000000000086");
    // A newly added worker starts with an empty group.
    EXPECT_EQ(field_of(8, "G0_"), "");
    EXPECT_EQ(field_of(9, "RNAZIV_"), "Kos Ana" + std::string(25, ' ') + "SKLADIŠTE");   // the later row wins
    for (int code : {7, 70, 12345})
        EXPECT_EQ(field_of(code, "RBR_"), "<none>") << code;
    EXPECT_EQ(box_heads(), (std::vector<std::string>{"STOP|Šifra radnika ima najviše četiri cifre (0 do 9999)",
                                                     "|PREUZETO"}));
    // The STOP box, the second to last, names the refused row by code and name.
    EXPECT_NE(script().boxes().at(script().boxes().size() - 2).text().find("12345 Preveliki Broj"), std::string::npos);
    // The payroll table is copied into the data folder, the current directory.
    EXPECT_TRUE(rt::FILE_EXISTS("P__rad.dbf"));
    // The import leaves neither RADNICI nor ZAPOSLENI open.
    EXPECT_FALSE(rt::USED("RADNICI") || rt::USED("ZAPOSLENI"));
}

// Each case restarts the fixture, so it begins from the 20 demo workers with no payroll file, then
// checks that a failed import left the rows unchanged.
TEST_F(PayrollImport, EveryFailureIsShownAndLeavesTheWorkersAsTheyWere)
{
    const struct {
        const char* name;
        std::function<void()> arrange;
        std::vector<std::string> heads;
    } cases[] = {
        {"no payroll file", [] {},
         {"|PODACI NISU PREUZETI (P__rad.DBF)"}},
        {"the copy fails (an old copy's place is taken)",
         [this] {
             payroll({person(5, "Novi", "Radnik", "*Operater", "")});
             // A folder named P__rad.dbf in the data folder takes the place of the copy.
             fs::create_directory(data_ / "P__rad.dbf");
         },
         {"|PODACI NISU PREUZETI (P__rad.DBF)"}},
        {"a payroll table without a field",
         [this] {
             // The payroll table lacks IME_ and the other fields after PREZIME_.
             payroll({{5.0, std::string("Novi"), std::string("*Operater")}}, "RBR_ N 6 0; PREZIME_ C 30 0; ZANIMANJE_ C 30 0");
         },
         {"|PODACI NISU PREUZETI (P__rad.DBF)"}},
        {"the workers held by another program",
         [this] {
             payroll({person(5, "Novi", "Radnik", "*Operater", "")});
             held_ = std::make_unique<registers_test::HeldElsewhere>("RADNICI");
         },
         {"PODACI NISU DOSTUPNI|Registar radnika na mašinama"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.arrange();
        const auto before = app_test::read_rows("RADNICI");
        script().answer_yes(kQuestion);
        RADNICI_IZ_REGISTRA();
        EXPECT_EQ(box_heads(), c.heads);
        // The hold is released and all areas are closed before RADNICI is read back for the
        // comparison.
        held_.reset();
        rt::DBCLOSEALL();
        EXPECT_EQ(app_test::read_rows("RADNICI"), before);
    }
}

TEST_F(PayrollImport, F2ClosesTheWindowWhateverTheAnswer)
{
    script().on_dialog("LISTA RADNIKA NA RADNIM MAŠINAMA", [](gui::Dialog& d) {
        // F2 must close the window both when the question is answered no and when it is answered
        // yes.
        d.key(gui::K_F2);
        EXPECT_TRUE(d.closed());
    });
    script().answer_no(kQuestion);
    EXPECT_TRUE(registers::workers::RADNICI_BROWSER(false).has_value());
    EXPECT_TRUE(box_heads().empty());
    // A run that takes workers closes every table under the window, which closes too.
    payroll({person(5, "Novi", "Radnik", "*Operater", "")});
    script().on_dialog("LISTA RADNIKA NA RADNIM MAŠINAMA", [](gui::Dialog& d) {
        d.key(gui::K_F2);
        EXPECT_TRUE(d.closed());
    });
    script().answer_yes(kQuestion);
    EXPECT_TRUE(registers::workers::RADNICI_BROWSER(false).has_value());
    script().verify();
    EXPECT_EQ(box_heads(), std::vector<std::string>{"|PREUZETO"});
    EXPECT_EQ(field_of(5, "RNAZIV_"), "Novi Radnik");
    // The window's SIFARNIK1 area is closed along with it.
    EXPECT_FALSE(rt::USED("SIFARNIK1"));
}

class GroupSwap : public workers_test::DemoWorkers {
protected:
    // Queues both ZAMENA GRUPA inputs, the first and the second group letter.
    void answer(const char* first, const char* second)
    {
        script().answer_text("ZAMENA GRUPA", first);
        script().answer_text("ZAMENA GRUPA", second);
    }
    std::vector<std::string> groups() { return column("G0_"); }
};

TEST_F(GroupSwap, ExchangesTwoGroupsInOnePass)
{
    // Marks left by an interrupted swap: "X" came from the first group, "Y" from the
    // second; they end in the second and the first chosen group.
    set_field(1, "G0_", std::string("X"));
    set_field(11, "G0_", std::string("Y"));
    set_field(34, "G0_", std::string(" "));
    const auto before = groups();
    // Lowercase letters are accepted; the final box reports them as A and C.
    answer("a", "c");
    script().answer_yes("IZMENA GRUPA");
    EXPECT_TRUE(PROMENA_GRUPE_RADNIKA());
    const auto after = groups();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        // A and X become C, and C and Y become A. Everything else stays, e.g. worker 34's blank
        // group, which column() reads as "".
        const std::string expected = before[i] == "A" || before[i] == "X"   ? "C"
                                     : before[i] == "C" || before[i] == "Y" ? "A"
                                                                            : before[i];
        EXPECT_EQ(after[i], expected) << i;
        // After a finished swap no X or Y mark remains.
        EXPECT_TRUE(after[i] != "X" && after[i] != "Y") << i;
    }
    EXPECT_EQ(script().boxes().back().title, "ZAMENA GRUPA");
    EXPECT_EQ(script().boxes().back().text(), "Radnici grupe A sada su grupa C\nRadnici grupe C sada su grupa A\n");
    EXPECT_FALSE(rt::USED("RADNICI"));
}

TEST_F(GroupSwap, NothingChangesWithoutTwoGroupsAndAYes)
{
    const auto before = groups();
    // Naming the same group twice still counts as a swap: it returns true and reports "A sada su
    // grupa A" without changing anyone.
    answer("A", "A");                           // the same group twice: every worker stays
    script().answer_yes("IZMENA GRUPA");
    EXPECT_TRUE(PROMENA_GRUPE_RADNIKA());
    // A blank second group fails with no box. E fails with the STOP box that lists A to D.
    answer("A", " ");
    EXPECT_FALSE(PROMENA_GRUPE_RADNIKA());
    answer("A", "E");
    EXPECT_FALSE(PROMENA_GRUPE_RADNIKA());
    answer("B", "D");
    // Answering no to IZMENA GRUPA fails and shows no box.
    script().answer_no("IZMENA GRUPA");
    EXPECT_FALSE(PROMENA_GRUPE_RADNIKA());
    // With RADNICI open in another area the swap cannot get the table and reports it as
    // unavailable.
    ASSERT_TRUE(rt::USE("RADNICI", {.alias = "HELD"}));
    answer("B", "D");
    script().answer_yes("IZMENA GRUPA");
    EXPECT_FALSE(PROMENA_GRUPE_RADNIKA());
    rt::DBCLOSEALL();
    EXPECT_EQ(groups(), before);
    // box_heads leaves out the inputs and questions, so only these three boxes remain, in order.
    EXPECT_EQ(box_heads(), (std::vector<std::string>{"ZAMENA GRUPA|Radnici grupe A sada su grupa A",
                                                     "STOP|DOZVOLJENA SLOVA SU A,B,C,D", "PODACI NISU DOSTUPNI|RADNICI.DBF"}));
}

} // namespace
