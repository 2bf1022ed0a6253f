#pragma once
// Qt key events as the pack's key codes (gui/keys.h).
#include <QKeyEvent>

namespace gui_qt {

// 0 when the key has no code (a lone modifier).
int key_code(const QKeyEvent& event);

} // namespace gui_qt
