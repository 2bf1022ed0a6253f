#pragma once
// Window geometry kept per window key in section [PROZORI] of OSNOVKA.INI as
// "width,height,x,y".
#include <array>
#include <string>

#include "platform/gui/dialog.h"

namespace osnovkax {

// {width, height, x, y} stored for the window key; the default size at 0, 0 (and
// stored) when nothing valid is stored. The family ("EXPRESSCRT") is not used.
std::array<int, 4> APP__WIN__CREATE(const std::string& family, const std::string& key, int default_width = 1350,
                                    int default_height = 720);

// Places the dialog window again at the geometry stored for the key (the given
// size when none) and stores it.
void APP__WIN__REPLACE(gui::Window dialog, const std::string& key, int width = 1350, int height = 720);

} // namespace osnovkax
