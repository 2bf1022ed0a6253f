// The shift-machine browser on a list opened from the archive: title, header, ticket
// order, downtime minutes, delete and duplicate, the administrator card, the print and
// the merge back into the archive when it closes.
#include <gtest/gtest.h>

#include "registers/machines/machines_lookup.h"
#include "browsers/admin_card.h"
#include "browsers/browser_help.h"
#include "browsers/shift_browser.h"
#include "browsers/shift_print.h"
#include "browsers/ticket_ops.h"
#include "platform/gui/interaction.h"
#include "platform/osnovka/program.h"
#include "registers/machines/machines_table.h"
#include "shifts/shifts_fixture.h"
#include "support/busy_budget.h"

namespace {

using namespace shifts_test;
using browsers::smena::BROWSER_KUPONA_SMENA_MASINA;

const char* const kBrowser = "RADNI KUPONI ZA AKTIVNU SMENU-MAŠINU*";
const char* const kCard = "KUPON (KARTICA OPERACIJE)";

class ShiftBrowser : public ShiftsTest {
protected:
    void SetUp() override
    {
        ShiftsTest::SetUp();
        ASSERT_TRUE(open_new_list());
        // The downtime ticket lasts 07:30:00 to 08:15:30 while its minutes say 5.
        rt::UseOptions opt;
        opt.shared = false;
        ASSERT_TRUE(rt::USE("KUPON1", opt));
        ASSERT_TRUE(rt::LOCATE([] { return rt::as_text(rt::FIELDGET("ZNAK_")) == "Z"; }));
        rt::FIELDPUT("MAT_TIME_", std::string("07:30:00"));
        rt::FIELDPUT("MAT_TIMO_", std::string("08:15:30"));
        rt::FIELDPUT("MAT_QTU_", 5.0);
        rt::FIELDPUT("MAT_MER_", std::string("KOM"));
        rt::DBCLOSEAREA();
        ASSERT_TRUE(registers::machines::MASHINE_DBF());
        app_test::make_table("MASHINE.DBF", registers::machines::MASHINE_STRUCTURE());
        ASSERT_TRUE(rt::USE("MASHINE", opt));
        for (const char* d : {"M0", "  M1", "M1"}) {
            ASSERT_TRUE(rt::DBAPPEND());
            rt::FIELDPUT("OZNAKA_", std::string(d));
            rt::FIELDPUT("REBROJ_", std::string(d) == "  M1" ? 3.0 : 4.0);
        }
        rt::DBCLOSEAREA();
        base_ = script().boxes().size();
    }
    void in_browser(int nn, std::function<void(gui::Dialog&)> steps)
    {
        script().on_dialog(kBrowser, [steps](gui::Dialog& d) {
            steps(d);
            if (!d.closed())
                d.press("EXIT");
        });
        EXPECT_TRUE(BROWSER_KUPONA_SMENA_MASINA(nn));
    }
    // "TITLE|first line" of the boxes shown since the fixture's list was opened.
    std::vector<std::string> heads() const
    {
        std::vector<std::string> out;
        for (std::size_t i = base_; i < script_->boxes().size(); ++i) {
            const gui::BoxRecord& b = script_->boxes()[i];
            out.push_back(b.title + "|" + (b.lines.empty() ? "" : b.lines[0]));
        }
        return out;
    }
    std::size_t base_ = 0;
    void admin(bool on)
    {
        if (on)
            app_test::write_admin_marker(program_);
        else
            rt::FERASE((program_ / "adm").string());
    }
};

TEST_F(ShiftBrowser, OpensInOrdinalOrderWithMinutesAndMergesBackOnClose)
{
    admin(false);
    app::proc().program.admin = true;
    in_browser(2, [](gui::Dialog& d) {
        EXPECT_EQ(d.title(), "RADNI KUPONI ZA AKTIVNU SMENU-MAŠINU (9)");
        EXPECT_FALSE(d.enabled("DODAJ"));
        EXPECT_FALSE(d.enabled("IZMENI"));
        EXPECT_FALSE(d.enabled("OBRIŠI"));
        EXPECT_TRUE(d.enabled("VIDI"));
        ASSERT_EQ(d.row_count(), 9);
        std::string kinds;
        for (long n = 1; n <= 9; ++n) {
            d.row(n);
            kinds += rt::ALLTRIM(d.row_texts().at(0));
            EXPECT_EQ(rt::ALLTRIM(d.row_texts().at(10)), std::to_string(n));
        }
        EXPECT_EQ(kinds, "BSSMMZPGE");
        d.row(6);
        EXPECT_EQ(d.row_texts().at(3), "MIN");
        EXPECT_EQ(d.row_texts().at(4), "       46.00");
        // The print leaves the list current on its first ticket.
        EXPECT_TRUE(browsers::smena::REPORT___ZA_SMENU(3, "MASINA"));
        EXPECT_EQ(rt::ALIAS(), "SIFARNIK1");
        EXPECT_EQ(rt::RECNO(), 1u);
    });
    EXPECT_FALSE(app::proc().program.admin);   // set from the marker file
    EXPECT_TRUE(working().empty());
    bool merged = false;
    for (const auto& r : archive())
        merged = merged || (text(r[tf::ZNAK_]) == "Z" && rt::as_number(r[tf::MAT_QTU_]) == 46.0
                            && trimmed(r[tf::MAT_MER_]) == "MIN");
    EXPECT_TRUE(merged);
    EXPECT_EQ(titles(gui::BoxKind::Info).back(), "OK");
}

TEST_F(ShiftBrowser, HeaderLineNamesTheMachineByItsTrimmedDesignation)
{
    in_browser(2, [](gui::Dialog& d) {
        bool found = false;
        for (const std::string& c : d.captions())
            if (c.rfind("Grupa:", 0) == 0) {
                found = true;
                EXPECT_EQ(c, "Grupa:  A  Smena:  1  Datum:  10.03.2025  Mašina:  3  oznaka:  M1");
            }
        EXPECT_TRUE(found);
    });
    EXPECT_EQ(registers::machines::machine_button("M9"), "");
}

TEST_F(ShiftBrowser, DeleteAndDuplicateInAdministratorMode)
{
    admin(true);
    script().answer_yes("DODAJ NOVI KUPON DUPLIRANJEM KUPONA");   // S ticket 3
    script().answer_yes("BRISANJE");                              // its copy
    script().answer_yes("DODAJ NOVI KUPON DUPLIRANJEM KUPONA");   // B: refused after yes
    script().answer_no("DODAJ NOVI KUPON DUPLIRANJEM KUPONA");    // declined
    in_browser(2, [](gui::Dialog& d) {
        d.row(3);
        d.press("DODAJ");
        EXPECT_EQ(d.title(), "RADNI KUPONI ZA AKTIVNU SMENU-MAŠINU (10)");
        EXPECT_EQ(d.current_row(), 4);                // after ticket 3, before ticket 4
        EXPECT_EQ(rt::ALLTRIM(d.row_texts().at(10)), "3");
        EXPECT_EQ(rt::ALLTRIM(d.row_texts().at(12)), "");
        d.press("OBRIŠI");
        EXPECT_EQ(rt::LEFT(d.row_texts().at(1), 13), "*** OBRISANO ");
        d.row(2);
        d.press("OBRIŠI");                            // obligatory: refused, no question
        d.row(1);
        d.press("DODAJ");
        d.press("DODAJ");
        EXPECT_EQ(d.row_count(), 10);
    });
    const Rows rows = archive();
    ASSERT_EQ(rows.size(), 10u);
    const auto& copy = rows.back();
    EXPECT_EQ(text(copy[tf::ZNAK_]), "S");
    EXPECT_EQ(rt::as_number(copy[tf::ZUVA_]), 3.0);
    EXPECT_EQ(text(copy[tf::INIT_]), " ");
    EXPECT_TRUE(rt::as_logical(copy[tf::FLAG_]));
    EXPECT_EQ(text(copy[tf::MAT_NAME_]).substr(0, 33), "*** OBRISANO 10.03.2025  10:00:00");
    EXPECT_NE(text(copy[tf::UUID_]), text(rows[2][tf::UUID_]));
    EXPECT_EQ(text(copy[tf::UUIDSMENE_]), text(rows[2][tf::UUIDSMENE_]));
    const std::vector<std::string> errors = titles(gui::BoxKind::Error);
    EXPECT_EQ(errors, (std::vector<std::string>{"INICIJALNI KUPON", "STOP"}));
}

TEST_F(ShiftBrowser, AnEmptyWorkingListHasNoTicketToDeleteOrDuplicate)
{
    admin(true);
    rt::UseOptions alone;
    alone.shared = false;
    ASSERT_TRUE(rt::USE("KUPON1", alone));
    ASSERT_TRUE(rt::ZAP());
    rt::DBCLOSEAREA();
    const std::size_t archived = archive().size();
    // Nothing is asked, nothing is said to be done and no blank ticket reaches the archive.
    in_browser(2, [](gui::Dialog& d) {
        EXPECT_EQ(d.row_count(), 0);
        d.press("OBRIŠI");
        d.press("DODAJ");
        EXPECT_EQ(d.row_count(), 0);
    });
    EXPECT_EQ(archive().size(), archived);
    EXPECT_EQ(heads(), std::vector<std::string>{"OK|ARHIVIRANO"});   // only the merge on closing
}

TEST_F(ShiftBrowser, CardViewsEveryTicketAndEditsAllButStartAndEnd)
{
    admin(true);
    in_browser(2, [this](gui::Dialog& d) {
        script().on_dialog(kCard, [](gui::Dialog& c) {       // VIDI on B: the operation rows, protected
            EXPECT_TRUE(c.exists("GET_MAT_TIMO_"));
            EXPECT_FALSE(c.exists("GET_MAT_QTU_"));
            EXPECT_THROW(c.type("GET_MAT_NAME_", "X"), gui::ScriptError);
            c.press("UPUTSTVO");
            c.press("EXIT");
        });
        script().on_dialog(kCard, [](gui::Dialog& c) {       // IZMENI on Z: end moved, minutes again
            EXPECT_TRUE(c.type("GET_MAT_TIMO_", "08:00:00"));
            c.press("EXIT");
        });
        script().on_dialog(kCard, [](gui::Dialog& c) {       // IZMENI on S typed into Z
            EXPECT_TRUE(c.exists("GET_MAT_QTI_"));
            EXPECT_TRUE(c.type("GET_ZNAK_", "Z"));
            c.press("EXIT");
        });
        d.press("VIDI");
        d.press("IZMENI");                               // B refused
        d.row(6);
        d.press("IZMENI");
        EXPECT_EQ(d.row_texts().at(4), "       30.00");
        d.row(3);
        d.press("IZMENI");
        EXPECT_EQ(d.row_texts().at(3), "MIN");
    });
    const std::vector<std::string> errors = titles(gui::BoxKind::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "STOP");
    bool help = false;
    for (const gui::BoxRecord& b : script().boxes())
        help = help || (b.kind == gui::BoxKind::ReadOnlyText && b.title == "BROWSER KUPONA SMENA I MAŠINA");
    EXPECT_TRUE(help);
}

// The card's rows by kind: 13 common rows and the kind's section, the toolbar two rows
// below the last card row and the status line 3.2 rows below the toolbar.
TEST_F(ShiftBrowser, CardLayoutFollowsTheTicketKind)
{
    struct Case {
        long row;           // in the view: S, P, Z, then B with its kind blanked
        std::size_t gets;
        double toolbar;
        double status;
    };
    const Case cases[] = {{2, 22, 24, 27.2}, {7, 21, 23, 26.2}, {6, 20, 22, 25.2}, {1, 13, 15, 18.2}};
    in_browser(2, [this, &cases](gui::Dialog& d) {
        for (const Case& c : cases) {
            script().on_dialog(kCard, [&c](gui::Dialog& card) {
                std::size_t gets = 0;
                for (const gui::Element& e : *card.state().list) {
                    gets += e.kind == gui::DCGET;
                    if (e.kind == gui::DCTOOLBAR || e.kind == gui::DCMESSAGEBOX) {
                        EXPECT_DOUBLE_EQ(e.row, e.kind == gui::DCTOOLBAR ? c.toolbar : c.status) << c.row;
                        EXPECT_DOUBLE_EQ(e.col, 0);
                        EXPECT_DOUBLE_EQ(e.width, 90);
                    }
                    if (e.kind == gui::DCADDBUTTONXP) {
                        EXPECT_DOUBLE_EQ(e.width, 90.0 / 7);
                    }
                }
                EXPECT_EQ(gets, c.gets) << c.row;
                EXPECT_EQ(card.state().options.focus, "EXIT");
                card.press("EXIT");
            });
            d.row(c.row);
            if (c.gets == 13)
                rt::FIELDPUT("ZNAK_", std::string(" "));
            d.press("VIDI");
        }
    });
}

// The spent quantity is no input: the card shows what received and left give, follows
// them as they are typed, and the ticket keeps that figure. More left than received is
// stored as typed, with a warning naming both figures when an edit closes; viewing the
// ticket warns of nothing.
TEST_F(ShiftBrowser, CardShowsTheSpentQuantityAndWarnsOfMoreLeftThanReceived)
{
    admin(true);
    in_browser(2, [this](gui::Dialog& d) {
        d.row(2);   // an "S" ticket whose spent quantity says 99
        rt::FIELDPUT("MAT_QTU_", 10.0);
        rt::FIELDPUT("MAT_QTO_", 3.0);
        rt::FIELDPUT("MAT_QTI_", 99.0);
        script().on_dialog(kCard, [](gui::Dialog& c) {
            EXPECT_EQ(c.text("GET_MAT_QTI_"), "7");
            EXPECT_THROW(c.type("Artikal: utrošena količina", "99"), gui::ScriptError);
            EXPECT_TRUE(c.type("GET_MAT_QTU_", "1"));
            EXPECT_EQ(c.text("GET_MAT_QTI_"), "-2");
            EXPECT_TRUE(c.type("GET_MAT_QTO_", "1.5"));
            EXPECT_EQ(c.text("GET_MAT_QTI_"), "-0.5");
            c.press("EXIT");
        });
        d.press("IZMENI");
        EXPECT_EQ(rt::as_number(rt::FIELDGET("MAT_QTU_")), 1.0);
        EXPECT_EQ(rt::as_number(rt::FIELDGET("MAT_QTO_")), 1.5);
        EXPECT_EQ(rt::as_number(rt::FIELDGET("MAT_QTI_")), -0.5);
        script().on_dialog(kCard, [](gui::Dialog& c) {
            EXPECT_EQ(c.text("GET_MAT_QTI_"), "-0.5");
            EXPECT_FALSE(gui::accepts_input(c.state(), gui::find_element(c.state(), "GET_MAT_QTI_")));
            c.press("EXIT");
        });
        d.press("VIDI");
    });
    std::vector<std::string> warnings;
    for (const gui::BoxRecord& b : script().boxes())
        if (b.title == "UPOZORENJE")
            warnings.push_back(b.text());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "Ostatak (1.50) je veći od primljene količine (1.00)\nUtrošena količina je -0.50\n \n"
                           "Kupon je sačuvan sa upisanim količinama.");
    bool archived = false;
    for (const auto& r : archive())
        archived = archived || (text(r[tf::ZNAK_]) == "S" && rt::as_number(r[tf::MAT_QTI_]) == -0.5);
    EXPECT_TRUE(archived);
}

