// Style set, temporary text files and text windows, window geometry, data mode.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include <gtest/gtest.h>

#include "platform/gui/backend.h"
#include "platform/gui/screen_backend.h"
#include "platform/gui/script.h"
#include "platform/osnovka/ini.h"
#include "platform/osnovka/program_folder.h"
#include "platform/osnovka/temp.h"
#include "platform/osnovkax/geometry.h"
#include "platform/osnovkax/mode.h"
#include "platform/osnovkax/style.h"
#include "platform/osnovkax/textwindow.h"
#include "support/other_user.h"

namespace {

using testing_support::ProgramFolder;

TEST(Style, I2018FillsAllElevenMembers)
{
    osnovkax::StyleSet style;
    osnovkax::I2018(style);
    for (gui::Color c : {style.co0, style.co1, style.co2, style.co3, style.co4})
        EXPECT_NE(c, gui::kNoColor);
    for (const gui::Font& f : {style.of1, style.of2, style.of3, style.of4}) {
        EXPECT_FALSE(f.empty());
        EXPECT_EQ(f.charset, 238);
    }
    EXPECT_NE(style.aCUR, gui::Pointer::Default);
    EXPECT_NE(style.oCUR, gui::Pointer::Default);
}

TEST(TextWindow, CtxtNamesANewTextFileInTheTemporaryFolder)
{
    std::string a = osnovkax::CTXT();
    std::string b = osnovkax::CTXT();
    EXPECT_NE(a, b);
    EXPECT_EQ(std::filesystem::path(a).parent_path(), osnovka::tmp_folder());
    EXPECT_EQ(std::filesystem::path(a).extension(), ".TXT");
    EXPECT_FALSE(std::filesystem::exists(a));
}

TEST(TextWindow, ShowsTheFileReadOnlyWithItsHeading)
{
    std::string file = osnovkax::CTXT();
    std::ofstream(file, std::ios::binary) << "\r\n  LISTA ARTIKALA\r\n  \x8Ei\xE8" "ana\r\n";
    gui::Script script;
    EXPECT_TRUE(osnovkax::C_EDIT(file, "LISTA ARTIKALA", "LISTA ARTIKALA I NJENA FUNKCIJA", gui::Font("Consolas", 10)));
    EXPECT_TRUE(osnovkax::NO2(file, 100));
    ASSERT_EQ(script.boxes().size(), 2u);
    EXPECT_EQ(script.boxes()[0].kind, gui::BoxKind::ReadOnlyText);
    EXPECT_EQ(script.boxes()[0].title, "LISTA ARTIKALA");
    EXPECT_EQ(script.boxes()[0].lines,
              (std::vector<std::string>{"LISTA ARTIKALA I NJENA FUNKCIJA", "", "  LISTA ARTIKALA", "  Žičana"}));
    EXPECT_EQ(script.boxes()[1].lines.back(), "  Žičana");
}

TEST(TextWindow, MissingFileIsSaid)
{
    gui::Script script;
    EXPECT_FALSE(osnovkax::C_EDIT(osnovka::tmp_folder() / "NEMA.TXT", "X"));
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_EQ(script.boxes()[0].kind, gui::BoxKind::Error);
    EXPECT_EQ(script.boxes()[0].lines[0], "Nema tekst fajla:");
}

// Without a screen (a headless run) the default size is used and not kept, so the next
// start on a screen takes that screen's free area.
TEST(Geometry, WithoutAScreenTheDefaultSizeIsUsedNotStoredAndAStoredOneWins)
{
    ProgramFolder folder;
    auto first = osnovkax::APP__WIN__CREATE("EXPRESSCRT", "WINMENU", 1350, 720);
    EXPECT_EQ(first, (std::array<int, 4>{1350, 720, 0, 0}));
    EXPECT_EQ(osnovka::INI_READ("C", "PROZORI", "WINMENU"), rt::Value(std::string("")));

    osnovka::INI_WRITE("C", "PROZORI", "WINMENU", std::string("1280,700,10,20"));
    EXPECT_EQ(osnovkax::APP__WIN__CREATE("EXPRESSCRT", "WINMENU", 1350, 720), (std::array<int, 4>{1280, 700, 10, 20}));

    osnovka::INI_WRITE("C", "PROZORI", "KARTICA", std::string("0,0,5,5"));   // no size: the default
    EXPECT_EQ(osnovkax::APP__WIN__CREATE("EXPRESSCRT", "KARTICA", 1350, 720), (std::array<int, 4>{1350, 720, 0, 0}));
}

// On a screen, a key without stored values takes the whole free area (the default size
// is only for runs without a screen), and a stored window of a larger screen is made to
// fit inside it without its stored values being lost.
TEST(Geometry, WithAScreenTheFreeAreaIsTakenAndAStoredWindowFitsIn)
{
    ProgramFolder folder;
    gui::install_backend(std::make_unique<ScreenBackend>(gui::Geometry{0, 32, 1366, 736}));
    EXPECT_EQ(osnovkax::APP__WIN__CREATE("EXPRESSCRT", "WINMENU", 1350, 720), (std::array<int, 4>{1366, 736, 0, 32}));
    EXPECT_EQ(osnovka::INI_READ("C", "PROZORI", "WINMENU"), rt::Value(std::string("1366,736,0,32")));

    osnovka::INI_WRITE("C", "PROZORI", "WINMENU", std::string("1920,1050,100,10"));
    EXPECT_EQ(osnovkax::APP__WIN__CREATE("EXPRESSCRT", "WINMENU", 1350, 720), (std::array<int, 4>{1366, 736, 0, 32}));
    EXPECT_EQ(osnovka::INI_READ("C", "PROZORI", "WINMENU"), rt::Value(std::string("1920,1050,100,10")));
    osnovka::INI_WRITE("C", "PROZORI", "WINMENU", std::string("800,600,900,500"));   // moved inside
    EXPECT_EQ(osnovkax::APP__WIN__CREATE("EXPRESSCRT", "WINMENU", 1350, 720), (std::array<int, 4>{800, 600, 566, 168}));
    gui::install_backend(nullptr);
}

// A screen that keeps the lines of its boxes too.
class ScreenWithBoxes : public ScreenBackend {
public:
    using ScreenBackend::ScreenBackend;
    gui::BoxAnswer show_box(const gui::Box& box) override
    {
        std::string text;
        for (const std::string& line : box.lines)
            text += line + "\n";
        texts.push_back(text);
        return ScreenBackend::show_box(box);
    }
    std::vector<std::string> texts;
};

// A sticky program folder everyone may write, in a folder everyone may enter, with root and
// the other local user (root acts as the test).
class SharedProgramFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "acting as a second local user needs root";
        ASSERT_EQ(::chmod(base_.dir().c_str(), 0755), 0);
        std::filesystem::create_directories(program_);
        ASSERT_EQ(::chmod(program_.c_str(), 01777), 0);
        osnovka::set_program_folder(program_);
        osnovka::proc().refused_shown.clear();
    }

    ProgramFolder base_;
    const std::filesystem::path program_ = base_.dir() / "program";
    const std::filesystem::path ini_ = program_ / "OSNOVKA.INI";
};

