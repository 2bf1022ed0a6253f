// show_box hands a box to the installed backend; split_message cuts a message text
// into its lines.
#include "platform/gui/boxes.h"

#include "platform/gui/backend.h"

namespace gui {

BoxAnswer show_box(const Box& box)
{
    return current_backend().show_box(box);
}

BoxAnswer acknowledged()
{
    return BoxAnswer{1, true, false, ""};
}

std::vector<std::string> split_message(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == ';' || c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c == '\r') {
            lines.push_back(line);
            line.clear();
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    lines.push_back(line);
    return lines;
}

} // namespace gui
