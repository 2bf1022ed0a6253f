// The keypads step their field of the scratch ticket in place and refresh the whole
// element list; impossible steps are refused and leave the field as it was.
#include <gtest/gtest.h>

#include "keypads/keypads.h"
#include "platform/gui/dialog.h"
#include "support/ticket_fixture.h"

namespace {

using ticket_test::Fields;

class Keypads : public ticket_test::TicketTest {
protected:
    void SetUp() override
    {
        TicketTest::SetUp();
        open_scratch({ticket_test::ticket("Z", "T1", 1), ticket_test::ticket("Z", "T2", 2)});
    }

    // A dialog with a label that shows `field` (evaluated at every refresh), the keypad
    // built by `build`, and the presses of `presses` (button places 1..n after the label).
    std::string press(const std::string& field, void (*build)(gui::GetList&, const keypads::Anchor&),
                      const std::vector<int>& presses)
    {
        gui::GetList GetList;
        gui::Element& shown = gui::DC_GETTEMPLATE(GetList, gui::DCSAYGET);
        shown.id = "SHOWN";
        shown.caption = [field] { return rt::as_text(rt::FIELDGET("RAD1", field)) + "|" +
                                         rt::DTOC(rt::as_date(rt::FIELDGET("RAD1", field))) + "|" +
                                         rt::STR(rt::as_number(rt::FIELDGET("RAD1", field)), 18, 2); };
        build(GetList, {10, 0});
        std::string seen;
        script().on_dialog("KEYPAD", [&](gui::Dialog& d) {
            for (int p : presses)
                d.press(GetList[static_cast<std::size_t>(p)].caption(), nth_of(GetList, p));
            seen = d.caption("SHOWN");
            d.raise_close_event();
        });
        gui::DialogOptions options;
        options.title = "KEYPAD";
        gui::DC_READGUI(GetList, options);
        return seen;
    }

    // Which of the buttons with that caption the element at `index` is.
    static int nth_of(const gui::GetList& list, int index)
    {
        int n = 0;
        for (int i = 1; i <= index; ++i)
            if (list[static_cast<std::size_t>(i)].caption() == list[static_cast<std::size_t>(index)].caption())
                ++n;
        return n;
    }

    std::vector<std::string> errors() const { return boxes(gui::BoxKind::Error); }
};

struct TimeCase {
    const char* start;
    std::vector<int> presses;   // 1..3 hours/minutes/seconds up, 4..6 down
    const char* result;
    bool refused;
};

TEST_F(Keypads, TimeStepsOnePartInPlaceAndRefusesStepsOutOfRange)
{
    const TimeCase cases[] = {
        {"08:30:15", {1}, "09:30:15", false},
        {"08:30:15", {5}, "08:29:15", false},
        {"08:30:15", {3}, "08:30:16", false},
        {"", {1}, "01:00:00", false},
        {"", {3}, "00:00:01", false},
        {"7:05", {1}, "08:05:00", false},
        {"23:10:00", {1}, "23:10:00", true},
        {"10:59:00", {2}, "10:59:00", true},
        {"10:00:59", {3}, "10:00:59", true},
        {"10:00:00", {6}, "10:00:00", true},
        {"00:30:00", {4}, "00:30:00", true},
        {"10:00:00", {2, 2, 6}, "10:02:00", true},
    };
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(c.start);
        set_rad1("MAT_TIME_", std::string(c.start));
        set_rad1("MAT_TIMO_", std::string("11:11:11"));
        const std::size_t before = errors().size();
        const std::string shown = press("MAT_TIME_", keypads::PLUS_MINUS_SAT, c.presses);
        EXPECT_EQ(rad1_text("MAT_TIME_"), c.result);
        EXPECT_EQ(shown.substr(0, 8), c.result);   // the whole list was refreshed
        EXPECT_EQ(rad1_text("MAT_TIMO_"), "11:11:11");
        EXPECT_EQ(errors().size() - before, c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_EQ(errors().back(), "|NEDOZVOLJENO VREME");
        }
    }
}

