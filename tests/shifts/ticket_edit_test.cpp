// Delete and duplicate on the scratch table of one ticket kind.
#include <memory>

#include "registers/machines/machines_table.h"
#include "shifts/ticket_edit.h"
#include "shifts_fixture.h"
#include "support/busy_budget.h"

namespace shifts_test {
namespace {

// Fixture for the delete and duplicate tests. The clock is fixed, and KUPON0 is opened alone under
// alias RAD1. Each test fills that table through add() and then calls the delete or duplicate
// function on its current record.
class TicketEditTest : public ShiftsTest {
protected:
    void SetUp() override
    {
        ShiftsTest::SetUp();
        // This fixed clock shows up in the results. Delete stamps this time into MAT_NAME_, and
        // the last shift-fitting case takes it as the copy's times.
        set_now("20250311", "09:15:00");
        rt::UseOptions opt;
        opt.alias = "RAD1";
        opt.shared = false;
        ASSERT_TRUE(rt::USE("KUPON0", opt));
    }
    // Appends one kind-S ticket for machine M1 that carries order RN-OLD and its barcode. UUID_ is
    // "T" plus the record number, which is short next to the 36-character id a duplicate gets. The
    // start date goes into both MAT_DATE_ and MAT_DATO_.
    void add(const char* init, bool deleted, int shift, const char* smend, const char* start_date,
             const char* start, const char* end, const char* name = "ŽICA")
    {
        ASSERT_TRUE(rt::DBAPPEND());
        rt::FIELDPUT("ZNAK_", std::string("S"));
        rt::FIELDPUT("UUID_", "T" + std::to_string(rt::RECNO()));
        rt::FIELDPUT("INIT_", std::string(init));
        rt::FIELDPUT("FLAG_", deleted);
        rt::FIELDPUT("MAS_ID_", std::string("M1"));
        rt::FIELDPUT("MAT_NAME_", std::string(name));
        rt::FIELDPUT("SMENA_", static_cast<double>(shift));
        rt::FIELDPUT("SMEND_", date(smend));
        rt::FIELDPUT("MAT_DATE_", date(start_date));
        rt::FIELDPUT("MAT_DATO_", date(start_date));
        rt::FIELDPUT("MAT_TIME_", std::string(start));
        rt::FIELDPUT("MAT_TIMO_", std::string(end));
        rt::FIELDPUT("PRO_NALO_", std::string("RN-OLD"));
        rt::FIELDPUT("PRO_NAL_", std::string("0000000000011"));
    }
    // The copy is appended and left as the current record, so field() reads the copy right after
    // this call.
    bool duplicate() { return shifts::KUPON___DUPLIRAJ(list_, browse_); }
    // Trims the field, so padded character fields compare equal to plain strings.
    std::string field(const char* name) { return trimmed(rt::FIELDGET(name)); }

