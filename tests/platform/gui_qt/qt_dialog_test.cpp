// The Qt backend in offscreen windows: buttons found by caption and clicked, refresh,
// nested dialogs, hidden frames, keys, table views, boxes, and errors of actions.
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QProgressDialog>
#include <QTableView>
#include <QTest>

#include "driver.h"
#include "platform/gui/backend.h"
#include "platform/gui/dialog.h"
#include "platform/gui/keys.h"
#include "platform/gui_qt/qt_backend.h"
#include "platform/gui_qt/qt_look.h"
#include "platform/gui_qt/qt_touch.h"
#include "runtime/error.h"

namespace {

using gui::Element;
using gui::GetList;

// Qt backend installed per test, nullptr installed afterwards.
class GuiQt : public ::testing::Test {
protected:
    void SetUp() override { gui_qt::install_qt_backend(); }
    void TearDown() override { gui::install_backend(nullptr); }
};

// The text of a box's label by its object name ("" when the box has none).
QString box_label(QDialog* d, const char* name)
{
    // Returns an empty QString when the dialog has no label of that object name, so a missing
    // label fails the comparison instead of dereferencing null.
    auto* label = d->findChild<QLabel*>(name);
    return label ? label->text() : QString();
}

// Options with nothing but a title; every other field keeps its default.
gui::DialogOptions titled(const std::string& title)
{
    gui::DialogOptions o;
    o.title = title;
    return o;
}

TEST_F(GuiQt, ClickRefreshesCaptionAndEnabledState)
{
    int count = 0;
    GetList list;
    // The caption is a function of count and is read again on refresh: "BROJ;0" at first, "BROJ;1"
    // after one PLUS.
    list.push_back(Element{.kind = gui::DCPUSHBUTTONXP, .caption = [&] { return "BROJ;" + std::to_string(count); },
                           .width = 12, .height = 3});
    // The refresh of the whole list makes the new caption and EXIT's gate appear on screen.
    list.push_back(Element{.kind = gui::DCPUSHBUTTONXP, .caption = "PLUS", .row = 4, .width = 12, .height = 3,
                           .action = [&] { ++count; gui::DC_GETREFRESH(list); }});
    // EXIT is disabled until count is positive. Its action passes the list to DC_READGUIEVENT,
    // which ends the dialog, and DC_READGUI below then returns true.
    list.push_back(Element{.kind = gui::DCPUSHBUTTON, .caption = "EXIT", .row = 8, .width = 12, .height = 2,
                           .when = [&] { return count > 0; },
                           .action = [&] { gui::DC_READGUIEVENT(6, list); }});
    Driver driver;
    driver.then([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "BROJAČ");
        ASSERT_TRUE(button(d, "BROJ;0"));
        ASSERT_TRUE(button(d, "EXIT"));
        EXPECT_FALSE(button(d, "EXIT")->isEnabled());
        // click() runs the action before returning, so the new caption and gate are already in
        // place on the next lines.
        button(d, "PLUS")->click();
        EXPECT_TRUE(button(d, "BROJ;1"));
        EXPECT_FALSE(button(d, "BROJ;0"));
        EXPECT_TRUE(button(d, "EXIT")->isEnabled());
        // A mouse click through QTest rather than click(), so the enabled button is shown to
        // answer real input too.
        QTest::mouseClick(button(d, "EXIT"), Qt::LeftButton);
    });
    EXPECT_TRUE(gui::DC_READGUI(list, titled("BROJAČ")));
    EXPECT_TRUE(driver.done());
    EXPECT_EQ(count, 1);
}

TEST_F(GuiQt, NestedDialogClosesBackToItsParent)
{
    std::string seen;
    GetList card;
    // Sets seen before ending the card, so the main caption can show it after the refresh.
    card.push_back(Element{.kind = gui::DCPUSHBUTTON, .caption = "OK", .width = 8, .height = 2,
                           .action = [&] { seen = "card"; gui::DC_READGUIEVENT(6, card); }});
    GetList main;
    // Starts as "KARTICA " with a trailing space, because seen is empty.
    main.push_back(Element{.kind = gui::DCPUSHBUTTONXP, .caption = [&] { return "KARTICA " + seen; },
                           .width = 20, .height = 3, .action = [&] {
                               // DC_READGUI blocks until the card closes; only then is the main
                               // list refreshed, turning the caption into "KARTICA card".
                               gui::DC_READGUI(card, titled("KARTICA"));
                               gui::DC_GETREFRESH(main);
                           }, .id = "oKartica"});
    main.push_back(Element{.kind = gui::DCPUSHBUTTON, .caption = "EXIT", .row = 4, .width = 8, .height = 2,
                           .action = [&] { gui::DC_READGUIEVENT(6, main); }, .key = gui::K_ESC});
    QDialog* parent_window = nullptr;
    Driver driver;
    // The second step runs while the first is still inside its click(). The card opens from that
    // click and must be closed there before the click returns.
    driver
        .then([&](QDialog* d) {
            parent_window = d;
            button(d, "KARTICA ")->click();          // returns when the card has closed
            EXPECT_TRUE(d->isVisible());
            ASSERT_TRUE(button(d, "KARTICA card"));
            QTest::keyClick(d, Qt::Key_Escape);      // the EXIT button's accelerator
        })
        .then([&](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "KARTICA");
            // The card is parented to the main dialog.
            EXPECT_EQ(d->parentWidget(), parent_window);
            button(d, "OK")->click();
        });
    EXPECT_TRUE(gui::DC_READGUI(main, titled("GLAVNI")));
    EXPECT_TRUE(driver.done());
    EXPECT_EQ(seen, "card");
}

