// Opens the workers, work-order and downtime-reason registers on their demo rows in real
// Qt windows and saves a picture of the whole screen for each. A timer plays the
// operator: it waits for each window on top, takes its picture and presses EXIT.
//   registers_windows_screens <output folder>
#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <iostream>
#include <map>
#include <string>

#include "app/process.h"
#include "platform/gui_qt/qt_backend.h"
#include "platform/osnovka/process.h"
#include "platform/osnovkax/style.h"
#include "registers/downtime/downtime_demo.h"
#include "registers/downtime/downtime_table.h"
#include "registers/downtime/downtime_window.h"
#include "registers/orders/orders_demo.h"
#include "registers/orders/orders_table.h"
#include "registers/orders/orders_window.h"
#include "registers/workers/workers_demo.h"
#include "registers/workers/workers_table.h"
#include "registers/workers/workers_window.h"
#include "runtime/workarea.h"

namespace {

namespace fs = std::filesystem;

// Makes an empty root holding data and program folders and changes into data, so the three tables
// and their demo rows are created there. It then applies the style.
void data_folder(const fs::path& root)
{
    // remove_all clears the files of an earlier run, so each run starts from the demo rows alone.
    fs::remove_all(root);
    fs::create_directories(root / "data");
    fs::create_directories(root / "program");
    fs::current_path(root / "data");
    osnovka::set_program_folder(root / "program");
    registers::workers::RADNICI_DBF();
    registers::workers::DEMO_LISTA_RADNIKA();
    registers::orders::NALOZI_DBF();
    registers::orders::DEMO_LISTA_NALOGA();
    registers::downtime::ZASTOJI_DBF();
    registers::downtime::DEMO_LISTA_ZASTOJA();
    osnovkax::I2018(app::proc().program.style.base);
}

// A modal dialog is checked first and the active window second. The result is null before any
// window is shown, and step then waits for the next tick.
QWidget* top_window()
{
    if (QWidget* w = QApplication::activeModalWidget())
        return w;
    return QApplication::activeWindow();
}

// Polls the screen every 400 ms from the Qt event loop, which keeps running while the register
// windows are open.
class Operator : public QObject {
public:
    explicit Operator(fs::path out) : out_(std::move(out))
    {
        connect(&timer_, &QTimer::timeout, this, [this] { step(); });
        timer_.start(400);
    }

private:
    // Only the three register titles are acted on. Any other window on top, such as a box, is
    // skipped and looked at again on the next tick.
    void step()
    {
        static const std::map<QString, std::string> kShots = {
            {"LISTA RADNIKA NA RADNIM MAŠINAMA", "registers-workers.png"},
            {"LISTA RADNIH NALOGA SA KOJIMA PROGRAM RADI", "registers-orders.png"},
            {"LISTA ZASTOJA RADNIH MAŠINA", "registers-downtime.png"},
        };
        QWidget* w = top_window();
        if (!w)
            return;
        const auto it = kShots.find(w->windowTitle());
        if (it == kShots.end())
            return;
        const fs::path file = out_ / it->second;
        // Window id 0 grabs the whole primary screen, not just the register window. The saved path
        // is printed on stdout.
        QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(file.string()));
        std::cout << file.string() << "\n";
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->isVisible() && b->text() == "EXIT") {
                // The click is posted with the button as context, so it runs from the event loop
                // after step returns, and it is dropped if the button is destroyed first.
                QTimer::singleShot(0, b, [b] { b->click(); });
                return;
            }
        // Without an EXIT button the window stays open, and each later tick takes its picture
        // again.
        std::cerr << "no EXIT button in " << w->windowTitle().toStdString() << "\n";
    }

    fs::path out_;
    QTimer timer_;
};

} // namespace

int main(int argc, char** argv)
{
    // Without an output folder the program exits with code 2 before starting Qt.
    if (argc < 2) {
        std::cerr << "usage: registers_windows_screens <output folder>\n";
        return 2;
    }
    QApplication qt(argc, argv);
    // The Qt backend must be installed before any register window is opened.
    gui_qt::install_qt_backend();
    // Made absolute because data_folder changes the current directory; a relative path would then
    // point into the data folder.
    const fs::path out = fs::absolute(argv[1]);
    fs::create_directories(out);
    data_folder(out / "registers-windows-data");
    Operator op(out);
    // The three windows are opened one after another, so their pictures are taken in this order.
    // Each call returns only once EXIT has closed its window.
    registers::workers::RADNICI_BROWSER(false);
    registers::orders::NALOZI_BROWSER(false);
    registers::downtime::ZASTOJ___BROWSER(true);
    // Closes the register tables before the program returns.
    rt::DBCLOSEALL();
    return 0;
}
