#include "app/keyboard.h"

#include <filesystem>
#include <string>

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
    const osnovka::Settings settings = osnovka::read_settings();
    const std::string program = settings.keyboard;
    if (!settings.keyboard_refused.empty()) {
        osnovka::untrusted_file_box("Tastatura nije pokrenuta:;" + shown_name(program), settings.keyboard_refused);
        return;
    }
    const std::string found = osnovka::FIND_PROGRAM(program);
    if (found.empty()) {
        osnovka::C__GRESKA("Nema Tastature: " + shown_name(program), "STOP");
        return;
    }
    if (osnovka::ISAPPRUNNING(program))
        return;
    if (!rt::RUN_PROGRAM(found, {}, false).started)
        osnovka::C__GRESKA("Nema Tastature: " + shown_name(program) + ";" + rt::last_error(), "STOP");
}

} // namespace app
