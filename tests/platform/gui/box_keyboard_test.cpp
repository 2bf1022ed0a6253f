// The on-screen keyboard's button of the input and password boxes in the scripted
// backend: pressing it runs the box's keyboard start and leaves the box open, so the
// text typed after it is the box's answer; a box without the button refuses the press.
#include <gtest/gtest.h>

#include "platform/gui/boxes.h"
#include "platform/gui/script.h"
#include "platform/gui/script_file.h"

namespace {

// Text is masked only for the password kind. An empty `keyboard` callback gives a box without the
// keyboard button.
gui::Box entry_box(gui::BoxKind kind, const std::string& title, std::function<void()> keyboard)
{
    gui::Box b;
    b.kind = kind;
    b.title = title;
    b.lines = {"Upišite"};
    b.masked = kind == gui::BoxKind::Password;
    b.keyboard = std::move(keyboard);
    return b;
}

TEST(GuiBoxKeyboard, PressingTheButtonStartsTheKeyboardAndTheBoxTakesTheTextAfter)
{
    const struct {
        const char* what;
        gui::BoxKind kind;
        int presses;
    } cases[] = {
        {"a search box", gui::BoxKind::Input, 1},
        {"a password box", gui::BoxKind::Password, 1},
        {"pressed twice", gui::BoxKind::Input, 2},
    };
    for (const auto& c : cases) {
        gui::Script script;
        // The presses are queued before the answer, so the box sees every press first and then the
        // text.
        for (int i = 0; i < c.presses; ++i)
            script.press_keyboard("TRAŽI");
        if (c.kind == gui::BoxKind::Password)
            script.answer_password("TRAŽI", "tajna");
        else
            script.answer_text("TRAŽI", "tajna");
        int started = 0;
        const gui::BoxAnswer a = gui::show_box(entry_box(c.kind, "TRAŽI", [&started] { ++started; }));
        EXPECT_EQ(started, c.presses) << c.what;
        EXPECT_FALSE(a.cancelled) << c.what;
        EXPECT_EQ(a.text, "tajna") << c.what;
        // Only one box is recorded for any number of presses, so a press does not close the box
        // and open a new one.
        EXPECT_EQ(script.boxes().size(), 1u) << c.what << ": one box, kept open";
        script.verify();
    }
}

TEST(GuiBoxKeyboard, TheBoxCanStillBeCancelledAfterTheKeyboard)
{
    gui::Script script;
    // The cancel step after the press still applies to the same box.
    script.press_keyboard("Office Folder").cancel("Office Folder");
    int started = 0;
    const gui::BoxAnswer a = gui::show_box(entry_box(gui::BoxKind::Input, "Office Folder", [&started] { ++started; }));
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(a.cancelled);
}

TEST(GuiBoxKeyboard, ABoxWithoutTheButtonRefusesThePress)
{
    gui::Script script;
    script.press_keyboard("UNOS");
    // The refused press both throws ScriptError and is kept in the failure list, with a message
    // that names TASTATURA.
    EXPECT_THROW(gui::show_box(entry_box(gui::BoxKind::Input, "UNOS", {})), gui::ScriptError);
    ASSERT_EQ(script.failures().size(), 1u);
    EXPECT_NE(script.failures()[0].find("TASTATURA"), std::string::npos);
}

TEST(GuiBoxKeyboard, AScriptFilePressesTheButtonWithItsOwnStep)
{
    gui::Script script;
    // Each line of the script text is one step: `keyboard` with the box title, then `answer text`
    // with the title and the typed text.
    script.load_steps(gui::parse_script("keyboard TRAŽI\nanswer text TRAŽI KOTUR\n"));
    int started = 0;
    const gui::BoxAnswer a = gui::show_box(entry_box(gui::BoxKind::Input, "TRAŽI", [&started] { ++started; }));
    EXPECT_EQ(started, 1);
    EXPECT_EQ(a.text, "KOTUR");
    // No steps left means both parsed steps were used by the one box.
    EXPECT_FALSE(script.steps_left());
}

} // namespace
