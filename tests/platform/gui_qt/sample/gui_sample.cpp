// A sample screen of the GUI pack in real Qt windows: a menu bar, a frame of large
// touch buttons, text lines, a table view and a status line.
//   gui_sample                     shows it until EXIT
//   gui_sample --screenshot F.png  saves the window to F.png once it is shown, then ends
//   gui_sample --boxes DIR         saves a message box, a question, the password prompt
//                                  and an open menu as PNG files in DIR, then ends
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "manual/manual.h"
#include "platform/gui/boxes.h"
#include "platform/gui/dialog.h"
#include "platform/gui/keys.h"
#include "platform/gui/script_file.h"
#include "platform/gui_qt/qt_backend.h"

namespace {

struct Sample {
    int shift = 1;
    bool entry_mode = false;
    std::vector<std::vector<std::string>> rows = {
        {"B", "POČETAK LISTE", "", "", "1"},
        {"S", "ŽICA ČELIČNA 2,5 mm", "00012", "kg", "2"},
        {"M", "ULJE ZA PODMAZIVANJE", "00031", "l", "4"},
        {"Z", "KVAR NA MAŠINI - ZAMENA DELOVA", "10005", "MIN", "6"},
        {"P", "ŠRAF M8 x 40", "00102", "kom", "7"},
        {"E", "KRAJ LISTE", "", "", "9"},
    };
    long pos = 1;
    gui::GetList list;
};

void build(Sample& s)
{
    using gui::Element;
    const gui::Color co0 = gui::rgb(10, 100, 70), co1 = gui::rgb(255, 255, 255), co2 = gui::rgb(0, 70, 140);
    const gui::Color co17 = gui::rgb(208, 82, 92), co3 = gui::rgb(255, 200, 0), co4 = gui::rgb(0, 120, 215);
    const gui::Font of1("16.Archivo Narrow Bold");
    auto& l = s.list;
    l.push_back(Element{.kind = gui::DCMENUBAR, .font = "12.Consolas Bold",
                        .colors = gui::ColorPair{gui::rgb(0, 0, 0), gui::rgb(255, 255, 255)},
                        .highlight = {gui::rgb(255, 255, 255), gui::rgb(66, 150, 230)},
                        .menu_highlight = {gui::kNoColor, gui::rgb(100, 30, 50)},
                        .menu_font = "12.Consolas Bold", .id = "oMenuBar"});
    l.push_back(Element{.kind = gui::DCSUBMENU, .caption = "FIRMA", .parent = "oMenuBar", .id = "oMenu_FIRMA"});
    l.push_back(Element{.kind = gui::DCMENUITEM, .caption = "Lokacija Baze podataka programa", .parent = "oMenu_FIRMA"});
    l.push_back(Element{.kind = gui::DCMENUITEM, .caption = "Promena računara", .parent = "oMenu_FIRMA"});
    l.push_back(Element{.kind = gui::DCSUBMENU, .caption = "KRAJ", .parent = "oMenuBar",
                        .action = [&s] { gui::DC_READGUIEVENT(6, s.list); }});
    l.push_back(Element{.kind = gui::DCSTATIC, .row = 0.4, .col = 2, .width = 92.5, .height = 16, .id = "oBOX1",
                        .static_type = gui::StaticType::GroupBox});
    // Hidden while entry_mode is set. The three coupon-kind buttons below use the same flag as
    // their when, so one set or the other is active.
    l.back().hide = [&s] { return s.entry_mode; };
    // SMENA buttons sit at col (n + 1) * 18.5, which gives 37, 55.5 and 74 for n = 1..3. With
    // DATUM at 0 and GRUPA at 18.5, five 18.5-wide buttons fill the group box's 92.5 width.
    for (int n = 1; n <= 3; ++n)
        l.push_back(Element{.kind = gui::DCPUSHBUTTONXP, .caption = "SMENA " + std::to_string(n), .row = 0,
                            .col = (n + 1) * 18.5, .width = 18.5, .height = 4, .parent = "oBOX1", .font = of1,
                            .colors = [&s, n, co1, co2, co17] {
                                // Re-read on each refresh: the selected shift gets blue co2 and
                                // the others red co17. The action stores n and calls DC_GETREFRESH
                                // so these colors and the "Broj smene" caption pick up the new
                                // shift.
                                return s.shift == n ? gui::ColorPair{co1, co2} : gui::ColorPair{co1, co17};
                            },
                            .highlight = {co3, co4}, .action = [&s, n] { s.shift = n; gui::DC_GETREFRESH(s.list); },
                            .pointer = gui::Pointer::Hand});
    l.push_back(Element{.kind = gui::DCPUSHBUTTONXP, .caption = "DATUM;14.12.2026", .width = 18.5, .height = 4,
                        .parent = "oBOX1", .font = of1, .colors = gui::ColorPair{co1, co2}});
    l.push_back(Element{.kind = gui::DCPUSHBUTTONXP, .caption = "GRUPA;A", .col = 18.5, .width = 18.5, .height = 4,
                        .parent = "oBOX1", .font = of1, .colors = gui::ColorPair{co1, co2}, .when = false});
    // Machine buttons at (n - 1) * 23.1 give 0, 23.1, 46.2 and 69.3, four buttons spanning 92.4.
    // Only machine 2 gets co2; the rest get the orange background.
    for (int n = 1; n <= 4; ++n)
        l.push_back(Element{.kind = gui::DCPUSHBUTTONXP, .caption = "MAŠINA " + std::to_string(n) + ";M-0" + std::to_string(n),
                            .row = 5, .col = (n - 1) * 23.1, .width = 23.1, .height = 4, .parent = "oBOX1", .font = of1,
                            .colors = gui::ColorPair{co1, n == 2 ? co2 : gui::rgb(223, 78, 31)}});
    // A lambda caption rather than a string, so the shown number follows s.shift after a refresh.
    l.push_back(Element{.kind = gui::DCSAYGET, .caption = [&s] { return "Broj smene            " + std::to_string(s.shift); },
                        .row = 10, .col = 1, .parent = "oBOX1", .font = "11.Consolas Bold"});
    l.push_back(Element{.kind = gui::DCPUSHBUTTONXP, .caption = "KUPONI - UPIS U KUPONE", .row = 12, .width = 74.08,
                        .height = 3, .parent = "oBOX1", .font = "20.Verdana Bold", .colors = gui::ColorPair{co1, gui::rgb(100, 30, 50)},
                        .tooltip = " AKTIVIRAJ UPIS U KUPONE ZA SMENU I MAŠINU "});
    // Starts where the 74.08-wide KUPONI button ends; 74.08 + 18.52 = 92.6 closes the row.
    l.push_back(Element{.kind = gui::DCPUSHBUTTONXP, .caption = "444", .row = 12, .col = 74.08, .width = 18.52,
                        .height = 3, .parent = "oBOX1", .font = "36.Marlett", .colors = gui::ColorPair{co1, gui::rgb(100, 30, 50)}});
    l.push_back(Element{.kind = gui::DCSAYGET, .caption = "RADNI KUPONI ZA AKTIVNU SMENU-MAŠINU", .row = 17.2, .col = 2,
                        .font = "14.Verdana Bold", .colors = gui::ColorPair{10, gui::kNoColor}});
    l.push_back(Element{.kind = gui::DCSTATIC, .row = 18.6, .col = 2, .width = 92.5, .height = 9, .id = "oBrowBox",
                        .static_type = gui::StaticType::RecessedBox});
    // The browse reads its rows through s: the count is rows.size(), the current row is pos, and
    // the setter writes pos. The column links below depend on that stored pos.
    l.push_back(Element{.kind = gui::DCBROWSE, .row = 0.1, .col = 0.5, .width = 91.5, .height = 8.8, .parent = "oBrowBox",
                        .font = "11.Consolas Bold", .id = "oBrowse",
                        .rows = {[&s] { return static_cast<long>(s.rows.size()); }, [&s] { return s.pos; },
                                 [&s](long n) { s.pos = n; }, {}}});
    const char* heads[] = {"KUPON", "NAZIV ARTIKLA SIROVINA ILI MATERIJALA;ILI OPIS ZASTOJA NA MAŠINI", "Šifra", "Jmr", "RBR"};
    const double widths[] = {5, 40, 6, 4, 4};
    // Each column reads the cell at row pos - 1 and column c. pos must stay within 1..rows.size()
    // or the vector index goes out of range.
    for (int c = 0; c < 5; ++c)
        l.push_back(Element{.kind = gui::DCBROWSECOL, .caption = heads[c], .width = widths[c], .parent = "oBrowse",
                            .link = {[&s, c] { return rt::Value{s.rows[static_cast<std::size_t>(s.pos - 1)][static_cast<std::size_t>(c)]}; }, {}}});
    for (int k = 0; k < 3; ++k) {
        const char* kinds[] = {"K U P O N I  Z A  R E P R O  M A T E R I J A L;ULAZ REPROMATERIJALA-SIROVINA NA RADNU MAŠINU (S)",
                               "K U P O N I  Z A  P O T R O Š N I  M A T E R I J A L;UTROŠAK POTROŠNOG MATERIJALA NA RADNOJ MAŠINI (M)",
                               "K U P O N I  Z A  Z A S T O J  U  R A D U  M A Š I N E;KVAR, OPRAVKA, ZAMENA DELOVA, PODEŠAVANJE (Z)"};
        // Rows 0.4, 6.8 and 13.2 at height 6 stack the three 80-wide buttons right of the group
        // box. They are active only while entry_mode is set.
        l.push_back(Element{.kind = gui::DCPUSHBUTTONXP, .caption = kinds[k], .row = 0.4 + k * 6.4, .col = 95.5,
                            .width = 80, .height = 6, .font = "12.Archivo Narrow Bold", .colors = gui::ColorPair{co1, co0},
                            .when = [&s] { return s.entry_mode; }});
    }
    // Ends the dialog with the same event call as the KRAJ menu. K_ESC gives the same action from
    // the keyboard.
    l.push_back(Element{.kind = gui::DCPUSHBUTTONXP, .caption = "EXIT", .row = 20, .col = 95.5, .width = 20, .height = 3,
                        .font = of1, .colors = gui::ColorPair{co1, co0}, .message = "Izlaz ",
                        .action = [&s] { gui::DC_READGUIEVENT(6, s.list); }, .key = gui::K_ESC});
    // Row 28.2 lies just under the browse box, which ends at 18.6 + 9 = 27.6.
    l.push_back(Element{.kind = gui::DCMESSAGEBOX, .row = 28.2, .col = 2, .width = 92.5, .height = 1.6,
                        .colors = gui::ColorPair{12, gui::kNoColor}});
}

// Saves each box as it is shown and closes it, so the boxes can be looked at.
class BoxShots : public QObject {
public:
    // Filters events for every object in the application, so dialogs created later by show_box
    // pass through eventFilter too.
    explicit BoxShots(QString dir) : dir_(std::move(dir)) { qApp->installEventFilter(this); }
    // Set before each show_box call; eventFilter copies it into the file path when the box's Show
    // event arrives.
    QString next_name;

protected:
    // Reacts only to the Show event of a QDialog named "kupon-box" or "kupon-text". The file name
    // is fixed at that moment, so setting next_name for a later box does not change it. After 300
    // ms the primary screen is grabbed and saved, and the box is rejected to close it.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QDialog*>(watched);
        if (event->type() == QEvent::Show && box &&
            (box->objectName() == "kupon-box" || box->objectName() == "kupon-text")) {
            QString file = dir_ + "/" + next_name;
            // The whole screen, so the box's place on it shows too.
            QTimer::singleShot(300, box, [box, file] {
                QScreen* screen = QApplication::primaryScreen();
                if (!screen || !screen->grabWindow(0).save(file))
                    std::cerr << "screenshot failed: " << file.toStdString() << "\n";
                box->reject();
            });
        }
        // Returning false lets every event, the Show included, reach its object as usual.
        return false;
    }

private:
    QString dir_;
};

