// At start-up the program hands its on-screen keyboard to the base library's boxes: a
// search box then offers it, and pressing its button starts the keyboard the settings
// name (one that is not there: the box telling so), the search box staying open for the
// text.
#include <gtest/gtest.h>

#include "app/process.h"
#include "app/startup.h"
#include "platform/osnovka/ini.h"
#include "platform/osnovka/input.h"
#include "platform/osnovkax/input.h"
#include "support/app_fixture.h"

namespace {

class StartupKeyboard : public app_test::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        app::proc() = {};
        rt::MEMOWRIT((program_ / "ADSNO").string(), "");
        std::string error;
        ASSERT_TRUE(osnovka::ini_put(osnovka::OSNOVKA_INI(), "SISTEM", "tastatura", "nema-tastature", error)) << error;
    }
    void TearDown() override
    {
        osnovka::set_keyboard_start({});
        app::proc() = {};
        DataFolderTest::TearDown();
    }
};

TEST_F(StartupKeyboard, TheSearchBoxOffersTheKeyboardOnceTheProgramHasStarted)
{
    app::APPSYS();
    script().press_keyboard("TRAŽI").answer_text("TRAŽI", "KOTUR");
    EXPECT_EQ(osnovkax::ENTER_KEY("Traži po nazivu", "", "     "), "KOTUR");
    bool told = false;
    for (const gui::BoxRecord& b : script().boxes())
        told = told || b.text() == "Nema Tastature: nema-tastature";
    EXPECT_TRUE(told) << "the keyboard was started and told missing";
}

} // namespace