// The print orders by machine designation, then ordinal; deleted tickets are printed
// too; the list is left current on its first ticket.
TEST_F(ShiftBrowser, PrintOrdersByMachineThenOrdinal)
{
    rt::UseOptions opt;
    opt.shared = false;
    ASSERT_TRUE(rt::USE("KUPON1", opt));
    ASSERT_TRUE(rt::LOCATE([] { return rt::as_text(rt::FIELDGET("ZNAK_")) == "E"; }));
    rt::FIELDPUT("MAS_ID_", std::string("A0"));                     // sorts before M1
    rt::FIELDPUT("MAT_NAME_", std::string("KRAJ NA DRUGOJ MAŠINI"));
    ASSERT_TRUE(rt::LOCATE([] { return rt::as_text(rt::FIELDGET("ZNAK_")) == "G"; }));
    rt::FIELDPUT("FLAG_", true);
    rt::FIELDPUT("MAT_NAME_", std::string("OBRISANI PROIZVOD"));
    rt::DBCLOSEAREA();
    in_browser(2, [](gui::Dialog& d) {
        d.row(5);
        EXPECT_TRUE(browsers::smena::REPORT___ZA_SMENU(1, "MASINA"));
        EXPECT_EQ(rt::ALIAS(), "SIFARNIK1");
        EXPECT_EQ(rt::RECNO(), 1u);
    });
    const gui::BoxRecord* report = nullptr;
    for (const gui::BoxRecord& b : script().boxes())
        if (b.kind == gui::BoxKind::ReadOnlyText)
            report = &b;
    ASSERT_NE(report, nullptr);
    const std::string text = report->text();
    const std::size_t other = text.find("KRAJ NA DRUGOJ MAŠINI");
    const std::size_t deleted = text.find("OBRISANI PROIZVOD");
    ASSERT_NE(other, std::string::npos) << text;
    ASSERT_NE(deleted, std::string::npos) << text;
    EXPECT_LT(other, deleted) << text;
    EXPECT_NE(text.find("(1.a.) LISTA KUPONA (SMENA--MAŠINA)"), std::string::npos);
}

