// The machines register window on a small fixture: layout and gating, the barcode key,
// the machine card with its crew slots and their replacement from the worker picker,
// the crew rebuild of all machines with its report, the text list, the ticket counter
// and the deletes.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/process.h"
#include "app/ticket_tables.h"
#include "platform/gui/keys.h"
#include "registers/held_elsewhere.h"
#include "registers/machines/machines_help.h"
#include "registers/machines/machines_lists.h"
#include "registers/machines/machines_open.h"
#include "registers/machines/machines_rebuild.h"
#include "registers/machines/machines_table.h"
#include "registers/machines/machines_window.h"
#include "registers/workers/workers_table.h"
#include "runtime/codepage.h"
#include "support/app_fixture.h"

namespace {

using rt::as_text;
using Rows = std::vector<std::vector<rt::Value>>;

// These are the titles of the window, the card, the worker picker and the rebuild question; the
// script matches dialog handlers and queued answers by them.
const char* const kWindow = "LISTA RADNIH MAŠINA SA KOJIMA PROGRAM RADI";
const char* const kCard = "KARTICA RADNE MAŠINE";
const char* const kPicker = "LISTA RADNIKA SA KOJIMA PROGRAM RADI";
const char* const kRebuild = "PREUZIMANJE RADNIKA IZ LISTE RADNIKA UZ SVAKU OD MAŠINA";

std::string trimmed(const rt::Value& v) { return rt::ALLTRIM(as_text(v)); }

class MachinesWindow : public app_test::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        // The computer's name appears in the headers of the rebuild report and the text list.
        app::proc().program.computer = "PRODUCTION KUPON RAČUNAR  R3";
        ASSERT_TRUE(registers::machines::MASHINE_DBF());
        ASSERT_TRUE(registers::workers::RADNICI_DBF());
        // Workers in record order: {code, name, status, group, machines...}
        workers({{1, "PERIĆ PERA", "R", "A", {"WDC-001", "M1/SA"}},
                 {2, "MIKIĆ MIKA", "S", "A", {"WDC-001"}},
                 {3, "LAZIĆ LAZA", "R", "B", {"M1/SA"}},
                 {4, "ŽIKIĆ ŽIKA", "S", "B", {"WDC-001", "M1/SA"}},
                 {5, "DRUGI RUKOVAOC A", "R", "A", {"WDC-001"}},
                 {6, "ČEDIĆ ČEDA", "R", "C", {"WDC-001"}}});
        machines({{1, "WDC-001", "00111", "Mašina Wire Drawing Calibrator"},
                  {2, "M1/SA", "00222", "Mašina za proizvodnju mikro vlakana"}});
    }
    struct Worker {
        int code;
        std::string name, status, group;
        std::vector<std::string> machines;
    };
    struct Machine {
        int button;
        std::string oznaka, inventory, name;
    };
    void workers(const std::vector<Worker>& rows)
    {
        rt::UseOptions opt;
        opt.shared = false;
        ASSERT_TRUE(rt::USE("RADNICI", opt));
        for (const Worker& r : rows) {
            ASSERT_TRUE(rt::DBAPPEND());
            rt::FIELDPUT("RBR_", static_cast<double>(r.code));
            // The barcode is eight zeros, the code as four digits, then 9. Worker 6 thus gets
            // 0000000000069, which the card test expects after picking that worker.
            rt::FIELDPUT("RBARCOD_", "00000000" + rt::STRZERO(r.code, 4) + "9");
            rt::FIELDPUT("RNAZIV_", r.name);
            rt::FIELDPUT("O0_", r.status);
            rt::FIELDPUT("G0_", r.group);
            for (std::size_t m = 0; m < r.machines.size(); ++m)
                rt::FIELDPUT("MASINA" + std::to_string(m + 1) + "_", r.machines[m]);
        }
        rt::DBCLOSEAREA();
    }
    void machines(const std::vector<Machine>& rows)
    {
        rt::UseOptions opt;
        opt.shared = false;
        ASSERT_TRUE(rt::USE("MASHINE", opt));
        for (const Machine& r : rows) {
            ASSERT_TRUE(rt::DBAPPEND());
            rt::FIELDPUT("REBROJ_", static_cast<double>(r.button));
            rt::FIELDPUT("OZNAKA_", r.oznaka);
            rt::FIELDPUT("MBRINV_", r.inventory);
            rt::FIELDPUT("MNAZIV_", r.name);
            // Every machine starts with an old name in slot 8; the card test expects it kept, and
            // the rebuild clears it.
            rt::FIELDPUT("R8_", std::string("STARI ŠEF"));
        }
        rt::DBCLOSEAREA();
    }
    void in_window(std::function<void(gui::Dialog&)> steps)
    {
        // The handler runs the steps, then presses EXIT only if no step has closed the window
        // already, so the browser call can return.
        script().on_dialog(kWindow, [steps](gui::Dialog& d) {
            steps(d);
            if (!d.closed())
                d.press("EXIT");
        });
        // The browser must report success whenever the window opened and was left.
        EXPECT_TRUE(registers::machines::MASHINE_BROWSER(false));
    }
    // The machine rows, field by name.
    std::string field(std::size_t row, const std::string& name)
    {
        // The column is found by name in the table's structure and the row is read from the file,
        // so only written data is seen. A number reads back as whole digits, e.g. ZUVA_ 3.0 as
        // '3', and an unknown name fails the test.
        const rt::Structure s = registers::machines::MASHINE_STRUCTURE();
        for (std::size_t i = 0; i < s.size(); ++i)
            if (s[i].name == name)
            {
                const rt::Value v = app_test::read_rows("MASHINE").at(row).at(i);
                return rt::is_number(v) ? std::to_string(static_cast<long>(rt::as_number(v))) : trimmed(v);
            }
        ADD_FAILURE() << name;
        return "";
    }
    std::vector<std::string> crew(std::size_t row)
    {
        std::vector<std::string> out;
        for (int n = 1; n <= 8; ++n) {
            const std::string d = std::to_string(n);
            // Each slot reads as group, status, a blank and the name, e.g. 'AR PERIĆ PERA', or as
            // a lone blank when the slot is empty.
            out.push_back(field(row, "G" + d + "_") + field(row, "O" + d + "_") + " " + field(row, "R" + d + "_"));
        }
        return out;
    }
    // "TITLE|first line" of every box but the wait notices.
    std::vector<std::string> heads() const
    {
        std::vector<std::string> out;
        // Wait notices are left out, so the tests compare only the messages shown.
        for (const gui::BoxRecord& b : script_->boxes())
            if (b.kind != gui::BoxKind::WaitOpen && b.kind != gui::BoxKind::WaitClose)
                out.push_back(b.title + "|" + (b.lines.empty() ? "" : b.lines[0]));
        return out;
    }
    std::vector<std::string> file_lines(const std::string& file)
    {
        std::vector<std::string> lines;
        EXPECT_TRUE(rt::READ_LINES(file, lines)) << file;
        return lines;
    }
};

