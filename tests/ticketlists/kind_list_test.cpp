// The list of one ticket kind: the copy into the scratch table, add, edit, delete and
// view, and the write-back into the working list by UUID_.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "registers/machines/machines_table.h"
#include "shifts/shifts_fixture.h"
#include "shifts/ticket_record.h"
#include "support/busy_budget.h"
#include "support/held_until_tried.h"
#include "support/log_watch.h"
#include "support/ticket_fixture.h"
#include "ticketcard/card_state.h"
#include "ticketlists/kind_list.h"
#include "ticketlists/scratch_list.h"

namespace {

using ticket_test::Fields;
using ticket_test::ticket;
namespace tf = shifts::tf;

class KindList : public ticket_test::TicketTest {
protected:
    void SetUp() override
    {
        TicketTest::SetUp();
        ticketcard::proc() = {};
        ticketcard::proc().entries.TASTATURA = [] {};
        app_test::make_table("MASHINE.DBF", registers::machines::MASHINE_STRUCTURE());
        ticket_test::append_rows("MASHINE.DBF", {{{"OZNAKA_", std::string("M1")}, {"REBROJ_", 2.0},
                                                  {"NALOGO_", std::string("RN-20")}, {"NALOGB_", std::string("B20")}}});
        ticket_test::append_rows("KUPON1.DBF", {
            ticket("B", "U-B", 1),
            ticket("S", "U-S2", 3, {{"INIT_", std::string("X")}, {"SEF_ID_", std::string("C")}}),
            ticket("S", "U-S1", 2, {{"INIT_", std::string("X")}, {"SEF_ID_", std::string("B")}}),
            ticket("M", "U-M", 4, {{"INIT_", std::string("X")}}),
            ticket("S", "U-SD", 3, {{"FLAG_", true}, {"MAT_NAME_", std::string("*** OBRISANO 09.03.2025  08:00:00")}}),
            ticket("Z", "U-Z", 6, {{"INIT_", std::string("X")}}),
        });
    }

    // Runs the list of `kind` with `body` in its dialog; EXIT when the body leaves it open.
    bool list(const std::string& kind, const std::function<void(gui::Dialog&)>& body)
    {
        script().on_dialog("RADNI KUPONI (*", [&](gui::Dialog& d) {
            title = d.title();
            body(d);
            if (!d.closed())
                d.press("EXIT");
        });
        return ticketlists::KUPON1(kind);
    }

    std::vector<std::string> working(const std::string& field) { return ticket_test::column("KUPON1.DBF", field); }

