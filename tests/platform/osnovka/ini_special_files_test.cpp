// Only a regular file is read as an INI file: a named pipe, a folder or a device in its place
// holds nothing up, and a program reading its settings from one ends after a box.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/gui/script.h"
#include "platform/osnovka/folders.h"
#include "platform/osnovka/ini.h"
#include "platform/osnovka/program.h"
#include "platform/osnovka/program_folder.h"
#include "platform/osnovka/settings.h"

namespace {

namespace fs = std::filesystem;

using testing_support::ProgramFolder;

// The exit code `f` ended the program with; -1 when it did not end it.
int exit_code(const std::function<void()>& f)
{
    try {
        f();
    } catch (const osnovka::QuitProgram& quit) {
        return quit.code();
    }
    return -1;
}

TEST(IniSpecialFiles, OnlyARegularFileIsReadAndNothingWaits)
{
    ProgramFolder folder;
    const fs::path dir = folder.dir();
    ASSERT_EQ(::mkfifo((dir / "FIFO.INI").c_str(), 0644), 0);
    fs::create_directory(dir / "FOLDER.INI");
    // A device only its owner may write (as a settings file must be, to count) ...
    const bool device = ::mknod((dir / "DEVICE.INI").c_str(), S_IFCHR | 0644, ::makedev(1, 5)) == 0;
    // ... and one every user may write, which does not count and is ignored, never read.
    fs::create_symlink("/dev/zero", dir / "ZERO.INI");
    folder.write("PLAIN.INI", "[SISTEM]\r\neditor=vi\r\n");
    const struct {
        const char* name;
        const char* why;   // "" when the file is read or ignored
    } cases[] = {
        {"FIFO.INI", "na mestu fajla je imenovana cev (FIFO), a ne običan fajl"},
        {"FOLDER.INI", "na mestu fajla je folder, a ne običan fajl"},
        {"DEVICE.INI", "na mestu fajla je uređaj ili drugi poseban fajl, a ne običan fajl"},
        {"ZERO.INI", ""},
        {"PLAIN.INI", ""},
        {"ABSENT.INI", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!device && std::string(c.name) == "DEVICE.INI")
            continue;   // making a device needs root
        const fs::path file = dir / c.name;
        EXPECT_EQ(osnovka::ini_unreadable(file), c.why);
        EXPECT_EQ(osnovka::ini_value(osnovka::ini_read(file), "SISTEM", "editor").has_value(),
                  std::string(c.name) == "PLAIN.INI");
    }
    // A write, which reads the file first, is refused with the same reason.
    std::string error;
    EXPECT_FALSE(osnovka::ini_put(dir / "FIFO.INI", "SISTEM", "editor", "vi", error));
    EXPECT_EQ(error, "na mestu fajla je imenovana cev (FIFO), a ne običan fajl");
    EXPECT_TRUE(fs::is_fifo(dir / "FIFO.INI"));
}

// The program's INI file (a path given) and the library's own (OSNOVKA.INI) alike: the box
// names the file and what to do, then the program ends. The settings of the library read
// nothing from a pipe and do not wait for one.
TEST(IniSpecialFiles, AProgramThatCannotReadItsSettingsEndsAfterABox)
{
    ProgramFolder folder;
    ASSERT_EQ(::mkfifo((folder.dir() / "KUPON1_prenos.INI").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo(osnovka::OSNOVKA_INI().c_str(), 0644), 0);
    gui::Script script;
    EXPECT_EQ(osnovka::read_settings().editor, "");
    const struct {
        std::string file;   // as the caller names it
        fs::path shown;
    } cases[] = {
        {osnovka::GDE_EXE() + "\\KUPON1_prenos.INI", folder.dir() / "KUPON1_prenos.INI"},
        {"", osnovka::OSNOVKA_INI()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.string());
        const std::size_t at = script.boxes().size();
        EXPECT_EQ(exit_code([&] { osnovka::INI_READ("C", "FOLDER", "izvor", c.file); }), 1);
        ASSERT_EQ(script.boxes().size(), at + 1);
        const gui::BoxRecord& box = script.boxes().back();
        EXPECT_EQ(box.kind, gui::BoxKind::Error);
        EXPECT_EQ(box.lines, (std::vector<std::string>{"INI FAJL PROGRAMA SE NE MOŽE PROČITATI:", c.shown.string(),
                                                       "na mestu fajla je imenovana cev (FIFO), a ne običan fajl",
                                                       "Uklonite ga ili ga zamenite običnim tekst fajlom,",
                                                       "pa ponovo startujte program."}));
    }
}

// An INI file far larger than any settings file is not read: the program's own INI files
// and the library's alike get the box of an unreadable INI file at once, and the settings of
// the library take nothing from it. A file of the largest size allowed is still read.
TEST(IniSpecialFiles, AnIniFileLargerThanAnySettingsFileEndsTheProgramAfterABox)
{
    ProgramFolder folder;
    gui::Script script;
    const auto sized = [&](const fs::path& file, std::uintmax_t size) {
        folder.write(file.filename().string(), "[SISTEM]\r\ntastatura=/tmp/their-keyboard\r\n");
        ASSERT_EQ(::truncate(file.c_str(), static_cast<off_t>(size)), 0);   // sparse: no disk used
    };
    const std::string too_large = "fajl ima " + std::to_string(osnovka::kIniMostBytes + 1)
                                  + " bajtova, a INI fajl sme da ima najviše " + std::to_string(osnovka::kIniMostBytes)
                                  + " bajtova (1 MB)";
    const struct {
        std::string file;   // as the program names it
        fs::path shown;
    } cases[] = {
        {osnovka::GDE_EXE() + "\\KUPON1.INI", folder.dir() / "KUPON1.INI"},
        {osnovka::GDE_EXE() + "\\KUPON1_prenos.INI", folder.dir() / "KUPON1_prenos.INI"},
        {"", osnovka::OSNOVKA_INI()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.string());
        sized(c.shown, osnovka::kIniMostBytes);
        EXPECT_EQ(osnovka::ini_unreadable(c.shown), "");
        EXPECT_EQ(exit_code([&] { osnovka::INI_READ("C", "SISTEM", "tastatura", c.file); }), -1);

        sized(c.shown, osnovka::kIniMostBytes + 1);
        EXPECT_EQ(osnovka::ini_unreadable(c.shown), too_large);
        EXPECT_TRUE(osnovka::ini_read(c.shown).empty());
        const std::size_t at = script.boxes().size();
        EXPECT_EQ(exit_code([&] { osnovka::INI_READ("C", "SISTEM", "tastatura", c.file); }), 1);
        ASSERT_EQ(script.boxes().size(), at + 1);
        EXPECT_EQ(script.boxes().back().lines,
                  (std::vector<std::string>{"INI FAJL PROGRAMA SE NE MOŽE PROČITATI:", c.shown.string(), too_large,
                                            "Uklonite ga ili ga zamenite običnim tekst fajlom,",
                                            "pa ponovo startujte program."}));
    }
    EXPECT_EQ(osnovka::read_settings().keyboard, "onboard");
}

} // namespace