TEST_F(MachinesWindow, LayoutAndAdministratorGating)
{
    // The window runs once as an ordinary user and once as administrator; adding and deleting are
    // enabled only for the administrator.
    for (const bool admin : {false, true}) {
        app::proc().program.admin = admin;
        in_window([&](gui::Dialog& d) {
            EXPECT_EQ(d.row_count(), 2);
            EXPECT_EQ(d.row_texts().at(1), "WDC-001   ");
            EXPECT_EQ(d.enabled("DODAJ"), admin);
            EXPECT_EQ(d.enabled("OBRIŠI"), admin);
            for (const char* always : {"UPUTSTVO", "IZMENI", "NAZIV", "ŠIFRA", "EXIT"})
                EXPECT_TRUE(d.enabled(always)) << always;
            EXPECT_EQ(d.state().options.font, gui::Font("8.Helv"));
            EXPECT_EQ(d.state().options.label_font, gui::Font("8.Helv Bold"));
            // Enter refreshes the window (the gates read again) and does nothing else.
            app::proc().program.admin = !admin;
            d.choose();
            // The flipped flag shows at once, so the gates are read again on refresh and not only
            // at opening; the flag is restored before the window exits.
            EXPECT_EQ(d.enabled("DODAJ"), !admin);
            EXPECT_FALSE(d.closed());
            app::proc().program.admin = admin;
        });
    }
    // Once the window closes, no work area remains under the alias SIFARNIK1.
    EXPECT_EQ(rt::AREA("SIFARNIK1"), 0);
}