void show_boxes(const QString& dir, gui::GetList& list)
{
    // Static, so the filter is installed once and keeps the dir of the first call. The
    // capture-free lambda below can still reach it.
    static BoxShots shots(dir);
    auto show = [](const char* file, gui::BoxKind kind, const char* title, std::vector<std::string> lines) {
        shots.next_name = file;
        gui::Box b;
        b.kind = kind;
        b.title = title;
        b.lines = std::move(lines);
        gui::show_box(b);
    };
    show("box-message.png", gui::BoxKind::Error, "STOP", {"Smena mora biti postavljena na SMENA 1"});
    show("box-question.png", gui::BoxKind::Question, "BRISANJE", {"Izabrani Kupon će biti obrisan", "Da li ste sigurni?"});
    show("box-password.png", gui::BoxKind::Password, "administrator --- OFF", {"Upišite šifru za nivo 5"});
    // The transfer program's folder question: taller than the screen, its text scrolls.
    std::vector<std::string> folders = {"DEFAULT FOLDERI SA PODACIMA", " "};
    // n % 10 + 1 cycles the share number: n = 1 gives R2, n = 9 gives R10, n = 10 gives R1. With
    // the two heading lines the box has 35 lines.
    for (int n = 1; n <= 33; ++n)
        folders.push_back("R" + std::to_string(n % 10 + 1) + "  \\\\R" + std::to_string(n % 10 + 1) +
                          "\\KUPON\\FIRME\\FIRMA-01\\2001");
    show("box-long.png", gui::BoxKind::Question, "DEFAULT FOLDERI SA PODACIMA", folders);
    // The manual's reading window, in the manual's font.
    {
        shots.next_name = "text-manual.png";
        gui::Box b;
        b.kind = gui::BoxKind::ReadOnlyText;
        b.title = manual::kManualTitle;
        const std::string text = manual::manual_text();
        // Splits on CRLF. Text after the last CRLF has no terminator and is not added; "a\r\nb"
        // yields only "a".
        for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
            b.lines.push_back(text.substr(start, end - start));
        b.font = gui::Font("Consolas", 10);
        gui::show_box(b);
    }
    // The first drop-down menu, opened, on the whole screen.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* bar = top->findChild<QMenuBar*>();
        if (!bar || bar->actions().isEmpty() || !bar->actions().first()->menu())
            continue;
        QMenu* menu = bar->actions().first()->menu();
        // Opens the menu just below its title on the bar.
        menu->popup(bar->mapToGlobal(bar->actionGeometry(bar->actions().first()).bottomLeft()));
        // QList::value returns null when there is no second action. Otherwise the second item,
        // "Promena računara", is highlighted.
        menu->setActiveAction(menu->actions().value(1));
        // list is captured by reference; it is s.list from main, which lives until DC_READGUI
        // returns. After the grab the menu closes and the dialog ends as EXIT would end it.
        QTimer::singleShot(400, [menu, dir, &list] {
            QScreen* screen = QApplication::primaryScreen();
            if (!screen || !screen->grabWindow(0).save(dir + "/menu-open.png"))
                std::cerr << "screenshot failed: menu-open.png\n";
            menu->close();
            gui::DC_READGUIEVENT(6, list);
        });
        // Only one menu is shot. When no menu bar qualifies, the call below still ends the dialog.
        return;
    }
    gui::DC_READGUIEVENT(6, list);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::string shot, boxes;
    // i + 1 < argc skips a flag given last with no value. When both flags are given, the --boxes
    // hook assigned later replaces the --screenshot one.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--screenshot") == 0)
            shot = argv[i + 1];
        if (std::strcmp(argv[i], "--boxes") == 0)
            boxes = argv[i + 1];
    }
    try {
        // The Qt backend is installed only when start_script_file returns false.
        if (!gui::start_script_file(argc, argv))
            gui_qt::install_qt_backend();
        Sample s;
        build(s);
        gui::DialogOptions o;
        o.title = "LOC | KUPON SISTEM ZA PRAĆENJE PROIZVODNJE  ver. 1.0";
        if (!shot.empty())
            o.on_created = [&shot] {
                // Capturing shot by reference holds because main's locals outlive the event loop
                // run by DC_READGUI.
                QTimer::singleShot(300, [&shot] {
                    // activeWindow can be null when the window has no focus. The fallback is a
                    // visible top-level widget named "kupon-dialog".
                    QWidget* w = QApplication::activeWindow();
                    for (QWidget* top : QApplication::topLevelWidgets())
                        if (!w && top->isVisible() && top->objectName() == "kupon-dialog")
                            w = top;
                    if (!w || !w->grab().save(QString::fromStdString(shot))) {
                        std::cerr << "screenshot failed: " << shot << "\n";
                        QApplication::exit(1);
                    }
                    w->close();
                });
            };
        if (!boxes.empty())
            o.on_created = [&boxes, &s] {
                QTimer::singleShot(300, [&boxes, &s] { show_boxes(QString::fromStdString(boxes), s.list); });
            };
        gui::DC_READGUI(s.list, o);
        // Any text finish_script_file returns is printed and makes the exit status 1.
        std::string left = gui::finish_script_file();
        if (!left.empty()) {
            std::cerr << left << "\n";
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