TEST_F(GuiQt, HiddenFrameHidesItsChildrenAndHotKeysRun)
{
    bool on = false;
    int help = 0;
    GetList list;
    // A group box that hides while on is true; the button below is its child through parent
    // "oBOX1".
    list.push_back(Element{.kind = gui::DCSTATIC, .row = 1, .col = 1, .width = 30, .height = 6, .id = "oBOX1",
                           .static_type = gui::StaticType::GroupBox});
    list.back().hide = [&] { return on; };
    list.push_back(Element{.kind = gui::DCPUSHBUTTONXP, .caption = "SMENA 1", .width = 10, .height = 3,
                           .parent = "oBOX1"});
    list.push_back(Element{.kind = gui::DCHOTKEY, .action = [&] { ++help; }, .key = gui::K_F1});
    // Alt+F12 flips on and refreshes the list; the refresh re-reads hide, so the frame and its
    // button vanish.
    list.push_back(Element{.kind = gui::DCHOTKEY, .action = [&] { on = !on; gui::DC_GETREFRESH(list); },
                           .key = gui::K_ALT_F12});
    Driver driver;
    driver.then([&](QDialog* d) {
        QAbstractButton* smena = button(d, "SMENA 1");
        ASSERT_TRUE(smena);
        EXPECT_TRUE(smena->isVisible());
        QTest::keyClick(d, Qt::Key_F1);
        EXPECT_EQ(help, 1);
        QTest::keyClick(d, Qt::Key_F12, Qt::AltModifier);
        EXPECT_FALSE(smena->isVisible());
        QTest::keyClick(d, Qt::Key_Escape);          // nothing carries Esc: stays open
        EXPECT_TRUE(d->isVisible());
        d->close();                                  // the window's own close button
    });
    // Closed by the window's close button, DC_READGUI returns false, unlike the event-ended
    // dialogs above.
    EXPECT_FALSE(gui::DC_READGUI(list, titled("SKRIVANJE")));
    EXPECT_TRUE(on);
}

TEST_F(GuiQt, PictureFileIsFoundWithoutRegardToCase)
{
    // A directory named by the process id keeps concurrent runs of this test apart.
    const QString dir = QDir::temp().filePath(QString("kupon-slika-%1").arg(QCoreApplication::applicationPid()));
    QDir().mkpath(dir);
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(dir + "/logo.png"));
    GetList list;
    // The element names the file with a backslash and in upper case, while the file on disk is
    // "logo.png"; a label holding a pixmap shows it was found.
    list.push_back(Element{.kind = gui::DCSTATIC, .width = 8, .height = 4, .id = "oLogo",
                           .static_type = gui::StaticType::Bitmap,
                           .bitmap = (dir + "\\LOGO.PNG").toStdString()});
    list.push_back(Element{.kind = gui::DCPUSHBUTTON, .caption = "OK", .action = [&] { gui::DC_READGUIEVENT(6, list); }});
    Driver driver;
    driver.then([](QDialog* d) {
        bool shown = false;
        for (QLabel* l : d->findChildren<QLabel*>())
            shown = shown || !l->pixmap().isNull();
        EXPECT_TRUE(shown);
        button(d, "OK")->click();
    });
    EXPECT_TRUE(gui::DC_READGUI(list, titled("SLIKA")));
    QDir(dir).removeRecursively();
}

