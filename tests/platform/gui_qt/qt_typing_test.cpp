// Typing into the edit fields of a real window, as an operator does on the touch
// screen: the field is tapped (or reached with Tab) and keys are typed. What is typed
// replaces the value shown, the value kept is exactly what the field then shows, and a
// text the field cannot hold as typed is refused with a box instead of being rounded.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

#include "driver.h"
#include "platform/gui/backend.h"
#include "platform/gui/dialog.h"
#include "platform/gui_qt/qt_backend.h"

namespace {

using gui::Element;
using gui::GetList;

class QtTyping : public ::testing::Test {
protected:
    void SetUp() override { gui_qt::install_qt_backend(); }
    void TearDown() override { gui::install_backend(nullptr); }
};

const char* const kQuantity = "999999999999.99";   // the ticket card's quantity picture

// Taps the field, lets the window settle as between two taps, types and ends the entry
// with Enter.
void tap_and_type(QLineEdit* edit, const QString& keys)
{
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() / 2, edit->height() / 2));
    QApplication::processEvents();
    QTest::keyClicks(edit, keys);
    QTest::keyClick(edit, Qt::Key_Return);
}

// The text of a box, "" when the window is no box.
QString box_text(QDialog* d)
{
    auto* label = d->findChild<QLabel*>("kupon-box-text");
    return label ? label->text() : QString();
}

// A box step: its title and text are noted and it is closed with its first button.
Driver::Step note_box(std::vector<std::string>& seen)
{
    return [&seen](QDialog* d) {
        auto* title = d->findChild<QLabel*>("kupon-box-title");
        seen.push_back((title ? title->text() : QString()).toStdString() + "|" + box_text(d).toStdString());
        const QList<QPushButton*> buttons = d->findChildren<QPushButton*>();
        ASSERT_FALSE(buttons.isEmpty());
        buttons.front()->click();
    };
}

TEST_F(QtTyping, ATypedQuantityReplacesTheOneShownAndIsKeptAsShown)
{
    struct Case {
        double shown;
        const char* typed;
        double kept;
        const char* then_shown;
    };
    const Case cases[] = {
        {3.95, "9", 9, "9.00"},            // not 3.959 rounded to 3.96
        {0.05, "25", 25, "25.00"},         // not 0.0525 rounded back to 0.05
        {0.05, "12,5", 12.5, "12.50"},
        {12.5, "2.500", 2.5, "2.50"},      // zeros past the decimals change nothing
    };
    std::vector<double> values;
    for (const Case& c : cases)
        values.push_back(c.shown);
    GetList list;
    for (std::size_t i = 0; i < values.size(); ++i)
        list.push_back(Element{.kind = gui::DCGET, .row = 2.0 * static_cast<double>(i), .width = 30,
                               .link = gui::link(values[i]), .picture = kQuantity,
                               .id = "oQty" + std::to_string(i)});
    Driver driver;
    driver.then([&](QDialog* d) {
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            auto* q = d->findChild<QLineEdit*>(QString::fromStdString("oQty" + std::to_string(i)));
            ASSERT_TRUE(q);
            tap_and_type(q, cases[i].typed);
            EXPECT_EQ(values[i], cases[i].kept) << cases[i].typed;
            EXPECT_EQ(q->text().toStdString(), cases[i].then_shown) << cases[i].typed;
        }
        d->close();
    });
    gui::DC_READGUI(list, gui::DialogOptions{.title = "KOLIČINE"});
    EXPECT_TRUE(driver.done());
}