TEST_F(MachinesWindow, RefusedTableGivesTwoNoticesAndNoWindow)
{
    rt::UseOptions alone;
    alone.shared = false;
    alone.alias = "DRUGI";
    // A second area of this process holds the table alone, so the browser cannot open it.
    ASSERT_TRUE(rt::USE("MASHINE", alone));
    const int other = rt::SELECT();
    EXPECT_FALSE(registers::machines::MASHINE_BROWSER(false));
    // The area selected before the call is current again afterwards.
    EXPECT_EQ(rt::SELECT(), other);
    EXPECT_EQ(heads(), (std::vector<std::string>{"PODACI NISU DOSTUPNI|LISTA RADNIH MAŠINA",
                                                     "PODACI NISU DOSTUPNI|LISTA RADNIH MAŠINA NEDOSTUPNA"}));
}

TEST_F(MachinesWindow, BarcodeKeyAddAndFinds)
{
    app::proc().program.admin = true;
    // Answers to the TRAŽI question are queued in order: 'new' for the name search, then '22' and
    // '9' for the two code searches.
    for (const char* text : {"new", "22", "9"})
        script().answer_text("TRAŽI", text);
    in_window([](gui::Dialog& d) {
        d.key(gui::K_F6);                                  // 00111 -> 0000000001113
        d.press("DODAJ");
        d.press("DODAJ");
        EXPECT_EQ(d.row_count(), 4);
        EXPECT_EQ(d.current_row(), 4);
        d.key(gui::K_F6);                                  // blank code: thirteen zeros
        // The name search lands on row 3, whose placeholder name '.......NEW.......' contains
        // 'NEW'. The first code search finds row 2 through its inventory number 00222. '9' matches
        // nothing, so the cursor stays and a STOP box says so.
        d.press("NAZIV");                                  // the first placeholder
        EXPECT_EQ(d.current_row(), 3);
        d.press("ŠIFRA", 2);                               // the button, after the column
        EXPECT_EQ(d.current_row(), 2);
        d.press("ŠIFRA", 2);                               // no match: stays
        EXPECT_EQ(d.current_row(), 2);
    });
    EXPECT_EQ(field(0, "MBARCOD_"), "0000000001113");
    EXPECT_EQ(field(3, "MBARCOD_"), "0000000000000");
    EXPECT_EQ(field(2, "MNAZIV_"), ".......NEW.......");
    EXPECT_EQ(heads().back(), "STOP|Nema šifre koja sadrži:");
}

TEST_F(MachinesWindow, DeleteOneAndDeleteAll)
{
    app::proc().program.admin = true;
    // Three answers in order: decline deleting row 2, accept it, then decline deleting all.
    script().answer_no("BRIŠI");
    script().answer_yes("BRIŠI");
    script().answer_no("");                 // delete all declined
    in_window([](gui::Dialog& d) {
        d.row(2);
        d.press("OBRIŠI");                  // declined
        EXPECT_EQ(d.row_count(), 2);
        EXPECT_EQ(d.current_row(), 2);
        d.press("OBRIŠI");
        EXPECT_EQ(d.row_count(), 1);
        // Once the last row is deleted, the cursor steps back to row 1.
        EXPECT_EQ(d.current_row(), 1);
        d.key(gui::K_ALT_DEL);              // declined
        EXPECT_EQ(d.row_count(), 1);
    });
    EXPECT_EQ(app_test::read_rows("MASHINE").size(), 1u);
    EXPECT_EQ(field(0, "OZNAKA_"), "WDC-001");

    // Another program holds the table: nothing deleted, and said so.
    script().answer_yes("");
    {
        in_window([&](gui::Dialog& d) {
            // A child process opens the table shared and keeps it open until held goes out of
            // scope at the end of these steps. Deleting all is refused while the window stays
            // open.
            const registers_test::HeldElsewhere held("MASHINE");
            d.key(gui::K_ALT_DEL);
            EXPECT_FALSE(d.closed());
            EXPECT_EQ(d.row_count(), 1);
        });
    }
    // The refusal is reported with the register's not-available notice.
    EXPECT_EQ(heads().back(), "PODACI NISU DOSTUPNI|LISTA RADNIH MAŠINA");
    script().answer_yes("");
    in_window([](gui::Dialog& d) {
        d.key(gui::K_ALT_DEL);
        EXPECT_EQ(d.row_count(), 0);
    });
    // With nobody else holding the table, deleting all empties the file.
    EXPECT_TRUE(app_test::read_rows("MASHINE").empty());
}

