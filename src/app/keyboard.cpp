#include "app/keyboard.h"

#include <string>

#include "platform/osnovka/folders.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/program.h"
#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/process.h"

namespace app {

namespace {

const char* const kKeyboard = "FreeVK.exe";

std::string keyboard_program()
{
    return (osnovka::program_folder() / kKeyboard).string();
}

} // namespace

bool XRUN___STOP()
{
    return !osnovka::ISAPPRUNNING(keyboard_program());
}

void TASTATURA()
{
    const std::string program = keyboard_program();
    if (!rt::FILE_EXISTS(program)) {
        osnovka::C__GRESKA(std::string("Nema Tastature: ") + kKeyboard, "STOP");
        return;
    }
    if (!XRUN___STOP())
        return;
    if (!rt::RUN_PROGRAM(program, {}, false).started)
        osnovka::C__GRESKA(std::string("Nema Tastature: ") + kKeyboard + ";" + rt::last_error(), "STOP");
}

} // namespace app
