#pragma once
// The extended base library's process object.
#include <string>

namespace osnovkax {

struct Process {
    int browser_colors = 0;   // BROWSER_COLOR: the colour scheme of the next table view
};

Process& proc();

} // namespace osnovkax
