// Whether onboard's own × has hidden the keyboard is asked on the session bus before a box
// takes its room, and only of the keyboard this program started: never of onboard's bus
// name, which the bus answers while nobody holds it by starting a keyboard of its own (one
// that covers every window after and outlives the program). A bus of the test's own whose
// activation file only records being started tells whether the bus ever started one.
// The same keyboard program running for another session (on its own bus and display) is none
// of this screen's: the keyboard this program starts is its own, placed and moved and ended
// by it. (The keyboard this program started, asked on the bus: keyboard_place_test.)
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/keyboard.h"
#include "platform/gui/backend.h"
#include "platform/gui/screen_backend.h"
#include "platform/osnovka/messages.h"
#include "runtime/process.h"
#include "support/app_fixture.h"
#include "support/keyboard_stand_in.h"
#include "support/onboard_on_bus.h"

namespace {

namespace fs = std::filesystem;
using test_support::OnboardOnBus;

using KeyboardBus = app_test::DataFolderTest;

// What another holds of onboard's name, or nobody: the keyboard this program started is not
// asked there (it stays, though the one there says it is hidden), and the bus starts none.
TEST_F(KeyboardBus, NoOtherKeyboardIsAskedAndTheBusStartsNone)
{
    const test_support::PrivateSessionBus bus;
    if (!bus.up())
        GTEST_SKIP() << "dbus-daemon is missing (scripts/deps.sh installs it)";
    for (const bool another : {false, true}) {
        SCOPED_TRACE(another ? "another holds the name" : "nobody holds the name");
        const fs::path folder = program_ / (another ? "another" : "nobody");
        const fs::path elsewhere = folder / "elsewhere";
        fs::create_directories(elsewhere);
        // Another keyboard on the bus, hidden: one started elsewhere, of another program file.
        const OnboardOnBus other(elsewhere, false);
        OnboardOnBus::Report others;
        if (another) {
            ASSERT_TRUE(rt::RUN_PROGRAM(other.program().string(), {}, false).started);
            others = other.report();
            other.hide();
        }
        int ours = 0;
        {
            // Ours stands on no bus: nobody holds the name, or the other keeps it.
            const app_test::KeyboardStandIn keyboard(folder);
            ASSERT_TRUE(app::start_keyboard(0));
            ours = keyboard.report().pid;
            osnovka::C__PORUKA("Snimljeno", "PORUKA");   // the box asks first
            EXPECT_FALSE(app_test::KeyboardStandIn::ended(ours)) << "the keyboard was ended";
            app::end_started_keyboards();
        }
        EXPECT_TRUE(app_test::KeyboardStandIn::ended(ours));
        if (others.pid > 0)
            other.end(others.pid);
        EXPECT_TRUE(bus.started_by_bus().empty()) << "the bus started a keyboard";
    }
}

// onboard of this user's running for another session holds onboard's name on that session's
// bus only: the keyboard started here is this program's own, placed where the windows leave it
// room (the place they are laid out by), hidden with its own × when its bus says so, and
// ended with the program's keyboards; the other session's is left running.
TEST_F(KeyboardBus, AnotherSessionsKeyboardLeavesTheOneStartedHereItsOwn)
{
    const test_support::PrivateSessionBus others(false);
    const test_support::PrivateSessionBus bus;
    if (!bus.up() || !others.up())
        GTEST_SKIP() << "dbus-daemon is missing (scripts/deps.sh installs it)";
    const OnboardOnBus keyboard(program_);
    const OnboardOnBus::Report other = keyboard.start_in_another_session(others);
    script_.reset();
    gui::install_backend(std::make_unique<ScreenBackend>(gui::Geometry{0, 0, 1366, 768}));
    struct Uninstall {
        ~Uninstall() { gui::install_backend(nullptr); }
    } uninstall;
    ASSERT_TRUE(app::start_keyboard(0));
    const OnboardOnBus::Report ours = keyboard.report();
    ASSERT_GT(ours.pid, 0);
    EXPECT_NE(ours.pid, other.pid);
    EXPECT_FALSE(ours.args.empty()) << "started without a place";
    EXPECT_GT(gui::keyboard_area().height, 0) << "the windows are not laid out by the keyboard started here";
    // Hidden with its own ×: asked on the bus before a box takes its room, and ended.
    keyboard.hide();
    osnovka::C__PORUKA("Snimljeno", "PORUKA");
    EXPECT_FALSE(OnboardOnBus::runs(ours.pid)) << "the hidden keyboard runs on";
    EXPECT_EQ(gui::keyboard_area().height, 0) << "the hidden keyboard still takes room";
    keyboard.show();
    app::end_started_keyboards();
    EXPECT_TRUE(OnboardOnBus::runs(other.pid)) << "the other session's keyboard was ended";
    OnboardOnBus::end_in_another_session(other.pid);
    EXPECT_TRUE(bus.started_by_bus().empty()) << "the bus started a keyboard";
}

} // namespace
