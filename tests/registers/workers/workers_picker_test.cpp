// The worker picker and what the ticket card's wrapper writes into a ticket.
#include <gtest/gtest.h>

#include "app/ticket_tables.h"
#include "platform/gui/keys.h"
#include "registers/workers/workers_fixture.h"
#include "registers/workers/workers_picker.h"
#include "registers/orders/layout_probe.h"

namespace {

using registers::workers::RADNICI___SIFARNIK;
using registers::workers::RADNICI_SIFARNIK;

const char* const kPicker = "LISTA RADNIKA SA KOJIMA PROGRAM RADI";

class WorkerPicker : public workers_test::DemoWorkers {
protected:
    void SetUp() override
    {
        DemoWorkers::SetUp();
        ASSERT_TRUE(app::KUPON_DBF("KUPON0.DBF"));
        ASSERT_TRUE(rt::USE("KUPON0", {.alias = "RAD1", .shared = false}));
        ASSERT_TRUE(rt::DBAPPEND());
        rt::FIELDPUT("SEF_NAME_", std::string("STARI ŠEF"));
        rt::FIELDPUT("RAD_NAME_", std::string("STARI RADNIK"));
        rt::FIELDPUT("MAT_QTU_", 7.0);
    }
    std::string ticket(const char* field) { return rt::as_text(rt::FIELDGET("RAD1", field)); }
};

TEST_F(WorkerPicker, LayoutOfThePicker)
{
    using namespace layout_probe;
    using Texts = std::vector<std::string>;
    script().on_dialog(kPicker, [](gui::Dialog& d) {
        EXPECT_EQ(place(d, "LISTA RADNIKA"), (Place{0, 2, 0, 0}));
        EXPECT_EQ(place(d, "oBrowBox"), (Place{1, 2, 85, 15}));
        EXPECT_EQ(columns(d), (Texts{"PREZIME I IME 30", "G 1", "S 1", "ŠIFRA 5", "BARKOD 15"}));
        EXPECT_EQ(place(d, "oToolBar"), (Place{17, 2, 85, 3}));
        EXPECT_EQ(captions(d, gui::DCADDBUTTONXP, "oToolBar"),
                  (Texts{"PREUZMI", "IME", "ŠIFRA", "S", "R", "A", "B", "C", "D", "SVI", "EXIT"}));
        EXPECT_EQ(place(d, "PREUZMI"), (Place{0, 0, 85.0 / 6, 3}));
        EXPECT_EQ(place(d, "SVI"), (Place{0, 0, 85.0 / 12, 3}));   // one of BS and ten of BS/2
        EXPECT_DOUBLE_EQ(buttons_width(d, "oToolBar"), 85);
        EXPECT_EQ(place(d, "oMsgBox"), (Place{21, 2, 85, 2}));
        EXPECT_EQ(hot_keys(d), std::vector<int>{gui::K_ESC});   // no keys of its own
        d.press("EXIT");
    });
    RADNICI___SIFARNIK("S");
    script().verify();
}

TEST_F(WorkerPicker, TakesTheWorkerIntoTheChiefOrTheOperatorFields)
{
    script().on_dialog(kPicker, [](gui::Dialog& d) {
        EXPECT_EQ(rt::ALLTRIM(d.row_texts().at(0)), "Petrović Marko");   // found by the name given
        d.press("PREUZMI");
    });
    EXPECT_TRUE(RADNICI_SIFARNIK("S", "  petrović "));
    EXPECT_EQ(rt::ALIAS(), "RAD1");
    EXPECT_EQ(ticket("SEF_ID_"), "A");
    EXPECT_EQ(rt::ALLTRIM(ticket("SEF_NAME_")), "Petrović Marko");
    EXPECT_EQ(ticket("SEF_SME_"), "0000000000239" + std::string(12, ' '));
    EXPECT_EQ(rt::ALLTRIM(ticket("RAD_NAME_")), "STARI RADNIK");

    // A name in two groups: the group-A worker comes first. A shift chief may be taken as
    // the operator: the status is not compared.
    script().on_dialog(kPicker, [](gui::Dialog& d) {
        EXPECT_EQ(rt::ALLTRIM(d.row_texts().at(0)), "Jovanović Ana");
        d.row(6);                                                  // Ilić Dragan, B, S
        d.choose();
    });
    EXPECT_TRUE(RADNICI_SIFARNIK("R", "an"));
    EXPECT_EQ(ticket("RAD_ID_"), "B");
    EXPECT_EQ(rt::ALLTRIM(ticket("RAD_NAME_")), "Ilić Dragan");
    EXPECT_EQ(rt::as_number(rt::FIELDGET("RAD1", "MAT_QTU_")), 7.0);   // nothing else written
    script().verify();
}

TEST_F(WorkerPicker, ExitAnotherLetterOrAnEmptyListChangeNothing)
{
    script().on_dialog(kPicker, [](gui::Dialog& d) {
        EXPECT_EQ(d.current_row(), 1);                              // name not found: first row
        d.press("EXIT");
    });
    script().on_dialog(kPicker, [](gui::Dialog& d) { d.press("PREUZMI"); });
    script().on_dialog(kPicker, [](gui::Dialog& d) {
        d.press("S", 2);
        d.press("D");                                              // group D of every status
        EXPECT_EQ(d.row_count(), 5);
        d.press("C");
        d.press("IME");                                            // the find acts on the picker's table
        EXPECT_EQ(rt::ALLTRIM(d.row_texts().at(0)), "Savić Milica");
        d.press("PREUZMI");
    });
    script().answer_text("TRAŽI", "savić");
    EXPECT_FALSE(RADNICI_SIFARNIK("R", "NIKO TAKAV"));
    EXPECT_FALSE(RADNICI_SIFARNIK("s", ""));                       // lower case: not a letter it knows
    EXPECT_TRUE(RADNICI_SIFARNIK("R", ""));
    EXPECT_EQ(rt::ALLTRIM(ticket("RAD_NAME_")), "Savić Milica");
    EXPECT_EQ(rt::ALLTRIM(ticket("SEF_NAME_")), "STARI ŠEF");

    // A filter that leaves no row: nothing to take, and the ticket keeps its worker.
    script().on_dialog(kPicker, [](gui::Dialog& d) {
        d.press("S", 2);
        d.press("A");
        d.press("SVI");
        EXPECT_EQ(d.row_count(), 20);                              // the filter of the last opening is gone
        d.press("R");
        d.key(27);
    });
    EXPECT_FALSE(RADNICI_SIFARNIK("R", ""));
    script().verify();
}

TEST_F(WorkerPicker, AnEmptyRegisterGivesNothingToTake)
{
    rt::AreaKeeper keep;
    ASSERT_TRUE(rt::USE("RADNICI", {.alias = "EMPTY", .shared = false}));
    ASSERT_TRUE(rt::ZAP());
    rt::DBCLOSEAREA();
    script().on_dialog(kPicker, [](gui::Dialog& d) {
        EXPECT_EQ(d.row_count(), 0);
        d.press("PREUZMI");
    });
    const auto r = RADNICI___SIFARNIK("R", "x");
    EXPECT_FALSE(rt::as_logical(r.at(0)));
    EXPECT_EQ(r.at(2), rt::Value(std::string(50, ' ')));
}

// Held past the wait, the open's notice is the only one: the picker adds none of its own.
TEST_F(WorkerPicker, ATableHeldAloneGivesThePlaceholderAndTheOpensOneNotice)
{
    ASSERT_TRUE(rt::USE("RADNICI", {.alias = "HELD", .shared = false}));
    rt::SELECT("RAD1");
    const auto r = RADNICI___SIFARNIK("S");
    EXPECT_EQ(r, (std::vector<rt::Value>{false, std::string("G"), std::string("IME RADNIKA"),
                                         std::string("1000000000001"), std::string("R")}));
    EXPECT_EQ(rt::ALIAS(), "RAD1");
    EXPECT_FALSE(RADNICI_SIFARNIK("S", ""));
    EXPECT_EQ(rt::ALLTRIM(ticket("SEF_NAME_")), "STARI ŠEF");
    EXPECT_EQ(box_heads(), (std::vector<std::string>{"PODACI NISU DOSTUPNI|LISTA RADNIKA NA MAŠINAMA",
                                                     "PODACI NISU DOSTUPNI|LISTA RADNIKA NA MAŠINAMA"}));
}

} // namespace
