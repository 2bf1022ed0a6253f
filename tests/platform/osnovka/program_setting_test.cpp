// Only root or the starter chooses a program that runs in the starter's account. An office's
// shared OSNOVKA.INI (root's, the group may write it) counts for every setting but the ones
// that name a program: operator 1's [SISTEM] editor=/bin/sh, with her script in the office as
// the text to view, runs nothing in operator 2's account, and a box names the key, the file,
// its owner and how root sets it, once per start. Root's own settings (a file only root may
// write) naming a program still start it for operator 2: in a folder of operator 2's alone, on
// a copy of the text that only operator 2 may write.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/gui/script.h"
#include "platform/osnovka/folders.h"
#include "platform/osnovka/ini.h"
#include "platform/osnovka/office_users.h"
#include "platform/osnovka/process.h"
#include "platform/osnovka/settings.h"
#include "platform/osnovka/settings_text.h"
#include "platform/osnovka/viewer.h"
#include "runtime/process_state.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

// The office as the layout leaves it: the program folder sticky and the group's to write, the
// data folder FIRME the group's, OSNOVKA.INI root's with the mode given. Ana (operator 1) put
// her script into the data folder as a text list.
class ProgramSetting : public LaidOutOffice {
protected:
    void SetUp() override
    {
        LaidOutOffice::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        fs::create_directory(data_);
        ASSERT_EQ(::chown(data_.c_str(), 0, kOffice), 0);
        ASSERT_EQ(::chmod(data_.c_str(), 02770), 0);
        // Whatever runs tells where it ran, from what, as whom; an open folder for it.
        fs::create_directory(out_.parent_path());
        ASSERT_EQ(::chmod(out_.parent_path().c_str(), 01777), 0);
        std::ofstream(list_) << "echo \"$(id -u) $(pwd) $(stat -c '%u %a' .) $0 $(stat -c '%u %a' \"$0\")\" >> '"
                             << out_.string() << "'\n";
        ASSERT_EQ(::chown(list_.c_str(), kAna, kOffice), 0);
        ASSERT_EQ(::chmod(list_.c_str(), 0660), 0);
    }

    void settings(const std::string& text, mode_t mode)
    {
        const fs::path ini = office_ / "OSNOVKA.INI";
        std::ofstream(ini, std::ios::binary) << text;
        ASSERT_EQ(::chown(ini.c_str(), 0, kOffice), 0);
        ASSERT_EQ(::chmod(ini.c_str(), mode), 0);
    }

    // Boris (operator 2) views the list twice in one start, from the data folder: the boxes he
    // saw, one a line. A started editor is waited for; his private folder is left for the test
    // to look at.
    std::string boris_views()
    {
        return as_viewer(kBorisViews, [this] {
            if (::chdir(data_.c_str()) != 0)
                return std::string("<chdir>");
            osnovka::proc().tmp_folder.clear();   // the test's own is root's
            osnovka::proc().refused_shown.clear();
            gui::Script script;
            std::string seen;
            for (int view = 0; view < 2; ++view) {
                osnovka::LISTAJ(list_.string());
                for (const int pid : rt::proc().started_children)
                    ::waitpid(pid, nullptr, 0);
                rt::proc().started_children.clear();
            }
            for (const gui::BoxRecord& box : script.boxes())
                seen += box.text() + "\n";
            return seen;
        });
    }

    fs::path data_ = office_ / "FIRME";
    fs::path list_ = data_ / "LISTA.TXT";
    fs::path out_ = top_.dir() / "open" / "ran";
};

