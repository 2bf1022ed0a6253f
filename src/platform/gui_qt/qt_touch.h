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

// The room the window's own area has in the free area: the free area without the
// window's frame (known once the window exists; it is made to exist).
QRect room_for(QWidget& window);

// Shrinks a top-level window that is larger than the free area to it and moves it
// inside; a window that fits keeps its size and place.
void keep_inside_screen(QWidget& window);

} // namespace gui_qt