    std::string title;
};

TEST_F(KindList, ShowsTheKindsTicketsInOrdinalOrderAndWritesEveryOneBack)
{
    const int caller = rt::SELECT();
    EXPECT_TRUE(list("S", [&](gui::Dialog& d) {
        EXPECT_EQ(d.row_count(), 3);
        EXPECT_TRUE(d.exists("RADNI KUPONI ZA (S) SIROVINE I REPROMATERIJAL"));
        EXPECT_TRUE(d.exists("Grupa:  B  Smena:  1  Datum:  10.03.2025  Mašina:  2  oznaka:  M1"));
        EXPECT_EQ(d.row_texts().at(1), rt::PADR("S U-S1", 50));
        d.row(2);
        EXPECT_EQ(rt::ALLTRIM(d.row_texts().at(10)), "3");
        d.row(3);
        EXPECT_EQ(d.row_texts().at(1).substr(0, 13), "*** OBRISANO ");
    }));
    EXPECT_EQ(title, "RADNI KUPONI (3)");
    EXPECT_EQ(box_texts().back(), "OK|SNIMLJENO");
    EXPECT_EQ(rt::SELECT(), caller);
    EXPECT_FALSE(rt::USED("RAD1"));
    EXPECT_EQ(working("UUID_"), (std::vector<std::string>{"U-B", "U-S2", "U-S1", "U-M", "U-SD", "U-Z"}));
}

TEST_F(KindList, AddedTicketIsAppendedEditedOnTheCardAndDeletedOneStays)
{
    script().answer_yes("DODAJ KUPON").answer_yes("BRISANJE");
    list("S", [&](gui::Dialog& d) {
        d.press("DODAJ");
        EXPECT_EQ(d.row_count(), 4);
        EXPECT_EQ(d.current_row(), 4);
        EXPECT_EQ(d.row_texts().at(0), "*");
        // The duplicate carries the ordinal of the ticket it copies: it stands last.
        script().on_dialog("LOC | *", [](gui::Dialog& card) {
            card.press("R E P R O  M A T E R I J A L;PRIMLJEN - ULAZ NA MAŠINU;KOLIČINA");
            card.type("GET_MAT_QTU_", "25");
            card.press("EXIT");
        });
        d.press("IZMENI");
        EXPECT_EQ(d.row_texts().at(0), "");    // the card cleared the duplicate mark
        EXPECT_EQ(d.row_texts().at(4), "25.00");
        d.row(1);
        d.press("OBRIŠI");                      // an obligatory ticket is refused
        d.row(2);
        script().on_dialog("KUPON (KARTICA OPERACIJE)", [](gui::Dialog& card) {
            EXPECT_TRUE(card.exists("Artikal: primljena količina"));
            EXPECT_THROW(card.type("GET_MAT_NAME_", "NOVO"), gui::ScriptError);
            card.press("EXIT");
        });
        d.press("VIDI");
    });
    const auto rows = app_test::read_rows("KUPON1.DBF");
    ASSERT_EQ(rows.size(), 7u);
    const auto& added = rows[6];
    EXPECT_EQ(rt::as_text(added[tf::ZNAK_]), "S");
    EXPECT_EQ(rt::as_text(added[tf::INIT_]), " ");
    EXPECT_EQ(rt::as_number(added[tf::ZUVA_]), 3);
    EXPECT_EQ(rt::as_number(added[tf::MAT_QTU_]), 25);
    EXPECT_EQ(rt::ALLTRIM(rt::as_text(added[tf::PRO_NALO_])), "RN-20");
    EXPECT_EQ(rt::ALLTRIM(rt::as_text(added[tf::UUID_])).size(), 36u);
    EXPECT_TRUE(rt::as_logical(rows[4][tf::FLAG_]));
    EXPECT_FALSE(rt::as_logical(rows[1][tf::FLAG_]));
    EXPECT_NE(std::find(box_texts().begin(), box_texts().end(), "BRISANJE|Obavezni Kupon se ne može brisati"),
              box_texts().end());
}

// DODAJ while another program keeps the machines register (a year's forming, a receive of the
// machines list), after the machine's order changed: let go during the wait (told once its box is
// shown), the copy takes the machine's order; kept until the operator gives up or the wait's
// budget is spent, one notice, the list goes on and is saved, and the copy carries the no-row
// mark, never the order of the ticket it was copied from as if it were the machine's.
TEST_F(KindList, ANewTicketWhileTheMachinesRegisterIsHeldNeverCarriesTheCopiedOrder)
{
    enum class End { LetGo, GivenUp, BudgetSpent };
    for (const End end : {End::LetGo, End::GivenUp, End::BudgetSpent}) {
        SCOPED_TRACE(end == End::LetGo ? "let go" : end == End::GivenUp ? "given up" : "budget spent");
        TearDown();
        SetUp();
        // A budget longer than the quiet moment, so the box is shown before it is spent.
        const test_support::BusyBudget budget(end == End::BudgetSpent ? "1500" : "600000");
        script().answer_yes("DODAJ KUPON");
        if (end == End::GivenUp)
            script().cancel(gui::kBusyWaitTitle);
        test_support::HeldUntilTried other("MASHINE.DBF", false, 1000000);
        ASSERT_TRUE(other.holding());
        test_support::LogWatch watch("box busy-wait", [&] {
            if (end == End::LetGo)
                other.let_go_after_tries();
        });
        std::ostream log(&watch);
        script().set_log(&log);
        const std::string order = end == End::LetGo ? "RN-20" : "*";
        const std::string barcode = end == End::LetGo ? "B20" : "*";
        EXPECT_TRUE(list("S", [&](gui::Dialog& d) {
            d.press("DODAJ");
            EXPECT_EQ(d.row_count(), 4);
            EXPECT_EQ(d.row_texts().at(0), "*");
            EXPECT_EQ(rt::ALLTRIM(d.row_texts().at(9)), order);   // the order column
        }));
        script().set_log(nullptr);
        EXPECT_NO_THROW(script().verify());
        // (A spent budget may come before the box on a busy computer.)
        if (end != End::BudgetSpent || !script().waits().empty()) {
            ASSERT_EQ(script().waits().size(), 1u) << watch.all;
            EXPECT_NE(script().waits()[0].lines.at(1).find("MASHINE.DBF"), std::string::npos);
        }
        const std::vector<std::string> uuids = working("UUID_");
        ASSERT_EQ(uuids.size(), 7u);
        EXPECT_EQ(working("INIT_").back(), "*");
        EXPECT_EQ(working("PRO_NALO_").back(), order);
        EXPECT_EQ(working("PRO_NAL_").back(), barcode);
        EXPECT_EQ(working("PRO_NALO_").at(1), "RN-15");   // the ticket copied keeps its own
        std::vector<std::string> notices;
        for (const gui::BoxRecord& b : script().boxes())
            if (b.kind == gui::BoxKind::TableNotAvailable)
                notices.push_back(b.lines.at(0));
        EXPECT_EQ(notices, end == End::LetGo ? std::vector<std::string>{}
                                             : std::vector<std::string>{"SPISAK RADNIH MAŠINA"});
        EXPECT_EQ(box_texts().back(), "OK|SNIMLJENO");
    }
}

TEST_F(KindList, WriteBackMatchesByUuidOnlyTheFirstOfTwinsAndAppendsTheMissing)
{
    ticket_test::append_rows("KUPON1.DBF", {ticket("G", "U-G", 8, {{"MAT_NAME_", std::string("PRVI")}}),
                                            ticket("P", "U-G", 8, {{"MAT_NAME_", std::string("DRUGI")}})});
    list("G", [&](gui::Dialog& d) {
        EXPECT_EQ(d.row_count(), 1);
        rt::FIELDPUT("MAT_NAME_", std::string("PROMENJEN"));
        rt::FIELDPUT("ZNAK_", std::string("G"));
    });
    EXPECT_EQ(working("MAT_NAME_").at(6), "PROMENJEN");
    EXPECT_EQ(working("MAT_NAME_").at(7), "DRUGI");
}

TEST_F(KindList, RefusedWorkingListOnOpenOrWriteBack)
{
    {
        shifts_test::OtherProgram other("KUPON1.DBF");
        ASSERT_TRUE(other.holding());
        EXPECT_FALSE(ticketlists::KUPON1("S"));
        EXPECT_TRUE(script().dialogs().empty());
        ASSERT_EQ(script().boxes().size(), 1u);
        EXPECT_EQ(script().boxes()[0].lines.at(0), "GRUPA KUPONA");
    }

    // The working list is taken by another program while the window is open: a second
    // attempt is refused too, then the edits are kept in a dated copy.
    const int caller = rt::SELECT();
    std::optional<shifts_test::OtherProgram> other;
    script().answer_yes("GRUPA KUPONA").answer_no("GRUPA KUPONA");
    EXPECT_FALSE(list("M", [&](gui::Dialog&) {
        rt::FIELDPUT("MAT_NAME_", std::string("IZMENA"));
        other.emplace("KUPON1.DBF");
        ASSERT_TRUE(other->holding());
    }));
    other.reset();
    EXPECT_EQ(rt::SELECT(), caller);
    EXPECT_FALSE(rt::USED("RAD1"));
    const std::string copy = "KUPON0_20250310_100000.DBF";
    EXPECT_TRUE(std::filesystem::exists(copy));
    EXPECT_EQ(ticket_test::column(copy, "MAT_NAME_"), std::vector<std::string>{"IZMENA"});
    EXPECT_EQ(working("MAT_NAME_").at(3), "M U-M");
    const auto texts = box_texts();
    // The working list is in use, not damaged: the table-not-available notice at each attempt.
    EXPECT_EQ(std::count_if(script().boxes().begin(), script().boxes().end(),
                            [](const gui::BoxRecord& b) {
                                return b.kind == gui::BoxKind::TableNotAvailable && b.lines.at(0) == "GRUPA KUPONA";
                            }),
              3);
    for (const std::string& t : texts)
        EXPECT_EQ(rt::UPPER(t).find("OŠTEĆ"), std::string::npos) << t;
    EXPECT_EQ(texts.back(), "GRUPA KUPONA|Kuponi nisu upisani u radnu listu\nsačuvani su u " + copy);
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "OK|SNIMLJENO"), texts.end());

    // The next list starts from the working list again.
    script().on_dialog("RADNI KUPONI (*", [](gui::Dialog& d) { d.press("EXIT"); });
    EXPECT_TRUE(ticketlists::KUPON1("M"));
}