TEST_F(GuiQt, EditFieldsAndTableView)
{
    // Five spaces give the field a maximum of five characters, and the typed "ABC" reads back
    // padded with spaces to five.
    std::string name = "     ";
    std::vector<std::string> rows = {"PRVI", "DRUGI", "TREĆI"};
    long pos = 1;
    GetList list;
    double qty = 0;
    rt::Date date;
    list.push_back(Element{.kind = gui::DCSAYGET, .caption = "NAZIV", .link = gui::link(name), .id = "oNaziv"});
    // With this picture the value 12.5 is shown with two decimals, as "12.50".
    list.push_back(Element{.kind = gui::DCGET, .row = 12, .width = 16, .link = gui::link(qty),
                           .picture = "999999999999.99", .id = "oQty"});
    list.push_back(Element{.kind = gui::DCGET, .row = 13, .width = 12, .link = gui::link(date), .id = "oDate"});
    // The callbacks give the row count, the current position and a move to a position, with
    // positions counted from 1; the fourth slot stays empty. Each row change refreshes the whole
    // list, and the click on the third row must survive that refresh.
    list.push_back(Element{.kind = gui::DCBROWSE, .row = 2, .width = 40, .height = 8, .id = "oBrowse",
                           .rows = {[&] { return static_cast<long>(rows.size()); }, [&] { return pos; },
                                    [&](long n) { pos = n; }, {}},
                           .row_change = [&] { gui::DC_GETREFRESH(list); }});
    // The column reads the row at pos, so row 2 can only read "TREĆI" while pos is 3; the model
    // moves pos to each row it reads, and the check below shows pos is restored afterwards.
    list.push_back(Element{.kind = gui::DCBROWSECOL, .caption = "NAZIV;ARTIKLA", .width = 20, .parent = "oBrowse",
                           .link = {[&] { return rt::Value{rows[static_cast<std::size_t>(pos - 1)]}; }, {}}});
    Driver driver;
    driver.then([&](QDialog* d) {
        auto* edit = d->findChild<QLineEdit*>("oNaziv");
        ASSERT_TRUE(edit);
        EXPECT_EQ(edit->maxLength(), 5);
        edit->setFocus();
        // Typing goes into the focused field, and Return commits it to the linked string.
        QTest::keyClicks(edit, "ABC");
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(name, "ABC  ");
        auto* q = d->findChild<QLineEdit*>("oQty");
        q->setFocus();
        q->selectAll();
        QTest::keyClicks(q, "12.5");
        QTest::keyClick(q, Qt::Key_Return);
        EXPECT_DOUBLE_EQ(qty, 12.5);
        EXPECT_EQ(q->text(), "12.50");
        auto* dt = d->findChild<QLineEdit*>("oDate");
        dt->setFocus();
        // Typing only the digits "31122026" from the start yields 31.12.2026, so the field keeps
        // its separators without their being typed.
        dt->setCursorPosition(0);
        QTest::keyClicks(dt, "31122026");
        QTest::keyClick(dt, Qt::Key_Return);
        EXPECT_EQ(date, rt::Date::from_ymd(2026, 12, 31));
        auto* view = d->findChild<QTableView*>("oBrowse");
        ASSERT_TRUE(view);
        EXPECT_EQ(view->model()->rowCount(), 3);
        // The semicolon in the column caption becomes a line break in the header.
        EXPECT_EQ(view->model()->headerData(0, Qt::Horizontal).toString(), "NAZIV\nARTIKLA");
        EXPECT_EQ(view->model()->index(2, 0).data().toString(), "TREĆI");
        EXPECT_EQ(pos, 1);   // reading rows puts the record pointer back
        // View row 1 is position 2, since the view counts rows from 0 and pos counts from 1.
        view->setCurrentIndex(view->model()->index(1, 0));
        EXPECT_EQ(pos, 2);
        // A click on a row whose row-change action refreshes the whole dialog.
        QRect third = view->visualRect(view->model()->index(2, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, third.center());
        EXPECT_EQ(pos, 3);
        // The view's current row follows the click as well, not only pos.
        EXPECT_EQ(view->currentIndex().row(), 2);
        // Up moves the view one row up, and pos moves with it.
        QTest::keyClick(view, Qt::Key_Up);
        EXPECT_EQ(pos, 2);
        d->close();
    });
    gui::DC_READGUI(list, titled("UNOS"));
}

TEST_F(GuiQt, BoxesAnswerAndErrorsOfActionsReachTheCaller)
{
    GetList list;
    gui::BoxAnswer question, password;
    // The action shows a question box and then a password box, and throws afterwards; both answers
    // are stored before the throw.
    list.push_back(Element{.kind = gui::DCPUSHBUTTON, .caption = "PITAJ", .width = 10, .height = 2, .action = [&] {
                               gui::Box q;
                               q.kind = gui::BoxKind::Question;
                               q.title = "BRISANJE";
                               q.lines = {"Izabrani Kupon će biti obrisan"};
                               question = gui::show_box(q);
                               gui::Box p;
                               p.kind = gui::BoxKind::Password;
                               p.title = "ADMINISTRATOR";
                               password = gui::show_box(p);
                               throw rt::Error("PUKLO");
                           }});
    Driver driver;
    // Three steps: the main dialog, then the question box, then the password box. Both boxes open
    // while the main dialog's click is still running.
    driver.then([](QDialog* d) { button(d, "PITAJ")->click(); })
        .then([](QDialog* d) {
            EXPECT_EQ(box_label(d, "kupon-box-title"), "BRISANJE");
            EXPECT_EQ(box_label(d, "kupon-box-text"), "Izabrani Kupon će biti obrisan");
            button(d, "DA")->click();
        })
        .then([](QDialog* d) {
            EXPECT_EQ(box_label(d, "kupon-box-title"), "ADMINISTRATOR");
            auto* in = d->findChild<QLineEdit*>("kupon-box-entry");
            ASSERT_TRUE(in);
            EXPECT_EQ(in->echoMode(), QLineEdit::Password);
            in->setText("tajna");
            button(d, "OK")->click();
        });
    try {
        gui::DC_READGUI(list, titled("PITANJA"));
        // Reached only if DC_READGUI returns normally; the rt::Error thrown by the action must
        // reach this caller.
        ADD_FAILURE() << "the action's error was lost";
    } catch (const rt::Error& e) {
        EXPECT_STREQ(e.what(), "PUKLO");
    }
    EXPECT_TRUE(question.yes);
    EXPECT_EQ(password.text, "tajna");
}

TEST_F(GuiQt, NoticesStayUpWithoutBlockingAndAlertGivesTheButtonNumber)
{
    gui::Box wait;
    wait.kind = gui::BoxKind::WaitOpen;
    wait.lines = {"SAČEKAJTE"};
    // Returns without any driver step, so the wait notice stays up without blocking; it is found
    // among the top-level widgets by its object name.
    gui::show_box(wait);
    auto find = [](const char* name) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible())
                return w;
        // The cast gives the lambda's two return statements one type.
        return static_cast<QWidget*>(nullptr);
    };
    EXPECT_TRUE(find("kupon-wait"));
    wait.kind = gui::BoxKind::WaitClose;
    gui::show_box(wait);
    // The event loop runs once before each "gone" check, so the close can take effect.
    QApplication::processEvents();
    EXPECT_FALSE(find("kupon-wait"));

    gui::Box progress;
    progress.kind = gui::BoxKind::ProgressOpen;
    // total becomes the bar's maximum and step becomes its value: 10 and 4 here.
    progress.total = 10;
    gui::show_box(progress);
    progress.kind = gui::BoxKind::ProgressStep;
    progress.step = 4;
    gui::show_box(progress);
    auto* bar = qobject_cast<QProgressDialog*>(find("kupon-progress"));
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->maximum(), 10);
    EXPECT_EQ(bar->value(), 4);
    progress.kind = gui::BoxKind::ProgressClose;
    gui::show_box(progress);
    QApplication::processEvents();
    EXPECT_FALSE(find("kupon-progress"));

    gui::Box alert;
    alert.kind = gui::BoxKind::Alert;
    alert.title = "STOP | OTVORI RADNI OBJEKAT";
    alert.buttons = {" Nastavi ", " Prekid rada "};
    // default_button counts from 1, so 2 is " Prekid rada ", and show_box returns 2 when that
    // button is clicked.
    alert.default_button = 2;
    Driver driver;
    driver.then([](QDialog* d) {
        auto* chosen = qobject_cast<QPushButton*>(button(d, " Prekid rada "));
        ASSERT_TRUE(chosen);
        EXPECT_TRUE(chosen->isDefault());
        chosen->click();
    });
    EXPECT_EQ(gui::show_box(alert).button, 2);
}

