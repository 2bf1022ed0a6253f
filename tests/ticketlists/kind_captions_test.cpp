// Kind captions and the small helpers on the tickets of the current work area.
#include <gtest/gtest.h>

#include "support/ticket_fixture.h"
#include "ticketlists/kind_captions.h"

namespace {

// Fixture with no members of its own: open_scratch, box_texts, rad1_text and set_rad1 all come
// from TicketTest.
class KindCaptions : public ticket_test::TicketTest {};

TEST_F(KindCaptions, EveryKindHasItsCaptionAndOtherLettersAskForTheProgrammer)
{
    EXPECT_EQ(ticketlists::ZNAKOPIS("S"), "(S) SIROVINE I REPROMATERIJAL");
    EXPECT_EQ(ticketlists::ZNAKOPIS("M"), "(M) MATERIJAL POTROŠNI I OSTALI");
    EXPECT_EQ(ticketlists::ZNAKOPIS("Z"), "(Z) ZASTOJ-KVAR-OPRAVKA-OSTALO");
    EXPECT_EQ(ticketlists::ZNAKOPIS("P"), "(P) POLUPROIZVOD");
    EXPECT_EQ(ticketlists::ZNAKOPIS("G"), "(G) GOTOV PROIZVOD");
    // The five known letters raise no box; each other letter returns an empty caption and adds one
    // "|Javiti programeru" box, hence two boxes for two calls.
    EXPECT_TRUE(box_texts().empty());
    EXPECT_EQ(ticketlists::ZNAKOPIS("B"), "");
    EXPECT_EQ(ticketlists::ZNAKOPIS(" "), "");
    EXPECT_EQ(box_texts(), (std::vector<std::string>{"|Javiti programeru", "|Javiti programeru"}));
}

TEST_F(KindCaptions, LiveTicketsAreCountedAndCrewCopiedFromThePreviousTicket)
{
    open_scratch({});
    EXPECT_EQ(ticketlists::UKUPNO_KUPONA_BEZ_DELETED(), 0);
    // The kupon table is made anew, so the count and copies below see only these three tickets.
    rt::DBCLOSEALL();
    app_test::make_table("KUPON0.DBF", app::KUPON_STRUCTURE());
    open_scratch({ticket_test::ticket("S", "A", 1, {{"SEF_NAME_", std::string("ŠEF 1")}, {"PRO_NAL_", std::string("N1")}}),
                  ticket_test::ticket("S", "B", 2, {{"FLAG_", true}}), ticket_test::ticket("S", "C", 3)});
    // Ticket B is flagged deleted, so two of three count, and counting leaves the record pointer
    // on the third.
    EXPECT_EQ(ticketlists::UKUPNO_KUPONA_BEZ_DELETED(), 2);
    EXPECT_EQ(rt::RECNO(), 3u);
    rt::DBGOTO(2);
    // From record 2 the shift chief and order come from record 1, and the pointer stays on 2.
    ticketlists::KOPIRAJ_SEF();
    ticketlists::KOPIRAJ_NAL();
    EXPECT_EQ(rad1_text("SEF_NAME_"), "ŠEF 1");
    EXPECT_EQ(rad1_text("PRO_NAL_"), "N1");
    EXPECT_EQ(rt::RECNO(), 2u);
    rt::DBGOTO(1);
    set_rad1("RAD_NAME_", std::string("RADNIK"));
    ticketlists::KOPIRAJ_RAD();   // the first record keeps its own
    EXPECT_EQ(rad1_text("RAD_NAME_"), "RADNIK");
}

} // namespace
