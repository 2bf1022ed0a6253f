#pragma once
// Window geometry kept per window key in section [PROZORI] of OSNOVKA.INI as
// "width,height,x,y".
#include <array>
#include <string>

#include "platform/gui/dialog.h"

namespace osnovkax {

// {width, height, x, y} of the free desktop area kept for the window key: the stored
// geometry, made no larger than the screen's free area and moved inside it; without a
// valid stored one, the whole free area, which is stored (where there is no screen: the
// default size at 0, 0, not stored). The family ("EXPRESSCRT") is not used.
std::array<int, 4> APP__WIN__CREATE(const std::string& family, const std::string& key, int default_width = 1350,
                                    int default_height = 720);

// Places the dialog window again at the geometry APP__WIN__CREATE gives for the key
// (with the given default size).
void APP__WIN__REPLACE(gui::Window dialog, const std::string& key, int width = 1350, int height = 720);

} // namespace osnovkax
