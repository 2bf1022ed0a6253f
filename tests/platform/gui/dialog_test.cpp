// Dialogs through the scripted backend: nesting, refresh, hiding, closing, keys,
// edit fields, table views, menus and the recorded calls of the pack.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/gui/dialog.h"
#include "platform/gui/keys.h"
#include "platform/gui/script.h"
#include "../../support/opener_here.h"

namespace {

using gui::Dialog;
using gui::Element;
using gui::GetList;
using gui::Script;
using gui::ScriptError;

// Builds options that carry only a title; each scripted handler is chosen by the title it was
// registered under, so this title decides which handler runs the dialog.
gui::DialogOptions titled(const std::string& title)
{
    gui::DialogOptions o;
    o.title = title;
    return o;
}

// A main window whose button opens a card; the card's OK closes the card, after
// which the main window's action refreshes the main window.
TEST(GuiDialog, NestedDialogClosesBackToItsParent)
{
    // Counts the card's OK presses; the main button's caption lambda reads it, so the caption
    // shows "KARTICA 0" until a refresh re-evaluates it after the card has closed.
    int presses = 0;
    GetList card;
    // The OK action raises the close event first and only then increments, so the count shows the
    // action keeps running after DC_READGUIEVENT returns.
    card.push_back(Element{.kind = gui::DCPUSHBUTTONXP, .caption = "OK",
                           .action = [&] { gui::DC_READGUIEVENT(6, card); ++presses; }});
    GetList main;
    main.push_back(Element{.kind = gui::DCPUSHBUTTONXP,
                           .caption = [&] { return "KARTICA " + std::to_string(presses); },
                           .action = [&] {
                               // DC_READGUI nests: it runs the card until the card closes and then
                               // returns into this action, which refreshes main so its caption
                               // lambda is read again.
                               gui::DC_READGUI(card, titled("KARTICA"));
                               gui::DC_GETREFRESH(main);
                           }});
    main.push_back(Element{.kind = gui::DCPUSHBUTTON, .caption = "EXIT",
                           .action = [&] { gui::DC_READGUIEVENT(6, main); }});

    Script script;
    // This handler runs inside the outer DC_READGUI; pressing "KARTICA 0" runs the KARTICA handler
    // before press returns.
    script.on_dialog("GLAVNI", [](Dialog& d) {
        d.press("KARTICA 0");
        EXPECT_FALSE(d.closed());
        // The lookup uses the new caption text, so it only finds the button if the refresh rewrote
        // its caption.
        EXPECT_EQ(d.caption("KARTICA 1"), "KARTICA 1");   // refreshed after the card closed
        d.press("EXIT");
        EXPECT_TRUE(d.closed());
    });
    script.on_dialog("KARTICA", [](Dialog& d) {
        d.press("OK");
        EXPECT_TRUE(d.closed());
    });
    // Returns true because EXIT closed the dialog through event 6.
    EXPECT_TRUE(gui::DC_READGUI(main, titled("GLAVNI")));
    EXPECT_EQ(presses, 1);   // the action ran to its end after raising the close event
    // dialogs() lists titles in the order the dialogs opened, outermost first.
    EXPECT_EQ(script.dialogs(), (std::vector<std::string>{"GLAVNI", "KARTICA"}));
    // verify throws if any registered handler was never used, as the failure cases further down
    // check.
    script.verify();
}

// An element added to a running dialog's list can have its caption and font set before the
// dialog is refreshed.
TEST(GuiDialog, CaptionAndFontOfAnElementAddedWhileTheDialogRuns)
{
    GetList list;
    // The running action is the std::function stored in list[0]; a reallocation caused by the
    // push_back inside it would move that object away while it executes.
    list.reserve(4);   // the list does not move while the action runs
    list.push_back(Element{.kind = gui::DCPUSHBUTTONXP, .caption = "DODAJ"});
    // Set after the push_back so the lambda can capture the list by reference; each press appends
    // an element with id "oNovi".
    list[0].action = [&list] {
        list.push_back(Element{.kind = gui::DCSAYGET, .caption = "STARO", .id = "oNovi"});
        // object finds the element by id, including one appended while the dialog runs; the
        // handler sees the caption right after the press, and the test calls no DC_GETREFRESH.
        gui::SET_CAPTION(gui::object(list, "oNovi"), "NOVO");
        // A font text is the size, a dot, then the name, the same form BuildersAndFontTexts
        // checks.
        gui::SET_FONT(gui::object(list, "oNovi"), gui::Font("12.Arial"));
    };
    Script script;
    script.on_dialog("R", [&](Dialog& d) {
        d.press("DODAJ");
        EXPECT_EQ(d.caption("oNovi"), "NOVO");
        d.close();
    });
    gui::DC_READGUI(list, titled("R"));
    script.verify();
}

TEST(GuiDialog, RefreshEvaluatesLambdasAndKeepsFixedValues)
{
    // mode and order feed the when, colors and caption lambdas; GO changes both, but the dialog
    // shows the new values only after DC_GETREFRESH.
    bool mode = false;
    std::string order = "N-1";
    GetList list;
    list.push_back(Element{.kind = gui::DCPUSHBUTTONXP, .caption = "FIXED", .id = "oFixed"});
    list.push_back(Element{.kind = gui::DCSAYGET, .caption = [&] { return "Nalog  " + order; },
                           .id = "saynalog"});
    // The colors lambda gives {1, 2} while mode is false and {1, 3} once it is true.
    list.push_back(Element{.kind = gui::DCPUSHBUTTONXP, .caption = "DATUM",
                           .colors = [&] { return gui::ColorPair{1, mode ? 3 : 2}; },
                           .when = [&] { return mode; }, .id = "oDatum"});
    list.push_back(Element{.kind = gui::DCPUSHBUTTONXP, .caption = "GO",
                           .action = [&] { mode = true; order = "N-2"; }});

    Script script;
    script.on_dialog("R", [&](Dialog& d) {
        // The element is found by its caption; its when lambda is still false.
        EXPECT_FALSE(d.enabled("DATUM"));
        EXPECT_EQ(d.colors("DATUM"), (gui::ColorPair{1, 2}));
        d.press("GO");
        // No refresh yet: the dialog still shows what it showed.
        EXPECT_FALSE(d.enabled("DATUM"));
        EXPECT_EQ(d.caption("saynalog"), "Nalog  N-1");
        // A caption set directly stands until the next refresh evaluates the lambda again;
        // a fixed caption set directly stays.
        gui::SET_CAPTION(gui::object(list, "saynalog"), "DIREKTNO");
        // oFixed has a plain string caption, so no lambda exists to overwrite NOVO on the next
        // refresh.
        gui::SET_CAPTION(gui::object(list, "oFixed"), "NOVO");
        EXPECT_EQ(d.caption("saynalog"), "DIREKTNO");
        // The refresh is called from inside the handler while R is still open, as the program's
        // own actions would call it.
        gui::DC_GETREFRESH(list);
        EXPECT_TRUE(d.enabled("DATUM"));
        EXPECT_EQ(d.colors("DATUM"), (gui::ColorPair{1, 3}));
        EXPECT_EQ(d.caption("saynalog"), "Nalog  N-2");
        EXPECT_EQ(d.caption("oFixed"), "NOVO");
        d.close();
    });
    // d.close() ends the dialog from the window side, so DC_READGUI returns false.
    EXPECT_FALSE(gui::DC_READGUI(list, titled("R")));   // closed by the window, not by event 6

    // A fresh Script for a second run of the same list.
    Script again;
    // raise_close_event closes the dialog the way event 6 does, so this run returns true.
    again.on_dialog("R", [](Dialog& d) { d.raise_close_event(); });
    EXPECT_TRUE(gui::DC_READGUI(list, titled("R")));
}

// The ticket card refreshes one line of the main window, which stays open beneath it.
TEST(GuiDialog, RefreshOneElementOfAnotherOpenDialog)
{
    // Both caption lambdas in main read this value.
    std::string order = "STARI";
    GetList main, card;
    card.push_back(Element{.kind = gui::DCPUSHBUTTON, .caption = "PROMENI", .action = [&] {
                               order = "NOVI";
                               // Given an id instead of a list, the refresh reaches the element
                               // with that id in the main window still open beneath the card and
                               // re-evaluates only that element.
                               gui::DC_GETREFRESH(std::string("saynalogmali"));
                               // The card closes only after the refresh, so main already shows the
                               // new line when the press in its handler returns.
                               gui::DC_READGUIEVENT(6, card);
                           }});
    main.push_back(Element{.kind = gui::DCSAYGET, .caption = [&] { return "Nalog " + order; },
                           .id = "saynalogmali"});
    main.push_back(Element{.kind = gui::DCSAYGET, .caption = [&] { return "Drugi " + order; }});
    main.push_back(Element{.kind = gui::DCPUSHBUTTON, .caption = "KARTICA",
                           .action = [&] { gui::DC_READGUI(card, titled("KARTICA")); }});
    Script script;
    script.on_dialog("GLAVNI", [](Dialog& d) {
        d.press("KARTICA");
        EXPECT_EQ(d.caption("saynalogmali"), "Nalog NOVI");
        // The element is looked up by the text it showed before; finding it proves its lambda was
        // not evaluated again.
        EXPECT_EQ(d.caption("Drugi STARI"), "Drugi STARI");   // only the one element
        d.close();
    });
    // The KARTICA handler leaves closing to the PROMENI action.
    script.on_dialog("KARTICA", [](Dialog& d) { d.press("PROMENI"); });
    gui::DC_READGUI(main, titled("GLAVNI"));
    script.verify();
}

TEST(GuiDialog, HiddenFrameHidesItsChildren)
{
    // kuponi_on decides which of the two group boxes is hidden; MODE flips it and refreshes the
    // list.
    bool kuponi_on = false;
    int pressed = 0;
    GetList list;
    // hide is assigned after the push_back through back().
    list.push_back(Element{.kind = gui::DCSTATIC, .id = "oBOX1", .static_type = gui::StaticType::GroupBox});
    list.back().hide = [&] { return kuponi_on; };
    list.push_back(Element{.kind = gui::DCSTATIC, .id = "oBOX2", .static_type = gui::StaticType::GroupBox});
    list.back().hide = [&] { return !kuponi_on; };
    // parent ties the button to oBOX1, so it is hidden whenever that box is.
    list.push_back(Element{.kind = gui::DCPUSHBUTTONXP, .caption = "SMENA 1", .parent = "oBOX1",
                           .action = [&] { ++pressed; }});
    list.push_back(Element{.kind = gui::DCSAYGET, .caption = "inner", .parent = "oBOX2", .id = "oInner"});
    // Its parent oInner sits inside oBOX2, so hiding works through a chain of parents.
    list.push_back(Element{.kind = gui::DCSAYGET, .caption = "deeper", .parent = "oInner"});
    list.push_back(Element{.kind = gui::DCPUSHBUTTON, .caption = "MODE",
                           .action = [&] { kuponi_on = !kuponi_on; gui::DC_GETREFRESH(list); }});

    Script script;
    script.on_dialog("W", [&](Dialog& d) {
        EXPECT_FALSE(d.hidden("SMENA 1"));
        EXPECT_TRUE(d.hidden("deeper"));        // through two parents
        d.press("MODE");
        EXPECT_TRUE(d.hidden("SMENA 1"));
        EXPECT_FALSE(d.hidden("deeper"));
        // A hidden button cannot be pressed: ScriptError is thrown and its action does not run, so
        // pressed stays 0.
        EXPECT_THROW(d.press("SMENA 1"), ScriptError);
        EXPECT_EQ(pressed, 0);
        // The second MODE brings back the first layout, and SMENA 1 can be pressed again.
        d.press("MODE");
        d.press("SMENA 1");
        EXPECT_EQ(pressed, 1);
        d.close();
    });
    gui::DC_READGUI(list, titled("W"));
}

TEST(GuiDialog, ScriptFailuresNameTheDialog)
{
    GetList list;
    // when can be a fixed bool instead of a lambda.
    list.push_back(Element{.kind = gui::DCPUSHBUTTON, .caption = "OFF", .when = false});
    list.push_back(Element{.kind = gui::DCPUSHBUTTON, .caption = "ON"});

    {   // a dialog nobody expects
        // A Script with no handler: opening a dialog throws ScriptError whose text holds the
        // dialog's title.
        Script script;
        try {
            // Reaching the next line means no error was thrown, which fails the test.
            gui::DC_READGUI(list, titled("NEOČEKIVAN"));
            FAIL();
        } catch (const ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find("NEOČEKIVAN"), std::string::npos);
        }
    }
    {   // another title than the script waits for
        Script script;
        // The only handler waits for A while B opens.
        script.on_dialog("A", [](Dialog& d) { d.close(); });
        EXPECT_THROW(gui::DC_READGUI(list, titled("B")), ScriptError);
    }
    {   // a disabled button, and a handler that leaves its dialog open
        Script script;
        script.on_dialog("A", [](Dialog& d) {
            EXPECT_THROW(d.press("OFF"), ScriptError);
            // No element has this caption, so the press throws as well.
            EXPECT_THROW(d.press("NEMA"), ScriptError);
            // ON has no action, so the dialog is still open when the handler returns; DC_READGUI
            // then throws. The two throws inside the handler are caught there, and failures() ends
            // up with one entry.
            d.press("ON");
        });
        EXPECT_THROW(gui::DC_READGUI(list, titled("A")), ScriptError);
        EXPECT_EQ(script.failures().size(), 1u);
    }
    {   // nothing scripted at all: a clear error, not a hang
        EXPECT_THROW(gui::DC_READGUI(list, titled("X")), ScriptError);
    }
    {   // a handler never used
        Script script;
        script.on_dialog("NIKAD", [](Dialog&) {});
        // verify throws for a handler that was registered but never used.
        EXPECT_THROW(script.verify(), ScriptError);
    }
}

