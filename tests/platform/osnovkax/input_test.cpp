// Input boxes: widths from the initial text, cancel apart from an empty text.
#include <gtest/gtest.h>

#include "platform/gui/script.h"
#include "platform/osnovkax/input.h"
#include "runtime/date.h"

namespace {

// Three answers are queued and taken in order by box title; the third, a cancel, goes to the third
// call, whose prompt "x" plays no part in its empty result.
TEST(Input, Eupis0FitsTheInitialWidthAndIsEmptyWhenCancelled)
{
    gui::Script script;
    script.answer_text("Promena računara", "7").answer_text("Šifra objekta", "01").cancel("Promena računara");
    // The answer "7" is padded to the two-character initial "  ", giving "7 "; "01" fills it
    // exactly.
    EXPECT_EQ(osnovkax::EUPIS0("  ", "Promena računara", "Broj Kupon računara|1 2 3 4 5 6 7 8 9 10"), "7 ");
    EXPECT_EQ(osnovkax::EUPIS0("  ", "Šifra objekta", "Šifra magacina:|01,02,03,04... 99"), "01");
    EXPECT_EQ(osnovkax::EUPIS0("  ", "Promena računara", "x"), "");
    script.verify();
    ASSERT_EQ(script.boxes().size(), 3u);
    EXPECT_EQ(script.boxes()[0].kind, gui::BoxKind::Input);
    // The prompt is split at '|' into the box's lines.
    EXPECT_EQ(script.boxes()[0].lines, (std::vector<std::string>{"Broj Kupon računara", "1 2 3 4 5 6 7 8 9 10"}));
}

// The entry is as wide as the initial text: a longer answer cannot be typed (" 10" in
// the two-character computer field would otherwise become computer 1).
TEST(Input, AnAnswerLongerThanTheEntryCannotBeTyped)
{
    gui::Script script;
    script.answer_text("Promena računara", " 10");
    // " 10" is three characters against the two of "  ", so the script raises ScriptError instead
    // of cutting it to " 1"; the box itself was still shown.
    EXPECT_THROW(osnovkax::EUPIS0("  ", "Promena računara", "Broj Kupon računara|1 2 3 4 5 6 7 8 9 10"),
                 gui::ScriptError);
    ASSERT_EQ(script.boxes().size(), 1u);
}

TEST(Input, Eupis2GivesBothTextsOrTwoEmptyOnes)
{
    gui::Script script;
    script.answer_text("ZAMENA GRUPA", "A").answer_text("ZAMENA GRUPA", "B");
    script.answer_text("ZAMENA GRUPA", "C").cancel("ZAMENA GRUPA");
    auto swap = osnovkax::EUPIS2(" ", " ", 1, "ZAMENA GRUPA", "U prvo polje grupa A u drugo grupa B");
    EXPECT_EQ(swap[0], "A");
    EXPECT_EQ(swap[1], "B");
    // This call gets "C" in the first field and a cancel in the second; the cancel drops "C" too,
    // so both texts come back empty.
    auto cancelled = osnovkax::EUPIS2(" ", " ", 1, "ZAMENA GRUPA", "U prvo polje grupa A u drugo grupa B");
    EXPECT_EQ(cancelled[0], "");
    EXPECT_EQ(cancelled[1], "");
    script.verify();
}

TEST(Input, EeupisReportsTheExitFlag)
{
    gui::Script script;
    script.answer_text("ROBK_", "1234567").cancel("ROBK_");
    osnovkax::EntryResult typed = osnovkax::EEUPIS("        ", "BARCOD SA 8 CIFRI EAN-8", "ROBK_", false);
    // "1234567" is padded to the eight-space initial, leaving one trailing space.
    EXPECT_EQ(typed.text, "1234567 ");
    EXPECT_FALSE(typed.exit);
    osnovkax::EntryResult left = osnovkax::EEUPIS("        ", "BARCOD SA 8 CIFRI EAN-8", "ROBK_", false);
    EXPECT_TRUE(left.exit);
    script.verify();
}

TEST(Input, ZadajTekstTellsCancelFromAnEmptyText)
{
    gui::Script script;
    // An empty answer, a cancel and a folder path: the optional is set for the empty text and
    // unset only for the cancel.
    script.answer_text("", "").cancel("").answer_text("", "\\\\R1\\KUPON\\FIRME");
    std::string initial(100, ' ');
    std::optional<std::string> empty = osnovkax::ZADAJ_TEKST("Folder:", "", initial, {}, 100);
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, "");
    EXPECT_FALSE(osnovkax::ZADAJ_TEKST("Folder:", "", initial, {}, 100));
    EXPECT_EQ(osnovkax::ZADAJ_TEKST("Folder:", "", initial, {}, 100).value_or("?"), "\\\\R1\\KUPON\\FIRME");
    script.verify();
}

TEST(Input, EnterKeyGivesTheSearchText)
{
    gui::Script script;
    script.answer_text("TRAŽI", "ŽICA").cancel("TRAŽI");
    // "ŽICA" plus 16 spaces fills the 20-wide initial, so the width counts letters: Ž takes one
    // place though it is two bytes.
    EXPECT_EQ(osnovkax::ENTER_KEY("Traži po nazivu", "", std::string(20, ' ')), "ŽICA" + std::string(16, ' '));
    // This box is titled "TRAŽI" too, though its prompt is "Šifra", so the queued cancel reaches
    // it and gives "".
    EXPECT_EQ(osnovkax::ENTER_KEY("Šifra", "", std::string(5, ' ')), "");
    script.verify();
}

TEST(Input, DateInputGivesADateOrTheEmptyDate)
{
    gui::Script script;
    script.answer_text("DATUM", "01.03.2026").cancel("DATUM").answer_text("DATUM", "31.02.2026");
    EXPECT_EQ(osnovkax::EC_UPIS_DATUMA1(), rt::Date::from_ymd(2026, 3, 1));
    // A cancel gives the empty date.
    EXPECT_TRUE(osnovkax::EC_UPIS_DATUMA1().empty());
    // "31.02.2026" is no date: an error box is shown and the empty date returned.
    EXPECT_TRUE(osnovkax::EC_UPIS_DATUMA1().empty());
    script.verify();
    // Three input boxes and, last, the error box for the impossible date.
    ASSERT_EQ(script.boxes().size(), 4u);
    EXPECT_EQ(script.boxes()[3].kind, gui::BoxKind::Error) << "a wrong date is said, not taken";
}

} // namespace
