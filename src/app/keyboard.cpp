#include "app/keyboard.h"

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

} // namespace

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
    if (osnovka::ISAPPRUNNING(program))
        return true;
    const rt::RunResult run = rt::RUN_PROGRAM(found, {}, false);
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
        if (ended < 0 || waited >= wait_ms)
            return true;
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
