// Which boxes offer the on-screen keyboard: the search box, the folder box and the
// password box do once the program has set the keyboard's start; other input boxes and
// a program without a keyboard show no button.
#include <stdlib.h>

#include <gtest/gtest.h>

#include <functional>

#include "platform/gui/script.h"
#include "platform/osnovka/input.h"
#include "platform/osnovka/passwords.h"
#include "platform/osnovkax/input.h"

namespace {

// SetUp sends the password store to a temporary path and installs a keyboard start that counts its
// calls; TearDown removes both so no later test finds a keyboard set.
class KeyboardBoxes : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The two passwords typed differ: nothing is stored there.
        ::setenv("KUPON_PASSWORDS", (::testing::TempDir() + "kupon-keyboard-passwords").c_str(), 1);
        osnovka::set_keyboard_start([this] { ++started_; });
    }
    void TearDown() override
    {
        osnovka::set_keyboard_start({});
        ::unsetenv("KUPON_PASSWORDS");
    }

    // How often the keyboard start ran; each case sets it back to zero.
    int started_ = 0;
};

TEST_F(KeyboardBoxes, TheSearchFolderAndPasswordBoxesOfferTheKeyboard)
{
    const struct {
        const char* what;
        const char* title;
        std::function<void(gui::Script&)> answer;
        std::function<std::string()> ask;
    } cases[] = {
        {"the search box", "TRAŽI", [](gui::Script& s) { s.answer_text("TRAŽI", "KOTUR"); },
         [] { return osnovkax::ENTER_KEY("Traži po nazivu", "", std::string(20, ' ')); }},
        {"the folder box", "", [](gui::Script& s) { s.answer_text("", "/srv/kupon"); },
         [] { return osnovkax::ZADAJ_TEKST("Office Folder", "", "", {}, 100, true, true).value_or("?"); }},
        {"the password box", "NOVA ŠIFRA ZA NIVO 5",
         [](gui::Script& s) { s.answer_password("NOVA ŠIFRA ZA NIVO 5", "a").answer_password("NOVA ŠIFRA ZA NIVO 5", "b"); },
         [] { return std::to_string(osnovka::SET_PASSWORD_COMMAND(5)); }},
    };
    // Expected results in case order: the search text padded to 20, the folder text as typed, and
    // the password command's result as text.
    const std::string taken[] = {"KOTUR" + std::string(15, ' '), "/srv/kupon", "1"};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        started_ = 0;
        gui::Script script;
        // The keyboard press is queued before the answer, so the box with this title first starts
        // the keyboard once and then takes the typed text.
        script.press_keyboard(cases[i].title);
        cases[i].answer(script);
        EXPECT_EQ(cases[i].ask(), taken[i]) << cases[i].what << ": the text typed after it is taken";
        EXPECT_EQ(started_, 1) << cases[i].what;
        script.verify();
    }
}

TEST_F(KeyboardBoxes, OtherInputBoxesAndAProgramWithoutAKeyboardShowNoButton)
{
    // The same text box gives no button here because it is called without the two true flags the
    // folder box is given.
    const struct {
        const char* what;
        bool keyboard_set;
        std::function<void()> ask;
    } cases[] = {
        {"an input box", true, [] { osnovkax::EUPIS0("     ", ""); }},
        {"a text box not asked to", true, [] { osnovkax::ZADAJ_TEKST("Adresa", "", "", {}, 100); }},
        {"no keyboard set", false, [] { osnovkax::ENTER_KEY("Šifra", "", "     "); }},
    };
    for (const auto& c : cases) {
        // Clearing the start stays in force for any later case, which is why this case comes last;
        // TearDown clears it as well.
        if (!c.keyboard_set)
            osnovka::set_keyboard_start({});
        gui::Script script;
        // A keyboard press is queued, but these boxes show no button, so it can't be made: the
        // call throws ScriptError and the start never runs.
        script.press_keyboard("*");
        EXPECT_THROW(c.ask(), gui::ScriptError) << c.what;
        EXPECT_EQ(started_, 0) << c.what;
    }
}

} // namespace
