#include "platform/osnovka/input.h"

#include "platform/gui/boxes.h"

namespace osnovka {

std::optional<std::string> ask_input(const std::string& prompt, const std::string& title,
                                     const std::string& initial, bool masked, std::size_t width)
{
    gui::Box box;
    box.kind = masked ? gui::BoxKind::Password : gui::BoxKind::Input;
    box.lines = gui::split_message(prompt);
    box.title = title;
    box.initial_text = initial;
    box.masked = masked;
    box.width = width;
    gui::BoxAnswer answer = gui::show_box(box);
    if (answer.cancelled)
        return std::nullopt;
    return std::move(answer.text);
}

} // namespace osnovka
