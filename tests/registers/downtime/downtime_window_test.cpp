// The downtime-reason window in register and picker mode on the fourteen demo reasons:
// new-reason entry, card, delete, finds, barcode key, counter, lists, help and the pick
// into a downtime ticket.
#include <gtest/gtest.h>

#include "app/barcode_digits.h"
#include "app/ticket_tables.h"
#include "platform/gui/keys.h"
#include "registers/downtime/downtime_demo.h"
#include "registers/downtime/downtime_lists.h"
#include "registers/downtime/downtime_open.h"
#include "registers/downtime/downtime_picker.h"
#include "registers/downtime/downtime_table.h"
#include "registers/downtime/downtime_window.h"
#include "registers/orders/layout_probe.h"
#include "support/app_fixture.h"

namespace {

using registers::downtime::ZASTOJ___BROWSER;
// Title the script uses to find the downtime window's dialog. The heading placed inside the window
// reads differently ("LISTA ZASTOJA PROIZVODNIH RADNIH MAŠINA"), so handlers must key on this
// string.
const char* const kWindow = "LISTA ZASTOJA RADNIH MAŠINA";

// Each test starts from a data folder in which ZASTOJI exists and holds the demo reasons, fourteen
// rows by the row counts checked below.
class DowntimeWindow : public app_test::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        // The table has to exist before the demo fill can append to it.
        ASSERT_TRUE(registers::downtime::ZASTOJI_DBF());
        ASSERT_TRUE(registers::downtime::DEMO_LISTA_ZASTOJA());
    }
    // Registers a handler for the window, then opens the browser in register (true) or picker
    // (false) mode and returns its result. The handler runs the test's steps and presses EXIT if
    // they left the window open, so steps that never close it still let the call return.
    std::optional<std::vector<rt::Value>> in_window(bool registar, std::function<void(gui::Dialog&)> steps)
    {
        script().on_dialog(kWindow, [steps](gui::Dialog& d) {
            steps(d);
            if (!d.closed())
                d.press("EXIT");
        });
        return ZASTOJ___BROWSER(registar);
    }
    // code -> field, trimmed, in record order.
    std::vector<std::string> column(std::size_t field)
    {
        std::vector<std::string> out;
        for (const auto& row : app_test::read_rows("ZASTOJI"))
            out.push_back(rt::is_number(row[field]) ? std::to_string(static_cast<long>(rt::as_number(row[field])))
                                                    : rt::ALLTRIM(rt::as_text(row[field])));
        return out;
    }
    // Keeps only error, info and table-not-available boxes, each as "title|first line". Questions
    // such as the BRIŠI confirmation and read-only text boxes are left out, so an info box with no
    // title shows as "|OBRISANO".
    std::vector<std::string> messages()
    {
        std::vector<std::string> out;
        for (const gui::BoxRecord& b : script().boxes())
            if (b.kind == gui::BoxKind::Error || b.kind == gui::BoxKind::Info || b.kind == gui::BoxKind::TableNotAvailable)
                out.push_back(b.title + "|" + b.lines.at(0));
        return out;
    }
};

// Positions of these fields in a ZASTOJI row as read_rows returns it. The positions must follow
// the table's field order, which has eight fields in all.
enum { ZBRINV, ZBARCOD, ZNAZIV, ZDATUM, ZUVA };

// The current browse row's first column, which is the code, trimmed.
std::string code_of(gui::Dialog& d) { return rt::ALLTRIM(d.row_texts().at(0)); }

