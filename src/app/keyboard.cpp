#include "app/keyboard.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <sys/wait.h>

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

} // namespace

gui::Geometry keyboard_place(const gui::Geometry& screen, const gui::Geometry& dialog, const gui::Geometry& field)
{
    if (screen.width <= 0 || screen.height <= 0)
        return gui::Geometry{};
    const int bottom = screen.y + screen.height;
    const int height = screen.height / 3;
    const gui::Geometry across_bottom{screen.x, bottom - height, screen.width, height};
    if (dialog.width <= 0 || dialog.height <= 0)
        return across_bottom;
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
    const gui::Geometry across_top{screen.x, screen.y, screen.width, height};
    if (overlap(across_bottom, field) && !overlap(across_top, field))
        return across_top;
    return across_bottom;
}

gui::Geometry keyboard_dock()
{
    return keyboard_place(gui::desktop_free_area(), gui::window_geometry(gui::current_window()),
                          gui::typing_field_geometry());
}

std::vector<std::string> keyboard_arguments(const std::string& program, const gui::Geometry& place)
{
    if (std::filesystem::path(program).filename() != "onboard" || place.width <= 0 || place.height <= 0)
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
    const osnovka::Settings settings = osnovka::read_settings();
    const std::string program = settings.keyboard;
    if (!settings.keyboard_refused.empty()) {
        osnovka::untrusted_file_box("Tastatura nije pokrenuta:;" + shown_name(program), settings.keyboard_refused);
        return false;
    }
    const std::string found = osnovka::FIND_PROGRAM(program);
    if (found.empty()) {
        osnovka::C__GRESKA("Nema Tastature: " + shown_name(program), "STOP");
        return false;
    }
    if (osnovka::ISAPPRUNNING(program)) {
        gui::focus_typing_field();
        return true;
    }
    // Started from the file as judged: one other users could have put or changed is refused.
    const osnovka::CheckedFile file = osnovka::check_file(found);
    if (!file.counts()) {
        if (file.present())
            osnovka::untrusted_file_box("Tastatura nije pokrenuta:;" + shown_name(program), file.refused());
        else
            osnovka::C__GRESKA("Nema Tastature: " + shown_name(program), "STOP");
        return false;
    }
    const rt::RunResult run = rt::RUN_OPENED_PROGRAM(file.fd(), found, keyboard_arguments(found, keyboard_dock()), false);
    if (!run.started) {
        osnovka::C__GRESKA("Nema Tastature: " + shown_name(program) + ";" + rt::last_error(), "STOP");
        return false;
    }
    // A keyboard shows itself and stays; one that cannot (no display, no session bus)
    // ends at once.
    int status = 0;
    for (int waited = 0;; waited += 20) {
        const pid_t ended = ::waitpid(run.pid, &status, WNOHANG);
        if (ended == run.pid)
            break;
        if (ended < 0 || waited >= wait_ms) {
            gui::focus_typing_field();
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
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