// Another user puts an OSNOVKA.INI of theirs, naming an editor, into a sticky program folder
// everyone may write. An ordinary windowed start finds no stored window size there and would
// store one: the file is neither written into nor replaced by this user's own copy of its
// lines (from then on it would count), the size is not stored, and a box says so once.
TEST_F(SharedProgramFolder, TheWindowSizeIsNotStoredInAnotherUsersSettingsFile)
{
    const std::string theirs = "[SISTEM]\r\neditor=/tmp/their-program\r\n";
    ASSERT_EQ(test_support::own_file_of_other_user(ini_, theirs, 0644), 0);

    auto screen = std::make_unique<ScreenWithBoxes>(gui::Geometry{0, 32, 1366, 736});
    ScreenWithBoxes& shown = *screen;
    gui::install_backend(std::move(screen));
    for (int start = 0; start < 3; ++start) {
        EXPECT_EQ(osnovkax::APP__WIN__CREATE("EXPRESSCRT", "WINMENU", 1350, 720),
                  (std::array<int, 4>{1366, 736, 0, 32}));
    }
    const std::vector<std::string> texts = shown.texts;
    gui::install_backend(nullptr);

    std::ifstream in(ini_, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), theirs);
    struct stat st {};
    ASSERT_EQ(::stat(ini_.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, test_support::kOtherUserId);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    // Named once for the start, by the read: the write that follows says nothing more.
    ASSERT_EQ(texts.size(), 1u);
    for (const std::string& text : texts)
        EXPECT_NE(text.find(ini_.string() + ": fajl pripada drugom korisniku"), std::string::npos) << text;
}

