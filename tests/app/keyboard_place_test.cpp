// Where the on-screen keyboard is docked: beside the open dialog, never over it, and how
// onboard is told so when it starts.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/keyboard.h"
#include "platform/gui/backend.h"
#include "platform/gui/boxes.h"
#include "platform/gui/screen_backend.h"
#include "platform/osnovka/ini.h"
#include "platform/osnovka/settings.h"
#include "support/app_fixture.h"

namespace {

namespace fs = std::filesystem;

std::string text(const gui::Geometry& g)
{
    return std::to_string(g.x) + "," + std::to_string(g.y) + " " + std::to_string(g.width) + "x" +
           std::to_string(g.height);
}

bool overlap(const gui::Geometry& a, const gui::Geometry& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The free area of a 1366 x 768 screen under a 28 px panel.
constexpr gui::Geometry kScreen{0, 0, 1366, 740};

TEST(KeyboardPlace, TheKeyboardStandsBesideTheOpenDialogInsideTheScreen)
{
    // A window that fills the screen leaves no room beside it: the keyboard docks at the
    // bottom, or at the top when the bottom would cover the field being typed into.
    const gui::Geometry card{0, 0, 1366, 700};
    struct Case {
        const char* what;
        gui::Geometry dialog;
        gui::Geometry field;      // the field being typed into; a size of 0: none yet
        gui::Geometry keyboard;
    };
    const Case cases[] = {
        {"no dialog: across the bottom", {}, {}, {0, 494, 1366, 246}},
        {"a box in the middle: below it", {483, 250, 400, 180}, {}, {0, 494, 1366, 246}},
        {"a box in the middle, its field typed into: below it", {483, 250, 400, 180}, {500, 400, 300, 30},
         {0, 494, 1366, 246}},
        {"a box low on the screen: above it", {483, 420, 400, 240}, {}, {0, 0, 1366, 246}},
        {"a box just high enough above the keyboard: the room below, lower", {483, 200, 400, 300}, {},
         {0, 540, 1366, 200}},
        {"the machine card at the left, full high: right of it", {0, 0, 780, 740}, {}, {780, 494, 586, 246}},
        {"a card at the right, full high: left of it", {700, 0, 666, 740}, {}, {0, 494, 700, 246}},
        {"a full card, no field typed into yet: at the bottom", card, {}, {0, 494, 1366, 246}},
        {"a full card, a field high on it: at the bottom", card, {300, 120, 400, 30}, {0, 494, 1366, 246}},
        {"a full card, a field low on it: at the top", card, {300, 600, 400, 30}, {0, 0, 1366, 246}},
        {"a full card, a field just reaching into the bottom band: at the top", card, {300, 470, 400, 30},
         {0, 0, 1366, 246}},
        {"a full card, a field as high as the screen: at the bottom", card, {300, 10, 400, 720},
         {0, 494, 1366, 246}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const gui::Geometry k = app::keyboard_place(kScreen, c.dialog, c.field);
        EXPECT_EQ(text(k), text(c.keyboard));
        // Its frame's title bar counted in, a dialog with room beside it keeps all of itself.
        const gui::Geometry framed{c.dialog.x, c.dialog.y, c.dialog.width, c.dialog.height + 40};
        EXPECT_FALSE(c.dialog.width > 0 && c.dialog.width < kScreen.width && overlap(k, framed)) << text(k);
        EXPECT_TRUE(k.x >= 0 && k.y >= 0 && k.x + k.width <= kScreen.width && k.y + k.height <= kScreen.height);
    }
    // No screen (a run without windows): no place, the keyboard's own choice.
    EXPECT_EQ(app::keyboard_place({0, 0, 0, 0}, {}).width, 0);
}

TEST(KeyboardPlace, OnboardIsToldItsPlaceAndOtherKeyboardsNothing)
{
    const gui::Geometry place{0, 494, 1366, 246};
    const std::vector<std::string> docked = {"-x", "0", "-y", "494", "-s", "1366x246"};
    EXPECT_EQ(app::keyboard_arguments("/usr/bin/onboard", place), docked);
    EXPECT_EQ(app::keyboard_arguments("onboard", place), docked);
    EXPECT_TRUE(app::keyboard_arguments("/opt/kbd/FreeVK.exe", place).empty());
    EXPECT_TRUE(app::keyboard_arguments("/usr/bin/onboard", {}).empty());
}

// The keyboard is started with a 1366 x 768 screen and no dialog open.
class KeyboardStart : public app_test::DataFolderTest {
protected:
    void TearDown() override
    {
        gui::install_backend(nullptr);
        DataFolderTest::TearDown();
    }
};

// onboard is started with the place of its dock on the screen.
TEST_F(KeyboardStart, OnboardStartsDockedAtTheScreensBottom)
{
    // The stand-in "onboard" writes its process number and its arguments to one pipe,
    // then waits on another until the test tells it to end.
    const fs::path said = program_ / "keyboard-args";
    const fs::path fifo = program_ / "keyboard-waits";
    ASSERT_EQ(::mkfifo(said.c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path stand_in = program_ / "onboard";
    std::ofstream(stand_in) << "#!/bin/sh\necho \"$$ $*\" > '" << said.string() << "'\nread line < '" << fifo.string()
                            << "'\nexit 0\n";
    fs::permissions(stand_in, fs::perms::owner_all);
    std::string error;
    ASSERT_TRUE(osnovka::ini_put(osnovka::OSNOVKA_INI(), "SISTEM", "tastatura", stand_in.string(), error)) << error;
    script_.reset();
    auto screen = std::make_unique<ScreenBackend>(kScreen);
    ScreenBackend* shown = screen.get();
    gui::install_backend(std::move(screen));
    EXPECT_TRUE(app::start_keyboard(0));
    int pid = 0;
    std::string args;
    std::ifstream in(said);   // opens once the stand-in writes
    in >> pid;
    std::getline(in >> std::ws, args);
    EXPECT_EQ(args, "-x 0 -y 494 -s 1366x246");
    EXPECT_TRUE(shown->boxes.empty());
    std::ofstream(fifo) << "end\n";   // the stand-in reads it and ends
    ASSERT_GT(pid, 0);
    EXPECT_EQ(::waitpid(pid, nullptr, 0), pid);
}

} // namespace
