/*
 * Makes fonts, centres windows and swaps the current window.
 */
#include "platform/osnovka/window.h"

#include <algorithm>

#include "platform/osnovka/process.h"

namespace osnovka {

gui::Font FONT_CODEPAGE(int size, const std::string& face, int charset, bool bold)
{
    return gui::Font(face, size, bold, charset);
}

std::array<int, 2> GORELEVOPOS(const std::array<int, 2>& size, const std::array<int, 2>& desktop_size,
                               const std::array<int, 2>& desktop_pos)
{
    // Half the spare room: 800x600 on 1920x1080 at 0,0 gives 560,240; a larger window gets 0, not
    // a negative offset.
    int x = desktop_pos[0] + std::max(0, (desktop_size[0] - size[0]) / 2);
    int y = desktop_pos[1] + std::max(0, (desktop_size[1] - size[1]) / 2);
    return {x, y};
}

gui::Window SETAPPWINDOW(gui::Window window)
{
    // Read before the new serial is stored, so the old window is what comes back.
    gui::Window previous{proc().app_window};
    proc().app_window = window.serial;
    return previous;
}

} // namespace osnovka
