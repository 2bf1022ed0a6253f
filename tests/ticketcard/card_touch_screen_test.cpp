// The ticket card in real Qt widgets on the production computers' 1366 x 768 screen: the
// shift button and the article picker's button are a finger's 45 x 45 px at least, and
// neither covers a caption or another button of the header and the article's row; the
// on-screen keyboard leaves the field being typed into and EXIT in view and gets its keys,
// with each field's caption and keypad, on every kind of card, and follows the focus to a
// control under it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QScreen>
#include <QTableView>
#include <QTest>

#include "app/keyboard.h"
#include "card_fixture.h"
#include "card_widgets.h"
#include "platform/gui/backend.h"
#include "platform/gui_qt/driver.h"
#include "platform/gui_qt/panel.h"
#include "platform/gui_qt/qt_touch.h"
#include "registers/articles/articles_picker.h"
#include "registers/workers/workers_picker.h"
#include "runtime/workarea.h"
#include "support/dock_picture.h"
#include "support/keyboard_stand_in.h"
#include "support/qt_widgets.h"

namespace {

// The five kinds of card, in the order of their tickets (records 1 to 5 of RAD1).
constexpr const char* kKinds[] = {"S", "M", "Z", "P", "G"};

class CardTouch : public app_test::InQtWidgets<card_test::CardTest> {
protected:
    // One ticket of each kind, in the order of kKinds.
    void open_each_kind()
    {
        open_scratch({ticket_test::ticket(kKinds[0], "T1", 2), ticket_test::ticket(kKinds[1], "T2", 2),
                      ticket_test::ticket(kKinds[2], "T3", 2), ticket_test::ticket(kKinds[3], "T4", 2),
                      ticket_test::ticket(kKinds[4], "T5", 2)});
    }

    void prepare() override
    {
        std::ofstream(program_ / "sifarnik");   // the register picker is offered
    }
};

// The button with the caption of a symbol font's glyph "3" (the picker's arrow) that
// stands in the article's row.
TEST_F(CardTouch, ShiftAndPickerButtonsAreFingerSizedAndCoverNoCaption)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1366, 768));
    open_scratch({ticket_test::ticket("S", "T1", 2, {{"MAS_NAME_", std::string("WIRE DRAWING CALIBRATOR 1234567890 ABCDEFGHIJKL")}})});
    Driver driver;
    driver.then([](QDialog* d) {
        panel::expect_panel("ticket card", d);
        auto* shift = d->findChild<QPushButton*>("SMENA");
        ASSERT_TRUE(shift);
        EXPECT_TRUE(shift->text().startsWith("SMENA(")) << shift->text().toStdString();
        // The picker: the button right of the article's code field, in its row.
        auto* code = d->findChild<QWidget*>("GET_MAT_BAR_");
        ASSERT_TRUE(code);
        QPushButton* picker = nullptr;
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->isVisible() && b->y() == code->y() && b->x() > code->x() && b->x() < code->x() + code->width())
                picker = b;
        ASSERT_TRUE(picker);
        for (QPushButton* b : {shift, picker}) {
            EXPECT_GE(b->width(), gui_qt::kTouchTarget) << describe(b->geometry());
            EXPECT_GE(b->height(), gui_qt::kTouchTarget) << describe(b->geometry());
            EXPECT_TRUE(d->rect().contains(b->geometry())) << describe(b->geometry());
            for (QWidget* w : d->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (w == b || w == code || !w->isVisible() ||
                    !(qobject_cast<QLabel*>(w) || qobject_cast<QPushButton*>(w)))
                    continue;
                EXPECT_FALSE(b->geometry().intersects(w->geometry()))
                    << describe(b->geometry()) << " covers " << w->objectName().toStdString() << " "
                    << describe(w->geometry());
            }
        }
        button(d, "EXIT")->click();
    });
    EXPECT_TRUE(ticketcard::KUPON1_("S"));
    EXPECT_TRUE(driver.done());
}