TEST(GuiDialog, HotKeysAndAccelerators)
{
    std::vector<std::string> fired;
    bool admin = false;
    GetList list;
    // A hotkey has no caption; the script reaches it only through d.key.
    list.push_back(Element{.kind = gui::DCHOTKEY, .action = [&] { fired.push_back("F1"); }, .key = gui::K_F1});
    // Its when lambda is read again on DC_GETREFRESH, so the handler refreshes after setting admin
    // and before trying the key again.
    list.push_back(Element{.kind = gui::DCHOTKEY, .when = [&] { return admin; },
                           .action = [&] { fired.push_back("ALT_F12"); }, .key = gui::K_ALT_F12});
    // A push button can carry a key too; K_ESC presses EXIT.
    list.push_back(Element{.kind = gui::DCPUSHBUTTON, .caption = "EXIT",
                           .action = [&] { fired.push_back("EXIT"); gui::DC_READGUIEVENT(6, list); },
                           .key = gui::K_ESC});
    // The key constants are pinned to exact numbers because script files give keys as plain
    // numbers, for example "key 327803".
    EXPECT_EQ(gui::K_F1, 65648);
    EXPECT_EQ(gui::K_ALT_F12, 327803);
    EXPECT_EQ(gui::K_ALT_DEL, 327726);
    EXPECT_EQ(gui::K_CTRL_PGDN, 589858);

    Script script;
    script.on_dialog("K", [&](Dialog& d) {
        d.key(gui::K_F1);
        d.key(gui::K_ALT_F12);      // disabled: nothing
        admin = true;
        gui::DC_GETREFRESH(list);
        d.key(gui::K_ALT_F12);
        // A key that no element takes is ignored without an error.
        d.key(gui::K_F2);           // nobody takes it
        d.key(gui::K_ESC);
    });
    gui::DC_READGUI(list, titled("K"));
    // The first ALT_F12 and the F2 left no entry; everything else ran in the order it was pressed.
    EXPECT_EQ(fired, (std::vector<std::string>{"F1", "ALT_F12", "EXIT"}));
}

