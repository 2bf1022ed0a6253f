// The wait for what another program holds, in the Qt backend: the box stands while the
// attempts go on from the event loop (other events are handled meanwhile), and its button or
// Esc gives up at once.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "platform/gui/backend.h"
#include "platform/gui_qt/qt_backend.h"
#include "runtime/busy_wait.h"
#include "runtime/error.h"
#include "support/busy_budget.h"

namespace {

class QtBusyWait : public ::testing::Test {
protected:
    void SetUp() override { gui_qt::install_qt_backend(); }
    void TearDown() override { gui::install_backend(nullptr); }
};

QWidget* wait_box()
{
    QWidget* w = QApplication::activeModalWidget();
    return w && w->objectName() == "kupon-busy-wait" && w->isVisible() ? w : nullptr;
}

bool busy()
{
    rt::set_last_error("Tabela je zauzeta: ZASTOJI.DBF", rt::ErrorKind::Busy);
    return false;
}

// A timer of the program fires while the wait goes on: the wait ends by it (with the budget
// spent instead, the wait would fail).
TEST_F(QtBusyWait, TheBoxNamesWhatIsAwaitedWhileTheEventLoopRuns)
{
    const test_support::BusyBudget budget("60000");
    bool fired = false;
    QTimer::singleShot(0, qApp, [&] { fired = true; });
    QString shown;
    EXPECT_TRUE(rt::wait_while_busy("ZASTOJI.DBF (RAZLOZI ZASTOJA)", [&] {
        if (QWidget* box = wait_box())
            if (auto* text = box->findChild<QLabel*>("kupon-box-text"))
                shown = text->text();
        return fired || busy();
    }));
    EXPECT_TRUE(fired);
    EXPECT_TRUE(shown.contains("ZASTOJI.DBF (RAZLOZI ZASTOJA)")) << shown.toStdString();
    QApplication::processEvents();
    EXPECT_FALSE(wait_box());
}

TEST_F(QtBusyWait, TheButtonOrEscGivesUpAtOnce)
{
    const test_support::BusyBudget budget("600000");
    for (const bool by_esc : {false, true}) {
        SCOPED_TRACE(by_esc ? "Esc" : "ODUSTANI");
        QTimer give_up;
        give_up.setInterval(20);
        QObject::connect(&give_up, &QTimer::timeout, [&] {
            QWidget* box = wait_box();
            if (!box)
                return;
            give_up.stop();
            if (by_esc)
                QTest::keyClick(box, Qt::Key_Escape);
            else if (auto* b = box->findChild<QPushButton*>("kupon-busy-wait-give-up"))
                b->click();
        });
        give_up.start();
        int tries_after = 0;
        EXPECT_FALSE(rt::wait_while_busy("SMENA.DBF (SMENA)", [&] {
            tries_after += give_up.isActive() ? 0 : 1;
            return busy();
        }));
        EXPECT_TRUE(rt::busy_wait_given_up());
        EXPECT_EQ(rt::last_error_kind(), rt::ErrorKind::Busy);
        EXPECT_EQ(tries_after, 0) << "polled after the box was given up";
        QApplication::processEvents();
        EXPECT_FALSE(wait_box());
    }
}

} // namespace