TEST_F(DowntimeWindow, NewReasonGetsAFreeFiveDigitCodeAndItsBarcode)
{
    // The seven answers are used in order, one for each DODAJ press below.
    for (const char* entry : {"7", " 15", "12.6", "abc", "-3", "  ", "53105"})
        script().answer_text("Šifra zastoja", entry);
    in_window(true, [](gui::Dialog& d) {
        EXPECT_EQ(d.row_count(), 14);
        d.press("DODAJ");                              // 00007 exists
        EXPECT_EQ(code_of(d), "00007");
        d.press("DODAJ");                              // 00015
        EXPECT_EQ(code_of(d), "00015");
        // With 00015 added there are fifteen rows, and the new code sorts after 00014, so it is
        // current on the last row.
        EXPECT_EQ(d.current_row(), 15);
        d.press("DODAJ");                              // 12.6 -> 00013 exists
        d.press("DODAJ");                              // 00000: first in code order
        // 00000 sorts before 00001, so the new row becomes the first one.
        EXPECT_EQ(d.current_row(), 1);
        d.press("DODAJ");                              // negative: refused
        d.press("DODAJ");                              // blank: nothing
        d.press("DODAJ");
        // 14 demo rows plus 00015, 00000 and 53105. The existing codes, the negative entry and the
        // blank entry add no row.
        EXPECT_EQ(d.row_count(), 17);
        EXPECT_EQ(code_of(d), "53105");
        // The third column shows the 13-character barcode stored for 53105.
        EXPECT_EQ(rt::ALLTRIM(d.row_texts().at(2)), "0000000531054");
    });
    script().verify();
    // "12.6" reports 00013, so the decimal entry is taken as 13. "abc" and the blank entry give no
    // box.
    EXPECT_EQ(messages(), (std::vector<std::string>{"|Postoji 00007", "|Postoji 00013",
                                                    "STOP|Šifra zastoja je broj od 0 do 99999"}));
    // New rows are appended after the fourteen demo records. Record order puts the first two adds
    // at positions 14 and 15, whatever their place in code order.
    const auto codes = column(ZBRINV);
    const auto barcodes = column(ZBARCOD);
    EXPECT_EQ(codes[14], "00015");
    EXPECT_EQ(barcodes[14], app::BARCOD("00015"));
    EXPECT_EQ(codes[15], "00000");
    EXPECT_EQ(barcodes[15], "0000000000000");
    // A new reason gets no name.
    EXPECT_EQ(column(ZNAZIV)[14], "");
}

TEST_F(DowntimeWindow, LayoutOfBothModesAndTheCard)
{
    using namespace layout_probe;
    using Texts = std::vector<std::string>;
    // Checks that both modes share: the heading, the browse box, the four columns with their
    // widths, the toolbar, and the hot keys in the order F1, F6, F3, F5, ESC.
    const auto common = [](gui::Dialog& d) {
        EXPECT_EQ(place(d, "LISTA ZASTOJA PROIZVODNIH RADNIH MAŠINA"), (Place{0, 2, 0, 0}));
        EXPECT_EQ(place(d, "oBrowBox"), (Place{1, 2, 85, 15}));
        EXPECT_EQ(place(d, "oBrowse"), (Place{.1, .5, 84, 14}));
        EXPECT_EQ(columns(d), (Texts{"ŠIFRA 5", "NAZIV ZASTOJA RADNE MAŠINE 50", "BARKOD ZASTOJA 25", "KUPONI 10"}));
        EXPECT_EQ(place(d, "oToolBar"), (Place{17, 2, 85, 3}));
        EXPECT_DOUBLE_EQ(buttons_width(d, "oToolBar"), 85);
        EXPECT_EQ(place(d, "oMsgBox"), (Place{21, 2, 85, 2}));
        EXPECT_EQ(hot_keys(d), (std::vector<int>{gui::K_F1, gui::K_F6, gui::K_F3, gui::K_F5, gui::K_ESC}));
    };
    script().on_dialog(kWindow, [&](gui::Dialog& d) {
        common(d);
        EXPECT_EQ(captions(d, gui::DCADDBUTTONXP),
                  (Texts{"DODAJ", "IZMENI", "OBRIŠI", "NAZIV", "ŠIFRA", "PRINT", "KUPON", "EXIT"}));
        // Eight buttons over a toolbar 85 wide give each one 85 / 8 = 10.625.
        EXPECT_EQ(place(d, "DODAJ"), (Place{0, 0, 10.625, 3}));
        // Opens the card, which the second handler closes.
        d.press("IZMENI");
        d.press("EXIT");
    });
    script().on_dialog("KARTICA ZASTOJA NA RADNOJ MAŠINI", [](gui::Dialog& d) {
        // Each caption a quarter row down its row, at its field's head.
        EXPECT_EQ(rows(d), (std::vector<double>{1.25, 2, 3.25, 4, 5.75, 6.5, 8.5, 8.5}));
        EXPECT_EQ(place(d, "Exit"), (Place{8.5, 43, 8, 3}));
        d.press("Exit");
    });
    ZASTOJ___BROWSER(true);
    in_window(false, [&](gui::Dialog& d) {
        common(d);
        EXPECT_EQ(captions(d, gui::DCADDBUTTONXP), (Texts{"PREUZMI", "NAZIV", "ŠIFRA", "HELP", "EXIT"}));
        // Five picker buttons over 85 give 85 / 5 = 17 each.
        EXPECT_EQ(place(d, "PREUZMI"), (Place{0, 0, 17, 3}));
    });
    script().verify();
}

