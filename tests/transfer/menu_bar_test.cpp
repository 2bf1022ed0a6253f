// The transfer program's menu bar: its menus by data mode, the optional items, the
// enable switch of three menus, and the starts of the companion programs.
#include <gtest/gtest.h>

#include "app/process.h"
#include "platform/gui/dialog.h"
#include "platform/osnovka/folders.h"
#include "transfer/menu_bar.h"
#include "transfer_fixture.h"

namespace {

namespace fs = std::filesystem;

class MenuBar : public transfer_test::TransferTest {
protected:
    // Runs a dialog that carries the menu bar and hands it to `check`.
    void with_menu(int fullscreen, const std::function<void(gui::Dialog&)>& check)
    {
        gui::GetList GetList;
        transfer::MENIBAR(GetList, false, fullscreen);
        script().on_dialog("MENI", [&](gui::Dialog& d) {
            check(d);
            if (!d.closed())
                d.press("Kraj");
        });
        gui::DialogOptions options;
        options.title = "MENI";
        gui::DC_READGUI(GetList, options);
    }
};

TEST_F(MenuBar, DataModeMenuFollowsTheModeAndOptionalItemsTheirSwitches)
{
    app::proc().startup.APLIKACIJA = "ADS";
    transfer::proc().PRG_HELP = true;   // set before the build: its item is added
    with_menu(1, [](gui::Dialog& d) {
        EXPECT_TRUE(d.exists("ADS"));
        EXPECT_TRUE(d.enabled(" Rad sa ADS serverom"));
        EXPECT_FALSE(d.enabled(" Rad bez ADS servera"));
        EXPECT_TRUE(d.exists(" Full Screen On|Off"));
        EXPECT_TRUE(d.exists(" Knjiga programa"));
        EXPECT_FALSE(d.exists(" Generalni help"));
        EXPECT_FALSE(d.exists(" Internet help"));
    });
    EXPECT_EQ(transfer::proc().GEN_HELP, false);   // created false by the build
    EXPECT_EQ(transfer::proc().PRG_HELP, true);    // kept

    app::proc().startup.APLIKACIJA = "LOC";
    transfer::proc().lenable = false;
    with_menu(0, [](gui::Dialog& d) {
        EXPECT_TRUE(d.exists("LOC"));
        EXPECT_FALSE(d.enabled(" Rad sa ADS serverom"));
        EXPECT_TRUE(d.enabled(" Rad bez ADS servera"));
        EXPECT_FALSE(d.exists(" Full Screen On|Off"));
        EXPECT_FALSE(d.enabled(" Lokacija Baze podataka programa"));   // "Firma" is off
        EXPECT_TRUE(d.enabled("Help"));
        d.press(" Kraj");   // the data-mode menu's end closes the dialog too
        EXPECT_TRUE(d.closed());
    });
}

// Every item but a separator carries its fixed number for the pack; every record says
// its kind.
TEST_F(MenuBar, ItemsCarryTheirNumbers)
{
    app::proc().startup.APLIKACIJA = "ADS";
    transfer::proc().GEN_HELP = true;
    transfer::proc().PRG_HELP = true;
    transfer::proc().WEB_HELP = true;
    gui::GetList GetList;
    transfer::MENIBAR(GetList, false, 1);
    const std::vector<std::pair<std::string, int>> expected = {
        {" Rad sa ADS serverom", 58}, {" Rad bez ADS servera", 59}, {"", 0}, {" Kraj", 205},
        {" Gde se arhiviraju podaci", 94}, {" Čime se pregledaju podaci", 92}, {" Čime se štampaju podaci", 93},
        {" Instalacija PDF printera", 206}, {" ", 0}, {" Full Screen On|Off", 96},
        {" Lokacija Baze podataka programa", 210}, {" Rekonstrukcija ® podataka", 54}, {" ", 0},
        {" Održavanje baze podataka programa", 424}, {" Arhiviranje baze podataka programa", 56}, {" ", 0},
        {" PDV stope sa kojima program radi", 213}, {" Generalni help", 53}, {" Knjiga programa", 100},
        {" Internet help", 100}};
    std::vector<std::pair<std::string, int>> items;
    for (const gui::Element& e : GetList) {
        if (e.kind == gui::DCMENUITEM) {
            items.emplace_back(e.caption(), e.item_number);
            EXPECT_EQ(e.separator, e.item_number == 0) << e.caption();
            EXPECT_EQ(e.source.kind, "DCMENUITEM");
        } else {
            EXPECT_EQ(e.source.kind, e.kind == gui::DCMENUBAR ? "DCMENUBAR" : "DCSUBMENU");
        }
    }
    EXPECT_EQ(items, expected);
}

TEST_F(MenuBar, MissingCompanionProgramsAreReportedAndNothingStarts)
{
    transfer::PDF_instalacija();
    transfer::PDVSTOPE();
    transfer::proc().PAR_IZMENA = "t";
    EXPECT_FALSE(transfer::POZOVI_SPISAKFIRMI());
    transfer::proc().PAR_IZMENA = "T";
    EXPECT_FALSE(transfer::POZOVI_SPISAKFIRMI());
    const std::string folder = osnovka::GDE_EXE() + "\\";
    EXPECT_EQ(box_texts(), (std::vector<std::string>{
                               "Nije nađen fajl|" + folder + transfer::pdf_installer_file(),
                               "Nema programa:|" + folder + transfer::vat_rates_file(),
                               "Promena firme i poslovne godine|Promena firme i poslovne godine moguća je\n"
                               "samo kod samostalnog rada ovog programa.",
                               "Nema programa|Spisak firmi i poslovnih godina"}));
}

} // namespace
