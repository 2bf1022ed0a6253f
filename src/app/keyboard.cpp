#include "app/keyboard.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/osnovka/checked_program.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/program.h"
#include "platform/osnovka/settings.h"
#include "platform/osnovka/trusted_files.h"
#include "runtime/error.h"
#include "runtime/process.h"

namespace app {

namespace {

// The keyboard program as the library's settings name it.
std::string keyboard_program()
{
    return osnovka::read_settings().keyboard;
}

std::string shown_name(const std::string& program)
{
    return std::filesystem::path(program).filename().string();
}

// A dialog's geometry holds its frame's corner and its inside's size: its title bar is
// counted in by this much.
constexpr int kTitleBar = 40;
// The least room the keyboard is put in: lower or narrower, its keys are too small.
constexpr int kLeastHeight = 180;
constexpr int kLeastWidth = 400;

bool overlap(const gui::Geometry& a, const gui::Geometry& b)
{
    return a.width > 0 && a.height > 0 && b.width > 0 && b.height > 0 && a.x < b.x + b.width &&
           b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool same_place(const gui::Geometry& a, const gui::Geometry& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Where the keyboard goes beside `dialog`, where the screen has room for it there.
std::optional<gui::Geometry> beside(const gui::Geometry& screen, const gui::Geometry& dialog)
{
    const int bottom = screen.y + screen.height;
    const int height = screen.height / 3;
    const int below = bottom - (dialog.y + dialog.height + kTitleBar);
    if (below >= kLeastHeight) {
        const int h = std::min(height, below);
        return gui::Geometry{screen.x, bottom - h, screen.width, h};
    }
    const int above = dialog.y - screen.y;
    if (above >= kLeastHeight)
        return gui::Geometry{screen.x, screen.y, screen.width, std::min(height, above)};
    const int right = screen.x + screen.width - (dialog.x + dialog.width);
    const int left = dialog.x - screen.x;
    if (std::max(left, right) >= kLeastWidth) {
        const int x = right >= left ? dialog.x + dialog.width : screen.x;
        return gui::Geometry{x, bottom - height, std::max(left, right), height};
    }
    return std::nullopt;
}

// The lowest band `height` high across `screen` that covers neither `a` nor `b`: one
// that stands right above or right below one of them (a size of 0: nothing to keep).
std::optional<gui::Geometry> band_between(const gui::Geometry& screen, int height, const gui::Geometry& a,
                                          const gui::Geometry& b)
{
    std::optional<gui::Geometry> lowest;
    for (const gui::Geometry& kept : {a, b}) {
        if (kept.width <= 0 || kept.height <= 0)
            continue;
        for (const int y : {kept.y - height, kept.y + kept.height}) {
            const gui::Geometry band{screen.x, y, screen.width, height};
            if (y < screen.y || y + height > screen.y + screen.height || overlap(band, a) || overlap(band, b))
                continue;
            if (!lowest || y > lowest->y)
                lowest = band;
        }
    }
    return lowest;
}

// Debian's keyboard: started again, it shows the one that runs (on the session bus)
// and ends.
bool is_onboard(const std::string& program)
{
    return std::filesystem::path(program).filename() == "onboard";
}

// A keyboard this program started and the place it was started for.
struct StartedKeyboard {
    pid_t pid = 0;
    gui::Geometry place{};
};

struct StartedKeyboards {
    std::vector<StartedKeyboard> keyboards;
    pid_t owner = 0;        // the process that started them (a forked child starts anew)
    bool ended_at_exit = false;
};

StartedKeyboards& started()
{
    static StartedKeyboards s;
    if (s.owner != ::getpid()) {
        s.keyboards.clear();
        s.owner = ::getpid();
    }
    return s;
}

// Forgets the started keyboards that have ended, reaping them. A child of ours that has
// ended stays a zombie until reaped here, so a number in the list is never another
// program's.
void forget_ended()
{
    std::vector<StartedKeyboard>& k = started().keyboards;
    k.erase(std::remove_if(k.begin(), k.end(),
                           [](const StartedKeyboard& s) { return ::waitpid(s.pid, nullptr, WNOHANG) != 0; }),
            k.end());
}

// Asks a started keyboard to end and waits until it has; one that does not end in a
// few seconds is killed.
void end_keyboard(pid_t pid)
{
    ::kill(pid, SIGTERM);
    for (int waited = 0; waited < 3000; waited += 20) {
        if (::waitpid(pid, nullptr, WNOHANG) != 0)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

void remember_started(pid_t pid, const gui::Geometry& place)
{
    StartedKeyboards& s = started();
    s.keyboards.push_back(StartedKeyboard{pid, place});
    if (!s.ended_at_exit)
        s.ended_at_exit = std::atexit(end_started_keyboards) == 0;
}

enum class Running {
    No,          // not running: started
    ShowAgain,   // onboard runs: started again, it shows the running one
    Leave,       // another program runs: not started a second time
};

// Whether the keyboard runs and what showing it takes. A keyboard this program started
// for another place than `place` is ended, to start anew there.
Running keyboard_running(const std::string& program, const std::string& found, const gui::Geometry& place)
{
    forget_ended();
    if (!osnovka::ISAPPRUNNING(program))
        return Running::No;
    if (!is_onboard(found))
        return Running::Leave;
    std::vector<StartedKeyboard>& ours = started().keyboards;
    const auto elsewhere = std::stable_partition(ours.begin(), ours.end(), [&place](const StartedKeyboard& k) {
        return same_place(k.place, place);
    });
    if (elsewhere == ours.end())
        return Running::ShowAgain;
    std::for_each(elsewhere, ours.end(), [](const StartedKeyboard& k) { end_keyboard(k.pid); });
    ours.erase(elsewhere, ours.end());
    return osnovka::ISAPPRUNNING(program) ? Running::ShowAgain : Running::No;
}

// The keyboard is up for the window typed into now: the keys go into its field, and
// once it closes the keyboards this program started end with it, so none stays over the
// window then on top. A keyboard started elsewhere is left as it is.
void serve_typing_window()
{
    gui::focus_typing_field();
    gui::when_typing_window_closes([] { end_started_keyboards(); });
}

} // namespace

void end_started_keyboards()
{
    forget_ended();
    for (const StartedKeyboard& k : started().keyboards)
        end_keyboard(k.pid);
    started().keyboards.clear();
}

gui::Geometry keyboard_place(const gui::Geometry& screen, const gui::Geometry& dialog, const gui::Geometry& field,
                             const gui::Geometry& way_out)
{
    if (screen.width <= 0 || screen.height <= 0)
        return gui::Geometry{};
    const int bottom = screen.y + screen.height;
    const int height = screen.height / 3;
    const gui::Geometry across_bottom{screen.x, bottom - height, screen.width, height};
    if (dialog.width <= 0 || dialog.height <= 0)
        return across_bottom;
    if (const std::optional<gui::Geometry> place = beside(screen, dialog))
        return *place;
    const gui::Geometry across_top{screen.x, screen.y, screen.width, height};
    for (const gui::Geometry& place : {across_bottom, across_top})
        if (!overlap(place, field) && !overlap(place, way_out))
            return place;
    if (const std::optional<gui::Geometry> place = band_between(screen, height, field, way_out))
        return *place;
    if (overlap(across_bottom, field) && !overlap(across_top, field))
        return across_top;
    return across_bottom;
}

BoxAndKeyboard keyboard_place_for_box(const gui::Geometry& screen, const gui::Geometry& box)
{
    BoxAndKeyboard placed{box, keyboard_place(screen, box)};
    if (screen.width <= 0 || screen.height <= 0 || box.width <= 0 || box.height <= 0 || beside(screen, box))
        return placed;
    const int framed = box.height + kTitleBar;
    const int h = std::min(screen.height / 3, screen.height - framed);
    if (h < kLeastHeight)
        return placed;   // a box this high leaves no room even at the screen's top
    placed.keyboard = gui::Geometry{screen.x, screen.y + screen.height - h, screen.width, h};
    placed.box.y = std::min(box.y, placed.keyboard.y - framed);
    return placed;
}

gui::Geometry keyboard_dock()
{
    const gui::Geometry screen = gui::desktop_free_area();
    const gui::TypingPlace typing = gui::typing_place();
    if (!typing.box)
        return keyboard_place(screen, typing.window, typing.field, typing.way_out);
    const BoxAndKeyboard placed = keyboard_place_for_box(screen, typing.window);
    if (!same_place(placed.box, typing.window))
        gui::move_open_box(placed.box.x, placed.box.y);
    return placed.keyboard;
}

std::vector<std::string> keyboard_arguments(const std::string& program, const gui::Geometry& place)
{
    if (!is_onboard(program) || place.width <= 0 || place.height <= 0)
        return {};
    return {"-x", std::to_string(place.x), "-y", std::to_string(place.y), "-s",
            std::to_string(place.width) + "x" + std::to_string(place.height)};
}

bool XRUN___STOP()
{
    return !osnovka::ISAPPRUNNING(keyboard_program());
}

void TASTATURA()
{
    start_keyboard(1500);
}

bool start_keyboard(int wait_ms)
{
    // An OSNOVKA.INI that does not count names no keyboard: the default one (ini.h).
    const std::string program = osnovka::read_settings().keyboard;
    const std::string found = osnovka::FIND_PROGRAM(program);
    if (found.empty()) {
        osnovka::C__GRESKA("Nema Tastature: " + shown_name(program), "STOP");
        return false;
    }
    const gui::Geometry place = keyboard_dock();
    const Running running = keyboard_running(program, found, place);
    if (running == Running::Leave) {
        serve_typing_window();
        return true;
    }
    // Started from the file as judged: one other users could have put or changed is refused.
    const osnovka::CheckedStart start = osnovka::RUN_CHECKED_PROGRAM(found, keyboard_arguments(found, place), false);
    if (start.outcome == osnovka::ProgramStart::Refused) {
        osnovka::untrusted_file_box("Tastatura nije pokrenuta:;" + shown_name(program), start.refused);
        return false;
    }
    if (start.outcome != osnovka::ProgramStart::Started) {
        const std::string why = start.outcome == osnovka::ProgramStart::Failed ? ";" + rt::last_error() : "";
        osnovka::C__GRESKA("Nema Tastature: " + shown_name(program) + why, "STOP");
        return false;
    }
    const rt::RunResult& run = start.run;
    // A keyboard shows itself and stays; one that cannot (no display, no session bus)
    // ends at once. onboard started again shows the running one and ends.
    int status = 0;
    for (int waited = 0;; waited += 20) {
        const pid_t ended = ::waitpid(run.pid, &status, WNOHANG);
        if (ended == run.pid)
            break;
        if (ended < 0 || waited >= wait_ms) {
            remember_started(run.pid, place);
            serve_typing_window();
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (running == Running::ShowAgain && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        serve_typing_window();
        return true;
    }
    const std::string how = WIFEXITED(status) ? "je završila rad odmah po pokretanju (kod "
                                                    + std::to_string(WEXITSTATUS(status)) + ")"
                                              : "je prekinuta odmah po pokretanju";
    osnovka::C__GRESKA("Tastatura se nije pokrenula: " + shown_name(program) + ";Tastatura " + how
                           + ";Proverite da li radi grafička sesija (ekran i D-Bus)",
                       "STOP");
    return false;
}

} // namespace app