TEST_F(DowntimeWindow, CardEditsCodeNameAndBarcodeUnderALock)
{
    script().on_dialog(kWindow, [](gui::Dialog& d) {
        // Row 3 holds reason 00003, the third record.
        d.row(3);
        d.press("IZMENI");
        EXPECT_EQ(rt::ALLTRIM(d.row_texts().at(1)), "Novi naziv zastoja");
        d.press("EXIT");
    });
    script().on_dialog("KARTICA ZASTOJA NA RADNOJ MAŠINI", [](gui::Dialog& d) {
        EXPECT_EQ(d.text("GET_ZBRINV_"), "00003");
        EXPECT_TRUE(d.type("GET_ZNAZIV_", "Novi naziv zastoja"));
        // Typing 00001 gives this reason the same code as record 1, and the card accepts it.
        EXPECT_TRUE(d.type("GET_ZBRINV_", "00001"));   // another reason's code: the card allows it
        d.key(gui::K_ESC);
    });
    ZASTOJ___BROWSER(true);
    script().verify();
    // Index 2 is the third record, the row that was edited.
    EXPECT_EQ(column(ZNAZIV)[2], "Novi naziv zastoja");
    EXPECT_EQ(column(ZBRINV)[2], "00001");
    // Changing the code does not recompute the barcode.
    EXPECT_EQ(column(ZBARCOD)[2], app::BARCOD("00003"));   // the barcode stays

    // A second area on the same table is positioned on record 1 and locks it. IZMENI on the
    // window's first row then cannot take the lock and shows the table-not-available box naming
    // the file.
    ASSERT_TRUE(rt::USE("ZASTOJI", {.alias = "ELSEWHERE"}));
    ASSERT_TRUE(rt::RLOCK());
    in_window(true, [](gui::Dialog& d) { d.press("IZMENI"); });   // the first row, locked
    EXPECT_EQ(messages(), std::vector<std::string>{"PODACI NISU DOSTUPNI|TABELA ZASTOJI.DBF"});
}

TEST_F(DowntimeWindow, DeleteFindsAndTheBarcodeKey)
{
    script().answer_yes("BRIŠI");
    // Answers for the three TRAŽI questions, used in order: the first NAZIV search, the second
    // NAZIV search and the ŠIFRA search.
    for (const char* text : {"struj", "xyz", "01"})
        script().answer_text("TRAŽI", text);
    in_window(true, [](gui::Dialog& d) {
        d.row(2);
        d.press("OBRIŠI");
        // The yes answer deletes 00002 and packs it out of the table, leaving 13 rows.
        EXPECT_EQ(d.row_count(), 13);
        EXPECT_EQ(d.current_row(), 1);                 // reopened on its first row
        d.press("NAZIV");
        EXPECT_EQ(code_of(d), "00004");
        d.press("NAZIV");
        // "xyz" matches no name, so the cursor stays on 00004 and the STOP box appears.
        EXPECT_EQ(code_of(d), "00004");
        d.press("ŠIFRA", 2);
        EXPECT_EQ(code_of(d), "00001");                // "01" is contained
        d.key(gui::K_F6);
    });
    script().verify();
    EXPECT_EQ(messages(), (std::vector<std::string>{"|OBRISANO", "STOP|Nema naziva koji sadrži:"}));
    EXPECT_EQ(column(ZBRINV).size(), 13u);
    // With 00002 gone, the second record on disk is 00003.
    EXPECT_EQ(column(ZBRINV)[1], "00003");
}

TEST_F(DowntimeWindow, DeleteAnsweredNoKeepsTheRowAskedAbout)
{
    script().answer_no("BRIŠI");
    in_window(true, [](gui::Dialog& d) {
        d.row(5);
        d.press("OBRIŠI");
        EXPECT_FALSE(d.closed());
        EXPECT_EQ(d.row_count(), 14);
        // A no answer keeps the cursor on the asked row, where a deletion reopens on the first
        // row.
        EXPECT_EQ(d.current_row(), 5);                 // not moved to the first row
        EXPECT_EQ(code_of(d), "00005");
    });
    script().verify();
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(column(ZBRINV).size(), 14u);
}