TEST(GuiDialog, EditFieldsWriteBackThroughTheirPicture)
{
    // Bound to a field through gui::link; typing writes the parsed number straight into it.
    double qty = 0;
    std::string barcode = "             ";   // 13 characters, like its field
    std::string name = "STARO";
    // A date field shows its value as day, month and year with dots, as the first check in the
    // handler reads it.
    rt::Date date = rt::Date::from_ymd(2026, 3, 1);
    bool locked = false;
    bool protect = false;
    std::vector<std::string> order;
    GetList list;
    list.push_back(Element{.kind = gui::DCSAYGET, .caption = "KOLIČINA"});
    // The picture is 15 characters wide with two decimals, so 1234.5 is shown right-aligned as 8
    // blanks and "1234.50". One typing step runs got_focus, valid and lost_focus in that order.
    list.push_back(Element{.kind = gui::DCGET, .link = gui::link(qty), .picture = "999999999999.99",
                           .valid = [&] { order.push_back("valid"); return qty >= 0; },
                           .got_focus = [&] { order.push_back("got"); },
                           .lost_focus = [&] { order.push_back("lost"); }, .id = "oQty"});
    list.push_back(Element{.kind = gui::DCGET, .link = gui::link(barcode), .picture = "9999999999999",
                           .id = "oBar"});
    // The width comes from the bound string: "STARO" has 5 characters, so "NOVO IME" is refused
    // and "NOVO" is written back blank-padded as "NOVO ".
    list.push_back(Element{.kind = gui::DCGET, .link = gui::link(name), .picture = "@K",
                           .read_only = [&] { return locked; }, .id = "oName"});
    // With no picture, the field is edited as a date because the bound value is a date.
    list.push_back(Element{.kind = gui::DCGET, .link = gui::link(date), .id = "oDate"});
    gui::DialogOptions opts = titled("E");
    // protect works for the whole dialog: while it returns true, fields cannot be typed into after
    // a refresh.
    opts.protect = [&] { return protect; };

    Script script;
    script.on_dialog("E", [&](Dialog& d) {
        EXPECT_EQ(d.text("oDate"), "01.03.2026");
        // The field is found through the DCSAYGET label placed before it. With a point present,
        // the comma is a thousands separator: "1,234.5" becomes 1234.5.
        EXPECT_TRUE(d.type("KOLIČINA", "1,234.5"));     // by the label before it
        EXPECT_DOUBLE_EQ(qty, 1234.5);
        EXPECT_EQ(d.text("oQty"), "        1234.50");
        EXPECT_EQ(order, (std::vector<std::string>{"got", "valid", "lost"}));
        // valid fails but the value has already been written, so type returns false and qty holds
        // -5.
        EXPECT_FALSE(d.type("oQty", "-5"));             // written, but not valid
        EXPECT_DOUBLE_EQ(qty, -5);
        EXPECT_TRUE(d.type("oQty", "12,5"));            // a comma alone is the decimal point
        EXPECT_DOUBLE_EQ(qty, 12.5);
        // Text that is not a number is refused before anything is written, so qty keeps 12.5.
        for (const char* wrong : {"12a", "1.2.3", "-", "."}) {
            EXPECT_FALSE(d.type("oQty", wrong)) << wrong;   // refused, nothing written
            EXPECT_DOUBLE_EQ(qty, 12.5) << wrong;
        }
        EXPECT_TRUE(d.type("oQty", "  "));              // an emptied field is 0
        EXPECT_DOUBLE_EQ(qty, 0);
        // Letters are dropped: "53A1x05" leaves "53105", padded with blanks to the 13 characters
        // of the bound string.
        EXPECT_TRUE(d.type("oBar", "53A1x05"));         // only digits get through
        EXPECT_EQ(barcode, "53105        ");
        EXPECT_TRUE(d.type("oDate", "31.12.2026"));
        EXPECT_EQ(date, rt::Date::from_ymd(2026, 12, 31));
        EXPECT_FALSE(d.type("oDate", "31.02.2026"));    // no such date: refused, nothing written
        EXPECT_EQ(date, rt::Date::from_ymd(2026, 12, 31));
        // A date mask typed with only blanks writes an empty date and counts as accepted.
        EXPECT_TRUE(d.type("oDate", "  .  .    "));
        EXPECT_TRUE(date.empty());
        // read_only is read at refresh; typing into a read-only field throws ScriptError instead
        // of returning false.
        locked = true;
        gui::DC_GETREFRESH(list);
        EXPECT_THROW(d.type("oName", "NOVO"), ScriptError);
        locked = false;
        // Dialog-level protect blocks the field in the same way as its own read_only.
        protect = true;
        gui::DC_GETREFRESH(list);
        EXPECT_THROW(d.type("oName", "NOVO"), ScriptError);
        protect = false;
        gui::DC_GETREFRESH(list);
        // No more characters than the field's width can be typed.
        EXPECT_THROW(d.type("oName", "NOVO IME"), ScriptError);
        EXPECT_TRUE(d.type("oName", "NOVO"));
        EXPECT_EQ(name, "NOVO ");
        // A change made outside the dialog shows in the field only after the next refresh.
        name = "SPOLJA";
        gui::DC_GETREFRESH(list);                     // bound values are read again
        EXPECT_EQ(d.text("oName"), "SPOLJA");
        d.close();
    });
    gui::DC_READGUI(list, opts);
}