TEST_F(MachinesWindow, CardShowsTheCrewBlockAndReplacesASlotFromThePicker)
{
    in_window([&](gui::Dialog& w) {
    // The card handler is registered inside the window's steps, so it is in place before IZMENI
    // opens the card.
    script().on_dialog(kCard, [&](gui::Dialog& d) {
        EXPECT_EQ(d.caption("RUKOVAOCI;MAŠINOM"), "RUKOVAOCI;MAŠINOM");
        // The last row: the spacer, then the crew button left of "Exit".
        const std::vector<std::string> all = d.captions();
        ASSERT_GE(all.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(all.end() - 3, all.end()),
                  (std::vector<std::string>{" ", "RUKOVAOCI;MAŠINOM", "Exit"}));
        EXPECT_TRUE(d.exists("GET_G1_"));
        EXPECT_THROW(d.type("GET_G1_", "X"), gui::ScriptError);   // the group is shown only
        EXPECT_TRUE(d.type("GET_O5_", "x"));            // any letter is taken
        EXPECT_TRUE(d.type("GET_OZNAKA_", "WDC-9"));
        script().answer_no("RUKOVAOCI MAŠINOM");        // declined: no picker
        d.press("ZAMENA1");
        script().answer_yes("RUKOVAOCI MAŠINOM");
        // Each picker handler is registered just before the button whose accepted question opens
        // the picker.
        script().on_dialog(kPicker, [](gui::Dialog& p) {
            // Group, then name: ČEDIĆ ČEDA (C) is the last row.
            p.last_row();
            p.press("PREUZMI");
        });
        d.press("ZAMENA3");
        EXPECT_EQ(rt::ALLTRIM(d.text("GET_R3_")), "ČEDIĆ ČEDA");
        // The card's own lock is still held after the replacement.
        EXPECT_TRUE(rt::ISLOCKED(1));
        script().answer_yes("RUKOVAOCI MAŠINOM");
        script().on_dialog(kPicker, [](gui::Dialog& p) { p.press("EXIT"); });
        d.press("ZAMENA2");                             // nothing picked: slot kept
        EXPECT_TRUE(d.type("GET_R4_", "UPISAN RUČNO"));
        d.press("Exit");
    });
    // Leaving the card with Exit keeps its edits; the checks after the window read them from the
    // file.
    w.press("IZMENI");
    });
    EXPECT_EQ(field(0, "OZNAKA_"), "WDC-9");
    EXPECT_EQ(field(0, "O5_"), "x");
    EXPECT_EQ(field(0, "R3_"), "ČEDIĆ ČEDA");
    // This is worker 6's barcode, which the fixture built from code 6.
    EXPECT_EQ(field(0, "S3_"), "0000000000069");
    EXPECT_EQ(field(0, "O3_"), "R");
    EXPECT_EQ(field(0, "G3_"), "B");                    // the slot's letter, not the worker's C
    EXPECT_EQ(field(0, "R4_"), "UPISAN RUČNO");
    // Slot 1 was never filled, since the declined question opened no picker.
    EXPECT_EQ(field(0, "R1_"), "");
    EXPECT_EQ(field(0, "R8_"), "STARI ŠEF");
    // The question showed the designation as typed just before.
    bool seen = false;
    for (const gui::BoxRecord& b : script().boxes()) {
        if (b.title != "RUKOVAOCI MAŠINOM")
            continue;
        // Every crew question is checked; at least one must show the designation typed on the
        // card, WDC-9, rather than the stored WDC-001.
        seen = seen || b.lines.at(3) == std::string(43, ' ') + "WDC-9     ";
        // Twelve lines and the empty one the last separator leaves.
        ASSERT_EQ(b.lines.size(), 13u);
        EXPECT_EQ(b.lines.at(1), std::string(16, ' ') + "LISTE RADNIKA NA RADNIM MAŠINAMA");
        EXPECT_EQ(b.lines.at(11), "(programski) postavljene smene i radnike u smenama");
        EXPECT_EQ(b.lines.at(12), "");
    }
    EXPECT_TRUE(seen);
    // The lock was released when the card closed.
    ASSERT_TRUE(registers::machines::START_DBF_NTX_SIFARNIKA());
    // Locking the record succeeds in a fresh area only if the card released its lock.
    EXPECT_TRUE(rt::RLOCK());
    rt::DBCLOSEAREA();
}