TEST_F(KindList, EmptyKindAndUnknownMachineStillGiveAHeading)
{
    std::filesystem::remove("MASHINE.DBF");
    list("P", [&](gui::Dialog& d) {
        EXPECT_EQ(d.row_count(), 0);
        EXPECT_TRUE(d.exists("RADNI KUPONI ZA (P) POLUPROIZVOD"));
        EXPECT_TRUE(d.exists("Grupa:    Smena:    Datum:    Mašina:    oznaka:  "));
        d.press("IZMENI");   // the card refuses: no ticket
    });
    EXPECT_EQ(title, "RADNI KUPONI (0)");
    const auto texts = box_texts();
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "|Javiti programeru"), texts.end());
    EXPECT_EQ(texts.back(), "OK|SNIMLJENO");
    EXPECT_EQ(script().dialogs().size(), 1u);

    list("Z", [&](gui::Dialog& d) {
        EXPECT_TRUE(d.exists("Grupa:  A  Smena:  1  Datum:  10.03.2025  Mašina:    oznaka:  M1"));
    });
    // A letter of no kind: the letter stands in the heading, without a programmer's box.
    list("X", [&](gui::Dialog& d) { EXPECT_TRUE(d.exists("RADNI KUPONI ZA X")); });
    const auto after = box_texts();
    EXPECT_EQ(std::find(after.begin(), after.end(), "|Javiti programeru"), after.end());
}

