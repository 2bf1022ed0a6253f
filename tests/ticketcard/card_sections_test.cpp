// The kind sections and crew rows: codes typed or scanned, entries that are no code,
// register pickers, "now" buttons on an injected clock and the shift check of times.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "card_fixture.h"

namespace {

using card_test::CardTest;

const char* const kArticleButton[] = {
    "R E P R O  M A T E R I J A L;ULAZ NA MAŠINU;BARKOD REPROMATERIJALA",
    "P O T R O Š N I  M A T E R I J A L;ULAZ NA MAŠINU;BARKOD POTROŠNOG MATERIJALA",
    "P O L U P R O I Z V O D;IZLAZ SA MAŠINE;BARKOD POLUPROIZVODA",
    "G O T O V  P R O I Z V O D;IZLAZ SA MAŠINE;BARKOD PROIZVODA",
};
const char* const kKinds[] = {"S", "M", "P", "G"};

TEST_F(CardTest, ArticleByTypedCodeScannedBarcodeOrNoCodeInEveryMaterialKind)
{
    struct Entry {
        const char* typed;
        const char* id;
        const char* bar;
        const char* name;
        const char* unit;
    };
    const std::string lim = app::BARCOD13_KONTROLNIBROJ("531");
    const Entry entries[] = {
        {"531", "00531", lim.c_str(), "LIM 2MM", "KOM"},
        {"0000000531054", "53105", "0000000531054", "ŽICA ČELIČNA", "KG"},
        {"531054", "53105", "0000000531054", "ŽICA ČELIČNA", "KG"},
        {"X", "53105", "X", "ŽICA ČELIČNA", "KG"},          // not a code: the ticket stays, the entry too
        {"12 34", "53105", "12 34", "ŽICA ČELIČNA", "KG"},
        {"", "*", "*", "*", "*"},                          // the code 00000 no article has
        {"99999", "*", "*", "*", "*"},
    };
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(kKinds[k]);
        rt::DBCLOSEALL();
        app_test::make_table("KUPON0.DBF", app::KUPON_STRUCTURE());
        card(kKinds[k], [&](gui::Dialog& d) {
            d.press(kArticleButton[k]);
            for (const Entry& e : entries) {
                SCOPED_TRACE(e.typed);
                d.type("GET_MAT_BAR_", e.typed);
                EXPECT_EQ(rad1_text("MAT_ID_"), e.id);
                EXPECT_EQ(rad1_text("MAT_BAR_"), e.bar);
                EXPECT_EQ(rad1_text("MAT_NAME_"), e.name);
                EXPECT_EQ(rad1_text("MAT_MER_"), e.unit);
                EXPECT_EQ(rt::ALLTRIM(d.text("GET_MAT_NAME_")), e.name);   // the card was refreshed
            }
        });
    }
    EXPECT_TRUE(box_texts().empty());
}

TEST_F(CardTest, LeavingACodeFieldUntouchedLooksNothingUp)
{
    card("S", [&](gui::Dialog& d) {
        d.press(kArticleButton[0]);
        d.type("GET_MAT_BAR_", "531");
        set_rad1("MAT_NAME_", std::string("LIM 2MM SEČEN"));   // the operator's own name
        pass_through(d, "GET_MAT_BAR_");
        EXPECT_EQ(rad1_text("MAT_NAME_"), "LIM 2MM SEČEN");
        // A rescan of the same barcode is an entry and is looked up again.
        d.type("GET_MAT_BAR_", app::BARCOD13_KONTROLNIBROJ("531"));
        EXPECT_EQ(rad1_text("MAT_NAME_"), "LIM 2MM");
    });
    // A ticket whose code field holds a barcode no register has any more keeps its
    // article, reason and worker when the fields are only passed through.
    rt::DBCLOSEALL();
    app_test::make_table("KUPON0.DBF", app::KUPON_STRUCTURE());
    card("Z", [&](gui::Dialog& d) {
        d.press("Z A S T O J  M A Š I N E;NAZIV ILI OPIS;BARKOD ZASTOJA");
        pass_through(d, "GET_MAT_BAR_");
        d.press("Š E F  S M E N E;IME ILI;BARKOD LICA");
        pass_through(d, "GET_SEF_SME_");
    },
         {{"MAT_BAR_", std::string("0000000888889")}, {"MAT_ID_", std::string("88888")},
          {"MAT_NAME_", std::string("STARI RAZLOG")}, {"SEF_SME_", std::string("0000000999997")},
          {"SEF_NAME_", std::string("BIVŠI ŠEF")}});
    EXPECT_EQ(rad1_text("MAT_ID_"), "88888");
    EXPECT_EQ(rad1_text("MAT_NAME_"), "STARI RAZLOG");
    EXPECT_EQ(rad1_text("SEF_NAME_"), "BIVŠI ŠEF");
}

