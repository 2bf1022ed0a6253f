// Boxes through the scripted backend: every kind recorded in order, questions and
// inputs answered from the script, unexpected ones refused with their title.
#include <gtest/gtest.h>

#include "platform/gui/boxes.h"
#include "platform/gui/script.h"
#include "runtime/errhandler.h"

namespace {

using gui::BoxKind;

// The lines come from split_message, so a test's text uses ';' and line breaks to separate lines.
gui::Box box(BoxKind kind, const std::string& title, const std::string& text = "",
             const std::string& style = "")
{
    gui::Box b;
    b.kind = kind;
    b.title = title;
    b.lines = gui::split_message(text);
    b.style = style;
    return b;
}

TEST(GuiBoxes, SplitMessageAtSemicolonAndLineBreaks)
{
    // CR LF counts as a single break, but a ';' just before it still ends a line, so
    // "Baza;\r\nNova" gives three lines with an empty middle one.
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {""}},
        {"JEDAN", {"JEDAN"}},
        {"A;B", {"A", "B"}},
        {"A;B;", {"A", "B", ""}},   // a closing ";" leaves an empty last line
        {"A\rB\r\nC\nD", {"A", "B", "C", "D"}},
        {"Baza;\r\nNova", {"Baza", "", "Nova"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gui::split_message(c.text), c.lines) << c.text;
}

TEST(GuiBoxes, NoticesAreRecordedAndAcknowledgedInOrder)
{
    gui::Script script;
    // No script step is queued for any of these kinds, so each notice is shown without waiting for
    // an answer.
    const BoxKind kinds[] = {BoxKind::Error, BoxKind::Info, BoxKind::ReadOnlyText, BoxKind::TableNotAvailable,
                             BoxKind::Stop, BoxKind::WaitOpen, BoxKind::WaitClose, BoxKind::ProgressOpen,
                             BoxKind::ProgressStep, BoxKind::ProgressClose};
    int n = 0;
    for (BoxKind k : kinds)
        gui::show_box(box(k, "T" + std::to_string(++n), "RED 1;RED 2", "G3"));
    // The runtime message goes through the same backend and is recorded as the eleventh box, of
    // kind RuntimeMessage, with its second argument as the title.
    rt::RUNTIME_MSGBOX("Database Engine DBFNTX not loaded", "STOP");

    const auto& shown = script.boxes();
    ASSERT_EQ(shown.size(), std::size(kinds) + 1);
    for (std::size_t i = 0; i < std::size(kinds); ++i) {
        EXPECT_EQ(shown[i].kind, kinds[i]);
        EXPECT_EQ(shown[i].title, "T" + std::to_string(i + 1));
        // text() joins the recorded lines with '\n'.
        EXPECT_EQ(shown[i].text(), "RED 1\nRED 2");
        EXPECT_EQ(shown[i].style, "G3");
    }
    EXPECT_EQ(shown.back().kind, BoxKind::RuntimeMessage);
    EXPECT_EQ(shown.back().title, "STOP");
    EXPECT_EQ(shown.back().text(), "Database Engine DBFNTX not loaded");
}

TEST(GuiBoxes, QuestionsAndInputsAreAnsweredFromTheScript)
{
    gui::Script script;
    // All answers are chained on one script and matched to boxes by title; a cancel fits an input
    // box and an alert alike.
    script.answer_yes("NOVA RADNA SMENA")
        .answer_no("BRISANJE")
        .answer_button("STOP", 2)
        .answer_text("Traži po nazivu", "ŽICA")
        .answer_password("ADMINISTRATOR", "tajna")
        .cancel("Šifra")
        .cancel("IZBOR");

    gui::BoxAnswer a = gui::show_box(box(BoxKind::Question, "NOVA RADNA SMENA"));
    EXPECT_TRUE(a.yes);
    EXPECT_FALSE(gui::show_box(box(BoxKind::Question, "BRISANJE")).yes);
    gui::Box alert = box(BoxKind::Alert, "STOP");
    alert.buttons = {"DA", "NE"};
    // Buttons count from 1, so 2 is "NE"; a cancelled alert gives 0, as the IZBOR case shows.
    EXPECT_EQ(gui::show_box(alert).button, 2);
    a = gui::show_box(box(BoxKind::Input, "Traži po nazivu"));
    EXPECT_EQ(a.text, "ŽICA");
    EXPECT_FALSE(a.cancelled);
    a = gui::show_box(box(BoxKind::Password, "ADMINISTRATOR"));
    EXPECT_EQ(a.text, "tajna");
    a = gui::show_box(box(BoxKind::Input, "Šifra"));
    EXPECT_TRUE(a.cancelled);
    // A cancelled input gives an empty text along with the cancelled flag.
    EXPECT_EQ(a.text, "");
    a = gui::show_box(box(BoxKind::Alert, "IZBOR"));
    EXPECT_TRUE(a.cancelled);
    EXPECT_EQ(a.button, 0);
    EXPECT_EQ(script.boxes().size(), 7u);
    script.verify();
}

TEST(GuiBoxes, UnexpectedQuestionsFailWithTheirTitle)
{
    // Returns the ScriptError's message, or a fixed text when show_box throws nothing, so each
    // case can look for the title in it.
    auto message_of = [](const gui::Box& b) {
        try {
            gui::show_box(b);
        } catch (const gui::ScriptError& e) {
            return std::string(e.what());
        }
        return std::string("(no error)");
    };
    {
        gui::Script script;
        EXPECT_NE(message_of(box(BoxKind::Question, "BRISANJE")).find("BRISANJE"), std::string::npos);
        // The refusal is also kept in the script's failure list.
        EXPECT_EQ(script.failures().size(), 1u);
    }
    {   // the answer waits for another title
        gui::Script script;
        script.answer_yes("DRUGO");
        EXPECT_NE(message_of(box(BoxKind::Question, "BRISANJE")).find("BRISANJE"), std::string::npos);
    }
    {   // a yes/no answer does not fit a password box
        gui::Script script;
        script.answer_yes("ADMINISTRATOR");
        EXPECT_NE(message_of(box(BoxKind::Password, "ADMINISTRATOR")).find("ADMINISTRATOR"), std::string::npos);
    }
    {   // no script at all: notices still pass, questions are refused
        EXPECT_NO_THROW(gui::show_box(box(BoxKind::Info, "OK")));
        EXPECT_THROW(gui::show_box(box(BoxKind::Question, "PITANJE")), gui::ScriptError);
    }
}

} // namespace