TEST_F(QtTyping, AQuantityThatDoesNotFitTheFieldIsRefusedWithABox)
{
    struct Case {
        const char* typed;
        const char* reason;
    };
    const Case cases[] = {
        {"3.959", "Polje prima najviše 2 decimale"},
        {"0.0525", "Polje prima najviše 2 decimale"},
        {"1234567890123", "Polje prima najviše 12 cifara pre decimalne tačke"},
        {"12a", "Upisano nije broj"},
        {"1.2.3", "Upisano nije broj"},
    };
    double qty = 3.95;
    GetList list;
    list.push_back(Element{.kind = gui::DCGET, .width = 30, .link = gui::link(qty), .picture = kQuantity,
                           .id = "oQty"});
    std::vector<std::string> seen;
    Driver driver;
    driver.then([&](QDialog* d) {
        auto* q = d->findChild<QLineEdit*>("oQty");
        ASSERT_TRUE(q);
        for (const Case& c : cases) {
            tap_and_type(q, c.typed);
            EXPECT_EQ(qty, 3.95) << c.typed;
            EXPECT_EQ(q->text(), "3.95") << c.typed;
        }
        // After a refusal the field has the focus with its value selected: the next
        // keys replace it.
        QApplication::processEvents();
        EXPECT_EQ(d->focusWidget(), q);
        EXPECT_EQ(q->selectedText(), "3.95");
        QTest::keyClicks(q, "4.1");
        QTest::keyClick(q, Qt::Key_Return);
        EXPECT_EQ(qty, 4.1);
        d->close();
    });
    for (std::size_t i = 0; i < std::size(cases); ++i)
        driver.then(note_box(seen));
    gui::DC_READGUI(list, gui::DialogOptions{.title = "KOLIČINA"});
    EXPECT_TRUE(driver.done());
    std::vector<std::string> expected;
    for (const Case& c : cases)
        expected.push_back(std::string("POGREŠAN UNOS|Upisano: ") + c.typed + "\n" + c.reason
                           + "\nVrednost nije promenjena");
    EXPECT_EQ(seen, expected);
}

// A time field full to its width ("12:00:00") and a date field take typed keys that
// replace their content, whether reached by a tap or by Tab.
TEST_F(QtTyping, FullTimeAndDateFieldsTakeTheTypedValue)
{
    std::string start = "12:00:00";
    std::string end = "12:10:00";
    rt::Date day = rt::Date::from_ymd(2024, 3, 5);
    GetList list;
    list.push_back(Element{.kind = gui::DCGET, .width = 12, .link = gui::link(start), .id = "oStart"});
    list.push_back(Element{.kind = gui::DCGET, .row = 2, .width = 12, .link = gui::link(end), .id = "oEnd"});
    list.push_back(Element{.kind = gui::DCGET, .row = 4, .width = 12, .link = gui::link(day), .id = "oDay"});
    std::vector<std::string> seen;
    Driver driver;
    driver.then([&](QDialog* d) {
        auto* s = d->findChild<QLineEdit*>("oStart");
        auto* e = d->findChild<QLineEdit*>("oEnd");
        auto* dt = d->findChild<QLineEdit*>("oDay");
        ASSERT_TRUE(s && e && dt);
        EXPECT_EQ(s->text().size(), s->maxLength());   // full: no room for one more key
        tap_and_type(s, "10:45:00");
        EXPECT_EQ(start, "10:45:00");
        EXPECT_EQ(s->text(), "10:45:00");
        // Enter went on to the next field, which is selected as it takes the focus.
        QApplication::processEvents();
        ASSERT_TRUE(e->hasFocus());
        QTest::keyClicks(e, "11:30:00");
        QTest::keyClick(e, Qt::Key_Return);
        EXPECT_EQ(end, "11:30:00");
        tap_and_type(dt, "31122026");
        EXPECT_EQ(day, rt::Date::from_ymd(2026, 12, 31));
        EXPECT_EQ(dt->text(), "31.12.2026");
        tap_and_type(dt, "31022026");   // no such day: refused, the date stays
        EXPECT_EQ(day, rt::Date::from_ymd(2026, 12, 31));
        EXPECT_EQ(dt->text(), "31.12.2026");
        d->close();
    });
    driver.then(note_box(seen));
    gui::DC_READGUI(list, gui::DialogOptions{.title = "VREME"});
    EXPECT_TRUE(driver.done());
    EXPECT_EQ(seen, std::vector<std::string>{"POGREŠAN UNOS|Upisano: 31.02.2026\n"
                                             "Upisano nije ispravan datum (dd.mm.gggg)\nVrednost nije promenjena"});
}

} // namespace