TEST_F(MachinesWindow, CrewRebuildWritesEveryMachineAndItsReport)
{
    script().answer_yes(kRebuild);
    in_window([](gui::Dialog& d) { d.key(gui::K_ALT_F12); });
    // Traced for WDC-001 in record order: PERIĆ is group A's first operator and MIKIĆ its chief.
    // LAZIĆ names only M1/SA, so slot 3 stays empty. ŽIKIĆ is B's chief and ČEDIĆ is C's operator.
    // DRUGI RUKOVAOC A comes after PERIĆ and takes no slot, and the old name in slot 8 is cleared.
    EXPECT_EQ(crew(0), (std::vector<std::string>{"AR PERIĆ PERA", "AS MIKIĆ MIKA", " ", "BS ŽIKIĆ ŽIKA",
                                                 "CR ČEDIĆ ČEDA", " ", " ", " "}));
    EXPECT_EQ(crew(1), (std::vector<std::string>{"AR PERIĆ PERA", " ", "BR LAZIĆ LAZA", "BS ŽIKIĆ ŽIKA", " ", " ",
                                                 " ", " "}));
    const std::vector<std::string> report = file_lines("preuzimanje.txt");
    // The report has seven header lines, then twelve lines per machine: a blank, the machine line,
    // a blank, eight slots and a closing blank.
    ASSERT_EQ(report.size(), 7u + 2 * 12);
    EXPECT_EQ(report[1], "POGONSKI RAČUNAR BROJ R-PRODUCTION KUPON RAČUNAR  R3");
    EXPECT_EQ(report[3], "IZVEŠTAJ O PREUZIMANJU RADNIKA NA MAŠINE");
    // A found worker appears with the name padded to 30 and then the worker's machines, each
    // padded to ten and separated by blanks; an empty slot says that no worker or chief was found.
    const std::vector<std::string> block = {
        " ",
        "MAŠINA 1    WDC-001" + std::string(3 + 27, ' ') + "RADNIK JE RUKOVAOC SLEDEĆIH MAŠINA:",
        " ",
        "1. A R  Radnik " + rt::PADR("PERIĆ PERA", 30) + "    WDC-001    M1/SA" + std::string(5 + 1 + 10 + 1 + 10, ' '),
        "2. A S  Šef    " + rt::PADR("MIKIĆ MIKA", 30) + "    WDC-001   " + std::string(1 + 10 + 1 + 10 + 1 + 10, ' '),
        "3. B R  Radnik nije nađen",
        "4. B S  Šef    " + rt::PADR("ŽIKIĆ ŽIKA", 30) + "    WDC-001    M1/SA" + std::string(5 + 1 + 10 + 1 + 10, ' '),
        "5. C R  Radnik " + rt::PADR("ČEDIĆ ČEDA", 30) + "    WDC-001   " + std::string(1 + 10 + 1 + 10 + 1 + 10, ' '),
        "6. C S  Šef nije nađen   ",
        "7. D R  Radnik nije nađen",
        "8. D S  Šef nije nađen   ",
        " ",
    };
    for (std::size_t i = 0; i < block.size(); ++i)
        EXPECT_EQ(report[7 + i], block[i]) << i;
    // Machine 2's block starts after machine 1's twelve lines, with its machine line one below the
    // opening blank.
    EXPECT_EQ(rt::LEFT(report[7 + 12 + 1], 19), "MAŠINA 2    M1/SA  ");
    // The text window showed the report.
    EXPECT_EQ(script().boxes().back().title,
              "Izveštaj o Preuzimanju radnika na mašine iz Liste radnika na radnim mašinama");
}