    // Default-built view state passed to every delete and duplicate call. The tests only check the
    // table and the boxes.
    gui::GetList list_;
    gui::ObjectRef browse_;
};

TEST_F(TicketEditTest, DeleteStampsOrdinaryTicketsAndRefusesObligatoryOnes)
{
    add("X", false, 1, "20250311", "20250311", "08:00:00", "09:00:00");
    add("*", false, 1, "20250311", "20250311", "08:00:00", "09:00:00");
    add(" ", true, 1, "20250311", "20250311", "08:00:00", "09:00:00", "*** OBRISANO 01.01.2025  00:00:00");

    // No answer is scripted for row 1, and delete refuses it without a question. Its flag and name
    // stay as they were, and its notice is the first box, which the last check reads.
    rt::DBGOTO(1);
    EXPECT_FALSE(shifts::KUPON___BRISI(list_, browse_));
    EXPECT_FALSE(rt::as_logical(rt::FIELDGET("FLAG_")));
    EXPECT_EQ(field("MAT_NAME_"), "ŽICA");

    rt::DBGOTO(2);
    // After "no", FLAG_ stays clear. After "yes", FLAG_ is set and MAT_NAME_ starts with a stamp
    // of the fixed clock, compared on its first 33 characters.
    script().answer_no("BRISANJE");
    EXPECT_FALSE(shifts::KUPON___BRISI(list_, browse_));
    EXPECT_FALSE(rt::as_logical(rt::FIELDGET("FLAG_")));
    script().answer_yes("BRISANJE");
    EXPECT_TRUE(shifts::KUPON___BRISI(list_, browse_));
    EXPECT_TRUE(rt::as_logical(rt::FIELDGET("FLAG_")));
    EXPECT_EQ(text(rt::FIELDGET("MAT_NAME_")).substr(0, 33), "*** OBRISANO 11.03.2025  09:15:00");

    // Row 3 is already flagged with an older stamp. Deleting it again, answered yes, puts the
    // current stamp in its place.
    rt::DBGOTO(3);
    script().answer_yes("BRISANJE");
    EXPECT_TRUE(shifts::KUPON___BRISI(list_, browse_));
    EXPECT_EQ(field("MAT_NAME_"), "*** OBRISANO 11.03.2025  09:15:00");
    EXPECT_EQ(box_texts().front(), "BRISANJE|Obavezni Kupon se ne može brisati");
    script().verify();
}

// An empty list has no ticket under the cursor: nothing to ask about, nothing marked.
TEST_F(TicketEditTest, DeleteInAnEmptyListIsRefusedWithoutAQuestion)
{
    script().answer_yes("BRISANJE");   // what the operator would answer if asked
    EXPECT_FALSE(shifts::KUPON___BRISI(list_, browse_));
    // Only the one box is recorded, so the scripted yes is never used.
    EXPECT_EQ(rt::RECCOUNT(), 0u);
    EXPECT_EQ(box_texts(), std::vector<std::string>{"BRISANJE|Nema izabranog kupona\nlista kupona je prazna"});
}

TEST_F(TicketEditTest, DuplicateCopiesTheNewestLiveTicketWithTheMachinesOrder)
{
    // Makes MASHINE.DBF with a row for M1 holding RN-NEW. The copy must take that order in place
    // of the source's RN-OLD.
    registers::machines::MASHINE_DBF("MASHINE.DBF");
    {
        rt::AreaKeeper keep;
        rt::UseOptions opt;
        opt.shared = false;
        ASSERT_TRUE(rt::USE("MASHINE", opt));
        ASSERT_TRUE(rt::DBAPPEND());
        rt::FIELDPUT("OZNAKA_", std::string("M1"));
        rt::FIELDPUT("NALOGO_", std::string("RN-NEW"));
        rt::FIELDPUT("NALOGB_", std::string("0000000000028"));
        rt::DBCLOSEAREA();
    }
    // Row 2 starts later but is flagged deleted. That leaves row 1 as the newest live ticket, so
    // row 1 is the one copied.
    add("X", false, 1, "20250311", "20250311", "08:00:00", "09:00:00", "IZVOR");
    add("*", true, 1, "20250311", "20250311", "10:00:00", "10:30:00", "OBRISAN");
    rt::DBGOTO(1);   // the row chosen in the view plays no part
    script().answer_yes("DODAJ KUPON");
    ASSERT_TRUE(duplicate());
    // The copy is record 3. Its INIT_ is "*" even though the source's is "X". It keeps the
    // source's 08:00 to 09:00 times, since they fit shift 1.
    EXPECT_EQ(rt::RECNO(), 3u);
    EXPECT_EQ(field("MAT_NAME_"), "IZVOR");
    EXPECT_EQ(field("INIT_"), "*");
    EXPECT_EQ(field("UUID_").size(), 36u);
    EXPECT_EQ(field("MAT_TIME_"), "08:00:00");
    EXPECT_EQ(field("MAT_TIMO_"), "09:00:00");
    EXPECT_EQ(field("PRO_NALO_"), "RN-NEW");
    EXPECT_EQ(field("PRO_NAL_"), "0000000000028");
    EXPECT_TRUE(titles(gui::BoxKind::Error).empty());
}

// The copy's work order is the machine's as its register gives it. A machine the register does
// not name keeps the copied order; a register that cannot be read (another program keeps it past
// the wait) gives the no-row mark after its one notice, never the copied ticket's order as if it
// were the machine's.
TEST_F(TicketEditTest, DuplicateOfAMachineNotInTheRegisterOrOfAnUnreadRegister)
{
    // Sets how long a held table is waited for. The held case below depends on this wait running
    // out.
    const test_support::BusyBudget budget("50");
    registers::machines::MASHINE_DBF("MASHINE.DBF");
    const struct {
        const char* what;
        const char* machine;    // the machine the register names
        bool held;              // the register kept by another program
        const char* nalog;
        const char* barcod;
        std::vector<std::string> notices;
    } cases[] = {
        {"the machine not in the register", "M9", false, "RN-OLD", "0000000000011", {}},
        {"the register kept past the wait", "M1", true, "*", "*", {"SPISAK RADNIH MAŠINA"}},
    };
    // Each case empties the register with ZAP and writes a single row for c.machine. It also gets
    // a fresh script, so boxes from the earlier case are not counted.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        script_.reset();
        script_ = std::make_unique<gui::Script>();
        {
            rt::AreaKeeper keep;
            ASSERT_TRUE(rt::USE("MASHINE", {.alias = "M", .shared = false}));
            ASSERT_TRUE(rt::ZAP());
            ASSERT_TRUE(rt::DBAPPEND());
            rt::FIELDPUT("OZNAKA_", std::string(c.machine));
            rt::FIELDPUT("NALOGO_", std::string("RN-NEW"));
            rt::FIELDPUT("NALOGB_", std::string("0000000000028"));
            rt::DBCLOSEAREA();
        }
        // The ticket table is not emptied between cases, so `before` includes the rows left by the
        // earlier case.
        add("*", false, 1, "20250311", "20250311", "08:00:00", "09:00:00", "IZVOR");
        const std::uint32_t before = rt::RECCOUNT();
        // Only in the held case does another program keep MASHINE, and it keeps it for the whole
        // duplicate call.
        const std::unique_ptr<OtherProgram> other = c.held ? std::make_unique<OtherProgram>("MASHINE") : nullptr;
        ASSERT_TRUE(!other || other->holding());
        script().answer_yes("DODAJ KUPON");
        ASSERT_TRUE(duplicate());
        EXPECT_EQ(rt::RECCOUNT(), before + 1);
        EXPECT_EQ(rt::RECNO(), before + 1);
        EXPECT_EQ(field("MAT_NAME_"), "IZVOR");
        // M9 case: the register has no row for M1, so RN-OLD and 0000000000011 stay. Held case:
        // both fields become "*", with one notice whose first line is SPISAK RADNIH MAŠINA.
        EXPECT_EQ(field("PRO_NALO_"), c.nalog);
        EXPECT_EQ(field("PRO_NAL_"), c.barcod);
        std::vector<std::string> notices;
        for (const gui::BoxRecord& b : script().boxes())
            if (b.kind == gui::BoxKind::TableNotAvailable)
                notices.push_back(b.lines.at(0));
        EXPECT_EQ(notices, c.notices);
        EXPECT_EQ(script().boxes().size(), c.notices.size() + 1);   // the question, and the notice
        // In both outcomes the ticket table is current again afterwards, and the register is
        // closed.
        EXPECT_EQ(rt::ALIAS(), "RAD1");
        EXPECT_FALSE(rt::USED("MASHINE"));
    }
}

TEST_F(TicketEditTest, DuplicateAnsweredNoLeavesTheTable)
{
    add("X", false, 1, "20250311", "20250311", "08:00:00", "09:00:00");
    // Answering no returns false and appends nothing.
    script().answer_no("DODAJ KUPON");
    EXPECT_FALSE(duplicate());
    EXPECT_EQ(rt::RECCOUNT(), 1u);
}

TEST_F(TicketEditTest, DuplicateWithoutALiveTicketDoesNothing)
{
    // An empty table is refused, and so is one holding only flagged tickets. Each refusal shows
    // one error box titled DODAJ KUPON, and no question is scripted.
    EXPECT_FALSE(duplicate());
    EXPECT_EQ(rt::RECCOUNT(), 0u);
    add("*", true, 1, "20250311", "20250311", "08:00:00", "09:00:00");
    add("*", true, 1, "20250311", "20250311", "08:00:00", "09:00:00");
    EXPECT_FALSE(duplicate());
    EXPECT_EQ(rt::RECCOUNT(), 2u);
    EXPECT_EQ(titles(gui::BoxKind::Error), (std::vector<std::string>{"DODAJ KUPON", "DODAJ KUPON"}));
}

// One source ticket (shift, SMEND_, start date, times) together with the copy's expected date and
// times. `messages` counts the error boxes the fitting shows.
struct DuplicateCase {
    int shift;
    const char* smend;
    const char* start_date;
    const char* start;
    const char* end;
    const char* want_date;
    const char* want_start;
    const char* want_end;
    int messages;
};

class DuplicateTimesTest : public TicketEditTest, public ::testing::WithParamInterface<DuplicateCase> {};

TEST_P(DuplicateTimesTest, TimesFittedToTheShift)
{
    const DuplicateCase c = GetParam();
    add("*", false, c.shift, c.smend, c.start_date, c.start, c.end);
    script().answer_yes("DODAJ KUPON");
    ASSERT_TRUE(duplicate());
    EXPECT_EQ(rt::as_date(rt::FIELDGET("MAT_DATE_")), date(c.want_date));
    EXPECT_EQ(rt::as_date(rt::FIELDGET("MAT_DATO_")), date(c.want_date));
    EXPECT_EQ(field("MAT_TIME_"), c.want_start);
    EXPECT_EQ(field("MAT_TIMO_"), c.want_end);
    // Each time that does not fit its shift is replaced by the value the case lists, with one
    // error box per time. Case two changes only the start and gives one box. Case three changes
    // both times and gives two.
    EXPECT_EQ(static_cast<int>(titles(gui::BoxKind::Error).size()), c.messages);
}

// Cases five and six: shift-3 times after midnight keep the day after the shift date, including
// when the source already has that day. Case seven: noon does not fit shift 3, so the date becomes
// the next day and both times take the fixed clock's time.
INSTANTIATE_TEST_SUITE_P(Shifts, DuplicateTimesTest, ::testing::Values(
    DuplicateCase{1, "20250310", "20250310", "08:00:00", "09:00:00", "20250310", "08:00:00", "09:00:00", 0},
    DuplicateCase{1, "20250310", "20250310", "06:30:00", "08:00:00", "20250310", "11:11:11", "08:00:00", 1},
    DuplicateCase{2, "20250310", "20250310", "15:00:00", "23:30:00", "20250310", "22:22:22", "22:22:22", 2},
    DuplicateCase{3, "20250310", "20250310", "23:10:00", "00:20:00", "20250310", "23:10:00", "23:23:23", 1},
    // After midnight of shift 3: the night window, and the day after the shift date,
    // also when the source already carries that day.
    DuplicateCase{3, "20251231", "20260101", "04:00:00", "04:00:00", "20260101", "04:00:00", "04:00:00", 0},
    DuplicateCase{3, "20250310", "20250311", "06:00:00", "07:30:00", "20250311", "06:00:00", "01:01:01", 1},
    DuplicateCase{3, "20250310", "20250310", "12:00:00", "13:00:00", "20250311", "09:15:00", "09:15:00", 1}));

// For shift 2, 10:00 is replaced and 16:00 is kept. The end date goes back from the next day to
// the shift date. A single POPRAVI box names the rejected time and the shift.
TEST(ShiftCheck, MessageNamesTheTimeAndTheShift)
{
    gui::Script script;
    const shifts::ShiftTimes t =
        shifts::vreme_smene_provereno(2, date("20250310"), date("20250311"), "10:00:00", "16:00:00");
    EXPECT_EQ(t.start_time, "22:22:22");
    EXPECT_EQ(t.end_time, "16:00:00");
    EXPECT_EQ(t.end_date, date("20250310"));
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_EQ(script.boxes()[0].title + "|" + script.boxes()[0].text(), "POPRAVI|Vreme 10:00:00 ne pripada smeni 2");
}

} // namespace
} // namespace shifts_test
