// The searches of every register window and picker on the demo registers, through the
// scripted backend: a search box left with Odustani closes without a box and leaves the
// list as it was; a search made that finds nothing keeps its box.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/gui/keys.h"
#include "registers/articles/articles_window.h"
#include "registers/demo_registers.h"
#include "registers/downtime/downtime_window.h"
#include "registers/machines/machines_window.h"
#include "registers/orders/orders_picker.h"
#include "registers/orders/orders_window.h"
#include "registers/workers/workers_picker.h"
#include "registers/workers/workers_window.h"
#include "support/app_fixture.h"

namespace {

// Builds the demo registers after the base setup, so every window and picker has rows to move
// through and search.
class RegisterSearches : public app_test::DataFolderTest {
protected:
    void SetUp() override
    {
        app_test::DataFolderTest::SetUp();
        registers_test::make_demo_registers();
    }
};

// Snapshot of a dialog: the current row and the texts of its rows. The defaulted == compares both
// fields, so a search that reorders or refilters the list counts as a change.
struct Where {
    long row;
    std::vector<std::string> texts;
    bool operator==(const Where&) const = default;
};

// gtest finds this overload, so a failed comparison prints the row and texts rather than raw
// bytes.
void PrintTo(const Where& w, std::ostream* out) { *out << "row " << w.row << " " << ::testing::PrintToString(w.texts); }

Where where(gui::Dialog& d) { return {d.current_row(), d.row_texts()}; }

// For each window the script answers the TRAŽI inputs in order: cancel the name search, cancel the
// code search, then enter QQQ in the second name search, which is expected to find nothing.
TEST_F(RegisterSearches, OdustaniClosesTheSearchWithoutABoxAndAMissKeepsItsBox)
{
    const struct {
        // Gives every case its title, opener, the two search buttons and the head of the box for a
        // search that finds nothing.
        const char* name;
        const char* window;   // its title (a prefix when it ends with "*")
        std::function<void()> open;
        const char* by_name;
        int name_nth;   // which of the equal captions is the search's button
        const char* by_code;
        int code_nth;
        const char* miss;   // the head of the box of a search that finds nothing
    } cases[] = {
        {"articles", "LISTA ARTIKALA*", [] { registers::articles::ARTIKLI___BROWSER(true); }, "NAZIV", 2, "ŠIFRA", 2,
         "Nema naziva koji sadrži:"},
        {"machines", "LISTA RADNIH MAŠINA SA KOJIMA PROGRAM RADI", [] { registers::machines::MASHINE_BROWSER(true); },
         "NAZIV", 1, "ŠIFRA", 2, "Nema naziva koji sadrži:"},
        {"work orders", "LISTA RADNIH NALOGA SA KOJIMA PROGRAM RADI", [] { registers::orders::NALOZI_BROWSER(true); },
         "NAZIV", 1, "BROJ", 1, "Nema oznake koji sadrži:"},
        {"work order picker", "LISTA PROIZVODNIH RADNIH NALOGA SA KOJIMA PROGRAM RADI",
         [] { registers::orders::NALOZI_SIFARNIK(); }, "NAZIV", 1, "BROJ", 1, "Nema oznake koji sadrži:"},
        {"downtime", "LISTA ZASTOJA RADNIH MAŠINA", [] { registers::downtime::ZASTOJ___BROWSER(true); }, "NAZIV", 1,
         "ŠIFRA", 2, "Nema naziva koji sadrži:"},
        {"downtime picker", "LISTA ZASTOJA RADNIH MAŠINA", [] { registers::downtime::ZASTOJ___BROWSER(false); },
         "NAZIV", 1, "ŠIFRA", 2, "Nema naziva koji sadrži:"},
        {"workers", "LISTA RADNIKA NA RADNIM MAŠINAMA", [] { registers::workers::RADNICI_BROWSER(true); }, "IME", 1,
         "ŠIFRA", 2, "Nema naziva koji sadrži:"},
        {"worker picker", "LISTA RADNIKA SA KOJIMA PROGRAM RADI",
         [] { registers::workers::RADNICI___SIFARNIK("R", std::nullopt); }, "IME", 1, "ŠIFRA", 2,
         "Nema naziva koji sadrži:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gui::Script script;
        script.cancel("TRAŽI").cancel("TRAŽI").answer_text("TRAŽI", "QQQ");
        bool ran = false;
        script.on_dialog(c.window, [&](gui::Dialog& d) {
            // Moving to row 2 first means a search that jumped to the top or reset the list would
            // show up in the comparison.
            d.row(2);
            const Where before = where(d);
            // name_nth selects among buttons with the same caption, e.g. the articles window's
            // search is its second NAZIV button.
            d.press(c.by_name, c.name_nth);
            EXPECT_EQ(where(d), before) << "by name, left with Odustani";
            d.press(c.by_code, c.code_nth);
            EXPECT_EQ(where(d), before) << "by code, left with Odustani";
            d.press(c.by_name, c.name_nth);
            // After the miss only the row is compared, and the window must still be open.
            EXPECT_EQ(where(d).row, before.row) << "a miss keeps the row";
            EXPECT_FALSE(d.closed());
            ran = true;
            // ESC closes the window so that c.open() returns and the next case can start.
            d.key(gui::K_ESC);
        });
        c.open();
        // ran fails the case when no dialog title matched, since otherwise none of the checks in
        // the handler would run.
        EXPECT_TRUE(ran);
        std::vector<std::string> boxes;
        for (const gui::BoxRecord& b : script.boxes())
            boxes.push_back(std::string(gui::box_kind_name(b.kind)) + " " + b.title + "|" + b.text());
        // Expected are four boxes, three inputs and the STOP of the miss. Any other count prints
        // the whole list and skips the checks below, which would index past its end.
        if (boxes.size() != 4U) {
            ADD_FAILURE() << ::testing::PrintToString(boxes);
            continue;
        }
        // The kind name is the part before the first space of each joined entry.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(boxes[i].substr(0, boxes[i].find(' ')), gui::box_kind_name(gui::BoxKind::Input)) << boxes[i];
        EXPECT_EQ(script.boxes()[3].title, "STOP");
        // The miss box repeats the searched text on its second line and ends with an empty third
        // line.
        EXPECT_EQ(script.boxes()[3].lines, (std::vector<std::string>{c.miss, "QQQ", ""}));
        script.verify();
    }
}

} // namespace