// The working list cannot grow (a full disk): the new ticket is refused, and the changes
// of the tickets already there are not written either, so the working list holds the
// list as it was, not half of the edits; a later attempt writes everything.
TEST_F(KindList, WriteBackThatCannotAppendWritesNothingOver)
{
    ASSERT_TRUE(ticketlists::copy_out("S"));
    rt::DBGOTOP();
    ASSERT_EQ(rad1_text("UUID_"), "U-S1");
    set_rad1("MAT_NAME_", std::string("IZMENJEN"));
    std::vector<rt::Value> added = rt::SCATTER();
    added[tf::UUID_] = std::string("U-NEW");
    added[tf::ZUVA_] = 9.0;
    ASSERT_TRUE(rt::DBAPPEND());
    rt::GATHER(added);
    rt::DBCOMMIT();
    const std::string report = shifts_test::with_file_size_limit(std::filesystem::file_size("KUPON1.DBF"), [] {
        return std::string(ticketlists::write_back_once() ? "true" : "false");
    });
    EXPECT_EQ(report, "false");
    EXPECT_EQ(working("MAT_NAME_").at(2), "S U-S1");
    EXPECT_EQ(working("UUID_").size(), 6u);

    ASSERT_TRUE(ticketlists::write_back_once());
    EXPECT_EQ(working("MAT_NAME_").at(2), "IZMENJEN");
    EXPECT_EQ(working("UUID_"), (std::vector<std::string>{"U-B", "U-S2", "U-S1", "U-M", "U-SD", "U-Z", "U-NEW"}));
    rt::DBCLOSEAREA();
}