TEST_F(MachinesWindow, CrewRebuildGivesAMachineWithoutADesignationNoCrew)
{
    // A machine just added has no designation yet; the workers' blank machine slots
    // do not name it.
    machines({{3, "", "", "Nova mašina"}});
    script().answer_yes(kRebuild);
    in_window([](gui::Dialog& d) { d.key(gui::K_ALT_F12); });
    // The new machine is the third row; all its slots stay blank even though every worker has
    // unused, blank machine fields.
    EXPECT_EQ(crew(2), std::vector<std::string>(8, " "));
    EXPECT_EQ(crew(1), (std::vector<std::string>{"AR PERIĆ PERA", " ", "BR LAZIĆ LAZA", "BS ŽIKIĆ ŽIKA", " ", " ",
                                                 " ", " "}));
    const std::vector<std::string> report = file_lines("preuzimanje.txt");
    ASSERT_EQ(report.size(), 7u + 3 * 12);
    // Its report block still lists the slots, each as not found.
    EXPECT_EQ(report[7 + 2 * 12 + 3], "1. A R  Radnik nije nađen");
    EXPECT_EQ(report[7 + 2 * 12 + 4], "2. A S  Šef nije nađen   ");
}

TEST_F(MachinesWindow, CrewRebuildKeepsEveryCrewWhenTheWorkersAreUnavailable)
{
    // A first rebuild fills the crews.
    script().answer_yes(kRebuild);
    in_window([](gui::Dialog& d) { d.key(gui::K_ALT_F12); });
    const std::vector<std::string> before0 = crew(0), before1 = crew(1);
    // The first report is erased, so its absence later shows that the second run wrote nothing.
    rt::FERASE("preuzimanje.txt");
    // Then another program holds the workers alone.
    rt::UseOptions alone;
    alone.shared = false;
    alone.alias = "DRUGI";
    // A second area of this process now holds the workers table alone.
    ASSERT_TRUE(rt::USE("RADNICI", alone));
    const int other = rt::SELECT();
    script().answer_yes(kRebuild);
    in_window([](gui::Dialog& d) { d.key(gui::K_ALT_F12); });
    // The held table is released before the crews are read back.
    rt::SELECT(other);
    rt::DBCLOSEAREA();
    EXPECT_EQ(crew(0), before0);
    EXPECT_EQ(crew(1), before1);
    EXPECT_FALSE(rt::FILE_EXISTS("preuzimanje.txt"));
    EXPECT_EQ(heads().back(), "PODACI NISU DOSTUPNI|RADNICI.DBF");
    // Declining changes nothing and writes nothing.
    script().answer_no(kRebuild);
    in_window([](gui::Dialog& d) { d.key(gui::K_ALT_F12); });
    EXPECT_FALSE(rt::FILE_EXISTS("preuzimanje.txt"));
}

TEST_F(MachinesWindow, TextListOfMachinesWithCrews)
{
    // Record 2 gets a filled slot 1 written straight into the table; its barcode carries the code
    // 1234, which no worker in the fixture has.
    ASSERT_TRUE(registers::machines::START_DBF_NTX_SIFARNIKA());
    rt::DBGOTO(2);
    ASSERT_TRUE(rt::RLOCK());
    rt::FIELDPUT("G1_", std::string("A"));
    rt::FIELDPUT("O1_", std::string("R"));
    rt::FIELDPUT("R1_", std::string("PERIĆ PERA"));
    rt::FIELDPUT("S1_", std::string("0000000012349"));
    rt::DBUNLOCK();
    for (const int nn : {0, 1}) {
        // Both argument values must give the same file, and each call leaves record 1 current even
        // though record 2 was current before.
        const std::string file = registers::machines::MASINE_PRINT_LIST1(nn);
        EXPECT_EQ(rt::RECNO(), 1u);
        const std::vector<std::string> lines = file_lines(file);
        // One blank line, seven header lines, eleven lines per machine and six closing lines: 36
        // in all.
        ASSERT_EQ(lines.size(), 1u + 7 + 2 * 11 + 6);
        EXPECT_EQ(lines[0], "");
        EXPECT_EQ(lines[2], "  KUPON RAČUNAR RPRODUCTION KUPON RAČUNAR  R3");
        EXPECT_EQ(lines[5], "  " + std::string(105, '-'));
        EXPECT_EQ(lines[6], "  RBr. OZNAKA     NAZIV MAŠINE" + std::string(38 + 20, ' ') + "ŠIFRA BARKOD MAŠINE");
        EXPECT_EQ(lines[8], "  1    WDC-001    " + rt::PADR("Mašina Wire Drawing Calibrator", 50) + std::string(20, ' ')
                                + "00111 " + std::string(13, ' '));
        // An empty slot shows its number and dashes, with a blank name and code.
        EXPECT_EQ(lines[10], "       1     --- " + std::string(50, ' ') + "      " + std::string(13, ' '));
        // Machine 2's slot 1 line shows group, status, the name padded to 50, then 1234 as carried
        // in the slot's barcode, and then the barcode itself.
        EXPECT_EQ(lines[8 + 11 + 2], "       1 A R --- " + rt::PADR("PERIĆ PERA", 50) + " 1234 0000000012349");
        EXPECT_EQ(lines.back(), "  S = status radnika: Šef smene ili Sekundarni rukovaoc mašinom");
    }
    rt::DBCLOSEAREA();
}

