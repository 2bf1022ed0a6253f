// The input box's TASTATURA button in the Qt backend: beside OK and Odustani, a touch
// target, and a click starts the keyboard without closing the box; the entry keeps what
// is typed after it.
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "driver.h"
#include "platform/gui/backend.h"
#include "platform/gui/boxes.h"
#include "platform/gui_qt/qt_backend.h"

namespace {

// Each test installs the Qt backend in SetUp and removes it in TearDown, then queues one Driver
// step before calling show_box, which blocks until that step closes the box. The step runs inside
// the shown dialog, where it checks the buttons and clicks them. Results are checked after
// show_box returns: the Driver must have used its step, and the answer must hold the expected text
// or cancellation.
class BoxKeyboard : public ::testing::Test {
protected:
    void SetUp() override { gui_qt::install_qt_backend(); }
    void TearDown() override { gui::install_backend(nullptr); }
};

TEST_F(BoxKeyboard, TheButtonIsATouchTargetAndAClickKeepsTheBoxOpen)
{
    for (gui::BoxKind kind : {gui::BoxKind::Input, gui::BoxKind::Password}) {
        gui::Box box;
        box.kind = kind;
        box.title = "TRAŽI";
        box.lines = {"Traži po nazivu"};
        int started = 0;
        // Counts the keyboard starts, so the checks can prove that a click calls the callback
        // exactly once.
        box.keyboard = [&started] { ++started; };
        Driver driver;
        driver.then([&started](QDialog* d) {
            QAbstractButton* k = button(d, "TASTATURA");
            ASSERT_TRUE(k);
            EXPECT_TRUE(k->isVisible());
            EXPECT_GE(k->width(), 45);
            EXPECT_GE(k->height(), 45);
            EXPECT_TRUE(button(d, "OK") && button(d, "Odustani"));
            EXPECT_TRUE(d->screen()->availableGeometry().contains(d->frameGeometry())) << describe(d->frameGeometry());
            // The click runs the callback at once, so the count is already 1 on the next line.
            k->click();
            EXPECT_EQ(started, 1);
            EXPECT_TRUE(d->isVisible()) << "the box stays open";
            // The text is set after the keyboard click, so the answer checked below shows that the
            // entry keeps what is typed after it.
            d->findChild<QLineEdit*>("kupon-box-entry")->setText("KOTUR");
            button(d, "OK")->click();
        });
        const gui::BoxAnswer a = gui::show_box(box);
        // The step was used up only if a dialog was really shown.
        EXPECT_TRUE(driver.done());
        EXPECT_EQ(started, 1);
        EXPECT_FALSE(a.cancelled);
        EXPECT_EQ(a.text, "KOTUR");
    }
}

// No keyboard callback is set here, so the box must show no TASTATURA button.
TEST_F(BoxKeyboard, ABoxNotAskedToHasNoButton)
{
    gui::Box box;
    box.kind = gui::BoxKind::Input;
    box.title = "UNOS";
    Driver driver;
    driver.then([](QDialog* d) {
        EXPECT_FALSE(button(d, "TASTATURA"));
        button(d, "Odustani")->click();
    });
    EXPECT_TRUE(gui::show_box(box).cancelled);
    EXPECT_TRUE(driver.done());
}

} // namespace
