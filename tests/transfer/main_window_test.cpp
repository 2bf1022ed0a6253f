// The transfer program's main window: its start parameters, title and buttons, the focus
// back on a pressed button, the "." key and the end.
#include <gtest/gtest.h>

#include "app/process.h"
#include "platform/gui/dialog.h"
#include "platform/gui/keys.h"
#include "platform/osnovka/folders.h"
#include "transfer/main_window.h"
#include "transfer_fixture.h"

namespace {

using transfer::proc;

class MainWindow : public transfer_test::TransferTest {
protected:
    void SetUp() override
    {
        TransferTest::SetUp();
        app::proc().startup.APLIKACIJA = "LOC";
    }
    // Opens the window with the arguments and closes it at once with Esc.
    void start(const std::optional<std::string>& izmena, const std::optional<std::string>& tip)
    {
        script().on_dialog("LOC | KUPON1 prenos podataka", [](gui::Dialog& d) { d.key(gui::K_ESC); });
        EXPECT_FALSE(transfer::GLAVNI_MENI(izmena, tip));
    }
};

TEST_F(MainWindow, StartParametersTakeTheirDefaults)
{
    const struct {
        std::optional<std::string> izmena, tip;
        std::string PAR_IZMENA, PAR_TIP;
        bool OBJEKTI_IZMENA;
    } cases[] = {
        {std::nullopt, std::nullopt, "T", "  ", true},
        {"F", std::nullopt, "F", "  ", false},
        {"TX", "", "TX", "", true},
        {"t", "07", "t", "07", false},
    };
    for (const auto& c : cases) {
        start(c.izmena, c.tip);
        EXPECT_EQ(proc().PAR_IZMENA, c.PAR_IZMENA);
        EXPECT_EQ(proc().PAR_TIP, c.PAR_TIP);
        EXPECT_EQ(proc().OBJEKTI_IZMENA, c.OBJEKTI_IZMENA) << c.PAR_IZMENA;
        EXPECT_EQ(proc().XTIP, "00");
    }
    EXPECT_EQ(proc().ini, osnovka::GDE_EXE() + "\\KUPON1_prenos.INI");
}

TEST_F(MainWindow, ButtonsOpenTheirScreensAndTakeTheFocusBack)
{
    configure({});
    script().on_dialog("LOC | KUPON1 prenos podataka", [](gui::Dialog& d) {
        EXPECT_EQ(d.captions(), (std::vector<std::string>{
                                    "Praćenje proizvodnje na radnim mašinama", "KUPON PRENOS PODATAKA",
                                    "Podesi slanje i prijem podataka;Office računar -- Kupon računari",
                                    "Slanje fajlova iz centralnog office računara;u kupon računare u proizvodnom pogonu",
                                    "Prijem fajlova u centralni office računar;iz kupon računara u proizvodnom pogonu",
                                    proc().b_hlp, "KUPON;ŠEMA", proc().b_end}));
        d.press("oPrijem");
        d.press("oSema");
        d.key('.');
        d.press(proc().b_end);
    });
    script().on_dialog("Prijem podataka iz KUPON računara", [](gui::Dialog& d) { d.press(proc().b_end); });
    transfer::GLAVNI_MENI();
    // Each screen is followed by the focus on its own button, the "." key by the focus on
    // the configuration button and a 2000 Hz tone.
    // The scheme is not in the program folder: the box says so, nothing is opened.
    EXPECT_EQ(script().calls(), (std::vector<std::string>{"focus oPrijem", "focus oSema", "focus oFokus", "TONE 2000"}));
    EXPECT_EQ(box_texts().back(), "STOP|Ne mogu da otvorim:\n" + osnovka::GDE_EXE() + "\\shema.png\nFajl ne postoji.");
}

// The start check: with the working object open nothing happens; without it a 4000 Hz tone
// and the alert box.
TEST_F(MainWindow, TheStartCheckSoundsAndWarnsOnlyWithoutTheWorkingObject)
{
    transfer::proveristart(true);
    EXPECT_TRUE(script().calls().empty());
    EXPECT_TRUE(box_texts().empty());
    script().answer_button("STOP | OTVORI RADNI OBJEKAT", 1);
    transfer::proveristart(false);
    EXPECT_EQ(script().calls(), (std::vector<std::string>{"TONE 4000"}));
    script().verify();
}

} // namespace