// The card fills the screen, so the keyboard cannot stand beside it: with a field of the
// card tapped (or none yet), then TASTATURA, onboard is docked where it leaves the field
// in view and EXIT with it, so the card can still be closed, and the field gets back the
// focus the button's tap took, so the keys go into it.
TEST_F(CardTouch, TheKeyboardLeavesTheFieldBeingTypedIntoAndExitInViewAndTypesIntoIt)
{
    const app_test::KeyboardStandIn keyboard(program_);
    ticketcard::proc().entries.TASTATURA = [] { app::start_keyboard(0); };
    open_scratch({ticket_test::ticket("S", "T1", 2)});
    // The article's code field stands high on the card, the machine operator's low.
    for (const char* typed : {"", "GET_MAT_BAR_", "GET_RAD_NIK_"}) {
        SCOPED_TRACE(*typed ? typed : "no field tapped");
        Driver driver;
        driver.then([&](QDialog* d) {
            QLineEdit* field = nullptr;
            if (*typed) {
                // The green button beside the field opens it for typing.
                field = d->findChild<QLineEdit*>(typed);
                ASSERT_TRUE(field);
                QPushButton* opens = card_test::opening_button(d, field);
                ASSERT_TRUE(opens);
                QTest::mouseClick(opens, Qt::LeftButton, {}, QPoint(opens->width() / 2, opens->height() / 2));
                QApplication::processEvents();
                ASSERT_TRUE(field->isEnabled());
                QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() / 2, field->height() / 2));
                QApplication::processEvents();
            }
            QAbstractButton* start = button(d, "TASTATURA");
            ASSERT_TRUE(start);
            QTest::mouseClick(start, Qt::LeftButton, {}, QPoint(start->width() / 2, start->height() / 2));
            QApplication::processEvents();

            const app_test::KeyboardStandIn::Report said = keyboard.report();
            const QRect dock = app_test::dock_of(said.args);
            app_test::save_dock_picture(d, dock, std::string("card-") + (*typed ? typed : "no-field"));
            keyboard.end(said.pid);
            ASSERT_FALSE(dock.isEmpty()) << said.args;
            QAbstractButton* exit = button(d, "EXIT");
            ASSERT_TRUE(exit);
            EXPECT_FALSE(dock.intersects(QRect(exit->mapToGlobal(QPoint()), exit->size())))
                << describe(dock) << " covers EXIT " << describe(QRect(exit->mapToGlobal(QPoint()), exit->size()));
            if (field) {
                const QRect where(field->mapToGlobal(QPoint()), field->size());
                EXPECT_FALSE(dock.intersects(where)) << describe(dock) << " covers the field " << describe(where);
                EXPECT_TRUE(field->hasFocus());
            }
            exit->click();
        });
        EXPECT_TRUE(ticketcard::KUPON1_("S"));
        EXPECT_TRUE(driver.done());
    }
}