TEST_F(CardTest, DowntimeReasonByCodeOrBarcodeSetsMinutesAndThePickerKeepsTheUnit)
{
    card("Z", [&](gui::Dialog& d) {
        EXPECT_FALSE(d.exists("GET_MAT_QTU_"));
        d.press("Z A S T O J  M A Š I N E;NAZIV ILI OPIS;BARKOD ZASTOJA");
        d.type("GET_MAT_BAR_", "7");
        EXPECT_EQ(rad1_text("MAT_ID_"), "00007");
        EXPECT_EQ(rad1_text("MAT_NAME_"), "KVAR MOTORA");
        EXPECT_EQ(rad1_text("MAT_BAR_"), app::BARCOD13_KONTROLNIBROJ("7"));
        EXPECT_EQ(rad1_text("MAT_MER_"), "Min");
        d.type("GET_MAT_NAME_", "MOTOR PREGOREO");
        EXPECT_EQ(rad1_text("MAT_NAME_"), "MOTOR PREGOREO");
        d.type("GET_MAT_BAR_", app::BARCOD13_KONTROLNIBROJ("7"));
        EXPECT_EQ(rad1_text("MAT_NAME_"), "KVAR MOTORA");
        d.type("GET_MAT_BAR_", "7a");
        EXPECT_EQ(rad1_text("MAT_NAME_"), "KVAR MOTORA");
        d.type("GET_MAT_BAR_", "123");
        EXPECT_EQ(rad1_text("MAT_ID_"), "*");
        EXPECT_EQ(rad1_text("MAT_MER_"), "Min");

        // The picker: the register's own entry writes the reason; the unit stays.
        set_rad1("MAT_MER_", std::string("KOM"));
        picked = [this] {
            rt::FIELDPUT("MAT_ID_", std::string("00042"));
            rt::FIELDPUT("MAT_NAME_", std::string("ZAMENA ALATA"));
            return true;
        };
        d.press("3", 1);
        EXPECT_EQ(rt::ALLTRIM(d.text("GET_MAT_NAME_")), "ZAMENA ALATA");
    });
    EXPECT_EQ(calls, std::vector<std::string>{"ZASTOJ_BROWSER false"});
    EXPECT_EQ(rad1_text("MAT_MER_"), "KOM");
}

