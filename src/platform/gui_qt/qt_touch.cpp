// The finger-sized style and the screen's free area.
#include "platform/gui_qt/qt_touch.h"

#include <QApplication>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleOptionFocusRect>
#include <QVariant>
#include <QWidget>

#include "platform/gui/dialog.h"
#include "platform/gui_qt/qt_look.h"

#include <algorithm>

namespace gui_qt {

namespace {

// A proxy over the application's style that enlarges touch targets and outlines the focused item
// cell. Its object name marks it as installed.
class TouchStyle : public QProxyStyle {
public:
    TouchStyle() { setObjectName("kupon-touch-style"); }
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        // Only these six metrics become kTouchTarget (45 px): the scroll bar width and slider
        // minimum, and the check and radio mark sizes. Every other metric comes from the
        // platform's style.
        switch (metric) {
        case PM_ScrollBarExtent:
        case PM_ScrollBarSliderMin:
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
            return kTouchTarget;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }
    // The current cell of a list is outlined, not tinted: the platform's tint over the
    // chosen row's colour fades its text below the readable contrast.
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        const auto* focus = qstyleoption_cast<const QStyleOptionFocusRect*>(option);
        // Only the focus frame of an item-view cell is redrawn. Any other primitive, or an option
        // that is not a focus-rect option, goes to the platform's style.
        if (element != PE_FrameFocusRect || !focus || !(focus->state & State_Item)) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const bool chosen = focus->state & State_Selected;
        // A chosen row takes HighlightedText, which use_touch_style made readable against
        // Highlight. Other rows take Highlight itself.
        const QColor line = focus->palette.color(chosen ? QPalette::HighlightedText : QPalette::Highlight);
        // The painter state is saved and restored so this pen and empty brush do not carry into
        // later drawing.
        painter->save();
        painter->setPen(QPen(line, 2));
        painter->setBrush(Qt::NoBrush);
        // The 2-px pen is centred on a rectangle inset by 1 px, so the outline stays inside the
        // cell.
        painter->drawRect(QRectF(focus->rect).adjusted(1, 1, -1, -1));
        painter->restore();
    }
};

} // namespace

QFont readable(QFont font)
{
    // QFontInfo gives the pixel size the font actually resolves to, even for a point-sized font. A
    // 10-px result becomes 14; 16 px stays.
    if (QFontInfo(font).pixelSize() < kReadablePixels)
        font.setPixelSize(kReadablePixels);
    return font;
}

void use_touch_style()
{
    // The object name check makes a second call return before another style is stacked on top.
    if (!qApp || qApp->style()->objectName() == "kupon-touch-style")
        return;
    QApplication::setStyle(new TouchStyle);
    // The platform's own colours read too: the chosen row of a table view, and the
    // texts of disabled fields and buttons (fainter, but not below the readable contrast).
    QPalette pal = QApplication::palette();
    // Both colours are written back, because readable_pair may change either the text colour or
    // the background.
    const auto mend = [&pal](QPalette::ColorGroup group, QPalette::ColorRole text, QPalette::ColorRole back) {
        const Shown shown = readable_pair(pal.color(group, text), pal.color(group, back));
        pal.setColor(group, text, shown.fg);
        pal.setColor(group, back, shown.bg);
    };
    // The inactive and disabled groups are mended too, so unfocused windows and disabled fields
    // also read.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        mend(group, QPalette::HighlightedText, QPalette::Highlight);
        mend(group, QPalette::WindowText, QPalette::Window);
        mend(group, QPalette::Text, QPalette::Base);
        mend(group, QPalette::ButtonText, QPalette::Button);
    }
    QApplication::setPalette(pal);
}

QRect free_area(const QWidget* widget)
{
    // The widget's own screen is used when it has one, else the primary screen. With no screen at
    // all, the size of the production screens is assumed.
    QScreen* screen = widget && widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1366, 768);
}

QRect window_area(const QWidget* widget)
{
    const QRect free = free_area(widget);
    const gui::Geometry k = gui::keyboard_area();
    // The Qt rectangle is converted to gui::Geometry and back, because area_beside works in that
    // type.
    const gui::Geometry left =
        gui::area_beside(gui::Geometry{free.x(), free.y(), free.width(), free.height()}, k);
    return QRect(left.x, left.y, left.width, left.height);
}

namespace {

QRect inside_frame(QWidget& window, const QRect& area)
{
    // winId forces the native window into existence; only then do frameGeometry and geometry
    // differ by the frame.
    window.winId();   // the frame's size is known once the window exists
    const QRect frame = window.frameGeometry(), inner = window.geometry();
    // The area is shrunk by the frame on each side. With a 30-px title bar and 4-px borders, the
    // top moves down 30, the left in 4 and the right in 4.
    return area.adjusted(inner.left() - frame.left(), inner.top() - frame.top(), inner.right() - frame.right(),
                         inner.bottom() - frame.bottom());
}

} // namespace

QRect room_for(QWidget& window)
{
    return inside_frame(window, window_area(&window));
}

QRect full_room_for(QWidget& window)
{
    return inside_frame(window, free_area(&window));
}

void keep_inside_screen(QWidget& window)
{
    // The room beside the keyboard is tried first. The whole free area is used only when the
    // window does not fit there.
    QRect room = room_for(window);
    if (window.width() > room.width() || window.height() > room.height())
        room = full_room_for(window);
    if (window.width() > room.width() || window.height() > room.height())
        window.resize(std::min(window.width(), room.width()), std::min(window.height(), room.height()));
    const QRect r = window.geometry();
    // x is held between the room's left edge and the last x at which the right edge still fits.
    // The max keeps that upper bound no lower than the left edge. For a room from 0 to 1365 and a
    // width of 1000, x = 500 becomes 366.
    const int x = std::clamp(r.x(), room.left(), std::max(room.left(), room.right() + 1 - r.width()));
    const int y = std::clamp(r.y(), room.top(), std::max(room.top(), room.bottom() + 1 - r.height()));
    if (x != r.x() || y != r.y())
        window.move(window.pos() + QPoint(x - r.x(), y - r.y()));
}

bool frame_changed(QWidget& window)
{
    const QRect frame = window.frameGeometry(), inner = window.geometry();
    // The four margins are packed into a QRect as x, y, width and height: left, top, right,
    // bottom.
    const QRect margins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                        frame.bottom() - inner.bottom());
    const QVariant seen = window.property("kupon-frame");
    if (seen.isValid() && seen.toRect() == margins)
        return false;
    window.setProperty("kupon-frame", margins);
    // On the first call, the result is true unless the right and bottom margins are both 0; later
    // calls report any change.
    return seen.isValid() || !margins.isNull();
}

namespace {

class FrameWatch : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        // Only move, resize and show events are looked at. The filter always returns false, so
        // every event still reaches its target.
        if (type != QEvent::Move && type != QEvent::Resize && type != QEvent::Show)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->isWindow() && w->isVisible() && !w->property(kOwnFit).toBool() &&
            (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog) && frame_changed(*w))
            keep_inside_screen(*w);
        return false;
    }
};

} // namespace

void keep_framed_windows_inside()
{
    // A property on the application marks the filter as installed, so later calls do nothing.
    if (!qApp || qApp->property("kupon-frame-watch").toBool())
        return;
    qApp->setProperty("kupon-frame-watch", true);
    auto* watch = new FrameWatch;
    // Parented to the application, the filter is deleted with it. Installed on the application, it
    // sees the events of every object.
    watch->setParent(qApp);
    qApp->installEventFilter(watch);
}

} // namespace gui_qt
