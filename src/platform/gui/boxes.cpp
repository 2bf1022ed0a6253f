// show_box hands a box to the installed backend; split_message cuts a message text
// into its lines.
#include "platform/gui/boxes.h"

#include <thread>

#include "platform/gui/backend.h"
#include "platform/gui/dialog.h"
#include "platform/gui/pack.h"
#include "runtime/busy_wait.h"

namespace gui {

namespace {

// Counts the box among the open ones while it is shown, also when an error ends it.
struct OpenBox {
    OpenBox() { ++pack().open_boxes; }
    ~OpenBox()
    {
        --pack().open_boxes;
        typing_window_may_have_closed();
    }
    OpenBox(const OpenBox&) = delete;
    OpenBox& operator=(const OpenBox&) = delete;
};

} // namespace

BoxAnswer show_box(const Box& box)
{
    window_lays_out();
    const OpenBox open;
    return current_backend().show_box(box);
}

bool show_wait_box(const Box& box, const std::function<bool()>& poll)
{
    window_lays_out();
    const OpenBox open;
    return current_backend().wait_box(box, poll);
}

bool Backend::wait_box(const Box&, const std::function<bool()>& poll)
{
    while (!poll())
        std::this_thread::sleep_for(rt::kBusyPause);
    return true;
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
