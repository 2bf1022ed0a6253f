// The database chooser in real Qt widgets on the production computers' 1366 x 768
// screen, measured as the touch panel meets it: targets of 45 px, letters of 14 px, a
// contrast of 4.5 : 1.
#include <gtest/gtest.h>

#include <QImage>
#include <QPushButton>
#include <QRadioButton>

#include "dbchooser/chooser.h"
#include "platform/gui/backend.h"
#include "platform/gui_qt/driver.h"
#include "platform/gui_qt/panel.h"
#include "platform/osnovka/program.h"
#include "support/app_fixture.h"
#include "support/qt_widgets.h"

namespace {

using ChooserPanel = app_test::InQtWidgets<app_test::DataFolderTest>;

// Runs the chooser with the driver's steps for its window; the restart box and what
// follows it are answered with their OK.
void run_chooser(Driver& driver)
{
    for (int n = 0; n < 3; ++n)
        driver.then([](QDialog* d) {
            if (QAbstractButton* ok = button(d, "OK"))
                ok->click();
            else
                d->reject();
        });
    try {
        dbchooser::DATABASE_CHANGE();
    } catch (const osnovka::QuitProgram&) {
    }
}

TEST_F(ChooserPanel, TheWindowMeetsThePanelsRules)
{
    bool measured = false;
    Driver driver;
    driver.then([&measured](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QString("DATABASE NA SERVERU"));
        panel::expect_panel("database chooser", d);
        measured = true;
        button(d, "OK")->click();
    });
    run_chooser(driver);
    EXPECT_TRUE(measured);
}

// The pixels of a widget as drawn that are red (the chosen root's colour): clearly more
// red than green and blue.
int red_pixels(QWidget* w)
{
    const QImage image = w->grab().toImage();
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            red += c.red() >= 96 && c.red() > 2 * c.green() + 40 && c.red() > 2 * c.blue() + 40 ? 1 : 0;
        }
    return red;
}

// The roots as drawn, by their captions: which of them has red in it.
std::string red_roots(QDialog* d)
{
    std::string out;
    for (QRadioButton* r : d->findChildren<QRadioButton*>())
        if (red_pixels(r) > 0)
            out += (out.empty() ? "" : ", ") + r->text().toStdString();
    return out;
}

// The chosen root alone is red: after a tap on another root the one chosen before is
// drawn in its default colours again.
TEST_F(ChooserPanel, TheChosenRootAloneIsRed)
{
    std::vector<std::string> seen;
    Driver driver;
    driver.then([&seen](QDialog* d) {
        seen.push_back(red_roots(d));
        for (const char* root : {"Baza podataka KORENDIR3", "Baza podataka KORENDIR1"}) {
            QAbstractButton* radio = button(d, root);
            ASSERT_TRUE(radio) << root;
            radio->click();
            seen.push_back(red_roots(d));
        }
        button(d, "EXIT")->click();
    });
    run_chooser(driver);
    const std::vector<std::string> expected = {"Baza podataka KORENDIR", "Baza podataka KORENDIR3",
                                               "Baza podataka KORENDIR1"};
    EXPECT_EQ(seen, expected);
}

} // namespace
