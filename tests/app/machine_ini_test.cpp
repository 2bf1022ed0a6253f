/*
 * Tests for the machine settings: the fixture fills the process's machine settings with a complete
 * set and appends three tickets to KUPON1.DBF. The tests then change the settings to check which
 * list UUIDSMENE_LOCATE finds, which message KUPON_INI_MASINA shows first, and what a lookup does
 * while the working list is held exclusively. TearDown resets the process state, so settings never
 * carry over to the next test.
 */
#include <gtest/gtest.h>

#include "app/machine_ini.h"
#include "app/process.h"
#include "support/app_fixture.h"
#include "app/ticket_tables.h"
#include "runtime/text.h"

namespace {

class MachineIni : public app_test::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        app::proc().machine_ini = {"00111", "Mašina 1", "0000000001113", "X96-0001", 1, "14.12.2026"};
        ASSERT_TRUE(app::KUPON_DBF("KUPON1.DBF"));
        // Three lists: shift 1 of 14.12., shift 3 of 14.12. (its 07:00 ticket on 15.12.)
        // and an earlier ticket of shift 3 on 15.12. that is not the list's end.
        ticket(1, "20261214", "07:00:01", "LIST-1");
        ticket(3, "20261215", "06:00:00", "WRONG-3");
        // The time is padded with spaces; this 07:00 ticket on 15.12., not the 06:00 one, is
        // expected as the end of shift 3's list.
        ticket(3, "20261215", "07:00   ", "LIST-3");
    }
    void TearDown() override
    {
        // Clears the machine settings so each test starts from an empty process state.
        app::proc() = {};
        DataFolderTest::TearDown();
    }
    void ticket(double shift, const char* date, const char* time, const char* uuid)
    {
        // Opens KUPON1 under alias T, appends one record and closes the area again, so no work
        // area stays open between calls.
        rt::UseOptions opt;
        opt.alias = "T";
        ASSERT_TRUE(rt::USE("KUPON1", opt));
        ASSERT_TRUE(rt::DBAPPEND());
        rt::FIELDPUT("SMENA_", shift);
        rt::FIELDPUT("MAT_DATE_", rt::STOD(date));
        rt::FIELDPUT("MAT_TIME_", std::string(time));
        rt::FIELDPUT("UUIDSMENE_", std::string(uuid));
        rt::DBCLOSEAREA();
    }
    app::MachineIni& ini() { return app::proc().machine_ini; }
};

TEST_F(MachineIni, TheListOfTheShiftIsFoundByShiftDateAndForShiftThreeByItsMorningTicket)
{
    const struct { double shift; const char* date; const char* uuid; } cases[] = {
        {1, "14.12.2026", "LIST-1"}, {2, "14.12.2026", ""}, {3, "14.12.2026", "LIST-3"},
        {1, "15.12.2026", ""},       {4, "14.12.2026", ""},
    };
    // The lookup must return to this work area and leave no KUP area open, whatever it found.
    const int caller = rt::SELECT();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.shift) + " " + c.date);
        ini().MASINA_SMENA_BROJ = c.shift;
        ini().MASINA_SMENA_DATE = c.date;
        EXPECT_EQ(rt::TRIM(app::UUIDSMENE_LOCATE()), c.uuid);
        EXPECT_EQ(rt::SELECT(), caller);
        EXPECT_FALSE(rt::USED("KUP"));
    }
    EXPECT_TRUE(script().boxes().empty());
}

TEST_F(MachineIni, TheFirstMissingValueIsReported)
{
    EXPECT_TRUE(app::KUPON_INI_MASINA());
    EXPECT_TRUE(script().boxes().empty());
    const struct { void (*spoil)(app::MachineIni&); const char* text; } cases[] = {
        {[](app::MachineIni& m) { m.MASINA_BRINV = "  "; }, "Radna Mašina nema šifru\nPROMENI RADNU MAŠINU"},
        {[](app::MachineIni& m) { m.MASINA_NAZIV = ""; }, "Radna Mašina nema naziv\nPROMENI RADNU MAŠINU"},
        {[](app::MachineIni& m) { m.MASINA_BARCOD = ""; }, "Radna Mašina nema barkod\nPROMENI RADNU MAŠINU"},
        {[](app::MachineIni& m) { m.MASINA_NALOG = ""; }, "NIJE OTVOREN PROIZVODNI NALOG"},
        {[](app::MachineIni& m) { m.MASINA_SMENA_BROJ = 0; }, "NIJE OTVORENA SMENA"},
        {[](app::MachineIni& m) { m.MASINA_SMENA_BROJ = 2; }, "NE POSTOJI\nSMENA ( 2 ) 14.12.2026\n"},
        // Two values missing: only the first is told.
        {[](app::MachineIni& m) { m.MASINA_NAZIV = ""; m.MASINA_NALOG = ""; },
         "Radna Mašina nema naziv\nPROMENI RADNU MAŠINU"},
    };
    // Copy of the complete settings; each case starts again from it, so only that case's spoiled
    // fields differ.
    const app::MachineIni good = ini();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ini() = good;
        c.spoil(ini());
        EXPECT_FALSE(app::KUPON_INI_MASINA());
        ASSERT_FALSE(script().boxes().empty());
        const gui::BoxRecord& box = script().boxes().back();
        EXPECT_EQ(box.text(), c.text);
        EXPECT_EQ(box.title, "STOP");
        EXPECT_EQ(box.style, "A");
    }
}

TEST_F(MachineIni, ABusyWorkingListIsToldAndGivesNoList)
{
    rt::UseOptions held;
    held.alias = "HELD";
    // With shared false the table is opened exclusively, so the lookup cannot open it: it returns
    // an empty id and shows exactly one TableNotAvailable box.
    held.shared = false;
    ASSERT_TRUE(rt::USE("KUPON1", held));
    EXPECT_EQ(app::UUIDSMENE_LOCATE(), "");
    ASSERT_EQ(script().boxes().size(), 1u);
    EXPECT_EQ(script().boxes()[0].kind, gui::BoxKind::TableNotAvailable);
    EXPECT_EQ(script().boxes()[0].lines.at(0), "KUPON1: BROJ SMENE NEDOSTUPAN");
}

} // namespace