TEST_F(GuiQt, LongTextsScrollInAReadOnlyWindow)
{
    gui::Box text;
    text.kind = gui::BoxKind::ReadOnlyText;
    text.title = "IZVEŠTAJ";
    // 400 lines, each more than 150 characters wide, more than the window can show at once.
    for (int i = 1; i <= 400; ++i)
        text.lines.push_back("red " + std::to_string(i) + std::string(150, '.'));
    text.font = gui::Font("Consolas", 9);
    Driver driver;
    driver.then([](QDialog* d) {
        auto* view = d->findChild<QPlainTextEdit*>("kupon-text-view");
        ASSERT_TRUE(view);
        EXPECT_TRUE(view->isReadOnly());
        EXPECT_EQ(view->document()->blockCount(), 400);
        // No wrapping, so long lines scroll sideways instead of becoming more lines.
        EXPECT_EQ(view->lineWrapMode(), QPlainTextEdit::NoWrap);
        EXPECT_TRUE(QFontInfo(view->font()).fixedPitch());
        EXPECT_LE(d->height(), d->screen()->availableGeometry().height());
        button(d, "Zatvori")->click();
    });
    // The close button answers as button 1.
    EXPECT_EQ(gui::show_box(text).button, 1);
    EXPECT_TRUE(driver.done());
}