// With no field opened for typing yet, TASTATURA on the S, G and Z cards docks the
// keyboard clear of the card's first row (the code field or the downtime picker, the date
// and time with their pickers and keypads: what the operator taps first) and of EXIT,
// with keys a finger's 40 px wide (onboard's rows hold 18 key widths).
TEST_F(CardTouch, WithNoFieldOpenedTheKeyboardLeavesTheFirstRowAndExitInView)
{
    const app_test::KeyboardStandIn keyboard(program_);
    ticketcard::proc().entries.TASTATURA = [] { app::start_keyboard(0); };
    open_scratch({ticket_test::ticket("S", "T1", 2), ticket_test::ticket("G", "T2", 2), ticket_test::ticket("Z", "T3", 2)});
    std::uint32_t record = 0;
    for (const char* kind : {"S", "G", "Z"}) {
        SCOPED_TRACE(kind);
        rt::SELECT("RAD1");
        rt::DBGOTO(++record);
        Driver driver;
        driver.then([&](QDialog* d) {
            // The first row: the band of the card's first field, and what stands on it.
            QLineEdit* first = nullptr;
            for (QLineEdit* f : d->findChildren<QLineEdit*>())
                if (f->isVisible() && f->window() == d && (!first || f->mapToGlobal(QPoint()).y() < first->mapToGlobal(QPoint()).y()))
                    first = f;
            ASSERT_TRUE(first);
            const QRect field(first->mapToGlobal(QPoint()), first->size());
            QAbstractButton* start = button(d, "TASTATURA");
            ASSERT_TRUE(start);
            QTest::mouseClick(start, Qt::LeftButton, {}, QPoint(start->width() / 2, start->height() / 2));
            QApplication::processEvents();
            const app_test::KeyboardStandIn::Report said = keyboard.report();
            const QRect dock = app_test::dock_of(said.args);
            app_test::save_dock_picture(d, dock, std::string("card-first-row-") + kind);
            keyboard.end(said.pid);
            ASSERT_FALSE(dock.isEmpty()) << said.args;
            EXPECT_GE(dock.width() / 18, 40) << describe(dock);
            std::string covered;
            for (QWidget* w : d->findChildren<QWidget*>()) {
                if (!w->isVisible() || w->window() != d || !(qobject_cast<QLineEdit*>(w) || qobject_cast<QPushButton*>(w)))
                    continue;
                const QRect r(w->mapToGlobal(QPoint()), w->size());
                if (r.top() <= field.bottom() && r.bottom() >= field.top() && dock.intersects(r))
                    covered += "\n  " + w->objectName().toStdString() + " " + describe(r);
            }
            QAbstractButton* exit = button(d, "EXIT");
            ASSERT_TRUE(exit);
            if (dock.intersects(QRect(exit->mapToGlobal(QPoint()), exit->size())))
                covered += "\n  EXIT";
            EXPECT_EQ(covered, "") << "the keyboard at " << describe(dock) << " covers of the first row at "
                                   << describe(field);
            exit->click();
        });
        EXPECT_TRUE(ticketcard::KUPON1_(kind));
        EXPECT_TRUE(driver.done());
    }
}

// The card's fields that have a keypad (the "+" and "-" buttons under them), each with its
// caption (the green button on its left that opens it) and its keypad, on the screen.
struct FieldWithKeypad {
    QLineEdit* field = nullptr;
    QPushButton* caption = nullptr;
    std::vector<QPushButton*> keypad;
};

QRect on_screen(const QWidget* w)
{
    return QRect(w->mapToGlobal(QPoint()), w->size());
}

std::vector<FieldWithKeypad> fields_with_keypads(QDialog* d)
{
    std::vector<FieldWithKeypad> found;
    for (QLineEdit* f : d->findChildren<QLineEdit*>()) {
        if (!f->isVisible() || f->window() != d || f->isReadOnly())
            continue;
        FieldWithKeypad one{f, nullptr, {}};
        const QRect at = on_screen(f);
        for (QPushButton* b : d->findChildren<QPushButton*>()) {
            if (!b->isVisible() || b->window() != d)
                continue;
            const QRect r = on_screen(b);
            const QString text = b->text().simplified();
            if ((text == "+" || text == "-") && r.top() >= at.bottom() - 1 && r.top() <= at.bottom() + at.height() &&
                r.left() < at.right() && r.right() > at.left())
                one.keypad.push_back(b);
            else if (r.right() < at.left() && r.top() <= at.center().y() && r.bottom() >= at.center().y() &&
                     (!one.caption || r.left() > on_screen(one.caption).left()))
                one.caption = b;
        }
        if (!one.keypad.empty() && one.caption)
            found.push_back(one);
    }
    std::sort(found.begin(), found.end(), [](const FieldWithKeypad& a, const FieldWithKeypad& b) {
        return on_screen(a.field).x() != on_screen(b.field).x() ? on_screen(a.field).x() < on_screen(b.field).x()
                                                                : on_screen(a.field).y() < on_screen(b.field).y();
    });
    return found;
}

