// The boxes of the Qt backend measured as the touch panel meets them: every button,
// entry and scroll bar a finger's 45 px, every text of 14 px, every text colour 4.5 : 1
// on its background (the figures are printed as PANEL lines of the test log).
#include <QDialog>

#include "driver.h"
#include "panel.h"
#include "platform/gui/backend.h"
#include "platform/gui/boxes.h"
#include "platform/gui_qt/qt_backend.h"

namespace {

// Each case builds a Box and queues one Driver step for it. The step measures the shown dialog
// with expect_panel, passing no exceptions, so every figure must meet every rule. It then rejects
// the dialog, so show_box returns whatever the box kind. The done() check after each call proves
// that a dialog was shown and measured.
class BoxPanel : public ::testing::Test {
protected:
    void SetUp() override { gui_qt::install_qt_backend(); }
    void TearDown() override { gui::install_backend(nullptr); }
};

TEST_F(BoxPanel, EveryBoxMeetsThePanelsRules)
{
    // Builds n long lines holding backslash paths; for i = 1 the line is R1, two spaces, two
    // backslashes, then R1\KUPON\FIRME\FIRMA-01\2001.
    const auto lines = [](int n) {
        std::vector<std::string> out;
        for (int i = 1; i <= n; ++i)
            out.push_back("R" + std::to_string(i) + "  \\\\R" + std::to_string(i) + "\\KUPON\\FIRME\\FIRMA-01\\2001");
        return out;
    };
    struct Case {
        const char* screen;
        gui::BoxKind kind;
        std::string title;
        std::vector<std::string> lines;
        std::vector<std::string> buttons;
        bool keyboard;
        std::string initial;
    };
    const Case cases[] = {
        {"message box", gui::BoxKind::Info, "PORUKA", {"Podaci su upisani"}, {}, false, ""},
        {"error box", gui::BoxKind::Error, "GREŠKA", {"Tabela nije dostupna", "Pokušajte ponovo"}, {}, false, ""},
        {"question box", gui::BoxKind::Question, "PITANJE", {"Da li brišete kupon?"}, {}, false, ""},
        {"stop box", gui::BoxKind::Stop, "STOP", {"Program se zatvara"}, {}, false, ""},
        {"alert box", gui::BoxKind::Alert, "IZBOR", {"Izaberite"}, {"PRVI", "DRUGI", "TREĆI"}, false, ""},
        {"folder box (many lines)", gui::BoxKind::Question, "DEFAULT FOLDERI SA PODACIMA", lines(35), {}, false, ""},
        {"password box", gui::BoxKind::Password, "LOZINKA", {"Upišite lozinku nivoa 3"}, {}, true, ""},
        {"search box", gui::BoxKind::Input, "TRAŽI", {"Traži po nazivu"}, {}, true, ""},
        {"folder entry box", gui::BoxKind::Input, "FOLDER", {"Folder sa podacima"}, {}, true,
         "\\\\R1\\KUPON\\FIRME\\FIRMA-01\\2001"},
        {"reading window", gui::BoxKind::ReadOnlyText, "UPUTSTVO", {"KUPON", "Uputstvo za rad"}, {}, false, ""},
    };
    for (const Case& c : cases) {
        gui::Box box;
        box.kind = c.kind;
        box.title = c.title;
        box.lines = c.lines;
        box.buttons = c.buttons;
        box.initial_text = c.initial;
        // An empty callback is enough to make the box show its TASTATURA button, so that button is
        // measured too.
        if (c.keyboard)
            box.keyboard = [] {};
        // No exception is passed for this font, so its shown pixel size must itself reach 14 px.
        if (c.kind == gui::BoxKind::ReadOnlyText)
            box.font = gui::Font("Consolas", 10);
        Driver driver;
        // The step runs while show_box is still blocking in this iteration, so c is still the
        // current case.
        driver.then([&c](QDialog* d) {
            panel::expect_panel(c.screen, d);
            // Rejecting closes every kind of box, including those whose only button is not a
            // cancel button.
            d->reject();
        });
        gui::show_box(box);
        EXPECT_TRUE(driver.done()) << c.screen;
    }
}

} // namespace
