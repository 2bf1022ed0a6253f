#pragma once
// The rows of buttons of the folder and transfer windows, in text cells of their
// 11-point font: high enough for a finger (45 px and more) and a little apart. The
// buttons themselves and the dialog run come from the screens' kit (src/screens/).

namespace transfer {

constexpr double kRowHeight = 2.1;
constexpr double kRowPitch = 2.3;

} // namespace transfer
