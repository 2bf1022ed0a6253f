/*
 * Sets up the ticket card tests on top of the ticket fixture. SetUp resets the card's process
 * state and replaces each card entry with a lambda that appends a line to `calls`. For the
 * pickers, that lambda also returns what `picked` gives. SetUp then writes small article, downtime
 * and worker tables. Tests open a card through card or run_card, which register one handler for
 * the card's dialog and then run KUPON1_. machine_with_orders adds the machine and order tables
 * only for tests that call it.
 */
#pragma once
// The ticket card's tests: the scratch table with one ticket open under RAD1, small
// register tables, and the card's entries replaced by ones that record their calls.
#include <functional>
#include <string>
#include <vector>

#include "app/barcode_digits.h"
#include "app/process.h"
#include "platform/gui/dialog.h"
#include "platform/gui/interaction.h"
#include "registers/articles/articles_table.h"
#include "registers/downtime/downtime_table.h"
#include "registers/machines/machines_table.h"
#include "registers/orders/orders_table.h"
#include "registers/workers/workers_table.h"
#include "support/ticket_fixture.h"
#include "ticketcard/card.h"
#include "ticketcard/card_state.h"

namespace card_test {

using ticket_test::Fields;

class CardTest : public ticket_test::TicketTest {
protected:
    void SetUp() override
    {
        TicketTest::SetUp();
        // The reset comes before the entries are assigned; resetting after them would wipe the
        // recording lambdas again.
        ticketcard::proc() = {};
        ticketcard::Entries& e = ticketcard::proc().entries;
        e.ARTIKLI_SIFARNIK = [this] {
            calls.push_back("ARTIKLI_SIFARNIK");
            // Every picker entry reports something picked only when a test has set `picked` and it
            // returns true; with `picked` unset the call is still recorded and the result is
            // false.
            return picked && picked();
        };
        e.RADNICI_SIFARNIK = [this](const std::string& oznaka, const std::string& ime) {
            // The name is trimmed in the record so that padded field values compare equal to plain
            // strings in the tests.
            calls.push_back("RADNICI_SIFARNIK " + oznaka + " " + rt::ALLTRIM(ime));
            return picked && picked();
        };
        e.ZASTOJ_BROWSER = [this](bool registar) {
            calls.push_back(std::string("ZASTOJ_BROWSER ") + (registar ? "true" : "false"));
            return picked && picked();
        };
        e.PROMENA_NALOGA_U_KUPONU = [this](int nn) {
            calls.push_back("PROMENA_NALOGA_U_KUPONU " + std::to_string(nn));
            // Writes RN-99 into the current record's order field, so a test can check that the
            // card's header follows the change.
            rt::FIELDPUT("PRO_NALO_", std::string("RN-99"));
        };
        e.TASTATURA = [this] { calls.push_back("TASTATURA"); };

        app_test::make_table("SP_ROBE.DBF", registers::articles::ARTIKLI_STRUCTURE());
        // The first article's barcode is computed by BARCOD13_KONTROLNIBROJ from 531; the second
        // carries a literal 13-digit code.
        ticket_test::append_rows("SP_ROBE.DBF", {
            {{"ROBS_", std::string("00531")}, {"ROBK_", app::BARCOD13_KONTROLNIBROJ("531")},
             {"ROBN_", std::string("LIM 2MM")}, {"MERA_", std::string("KOM")}},
            {{"ROBS_", std::string("53105")}, {"ROBK_", std::string("0000000531054")},
             {"ROBN_", std::string("ŽICA ČELIČNA")}, {"MERA_", std::string("KG")}},
        });
        app_test::make_table("ZASTOJI.DBF", registers::downtime::ZASTOJI_STRUCTURE());
        ticket_test::append_rows("ZASTOJI.DBF", {
            {{"ZBRINV_", std::string("00007")}, {"ZBARCOD_", app::BARCOD13_KONTROLNIBROJ("7")},
             {"ZNAZIV_", std::string("KVAR MOTORA")}},
        });
        app_test::make_table("RADNICI.DBF", registers::workers::RADNICI_STRUCTURE());
        ticket_test::append_rows("RADNICI.DBF", {
            {{"RBR_", 7.0}, {"RBARCOD_", app::BARCOD13_KONTROLNIBROJ("7")}, {"RNAZIV_", std::string("PETAR PETROVIĆ")},
             {"O0_", std::string("R")}, {"G0_", std::string("B")}},
            {{"RBR_", 12.0}, {"RBARCOD_", app::BARCOD13_KONTROLNIBROJ("12")},
             {"RNAZIV_", std::string("JOVANOVIĆ-MARKOVIĆ ALEKSANDRA MILICA")}, {"O0_", std::string("S")},
             {"G0_", std::string("C")}},
        });
    }

    // The machine (number 2 of the working context) works with order RN-15; the list of orders
    // offers RN-77.
    static void machine_with_orders()
    {
        // The context's machine number 2 and order RN-15 agree with the single MASHINE row written
        // below.
        app::proc().ctx.broj___masine = 2;
        app::proc().ctx.oznaka___naloga = "RN-15";
        app_test::make_table("MASHINE.DBF", registers::machines::MASHINE_STRUCTURE());
        ticket_test::append_rows("MASHINE.DBF", {{{"REBROJ_", 2.0}, {"OZNAKA_", std::string("M1")},
                                                  {"NALOGO_", std::string("RN-15")}}});
        app_test::make_table("NALOZI.DBF", registers::orders::NALOZI_STRUCTURE());
        ticket_test::append_rows("NALOZI.DBF", {{{"NALOG_", std::string("77")}, {"NALOGO_", std::string("RN-77")},
                                                 {"NALOGB_", std::string("2000000000077")}}});
    }

    // Opens the card on a ticket of `kind` and runs `body` in its dialog; then EXIT.
    bool card(const std::string& kind, const std::function<void(gui::Dialog&)>& body, const Fields& extra = {})
    {
        open_scratch({ticket_test::ticket(kind, "T1", 2, extra)});
        return run_card(kind, body);
    }
    bool run_card(const std::string& kind, const std::function<void(gui::Dialog&)>& body)
    {
        // The handler records the title, runs the body and presses EXIT only if the body left the
        // dialog open, so a body that closes the card itself is not pressed twice.
        script().on_dialog("LOC | *", [&](gui::Dialog& d) {
            title = d.title();
            body(d);
            if (!d.closed())
                d.press("EXIT");
        });
        // The test's result is what KUPON1_ returns once the dialog is gone.
        return ticketcard::KUPON1_(kind);
    }

    // Gives a field the focus and takes it away without typing.
    static void pass_through(gui::Dialog& d, const std::string& id)
    {
        // Calls got_focus and then lost_focus, each only if set, as entering and leaving the field
        // would, without any typing.
        const gui::Element& e = (*d.state().list)[static_cast<std::size_t>(gui::find_element(d.state(), id))];
        if (e.got_focus)
            e.got_focus();
        if (e.lost_focus)
            e.lost_focus();
    }
    static const gui::Element& element(gui::Dialog& d, const std::string& id)
    {
        return (*d.state().list)[static_cast<std::size_t>(gui::find_element(d.state(), id))];
    }

    // Lines written by the replaced entries, in the order the card called them.
    std::vector<std::string> calls;
    std::function<bool()> picked;   // what a picker does with the ticket; none: nothing picked
    // The title of the last dialog the handler saw.
    std::string title;
};

} // namespace card_test