// What of the field `f` (`what`), its caption and its keypad the keyboard at `dock` covers,
// one line each ("" for nothing).
std::string covered_of(const QRect& dock, const FieldWithKeypad& f, const std::string& what)
{
    std::string covered;
    const auto check = [&](const QWidget* w, const std::string& which) {
        if (dock.intersects(on_screen(w)))
            covered += "\n  " + which + " " + describe(on_screen(w));
    };
    check(f.field, what);
    check(f.caption, "its caption");
    for (QPushButton* key : f.keypad)
        check(key, "its keypad");
    return covered;
}

// On each kind of card, with the keyboard up, each field with a keypad opened in turn (a
// tap on its caption): the keyboard covers neither that field, nor its caption, nor its
// keypad, nor EXIT, with keys a finger's 40 px high.
TEST_F(CardTouch, TheKeyboardLeavesEachFieldWithItsCaptionAndKeypadInView)
{
    const app_test::KeyboardStandIn keyboard(program_);
    ticketcard::proc().entries.TASTATURA = [] { app::start_keyboard(0); };
    open_each_kind();
    std::uint32_t record = 0;
    for (const char* kind : kKinds) {
        SCOPED_TRACE(kind);
        rt::SELECT("RAD1");
        rt::DBGOTO(++record);
        Driver driver;
        driver.then([&](QDialog* d) {
            const std::vector<FieldWithKeypad> fields = fields_with_keypads(d);
            EXPECT_GE(fields.size(), 2U) << "fields with keypads on the card";
            QAbstractButton* start = button(d, "TASTATURA");
            QAbstractButton* exit = button(d, "EXIT");
            ASSERT_TRUE(start && exit);
            app_test::Docked docked{keyboard};
            for (const FieldWithKeypad& f : fields) {
                const std::string name = f.field->objectName().toStdString();
                SCOPED_TRACE(name);
                QTest::mouseClick(f.caption, Qt::LeftButton, {}, QPoint(f.caption->width() / 2, f.caption->height() / 2));
                QApplication::processEvents();
                ASSERT_TRUE(f.field->isEnabled());
                if (docked.said.pid == 0)
                    QTest::mouseClick(start, Qt::LeftButton, {}, QPoint(start->width() / 2, start->height() / 2));
                docked.follow();
                app_test::save_dock_picture(d, docked.dock, std::string("card-") + kind + "-" + name);
                ASSERT_FALSE(docked.dock.isEmpty()) << docked.said.args;
                EXPECT_GE(app::keyboard_key_height(docked.dock.height()), 40) << describe(docked.dock);
                std::string covered = covered_of(docked.dock, f, "the field");
                if (docked.dock.intersects(on_screen(exit)))
                    covered += "\n  EXIT";
                EXPECT_EQ(covered, "") << "the keyboard at " << describe(docked.dock) << " covers";
                EXPECT_TRUE(f.field->hasFocus()) << "the keys go into the field";
            }
            if (docked.said.pid > 0)
                keyboard.end(docked.said.pid);
            exit->click();
        });
        EXPECT_TRUE(ticketcard::KUPON1_(kind));
        EXPECT_TRUE(driver.done());
    }
}

