// Message, question, input, password, wait and progress boxes in Qt.
#include "platform/gui_qt/qt_boxes.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QScreen>
#include <QWindow>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/gui_qt/qt_look.h"

namespace gui_qt {

namespace {

QString joined(const gui::Box& box)
{
    QStringList lines;
    for (const std::string& l : box.lines)
        lines << QString::fromStdString(l);
    return lines.join('\n');
}

QMessageBox::Icon icon_of(gui::BoxKind kind)
{
    switch (kind) {
    case gui::BoxKind::RuntimeMessage:
    case gui::BoxKind::Error:
    case gui::BoxKind::Stop:
        return QMessageBox::Critical;
    case gui::BoxKind::TableNotAvailable:
        return QMessageBox::Warning;
    case gui::BoxKind::Question:
        return QMessageBox::Question;
    default:
        return QMessageBox::Information;
    }
}

gui::BoxAnswer message(const gui::Box& box, QWidget* parent)
{
    QMessageBox mb(icon_of(box.kind), QString::fromStdString(box.title), joined(box), QMessageBox::NoButton,
                   parent);
    mb.setObjectName("kupon-box");
    gui::BoxAnswer answer;
    if (box.kind == gui::BoxKind::Question) {
        QPushButton* yes = mb.addButton("DA", QMessageBox::YesRole);
        QPushButton* no = mb.addButton("NE", QMessageBox::NoRole);
        mb.setDefaultButton(no);
        mb.setEscapeButton(no);
        mb.exec();
        answer.yes = mb.clickedButton() == yes;
        answer.button = answer.yes ? 1 : 0;
        return answer;
    }
    if (box.kind == gui::BoxKind::Alert) {
        std::vector<QPushButton*> buttons;
        for (const std::string& b : box.buttons)
            buttons.push_back(mb.addButton(QString::fromStdString(b), QMessageBox::ActionRole));
        if (buttons.empty())
            buttons.push_back(mb.addButton("OK", QMessageBox::AcceptRole));
        if (box.default_button >= 1 && box.default_button <= static_cast<int>(buttons.size()))
            mb.setDefaultButton(buttons[static_cast<std::size_t>(box.default_button) - 1]);
        mb.exec();
        for (std::size_t i = 0; i < buttons.size(); ++i)
            if (mb.clickedButton() == buttons[i])
                answer.button = static_cast<int>(i) + 1;
        answer.cancelled = answer.button == 0;
        return answer;
    }
    mb.addButton("OK", QMessageBox::AcceptRole);
    mb.exec();
    answer.button = 1;
    return answer;
}

gui::BoxAnswer input(const gui::Box& box, QWidget* parent)
{
    QInputDialog dlg(parent);
    dlg.setObjectName("kupon-box");
    dlg.setWindowTitle(QString::fromStdString(box.title));
    dlg.setLabelText(joined(box));
    dlg.setTextValue(QString::fromStdString(box.initial_text));
    dlg.setTextEchoMode(box.masked || box.kind == gui::BoxKind::Password ? QLineEdit::Password
                                                                         : QLineEdit::Normal);
    dlg.setOkButtonText("OK");
    dlg.setCancelButtonText("Odustani");
    gui::BoxAnswer answer;
    if (dlg.exec() == QDialog::Accepted) {
        answer.text = dlg.textValue().toStdString();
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
    text->setFont(qt_font(box.font, QFontDatabase::systemFont(QFontDatabase::FixedFont)));
    layout->addWidget(text);
    auto* close = new QPushButton("Zatvori", &dlg);
    QObject::connect(close, &QPushButton::clicked, &dlg, &QDialog::accept);
    layout->addWidget(close);
    QRect area = dlg.screen() ? dlg.screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    dlg.resize(area.width() * 4 / 5, area.height() * 4 / 5);
    dlg.exec();
    return gui::acknowledged();
}

// A notice that stays up while the caller works on without an event loop: wait until
// the window system shows it, paint it, and put it in the middle of its owner or screen.
void show_notice(QWidget* w, QWidget* parent)
{
    w->adjustSize();
    QRect area = parent ? parent->frameGeometry()
                        : (w->screen() ? w->screen()->availableGeometry() : QRect(0, 0, 800, 600));
    w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
    w->show();
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 300 && !(w->windowHandle() && w->windowHandle()->isExposed()))
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    w->repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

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
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        return gui::acknowledged();
    case gui::BoxKind::ProgressClose:
        delete notices.progress;
        return gui::acknowledged();
    default:
        return message(box, parent);
    }
}

rt::Date pop_qt_calendar(const rt::Date& start, QWidget* parent)
{
    QDialog dlg(parent);
    dlg.setObjectName("kupon-calendar");
    dlg.setWindowTitle("Kalendar");
    auto* layout = new QVBoxLayout(&dlg);
    auto* cal = new QCalendarWidget(&dlg);
    if (!start.empty())
        cal->setSelectedDate(QDate(start.year(), start.month(), start.day()));
    layout->addWidget(cal);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    QObject::connect(cal, &QCalendarWidget::activated, &dlg, &QDialog::accept);
    if (dlg.exec() != QDialog::Accepted)
        return start;
    QDate d = cal->selectedDate();
    return rt::Date::from_ymd(d.year(), d.month(), d.day());
}

} // namespace gui_qt