// A table view over rows held in a vector, standing in for a work area.
struct Rows {
    std::vector<std::string> names;
    // Row positions start at 1, so pos 1 is names[0].
    long pos = 1;
    // The source gives the row count, the current position, a setter that moves to a row, and an
    // empty fourth member.
    gui::RowSource source()
    {
        // The count is read from names each time, so rows appended later can be reached.
        return {[this] { return static_cast<long>(names.size()); }, [this] { return pos; },
                [this](long n) { pos = n; }, {}};
    }
};

TEST(GuiDialog, BrowseMovesChoosesAndGoesToTheLastRow)
{
    Rows rows{{"A", "B", "C"}};
    std::vector<long> changes;
    std::string chosen;
    GetList list;
    // row_change runs after a move and records the position the table moved to.
    list.push_back(Element{.kind = gui::DCBROWSE, .id = "oBrowse", .rows = rows.source(),
                           .row_change = [&] { changes.push_back(rows.pos); }});
    // The browse's action runs on d.choose() and reads the name at the current row.
    list.back().action = [&] { chosen = rows.names[static_cast<std::size_t>(rows.pos - 1)]; };
    // Columns have only a getter; each one is evaluated at the current row when the table shows
    // it.
    list.push_back(Element{.kind = gui::DCBROWSECOL, .caption = "NAZIV;ARTIKLA", .width = 20,
                           .parent = "oBrowse",
                           .link = {[&] { return rt::Value{rows.names[static_cast<std::size_t>(rows.pos - 1)]}; }, {}}});
    list.push_back(Element{.kind = gui::DCBROWSECOL, .caption = "RBR", .parent = "oBrowse",
                           .link = {[&] { return rt::Value{static_cast<double>(rows.pos)}; }, {}}});
    // DODAJ appends a row, then posts K_CTRL_PGDN to the browse, which moves it to the new last
    // row, 4.
    list.push_back(Element{.kind = gui::DCPUSHBUTTON, .caption = "DODAJ", .action = [&] {
                               rows.names.push_back("D");
                               gui::POST_KEY(gui::object(list, "oBrowse"), gui::K_CTRL_PGDN);
                           }});

    Script script;
    script.on_dialog("T", [&](Dialog& d) {
        // The row count comes from the source's count lambda.
        EXPECT_EQ(d.row_count(), 3);
        d.row(2);
        // row_texts holds each column's text at the current row; the row number 2.0 shows as "2".
        EXPECT_EQ(d.row_texts(), (std::vector<std::string>{"B", "2"}));
        d.row(2);                       // no move, no row-change action
        // 99 is past the 3 rows, so the table lands on row 3.
        d.row(99);                      // clamped to the last row
        d.choose();
        EXPECT_EQ(chosen, "C");
        d.press("DODAJ");
        EXPECT_EQ(d.current_row(), 4);
        // changes ends as {2, 3, 1, 4}: from row(2), row(99) clamped to 3, row(1) and last_row.
        // The move made by the posted key in DODAJ adds no entry.
        d.row(1);
        d.last_row();
        EXPECT_EQ(d.current_row(), 4);
        d.close();
    });
    gui::DC_READGUI(list, titled("T"));
    EXPECT_EQ(changes, (std::vector<long>{2, 3, 1, 4}));
}

