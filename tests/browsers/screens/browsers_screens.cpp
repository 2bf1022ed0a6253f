// Opens the archive browser on a demo year, a list from it in the shift-machine browser
// with its ticket card, the machines register with its machine card and the preview of
// its printed list, in real Qt windows, and saves a picture of the whole screen of each. A
// timer plays the administrator: it waits for each window on top, takes its picture and
// presses the button (or the key) that leads on.
//   browsers_screens <output folder>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/process.h"
#include "browsers/archive_browser.h"
#include "platform/gui/script.h"
#include "platform/gui_qt/qt_backend.h"
#include "platform/osnovka/process.h"
#include "platform/osnovkax/style.h"
#include "registers/machines/machines_window.h"
#include "runtime/files.h"
#include "runtime/workarea.h"
#include "shifts/year_archive.h"

namespace {

namespace fs = std::filesystem;

// The report engine and its templates, beside this program in the build, are laid into
// the program folder, where the register's printed list looks for them.
void report_engine_into(const fs::path& program)
{
    const fs::path bin = fs::canonical("/proc/self/exe").parent_path();
    fs::copy_file(bin / "KORENDIR9.DLL", program / "KORENDIR9.DLL", fs::copy_options::overwrite_existing);
    fs::copy(bin / "REPORT", program / "REPORT", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

bool data_folder(const fs::path& root)
{
    fs::remove_all(root);
    fs::create_directories(root / "data");
    fs::create_directories(root / "program");
    report_engine_into(root / "program");
    fs::current_path(root / "data");
    osnovka::set_program_folder(root / "program");
    rt::MEMOWRIT((root / "program" / "adm").string(), "");
    fs::permissions(root / "program" / "adm", fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);   // a marker others can write does not count
    app::ProgramState& program = app::proc().program;
    osnovkax::I2018(program.style.base);
    program.style.base.co0 = gui::rgb(10, 100, 70);
    program.computer = "OFFICE RAČUNAR RADI ZA KUPON RAČUNAR  R1";
    program.admin = true;
    return shifts::KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("DEMO", false, "A");
}

QWidget* top_window()
{
    if (QWidget* w = QApplication::activeModalWidget())
        return w;
    return QApplication::activeWindow();
}

// One step: the window whose title begins with `title` (the report preview when it is
// ""), the picture to take ("" none), the button to press (its text begins with
// `button`), or else the key to press in the window's list.
struct Step {
    QString title;
    std::string picture;
    QString button;
    int key = 0;
};

class Operator : public QObject {
public:
    Operator(fs::path out, std::vector<Step> steps) : out_(std::move(out)), steps_(std::move(steps))
    {
        connect(&timer_, &QTimer::timeout, this, [this] { step(); });
        timer_.start(400);
    }

private:
    void step()
    {
        QWidget* w = top_window();
        if (!w)
            return;
        if (auto* box = qobject_cast<QMessageBox*>(w)) {   // "ARHIVIRANO" and the like
            QTimer::singleShot(0, box, [box] { box->accept(); });
            return;
        }
        if (next_ >= steps_.size())
            return;
        const Step& s = steps_[next_];
        const bool preview = qobject_cast<QPrintPreviewDialog*>(w) != nullptr;
        if (s.title.isEmpty() ? !preview : !w->windowTitle().startsWith(s.title)) {
            // A notice on the way ("ARHIVIRANO"): its OK.
            for (QPushButton* b : w->findChildren<QPushButton*>())
                if (b->isVisible() && b->text().remove('&') == "OK") {
                    QTimer::singleShot(0, b, [b] { b->click(); });
                    return;
                }
            return;
        }
        if (!s.picture.empty()) {
            const fs::path file = out_ / s.picture;
            QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(file.string()));
            std::cout << file.string() << "\n";
        }
        if (s.key != 0) {
            if (auto* list = w->findChild<QAbstractItemView*>()) {
                ++next_;
                QApplication::postEvent(list, new QKeyEvent(QEvent::KeyPress, s.key, Qt::NoModifier));
                return;
            }
        }
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            if (b->isVisible() && !s.button.isEmpty() && b->text().remove('&').startsWith(s.button)) {
                ++next_;
                QTimer::singleShot(0, b, [b] { b->click(); });
                return;
            }
        std::cerr << "no button " << s.button.toStdString() << " in " << w->windowTitle().toStdString() << "\n";
        ++next_;
    }

    fs::path out_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    QTimer timer_;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: browsers_screens <output folder>\n";
        return 2;
    }
    QApplication qt(argc, argv);
    const fs::path out = fs::absolute(argv[1]);
    fs::create_directories(out);
    {
        // The demo year is made with its notices taken by a script.
        gui::Script script;
        if (!data_folder(out / "browsers-data")) {
            std::cerr << "the demo year could not be made\n";
            return 1;
        }
    }
    gui_qt::install_qt_backend();
    Operator op(out, {
        {"ARHIVA KUPONA ZA SMENU-MAŠINU", "browsers-archive.png", "OBRADA"},
        {"RADNI KUPONI ZA AKTIVNU SMENU-MAŠINU", "browsers-shift.png", "VIDI"},
        {"KUPON (KARTICA OPERACIJE)", "browsers-ticket-card.png", "EXIT"},
        {"RADNI KUPONI ZA AKTIVNU SMENU-MAŠINU", "", "EXIT"},
        {"ARHIVA KUPONA ZA SMENU-MAŠINU", "", "EXIT"},
        {"LISTA RADNIH MAŠINA SA KOJIMA PROGRAM RADI", "machines-register.png", "IZMENI"},
        {"KARTICA RADNE MAŠINE", "machines-card.png", "Exit"},
        {"LISTA RADNIH MAŠINA SA KOJIMA PROGRAM RADI", "", "", Qt::Key_F3},
        {"", "report-preview.png", "Zatvori"},
        {"LISTA RADNIH MAŠINA SA KOJIMA PROGRAM RADI", "", "EXIT"},
    });
    browsers::arhiva::BROWSER_KUPONA_ARHIVA();
    registers::machines::MASHINE_BROWSER(false);
    rt::DBCLOSEALL();
    return 0;
}