TEST_F(Keypads, EndTimeKeypadStepsOnlyTheEndTime)
{
    set_rad1("MAT_TIME_", std::string("08:00:00"));
    set_rad1("MAT_TIMO_", std::string("09:00:00"));
    press("MAT_TIMO_", keypads::PLUS_MINUS_SATO, {1, 2, 3, 4});
    EXPECT_EQ(rad1_text("MAT_TIMO_"), "09:01:01");
    EXPECT_EQ(rad1_text("MAT_TIME_"), "08:00:00");
}

struct DateCase {
    const char* start;   // yyyymmdd
    std::vector<int> presses;
    const char* result;
    bool refused;
};

TEST_F(Keypads, DateStepsOnePartAndRefusesImpossibleDates)
{
    const DateCase cases[] = {
        {"20240315", {1}, "20240316", false}, {"20240315", {2}, "20240415", false},
        {"20240315", {3}, "20250315", false}, {"20240315", {4}, "20240314", false},
        {"20240131", {1}, "20240131", true},  {"20240331", {2}, "20240331", true},
        {"20230228", {1}, "20230228", true},  {"20240228", {1}, "20240229", false},
        {"20240229", {3}, "20240229", true},  {"20240229", {6}, "20240229", true},
        {"20240501", {4}, "20240501", true},  {"20241210", {2}, "20241210", true},
        {"20240110", {5}, "20240110", true},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.start);
        set_rad1("MAT_DATE_", rt::STOD(c.start));
        set_rad1("MAT_DATO_", rt::STOD("20250101"));
        const std::size_t before = errors().size();
        const std::string shown = press("MAT_DATE_", keypads::PLUS_MINUS_DATUM, c.presses);
        EXPECT_EQ(rt::DTOS(rt::as_date(rad1("MAT_DATE_"))), c.result);
        EXPECT_NE(shown.find("|" + rt::DTOC(rt::STOD(c.result)) + "|"), std::string::npos) << shown;
        EXPECT_EQ(rt::DTOS(rt::as_date(rad1("MAT_DATO_"))), "20250101");
        EXPECT_EQ(errors().size() - before, c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_EQ(errors().back(), "|NEDOZVOLJEN DATUM");
        }
    }
}

TEST_F(Keypads, EmptyDateStaysEmptyOnEveryButton)
{
    set_rad1("MAT_DATO_", rt::Date{});
    press("MAT_DATO_", keypads::PLUS_MINUS_DATUMO, {1, 2, 3, 4, 5, 6});
    EXPECT_TRUE(rt::as_date(rad1("MAT_DATO_")).empty());
    EXPECT_EQ(errors().size(), 6u);
}

TEST_F(Keypads, QuantityStepsAreExactInHundredthsAndResetGivesZero)
{
    set_rad1("MAT_QTU_", 0.0);
    set_rad1("MAT_QTO_", 5.0);
    set_rad1("MAT_QTI_", 7.0);
    // Buttons: 1 reset, 2..4 +1 +0.1 +0.01, 5..7 -1 -0.1 -0.01.
    press("MAT_QTU_", keypads::PLUS_MINUS_KOLICINA, std::vector<int>(10, 3));
    EXPECT_EQ(rt::as_number(rad1("MAT_QTU_")), 1.0);
    press("MAT_QTU_", keypads::PLUS_MINUS_KOLICINA, std::vector<int>(10, 6));
    EXPECT_EQ(rt::as_number(rad1("MAT_QTU_")), 0.0);
    set_rad1("MAT_QTU_", 0.29);
    const std::string shown = press("MAT_QTU_", keypads::PLUS_MINUS_KOLICINA, {4});
    EXPECT_EQ(rt::as_number(rad1("MAT_QTU_")), 0.30);
    EXPECT_EQ(rt::ALLTRIM(shown.substr(shown.rfind('|') + 1)), "0.30");
    set_rad1("MAT_QTU_", 0.0);
    press("MAT_QTU_", keypads::PLUS_MINUS_KOLICINA, {7, 5});
    EXPECT_EQ(rt::as_number(rad1("MAT_QTU_")), -1.01);
    press("MAT_QTU_", keypads::PLUS_MINUS_KOLICINA, {1});
    EXPECT_EQ(rt::as_number(rad1("MAT_QTU_")), 0.0);
    EXPECT_EQ(rt::as_number(rad1("MAT_QTO_")), 5.0);

    press("MAT_QTO_", keypads::PLUS_MINUS_KOLICINA_QTO, {2, 4});
    EXPECT_EQ(rt::as_number(rad1("MAT_QTO_")), 6.01);
    EXPECT_EQ(rt::as_number(rad1("MAT_QTU_")), 0.0);
    EXPECT_EQ(rt::as_number(rad1("MAT_QTI_")), 7.0);
}

