// The ticket card in real Qt widgets on the production computers' 1366 x 768 screen: the
// shift button and the article picker's button are a finger's 45 x 45 px at least, and
// neither covers a caption or another button of the header and the article's row.
#include <gtest/gtest.h>

#include <fstream>

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "card_fixture.h"
#include "platform/gui/backend.h"
#include "platform/gui_qt/driver.h"
#include "platform/gui_qt/panel.h"
#include "platform/gui_qt/qt_backend.h"
#include "platform/gui_qt/qt_touch.h"

namespace {

class CardTouch : public card_test::CardTest {
protected:
    void SetUp() override
    {
        CardTest::SetUp();
        std::ofstream(program_ / "sifarnik");   // the register picker is offered
        script_.reset();                        // the card runs in real Qt widgets
        gui_qt::install_qt_backend();
    }
    void TearDown() override
    {
        gui::install_backend(nullptr);
        CardTest::TearDown();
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

} // namespace
