#include "app/keyboard.h"

#include <string>

#include "platform/osnovka/folders.h"
#include "platform/osnovka/messages.h"
#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/process.h"

namespace app {

namespace {

const char* const kKeyboard = "FreeVK.exe";

} // namespace

bool XRUN___STOP()
{
    return !rt::PROGRAM_IS_RUNNING(kKeyboard);
}

void TASTATURA()
{
    const std::string program = (osnovka::program_folder() / kKeyboard).string();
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