TEST_F(DowntimeWindow, CounterTakesEveryTicketWithTheCode)
{
    // KUPON1 is the working list that the counter reads. It is opened exclusively and closed again
    // before the window opens.
    ASSERT_TRUE(app::KUPON_DBF("KUPON1.DBF"));
    ASSERT_TRUE(rt::USE("KUPON1", {.alias = "K", .shared = false}));
    // Codes count only on an exact match. "00004" appears twice; " 4" and "0001" match no reason.
    for (const char* code : {"00004", "00004", " 4", "00001", "0001"}) {
        ASSERT_TRUE(rt::DBAPPEND());
        rt::FIELDPUT("MAT_ID_", std::string(code));
        rt::FIELDPUT("ZNAK_", std::string("S"));   // an article ticket counts too
    }
    rt::DBCLOSEAREA();
    in_window(true, [](gui::Dialog& d) { d.press("KUPON"); });
    const auto counts = column(ZUVA);
    ASSERT_GE(counts.size(), 4u);
    // Row 0 is 00001, with one exact ticket, and row 3 is 00004, with two. Row 1 is 00002, with
    // none.
    EXPECT_EQ(counts[0], "1");
    EXPECT_EQ(counts[3], "2");
    EXPECT_EQ(counts[1], "0");
}

TEST_F(DowntimeWindow, TextListInCodeOrderAndHelp)
{
    ASSERT_TRUE(registers::downtime::START_DBF_NTX_SIFARNIKA());
    std::vector<std::string> lines;
    ASSERT_TRUE(rt::READ_LINES(registers::downtime::ZASTOJI_PRINT_LIST(), lines));
    // Six header lines, one line for each of the fourteen reasons, and two closing lines.
    // lines[19] is therefore the fourteenth reason.
    ASSERT_EQ(lines.size(), 6u + 14u + 2u);
    EXPECT_EQ(lines[2], "  LISTA MOGUĆIH ZASTOJA RADNIH PROIZVODNIH MAŠINA");
    // The column header is padded to 50 exactly as the list writes it, "ZASTOJAE" included.
    EXPECT_EQ(lines[4], "  RBr.  ŠIFRA  " + rt::PADR("NAZIV ZASTOJAE", 50) + "  " + rt::PADR("BARKOD ZASTOJA", 25));
    EXPECT_EQ(lines[6], "  1     00001  " + rt::PADR("Zastoj zbog Kvara na mehanici", 50) + "  "
                            + rt::PADR(app::BARCOD("00001"), 25));
    EXPECT_EQ(lines[19].substr(0, 16), "  14    00014  K");
    // Closes the areas opened for the print before the window opens the table itself.
    rt::DBCLOSEALL();

    in_window(false, [](gui::Dialog& d) { d.press("HELP"); });
    // The help box is the last box shown.
    const gui::BoxRecord& help = script().boxes().back();
    EXPECT_EQ(help.kind, gui::BoxKind::ReadOnlyText);
    EXPECT_EQ(help.title, "LISTA ZASTOJA RADNIH PROIZVODNIH MAŠINA");
    EXPECT_EQ(help.style, "V");
    ASSERT_EQ(help.lines.size(), 15u);
    EXPECT_EQ(help.lines[13], "[F6] = Upiši barkod automatski              ");
}

// Adds a working ticket under alias RAD1, marked "Z", with code 99999, unit "min" and quantity 45.
// A pick should replace the code, name and barcode and keep the unit and quantity.
class DowntimePick : public DowntimeWindow {
protected:
    void SetUp() override
    {
        DowntimeWindow::SetUp();
        ASSERT_TRUE(app::KUPON_DBF("KUPON0.DBF"));
        ASSERT_TRUE(rt::USE("KUPON0", {.alias = "RAD1", .shared = false}));
        ASSERT_TRUE(rt::DBAPPEND());
        rt::FIELDPUT("ZNAK_", std::string("Z"));
        rt::FIELDPUT("MAT_ID_", std::string("99999"));
        rt::FIELDPUT("MAT_MER_", std::string("min"));
        rt::FIELDPUT("MAT_QTU_", 45.0);
    }
    // Reads a ticket field as text through the RAD1 alias.
    std::string ticket(const char* field) { return rt::as_text(rt::FIELDGET("RAD1", field)); }
};

