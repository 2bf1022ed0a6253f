/*
 * Tests the administrator's switch of the KUPON computer. An answer from 1 to 10 rewrites the firm
 * folder in the address stored in the server table, but only when that folder exists under the
 * share. SetUp makes three firm folders, maps \\R1\KUPON to the share in OSNOVKA.INI, stores the
 * FIRMA-03 address and writes the administrator marker. The fixture's admin and xIZLAZ are the
 * out-parameters each call sets.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "app/computer_switch.h"
#include "support/app_fixture.h"
#include "support/opened_while_shown.h"
#include "platform/osnovka/ini.h"
#include "platform/vuzuzozuv/database.h"
#include "runtime/files.h"
#include "runtime/text.h"

namespace {

namespace fs = std::filesystem;

class ComputerSwitch : public app_test::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        const fs::path share = root_ / "share";
        for (const char* firm : {"FIRMA-03", "FIRMA-07", "FIRMA-10"})
            fs::create_directories(share / "FIRME" / firm / "2001");
        std::string error;
        // Maps the address prefix to the local share, where the firm folders whose existence is
        // checked are made.
        ASSERT_TRUE(osnovka::ini_put(program_ / "OSNOVKA.INI", "PUTANJE", "\\\\R1\\KUPON", share.string(), error))
            << error;
        set_address("\\\\R1\\KUPON\\FIRME\\FIRMA-03\\2001");
        app_test::write_admin_marker(program_);
    }
    void set_address(const std::string& address)
    {
        // Recreates the server table with one 254-character field and a single row holding the
        // given address.
        const std::string table = vuzuzozuv::server_table();
        fs::create_directories(fs::path(table).parent_path());
        ASSERT_TRUE(rt::DBCREATE(table, {{"DB_ADRESA_", 'C', 254, 0}}));
        rt::UseOptions opt;
        opt.shared = false;
        ASSERT_TRUE(rt::USE(table, opt));
        ASSERT_TRUE(rt::DBAPPEND());
        rt::FIELDPUT("DB_ADRESA_", address);
        rt::DBCLOSEAREA();
    }
    std::string address()
    {
        // Reads the first field of the first row and trims its padding.
        return rt::ALLTRIM(rt::as_text(app_test::read_rows(vuzuzozuv::server_table()).at(0).at(0)));
    }
    bool admin = false;
    bool xIZLAZ = false;
};

TEST_F(ComputerSwitch, AValidNumberPointsTheAddressAtThatFirmFolder)
{
    // " 7" is trimmed to 7, and the folder name writes the number with two digits. The box names
    // the computer as R followed by the trimmed answer.
    const struct { const char* answer; const char* firm; } cases[] = {
        {" 7", "FIRMA-07"}, {"10", "FIRMA-10"}, {"3", "FIRMA-03"},   // the same computer rewrites the same
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        script().answer_text("Promena računara", c.answer);
        // xIZLAZ is reset each time, so every case shows that a success sets it again.
        xIZLAZ = false;
        EXPECT_TRUE(app::PROMENI_KUPON_RACUNAR(admin, xIZLAZ));
        EXPECT_TRUE(admin);
        EXPECT_TRUE(xIZLAZ);
        EXPECT_EQ(address(), std::string("\\\\R1\\KUPON\\FIRME\\") + c.firm + "\\2001");
        EXPECT_EQ(box_texts().back(),
                  "OK|AKTIVIRAN KUPON RAČUNAR  ( R" + rt::ALLTRIM(c.answer) + " )");
    }
}

TEST_F(ComputerSwitch, AnyOtherAnswerChangesNothing)
{
    // "07" is refused even though it means 7: the trimmed answer must be one of 1 to 10 exactly as
    // written.
    for (const char* answer : {"07", "11", "0", "R7"}) {
        SCOPED_TRACE(answer);
        script().answer_text("Promena računara", answer);
        EXPECT_FALSE(app::PROMENI_KUPON_RACUNAR(admin, xIZLAZ));
        EXPECT_EQ(box_texts().back(), "STOP|Broj KUPON računara može biti samo:\n1, 2, 3, 4, 5, 6, 7, 8, 9 ili 10\n");
    }
    const std::size_t shown = script().boxes().size();
    script().cancel("Promena računara");
    EXPECT_FALSE(app::PROMENI_KUPON_RACUNAR(admin, xIZLAZ));
    EXPECT_EQ(script().boxes().size(), shown + 1);   // only the input itself
    EXPECT_FALSE(xIZLAZ);
    EXPECT_EQ(address(), "\\\\R1\\KUPON\\FIRME\\FIRMA-03\\2001");
}

TEST_F(ComputerSwitch, AMissingTargetFolderOrAnAddressOfAnotherShapeIsRefused)
{
    script().answer_text("Promena računara", "5");
    // xIZLAZ is preset to true to show that a missing target folder clears it, while the call
    // still returns true.
    xIZLAZ = true;
    EXPECT_TRUE(app::PROMENI_KUPON_RACUNAR(admin, xIZLAZ));
    EXPECT_FALSE(xIZLAZ);
    EXPECT_EQ(address(), "\\\\R1\\KUPON\\FIRME\\FIRMA-03\\2001");
    EXPECT_EQ(box_texts().back(), "STOP|NIJE AKTIVIRAN KUPON RAČUNAR  ( R5 )\n"
                                  "jer ne postoji kupon folder tog računara:\n"
                                  "\\\\R1\\KUPON\\FIRME\\FIRMA-05\\2001\n");
    EXPECT_EQ(script().boxes().back().style, "VV");

    // The firm folder is the one before the year: an address without it is left alone,
    // also when "FIRMA-" stands elsewhere in it.
    for (const char* odd : {"\\\\R1\\KUPON\\FIRME\\2001", "\\\\R1\\KUPON\\FIRMA-03\\FIRME\\X\\2001",
                            "\\\\R1\\KUPON\\FIRME\\FIRMA-3\\2001"}) {
        SCOPED_TRACE(odd);
        // None of these addresses has a two-digit FIRMA- folder right before the year. So
        // answering 7 changes nothing and ends with a STOP box.
        set_address(odd);
        script().answer_text("Promena računara", "7");
        EXPECT_TRUE(app::PROMENI_KUPON_RACUNAR(admin, xIZLAZ));
        EXPECT_FALSE(xIZLAZ);
        EXPECT_EQ(address(), odd);
        EXPECT_EQ(script().boxes().back().title, "STOP");
    }
}

// The addresses are held exclusive for their write alone: while the box that tells the outcome
// waits for the operator, another program of this user (a start) reads them at once.
TEST_F(ComputerSwitch, TheAddressesAreReadElsewhereWhileTheOutcomeIsShown)
{
    // The watcher is fed by the script's log. The expected entries say it opened the table while
    // the info box and then the error box were shown.
    test_support::OpenedWhileShown watch(vuzuzozuv::server_table(), {"box info", "box error"});
    std::ostream log(&watch);
    script().set_log(&log);
    // The answers are used in order. 7 succeeds with an info box. 5 then fails on the missing
    // FIRMA-05 folder and leaves the FIRMA-07 address.
    script().answer_text("Promena računara", "7").answer_text("Promena računara", "5");
    EXPECT_TRUE(app::PROMENI_KUPON_RACUNAR(admin, xIZLAZ));
    EXPECT_TRUE(xIZLAZ);
    EXPECT_TRUE(app::PROMENI_KUPON_RACUNAR(admin, xIZLAZ));
    EXPECT_FALSE(xIZLAZ);
    script().set_log(nullptr);
    EXPECT_EQ(watch.seen, (std::vector<std::string>{"box info: opened", "box error: opened"}));
    EXPECT_EQ(address(), "\\\\R1\\KUPON\\FIRME\\FIRMA-07\\2001");
}

TEST_F(ComputerSwitch, WithoutAdministratorModeNothingIsAsked)
{
    // Erasing the adm file leaves the program without administrator mode. The call then asks
    // nothing, clears admin and shows one box.
    rt::FERASE((program_ / "adm").string());
    admin = true;
    EXPECT_FALSE(app::PROMENI_KUPON_RACUNAR(admin, xIZLAZ));
    EXPECT_FALSE(admin);
    ASSERT_EQ(box_texts().size(), 1u);
    EXPECT_EQ(box_texts()[0], "|Potrebno administratorsko ovlašćenje");
}

// A server table held by another program is in use, not damaged: the box does not ask to
// delete it. One that cannot be read is damaged and is to be deleted.
TEST_F(ComputerSwitch, ABusyServerTableIsToldAsInUseADamagedOneAsDamaged)
{
    const std::string table = vuzuzozuv::server_table();
    rt::UseOptions held;
    held.shared = false;
    held.alias = "HELD";
    // Held exclusive under alias HELD, the server table is in use, so the call fails without
    // touching the address.
    ASSERT_TRUE(rt::USE(table, held));
    script().answer_text("Promena računara", "7");
    EXPECT_FALSE(app::PROMENI_KUPON_RACUNAR(admin, xIZLAZ));
    rt::DBCLOSEALL();
    EXPECT_EQ(script().boxes().back().lines,
              (std::vector<std::string>{"PODACI NISU DOSTUPNI", "Tabelu:", table, "koristi drugi program ili računar.",
                                        "Ponovite promenu računara kasnije."}));
    EXPECT_EQ(address(), "\\\\R1\\KUPON\\FIRME\\FIRMA-03\\2001");

    {
        std::fstream f(table, std::ios::binary | std::ios::in | std::ios::out);
        // Overwriting the first 32 bytes, the size of a dBASE header, leaves a table that cannot
        // be read.
        f.write(std::string(32, '\xFF').data(), 32);
    }
    script().answer_text("Promena računara", "7");
    EXPECT_FALSE(app::PROMENI_KUPON_RACUNAR(admin, xIZLAZ));
    EXPECT_EQ(script().boxes().back().lines,
              (std::vector<std::string>{"OŠTEĆENJE PODATAKA", "Obrisati fajl:", table, "i ponovo startovati program"}));
    EXPECT_FALSE(xIZLAZ);
}

} // namespace