// What another program does with the working list while this program's window stands open:
// it opens the list shared, adds a ticket and writes one under its record lock (a ticket save
// of ticket entry), each in a child process that reports how it went.
bool other_program(const std::function<bool()>& work)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        bool ok = false;
        try {
            ok = work();
        } catch (...) {
        }
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(ShiftBrowser, TheOpenWindowLeavesTheWorkingListToOtherPrograms)
{
    admin(true);
    script().answer_yes("DODAJ NOVI KUPON DUPLIRANJEM KUPONA");
    script().answer_yes("BRISANJE");
    in_browser(2, [](gui::Dialog& d) {
        {
            OtherProgram reader("KUPON1", true);
            EXPECT_TRUE(reader.holding());
        }
        // A ticket save of another program: a ticket added and one written over, each under
        // its record lock, while this window shows the list.
        EXPECT_TRUE(other_program([] {
            if (!rt::USE("KUPON1", {.alias = "OTHER", .shared = true}) || !rt::DBAPPEND())
                return false;
            rt::FIELDPUT("ZNAK_", std::string("M"));
            rt::FIELDPUT("UUIDSMENE_", std::string("DRUGA LISTA"));
            rt::FIELDPUT("UUID_", std::string("KUPON DRUGOG PROGRAMA"));
            rt::DBUNLOCK();
            rt::DBGOTO(4);
            if (!rt::RLOCK())
                return false;
            rt::FIELDPUT("MAT_QTU_", 7.0);
            rt::DBUNLOCK();
            rt::DBCLOSEAREA();
            return true;
        }));
        // This window's duplicate and delete lock only their ticket, each for its moment:
        // another program locks it, and another one, after them.
        d.row(3);
        d.press("DODAJ");
        d.press("OBRIŠI");
        EXPECT_EQ(rt::LEFT(d.row_texts().at(1), 13), "*** OBRISANO ");
        const std::uint32_t copy = rt::RECNO();
        EXPECT_EQ(copy, 11u);
        EXPECT_TRUE(other_program([copy] {
            return rt::USE("KUPON1", {.alias = "OTHER", .shared = true}) && rt::DBRLOCK(copy) && rt::DBRLOCK(4);
        }));
        EXPECT_EQ(d.title(), "RADNI KUPONI ZA AKTIVNU SMENU-MAŠINU (10)");   // the other list does not show
        // No index of the data folder is written for the window's order.
        EXPECT_FALSE(rt::FILE_EXISTS("KUPON1.NTX"));
    });
    const Rows rows = archive();
    ASSERT_EQ(rows.size(), 11u);   // the ten of this list and the other program's ticket
    EXPECT_EQ(rt::as_number(rows[3][tf::MAT_QTU_]), 7.0);
    int deleted = 0, others = 0;
    for (const auto& r : rows) {
        deleted += rt::as_logical(r[tf::FLAG_]) && text(r[tf::ZNAK_]) == "S";
        others += trimmed(r[tf::UUID_]) == "KUPON DRUGOG PROGRAMA";
    }
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(others, 1);
    EXPECT_TRUE(working().empty());
}

