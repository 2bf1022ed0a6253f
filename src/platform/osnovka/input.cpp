/*
 * Builds a gui::Box from the arguments, shows it with gui::show_box, and turns the answer into an
 * optional text. The keyboard start that set_keyboard_start keeps in the process state goes on the
 * box only when the caller asks for it.
 */
#include "platform/osnovka/input.h"

#include "platform/gui/boxes.h"
#include "platform/osnovka/process.h"

namespace osnovka {

std::optional<std::string> ask_input(const std::string& prompt, const std::string& title,
                                     const std::string& initial, bool masked, std::size_t width, bool keyboard)
{
    gui::Box box;
    box.kind = masked ? gui::BoxKind::Password : gui::BoxKind::Input;
    box.lines = gui::split_message(prompt);
    box.title = title;
    box.initial_text = initial;
    box.masked = masked;
    box.width = width;
    // Read at each call, so a start set later reaches every box asked after it.
    if (keyboard)
        box.keyboard = proc().keyboard_start;
    gui::BoxAnswer answer = gui::show_box(box);
    if (answer.cancelled)
        return std::nullopt;
    return std::move(answer.text);
}

void set_keyboard_start(std::function<void()> start)
{
    proc().keyboard_start = std::move(start);
}

} // namespace osnovka