// With the keyboard up as each kind of card opens (started over no window, across the
// screen's bottom), before any field is opened: the keyboard moves off the card's way out,
// the toolbar's TASTATURA and order change, and its first row (the code and its caption),
// and leaves the first field with a keypad (the first quantity; the downtime's start date on
// the Z card) in view with its caption and keypad, so a tap on that caption opens the field
// and types no key.
TEST_F(CardTouch, TheKeyboardUpAsTheCardOpensLeavesTheFirstQuantityWithItsCaptionAndKeypadInView)
{
    const app_test::KeyboardStandIn keyboard(program_);
    ticketcard::proc().entries.TASTATURA = [] { app::start_keyboard(0); };
    open_each_kind();
    std::uint32_t record = 0;
    for (const char* kind : kKinds) {
        SCOPED_TRACE(kind);
        rt::SELECT("RAD1");
        rt::DBGOTO(++record);
        ASSERT_TRUE(app::start_keyboard(0));
        app_test::Docked docked{keyboard};
        docked.follow();
        ASSERT_EQ(docked.dock.bottom(), 767) << docked.said.args;
        Driver driver;
        driver.then([&](QDialog* d) {
            docked.follow();
            app_test::save_dock_picture(d, docked.dock, std::string("card-opened-") + kind);
            ASSERT_FALSE(docked.dock.isEmpty()) << docked.said.args;
            EXPECT_GE(app::keyboard_key_height(docked.dock.height()), 40) << describe(docked.dock);
            const std::vector<FieldWithKeypad> fields = fields_with_keypads(d);
            ASSERT_FALSE(fields.empty());
            const FieldWithKeypad& first = fields.front();
            EXPECT_EQ(first.field->objectName().toStdString(), *kind == 'Z' ? "GET_MAT_DATE_" : "GET_MAT_QTU_");
            auto* code = d->findChild<QLineEdit*>("GET_MAT_BAR_");
            QAbstractButton* exit = button(d, "EXIT");
            QAbstractButton* keys = button(d, "TASTATURA");
            QAbstractButton* order = button(d, "PROMENI;NALOG;KUPONA");
            ASSERT_TRUE(code && exit && keys && order);
            std::string covered = covered_of(docked.dock, first, "the first quantity");
            for (const QWidget* w : {static_cast<QWidget*>(code), static_cast<QWidget*>(exit)})
                if (docked.dock.intersects(on_screen(w)))
                    covered += "\n  " + w->objectName().toStdString() + " " + describe(on_screen(w));
            // The toolbar's other buttons beside EXIT stay within reach.
            for (const QAbstractButton* b : {keys, order})
                if (docked.dock.intersects(on_screen(b)))
                    covered += "\n  " + b->text().replace('\n', ' ').toStdString() + " " + describe(on_screen(b));
            EXPECT_EQ(covered, "") << "the keyboard at " << describe(docked.dock) << " covers";
            // A tap on the caption opens the field, and the keys go into it.
            QTest::mouseClick(first.caption, Qt::LeftButton, {},
                              QPoint(first.caption->width() / 2, first.caption->height() / 2));
            docked.follow();
            EXPECT_TRUE(first.field->isEnabled());
            EXPECT_TRUE(first.field->hasFocus());
            exit->click();
        });
        EXPECT_TRUE(ticketcard::KUPON1_(kind));
        EXPECT_TRUE(driver.done());
        EXPECT_TRUE(app_test::KeyboardStandIn::ended(docked.said.pid)) << "the keyboard stays after the card";
        keyboard.end_if_running(docked.said.pid);
    }
}

// On the Z card the end of the downtime (top right) is typed after its start (bottom
// left): with the start's time opened after its date, the keyboard that stood clear of
// the date moves to where it leaves the end's date in view with its caption and keypad
// as well, there being room for that between them.
TEST_F(CardTouch, TheKeyboardLeavesTheFieldTypedIntoNextInViewWhereThereIsRoom)
{
    const app_test::KeyboardStandIn keyboard(program_);
    ticketcard::proc().entries.TASTATURA = [] { app::start_keyboard(0); };
    open_scratch({ticket_test::ticket("Z", "T1", 2)});
    rt::SELECT("RAD1");
    rt::DBGOTO(1);
    Driver driver;
    driver.then([&](QDialog* d) {
        const std::vector<FieldWithKeypad> fields = fields_with_keypads(d);
        const auto named = [&fields](const char* name) -> const FieldWithKeypad* {
            for (const FieldWithKeypad& f : fields)
                if (f.field->objectName() == name)
                    return &f;
            return nullptr;
        };
        const FieldWithKeypad* start_date = named("GET_MAT_DATE_");
        const FieldWithKeypad* start_time = named("GET_MAT_TIME_");
        const FieldWithKeypad* end_date = named("GET_MAT_DATO_");
        QAbstractButton* start = button(d, "TASTATURA");
        QAbstractButton* exit = button(d, "EXIT");
        ASSERT_TRUE(start_date && start_time && end_date && start && exit);
        app_test::Docked docked{keyboard};
        const auto tap = [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2)); };
        tap(start_date->caption);
        QApplication::processEvents();
        tap(start);
        docked.follow();
        tap(start_time->caption);
        docked.follow();
        ASSERT_FALSE(docked.dock.isEmpty()) << docked.said.args;
        EXPECT_TRUE(start_time->field->hasFocus());
        std::string covered;
        const auto check = [&](const FieldWithKeypad& f, const std::string& what) {
            QRect all = on_screen(f.field).united(on_screen(f.caption));
            for (QPushButton* key : f.keypad)
                all = all.united(on_screen(key));
            if (docked.dock.intersects(all))
                covered += "\n  " + what + " " + describe(all);
        };
        check(*start_time, "the start's time with its caption and keypad");
        check(*end_date, "the end's date with its caption and keypad");
        if (docked.dock.intersects(on_screen(exit)))
            covered += "\n  EXIT";
        EXPECT_EQ(covered, "") << "the keyboard at " << describe(docked.dock) << " covers";
        if (docked.said.pid > 0)
            keyboard.end(docked.said.pid);
        exit->click();
    });
    EXPECT_TRUE(ticketcard::KUPON1_("Z"));
    EXPECT_TRUE(driver.done());
}