TEST_F(CardTest, CrewRowsTakeAWorkerByCodeBarcodeOrPickerWhateverTheStatus)
{
    card("P", [&](gui::Dialog& d) {
        d.press("Š E F  S M E N E;IME ILI;BARKOD LICA");
        d.type("GET_SEF_SME_", "7");   // a machine operator as shift chief
        EXPECT_EQ(rad1_text("SEF_SME_"), app::BARCOD13_KONTROLNIBROJ("7"));
        EXPECT_EQ(rad1_text("SEF_NAME_"), "PETAR PETROVIĆ");
        d.press("R A D N I K  U  S M E N I;IME ILI;BARKOD LICA");
        d.type("GET_RAD_NIK_", app::BARCOD13_KONTROLNIBROJ("12"));
        EXPECT_EQ(rad1_text("RAD_NAME_"), "JOVANOVIĆ-MARKOVIĆ ALEKSA");   // cut to 25
        d.type("GET_RAD_NIK_", "12345");
        EXPECT_EQ(rad1_text("RAD_NIK_"), "*");
        EXPECT_EQ(rad1_text("RAD_NAME_"), "*");
        d.type("GET_RAD_NIK_", "12a");
        EXPECT_EQ(rad1_text("RAD_NAME_"), "*");

        // The pickers with the rows closed: the row's current name is handed over.
        d.press("Š E F  S M E N E;IME ILI;BARKOD LICA");
        picked = [this] {
            rt::FIELDPUT("SEF_ID_", std::string("C"));
            rt::FIELDPUT("SEF_NAME_", std::string("NOVI ŠEF"));
            return true;
        };
        d.press("3", 4);
        EXPECT_EQ(rt::ALLTRIM(d.text("GET_SEF_NAME_")), "NOVI ŠEF");
        EXPECT_TRUE(d.enabled("GET_SEF_SME_"));   // the picker leaves the rows as they were
        picked = {};
        d.press("3", 5);
    },
         {{"SEF_ID_", std::string("A")}, {"RAD_ID_", std::string("D")}});
    EXPECT_EQ(calls, (std::vector<std::string>{"RADNICI_SIFARNIK S PETAR PETROVIĆ", "RADNICI_SIFARNIK R *"}));
    EXPECT_EQ(rad1_text("SEF_ID_"), "C");
    EXPECT_EQ(rad1_text("RAD_ID_"), "D");
}

TEST_F(CardTest, NowButtonsTakeTheClockAfterTheQuestionAndCheckTimesAgainstTheShift)
{
    // Shift 3 at 02:10: the start time is taken and its date moves to the day after.
    set_now("20250311", "02:10:00");
    script().answer_no("POSTAVLJA SE").answer_yes("POSTAVLJA SE").answer_yes("POSTAVLJA SE");
    card("S", [&](gui::Dialog& d) {
        d.press("3", 3);   // start time "now", answered no
        EXPECT_EQ(rad1_text("MAT_TIME_"), "23:30:00");
        d.press("3", 3);
        EXPECT_EQ(rad1_text("MAT_TIME_"), "02:10:00");
        EXPECT_EQ(rt::DTOS(rt::as_date(rad1("MAT_DATE_"))), "20250311");
        d.press("3", 2);   // start date "now": today, no shift check
        EXPECT_EQ(rt::DTOS(rt::as_date(rad1("MAT_DATE_"))), "20250311");
    },
         {{"SMENA_", 3.0}, {"MAT_TIME_", std::string("23:30:00")}, {"MAT_DATE_", rt::STOD("20250310")}});
    EXPECT_TRUE(boxes(gui::BoxKind::Error).empty());

    // A downtime of shift 1: the end time "now" at 16:30 is refused and comes back.
    rt::DBCLOSEALL();
    app_test::make_table("KUPON0.DBF", app::KUPON_STRUCTURE());
    set_now("20250310", "16:30:00");
    script().answer_yes("POSTAVLJA SE").answer_yes("POSTAVLJA SE");
    card("Z", [&](gui::Dialog& d) {
        d.press("3", 5);   // end time "now"
        EXPECT_EQ(rad1_text("MAT_TIMO_"), "11:00:00");
        d.press("3", 4);   // end date "now"
        EXPECT_EQ(rt::DTOS(rt::as_date(rad1("MAT_DATO_"))), "20250310");
    },
         {{"MAT_DATO_", rt::STOD("20250309")}});
    EXPECT_EQ(boxes(gui::BoxKind::Error),
              std::vector<std::string>{"UPISATI ISPRAVNO VREME|16:30:00\nNEISPRAVNO VREME ZA I SMENU"});
}