TEST_F(GuiQt, MenuItemsFollowTheirGateAndOpenDialogs)
{
    bool admin = false;
    int opened = 0;
    GetList card;
    card.push_back(Element{.kind = gui::DCPUSHBUTTON, .caption = "OK", .width = 8, .height = 2,
                           .action = [&] { ++opened; gui::DC_READGUIEVENT(6, card); }});
    GetList list;
    // A menu bar holding a REGISTRI submenu and a KRAJ entry. REGISTRI has an item, a separator
    // and an item gated on admin; KRAJ has its own action, which ends the dialog.
    list.push_back(Element{.kind = gui::DCMENUBAR, .id = "oMenuBar"});
    list.push_back(Element{.kind = gui::DCSUBMENU, .caption = "REGISTRI", .parent = "oMenuBar", .id = "oMenu_1"});
    list.push_back(Element{.kind = gui::DCMENUITEM, .caption = "1. Lista Radnih Mašina", .parent = "oMenu_1",
                           .action = [&] { gui::DC_READGUI(card, titled("MAŠINE")); }});
    list.push_back(Element{.kind = gui::DCMENUITEM, .parent = "oMenu_1", .separator = true});
    list.push_back(Element{.kind = gui::DCMENUITEM, .caption = " * Obriši", .parent = "oMenu_1",
                           .when = [&] { return admin; }});
    list.push_back(Element{.kind = gui::DCSUBMENU, .caption = "KRAJ", .parent = "oMenuBar",
                           .action = [&] { gui::DC_READGUIEVENT(6, list); }});
    // Searches every QAction under the widget by exact text, the menu bar's and its menus' alike.
    auto action = [](QWidget* w, const QString& text) -> QAction* {
        for (QAction* a : w->findChildren<QAction*>())
            if (a->text() == text)
                return a;
        return nullptr;
    };
    Driver driver;
    driver
        .then([&](QDialog* d) {
            ASSERT_TRUE(action(d, " * Obriši"));
            EXPECT_FALSE(action(d, " * Obriši")->isEnabled());
            // The second step runs while this trigger is opening MAŠINE; closing MAŠINE there lets
            // trigger return with opened at 1.
            action(d, "1. Lista Radnih Mašina")->trigger();   // returns when MAŠINE has closed
            EXPECT_EQ(opened, 1);
            // KRAJ carries an action of its own, so triggering it ends the main dialog and
            // DC_READGUI returns true.
            action(d, "KRAJ")->trigger();
        })
        .then([](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "MAŠINE");
            button(d, "OK")->click();
        });
    EXPECT_TRUE(gui::DC_READGUI(list, titled("KUPON")));
    EXPECT_TRUE(driver.done());
}