TEST_F(ShiftBrowser, MissingOrHeldWorkingListShowsNoWindow)
{
    const test_support::BusyBudget budget("300");
    {
        OtherProgram other("KUPON1");
        ASSERT_TRUE(other.holding());
        EXPECT_FALSE(BROWSER_KUPONA_SMENA_MASINA(2));
    }
    rt::FERASE("KUPON1.DBF");
    EXPECT_FALSE(BROWSER_KUPONA_SMENA_MASINA(2));
    EXPECT_EQ(heads(), (std::vector<std::string>{
                         "PODACI NISU DOSTUPNI|RADNI KUPONI ZA SMENU-MAŠINU",
                         "PODACI NISU DOSTUPNI|* RADNI KUPONI ZA SMENU-MAŠINU *",
                         "STOP :: KUPON1.DBF|RADNI KUPONI ZA OVU SMENU-MAŠINU NISU FORMIRANI",
                         "PODACI NISU DOSTUPNI|* RADNI KUPONI ZA SMENU-MAŠINU *",
                     }));
}

TEST_F(ShiftBrowser, ModeOneDeclinedShowsNothing)
{
    // The list exists and the archive is below a full year: the question, answered no.
    script().answer_no("NASTAVAK RADA SA SMENOM");
    EXPECT_FALSE(BROWSER_KUPONA_SMENA_MASINA());
    EXPECT_TRUE(titles(gui::BoxKind::Info).empty());
}