TEST_F(CardTest, TypedDowntimeStartTimeIsCheckedAgainstTheTicketsShift)
{
    card("Z", [&](gui::Dialog& d) {
        d.press("Z A S T O J  M A Š I N E;POČETAK ZASTOJA;VREME (sat:min:sec)");
        d.type("GET_MAT_TIME_", "07:01:00");
        EXPECT_EQ(rad1_text("MAT_TIME_"), "10:00:00");
        d.type("GET_MAT_TIME_", "07:01:01");
        EXPECT_EQ(rad1_text("MAT_TIME_"), "07:01:01");
        // The end time is taken as typed.
        d.press("Z A S T O J  M A Š I N E;ZAVRŠETAK ZASTOJA;VREME (sat:min:sec)");
        d.type("GET_MAT_TIMO_", "18:00:00");
        EXPECT_EQ(rad1_text("MAT_TIMO_"), "18:00:00");
        // The end-date button puts the focus into the end date.
        d.press("Z A S T O J  M A Š I N E;ZAVRŠETAK ZASTOJA;DATUM");
    });
    EXPECT_EQ(boxes(gui::BoxKind::Error),
              std::vector<std::string>{"UPISATI ISPRAVNO VREME|07:01:00\nNEISPRAVNO VREME ZA I SMENU"});
    EXPECT_EQ(script().calls().back(), "focus GET_MAT_DATO_");

    // Shift 3: a start time after midnight moves the start date once, however often it
    // is checked.
    rt::DBCLOSEALL();
    app_test::make_table("KUPON0.DBF", app::KUPON_STRUCTURE());
    card("Z", [&](gui::Dialog& d) {
        d.press("Z A S T O J  M A Š I N E;POČETAK ZASTOJA;VREME (sat:min:sec)");
        d.type("GET_MAT_TIME_", "02:00:00");
        pass_through(d, "GET_MAT_TIME_");
    },
         {{"SMENA_", 3.0}, {"MAT_TIME_", std::string("23:30:00")}});
    EXPECT_EQ(rt::DTOS(rt::as_date(rad1("MAT_DATE_"))), "20250311");
}

// The card has no control for the spent quantity or the downtime minutes: the ticket
// is saved with them worked out from what the card shows, not with those of the ticket
// it was copied from.
TEST_F(CardTest, TheSavedTicketCarriesItsSpentQuantityOrDowntimeMinutes)
{
    card("S", [&](gui::Dialog& d) {
        d.press("R E P R O  M A T E R I J A L;PRIMLJEN - ULAZ NA MAŠINU;KOLIČINA");
        d.type("GET_MAT_QTU_", "12.5");
        d.press("R E P R O  M A T E R I J A L;OSTAO NEUTROŠEN ;KOLIČINA");
        d.type("GET_MAT_QTO_", "2");
    },
         {{"MAT_QTU_", 4.0}, {"MAT_QTO_", 0.2}, {"MAT_QTI_", 4.0}});
    EXPECT_EQ(rt::as_number(rad1("MAT_QTI_")), 10.5);

    rt::DBCLOSEALL();
    app_test::make_table("KUPON0.DBF", app::KUPON_STRUCTURE());
    card("M", [](gui::Dialog&) {}, {{"MAT_QTU_", 12.0}, {"MAT_QTO_", 2.0}, {"MAT_QTI_", 0.0}});
    EXPECT_EQ(rt::as_number(rad1("MAT_QTI_")), 10);

    rt::DBCLOSEALL();
    app_test::make_table("KUPON0.DBF", app::KUPON_STRUCTURE());
    card("Z", [&](gui::Dialog& d) {
        d.press("Z A S T O J  M A Š I N E;ZAVRŠETAK ZASTOJA;VREME (sat:min:sec)");
        d.type("GET_MAT_TIMO_", "10:45:00");
    },
         {{"MAT_QTU_", 0.0}, {"MAT_MER_", std::string("Min")}});
    EXPECT_EQ(rt::as_number(rad1("MAT_QTU_")), 45);   // from 10:00:00
    EXPECT_EQ(rad1_text("MAT_MER_"), "Min");
}