TEST(GuiDialog, EmptyBrowseReadsNoRow)
{
    // An empty table whose pos still holds 1 while no row exists.
    Rows rows;
    GetList list;
    list.push_back(Element{.kind = gui::DCBROWSE, .id = "oBrowse", .rows = rows.source()});
    // This column throws if it is ever read, so the NO_THROW below shows that showing, moving and
    // refreshing an empty table never read a row.
    list.push_back(Element{.kind = gui::DCBROWSECOL, .caption = "NAZIV", .parent = "oBrowse",
                           .link = {[]() -> rt::Value { throw std::logic_error("a row of an empty table was read"); }, {}}});
    Script script;
    script.on_dialog("PRAZNO", [&](Dialog& d) {
        EXPECT_EQ(d.row_count(), 0);
        d.row(1);        // nowhere to go
        gui::DC_GETREFRESH(list);
        d.close();
    });
    EXPECT_NO_THROW(gui::DC_READGUI(list, titled("PRAZNO")));
}

TEST(GuiDialog, MenusCheckBoxesAndRadioButtons)
{
    bool admin = false;
    bool flag = false;
    double nT = 1;
    int clicks = 0;
    std::vector<std::string> ran;
    GetList list;
    // Menu elements nest by parent: bar, then submenus, then items.
    list.push_back(Element{.kind = gui::DCMENUBAR, .id = "oMenuBar"});
    list.push_back(Element{.kind = gui::DCSUBMENU, .caption = "FIRMA", .parent = "oMenuBar", .id = "oMenu_FIRMA"});
    list.push_back(Element{.kind = gui::DCMENUITEM, .caption = " Slanje", .parent = "oMenu_FIRMA",
                           .action = [&] { ran.push_back("slanje"); }});
    // A separator item has no caption and no action.
    list.push_back(Element{.kind = gui::DCMENUITEM, .parent = "oMenu_FIRMA", .separator = true});
    // The when lambda on a submenu also disables the items under it.
    list.push_back(Element{.kind = gui::DCSUBMENU, .caption = "* ADMIN", .parent = "oMenuBar",
                           .when = [&] { return admin; }, .id = "oMenu_MOD"});
    list.push_back(Element{.kind = gui::DCMENUITEM, .caption = " * Obriši", .parent = "oMenu_MOD",
                           .action = [&] { ran.push_back("brisi"); }});
    // A submenu can carry an action of its own; this one closes the dialog.
    list.push_back(Element{.kind = gui::DCSUBMENU, .caption = "KRAJ", .parent = "oMenuBar",
                           .action = [&] { gui::DC_READGUIEVENT(6, list); }});
    // The checkbox is bound to flag: a press flips the bool and runs the action once.
    list.push_back(Element{.kind = gui::DCCHECKBOX, .caption = "NALOG JE ZAVRŠEN", .link = gui::link(flag),
                           .action = [&] { ++clicks; }});
    // The three radio buttons share nT and one group. Each is checked when nT equals its
    // radio_value, so "Baza 1" starts checked and pressing "Baza 3" writes 3.
    for (int k = 1; k <= 3; ++k)
        list.push_back(Element{.kind = gui::DCRADIOBUTTON, .caption = "Baza " + std::to_string(k),
                               .link = gui::link(nT), .radio_value = static_cast<double>(k),
                               .radio_group = "RADIO1"});

    Script script;
    script.on_dialog("M", [&](Dialog& d) {
        d.press(" Slanje");
        EXPECT_FALSE(d.enabled(" * Obriši"));   // its drop-down is disabled
        EXPECT_THROW(d.press(" * Obriši"), ScriptError);
        admin = true;
        gui::DC_GETREFRESH(list);
        d.press("* Obriši");                    // found also without its blanks
        EXPECT_TRUE(d.checked("Baza 1"));
        d.press("NALOG JE ZAVRŠEN");
        EXPECT_TRUE(flag);
        EXPECT_TRUE(d.checked("NALOG JE ZAVRŠEN"));
        d.press("Baza 3");
        EXPECT_DOUBLE_EQ(nT, 3);
        EXPECT_FALSE(d.checked("Baza 1"));
        d.press("KRAJ");
    });
    // Returns true because KRAJ raised event 6.
    EXPECT_TRUE(gui::DC_READGUI(list, titled("M")));
    EXPECT_EQ(ran, (std::vector<std::string>{"slanje", "brisi"}));
    EXPECT_EQ(clicks, 1);
}

