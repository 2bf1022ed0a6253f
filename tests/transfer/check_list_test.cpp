// The check list of a production computer: nine boxes on the send side, six on the
// receive side, one key written per click, nothing written on close.
#include <gtest/gtest.h>

#include "platform/gui/dialog.h"
#include "platform/osnovka/ini.h"
#include "transfer/check_list.h"
#include "transfer_fixture.h"

namespace {

namespace fs = std::filesystem;

class CheckList : public transfer_test::TransferTest {
protected:
    std::string key(const std::string& section, const std::string& name)
    {
        return osnovka::ini_get(settings(), section, name).value_or("<none>");
    }
};

TEST_F(CheckList, SendListShowsNineItemsAndWritesAKeyAtEachClick)
{
    script().on_dialog("Šta se šalje", [](gui::Dialog& d) {
        EXPECT_EQ(d.captions(), (std::vector<std::string>{
                                    "Lista artikala: materijal, proizvodi", "Lista proizvodnih mašina",
                                    "Lista radnika na mašinama", "Lista proizvodnih naloga", "Lista zastoja na mašinama",
                                    "GAK Godišnja Arhiva Kupona", "EXE/INI Programi nova verzija",
                                    "DLL Programi nova verzija", "REPORT Programi nova verzija"}));
        EXPECT_FALSE(d.checked("Lista proizvodnih mašina"));
        d.press("Lista proizvodnih mašina");
        d.press("DLL Programi nova verzija");
        // The second press unticks DLL again; the checks below expect its key to exist yet not to
        // read as ticked, so every click writes its key, not only a tick.
        d.press("DLL Programi nova verzija");
        d.close();
    });
    // The dialog script above runs while this call shows the send list with all nine captions.
    transfer::sta_se_salje1("R10", transfer::Direction::Send);
    EXPECT_TRUE(transfer::item_ticked("R10", "masine"));
    EXPECT_FALSE(transfer::item_ticked("R10", "DLL"));
    EXPECT_NE(key("R10", "DLL"), "<none>");       // unticked again: stored as false
    // artikli sits in the same section R10 but was never pressed, so a click writes only its own
    // key.
    EXPECT_EQ(key("R10", "artikli"), "<none>");   // never clicked: never written
    EXPECT_EQ(key("R1", "masine"), "<none>");     // another computer's list untouched
}

TEST_F(CheckList, ReceiveListShowsSixItemsAndLeavesTheProgramItems)
{
    // EXE is set for R2 before the dialog; the receive list has no program items, so that key must
    // still read as ticked afterwards.
    write(settings(), "[R2]\r\nEXE=.T.\r\n");
    osnovka::INI_WRITE("L", "R2", "EXE", true, transfer::proc().ini);
    script().on_dialog("Šta se šalje", [](gui::Dialog& d) {
        EXPECT_EQ(d.captions().size(), 6u);
        d.press("Lista artikala: materijal, proizvodi");
        d.close();
    });
    transfer::sta_se_salje1("R2", transfer::Direction::Receive);
    EXPECT_TRUE(transfer::item_ticked("R2", "artikli"));
    EXPECT_TRUE(transfer::item_ticked("R2", "EXE"));
}

TEST_F(CheckList, OpeningAndClosingWithoutAClickWritesNothing)
{
    script().on_dialog("Šta se šalje", [](gui::Dialog& d) { d.close(); });
    transfer::sta_se_salje1("R3", transfer::Direction::Send);
    // Not even the settings file is created, so closing the list writes nothing.
    EXPECT_FALSE(fs::exists(settings()));
}

TEST_F(CheckList, OnlyAStoredTrueSelects)
{
    // Three cases: an empty value, a missing key and a stored true; only the stored true selects.
    write(settings(), "[R5]\r\nradnici=\r\n");
    osnovka::INI_WRITE("L", "R5", "nalozi", true, transfer::proc().ini);
    EXPECT_FALSE(transfer::item_ticked("R5", "radnici"));
    EXPECT_FALSE(transfer::item_ticked("R5", "zastoji"));
    EXPECT_TRUE(transfer::item_ticked("R5", "nalozi"));
}

} // namespace
