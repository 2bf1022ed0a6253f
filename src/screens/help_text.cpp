// The help windows of the screens.
#include "screens/help_text.h"

#include "platform/gui/dialog.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/window.h"
#include "platform/osnovkax/textwindow.h"
#include "runtime/files.h"

namespace screens {

std::string help_file_text(const std::vector<std::string>& lines)
{
    std::string text;
    // Each line, the last one included, gets CR LF. An empty list gives an empty text.
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

void SHOW_HELP(const std::vector<std::string>& lines, const std::string& title, const std::string& heading)
{
    const std::string file = osnovkax::CTXT();
    // A write that fails shows the file name and rt::last_error() in the error box, then returns
    // before the text window opens or waiting keystrokes are dropped.
    if (!rt::MEMOWRIT(file, help_file_text(lines))) {
        osnovka::C__GRESKA("Uputstvo nije zapisano:;" + file + ";" + rt::last_error(), "STOP");
        return;
    }
    osnovkax::C_EDIT(file, title, heading, osnovka::FONT_CODEPAGE(10, "Consolas", 238, false));
    gui::CLEAR_TYPEAHEAD();
}

} // namespace screens