TEST_F(GuiQt, ProtectedFieldsAndTheCalendarButton)
{
    bool edit_mode = false;
    rt::Date date = rt::Date::from_ymd(2026, 3, 1);
    GetList list;
    list.push_back(Element{.kind = gui::DCGET, .width = 12, .link = gui::link(date), .id = "oDate",
                           .popup_date = true});
    list.push_back(Element{.kind = gui::DCPUSHBUTTON, .caption = "IZMENA", .row = 2, .width = 10, .height = 2,
                           .action = [&] { edit_mode = true; gui::DC_GETREFRESH(list); }});
    gui::DialogOptions o = titled("KARTICA");
    // Protected while edit_mode is false: the date field is then read-only and its popup button is
    // disabled.
    o.protect = [&] { return !edit_mode; };
    // The popup button's caption is set globally here and reset after the dialog, so later tests
    // see the default.
    gui::DC_GETPOPUPCAPTION(gui::Font("10.Marlett"), "u");
    Driver driver;
    driver
        .then([&](QDialog* d) {
            auto* field = d->findChild<QLineEdit*>("oDate");
            ASSERT_TRUE(field);
            EXPECT_TRUE(field->isReadOnly());
            auto* pop = qobject_cast<QAbstractButton*>(d->findChild<QWidget*>("oDate_popup"));
            ASSERT_TRUE(pop);
            EXPECT_EQ(pop->text(), QString(QChar(0x25BC)));   // the Marlett "u": a down arrow
            EXPECT_FALSE(pop->isEnabled());
            // IZMENA sets edit_mode and refreshes, which lifts the protection from the field and
            // its popup button alike.
            button(d, "IZMENA")->click();
            EXPECT_FALSE(field->isReadOnly());
            EXPECT_TRUE(pop->isEnabled());
            pop->click();                                      // returns when the calendar has closed
            EXPECT_EQ(date, rt::Date::from_ymd(2026, 3, 17));
            EXPECT_EQ(field->text(), "17.03.2026");
            d->close();
        })
        .then([](QDialog* d) {
            EXPECT_EQ(d->objectName(), "kupon-calendar");
            auto* cal = d->findChild<QCalendarWidget*>();
            ASSERT_TRUE(cal);
            // The calendar opens at the field's date, 1 March 2026. Accepting it with 17 March
            // writes that date back to the linked variable and to the field.
            EXPECT_EQ(cal->selectedDate(), QDate(2026, 3, 1));
            cal->setSelectedDate(QDate(2026, 3, 17));
            d->accept();
        });
    gui::DC_READGUI(list, o);
    gui::DC_GETPOPUPCAPTION(gui::Font(), "");
    EXPECT_TRUE(driver.done());
}

// A field makes room only for a caption laid out on its own row: a caption on the row
// above keeps the field at its place and width, however high its letters (a caption in
// a larger font than the rows are measured in, or standing at the foot of its row).
TEST_F(GuiQt, AFieldMakesRoomOnlyForACaptionOnItsOwnRow)
{
    std::string value = "Zastoj zbog Kvara na mehanici";
    const std::string caption = "Naziv zastoja";
    // The field always sits at column 2 and is 40 wide; only the caption before it varies.
    const auto field = [&](double row) {
        return Element{.kind = gui::DCGET, .row = row, .col = 2, .width = 40, .link = gui::link(value), .id = "oField"};
    };
    const auto label = [&](double row, double col, const char* font) {
        return Element{.kind = gui::DCSAYGET, .caption = caption, .row = row, .col = col, .font = gui::Font(font)};
    };
    const struct {
        const char* name;
        GetList list;
        bool beside;   // the field starts after the caption's letters
    } cases[] = {
        {"no caption", {field(2)}, false},
        {"caption above", {label(1, 1, ""), field(2)}, false},
        {"caption above, higher than its row", {label(1, 1, "16.DejaVu Sans"), field(2)}, false},
        {"caption at the foot of the row above", {label(1.25, 1, "11.DejaVu Sans"), field(2)}, false},
        {"caption on the field's row", {label(2, 0, "11.DejaVu Sans"), field(2)}, true},
    };
    // Taken once, from the first case, which has no caption. It is the place and width each later
    // case that is not beside must keep.
    QRect alone;
    for (const auto& c : cases) {
        GetList list = c.list;
        Driver driver;
        driver.then([&](QDialog* d) {
            auto* edit = d->findChild<QLineEdit*>("oField");
            ASSERT_TRUE(edit) << c.name;
            if (alone.isNull())
                alone = edit->geometry();
            if (c.beside) {
                QLabel* text = nullptr;
                // Finds the last label whose text is the caption.
                for (QLabel* l : d->findChildren<QLabel*>())
                    text = l->text() == QString::fromStdString(caption) ? l : text;
                ASSERT_TRUE(text) << c.name;
                // The field's left edge must lie past the end of the caption text as drawn,
                // measured in the label's own font.
                EXPECT_GT(edit->x(), text->x() + text->fontMetrics().horizontalAdvance(text->text()))
                    << c.name << " " << describe(edit->geometry());
            } else {
                EXPECT_EQ(edit->x(), alone.x()) << c.name << " " << describe(edit->geometry());
                EXPECT_EQ(edit->width(), alone.width()) << c.name << " " << describe(edit->geometry());
            }
            d->close();
        });
        gui::DC_READGUI(list, titled("KARTICA"));
        EXPECT_TRUE(driver.done()) << c.name;
    }
}

} // namespace