TEST(GuiDialog, PackCallsAreRecorded)
{
    test_support::OpenerHere opener;
    const std::filesystem::path scheme = opener.root() / "shema.png";
    // The file must exist; a missing file would show an error box instead of recording the call.
    std::ofstream(scheme) << "png";
    GetList list;
    list.push_back(Element{.kind = gui::DCBROWSE, .id = "oBrowse", .rows = Rows{{"A"}}.source()});
    list.push_back(Element{.kind = gui::DCPUSHBUTTON, .caption = "GO", .action = [&] {
                               // These pack calls are recorded in script.calls() in the order they
                               // run.
                               gui::CLEAR_TYPEAHEAD();
                               gui::DC_SPAWNURL(scheme.string());
                               gui::SET_FOCUS(gui::object(list, "oBrowse"));
                               // DC_POPDATE returns the date given to script.pick_date, not the
                               // empty start date; it adds nothing to calls().
                               EXPECT_EQ(gui::DC_POPDATE(rt::Date{}), rt::Date::from_ymd(2026, 5, 4));
                               gui::DC_READGUIEVENT(6, list);
                           }});
    bool created = false;
    // A window passed in the options; on_created runs once the dialog exists and checks that
    // current_window is this window by comparing serial numbers.
    gui::Window window;
    gui::DialogOptions opts = titled("P");
    opts.window = &window;
    opts.on_created = [&] { created = gui::current_window().serial == window.serial; };

    Script script;
    script.pick_date(rt::Date::from_ymd(2026, 5, 4));
    script.on_dialog("P", [](Dialog& d) { d.press("GO"); });
    gui::DC_READGUI(list, opts);
    EXPECT_TRUE(created);
    // SET_FOCUS is recorded as "focus" followed by the element's id.
    EXPECT_EQ(script.calls(),
              (std::vector<std::string>{"CLEAR_TYPEAHEAD", "DC_SPAWNURL " + scheme.string(), "focus oBrowse"}));
    // DC_ICONDEFAULT returns 0 for 1 and 1 for 0.
    EXPECT_EQ(gui::DC_ICONDEFAULT(1), 0);
    EXPECT_EQ(gui::DC_ICONDEFAULT(0), 1);
    script.verify();
}

