#pragma once
// Drives modal Qt dialogs in tests: when a dialog (or message box) is shown, the next
// step is posted to it, so a step may click a button whose action opens another
// dialog; that one is handled by the following step while the first click waits.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QRect>
#include <QTimer>
#include <deque>
#include <functional>
#include <string>
#include <gtest/gtest.h>

class Driver : public QObject {
public:
    using Step = std::function<void(QDialog*)>;

    Driver()
    {
        qApp->installEventFilter(this);
        // A step that never comes must not hang the test.
        QTimer::singleShot(15000, this, [] {
            ADD_FAILURE() << "a dialog was left open";
            qApp->closeAllWindows();
        });
    }
    ~Driver() override { qApp->removeEventFilter(this); }
    Driver& then(Step step)
    {
        steps_.push_back(std::move(step));
        return *this;
    }
    bool done() const { return steps_.empty(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (event->type() == QEvent::Show && dialog && dialog->isWindow() && !steps_.empty()) {
            Step step = std::move(steps_.front());
            steps_.pop_front();
            QTimer::singleShot(0, dialog, [step, dialog] { step(dialog); });
        }
        return false;
    }

private:
    std::deque<Step> steps_;
};

// A button of the window by its caption (";" of a caption shows as a line break; a
// caption too wide for its button is broken at its spaces, found by its words).
inline QAbstractButton* button(QWidget* window, QString caption)
{
    caption.replace(';', '\n');
    const auto words = [](QString text) { return text.replace('\n', ' ').simplified(); };
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->text().remove('&') == caption && b->window() == window)
            return b;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (words(b->text().remove('&')) == words(caption) && b->window() == window)
            return b;
    return nullptr;
}

// A rectangle as "x,y wxh", for the messages of geometry checks.
inline std::string describe(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}