// Opens the code field of the card (a tap on its caption) and taps TASTATURA; the code
// field, or none where the card has no such field or TASTATURA.
QLineEdit* open_code_and_keyboard(QDialog* d)
{
    auto* code = d->findChild<QLineEdit*>("GET_MAT_BAR_");
    QAbstractButton* start = button(d, "TASTATURA");
    if (!code || !start)
        return nullptr;
    QPushButton* opens = card_test::opening_button(d, code);
    if (!opens)
        return nullptr;
    QTest::mouseClick(opens, Qt::LeftButton, {}, QPoint(opens->width() / 2, opens->height() / 2));
    QApplication::processEvents();
    QTest::mouseClick(start, Qt::LeftButton, {}, QPoint(start->width() / 2, start->height() / 2));
    return code;
}

// On the G card, the code typed into its field and the keyboard docked for it (across the
// middle, clear of the code's row and EXIT), the focus moves on by the keys: Enter takes it
// to the picker's ◀ beside the field, and on (as Tab does) to a field's caption under
// the keyboard: the keyboard moves off that control as it does for a field, and the focus
// stays there.
TEST_F(CardTouch, TheKeyboardMovesOffAControlTheFocusMovesTo)
{
    const app_test::KeyboardStandIn keyboard(program_);
    ticketcard::proc().entries.TASTATURA = [] { app::start_keyboard(0); };
    open_scratch({ticket_test::ticket("G", "T1", 2)});
    Driver driver;
    driver.then([&](QDialog* d) {
        QLineEdit* code = open_code_and_keyboard(d);
        ASSERT_TRUE(code);
        app_test::Docked docked{keyboard};
        docked.follow();
        ASSERT_TRUE(code->hasFocus());
        QTest::keyClicks(code, "0000000531054");
        QTest::keyClick(code, Qt::Key_Return);
        docked.follow();
        QWidget* now = QApplication::focusWidget();
        ASSERT_TRUE(now && now != code && now->window() == d);
        EXPECT_FALSE(docked.dock.intersects(on_screen(now))) << describe(on_screen(now));
        // A caption under the keyboard (a field's, with a keypad or a picker) takes the focus
        // from the keys.
        QPushButton* low = nullptr;
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->isVisible() && b->isEnabled() && b->text().count('\n') >= 2 && docked.dock.intersects(on_screen(b)))
                low = b;
        ASSERT_TRUE(low) << "no caption under the keyboard at " << describe(docked.dock);
        const QRect before = docked.dock;
        low->setFocus(Qt::TabFocusReason);
        docked.follow();
        app_test::save_dock_picture(d, docked.dock, "card-G-focus-on-caption");
        EXPECT_NE(docked.dock, before) << "the keyboard stayed";
        EXPECT_FALSE(docked.dock.intersects(on_screen(low)))
            << "the keyboard at " << describe(docked.dock) << " covers the caption " << describe(on_screen(low));
        EXPECT_TRUE(low->hasFocus());
        keyboard.end(docked.said.pid);
        button(d, "EXIT")->click();
    });
    EXPECT_TRUE(ticketcard::KUPON1_("G"));
    EXPECT_TRUE(driver.done());
}