TEST(GuiDialog, SpawnedFilesAreReachedAsEveryFileIs)
{
    // Addresses go as they are; a path text gets "/" separators and becomes absolute;
    // a network path that no mapping reaches opens nothing and says so.
    test_support::OpenerHere opener;
    // The working directory is restored before the checks, so the later tests do not run inside
    // the opener's root.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(opener.root());
    std::filesystem::create_directories("opt/kupon");
    std::filesystem::create_directories("-pomoc");
    std::ofstream("opt/kupon/shema.png") << "png";
    std::ofstream("-pomoc/KNJIGA.PDF") << "%PDF";
    gui::Script script;
    const std::string here = std::filesystem::current_path().string();
    // Texts with a scheme are passed on unchanged.
    gui::DC_SPAWNURL("https://kupon.example/knjiga.pdf");
    gui::DC_SPAWNURL("mailto:podrska@kupon.example");
    // Backslashes in a path become "/".
    gui::DC_SPAWNURL(here + "/opt/kupon\\shema.png");
    // A relative path is made absolute against the current directory, and its backslashes are
    // turned into "/".
    gui::DC_SPAWNURL("-pomoc\\KNJIGA.PDF");
    // This network path is reached by no mapping: it adds no call, only one error box whose second
    // line is the path as given.
    gui::DC_SPAWNURL("\\\\R9\\KUPON\\shema.png");
    std::filesystem::current_path(before);
    EXPECT_EQ(script.calls(), (std::vector<std::string>{
                                  "DC_SPAWNURL https://kupon.example/knjiga.pdf",
                                  "DC_SPAWNURL mailto:podrska@kupon.example",
                                  "DC_SPAWNURL " + here + "/opt/kupon/shema.png",
                                  "DC_SPAWNURL " + here + "/-pomoc/KNJIGA.PDF",
                              }));
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_EQ(script.boxes()[0].kind, gui::BoxKind::Error);
    EXPECT_EQ(script.boxes()[0].lines[1], "\\\\R9\\KUPON\\shema.png");
}

// A file that cannot be opened here opens nothing: the box under its path says why (the
// file is missing, no opener, no application for its media type) and what to install.
TEST(GuiDialog, FileThatCannotBeOpenedHereSaysWhy)
{
    // One case per way a file can fail to open; opener and types configure OpenerHere, and file
    // names the target inside its root.
    struct Case {
        const char* what;
        bool opener;
        const char* types;
        const char* file;
        std::vector<std::string> why;   // empty: opened
    };
    const Case cases[] = {
        {"all there", true, "application/pdf;", "KUPON1.PDF", {}},
        {"missing file", true, "application/pdf;image/png;", "nema.png", {"Fajl ne postoji."}},
        {"no opener", false, "application/pdf;", "KUPON1.PDF",
         {"Na ovom računaru nema programa koji otvara fajlove (xdg-open).",
          "Instalirati: apt-get install xdg-utils mupdf"}},
        {"no application", true, "", "KUPON1.PDF",
         {"Na ovom računaru nema programa koji otvara ovakav fajl (application/pdf).",
          "Instalirati: apt-get install mupdf"}},
        {"no application for a picture", true, "application/pdf;", "shema.png",
         {"Na ovom računaru nema programa koji otvara ovakav fajl (image/png).", "Instalirati: apt-get install feh"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own OpenerHere, set up with whether the opener exists and which media
        // types have an application.
        test_support::OpenerHere opener(c.opener, c.types);
        // Both files are written in every case, so only "nema.png" is missing.
        std::ofstream(opener.root() / "KUPON1.PDF") << "%PDF";
        std::ofstream(opener.root() / "shema.png") << "png";
        const std::string target = (opener.root() / c.file).string();
        gui::Script script;
        gui::DC_SPAWNURL(target);
        // An opened file leaves one recorded call and no box.
        if (c.why.empty()) {
            EXPECT_EQ(script.calls(), std::vector<std::string>{"DC_SPAWNURL " + target});
            EXPECT_TRUE(script.boxes().empty());
            continue;
        }
        // A file that cannot open leaves no call and one error box titled STOP: a fixed heading,
        // the target path, then the case's reasons.
        EXPECT_TRUE(script.calls().empty());
        ASSERT_EQ(script.boxes().size(), 1u);
        EXPECT_EQ(script.boxes()[0].kind, gui::BoxKind::Error);
        EXPECT_EQ(script.boxes()[0].title, "STOP");
        std::vector<std::string> lines{"Ne mogu da otvorim:", target};
        lines.insert(lines.end(), c.why.begin(), c.why.end());
        EXPECT_EQ(script.boxes()[0].lines, lines);
    }
}

TEST(GuiDialog, BuildersAndFontTexts)
{
    GetList list;
    // DC_GETTEMPLATE appends an element of the given kind and returns it. DC_GETLISTSET then edits
    // that same element, since the list still holds only one.
    gui::DC_GETTEMPLATE(list, gui::DCPUSHBUTTONXP).caption = "+";
    // A trailing " Bold" in the font text sets bold, so this equals Font("Consolas", 30, true).
    gui::DC_GETLISTSET(list).font = "30.Consolas Bold";
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].kind, gui::DCPUSHBUTTONXP);
    EXPECT_EQ(list[0].font, gui::Font("Consolas", 30, true));
    EXPECT_EQ(gui::Font("36.Marlett"), gui::Font("Marlett", 36, false));
    // font_text writes a font back in the same size-dot-name form it was read from.
    EXPECT_EQ(gui::font_text(gui::Font("14.Verdana Bold")), "14.Verdana Bold");
    // is_rgb tells a value built by rgb from a plain number such as 10, even for rgb(0, 0, 0).
    EXPECT_TRUE(gui::is_rgb(gui::rgb(0, 0, 0)));
    EXPECT_FALSE(gui::is_rgb(10));
}

} // namespace