namespace {

TEST(GuiQtLook, DisabledCaptionsFadeButStayReadable)
{
    struct Case {
        gui::ColorPair colors;
        int fades;   // 1 fades, -1 either (the pair was darkened just enough to read)
    };
    const Case cases[] = {
        {{gui::rgb(255, 255, 255), gui::rgb(208, 82, 92)}, -1},   // SMENA 2/3 red, darkened to read
        {{gui::rgb(255, 255, 255), gui::rgb(0, 70, 140)}, 1},     // panel blue
        {{gui::rgb(255, 255, 255), gui::rgb(10, 100, 70)}, 1},    // ticket-kind green
        {{gui::rgb(255, 255, 255), gui::rgb(223, 78, 31)}, -1},   // machine orange, darkened to read
        {{gui::rgb(0, 0, 0), gui::rgb(255, 255, 255)}, 1},
        {{gui::rgb(120, 120, 120), gui::rgb(140, 140, 140)}, -1},   // grey on grey, darkened to read
    };
    for (const Case& c : cases) {
        // readable_pair gives the colours actually shown for the pair, which can differ from the
        // given ones when those do not read.
        const gui_qt::Shown shown = gui_qt::readable_pair(gui_qt::qt_color(c.colors.fg), gui_qt::qt_color(c.colors.bg));
        const QColor faded(gui_qt::disabled_caption_color(c.colors));
        // The faded caption must still read on the shown background. The 1e-9 allows for rounding
        // when a pair was darkened just to the limit.
        EXPECT_GE(gui_qt::contrast(faded, shown.bg), gui_qt::kReadableContrast - 1e-9)
            << shown.fg.name().toStdString() << " on " << shown.bg.name().toStdString();
        // Only pairs marked 1 must visibly fade; for -1 the faded colour may equal the shown one.
        if (c.fades == 1) {
            EXPECT_EQ(faded != shown.fg, c.fades == 1) << shown.fg.name().toStdString() << " on " << shown.bg.name().toStdString();
        }
    }
}

TEST_F(GuiQt, BoxesAreFingerSizedWithTheirTitleInside)
{
    Driver driver;
    driver.then([](QDialog* d) {
        EXPECT_EQ(box_label(d, "kupon-box-title"), "STOP");
        auto* text = d->findChild<QLabel*>("kupon-box-text");
        ASSERT_TRUE(text);
        // The text and the OK button use 16 points or more, and the button is at least three text
        // lines high.
        EXPECT_GE(text->font().pointSizeF(), 16);
        auto* ok = qobject_cast<QPushButton*>(button(d, "OK"));
        ASSERT_TRUE(ok);
        EXPECT_GE(ok->font().pointSizeF(), 16);
        EXPECT_GE(ok->minimumHeight(), 3 * QFontMetrics(ok->font()).height());
        ok->click();
    });
    gui::Box b;
    b.kind = gui::BoxKind::Stop;
    b.title = "STOP";
    b.lines = {"Smena mora biti postavljena na SMENA 1"};
    EXPECT_EQ(gui::show_box(b).button, 1);
    EXPECT_TRUE(driver.done());
}

TEST_F(GuiQt, MenuBarCarriesItsColoursAndFingerSizedItems)
{
    GetList list;
    list.push_back(Element{.kind = gui::DCMENUBAR, .colors = gui::ColorPair{gui::rgb(0, 0, 0), gui::rgb(255, 255, 255)},
                           .highlight = {gui::rgb(255, 255, 255), gui::rgb(66, 150, 230)},
                           .menu_highlight = {gui::kNoColor, gui::rgb(100, 30, 50)}, .menu_font = "14.Consolas Bold",
                           .id = "oMenuBar"});
    list.push_back(Element{.kind = gui::DCSUBMENU, .caption = "FIRMA", .parent = "oMenuBar", .id = "oMenu_FIRMA"});
    list.push_back(Element{.kind = gui::DCMENUITEM, .caption = "Promena računara", .parent = "oMenu_FIRMA"});
    Driver driver;
    driver.then([](QDialog* d) {
        auto* bar = d->findChild<QMenuBar*>("oMenuBar");
        ASSERT_TRUE(bar);
        const QString sheet = bar->styleSheet();
        EXPECT_TRUE(sheet.contains("QMenuBar{color:#000000;background-color:#ffffff;}")) << sheet.toStdString();
        // The chosen entry's blue is darkened until its white text reads.
        const gui_qt::Shown entry = gui_qt::readable_pair(QColor("#ffffff"), QColor("#4296e6"));
        EXPECT_EQ(entry.fg, QColor("#ffffff"));
        EXPECT_EQ(entry.bg.hslHue(), QColor("#4296e6").hslHue());
        EXPECT_GE(gui_qt::contrast(entry.fg, entry.bg), gui_qt::kReadableContrast);
        // The sheet must carry the background readable_pair settles on for white on this blue,
        // keeping the white text and the blue's hue.
        EXPECT_TRUE(sheet.contains("QMenuBar::item:selected{color:#ffffff;background-color:" + entry.bg.name() + ";}"))
            << sheet.toStdString();
        // #641e32 is rgb(100, 30, 50), the drop-down highlight given above, shown with white text
        // although its foreground was kNoColor.
        EXPECT_TRUE(sheet.contains("QMenu::item:selected{color:#ffffff;background-color:#641e32;}")) << sheet.toStdString();
        // The first menu-bar entry is at least kTouchTarget pixels high.
        EXPECT_GE(bar->actionGeometry(bar->actions().first()).height(), gui_qt::kTouchTarget);
        QMenu* menu = bar->actions().first()->menu();
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu->font().pointSizeF(), 14 * 0.91);   // Consolas' stand-in, scaled
        // Each drop-down item, tested on the first, is at least two font lines high.
        EXPECT_GE(menu->actionGeometry(menu->actions().first()).height(), 2 * QFontMetrics(menu->font()).height());
        d->close();
    });
    gui::DC_READGUI(list, titled("MENI"));
    EXPECT_TRUE(driver.done());
}

} // namespace