// The G card with its code field typed into has the keyboard across its middle, clear of
// the code's row and of EXIT: the workers' picker the shift chief's ◀ opens shows five
// rows at least, none of them nor the picker's buttons under the keyboard, and once it has
// closed the keyboard stands on the card where it stood.
TEST_F(CardTouch, APickerFromTheCardShowsFiveRowsClearOfTheKeyboardWhichComesBack)
{
    const app_test::KeyboardStandIn keyboard(program_);
    ticketcard::Entries& e = ticketcard::proc().entries;
    e.TASTATURA = [] { app::start_keyboard(0); };
    e.RADNICI_SIFARNIK = registers::workers::RADNICI_SIFARNIK;
    open_scratch({ticket_test::ticket("G", "T1", 2)});
    app_test::Docked docked{keyboard};
    QRect for_card;
    int pickers = 0;
    const auto picker_step = [&](QDialog* d) {
        ++pickers;
        docked.follow(false);
        app_test::save_dock_picture(d, docked.dock, "card-G-picker-" + std::to_string(pickers));
        auto* view = d->findChild<QTableView*>();
        ASSERT_TRUE(view);
        EXPECT_GE(view->viewport()->height() / std::max(view->verticalHeader()->defaultSectionSize(), 1), 5)
            << "rows in view in " << describe(on_screen(view->viewport()));
        EXPECT_TRUE(d->screen()->availableGeometry().contains(d->frameGeometry())) << describe(d->frameGeometry());
        std::string covered;
        if (docked.dock.intersects(on_screen(view)))
            covered += "\n  the rows at " + describe(on_screen(view));
        for (const std::string& c : app_test::covered_by(docked.dock, d))
            covered += "\n  " + c;
        EXPECT_EQ(covered, "") << "the keyboard at " << describe(docked.dock) << " covers";
        QAbstractButton* exit = button(d, "EXIT");
        ASSERT_TRUE(exit);
        exit->click();
    };
    Driver driver;
    driver.then([&](QDialog* d) {
        QLineEdit* code = open_code_and_keyboard(d);
        ASSERT_TRUE(code);
        docked.follow();
        for_card = docked.dock;
        ASSERT_FALSE(for_card.isEmpty());
        // The shift chief's ◀: the workers' picker.
        auto* chief = d->findChild<QLineEdit*>("GET_SEF_SME_");
        ASSERT_TRUE(chief);
        QPushButton* workers = nullptr;
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->isVisible() && b->x() >= chief->x() + chief->width() - 1 &&
                b->geometry().contains(b->x() + 1, chief->y() + chief->height() / 2))
                workers = b;
        ASSERT_TRUE(workers);
        // Tapped: returns once the picker has closed.
        QTest::mouseClick(workers, Qt::LeftButton, {}, QPoint(workers->width() / 2, workers->height() / 2));
        docked.follow();
        EXPECT_EQ(docked.dock, for_card) << "the keyboard is not back on the card";
        EXPECT_EQ(pickers, 1);
        keyboard.end(docked.said.pid);
        button(d, "EXIT")->click();
    });
    driver.then(picker_step);
    EXPECT_TRUE(ticketcard::KUPON1_("G"));
    EXPECT_TRUE(driver.done());
}

