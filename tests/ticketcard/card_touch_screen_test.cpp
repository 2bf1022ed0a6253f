// The ticket card in real Qt widgets on the production computers' 1366 x 768 screen: the
// shift button and the article picker's button are a finger's 45 x 45 px at least, and
// neither covers a caption or another button of the header and the article's row; the
// on-screen keyboard leaves the field being typed into in view and gets its keys.
#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>
#include <sys/wait.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "app/keyboard.h"
#include "card_fixture.h"
#include "platform/osnovka/ini.h"
#include "platform/osnovka/settings.h"
#include "platform/gui/backend.h"
#include "platform/gui_qt/driver.h"
#include "platform/gui_qt/panel.h"
#include "platform/gui_qt/qt_touch.h"
#include "support/qt_widgets.h"

namespace {

class CardTouch : public app_test::InQtWidgets<card_test::CardTest> {
protected:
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

// The card fills the screen, so the keyboard cannot stand beside it: with the card's
// lowest code field tapped, then TASTATURA, onboard is docked where it leaves the field
// in view, and the field gets back the focus the button's tap took, so the keys go into
// it.
TEST_F(CardTouch, TheKeyboardLeavesTheFieldBeingTypedIntoInViewAndTypesIntoIt)
{
    namespace fs = std::filesystem;
    // The stand-in "onboard" writes its process number and arguments to one pipe, then
    // waits on another until the test tells it to end.
    const fs::path said = program_ / "keyboard-args";
    const fs::path waits = program_ / "keyboard-waits";
    ASSERT_EQ(::mkfifo(said.c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(waits.c_str(), 0600), 0);
    const fs::path stand_in = program_ / "onboard";
    std::ofstream(stand_in) << "#!/bin/sh\necho \"$$ $*\" > '" << said.string() << "'\nread line < '"
                            << waits.string() << "'\nexit 0\n";
    fs::permissions(stand_in, fs::perms::owner_all);
    std::string error;
    ASSERT_TRUE(osnovka::ini_put(osnovka::OSNOVKA_INI(), "SISTEM", "tastatura", stand_in.string(), error)) << error;
    ticketcard::proc().entries.TASTATURA = [] { app::start_keyboard(0); };

    open_scratch({ticket_test::ticket("S", "T1", 2)});
    Driver driver;
    driver.then([&](QDialog* d) {
        // The lowest field of the card that takes a code: its green button beside it
        // opens it for typing.
        auto* low = d->findChild<QLineEdit*>("GET_RAD_NIK_");
        ASSERT_TRUE(low);
        QPushButton* opens = nullptr;
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->isVisible() && b->x() + b->width() <= low->x() && b->geometry().contains(b->x() + 1, low->y() + low->height() / 2))
                opens = b;
        ASSERT_TRUE(opens);
        QTest::mouseClick(opens, Qt::LeftButton, {}, QPoint(opens->width() / 2, opens->height() / 2));
        QApplication::processEvents();
        ASSERT_TRUE(low->isEnabled());
        QTest::mouseClick(low, Qt::LeftButton, {}, QPoint(low->width() / 2, low->height() / 2));
        QApplication::processEvents();
        QAbstractButton* keyboard = button(d, "TASTATURA");
        ASSERT_TRUE(keyboard);
        QTest::mouseClick(keyboard, Qt::LeftButton, {}, QPoint(keyboard->width() / 2, keyboard->height() / 2));
        QApplication::processEvents();

        int pid = 0;
        int x = 0, y = 0;
        std::string word, size;
        {
            std::ifstream in(said);   // opens once the stand-in writes
            in >> pid >> word >> x >> word >> y >> word >> size;
        }
        std::ofstream(waits) << "end\n";   // the stand-in reads it and ends
        ASSERT_GT(pid, 0);
        EXPECT_EQ(::waitpid(pid, nullptr, 0), pid);
        const auto cross = size.find('x');
        ASSERT_NE(cross, std::string::npos) << size;
        const QRect dock(x, y, std::stoi(size.substr(0, cross)), std::stoi(size.substr(cross + 1)));
        const QRect field(low->mapToGlobal(QPoint()), low->size());
        EXPECT_FALSE(dock.intersects(field)) << describe(dock) << " covers the field " << describe(field);
        EXPECT_TRUE(low->hasFocus());
        button(d, "EXIT")->click();
    });
    EXPECT_TRUE(ticketcard::KUPON1_("S"));
    EXPECT_TRUE(driver.done());
}

} // namespace
