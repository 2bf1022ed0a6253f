#include "platform/osnovkax/geometry.h"

#include <algorithm>
#include <optional>
#include <sstream>

#include "platform/osnovka/ini.h"
#include "runtime/text.h"

namespace osnovkax {

namespace {

// The stored geometry of a key, when it is four numbers with a positive size.
std::optional<std::array<int, 4>> stored(const std::string& key)
{
    std::string text = rt::as_text(osnovka::INI_READ("C", "PROZORI", key));
    std::array<int, 4> g{};
    std::istringstream in(text);
    char comma = 0;
    if (!(in >> g[0] >> comma >> g[1] >> comma >> g[2] >> comma >> g[3]) || g[0] <= 0 || g[1] <= 0)
        return std::nullopt;
    return g;
}

// Kept where this user may store it: the program goes on without it where the settings are root's own.
void store(const std::string& key, const std::array<int, 4>& g)
{
    osnovka::keep_setting("C", "PROZORI", key,
                       std::to_string(g[0]) + "," + std::to_string(g[1]) + "," + std::to_string(g[2]) + ","
                           + std::to_string(g[3]));
}

} // namespace

std::array<int, 4> APP__WIN__CREATE(const std::string&, const std::string& key, int default_width,
                                    int default_height)
{
    const gui::Geometry free = gui::desktop_free_area();
    const bool screen = free.width > 0 && free.height > 0;
    std::array<int, 4> g{default_width, default_height, 0, 0};
    const std::optional<std::array<int, 4>> kept = stored(key);
    if (kept)
        g = *kept;
    else if (screen)
        g = {free.width, free.height, free.x, free.y};
    if (!kept && screen)
        store(key, g);   // a run without a screen keeps nothing: the next windowed start takes its screen
    if (screen) {
        // A window kept on a larger screen would be cut off here.
        g[0] = std::min(g[0], free.width);
        g[1] = std::min(g[1], free.height);
        g[2] = std::clamp(g[2], free.x, free.x + free.width - g[0]);
        g[3] = std::clamp(g[3], free.y, free.y + free.height - g[1]);
    }
    return g;
}

void APP__WIN__REPLACE(gui::Window dialog, const std::string& key, int width, int height)
{
    const std::array<int, 4> g = APP__WIN__CREATE("EXPRESSCRT", key, width, height);
    gui::set_window_geometry(dialog, gui::Geometry{g[2], g[3], g[0], g[1]});
}

} // namespace osnovkax