namespace {

// An input box's entry takes no more characters than its width: typing " 10" into the
// two-character computer field leaves " 1" on the screen, never a silent cut afterwards.
TEST_F(GuiQt, AnInputBoxEntryTakesNoMoreCharactersThanItsWidth)
{
    Driver driver;
    driver.then([](QDialog* d) {
        auto* in = d->findChild<QLineEdit*>("kupon-box-entry");
        ASSERT_TRUE(in);
        // maxLength follows the box's width of 2, so a third typed character is refused.
        EXPECT_EQ(in->maxLength(), 2);
        // Cleared first, since initial_text filled the entry with two spaces.
        in->clear();
        QTest::keyClicks(in, " 10");
        EXPECT_EQ(in->text(), " 1");
        button(d, "OK")->click();
    });
    gui::Box b;
    b.kind = gui::BoxKind::Input;
    b.title = "Promena računara";
    b.lines = {"Broj Kupon računara"};
    b.initial_text = "  ";
    b.width = 2;
    EXPECT_EQ(gui::show_box(b).text, " 1");
    EXPECT_TRUE(driver.done());
}

} // namespace

namespace {

// An action may add elements to its own list while the dialog is open; the window was
// built from the list as it was, and a refresh (of the whole list, of the new element
// by its object or by its id) must leave the window working instead of reading past
// its own tables.
TEST_F(GuiQt, ARefreshAfterTheListGrewKeepsTheWindowWorking)
{
    struct Case {
        const char* name;
        std::function<void(GetList&)> refresh;
    };
    // The same growth of the list, followed by a refresh of the whole list, of the new element
    // found with gui::object, or of that element by id alone.
    const Case cases[] = {
        {"whole list", [](GetList& l) { gui::DC_GETREFRESH(l); }},
        {"by object", [](GetList& l) { gui::DC_GETREFRESH(gui::object(l, "oNovo20")); }},
        {"by id", [](GetList&) { gui::DC_GETREFRESH(std::string("oNovo20")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int added = 0;
        GetList list;
        // Two buttons plus 30 added labels make 32 elements, within the 64 reserved, so push_back
        // does not reallocate while the DODAJ action runs.
        list.reserve(64);   // the running action stays where it is while the list grows
        list.push_back(Element{.kind = gui::DCPUSHBUTTON, .caption = "DODAJ", .width = 10, .height = 2,
                               .action = [&] {
                                   // Adds oNovo0 to oNovo29; oNovo20 is among them, the element
                                   // the single-element refreshes name.
                                   for (int k = 0; k < 30; ++k)
                                       list.push_back(Element{.kind = gui::DCSAYGET, .caption = "RED",
                                                              .row = 3.0 + k, .id = "oNovo" + std::to_string(k)});
                                   ++added;
                                   c.refresh(list);
                               }});
        list.push_back(Element{.kind = gui::DCPUSHBUTTON, .caption = "KRAJ", .row = 2, .width = 10, .height = 2,
                               .action = [&] { gui::DC_READGUIEVENT(6, list); }});
        Driver driver;
        driver.then([](QDialog* d) {
            button(d, "DODAJ")->click();
            // After the refresh, KRAJ must still be found and must still end the dialog.
            ASSERT_TRUE(button(d, "KRAJ"));
            button(d, "KRAJ")->click();
        });
        EXPECT_TRUE(gui::DC_READGUI(list, titled("RAST")));
        EXPECT_TRUE(driver.done());
        EXPECT_EQ(added, 1);
    }
}

} // namespace