TEST_F(ShiftBrowser, ColumnsGiveStatusLineTextsOrTooltipsAndTheViewOnlyShows)
{
    in_browser(2, [](gui::Dialog& d) {
        std::vector<const gui::Element*> cols;
        for (const gui::Element& e : *d.state().list) {
            if (e.kind == gui::DCBROWSECOL)
                cols.push_back(&e);
            if (e.kind == gui::DCBROWSE) {
                EXPECT_FALSE(e.row_change) << "a row move does nothing by itself";
                EXPECT_FALSE(e.action) << "choosing a row does nothing by itself";
            }
        }
        ASSERT_EQ(cols.size(), 14u);
        for (std::size_t i = 0; i < 10; ++i) {
            EXPECT_FALSE(cols[i]->message.empty()) << "column " << i + 1;
            EXPECT_TRUE(cols[i]->tooltip.empty()) << "column " << i + 1;
        }
        EXPECT_EQ(cols[0]->message, " Vrsta Kupona: B,S,M,Z,P,G,E ");
        const char* const tips[] = {" Redni Broj Kupona ", " UUID broj datum--smena--mašina ",
                                    " I=X Kupon je inicijalni-fiksni (Init) ", " D=Y Kupon je obrisan (Delete) "};
        for (std::size_t i = 10; i < 14; ++i) {
            EXPECT_EQ(cols[i]->tooltip, tips[i - 10]);
            EXPECT_EQ(cols[i]->message, "") << "column " << i + 1;
        }
    });
}