TEST_F(ProgramSetting, TheSharedSettingsChooseNoProgram)
{
    install_office_tool(office_);
    const fs::path ini = office_ / "OSNOVKA.INI";
    // Root's own file is written by the office's tool from the shared one, which keeps the other
    // settings; root then chooses the program in it.
    const std::string remedy = "\nNeka root umesto njega napiše svoj fajl, koji samo root sme da menja:\n"
                               + tool_line(office_, "settings", ini)
                               + "\nRoot-ov fajl zadržava ostala podešavanja ovog fajla, bez programa koje bira ([SISTEM]"
                                 " editor i tastatura).\nProgram root zatim bira sam ([SISTEM] editor=...):\nsudoedit '"
                               + ini.string() + "'\n";
    settings("[SISTEM]\r\neditor=/bin/sh\r\ntastatura=/usr/bin/make\r\nstampac=Laser 2\r\n", 0664);
    const std::string seen = boris_views();
    EXPECT_FALSE(fs::exists(out_)) << "her script ran as " << bytes_of(out_);
    // Named once per start, with the file, its owner and how root sets it; the text is shown
    // in the library's viewer each time.
    EXPECT_EQ(count_of(seen, "Podešavanje [SISTEM] editor=/bin/sh se ne koristi:"), 1u) << seen;
    EXPECT_NE(seen.find(ini.string() + ": fajl mogu da menjaju i drugi korisnici (vlasnik root, grupa "), std::string::npos)
        << seen;
    // Root writes a file of its own: never the one others wrote, taken over as it stands.
    EXPECT_NE(seen.find(remedy), std::string::npos) << seen;
    EXPECT_EQ(seen.find("chown"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("chmod"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("sudo rm"), std::string::npos) << seen;
    EXPECT_EQ(count_of(seen, "echo \"$(id -u)"), 2u) << "the text in the viewer at each view:\n" << seen;
    // The keyboard is the default one; every other setting of the file counts as before.
    const std::string boris = as_viewer(kBorisViews, [] {
        gui::Script script;
        osnovka::proc().refused_shown.clear();
        const std::string keyboard = osnovka::program_setting(osnovka::ProgramKey::Keyboard, true);
        const std::string printer = rt::as_text(osnovka::INI_READ("C", "SISTEM", "stampac"));
        return keyboard + "|" + printer + "|" + (script.boxes().empty() ? "" : script.boxes()[0].text());
    });
    EXPECT_EQ(boris.substr(0, boris.find('|', boris.find('|') + 1)), "onboard|Laser 2") << boris;
    EXPECT_NE(boris.find("Podešavanje [SISTEM] tastatura=/usr/bin/make se ne koristi:"), std::string::npos) << boris;
    EXPECT_NE(boris.find("Pokreće se podrazumevani: onboard."), std::string::npos) << boris;

    // Her own settings file in the office (she made it first) chooses nothing for him either.
    fs::remove(ini);
    settings("[SISTEM]\r\neditor=/bin/sh\r\n", 0660);
    ASSERT_EQ(::chown(ini.c_str(), kAna, kOffice), 0);
    const std::string theirs = boris_views();
    EXPECT_FALSE(fs::exists(out_)) << "her script ran as " << bytes_of(out_);
    EXPECT_NE(theirs.find(ini.string() + ": fajl pripada korisniku ana"), std::string::npos) << theirs;

    // Root's own file in its place, as the tool writes it (her settings without the program she
    // chose): no box is left, and nothing of hers runs.
    EXPECT_NE(theirs.find(remedy), std::string::npos) << theirs;
    fs::remove(ini);
    settings("[SISTEM]\r\nstampac=Laser 3\r\n", 0644);
    EXPECT_EQ(bytes_of(ini).find("/bin/sh"), std::string::npos);
    const std::string after = boris_views();
    EXPECT_EQ(after.find("se ne koristi"), std::string::npos) << after;
    EXPECT_FALSE(fs::exists(out_)) << "her script ran as " << bytes_of(out_);
}

TEST_F(ProgramSetting, RootsOwnSettingsStartTheirProgramInAFolderOfTheStartersAlone)
{
    settings("[SISTEM]\r\neditor=/bin/sh\r\n", 0644);
    const std::string seen = boris_views();
    EXPECT_EQ(seen, "");
    // Run twice as Boris, in a folder of his alone, on a copy of the list of his alone.
    const std::string ran = bytes_of(out_);
    ASSERT_EQ(count_of(ran, "\n"), 2u) << ran;
    const std::string first = ran.substr(0, ran.find('\n'));
    const std::string boris = std::to_string(kBoris);
    const std::size_t folder_at = first.find(' ') + 1;
    const fs::path folder = first.substr(folder_at, first.find(' ', folder_at) - folder_at);
    EXPECT_EQ(first.substr(0, folder_at), boris + " ");
    EXPECT_NE(first.find(" " + boris + " 700 "), std::string::npos) << "the folder it ran in: " << first;
    EXPECT_NE(first.find("/LISTA.TXT " + boris + " 600"), std::string::npos) << "the file it was given: " << first;
    EXPECT_EQ(first.find(list_.string()), std::string::npos) << "given the list itself: " << first;
    EXPECT_EQ(first.find(data_.string()), std::string::npos) << "ran in the data folder: " << first;
    std::error_code ec;
    fs::remove_all(folder.parent_path() == fs::temp_directory_path() ? folder : folder.parent_path(), ec);
}

} // namespace
