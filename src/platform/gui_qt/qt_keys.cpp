// Qt key events as the pack's key codes: characters by their code, other keys as
// 65536 + virtual-key code, Alt, Ctrl and Shift adding their flags.
#include "platform/gui_qt/qt_keys.h"

#include "platform/gui/keys.h"

namespace gui_qt {

namespace {

// Maps a Qt key to a virtual-key code, or 0 when it is not one of the keys listed. The F-key range
// relies on Qt numbering F1 to F24 consecutively, so Key_F3 gives VK_F1 + 2.
int virtual_key(int qt_key)
{
    if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F24)
        return gui::VK_F1 + (qt_key - Qt::Key_F1);
    switch (qt_key) {
    case Qt::Key_PageUp: return gui::VK_PRIOR;
    case Qt::Key_PageDown: return gui::VK_NEXT;
    case Qt::Key_End: return gui::VK_END;
    case Qt::Key_Home: return gui::VK_HOME;
    case Qt::Key_Left: return gui::VK_LEFT;
    case Qt::Key_Up: return gui::VK_UP;
    case Qt::Key_Right: return gui::VK_RIGHT;
    case Qt::Key_Down: return gui::VK_DOWN;
    case Qt::Key_Insert: return gui::VK_INSERT;
    case Qt::Key_Delete: return gui::VK_DELETE;
    default: return 0;
    }
}

// Returns a character code, or 0 when there is none. The event's text wins when its first
// character is printable (32 or above). Otherwise a key in the printable ASCII range is taken as
// its own code, since Qt numbers those keys by their ASCII value.
int character(int qt_key, const QString& text)
{
    switch (qt_key) {
    case Qt::Key_Escape: return gui::K_ESC;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return gui::K_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return gui::K_ENTER;
    case Qt::Key_Backspace: return gui::K_BS;
    default: break;
    }
    if (!text.isEmpty() && text[0].unicode() >= 32)
        return text[0].unicode();
    if (qt_key >= 32 && qt_key < 0x7F)
        return qt_key;
    return 0;
}

} // namespace

int key_code(const QKeyEvent& event)
{
    int key = event.key();
    Qt::KeyboardModifiers mods = event.modifiers();
    int code = 0;
    int vk = virtual_key(key);
    // Shift is added as a flag only for virtual keys. For characters it is already in the text:
    // Shift+a gives 'A'.
    if (vk) {
        code = gui::K_VK + vk;
        if (mods & Qt::ShiftModifier)
            code += gui::K_SHIFT_FLAG;
    } else {
        bool alt_or_ctrl = mods & (Qt::AltModifier | Qt::ControlModifier);
        // With Alt or Ctrl held, the text is dropped and the code comes from the key itself.
        // Ctrl+A's text is the control character 1, which character() would turn into 0. A lone
        // modifier such as Key_Shift lies outside every range and yields 0.
        code = character(key, alt_or_ctrl ? QString() : event.text());
        if (code == 0)
            return 0;
    }
    if (mods & Qt::AltModifier)
        code += gui::K_ALT_FLAG;
    if (mods & Qt::ControlModifier)
        code += gui::K_CTRL_FLAG;
    return code;
}

} // namespace gui_qt
