// Where the on-screen keyboard is docked: beside the open dialog, never over it, and how
// onboard is told so when it starts.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/keyboard.h"
#include "platform/gui/backend.h"
#include "platform/gui/boxes.h"
#include "platform/gui/screen_backend.h"
#include "platform/osnovka/ini.h"
#include "platform/osnovka/settings.h"
#include "runtime/process.h"
#include "support/app_fixture.h"
#include "support/keyboard_stand_in.h"
#include "support/onboard_on_bus.h"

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
        gui::Geometry way_out{};  // the dialog's button that closes it; a size of 0: none
    };
    // The card's EXIT at the right of its bottom row.
    const gui::Geometry exit{1200, 580, 166, 120};
    const Case cases[] = {
        {"no dialog: across the bottom", {}, {}, {0, 493, 1366, 247}},
        {"a box in the middle: below it", {483, 250, 400, 180}, {}, {0, 493, 1366, 247}},
        {"a box in the middle, its field typed into: below it", {483, 250, 400, 180}, {500, 400, 300, 30},
         {0, 493, 1366, 247}},
        {"a box low on the screen: above it", {483, 420, 400, 240}, {}, {0, 0, 1366, 247}},
        {"a box with just room below it for 40 px keys: the room below, lower", {483, 200, 400, 253}, {},
         {0, 493, 1366, 247}},
        {"a card at the left, full high: right of it", {0, 0, 600, 740}, {}, {600, 493, 766, 247}},
        {"a card at the right, full high: left of it", {720, 0, 646, 740}, {}, {0, 493, 720, 247}},
        {"a full card, no field typed into yet: at the bottom", card, {}, {0, 493, 1366, 247}},
        {"a full card, a field high on it: at the bottom", card, {300, 120, 400, 30}, {0, 493, 1366, 247}},
        {"a full card, a field low on it: at the top", card, {300, 600, 400, 30}, {0, 0, 1366, 247}},
        {"a full card, a field just reaching into the bottom band: at the top", card, {300, 470, 400, 30},
         {0, 0, 1366, 247}},
        {"a full card, a field as high as the screen: at the bottom", card, {300, 10, 400, 720},
         {0, 493, 1366, 247}},
        {"a full card and its EXIT, no field typed into yet: at the top", card, {}, {0, 0, 1366, 247}, exit},
        {"a full card and its EXIT, a field low on it: at the top", card, {300, 470, 400, 30}, {0, 0, 1366, 247},
         exit},
        {"a full card and its EXIT, a field high on it: right above EXIT", card, {300, 120, 400, 30},
         {0, 333, 1366, 247}, exit},
        {"a full card and its EXIT, a tall field high on it: right above EXIT", card, {300, 40, 400, 200},
         {0, 333, 1366, 247}, exit},
        {"a full card and its EXIT, no room between them: at the bottom left of EXIT, both in view", card,
         {300, 200, 400, 150}, {0, 493, 1196, 247}, exit},
        {"a full card and its EXIT, no room between them nor left of EXIT: at the bottom, the field in view", card,
         {300, 200, 400, 150}, {0, 493, 1366, 247}, {700, 520, 120, 120}},
    };
    // Beside a card that leaves less than 720 px (the keys 40 px wide), the keyboard is not
    // squeezed in: it goes across the screen, clear of the field, the way out and the
    // field typed into next where a band is, else of the first two.
    const gui::Geometry machines{0, 0, 860, 700}, card_exit{700, 640, 120, 50};
    const struct {
        const char* what;
        gui::Geometry field, next, keyboard;
    } narrow[] = {
        {"a field high, the next below it: right under the next", {20, 60, 400, 24}, {20, 110, 400, 24},
         {0, 393, 1366, 247}},
        {"a field high, the next low: between them", {20, 60, 400, 24}, {20, 600, 400, 24}, {0, 353, 1366, 247}},
        {"a field low: at the top", {20, 560, 400, 24}, {20, 600, 400, 24}, {0, 0, 1366, 247}},
        {"no room clear of a tall next: clear of the field and the way out", {20, 60, 400, 24}, {20, 300, 400, 100},
         {0, 393, 1366, 247}},
    };
    for (const auto& c : narrow) {
        SCOPED_TRACE(c.what);
        const gui::Geometry k = app::keyboard_place(kScreen, machines, c.field, card_exit, c.next);
        EXPECT_EQ(text(k), text(c.keyboard));
        EXPECT_GE(k.width, 720) << "keys narrower than 40 px";
        EXPECT_FALSE(overlap(k, c.field) || overlap(k, card_exit)) << text(k);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const gui::Geometry k = app::keyboard_place(kScreen, c.dialog, c.field, c.way_out);
        EXPECT_EQ(text(k), text(c.keyboard));

        // Its frame's title bar counted in, a dialog with room beside it keeps all of itself.
        const gui::Geometry framed{c.dialog.x, c.dialog.y, c.dialog.width, c.dialog.height + 40};
        EXPECT_FALSE(c.dialog.width > 0 && c.dialog.width < kScreen.width && overlap(k, framed)) << text(k);
        EXPECT_TRUE(k.x >= 0 && k.y >= 0 && k.x + k.width <= kScreen.width && k.y + k.height <= kScreen.height);
    }
    // No screen (a run without windows): no place, the keyboard's own choice.
    EXPECT_EQ(app::keyboard_place({0, 0, 0, 0}, {}).width, 0);
}