// Root's own settings (root's, only root may write them) in the program folder several users
// share: a windowed start of another user keeps no window size there and shows no box, at
// every start; the file stays as root wrote it.
TEST_F(SharedProgramFolder, TheWindowSizeIsLeftQuietlyOutOfRootsOwnSettings)
{
    const std::string roots = "[SISTEM]\r\ntastatura=/usr/bin/true\r\n";
    std::ofstream(ini_, std::ios::binary) << roots;
    ASSERT_EQ(::chmod(ini_.c_str(), 0644), 0);
    const int boxes = test_support::as_other_user([] {
        int shown = 0;
        for (int start = 0; start < 3; ++start) {
            osnovka::proc().refused_shown.clear();
            auto screen = std::make_unique<ScreenWithBoxes>(gui::Geometry{0, 32, 1366, 736});
            ScreenWithBoxes& seen = *screen;
            gui::install_backend(std::move(screen));
            if (osnovkax::APP__WIN__CREATE("EXPRESSCRT", "WINMENU", 1350, 720) != std::array<int, 4>{1366, 736, 0, 32})
                return 100;
            shown += static_cast<int>(seen.texts.size());
            gui::install_backend(nullptr);
        }
        return shown;
    });
    EXPECT_EQ(boxes, 0);
    std::ifstream in(ini_, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), roots);
}

TEST(Geometry, ReplacePlacesTheOpenWindowAtTheStoredGeometry)
{
    ProgramFolder folder;
    osnovka::INI_WRITE("C", "PROZORI", "WINMENU", std::string("1280,700,10,20"));
    gui::GetList list;
    gui::Window window;
    gui::DialogOptions options;
    options.title = "KUPON";
    options.window = &window;
    gui::Script script;
    script.on_dialog("KUPON", [&](gui::Dialog& d) {
        osnovkax::APP__WIN__REPLACE(window, "WINMENU", 1350, 720);
        gui::Geometry g = gui::window_geometry(window);
        EXPECT_EQ((std::array<int, 4>{g.width, g.height, g.x, g.y}), (std::array<int, 4>{1280, 700, 10, 20}));
        d.close();
    });
    gui::DC_READGUI(list, options);
    script.verify();
    EXPECT_EQ(osnovka::INI_READ("C", "PROZORI", "WINMENU"), rt::Value(std::string("1280,700,10,20")));
}

TEST(DataMode, MarkerFileFollowsTheAnswer)
{
    ProgramFolder folder;
    gui::Script script;
    script.answer_no("NAČIN RADA SA BAZOM PODATAKA").answer_yes("NAČIN RADA SA BAZOM PODATAKA");
    script.answer_yes("NAČIN RADA SA BAZOM PODATAKA");
    EXPECT_FALSE(osnovkax::ADS_SERVER());
    EXPECT_FALSE(std::filesystem::exists(folder.dir() / "ADS"));
    EXPECT_TRUE(osnovkax::ADS_SERVER());
    EXPECT_TRUE(std::filesystem::exists(folder.dir() / "ADS"));
    EXPECT_TRUE(osnovkax::LOC_SERVER());
    EXPECT_FALSE(std::filesystem::exists(folder.dir() / "ADS"));
    script.verify();
}

} // namespace
