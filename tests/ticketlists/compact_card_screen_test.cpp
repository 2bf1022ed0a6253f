// The compact card in real Qt widgets: the spent quantity's field cannot be typed into,
// and it shows the new figure as soon as the received quantity's entry ends.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QtTest/QTest>

#include "platform/gui/backend.h"
#include "platform/gui_qt/driver.h"
#include "platform/gui_qt/panel.h"
#include "support/qt_widgets.h"
#include "support/ticket_fixture.h"
#include "ticketlists/compact_card.h"

namespace {

class CompactCardScreen : public app_test::InQtWidgets<ticket_test::TicketTest> {
protected:
    void prepare() override
    {
        open_scratch({ticket_test::ticket("S", "T1", 1, {{"MAT_QTU_", 10.0}, {"MAT_QTO_", 3.0}, {"MAT_QTI_", 99.0}})});
    }
};

// Taps the field, types and ends the entry with Enter.
void tap_and_type(QLineEdit* edit, const QString& keys)
{
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() / 2, edit->height() / 2));
    QApplication::processEvents();
    QTest::keyClicks(edit, keys);
    QTest::keyClick(edit, Qt::Key_Return);
}

TEST_F(CompactCardScreen, SpentQuantityIsReadOnlyAndFollowsTheReceivedOne)
{
    Driver driver;
    driver.then([](QDialog* d) {
        auto* spent = d->findChild<QLineEdit*>("GET_MAT_QTI_");
        auto* received = d->findChild<QLineEdit*>("GET_MAT_QTU_");
        ASSERT_TRUE(spent && received);
        EXPECT_TRUE(spent->isReadOnly());
        EXPECT_EQ(spent->text().trimmed().toStdString(), "7");
        tap_and_type(spent, "99");
        EXPECT_EQ(spent->text().trimmed().toStdString(), "7");
        tap_and_type(received, "1");
        EXPECT_EQ(spent->text().trimmed().toStdString(), "-2");
        button(d, "EXIT")->click();
    });
    EXPECT_TRUE(ticketlists::KUPON___CARD_EDIT(true));
    EXPECT_TRUE(driver.done());
    EXPECT_EQ(rt::as_number(rad1("MAT_QTU_")), 1.0);
}

// The card as the kind list's VIDI opens it (for reading: no field takes input).
TEST_F(CompactCardScreen, AsTheKindListShowsItTheCardMeetsThePanelsRules)
{
    Driver driver;
    driver.then([](QDialog* d) {
        panel::expect_panel("compact card", d);
        button(d, "EXIT")->click();
    });
    EXPECT_TRUE(ticketlists::KUPON___CARD_EDIT(false));
    EXPECT_TRUE(driver.done());
}

} // namespace
