#include "platform/osnovka/program.h"

#include <sodium.h>

#include "platform/gui/boxes.h"
#include "platform/osnovka/temp.h"
#include "runtime/errhandler.h"

namespace osnovka {

namespace {

// The runtime's own box: one OK button, error icon; only CR and LF break lines.
void runtime_msgbox(const std::string& text, const std::string& title)
{
    gui::Box box;
    box.kind = gui::BoxKind::RuntimeMessage;
    box.title = title;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            box.lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    box.lines.push_back(line);
    gui::show_box(box);
}

} // namespace

void QUIT_QUIT()
{
    throw QuitProgram(0);
}

bool XRUN_STOP()
{
    rt::set_runtime_msgbox_handler(runtime_msgbox);
    tmp_folder();
    return sodium_init() >= 0;
}

void XRUN_END()
{
    remove_tmp_folder();
}

} // namespace osnovka