// More left than received: the ticket is saved as typed, spent below zero, and the
// operator is told both figures; any other figures, or a product's scrap above what was
// made, close without a word.
TEST_F(CardTest, LeftAboveReceivedIsSavedAsTypedWithAWarning)
{
    struct Case {
        const char* kind;
        const char* received;
        const char* left;
        double spent;     // stored MAT_QTI_ (a product ticket keeps its own)
        const char* box;  // "" when none
    };
    const Case cases[] = {
        {"S", "1", "1.5", -0.5,
         "UPOZORENJE|Ostatak (1.50) je veći od primljene količine (1.00)\nUtrošena količina je -0.50\n \n"
         "Kupon je sačuvan sa upisanim količinama."},
        {"M", "0", "2.25", -2.25,
         "UPOZORENJE|Ostatak (2.25) je veći od primljene količine (0.00)\nUtrošena količina je -2.25\n \n"
         "Kupon je sačuvan sa upisanim količinama."},
        {"S", "3", "3", 0, ""},
        {"M", "3", "0.5", 2.5, ""},
        {"G", "1", "5", 0, ""},
    };
    // The field buttons that open the two quantities, by kind.
    const std::map<std::string, std::pair<const char*, const char*>> buttons = {
        {"S", {"R E P R O  M A T E R I J A L;PRIMLJEN - ULAZ NA MAŠINU;KOLIČINA",
               "R E P R O  M A T E R I J A L;OSTAO NEUTROŠEN ;KOLIČINA"}},
        {"M", {"P O T R O Š N I  M A T E R I J A L;ULAZ NA MAŠINU;KOLIČINA",
               "P O T R O Š N I  M A T E R I J A L;OSTAO NEUTROŠEN;KOLIČINA"}},
        {"G", {"G O T O V  P R O I Z V O D;IZLAZ SA MAŠINE;KOLIČINA",
               "G O T O V  P R O I Z V O D;OŠTEĆEN-NEUPOTREBLJIV-ŠKART;KOLIČINA"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.received + " " + c.left);
        rt::DBCLOSEALL();
        app_test::make_table("KUPON0.DBF", app::KUPON_STRUCTURE());
        const std::size_t before = script().boxes().size();
        EXPECT_TRUE(card(c.kind, [&](gui::Dialog& d) {
            d.press(buttons.at(c.kind).first);
            EXPECT_TRUE(d.type("GET_MAT_QTU_", c.received));
            d.press(buttons.at(c.kind).second);
            EXPECT_TRUE(d.type("GET_MAT_QTO_", c.left));
        }));
        EXPECT_EQ(rt::as_number(rad1("MAT_QTU_")), std::stod(c.received));
        EXPECT_EQ(rt::as_number(rad1("MAT_QTO_")), std::stod(c.left));
        EXPECT_EQ(rt::as_number(rad1("MAT_QTI_")), c.spent);
        std::vector<std::string> shown;
        for (std::size_t i = before; i < script().boxes().size(); ++i)
            shown.push_back(script().boxes()[i].title + "|" + script().boxes()[i].text());
        if (*c.box) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0], c.box);
            EXPECT_EQ(script().boxes().back().kind, gui::BoxKind::Error);
        } else {
            EXPECT_TRUE(shown.empty()) << shown.front();
        }
    }
}

TEST_F(CardTest, KeypadsOfTheCardStepTheTicketWhateverTheOpenField)
{
    card("G", [&](gui::Dialog& d) {
        d.press("0", 1);    // the first quantity's reset
        d.press("+", 1);    // first quantity +1
        d.press("+", 5);    // second quantity +0.1
        d.press("+", 7);    // start date: day up
        d.press("-", 10);   // start time: hours down
        EXPECT_EQ(rt::ALLTRIM(d.text("GET_MAT_QTU_")), "1.00");
    },
         {{"MAT_QTU_", 4.0}});
    EXPECT_EQ(rt::as_number(rad1("MAT_QTU_")), 1.0);
    EXPECT_EQ(rt::as_number(rad1("MAT_QTO_")), 0.1);
    EXPECT_EQ(rt::DTOS(rt::as_date(rad1("MAT_DATE_"))), "20250311");
    EXPECT_EQ(rad1_text("MAT_TIME_"), "09:00:00");
}

} // namespace