// The pickers the card opens, searched by name (IME, NAZIV: a box with its own TASTATURA)
// before they close, with EXIT or PREUZMI, the box's keyboard asked for or not: once the
// picker has closed, the keyboard stands on the card where it stood, as without the search.
TEST_F(CardTouch, AfterASearchInAPickerFromTheCardTheKeyboardComesBackToTheCard)
{
    const app_test::KeyboardStandIn keyboard(program_);
    const app_test::BoxesStartTheKeyboard boxes;
    ticketcard::Entries& e = ticketcard::proc().entries;
    e.TASTATURA = [] { app::start_keyboard(0); };
    e.RADNICI_SIFARNIK = registers::workers::RADNICI_SIFARNIK;
    e.ARTIKLI_SIFARNIK = registers::articles::ARTIKLI_SIFARNIK;
    open_scratch({ticket_test::ticket("G", "T1", 2)});
    struct Case {
        const char* field;      // the field whose ◀ opens the picker
        const char* search;     // the picker's search by name
        const char* typed;
        const char* closes;     // the picker's button that closes it
        bool box_keyboard;      // the box's TASTATURA tapped
    };
    const Case cases[] = {
        {"GET_SEF_SME_", "IME", "PETAR", "EXIT", false},   {"GET_SEF_SME_", "IME", "PETAR", "EXIT", true},
        {"GET_SEF_SME_", "IME", "PETAR", "PREUZMI", true}, {"GET_MAT_BAR_", "NAZIV", "LIM", "EXIT", false},
        {"GET_MAT_BAR_", "NAZIV", "LIM", "EXIT", true},    {"GET_MAT_BAR_", "NAZIV", "LIM", "PREUZMI", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.search + " " + c.closes +
                     (c.box_keyboard ? ", the box's keyboard asked for" : ""));
        app_test::Docked docked{keyboard};
        QRect for_card;
        bool searched = false;
        Driver driver;
        driver.then([&](QDialog* d) {
            QLineEdit* code = open_code_and_keyboard(d);
            ASSERT_TRUE(code);
            docked.follow();
            for_card = docked.dock;
            ASSERT_FALSE(for_card.isEmpty());
            auto* field = d->findChild<QLineEdit*>(c.field);
            ASSERT_TRUE(field);
            QPushButton* picker = nullptr;   // the ◀ right of the field, on its row
            for (QPushButton* b : d->findChildren<QPushButton*>())
                if (b->isVisible() && b->x() > field->x() && b->x() <= field->x() + field->width() &&
                    b->geometry().contains(b->x() + 1, field->y() + field->height() / 2))
                    picker = b;
            ASSERT_TRUE(picker);
            // Tapped: returns once the picker has closed.
            QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() / 2, picker->height() / 2));
            for (int n = 0; n < 20; ++n)
                QApplication::processEvents();
            const gui::Geometry now = gui::keyboard_area();
            ASSERT_EQ(QRect(now.x, now.y, now.width, now.height), for_card) << "the keyboard is not back on the card";
            docked.follow();
            app_test::save_dock_picture(d, docked.dock,
                                        std::string("card-G-after-") + c.search + "-" + c.closes +
                                            (c.box_keyboard ? "-kbd" : ""));
            EXPECT_TRUE(searched);
            EXPECT_EQ(docked.dock, for_card) << "the keyboard is not back on the card";
            keyboard.end_if_running(docked.said.pid);
            button(d, "EXIT")->click();
        });
        driver.then([&](QDialog* d) {   // the picker: searched by name, then closed
            QAbstractButton* by_name = button(d, c.search);
            ASSERT_TRUE(by_name);
            by_name->click();   // returns once the box has closed
            QAbstractButton* closes = button(d, c.closes);
            ASSERT_TRUE(closes);
            closes->click();
        });
        driver.then([&](QDialog* d) {   // the search's box
            auto* entry = d->findChild<QLineEdit*>();
            ASSERT_TRUE(entry);
            if (c.box_keyboard) {
                auto* start = d->findChild<QPushButton*>("kupon-box-keyboard");
                ASSERT_TRUE(start);
                start->click();
                docked.follow(false);
            }
            QTest::keyClicks(entry, c.typed);
            searched = true;
            button(d, "OK")->click();
        });
        EXPECT_TRUE(ticketcard::KUPON1_("G"));
        EXPECT_TRUE(driver.done());
        keyboard.end_if_running(docked.said.pid);
    }
}

} // namespace