// A full card with no room between its field and its EXIT, whose toolbar holds more buttons on
// EXIT's row (TASTATURA and the order change at its left): the keyboard beside EXIT leaves
// them in view too, in the widest stretch of the row they leave, where that stretch takes keys
// 40 px wide; else it goes beside EXIT alone, over them. It keeps a window frame's border
// (4 px) from the buttons beside it.
TEST(KeyboardPlace, BesideTheWayOutTheOtherButtonsOfItsRowStayInView)
{
    const gui::Geometry card{0, 0, 1366, 700}, field{300, 200, 400, 150}, exit{1200, 580, 166, 120};
    const gui::Geometry keys{0, 580, 166, 120}, order{166, 580, 166, 120};
    const struct {
        const char* what;
        std::vector<gui::Geometry> row;
        gui::Geometry keyboard;
    } cases[] = {
        {"two buttons at the left: between them and EXIT", {keys, order}, {336, 493, 860, 247}},
        {"the buttons in another order", {order, keys}, {336, 493, 860, 247}},
        {"a button in the middle: in the wider stretch left of it", {{900, 580, 166, 120}}, {0, 493, 896, 247}},
        {"buttons leaving no stretch 720 px wide: over them, beside EXIT", {keys, order, {700, 580, 166, 120}},
         {0, 493, 1196, 247}},
        {"none: beside EXIT", {}, {0, 493, 1196, 247}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const gui::Geometry k = app::keyboard_place(kScreen, card, field, exit, {}, {}, {}, c.row);
        EXPECT_EQ(text(k), text(c.keyboard));
        EXPECT_FALSE(overlap(k, field) || overlap(k, exit)) << text(k);
        EXPECT_GE(k.width, 720) << "keys narrower than 40 px";
    }
}

// A window with nothing to type into (the main window) has the keyboard beside it, else
// in the lowest band that covers none of what is tapped on it, else nowhere.
TEST(KeyboardPlace, OverAWindowWithNothingToTypeIntoTheKeyboardCoversNoneOfItsTaps)
{
    const gui::Geometry full{0, 0, 1366, 700};
    struct Case {
        const char* what;
        gui::Geometry dialog;
        std::vector<gui::Geometry> taps;
        std::optional<gui::Geometry> keyboard;
    };
    const Case cases[] = {
        {"a small window: below it, whatever is on it", {483, 100, 400, 200}, {{500, 150, 300, 60}},
         gui::Geometry{0, 493, 1366, 247}},
        {"a full window, buttons high on it: at the bottom", full, {{40, 300, 300, 60}, {400, 300, 300, 60}},
         gui::Geometry{0, 493, 1366, 247}},
        {"a full window, buttons low on it: right above them", full, {{40, 600, 300, 60}},
         gui::Geometry{0, 353, 1366, 247}},
        {"a full window, buttons at its top and bottom: right above the low ones", full,
         {{40, 50, 300, 60}, {40, 650, 300, 60}}, gui::Geometry{0, 403, 1366, 247}},
        {"a full window, buttons from its top to its bottom: nowhere", full,
         {{16, 180, 640, 60}, {16, 400, 640, 60}, {16, 672, 518, 66}, {670, 60, 648, 132}, {670, 470, 648, 132}},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<gui::Geometry> k = app::keyboard_place_clear_of(kScreen, c.dialog, c.taps);
        ASSERT_EQ(k.has_value(), c.keyboard.has_value()) << (k ? text(*k) : "none");
        if (!k)
            continue;
        EXPECT_EQ(text(*k), text(*c.keyboard));
        for (const gui::Geometry& tap : c.taps)
            EXPECT_FALSE(c.dialog.width >= kScreen.width && overlap(*k, tap)) << text(tap);
    }
    // No screen: no place, the keyboard's own choice.
    const std::optional<gui::Geometry> unknown = app::keyboard_place_clear_of({0, 0, 0, 0}, full, {});
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->width, 0);
}

// A box with room beside it stays where it is; one without is moved up just enough for
// the keyboard across the bottom, as far as the screen's top allows.
TEST(KeyboardPlace, ABoxWithoutRoomBesideItMovesUpOverTheKeyboard)
{
    struct Case {
        const char* what;
        gui::Geometry box;
        gui::Geometry moved;
        gui::Geometry keyboard;
    };
    const Case cases[] = {
        {"a small box in the middle: stays, the keyboard below it", {483, 250, 400, 180}, {483, 250, 400, 180},
         {0, 493, 1366, 247}},
        {"a box low on the screen: stays, the keyboard above it", {483, 420, 400, 240}, {483, 420, 400, 240},
         {0, 0, 1366, 247}},
        {"a wide box in the middle: moved up, the keyboard under it", {183, 150, 1000, 400}, {183, 53, 1000, 400},
         {0, 493, 1366, 247}},
        {"a box with 200 px below and above it, too low for 40 px keys: moved up, the keyboard under it",
         {483, 200, 400, 300}, {483, 153, 400, 300}, {0, 493, 1366, 247}},
        {"a box too high to move over 40 px keys: at the top, lower, the keyboard under it", {183, 140, 1000, 500},
         {183, 0, 1000, 453}, {0, 493, 1366, 247}},
        {"a box as high as the screen: the same", {183, 20, 1000, 700}, {183, 0, 1000, 453}, {0, 493, 1366, 247}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const app::BoxAndKeyboard placed = app::keyboard_place_for_box(kScreen, c.box);
        EXPECT_EQ(text(placed.box), text(c.moved));
        EXPECT_EQ(text(placed.keyboard), text(c.keyboard));
        const gui::Geometry framed{placed.box.x, placed.box.y, placed.box.width, placed.box.height + 40};
        EXPECT_FALSE(overlap(placed.keyboard, framed)) << text(placed.keyboard);
        EXPECT_GE(placed.keyboard.height, 247) << "keys lower than 40 px";
    }
}

// onboard's keys measured on the panel in bands of 189, 215 and 256 px stood 30-31, 34-36
// and 42-43 px high: the keys the model gives for those bands are within a pixel, and
// no place the keyboard is given, beside a window of any size and place on the screen,
// a moved box's included, makes them lower than 40 px.
TEST(KeyboardPlace, NoBandGivesKeysLowerThanAFinger)
{
    const struct {
        int band, lowest, highest;
    } measured[] = {{189, 30, 31}, {215, 34, 36}, {256, 42, 43}};
    for (const auto& m : measured) {
        EXPECT_GE(app::keyboard_key_height(m.band), m.lowest - 1) << m.band;
        EXPECT_LE(app::keyboard_key_height(m.band), m.highest + 1) << m.band;
    }
    EXPECT_GE(app::keyboard_key_height(app::keyboard_least_height()), 40);
    EXPECT_LT(app::keyboard_key_height(app::keyboard_least_height() - 2), 40);
    for (const gui::Geometry screen : {kScreen, gui::Geometry{0, 0, 1366, 768}, gui::Geometry{0, 0, 1024, 600}}) {
        for (int y = 0; y < screen.height; y += 20) {
            for (int height = 60; y + height <= screen.height; height += 40) {
                const gui::Geometry window{183, y, 1000, height};
                const std::string at = text(screen) + " window " + text(window);
                EXPECT_GE(app::keyboard_key_height(app::keyboard_place(screen, window).height), 40) << at;
                EXPECT_GE(app::keyboard_key_height(app::keyboard_place_for_box(screen, window).keyboard.height), 40)
                    << at;
                const gui::Geometry narrow{600, y, 300, height};
                EXPECT_GE(app::keyboard_key_height(app::keyboard_place(screen, narrow).height), 40) << at;
            }
        }
    }
}

TEST(KeyboardPlace, OnboardIsToldItsPlaceAndOtherKeyboardsNothing)
{
    const gui::Geometry place{0, 493, 1366, 247};
    const std::vector<std::string> docked = {"-x", "0", "-y", "493", "-s", "1366x247"};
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
    const app_test::KeyboardStandIn keyboard(program_);
    script_.reset();
    auto screen = std::make_unique<ScreenBackend>(kScreen);
    ScreenBackend* shown = screen.get();
    gui::install_backend(std::move(screen));
    EXPECT_TRUE(app::start_keyboard(0));
    const app_test::KeyboardStandIn::Report said = keyboard.report();
    EXPECT_EQ(said.args, "-x 0 -y 493 -s 1366x247");
    EXPECT_TRUE(shown->boxes.empty());
    ASSERT_GT(said.pid, 0);
    keyboard.end(said.pid);
}

// A screen on which a box asking for a text may be open: where it stands, its entry,
// and where it was moved to.
class BoxScreen : public ScreenBackend {
public:
    BoxScreen() : ScreenBackend(kScreen) {}
    bool open_box(gui::TypingPlace& place) override
    {
        if (box.width <= 0)
            return false;
        place.window = box;
        place.field = gui::Geometry{box.x + 24, box.y + box.height - 140, box.width - 48, 40};
        return true;
    }
    void move_open_box(int x, int y) override
    {
        box.x = x;
        box.y = y;
        ++moves;
    }
    gui::Geometry box{};   // a size of 0: none open
    int moves = 0;
};

bool gone(int pid)
{
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// onboard shows itself again when it runs hidden (closed with its own key) or was
// started elsewhere: a press starts it again, which shows the running one and ends,
// the running one going on. At the program's end the one it started ends, one started
// elsewhere is left.
TEST_F(KeyboardStart, ARunningOnboardIsShownAgainAndOnlyTheOneStartedHereEndsWithTheProgram)
{
    for (const bool started_here : {true, false}) {
        SCOPED_TRACE(started_here ? "started by the program, closed with its own key" : "started elsewhere");
        const fs::path folder = program_ / (started_here ? "here" : "elsewhere");
        fs::create_directories(folder);
        const app_test::KeyboardStandIn keyboard(folder);
        script_.reset();
        auto screen = std::make_unique<ScreenBackend>(kScreen);
        ScreenBackend* shown = screen.get();
        gui::install_backend(std::move(screen));
        if (started_here) {
            EXPECT_TRUE(app::start_keyboard(0));
        } else {
            ASSERT_TRUE(rt::RUN_PROGRAM(keyboard.program().string(), {}, false).started);
        }
        const app_test::KeyboardStandIn::Report first = keyboard.report();
        ASSERT_GT(first.pid, 0);
        // Started again, the stand-in shows the running one and ends at once: the press
        // returns once it has.
        for (int press = 1; press <= 2; ++press)
            EXPECT_TRUE(app::start_keyboard(600000));
        const std::vector<std::string> again = keyboard.shown_again();
        ASSERT_EQ(again.size(), 2u) << "each press shows the keyboard";
        for (const std::string& line : again)
            EXPECT_EQ(line.substr(line.rfind(" -x")), " -x 0 -y 493 -s 1366x247") << line;
        EXPECT_FALSE(gone(first.pid)) << "the running keyboard goes on";
        EXPECT_TRUE(shown->boxes.empty());

        app::end_started_keyboards();
        EXPECT_EQ(gone(first.pid), started_here);
        if (!gone(first.pid))
            keyboard.end(first.pid);
    }
}

// Started here for one place, onboard is started anew at the place a new box or field
// asks for; a box on a screen without room beside it moves up over the keyboard.
TEST_F(KeyboardStart, OnboardStartedHereMovesWithTheBoxItServes)
{
    const app_test::KeyboardStandIn keyboard(program_);
    script_.reset();
    auto screen = std::make_unique<BoxScreen>();
    BoxScreen* shown = screen.get();
    gui::install_backend(std::move(screen));
    EXPECT_TRUE(app::start_keyboard(0));
    const app_test::KeyboardStandIn::Report first = keyboard.report();
    EXPECT_EQ(first.args, "-x 0 -y 493 -s 1366x247");

    shown->box = gui::Geometry{483, 420, 400, 240};   // low on the screen: the keyboard goes above it
    EXPECT_TRUE(app::start_keyboard(0));
    ASSERT_TRUE(gone(first.pid)) << "the keyboard at the old place was ended";
    const app_test::KeyboardStandIn::Report second = keyboard.report();
    EXPECT_EQ(second.args, "-x 0 -y 0 -s 1366x247");
    EXPECT_EQ(shown->moves, 0);

    // A box too high for the keyboard above or below it, too wide beside it: moved up.
    shown->box = gui::Geometry{183, 150, 1000, 400};
    EXPECT_TRUE(app::start_keyboard(0));
    ASSERT_TRUE(gone(second.pid));
    const app_test::KeyboardStandIn::Report third = keyboard.report();
    EXPECT_EQ(third.args, "-x 0 -y 493 -s 1366x247");
    EXPECT_EQ(shown->moves, 1);
    EXPECT_EQ(text(shown->box), "183,53 1000x400");
    EXPECT_TRUE(keyboard.shown_again().empty());
    keyboard.end(third.pid);
}

// The program's end, by any of its ways out, ends the keyboard it started: a child
// process starts it, hands on its number and ends.
TEST_F(KeyboardStart, TheKeyboardStartedEndsWithTheProgram)
{
    const app_test::KeyboardStandIn keyboard(program_);
    script_.reset();
    gui::install_backend(std::make_unique<ScreenBackend>(kScreen));
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipe_fds[0]);
        int pid = 0;
        if (app::start_keyboard(0))
            pid = keyboard.report().pid;
        const bool written = ::write(pipe_fds[1], &pid, sizeof pid) == static_cast<ssize_t>(sizeof pid);
        std::exit(written ? 0 : 1);
    }
    ::close(pipe_fds[1]);
    int pid = 0;
    const bool read_it = ::read(pipe_fds[0], &pid, sizeof pid) == static_cast<ssize_t>(sizeof pid);
    ::close(pipe_fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(read_it);
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(gone(pid)) << "the keyboard outlived the program that started it";
    if (!gone(pid)) {
        ::kill(pid, SIGKILL);   // no longer this process's child: the system reaps it
    }
}

} // namespace

namespace {

} // namespace

// onboard hidden with its own × goes on running unseen (its bus says it is not visible): the
// next window or box takes the whole screen, and the keyboard is ended. One still shown keeps
// its place, and so does one where the environment names no session bus: none is asked then,
// not even one found elsewhere ($XDG_RUNTIME_DIR/bus), nor is one looked for. The message bus
// starts no keyboard for the question.
TEST_F(KeyboardStart, AWindowAfterOnboardWasHiddenWithItsOwnKeyTakesTheWholeScreen)
{
    const test_support::PrivateSessionBus bus;
    if (!bus.up())
        GTEST_SKIP() << "dbus-daemon is missing (scripts/deps.sh installs it)";
    struct Case {
        const char* name;
        bool hidden;
        bool bus_named;
        bool stays;
    };
    const Case cases[] = {
        {"shown", false, true, true},
        {"hidden with its ×", true, true, false},
        {"no session bus named", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = program_ / c.name;
        fs::create_directories(folder);
        const test_support::ScopedEnv named("DBUS_SESSION_BUS_ADDRESS", c.bus_named ? bus.address().c_str() : nullptr);
        const test_support::ScopedEnv found("XDG_RUNTIME_DIR", bus.runtime_folder().c_str());
        const test_support::OnboardOnBus keyboard(folder);
        script_.reset();
        auto screen = std::make_unique<ScreenBackend>(kScreen);
        ScreenBackend* shown = screen.get();
        gui::install_backend(std::move(screen));
        ASSERT_TRUE(app::start_keyboard(0));
        const test_support::OnboardOnBus::Report said = keyboard.report();
        ASSERT_GT(said.pid, 0);
        ASSERT_GT(gui::keyboard_area().height, 0);
        if (c.hidden)
            keyboard.hide();

        gui::show_box(gui::Box{.lines = {"Poruka"}, .title = "PORUKA"});
        ASSERT_EQ(shown->boxes.size(), 1U);
        EXPECT_EQ(gui::keyboard_area().height > 0, c.stays);
        EXPECT_EQ(gone(said.pid), !c.stays);
        app::end_started_keyboards();
        if (!gone(said.pid))
            keyboard.end(said.pid);
        gui::install_backend(nullptr);
    }
    EXPECT_TRUE(bus.started_by_bus().empty()) << "the bus started a keyboard";
}