TEST_F(ShiftBrowser, HelpTextsHaveTheirLengths)
{
    EXPECT_EQ(browsers::smena::help_lines().size(), 52u);
    EXPECT_EQ(browsers::arhiva::help_lines().size(), 177u);
    for (const std::string& l : browsers::smena::help_lines())
        EXPECT_LE(rt::LEN(l), 73) << l;
    for (const std::string& l : browsers::arhiva::help_lines())
        EXPECT_LE(rt::LEN(l), 76) << l;
}

// A line of "=" or "-" is as long as the heading it underlines (or stands between), and
// the dashes under the two archive-size formulas stand exactly under their results.
TEST_F(ShiftBrowser, HelpHeadingsAreUnderlinedToTheirLengthAndFormulaResultsUnderlined)
{
    const auto rule = [](const std::string& l) {
        const std::string t = rt::ALLTRIM(l);
        return !t.empty() && t.find_first_not_of(t[0]) == std::string::npos && (t[0] == '=' || t[0] == '-');
    };
    int underlined = 0;
    for (const auto* lines : {&browsers::smena::help_lines(), &browsers::arhiva::help_lines()}) {
        for (std::size_t i = 1; i < lines->size(); ++i) {
            const std::string& l = (*lines)[i];
            if (!rule(l))
                continue;
            // A rule above its heading (the archive help's headings stand between two).
            const std::string& above = (*lines)[i - 1].empty() ? (*lines)[i + 1] : (*lines)[i - 1];
            const std::size_t at = l.find_first_not_of(' ');
            if (above.find(" = ") != std::string::npos) {   // a formula: under its result
                const std::string result = rt::ALLTRIM(above.substr(above.rfind("= ") + 1));
                EXPECT_EQ(rt::LEN(above.substr(0, at)) + rt::LEN(rt::ALLTRIM(l)), rt::LEN(above)) << above;
                EXPECT_EQ(rt::LEN(rt::ALLTRIM(l)), rt::LEN(result)) << above;
            } else {
                EXPECT_EQ(rt::LEN(l), rt::LEN(above)) << above;
            }
            ++underlined;
        }
    }
    // Three in the shift help; two headings between two rules and two formulas in the
    // archive help.
    EXPECT_EQ(underlined, 3 + 4 + 2);
}

} // namespace
