// Opens the articles register on the 22 demo articles in real Qt windows and saves
// pictures of the whole screen: the register window and the card of its first article.
// A timer plays the operator: it looks at the window on top and presses the next button.
//   registers_screens <output folder>
#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <iostream>
#include <string>

#include "app/process.h"
#include "platform/gui_qt/qt_backend.h"
#include "platform/osnovka/state.h"
#include "platform/osnovkax/style.h"
#include "registers/articles/articles_demo.h"
#include "registers/articles/articles_table.h"
#include "registers/articles/articles_window.h"
#include "runtime/workarea.h"

namespace {

namespace fs = std::filesystem;

void data_folder(const fs::path& root)
{
    fs::remove_all(root);
    fs::create_directories(root / "data");
    fs::create_directories(root / "program");
    fs::current_path(root / "data");
    osnovka::set_program_folder(root / "program");
    registers::artikli::ARTIKLI_DBF();
    registers::artikli::DEMO_LISTA_ARTIKALA();
    osnovkax::I2018(app::proc().program.style.base);
    app::proc().program.admin = true;
}

QWidget* top_window()
{
    if (QWidget* w = QApplication::activeModalWidget())
        return w;
    return QApplication::activeWindow();
}

class Operator : public QObject {
public:
    explicit Operator(fs::path out) : out_(std::move(out))
    {
        connect(&timer_, &QTimer::timeout, this, [this] { step(); });
        timer_.start(400);
    }

private:
    void shot(const std::string& name)
    {
        const fs::path file = out_ / name;
        QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(file.string()));
        std::cout << file.string() << "\n";
    }
    void press(QWidget* w, const QString& caption)
    {
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->isVisible() && b->text() == caption) {
                QTimer::singleShot(0, b, [b] { b->click(); });
                return;
            }
        std::cerr << "no button: " << caption.toStdString() << "\n";
    }
    void step()
    {
        QWidget* w = top_window();
        if (!w)
            return;
        const QString title = w->windowTitle();
        if (title.startsWith("LISTA ARTIKALA ZA KUPONE")) {
            if (!card_seen_) {
                shot("registers-articles.png");
                press(w, "IZMENI");
            } else {
                press(w, "EXIT");
            }
        } else if (title == "KARTICA ARTIKLA") {
            shot("registers-article-card.png");
            card_seen_ = true;
            press(w, "Exit");
        }
    }

    fs::path out_;
    QTimer timer_;
    bool card_seen_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: registers_screens <output folder>\n";
        return 2;
    }
    QApplication qt(argc, argv);
    gui_qt::install_qt_backend();
    const fs::path out = fs::absolute(argv[1]);
    fs::create_directories(out);
    data_folder(out / "registers-data");
    Operator op(out);
    registers::artikli::ARTIKLI___BROWSER(true);
    rt::DBCLOSEALL();
    return 0;
}
