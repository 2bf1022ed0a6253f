// The library's settings dialogs, the text viewer, window position and program check.
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/gui/script.h"
#include "platform/osnovka/folders.h"
#include "platform/osnovka/ini.h"
#include "platform/osnovka/program.h"
#include "platform/osnovka/program_folder.h"
#include "platform/osnovka/settings.h"
#include "platform/osnovka/viewer.h"
#include "platform/osnovka/window.h"
#include "runtime/files.h"

namespace {

using testing_support::ProgramFolder;

TEST(Settings, UsbDriveLetterIsCheckedAndStored)
{
    ProgramFolder folder;
    gui::Script script;
    script.answer_text("USB DRAJV", "e").answer_text("USB DRAJV", "E:").cancel("USB DRAJV");
    EXPECT_TRUE(osnovka::CFG_ZIPDRAJV_CHECKBOX());
    EXPECT_EQ(osnovka::INI_READ("C", "Korendir_CFG", "CFG_ZIPDRAJV"), rt::Value(std::string("E")));
    EXPECT_FALSE(osnovka::CFG_ZIPDRAJV_CHECKBOX());   // "E:" is refused
    EXPECT_FALSE(osnovka::CFG_ZIPDRAJV_CHECKBOX());   // cancelled
    EXPECT_EQ(osnovka::read_settings().usb_letter, "E");
    script.verify();
    ASSERT_EQ(script.boxes().size(), 4u);
    EXPECT_EQ(script.boxes()[2].kind, gui::BoxKind::Error);
}

TEST(Settings, RootsByDatabaseNumber)
{
    EXPECT_EQ(osnovka::KORENDIR_NAME(0), "KORENDIR");
    EXPECT_EQ(osnovka::KORENDIR_NAME(1), "KORENDIR1");
    EXPECT_EQ(osnovka::KORENDIR_NAME(5), "KORENDIR5");
    EXPECT_EQ(osnovka::KORENDIR_NAME(6), "KORENDIR");
    EXPECT_EQ(osnovka::KORENDIR_NAME(-1), "KORENDIR");
}

TEST(Viewer, ShowsTheFileOrStartsTheConfiguredEditor)
{
    ProgramFolder folder;
    folder.write("xfontlog.txt", "prvi\r\n\x8A" "esti\r\n");
    std::string file = osnovka::GDE_EXE() + "\\XFONTLOG.TXT";   // found without regard to case
    gui::Script script;
    EXPECT_TRUE(osnovka::LISTAJ(file, "", false));
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_EQ(script.boxes()[0].kind, gui::BoxKind::ReadOnlyText);
    EXPECT_EQ(script.boxes()[0].lines, (std::vector<std::string>{"prvi", "Šesti"}));

    osnovka::INI_WRITE("C", "SISTEM", "editor", std::string("true"));
    EXPECT_TRUE(osnovka::LISTAJ(file, "", false));
    EXPECT_EQ(script.boxes().size(), 1u) << "the editor shows it, not a box";

    osnovka::INI_WRITE("C", "SISTEM", "editor", std::string("nema-takvog-editora-xyz"));
    EXPECT_FALSE(osnovka::LISTAJ(file, "", false));
    EXPECT_FALSE(osnovka::LISTAJ(osnovka::GDE_EXE() + "\\nema.txt", "", false));
    ASSERT_EQ(script.boxes().size(), 3u);
    EXPECT_EQ(script.boxes()[1].lines[0], "Nema programa:");
    EXPECT_EQ(script.boxes()[2].lines[0], "Nema tekst fajla:");
}

TEST(Window, PositionCentresOnTheDesktop)
{
    EXPECT_EQ(osnovka::GORELEVOPOS({836, 769}, {1920, 1040}, {0, 40}), (std::array<int, 2>{542, 175}));
    EXPECT_EQ(osnovka::GORELEVOPOS({836, 769}, {800, 600}, {10, 20}), (std::array<int, 2>{10, 20}));
    gui::Font f = osnovka::FONT_CODEPAGE(30, "Consolas", 238, false);
    EXPECT_EQ(f, gui::Font("Consolas", 30, false, 238));
}

TEST(Program, RunningProgramFoundByItsPathOrItsFileName)
{
    std::string exe = rt::EXE_PATH().filename().string();
    EXPECT_TRUE(osnovka::ISAPPRUNNING(exe));
    EXPECT_TRUE(osnovka::ISAPPRUNNING(rt::EXE_PATH().string()));
    EXPECT_FALSE(osnovka::ISAPPRUNNING("C:\\KUPON\\FreeVK-nema.exe"));

    // The same program file in another folder is another program: it does not run.
    char folder_template[] = "/tmp/kupon-isapp-XXXXXX";
    const std::filesystem::path folder = ::mkdtemp(folder_template);
    std::filesystem::copy_file(rt::EXE_PATH(), folder / exe);
    EXPECT_FALSE(osnovka::ISAPPRUNNING((folder / exe).string()));
    EXPECT_FALSE(osnovka::ISAPPRUNNING("C:\\KUPON\\" + exe)) << "an unreachable path names no running program";
    std::filesystem::remove_all(folder);
}

} // namespace
