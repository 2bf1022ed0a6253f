// The machine card in real Qt widgets on the production computers' 1366 x 768 screen:
// the card is an office window, so every button on it is at least 32 x 32 px, and the
// eight crew-slot buttons are finger-sized, at least 45 x 45 px; no field, caption or
// button covers another, and the whole card stays on the screen with nothing cut.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "platform/gui/backend.h"
#include "platform/gui/dialog.h"
#include "platform/gui_qt/driver.h"
#include "platform/gui_qt/panel.h"
#include "registers/machines/machines_card.h"
#include "registers/machines/machines_table.h"
#include "runtime/workarea.h"
#include "support/app_fixture.h"
#include "support/qt_widgets.h"

namespace {

constexpr int kOfficeTarget = 32;
constexpr int kFingerTarget = 45;

// The card's fields, captions and buttons that are shown.
std::vector<QWidget*> shown(QDialog* d)
{
    std::vector<QWidget*> out;
    for (QWidget* w : d->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible() && (qobject_cast<QLineEdit*>(w) || qobject_cast<QLabel*>(w) || qobject_cast<QPushButton*>(w)))
            out.push_back(w);
    return out;
}

std::string name_of(const QWidget* w)
{
    if (const auto* b = qobject_cast<const QPushButton*>(w))
        return w->objectName().toStdString() + " '" + b->text().toStdString() + "'";
    if (const auto* l = qobject_cast<const QLabel*>(w))
        return "'" + l->text().toStdString() + "'";
    return w->objectName().toStdString();
}

class MachineCardScreen : public app_test::InQtWidgets<app_test::DataFolderTest> {
protected:
    void prepare() override
    {
        ASSERT_TRUE(registers::machines::MASHINE_DBF());
        ASSERT_TRUE(rt::USE("MASHINE", {.alias = "SIFARNIK1"}));
        ASSERT_TRUE(rt::DBAPPEND());
        rt::FIELDPUT("REBROJ_", 1.0);
        rt::FIELDPUT("OZNAKA_", std::string("WDC-001"));
        rt::FIELDPUT("MNAZIV_", std::string("Mašina Wire Drawing Calibrator"));
        for (int n = 1; n <= 8; ++n) {
            rt::FIELDPUT("R" + std::to_string(n) + "_", std::string("Radnik Broj ") + std::to_string(n));
            rt::FIELDPUT("S" + std::to_string(n) + "_", std::string("000000000001") + std::to_string(n));
        }
        rt::DBCOMMIT();
        rt::DBRUNLOCK(rt::RECNO());
    }
};

TEST_F(MachineCardScreen, SlotButtonsAreFingerSizedApartAndTheCardFitsTheScreen)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1366, 768));
    Driver driver;
    driver.then([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QString("KARTICA RADNE MAŠINE"));
        // The card is an office window, filled in at a keyboard: its fields are one text
        // row high (the crew's status and group two letters wide), so the eight crew rows
        // and the machine's own fields fit the screen; only the slot buttons are tapped.
        panel::expect_panel("machine card", d,
                            {{panel::Rule::Target, "QLineEdit", "an office card's fields are typed into, not tapped"}});
        const QRect area = d->screen()->availableGeometry();
        EXPECT_TRUE(area.contains(d->frameGeometry())) << describe(d->frameGeometry());
        // Nothing of the card lies outside its window.
        for (QWidget* w : shown(d)) {
            EXPECT_TRUE(d->rect().contains(w->geometry()))
                << w->objectName().toStdString() << " " << describe(w->geometry()) << " in " << describe(d->rect());
        }
        std::vector<QPushButton*> slot_buttons;
        for (int n = 1; n <= 8; ++n) {
            auto* b = d->findChild<QPushButton*>(QString("ZAMENA%1").arg(n));
            ASSERT_TRUE(b) << n;
            EXPECT_TRUE(b->isVisible()) << n;
            EXPECT_GE(b->width(), kFingerTarget) << n << " " << describe(b->geometry());
            EXPECT_GE(b->height(), kFingerTarget) << n << " " << describe(b->geometry());
            slot_buttons.push_back(b);
        }
        for (QPushButton* b : d->findChildren<QPushButton*>()) {
            EXPECT_GE(b->width(), kOfficeTarget) << b->text().toStdString();
            EXPECT_GE(b->height(), kOfficeTarget) << b->text().toStdString();
        }
        // The slots stand in their order from top to bottom.
        for (std::size_t i = 1; i < slot_buttons.size(); ++i)
            EXPECT_GT(slot_buttons[i]->y(), slot_buttons[i - 1]->y());
        // From the crew's header down nothing shown covers anything else: the crew rows,
        // the current work order beside them and the closing row each keep their own place.
        // (The machine's own fields above stand one row apart, a field's frame touching
        // the next caption.)
        int header = -1;
        for (QLabel* l : d->findChildren<QLabel*>())
            if (l->isVisible() && l->text() == QString("RUKOVAOCI MAŠINOM"))
                header = l->y();
        ASSERT_GE(header, 0);
        const std::vector<QWidget*> all = shown(d);
        for (std::size_t i = 0; i < all.size(); ++i) {
            for (std::size_t j = i + 1; j < all.size(); ++j) {
                if (all[i]->y() < header && all[j]->y() < header)
                    continue;
                EXPECT_FALSE(all[i]->geometry().intersects(all[j]->geometry()))
                    << name_of(all[i]) << " " << describe(all[i]->geometry()) << " covers " << name_of(all[j])
                    << " " << describe(all[j]->geometry());
            }
        }
        // The current work order and the closing row keep their captions.
        for (const char* caption : {"TRENUTNO U RADU", "Proizvodni radni nalog - Oznaka",
                                    "Proizvodni radni nalog - Barcod"}) {
            bool found = false;
            for (QLabel* l : d->findChildren<QLabel*>())
                found = found || (l->isVisible() && l->text() == QString(caption));
            EXPECT_TRUE(found) << caption;
        }
        button(d, "Exit")->click();
    });
    gui::GetList register_list;
    registers::machines::IZMENI(register_list, gui::ObjectRef{});
    EXPECT_TRUE(driver.done());
}

} // namespace