// Another program adds tickets to the working list, shared, before and after this
// list's write-back; none of them is lost and none is written over.
TEST_F(KindList, TicketsOfAnotherProgramOnTheSameWorkingListStay)
{
    int to_child[2], from_child[2];
    ASSERT_EQ(::pipe(to_child), 0);
    ASSERT_EQ(::pipe(from_child), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The other terminal: holds the working list open shared and appends a ticket
        // at each word from the parent, reporting each append.
        rt::UseOptions opt;
        opt.alias = "OTHER";
        char ok = rt::USE("KUPON1.DBF", opt) ? 'y' : 'n';
        (void)!::write(from_child[1], &ok, 1);
        for (int n = 1; n <= 2; ++n) {
            char c;
            if (::read(to_child[0], &c, 1) != 1)
                ::_exit(1);
            ok = rt::DBAPPEND() ? 'y' : 'n';
            if (ok == 'y') {
                rt::FIELDPUT("UUID_", std::string("OTHER-") + std::to_string(n));
                rt::FIELDPUT("ZNAK_", std::string("S"));
                rt::DBCOMMIT();
                rt::DBUNLOCK();
            }
            (void)!::write(from_child[1], &ok, 1);
        }
        rt::DBCLOSEAREA();
        ::_exit(0);
    }
    const auto step = [&] {
        char c = 'x';
        EXPECT_EQ(::write(to_child[1], &c, 1), 1);
        EXPECT_EQ(::read(from_child[0], &c, 1), 1);
        return c;
    };
    char opened = 'n';
    ASSERT_EQ(::read(from_child[0], &opened, 1), 1);
    ASSERT_EQ(opened, 'y');

    script().answer_yes("DODAJ KUPON");
    list("S", [&](gui::Dialog& d) {
        EXPECT_EQ(step(), 'y');   // appended while this list is open
        d.press("DODAJ");
        rt::FIELDPUT("MAT_NAME_", std::string("NAŠ NOVI"));
    });
    EXPECT_EQ(step(), 'y');       // appended after the write-back, on the child's old view
    ::waitpid(pid, nullptr, 0);

    const auto uuids = working("UUID_");
    ASSERT_EQ(uuids.size(), 9u);
    for (const char* u : {"U-B", "U-S2", "U-S1", "U-M", "U-SD", "U-Z", "OTHER-1", "OTHER-2"})
        EXPECT_NE(std::find(uuids.begin(), uuids.end(), u), uuids.end()) << u;
    const auto names = working("MAT_NAME_");
    EXPECT_NE(std::find(names.begin(), names.end(), "NAŠ NOVI"), names.end());
    EXPECT_EQ(box_texts().back(), "OK|SNIMLJENO");
}

} // namespace

namespace {

TEST_F(KindList, AnUnexpectedErrorInTheWindowStillWritesTheTicketsBackAndFreesTheScratchTable)
{
    script().on_dialog("RADNI KUPONI (*", [](gui::Dialog&) {
        rt::FIELDPUT("MAT_NAME_", std::string("PRE GREŠKE"));
        throw std::runtime_error("neočekivana greška");
    });
    EXPECT_THROW(ticketlists::KUPON1("M"), std::runtime_error);
    EXPECT_FALSE(rt::USED("RAD1"));
    EXPECT_EQ(working("MAT_NAME_").at(3), "PRE GREŠKE");
    script().on_dialog("RADNI KUPONI (*", [](gui::Dialog& d) { d.press("EXIT"); });
    EXPECT_TRUE(ticketlists::KUPON1("M"));
}

} // namespace