TEST_F(Keypads, BuildersAppendTheirRowAfterTheListAndLeaveTheCallersArea)
{
    gui::GetList list(2);
    list[0].caption = "A";
    list[1].caption = "B";
    rt::UseOptions opt;
    opt.alias = "OTHER";
    ASSERT_TRUE(rt::USE("KUPON1.DBF", opt));
    const int area = rt::SELECT();
    keypads::Flags flags;
    keypads::PLUS_MINUS_SAT(list, {.x = 6.4, .y = 96.5, .flags = &flags});
    keypads::PLUS_MINUS_DATUM(list, {.x = 0, .y = 96.5, .flags = &flags});
    keypads::PLUS_MINUS_KOLICINA(list, {.x = 12.8, .y = 0, .flags = &flags});
    EXPECT_EQ(rt::SELECT(), area);
    ASSERT_EQ(list.size(), 2u + 6 + 6 + 7);
    EXPECT_EQ(list[0].caption(), "A");
    EXPECT_EQ(list[1].caption(), "B");
    // Time: row x + 3, from column y + 49, 7.6 wide, three rows high.
    EXPECT_DOUBLE_EQ(list[2].row, 9.4);
    EXPECT_DOUBLE_EQ(list[2].col, 145.5);
    EXPECT_DOUBLE_EQ(list[7].col, 145.5 + 5 * 7.6);
    EXPECT_EQ(list[2].caption(), "+");
    EXPECT_EQ(list[5].caption(), "-");
    EXPECT_DOUBLE_EQ(list[2].height, 3);
    // Date: 7.5 wide.
    EXPECT_DOUBLE_EQ(list[9].col - list[8].col, 7.5);
    // Quantity: the reset button on the anchor row, the steps below it.
    EXPECT_EQ(list[14].caption(), "0");
    EXPECT_DOUBLE_EQ(list[14].row, 12.8);
    EXPECT_DOUBLE_EQ(list[15].row, 15.8);
    EXPECT_EQ(list[14].font, gui::Font("Consolas", 20, true, 238));
    // Each button carries the description of its source: kind and layout texts.
    struct Described {
        std::size_t at;
        const char* row;
        const char* col;
    };
    for (const Described& d : {Described{2, "x+3", "y+49"}, Described{3, "x+3", "y+49+(1*ddd)"},
                               Described{7, "x+3", "y+49+(5*ddd)"}, Described{14, "x", "y+49"},
                               Described{15, "x+3", "y+49"}, Described{20, "x+3", "y+49+(5*ddd)"}}) {
        SCOPED_TRACE(d.at);
        const gui::Source& src = list[d.at].source;
        EXPECT_EQ(src.kind, "DCPUSHBUTTONXP");
        EXPECT_EQ(src.row, d.row);
        EXPECT_EQ(src.col, d.col);
        EXPECT_EQ(src.width, "ddd");
        EXPECT_EQ(src.height, "sss");
    }
    // Enabled by the card's flags: time by start_kraj, date by ldatum, quantity always.
    EXPECT_TRUE(list[2].when());
    EXPECT_TRUE(list[8].when());
    flags = {false, true};
    EXPECT_FALSE(list[2].when());
    EXPECT_TRUE(list[8].when());
    flags = {true, false};
    EXPECT_TRUE(list[2].when());
    EXPECT_FALSE(list[8].when());
    EXPECT_FALSE(list[15].when.is_set());
}

} // namespace
