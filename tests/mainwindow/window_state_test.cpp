#include <gtest/gtest.h>

#include <sys/stat.h>

#include "app/process.h"
#include "mainwindow/main_window.h"
#include "platform/osnovka/ini.h"
#include "runtime/files.h"
#include "window_fixture.h"

namespace {

class WindowState : public mainwindow_test::WindowTest {};

TEST_F(WindowState, SettingsAndMarkersAreReadAtEveryBuild)
{
    // Nothing stored: the accounting folder gets its default, the group button is off.
    mainwindow::MAIN_WINDOW_STATE();
    EXPECT_EQ(app::proc().program.kupon1_ini, program_.string() + "\\KUPON1.INI");
    EXPECT_EQ(app::proc().program.server_database, "\\\\SERVER\\KORENDIR\\FIRME\\FIRMA-01\\2001");
    EXPECT_EQ(rt::as_text(osnovka::INI_READ("C", "PODACI", "server_database", ini())), app::proc().program.server_database);
    EXPECT_FALSE(app::proc().program.button_grupa_onoff);
    EXPECT_FALSE(app::proc().program.admin);
    EXPECT_EQ(app::proc().program.cfolder, "\\\\R3\\KUPON\\FIRME\\FIRMA-01\\2001");
    EXPECT_EQ(app::proc().program.computer, "PRODUCTION KUPON RAČUNAR  R3");
    EXPECT_EQ(app::proc().program.style.co17, gui::rgb(208, 82, 92));
    EXPECT_EQ(app::proc().program.style.base.of1, gui::Font("Archivo Narrow", 16, true));

    // A stored folder is kept; the group button and the marker are taken as they are now.
    ASSERT_TRUE(osnovka::INI_WRITE("C", "PODACI", "server_database", std::string("D:\\ERP\\2026"), ini()));
    ASSERT_TRUE(osnovka::INI_WRITE("L", "PODACI", "button_grupa_onoff", true, ini()));
    app_test::write_admin_marker(program_);
    mainwindow::MAIN_WINDOW_STATE();
    EXPECT_EQ(app::proc().program.server_database, "D:\\ERP\\2026");
    EXPECT_TRUE(app::proc().program.button_grupa_onoff);
    EXPECT_TRUE(app::proc().program.admin);
}

// A KUPON1.INI that others may change is not used and not written: the accounting folder
// takes its default for the run, never an empty address or the file's own.
TEST_F(WindowState, ASettingsFileOthersMayChangeGivesTheDefaultFolder)
{
    ASSERT_TRUE(osnovka::INI_WRITE("C", "PODACI", "server_database", std::string("D:\\ERP\\2026"), ini()));
    const std::string path = (program_ / "KUPON1.INI").string();
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    const std::string before = rt::MEMOREAD(path);
    mainwindow::MAIN_WINDOW_STATE();
    EXPECT_EQ(app::proc().program.server_database, "\\\\SERVER\\KORENDIR\\FIRME\\FIRMA-01\\2001");
    EXPECT_EQ(rt::MEMOREAD(path), before);
}

} // namespace
