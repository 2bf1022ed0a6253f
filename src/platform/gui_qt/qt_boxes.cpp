// Message, question, input, password, wait and progress boxes in Qt.
#include "platform/gui_qt/qt_boxes.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QAbstractSpinBox>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QScreen>
#include <QWindow>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/gui/dialog.h"
#include "platform/gui_qt/qt_look.h"
#include "platform/gui_qt/qt_loops.h"
#include "platform/gui_qt/qt_touch.h"
#include "runtime/busy_wait.h"

namespace gui_qt {

namespace {

QString joined(const gui::Box& box)
{
    QStringList lines;
    for (const std::string& l : box.lines)
        lines << QString::fromStdString(l);
    return lines.join('\n');
}

// Boxes are made for a finger on a touch screen: large text, buttons three text rows
// high, and the title inside the box (a kiosk screen shows no window decorations).
constexpr double kTextPoints = 18;
constexpr double kTitlePoints = 20;

QFont box_font(double points, bool bold)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// The title band's colours: wine red for errors and stops, blue for questions and
// entries, dark green for information.
QString title_colors(gui::BoxKind kind)
{
    switch (kind) {
    case gui::BoxKind::RuntimeMessage:
    case gui::BoxKind::Error:
    case gui::BoxKind::Stop:
    case gui::BoxKind::TableNotAvailable:
        return QStringLiteral("color:#ffffff;background-color:#641e32;");
    case gui::BoxKind::Question:
    case gui::BoxKind::Alert:
    case gui::BoxKind::Input:
    case gui::BoxKind::Password:
        return QStringLiteral("color:#ffffff;background-color:#1e3c78;");
    default:
        return QStringLiteral("color:#ffffff;background-color:#0a6446;");
    }
}

// The scrolling place of a box's text, as large as the text wants unless told less.
class TextScroll : public QScrollArea {
public:
    explicit TextScroll(QWidget* parent) : QScrollArea(parent)
    {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    QSize sizeHint() const override { return wanted; }
    QSize minimumSizeHint() const override { return QSize(wanted.width(), std::min(wanted.height(), kTouchTarget)); }

    QSize wanted{560, 40};
};

// A box's frame: the title band and the text; the caller adds what it asks and its
// buttons to the returned layout.
QVBoxLayout* box_frame(QDialog& dlg, const gui::Box& box)
{
    dlg.setObjectName("kupon-box");
    dlg.setWindowTitle(QString::fromStdString(box.title));
    dlg.setMinimumWidth(560);
    auto* layout = new QVBoxLayout(&dlg);
    layout->setContentsMargins(0, 0, 0, 16);
    layout->setSpacing(16);
    if (!box.title.empty()) {
        auto* title = new QLabel(QString::fromStdString(box.title), &dlg);
        title->setObjectName("kupon-box-title");
        title->setFont(box_font(kTitlePoints, true));
        title->setStyleSheet(title_colors(box.kind) + "padding:12px 20px;");
        title->setWordWrap(true);
        layout->addWidget(title);
    }
    auto* text = new QLabel(joined(box));
    text->setObjectName("kupon-box-text");
    text->setFont(box_font(kTextPoints, false));
    text->setWordWrap(true);
    text->setContentsMargins(24, 8, 24, 8);
    auto* scroll = new TextScroll(&dlg);
    scroll->setObjectName("kupon-box-scroll");
    scroll->setWidget(text);
    layout->addWidget(scroll, 1);
    return layout;
}

// Sizes a box for its whole text in the room an on-screen keyboard leaves it (or, where
// `whole_screen`, in the screen's whole free area, as it would stand without a keyboard).
void fit_box(QDialog& dlg, bool whole_screen = false);

// Fits its box again once the box's frame changes (see fit_box).
class BoxFrameWatch : public QObject {
public:
    explicit BoxFrameWatch(QDialog* box) : QObject(box), box_(box) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (watched == box_ && box_->isVisible() &&
            (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show) && frame_changed(*box_))
            fit_box(*box_);
        return false;
    }

private:
    QDialog* box_;
};

// Sizes a box for its whole text, each line unbroken where the screen is wide enough,
// and keeps it inside the screen's free area. Only a text taller than the room left
// beside the title and the buttons scrolls, with its bar beside it; a text that fits has
// no bar (one shown on the way would narrow the text, which then wraps to more lines
// than were measured and slides under the buttons).
void fit_box(QDialog& dlg, bool whole_screen)
{
    auto* scroll = dlg.findChild<TextScroll*>("kupon-box-scroll");
    auto* text = dlg.findChild<QLabel*>("kupon-box-text");
    const QRect area = whole_screen ? full_room_for(dlg) : room_for(dlg);
    const int bar = scroll->verticalScrollBar()->sizeHint().width();
    const QFontMetrics fm(text->font());
    int widest = 0;
    for (const QString& line : text->text().split('\n'))
        widest = std::max(widest, fm.horizontalAdvance(line));
    const QMargins margins = text->contentsMargins();
    const int whole = widest + margins.left() + margins.right() + 2 * text->margin() + 2;
    int text_width = std::min(std::max(whole, 560), area.width());
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->wanted = QSize(text_width, text->heightForWidth(text_width));
    scroll->updateGeometry();
    dlg.layout()->activate();
    const int over = dlg.sizeHint().height() - area.height();
    if (over > 0) {
        text_width = std::min(text_width, area.width() - bar);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        scroll->wanted = QSize(text_width + bar, std::max(text->heightForWidth(text_width) - over, 0));
        scroll->updateGeometry();
        dlg.layout()->activate();
    }
    dlg.setMaximumSize(area.size());
    dlg.resize(dlg.sizeHint().boundedTo(area.size()));
    dlg.move(dlg.pos() + area.center() - dlg.geometry().center());
    // A window manager frames the box once it is shown: it is fitted again to the room
    // its frame leaves.
    if (!dlg.property(kOwnFit).toBool()) {
        dlg.setProperty(kOwnFit, true);
        dlg.installEventFilter(new BoxFrameWatch(&dlg));
    }
}

// A row of touch buttons under the box; each closes the box with its 1-based number.
std::vector<QPushButton*> box_buttons(QDialog& dlg, QVBoxLayout* layout, const std::vector<QString>& captions)
{
    auto* row = new QHBoxLayout();
    row->setContentsMargins(24, 0, 24, 0);
    row->setSpacing(16);
    row->addStretch();
    std::vector<QPushButton*> buttons;
    const QFont font = box_font(kTextPoints, true);
    const int height = QFontMetrics(font).height() * 3;
    for (std::size_t i = 0; i < captions.size(); ++i) {
        auto* b = new QPushButton(captions[i], &dlg);
        b->setFont(font);
        b->setMinimumSize(180, height);
        b->setAutoDefault(false);
        const int number = static_cast<int>(i) + 1;
        QObject::connect(b, &QPushButton::clicked, &dlg, [&dlg, number] { dlg.done(number); });
        row->addWidget(b);
        buttons.push_back(b);
    }
    row->addStretch();
    layout->addLayout(row);
    return buttons;
}

// The input box open now and its entry (nested boxes: the innermost), for the
// on-screen keyboard.
struct InputBox {
    QPointer<QDialog> window;
    QPointer<QLineEdit> entry;
};

InputBox& open_input_box()
{
    static InputBox open;
    return open;
}

// Makes a box the open input box while it lives; the one it was opened over is again
// after it.
class OpenInputBox {
public:
    OpenInputBox(QDialog& window, QLineEdit& entry) : outer_(open_input_box())
    {
        open_input_box() = InputBox{&window, &entry};
    }
    ~OpenInputBox() { open_input_box() = outer_; }
    OpenInputBox(const OpenInputBox&) = delete;
    OpenInputBox& operator=(const OpenInputBox&) = delete;

private:
    InputBox outer_;
};

gui::Geometry on_screen(const QRect& r)
{
    return gui::Geometry{r.x(), r.y(), r.width(), r.height()};
}

void make_default(QPushButton* b)
{
    b->setDefault(true);
    b->setFocus();
}

gui::BoxAnswer message(const gui::Box& box, QWidget* parent)
{
    QDialog dlg(parent);
    QVBoxLayout* layout = box_frame(dlg, box);
    gui::BoxAnswer answer;
    if (box.kind == gui::BoxKind::Question) {
        std::vector<QPushButton*> b = box_buttons(dlg, layout, {"DA", "NE"});
        make_default(b[1]);
        fit_box(dlg);
        answer.yes = run_loop(dlg) == 1;   // Esc and the close button answer no
        answer.button = answer.yes ? 1 : 0;
        return answer;
    }
    if (box.kind == gui::BoxKind::Alert) {
        std::vector<QString> captions;
        for (const std::string& c : box.buttons)
            captions.push_back(QString::fromStdString(c));
        if (captions.empty())
            captions.push_back("OK");
        std::vector<QPushButton*> b = box_buttons(dlg, layout, captions);
        if (box.default_button >= 1 && box.default_button <= static_cast<int>(b.size()))
            make_default(b[static_cast<std::size_t>(box.default_button) - 1]);
        fit_box(dlg);
        int chosen = run_loop(dlg);
        answer.button = chosen >= 1 && chosen <= static_cast<int>(b.size()) ? chosen : 0;
        answer.cancelled = answer.button == 0;
        return answer;
    }
    make_default(box_buttons(dlg, layout, {"OK"})[0]);
    fit_box(dlg);
    run_loop(dlg);
    answer.button = 1;
    return answer;
}

gui::BoxAnswer input(const gui::Box& box, QWidget* parent)
{
    QDialog dlg(parent);
    QVBoxLayout* layout = box_frame(dlg, box);
    auto* edit = new QLineEdit(QString::fromStdString(box.initial_text), &dlg);
    edit->setObjectName("kupon-box-entry");
    if (box.width > 0)
        edit->setMaxLength(static_cast<int>(box.width));
    edit->setFont(box_font(kTitlePoints, false));
    edit->setEchoMode(box.masked || box.kind == gui::BoxKind::Password ? QLineEdit::Password
                                                                       : QLineEdit::Normal);
    edit->setMinimumHeight(QFontMetrics(edit->font()).height() * 2);
    auto* edit_row = new QHBoxLayout();
    edit_row->setContentsMargins(24, 0, 24, 0);
    edit_row->addWidget(edit);
    layout->addLayout(edit_row);
    std::vector<QPushButton*> b = box_buttons(dlg, layout, {"OK", "Odustani"});
    if (box.keyboard) {
        // Beside OK and Odustani, as large: it starts the on-screen keyboard and leaves
        // the box open, the entry keeping the focus the keyboard types into.
        auto* keyboard = new QPushButton("TASTATURA", &dlg);
        keyboard->setObjectName("kupon-box-keyboard");
        keyboard->setFont(b[0]->font());
        keyboard->setMinimumSize(b[0]->minimumSize());
        keyboard->setAutoDefault(false);
        keyboard->setFocusPolicy(Qt::NoFocus);
        QObject::connect(keyboard, &QPushButton::clicked, &dlg, [&box] { guarded(box.keyboard); });
        auto* row = qobject_cast<QHBoxLayout*>(layout->itemAt(layout->count() - 1)->layout());
        row->insertWidget(row->indexOf(b.back()) + 1, keyboard);
    }
    QObject::connect(edit, &QLineEdit::returnPressed, &dlg, [&dlg] { dlg.done(1); });
    edit->setFocus();
    fit_box(dlg);
    const OpenInputBox open(dlg, *edit);
    // Once shown, the box is told as a window to type into (an on-screen keyboard asked
    // for comes with it).
    QTimer::singleShot(0, &dlg, [] { guarded(gui::window_opened); });
    gui::BoxAnswer answer;
    if (run_loop(dlg) == 1) {
        answer.text = edit->text().toStdString();
        answer.button = 1;
    } else {
        answer.cancelled = true;
    }
    return answer;
}

// A long text (a report, a file) in a scrolling read-only window, lines as they stand.
gui::BoxAnswer read_only_text(const gui::Box& box, QWidget* parent)
{
    QDialog dlg(parent);
    dlg.setObjectName("kupon-text");
    dlg.setWindowTitle(QString::fromStdString(box.title));
    auto* layout = new QVBoxLayout(&dlg);
    auto* text = new QPlainTextEdit(joined(box), &dlg);
    text->setObjectName("kupon-text-view");
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setFont(readable(qt_font(box.font, QFontDatabase::systemFont(QFontDatabase::FixedFont))));
    layout->addWidget(text);
    auto* close = new QPushButton("Zatvori", &dlg);
    close->setFont(box_font(kTextPoints, true));
    close->setMinimumSize(180, std::max(kTouchTarget, QFontMetrics(close->font()).height() * 2));
    QObject::connect(close, &QPushButton::clicked, &dlg, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignRight);
    const QRect area = room_for(dlg);
    dlg.resize(area.width() * 4 / 5, area.height() * 4 / 5);
    dlg.move(dlg.pos() + area.center() - dlg.geometry().center());
    run_loop(dlg);
    return gui::acknowledged();
}

// While it lives, an on-screen keyboard leaves room for the window `dlg` at its size now, with
// its frame: where the part of the screen the keyboard leaves is too small for it, the keyboard
// moves across the screen's bottom or top (gui::room_wanted), and back once it ends.
class RoomFromKeyboard {
public:
    explicit RoomFromKeyboard(QDialog& dlg)
    {
        dlg.winId();
        const QSize framed = dlg.frameGeometry().size().expandedTo(dlg.size());
        gui::room_wanted(gui::Geometry{0, 0, framed.width(), framed.height()});
    }
    ~RoomFromKeyboard() { gui::room_given_back(); }
    RoomFromKeyboard(const RoomFromKeyboard&) = delete;
    RoomFromKeyboard& operator=(const RoomFromKeyboard&) = delete;
};

// A notice that stays up while the caller works on without an event loop: wait until
// the window system shows it, paint it, and put it in the middle of its owner or screen.
void show_notice(QWidget* w, QWidget* parent)
{
    w->adjustSize();
    QRect area = parent ? parent->frameGeometry()
                        : (w->screen() ? w->screen()->availableGeometry() : QRect(0, 0, 800, 600));
    w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
    w->show();
    EventsOnTheWay loop;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 300 && !(w->windowHandle() && w->windowHandle()->isExposed()))
        loop.handle(QEventLoop::ExcludeUserInputEvents, 20);
    w->repaint();
    loop.handle(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

bool input_box_place(gui::TypingPlace& place)
{
    const InputBox& open = open_input_box();
    if (!open.window || !open.entry || !open.window->isVisible())
        return false;
    const QRect frame = open.window->frameGeometry(), inside = open.window->geometry();
    place.window = gui::Geometry{frame.x(), frame.y(), inside.width(), inside.height()};
    place.field = on_screen(QRect(open.entry->mapToGlobal(QPoint(0, 0)), open.entry->size()));
    place.way_out = gui::Geometry{};
    return true;
}

void move_input_box(int x, int y)
{
    QDialog* box = open_input_box().window;
    if (!box)
        return;
    box->move(x, y);
    keep_inside_screen(*box);
    // Fitted again to the room an on-screen keyboard leaves it there (its text scrolls).
    if (box->findChild<TextScroll*>("kupon-box-scroll") && !room_for(*box).contains(box->geometry()))
        fit_box(*box);
}

bool focus_input_box()
{
    const InputBox& open = open_input_box();
    if (!open.window || !open.entry || !open.window->isVisible())
        return false;
    open.entry->setFocus();
    return true;
}

bool busy_wait_box(const gui::Box& box, const std::function<bool()>& poll, QWidget* parent)
{
    QDialog dlg(parent);
    QVBoxLayout* layout = box_frame(dlg, box);
    dlg.setObjectName("kupon-busy-wait");
    const std::vector<QPushButton*> give_up = box_buttons(dlg, layout, {box.buttons.empty() ? QString("ODUSTANI") : QString::fromStdString(box.buttons[0])});
    give_up[0]->setObjectName("kupon-busy-wait-give-up");
    // One attempt at a time, each from the event loop: the windows paint between them, and an
    // attempt that shows a box of its own is never polled again while that box stands. An
    // attempt that throws (work that ends the program, a fault) closes the box, and the
    // exception goes on from here once the box's loop has returned.
    bool over = false;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setInterval(static_cast<int>(rt::kBusyPause.count()));
    QObject::connect(&timer, &QTimer::timeout, &dlg, [&] {
        if (over || !dlg.isVisible())
            return;   // given up or thrown: no attempt after it
        guarded([&] {
            if (poll()) {
                over = true;
                dlg.done(2);
            } else if (dlg.isVisible()) {
                timer.start();
            }
        });
    });
    // Where an on-screen keyboard leaves the box too little room for its whole text (one
    // across the middle of a card), the keyboard moves across the screen's bottom or top for
    // it while it stands (gui::room_wanted), as it does for a picker or the calendar.
    fit_box(dlg, true);
    const RoomFromKeyboard room(dlg);
    fit_box(dlg);
    timer.start();
    run_loop(dlg);   // the button, Esc and the window's close button give up
    return over;
}

gui::BoxAnswer show_qt_box(const gui::Box& box, Notices& notices, QWidget* parent)
{
    switch (box.kind) {
    case gui::BoxKind::Input:
    case gui::BoxKind::Password:
        return input(box, parent);
    case gui::BoxKind::ReadOnlyText:
        return read_only_text(box, parent);
    case gui::BoxKind::WaitOpen: {
        delete notices.wait;
        auto* w = new QLabel(joined(box).isEmpty() ? QString("Sačekajte ...") : joined(box), parent,
                             Qt::Dialog | Qt::FramelessWindowHint);
        w->setObjectName("kupon-wait");
        w->setFrameStyle(QFrame::Box);
        w->setMargin(24);
        notices.wait = w;
        show_notice(w, parent);
        return gui::acknowledged();
    }
    case gui::BoxKind::WaitClose:
        delete notices.wait;
        return gui::acknowledged();
    case gui::BoxKind::ProgressOpen: {
        delete notices.progress;
        auto* p = new QProgressDialog(joined(box), QString(), 0, static_cast<int>(box.total), parent);
        p->setObjectName("kupon-progress");
        p->setWindowTitle(QString::fromStdString(box.title));
        p->setMinimumDuration(0);
        p->setValue(0);
        notices.progress = p;
        show_notice(p, parent);
        return gui::acknowledged();
    }
    case gui::BoxKind::ProgressStep:
        if (notices.progress) {
            notices.progress->setValue(static_cast<int>(box.step));
            EventsOnTheWay loop;
            loop.handle(QEventLoop::ExcludeUserInputEvents);
        }
        return gui::acknowledged();
    case gui::BoxKind::ProgressClose:
        delete notices.progress;
        return gui::acknowledged();
    default:
        return message(box, parent);
    }
}

// The calendar is used by a finger like the boxes: its days, its month and year buttons
// and its arrows at least a finger's target, its words (months, days, buttons) those of
// the boxes, in Serbian.
rt::Date pop_qt_calendar(const rt::Date& start, QWidget* parent)
{
    QDialog dlg(parent);
    dlg.setObjectName("kupon-calendar");
    dlg.setWindowTitle("Kalendar");
    auto* layout = new QVBoxLayout(&dlg);
    layout->setSpacing(16);
    auto* cal = new QCalendarWidget(&dlg);
    cal->setLocale(QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia));
    cal->setFirstDayOfWeek(Qt::Monday);
    cal->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    cal->setFont(box_font(kTextPoints, false));
    if (!start.empty())
        cal->setSelectedDate(QDate(start.year(), start.month(), start.day()));
    // The month's grid: a heading row of the days' names and six weeks of seven days.
    if (auto* days = cal->findChild<QWidget*>("qt_calendar_calendarview"))
        days->setMinimumSize(7 * kTouchTarget + 2, 7 * kTouchTarget + 2);
    for (QWidget* w : cal->findChildren<QWidget*>())
        if ((qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractSpinBox*>(w)) &&
            w->objectName().startsWith("qt_calendar_"))
            w->setMinimumSize(std::max(w->minimumSizeHint().width(), kTouchTarget), kTouchTarget);
    // The calendar's own size hint knows nothing of those minimums: the calendar takes at
    // least what its parts need, or the lower weeks of the grid would slide under the
    // buttons below it.
    cal->layout()->activate();
    cal->setMinimumSize(cal->minimumSizeHint().expandedTo(cal->layout()->minimumSize()));
    layout->addWidget(cal);
    std::vector<QPushButton*> buttons = box_buttons(dlg, layout, {"OK", "Odustani"});
    make_default(buttons[0]);
    cal->setFocus();
    QObject::connect(cal, &QCalendarWidget::activated, &dlg, &QDialog::accept);
    // It stands in the part of the screen an on-screen keyboard leaves (which moves to
    // make room for it where that part is too small), in the middle of it: it is laid out
    // there, not stacked over the keyboard, which a window manager may not do.
    dlg.adjustSize();
    const RoomFromKeyboard room(dlg);
    dlg.move(dlg.pos() + room_for(dlg).center() - dlg.geometry().center());
    keep_inside_screen(dlg);
    if (run_loop(dlg) != QDialog::Accepted)
        return start;
    QDate d = cal->selectedDate();
    return rt::Date::from_ymd(d.year(), d.month(), d.day());
}

} // namespace gui_qt