TEST_F(MachinesWindow, TicketCounterCountsTheWorkingListByTrimmedDesignation)
{
    const rt::Structure ticket = app::KUPON_STRUCTURE();
    Rows tickets;
    // Three of the six tickets name WDC-001 once trimmed, with or without a leading blank.
    // 'wdc-001' differs in case and 'WDC-0' is a different designation, so neither counts; M1/SA
    // counts once.
    for (const char* mas : {"WDC-001", " WDC-001", "wdc-001", "WDC-0", "M1/SA", "WDC-001"}) {
        std::vector<rt::Value> t(ticket.size());
        for (std::size_t i = 0; i < ticket.size(); ++i)
            if (ticket[i].name == "MAS_ID_")
                t[i] = std::string(mas);
        tickets.push_back(t);
    }
    app_test::make_table("KUPON1.DBF", ticket, tickets);
    in_window([](gui::Dialog& d) {
        d.key(gui::K_F5);
        EXPECT_EQ(rt::ALLTRIM(d.row_texts().at(5)), "3");
    });
    EXPECT_EQ(field(0, "ZUVA_"), "3");
    EXPECT_EQ(field(1, "ZUVA_"), "1");
    // No working list: the notice, and the counts stay.
    rt::FERASE("KUPON1.DBF");
    in_window([](gui::Dialog& d) { d.key(gui::K_F5); });
    EXPECT_EQ(field(0, "ZUVA_"), "3");
    EXPECT_EQ(heads().back(), "PODACI NISU DOSTUPNI|KUPON1.DBF");
}

TEST_F(MachinesWindow, HelpAndNotImplementedKey)
{
    in_window([](gui::Dialog& d) {
        d.press("UPUTSTVO");
        d.key(gui::K_F3);                  // no engine in the program folder
        d.key(gui::K_F2);
    });
    const std::vector<std::string> shown = heads();
    ASSERT_GE(shown.size(), 2u);
    // The F3 notice's title is 'Nema programa:' and its first line ends with the engine's file
    // name.
    EXPECT_EQ(rt::LEFT(shown[shown.size() - 2], 15), "Nema programa:|");
    EXPECT_EQ(rt::RIGHT(shown[shown.size() - 2], 13), "KORENDIR9.DLL");
    const auto& boxes = script().boxes();
    bool help = false;
    for (const gui::BoxRecord& b : boxes)
        help = help || b.title == "LISTA RADNIH PROIZVODNIH MAŠINA I NJENA FUNKCIJA";
    EXPECT_TRUE(help);
    // F2, pressed last, gives the not-implemented notice; its title is not checked.
    EXPECT_EQ(heads().back().substr(heads().back().find('|')), "|Nije implementirano");
    const std::vector<std::string>& lines = registers::machines::help_lines();
    // The help text has 173 lines, with a blank first line and two blank last lines.
    ASSERT_EQ(lines.size(), 173u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[171] + lines[172], "");
    // Lines the text holds word for word.
    for (const char* exact : {"  [F6] = upiši barkod automatski", "      tasterom [F6] sa tastature",
                              "                      PRO-MASINE", "     Broj proizvodnih radnih mašina = m",
                              "   JAKO JE VAŽNO", "   ============="})
        EXPECT_NE(std::find(lines.begin(), lines.end(), exact), lines.end()) << exact;
}

} // namespace
