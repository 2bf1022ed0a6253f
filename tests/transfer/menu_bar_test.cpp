// The transfer program's menu bar: its menus by data mode, the optional items, the
// enable switch of three menus, and the starts of the companion programs.
#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/process.h"
#include "platform/gui/dialog.h"
#include "platform/osnovka/folders.h"
#include "runtime/process_state.h"
#include "support/other_user.h"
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

// A program that writes `name` into `out` when it runs; with `gate`, it then runs on until that
// file is there, so the test counts it while it surely runs.
std::string name_writer(const fs::path& out, const std::string& name, const fs::path& gate = {})
{
    std::string text = "#!/bin/sh\necho " + name + " >> '" + out.string() + "'\n";
    if (!gate.empty())
        text += "while [ ! -e '" + gate.string() + "' ]; do sleep 0.01; done\n";
    return text;
}

// The program folder is writable by every terminal user: a companion program another user put
// there (sticky folder: where it was missing) is not started and the box names it; root's own,
// in the folder closed to others, is started from the file as judged.
TEST_F(MenuBar, CompanionProgramsOfAnotherUserAreNotStarted)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as a second local user needs root";
    const fs::path ran = root_ / "ran";
    ASSERT_EQ(::chmod(program_.c_str(), 01777), 0);
    const std::vector<std::string> programs = {transfer::pdf_installer_file(), transfer::vat_rates_file(),
                                               transfer::company_list_file()};
    for (const std::string& name : programs)
        ASSERT_EQ(test_support::own_file_of_other_user(program_ / name, name_writer(ran, name), 0755), 0) << name;
    transfer::proc().PAR_IZMENA = "T";
    transfer::PDF_instalacija();
    transfer::PDVSTOPE();
    EXPECT_FALSE(transfer::POZOVI_SPISAKFIRMI());
    // Not one of them runs; had one started without waiting, the test waits for it here.
    for (const int pid : rt::proc().started_children)
        ::waitpid(pid, nullptr, 0);
    EXPECT_FALSE(fs::exists(ran));
    const std::vector<gui::BoxRecord>& boxes = script().boxes();
    ASSERT_EQ(boxes.size(), programs.size());
    for (std::size_t i = 0; i < programs.size(); ++i) {
        SCOPED_TRACE(programs[i]);
        EXPECT_EQ(boxes[i].kind, gui::BoxKind::Error);
        ASSERT_GE(boxes[i].lines.size(), 3u);
        EXPECT_EQ(boxes[i].lines[0], "Program nije pokrenut:");
        EXPECT_EQ(boxes[i].lines[1], osnovka::GDE_EXE() + "\\" + programs[i]);
        EXPECT_EQ(boxes[i].lines[2].rfind((program_ / programs[i]).string() + ": program pripada korisniku ", 0), 0u)
            << boxes[i].lines[2];
    }

    // Root's own programs start, once the folder is closed to others (in a folder others add
    // names to, root counts none: a file of root's could be moved in under a program's name):
    // the company list is waited for, the others are not.
    ASSERT_EQ(::chmod(program_.c_str(), 0755), 0);
    const fs::path gate = root_ / "gate";
    for (const std::string& name : programs) {
        fs::remove(program_ / name);
        std::ofstream(program_ / name) << name_writer(ran, name, name == transfer::company_list_file() ? fs::path() : gate);
        fs::permissions(program_ / name, fs::perms::owner_all);
    }
    const std::vector<int> before = rt::proc().started_children;
    transfer::PDF_instalacija();
    transfer::PDVSTOPE();
    std::vector<int> started;
    for (const int pid : rt::proc().started_children)
        if (std::find(before.begin(), before.end(), pid) == before.end())
            started.push_back(pid);
    EXPECT_EQ(started.size(), 2u);
    std::ofstream(gate) << "";
    for (const int pid : started)
        ::waitpid(pid, nullptr, 0);
    EXPECT_TRUE(transfer::POZOVI_SPISAKFIRMI());
    std::ifstream in(ran);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    std::vector<std::string> expected = programs;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(lines, expected);
}

} // namespace
