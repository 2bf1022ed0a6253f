// Whether onboard's own × has hidden the keyboard is asked on the session bus before a box
// takes its room, and only of the keyboard this program started: never of onboard's bus
// name, which the bus answers while nobody holds it by starting a keyboard of its own (one
// that covers every window after and outlives the program). A bus of the test's own whose
// activation file only records being started tells whether the bus ever started one.
// (The keyboard this program started, asked on the bus: keyboard_place_test.)
#include <gtest/gtest.h>

#include <filesystem>

#include "app/keyboard.h"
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

} // namespace