namespace {

// The windows an on-screen keyboard serves are watched one over another: a card's watch
// stays beneath the one of the picker opened over it, the picker's runs when the picker
// closes (also when an error ends it), the card's when the card closes; a second watch
// for the same window replaces the first.
TEST(GuiDialog, TypingWindowsAreWatchedOneOverAnother)
{
    // The watch callbacks that ran, in order, plus "error" when the picker's failure was caught.
    std::vector<std::string> closed;
    // The values returned by when_typing_window_closes: 1 for both card watches, 2 for each picker
    // watch, and 0 with no dialog open.
    std::vector<std::size_t> watched;
    bool fail = false;
    GetList picker;
    // With fail set, EXIT throws instead of closing, so the second picker ends through an
    // exception.
    picker.push_back(Element{.kind = gui::DCPUSHBUTTON, .caption = "EXIT", .action = [&] {
                                 if (fail)
                                     throw std::runtime_error("picker failed");
                                 gui::DC_READGUIEVENT(6, picker);
                             }});
    GetList card;
    card.push_back(Element{.kind = gui::DCPUSHBUTTON, .caption = "WATCH", .action = [&] {
                               // The second press watches the same window and replaces the first
                               // watch, so "card" appears only once at the end.
                               watched.push_back(gui::when_typing_window_closes([&] { closed.push_back("card"); }));
                           }});
    // The runtime_error from the picker is caught here, so the card stays open after the picker
    // fails.
    card.push_back(Element{.kind = gui::DCPUSHBUTTON, .caption = "PICKER", .action = [&] {
                               try {
                                   gui::DC_READGUI(picker, titled("PICKER"));
                               } catch (const std::runtime_error&) {
                                   closed.push_back("error");
                               }
                           }});
    card.push_back(Element{.kind = gui::DCPUSHBUTTON, .caption = "EXIT",
                           .action = [&] { gui::DC_READGUIEVENT(6, card); }});
    Script script;
    script.on_dialog("KARTICA", [&](Dialog& d) {
        d.press("WATCH");
        d.press("WATCH");   // the same window: replaced
        d.press("PICKER");
        // Only the picker's watch has run; the card's watch waits until the card closes.
        EXPECT_EQ(closed, (std::vector<std::string>{"picker"}));
        fail = true;
        d.press("PICKER");
        // The failed picker's watch ran while the error was leaving the picker, before the catch
        // added "error".
        EXPECT_EQ(closed, (std::vector<std::string>{"picker", "picker", "error"}));
        d.press("EXIT");
    });
    // One handler for each time the picker opens.
    for (int opened = 0; opened < 2; ++opened)
        script.on_dialog("PICKER", [&](Dialog& d) {
            watched.push_back(gui::when_typing_window_closes([&] { closed.push_back("picker"); }));
            d.press("EXIT");
        });
    // Returns true because the card's EXIT raised event 6.
    EXPECT_TRUE(gui::DC_READGUI(card, titled("KARTICA")));
    EXPECT_EQ(watched, (std::vector<std::size_t>{1, 1, 2, 2}));
    // "card" comes last because the card's watch runs only when the card itself closes.
    EXPECT_EQ(closed, (std::vector<std::string>{"picker", "picker", "error", "card"}));
    EXPECT_EQ(gui::when_typing_window_closes([] {}), 0U) << "no window open: nothing watched";
}

} // namespace
