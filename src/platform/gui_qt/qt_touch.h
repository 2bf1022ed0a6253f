#pragma once
// Sizes for a finger on the production computers' touch screens (1366 x 768, about
// 10 mm = 45 px), and windows kept inside the screen's free area.
#include <QFont>
#include <QRect>

class QWidget;

namespace gui_qt {

// The smallest target a finger hits without aiming: table rows, scroll bars, check
// boxes, radio buttons and close buttons.
constexpr int kTouchTarget = 45;

// The smallest text that reads at arm's length on those screens.
constexpr int kReadablePixels = 14;

// The font, made larger where its letters would be under kReadablePixels.
QFont readable(QFont font);

// Makes scroll bars, check marks and radio marks of the whole program finger-sized
// (a style over the platform's own); a second call changes nothing.
void use_touch_style();

// The free area (without panels and task bars) of the screen the widget is on, or of
// the primary screen.
QRect free_area(const QWidget* widget);

// The free area without the on-screen keyboard while this program shows one
// (gui::keyboard_area): the largest part of the free area it leaves.
QRect window_area(const QWidget* widget);

// The room the window's own area has in the free area the keyboard leaves (window_area):
// that area without the window's frame (a window manager's title bar and borders, known
// once the window exists; it is made to exist).
QRect room_for(QWidget& window);
// The same in the whole free area, the keyboard's place counted in.
QRect full_room_for(QWidget& window);

// Shrinks a top-level window that is larger than its room (room_for) to it and moves it
// inside; a window that fits keeps its size and place. A window too large for the part
// the keyboard leaves, but not for the whole free area, is kept inside the whole free
// area rather than cut.
void keep_inside_screen(QWidget& window);

// Whether the window's frame changed since this was last asked for it (a window
// manager frames a window only once it is shown, and its frame is known then).
bool frame_changed(QWidget& window);

// Keeps every top-level window of the program inside its room once its frame is known:
// one whose frame changes is kept inside the screen again (installed once). A window
// with the property kOwnFit set fits itself (its frame_changed asked by its own code).
void keep_framed_windows_inside();
inline constexpr const char* kOwnFit = "kupon-own-fit";

} // namespace gui_qt
