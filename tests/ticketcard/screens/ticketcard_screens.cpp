// Opens the list of "S" and then of "Z" tickets on a small data folder in real Qt
// windows and saves pictures of the whole screen: the kind list, the ticket card of
// each kind and the card with its quantity keypad in use. A timer plays the operator:
// it looks at the window on top and presses the next button.
//   ticketcard_screens <output folder>
#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "app/barcode_digits.h"
#include "app/process.h"
#include "app/ticket_tables.h"
#include "platform/gui_qt/qt_backend.h"
#include "platform/osnovka/state.h"
#include "registers/articles/articles_table.h"
#include "registers/downtime/downtime_table.h"
#include "registers/machines/machines_table.h"
#include "registers/workers/workers_table.h"
#include "runtime/date.h"
#include "runtime/workarea.h"
#include "ticketlists/kind_list.h"

namespace {

namespace fs = std::filesystem;

void append(const std::string& file, const rt::Structure& s, const std::vector<std::vector<std::pair<const char*, rt::Value>>>& rows)
{
    rt::DBCREATE(file, s);
    rt::UseOptions opt;
    opt.shared = false;
    opt.alias = "MAKE";
    rt::USE(file, opt);
    for (const auto& row : rows) {
        rt::DBAPPEND();
        for (const auto& [k, v] : row)
            rt::FIELDPUT(k, v);
    }
    rt::DBCLOSEAREA();
}

void data_folder(const fs::path& root)
{
    fs::remove_all(root);
    fs::create_directories(root / "data");
    fs::create_directories(root / "program");
    std::ofstream(root / "program" / "sifarnik");
    fs::current_path(root / "data");
    osnovka::set_program_folder(root / "program");
    app::proc().startup.APLIKACIJA = "LOC";
    const rt::Date day = rt::DATE();
    const auto ticket = [&](const char* kind, const char* uuid, double zuva, const char* name, const char* id,
                            const char* unit, double qty) {
        return std::vector<std::pair<const char*, rt::Value>>{
            {"ZNAK_", std::string(kind)},   {"UUID_", std::string(uuid)},   {"ZUVA_", zuva},
            {"INIT_", std::string("X")},    {"MAS_ID_", std::string("M1/ZSW")},
            {"MAS_NAME_", std::string("PRESA ZA ŽICU")},                   {"MAT_ID_", std::string(id)},
            {"MAT_BAR_", app::BARCOD13_KONTROLNIBROJ(id)},                 {"MAT_NAME_", std::string(name)},
            {"MAT_MER_", std::string(unit)}, {"MAT_QTU_", qty},            {"MAT_DATE_", day},
            {"MAT_TIME_", std::string("10:15:00")},                        {"MAT_DATO_", day},
            {"MAT_TIMO_", std::string("10:45:00")},                        {"PRO_NALO_", std::string("RN-2026-015 ŽICA 5,5")},
            {"SEF_ID_", std::string("A")},   {"SEF_SME_", app::BARCOD13_KONTROLNIBROJ("23")},
            {"SEF_NAME_", std::string("Petrović Marko")},                  {"RAD_ID_", std::string("A")},
            {"RAD_NIK_", app::BARCOD13_KONTROLNIBROJ("1")},                {"RAD_NAME_", std::string("Jovanović Ana")},
            {"SMENA_", 1.0},                 {"SMEND_", day},               {"UUIDSMENE_", std::string("LISTA-1")}};
    };
    append("KUPON1.DBF", app::KUPON_STRUCTURE(),
           {ticket("S", "S-1", 2, "SIROVINE: ŽICA 5,5 mm", "10001", "TNE", 1.25),
            ticket("S", "S-2", 3, "SIROVINE: ŽICA 2,5 mm", "10002", "TNE", 0.5),
            ticket("Z", "Z-1", 6, "Zastoj zbog Kvara na elektrici", "00002", "Min", 30)});
    append("KUPON2.DBF", app::KUPON_STRUCTURE(), {});
    append("SP_ROBE.DBF", registers::artikli::ARTIKLI_STRUCTURE(),
           {{{"ROBS_", std::string("10001")}, {"ROBN_", std::string("SIROVINE: ŽICA 5,5 mm")}}});
    append("ZASTOJI.DBF", registers::zastoji::ZASTOJI_STRUCTURE(),
           {{{"ZBRINV_", std::string("00002")}, {"ZNAZIV_", std::string("Zastoj zbog Kvara na elektrici")}}});
    append("RADNICI.DBF", registers::radnici::RADNICI_STRUCTURE(), {});
    append("MASHINE.DBF", registers::masine::MASHINE_STRUCTURE(),
           {{{"OZNAKA_", std::string("M1/ZSW")}, {"REBROJ_", 2.0}}});
}

QWidget* top_window()
{
    if (QWidget* w = QApplication::activeModalWidget())
        return w;
    return QApplication::activeWindow();
}

QPushButton* button(QWidget* window, const QString& caption, int nth = 1)
{
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->isVisible() && b->text().replace('\n', ';') == caption && --nth == 0)
            return b;
    return nullptr;
}

// The operator: one step each time the timer fires, by the title of the window on top.
class Operator : public QObject {
public:
    Operator(fs::path out, std::string kind) : out_(std::move(out)), kind_(std::move(kind))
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
    void press(QWidget* w, const QString& caption, int nth = 1)
    {
        // Clicked from the event loop, so a dialog the click opens does not hold this step.
        if (QPushButton* b = button(w, caption, nth))
            QTimer::singleShot(0, b, [b] { b->click(); });
        else
            std::cerr << "no button: " << caption.toStdString() << "\n";
    }
    void step()
    {
        QWidget* w = top_window();
        if (!w)
            return;
        const QString title = w->windowTitle();
        if (title.startsWith("RADNI KUPONI (")) {
            if (!card_seen_) {
                if (kind_ == "S")
                    shot("kind-list-S.png");
                press(w, "IZMENI");
            } else {
                press(w, "EXIT");
            }
        } else if (title.startsWith("LOC | ")) {
            if (stage_ == 0) {
                shot("card-" + kind_ + ".png");
                card_seen_ = true;
                if (kind_ == "S") {
                    press(w, "R E P R O  M A T E R I J A L;PRIMLJEN - ULAZ NA MAŠINU;KOLIČINA");
                    press(w, "+", 2);
                    press(w, "+", 2);
                    press(w, "+", 1);
                }
                stage_ = 1;
            } else if (stage_ == 1) {
                if (kind_ == "S")
                    shot("card-S-keypad.png");
                stage_ = 2;
                press(w, "EXIT");
            }
        } else {
            // A message box ("SNIMLJENO"): its only button.
            for (QPushButton* b : w->findChildren<QPushButton*>())
                if (b->isVisible()) {
                    QTimer::singleShot(0, b, [b] { b->click(); });
                    break;
                }
        }
    }

    fs::path out_;
    std::string kind_;
    QTimer timer_;
    bool card_seen_ = false;
    int stage_ = 0;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: ticketcard_screens <output folder>\n";
        return 2;
    }
    QApplication qt(argc, argv);
    gui_qt::install_qt_backend();
    const fs::path out = fs::absolute(argv[1]);
    fs::create_directories(out);
    data_folder(out / "data-folder");
    for (const char* kind : {"S", "Z"}) {
        Operator op(out, kind);
        ticketlists::KUPON1(kind);
    }
    rt::DBCLOSEALL();
    return 0;
}