TEST_F(DowntimePick, TakenReasonGoesIntoTheDowntimeTicket)
{
    script().on_dialog(kWindow, [](gui::Dialog& d) {
        EXPECT_FALSE(d.exists("DODAJ"));
        EXPECT_TRUE(d.exists("PREUZMI"));
        d.row(5);
        d.press("PREUZMI");
    });
    EXPECT_TRUE(registers::downtime::ZASTOJ_BROWSER(false));
    // After the pick, the ticket's area is the selected one again.
    EXPECT_EQ(rt::ALIAS(), "RAD1");
    EXPECT_EQ(ticket("MAT_ID_"), "00005");
    // The name is padded to 50 characters and the barcode to 25, as stored in the ticket.
    EXPECT_EQ(ticket("MAT_NAME_"), rt::PADR("Zastoj zbog Nestanka vode za hlađenje", 50));
    EXPECT_EQ(ticket("MAT_BAR_"), rt::PADR(app::BARCOD("00005"), 25));
    EXPECT_EQ(ticket("MAT_MER_"), "min");
    EXPECT_EQ(rt::as_number(rt::FIELDGET("RAD1", "MAT_QTU_")), 45.0);

    script().on_dialog(kWindow, [](gui::Dialog& d) {
        d.row(2);
        d.choose();
    });
    EXPECT_TRUE(registers::downtime::ZASTOJ_BROWSER(false));
    EXPECT_EQ(ticket("MAT_ID_"), "00002");
    script().verify();
}

TEST_F(DowntimePick, ExitAnEmptyRegisterOrARefusedTableLeaveTheTicket)
{
    // Two runs in a row: EXIT, then ESC. Neither picks, so both return false.
    script().on_dialog(kWindow, [](gui::Dialog& d) { d.press("EXIT"); });
    script().on_dialog(kWindow, [](gui::Dialog& d) { d.key(gui::K_ESC); });
    EXPECT_FALSE(registers::downtime::ZASTOJ_BROWSER(false));
    EXPECT_FALSE(registers::downtime::ZASTOJ_BROWSER(false));

    // Holding ZASTOJI exclusive in another area makes the picker's open fail.
    ASSERT_TRUE(rt::USE("ZASTOJI", {.alias = "HELD", .shared = false}));
    rt::SELECT("RAD1");
    EXPECT_FALSE(registers::downtime::ZASTOJ_BROWSER(false));
    EXPECT_EQ(rt::ALIAS(), "RAD1");
    // The open's notice alone: the picker adds none of its own.
    EXPECT_EQ(messages(), (std::vector<std::string>{"PODACI NISU DOSTUPNI|LISTA ZASTOJA RADNIH MAŠINA"}));
    rt::SELECT("HELD");
    // ZAP empties the table through the exclusive area, which is then closed so that the window
    // can open the empty table.
    ASSERT_TRUE(rt::ZAP());
    rt::DBCLOSEAREA();
    rt::SELECT("RAD1");
    script().on_dialog(kWindow, [](gui::Dialog& d) {
        EXPECT_EQ(d.row_count(), 0);
        d.press("PREUZMI");
    });
    EXPECT_FALSE(registers::downtime::ZASTOJ_BROWSER(false));
    // PREUZMI on an empty list returns false and leaves the ticket's code as it was.
    EXPECT_EQ(ticket("MAT_ID_"), "99999");
    script().verify();
}

TEST_F(DowntimePick, AMissingTableIsCreatedEmpty)
{
    // Removing the table and its index makes the open create them again.
    std::filesystem::remove(data_ / "ZASTOJI.DBF");
    std::filesystem::remove(data_ / "ZASTOJI.NTX");
    const auto r = in_window(false, [](gui::Dialog& d) { EXPECT_EQ(d.row_count(), 0); });
    ASSERT_TRUE(r.has_value());
    // The window still returns a result. Its first value is false because nothing was picked.
    EXPECT_FALSE(rt::as_logical((*r)[0]));
    EXPECT_TRUE(rt::FILE_EXISTS("ZASTOJI.DBF"));
    // The recreated table has eight fields.
    EXPECT_EQ(app_test::structure_of("ZASTOJI").size(), 8u);
}

} // namespace
