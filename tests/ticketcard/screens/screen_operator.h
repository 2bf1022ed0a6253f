#pragma once
// What the screenshot programs share: a fresh data folder, the run of a program in real
// Qt windows, and the operator, a timer that looks at the window on top, presses its
// buttons by caption and saves pictures of the whole screen.
#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <iostream>
#include <string>

#include "platform/gui_qt/qt_backend.h"
#include "platform/osnovka/process.h"
#include "runtime/workarea.h"

namespace screenshots {

namespace fs = std::filesystem;

// root/data (made the current folder) and root/program (the program folder), empty.
inline void fresh_data_folder(const fs::path& root)
{
    fs::remove_all(root);
    fs::create_directories(root / "data");
    fs::create_directories(root / "program");
    fs::current_path(root / "data");
    osnovka::set_program_folder(root / "program");
}

// "<program> <output folder>": runs `body` with the output folder under the Qt backend.
template <class Body>
int run(int argc, char** argv, const char* program, Body body)
{
    if (argc < 2) {
        std::cerr << "usage: " << program << " <output folder>\n";
        return 2;
    }
    QApplication qt(argc, argv);
    gui_qt::install_qt_backend();
    const fs::path out = fs::absolute(argv[1]);
    fs::create_directories(out);
    body(out);
    rt::DBCLOSEALL();
    return 0;
}

inline QWidget* top_window()
{
    if (QWidget* w = QApplication::activeModalWidget())
        return w;
    return QApplication::activeWindow();
}

// The nth visible button of `window` with this caption (its line breaks written ";").
inline QPushButton* button(QWidget* window, const QString& caption, int nth = 1)
{
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->isVisible() && b->text().replace('\n', ';') == caption && --nth == 0)
            return b;
    return nullptr;
}

// Clicked from the event loop, so a dialog the click opens does not hold the caller.
// The button takes the focus first, as under a finger, so the field left ends its edit
// before the button's action runs.
inline void click_later(QPushButton* b)
{
    QTimer::singleShot(0, b, [b] {
        if (b->focusPolicy() & Qt::ClickFocus)
            b->setFocus(Qt::MouseFocusReason);
        b->click();
    });
}

// One step() each time the timer fires, on the window on top.
class Operator : public QObject {
public:
    explicit Operator(fs::path out) : out_(std::move(out))
    {
        connect(&timer_, &QTimer::timeout, this, [this] {
            if (QWidget* w = top_window())
                step(w);
        });
        timer_.start(400);
    }

protected:
    virtual void step(QWidget* top) = 0;

    // A picture of the whole screen, saved as out/name.
    void shot(const std::string& name)
    {
        const fs::path file = out_ / name;
        QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(file.string()));
        std::cout << file.string() << "\n";
    }
    void press(QWidget* w, const QString& caption, int nth = 1)
    {
        if (QPushButton* b = button(w, caption, nth))
            click_later(b);
        else
            std::cerr << "no button: " << caption.toStdString() << "\n";
    }

private:
    fs::path out_;
    QTimer timer_;
};

} // namespace screenshots
