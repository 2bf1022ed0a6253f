// Settings files in a program folder every terminal user may write: one that another user put
// there (or may change) is ignored whole and never written into; the layouts where the file
// is root's or this user's own keep every setting.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gui/script.h"
#include "platform/osnovka/folders.h"
#include "platform/osnovka/ini.h"
#include "platform/osnovka/paths.h"
#include "platform/osnovka/process.h"
#include "platform/osnovka/program_folder.h"
#include "platform/osnovka/settings.h"
#include "support/other_user.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProgramFolder;

// Every setting that chooses a place, a program or a right, each pointing into `theirs`.
std::string osnovka_ini(const fs::path& theirs)
{
    return "[SISTEM]\r\narhiva=" + (theirs / "arhiva").string() + "\r\nusb_drajv=" + (theirs / "usb").string()
           + "\r\neditor=" + (theirs / "prog").string() + "\r\ntastatura=" + (theirs / "prog").string()
           + "\r\n[Korendir_CFG]\r\nCFG_ZIPDRAJV=E\r\n[APPSYS]\r\ndatabase=3\r\n[PUTANJE]\r\n\\\\R1\\KUPON="
           + (theirs / "r1").string() + "\r\n[FASTREPORT]\r\nstampa_txt_fajla=FR3\r\n";
}
std::string prenos_ini(const fs::path& theirs)
{
    return "[FOLDER]\r\noffice_folder=" + (theirs / "office").string() + "\r\nR1_folder=" + (theirs / "r1").string()
           + "\r\n";
}
std::string kupon1_ini(const fs::path& theirs)
{
    return "[PODACI]\r\nserver_database=" + (theirs / "erp").string() + "\r\n";
}

std::string bytes_of(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string box_text(const gui::BoxRecord& box)
{
    std::string text;
    for (const std::string& line : box.lines)
        text += line + "\n";
    return text;
}

// The settings of osnovka_ini, as a program obeys them (or not).
struct Obeyed {
    bool backup_root, usb_mount, usb_letter, editor, keyboard, database, fastreport, mapping, usb_mapping;
};
Obeyed obeyed(const fs::path& theirs)
{
    const osnovka::Settings s = osnovka::read_settings();
    const auto r1 = osnovka::MAP_PATH("\\\\R1\\KUPON\\FIRME");
    const auto usb = osnovka::MAP_PATH("E:\\KUPON1_ARHIVA");
    return {s.backup_root == (theirs / "arhiva").string(),
            s.usb_mount == theirs / "usb",
            s.usb_letter == "E",
            s.editor == (theirs / "prog").string(),
            s.keyboard == (theirs / "prog").string(),
            s.database == 3 && rt::as_number(osnovka::INI_READ("N", "APPSYS", "database")) == 3,
            s.stampa_txt_fajla == "FR3",
            r1 && *r1 == theirs / "r1" / "FIRME",
            usb && *usb == theirs / "usb" / "KUPON1_ARHIVA"};
}
bool all(const Obeyed& o)
{
    return o.backup_root && o.usb_mount && o.usb_letter && o.editor && o.keyboard && o.database && o.fastreport
           && o.mapping && o.usb_mapping;
}
bool none(const Obeyed& o)
{
    return !o.backup_root && !o.usb_mount && !o.usb_letter && !o.editor && !o.keyboard && !o.database
           && !o.fastreport && !o.mapping && !o.usb_mapping;
}

// A program folder below a folder other users may enter, so that they can plant files in it.
struct SharedFolder {
    ProgramFolder base;
    fs::path program;
    fs::path theirs;
    explicit SharedFolder(mode_t rights)
    {
        EXPECT_EQ(::chmod(base.dir().c_str(), 0755), 0);
        program = base.dir() / "program";
        theirs = base.dir() / "theirs";
        fs::create_directories(program);
        fs::create_directories(theirs);
        EXPECT_EQ(::chmod(program.c_str(), rights), 0);
        EXPECT_EQ(::chown(theirs.c_str(), test_support::kOtherUserId, test_support::kOtherUserId), 0);
        osnovka::set_program_folder(program);
    }
};

// The other user puts OSNOVKA.INI, KUPON1_prenos.INI and KUPON1.INI of theirs into a
// root-owned program folder every user may write (sticky or not), or root's own files are
// there but others may change them. Nothing of them is used: every setting is its default,
// each file is named in one box per start, and writes leave the files as they are.
TEST(IniTrust, AFileThatDoesNotCountIsIgnoredWholeAndNeverWritten)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as a second local user needs root";
    const struct {
        const char* name;
        mode_t folder;
        bool theirs;    // planted by the other user; else root's with rights `file`
        mode_t file;
        const char* why;
    } cases[] = {
        {"planted, sticky folder", 01777, true, 0644, "fajl pripada drugom korisniku"},
        {"planted, open folder", 0777, true, 0644, "drugi korisnici mogu da podmeću"},
        {"root's, open folder", 0777, false, 0644, "drugi korisnici mogu da podmeću"},
        {"root's, others may write", 0755, false, 0666, "fajl mogu da menjaju i drugi korisnici"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SharedFolder folder(c.folder);
        osnovka::proc().refused_shown.clear();
        const fs::path files[] = {folder.program / "OSNOVKA.INI", folder.program / "KUPON1_prenos.INI",
                                  folder.program / "KUPON1.INI"};
        const std::string texts[] = {osnovka_ini(folder.theirs), prenos_ini(folder.theirs), kupon1_ini(folder.theirs)};
        for (int i = 0; i < 3; ++i) {
            if (c.theirs) {
                ASSERT_EQ(test_support::own_file_of_other_user(files[i], texts[i], c.file), 0);
            } else {
                std::ofstream(files[i], std::ios::binary) << texts[i];
                ASSERT_EQ(::chmod(files[i].c_str(), c.file), 0);
            }
        }
        const std::string prenos = osnovka::GDE_EXE() + "\\KUPON1_prenos.INI";
        const std::string kupon1 = osnovka::GDE_EXE() + "\\KUPON1.INI";
        gui::Script script;

        // Read twice, as a program reads its settings again and again.
        for (int pass = 0; pass < 2; ++pass) {
            const Obeyed o = obeyed(folder.theirs);
            EXPECT_TRUE(none(o)) << "backup " << o.backup_root << " usb " << o.usb_mount << o.usb_letter << " editor "
                                 << o.editor << " keyboard " << o.keyboard << " database " << o.database
                                 << " mapping " << o.mapping << o.usb_mapping;
            const osnovka::Settings s = osnovka::read_settings();
            EXPECT_EQ(s.backup_root, std::string(std::getenv("HOME") ? std::getenv("HOME") : "") + "/KUPON1_ARHIVA");
            EXPECT_EQ(s.keyboard, "onboard");
            EXPECT_EQ(s.editor, "");
            EXPECT_EQ(rt::as_text(osnovka::INI_READ("C", "FOLDER", "office_folder", prenos)), "");
            EXPECT_EQ(rt::as_text(osnovka::INI_READ("C", "FOLDER", "R1_folder", prenos)), "");
            EXPECT_EQ(rt::as_text(osnovka::INI_READ("C", "PODACI", "server_database", kupon1)), "");
            EXPECT_TRUE(osnovka::ini_section(files[0], "PUTANJE").empty());
            EXPECT_EQ(osnovka::ini_unreadable(files[0]), "") << "ignored, not a reason to stop";
        }
        // Not stored: the window store, the USB letter, the chooser, the transfer's folders,
        // the accounting address; each file unchanged and still its owner's.
        EXPECT_FALSE(osnovka::INI_WRITE("C", "PROZORI", "WINMENU", std::string("800,600,0,0")));
        EXPECT_FALSE(osnovka::INI_WRITE("C", "Korendir_CFG", "CFG_ZIPDRAJV", std::string("F")));
        EXPECT_FALSE(osnovka::INI_WRITE("N", "APPSYS", "database", 1.0));
        EXPECT_FALSE(osnovka::INI_WRITE("C", "FOLDER", "office_folder", std::string("/x"), prenos));
        EXPECT_FALSE(osnovka::INI_WRITE("C", "PODACI", "server_database", std::string("/x"), kupon1));
        std::string error;
        EXPECT_FALSE(osnovka::ini_put(files[0], "SISTEM", "editor", "", error));
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        for (int i = 0; i < 3; ++i) {
            struct stat st {};
            ASSERT_EQ(::stat(files[i].c_str(), &st), 0);
            EXPECT_EQ(bytes_of(files[i]), texts[i]) << files[i];
            EXPECT_EQ(st.st_uid, c.theirs ? test_support::kOtherUserId : 0u) << files[i];
            EXPECT_EQ(st.st_mode & 07777, c.file) << files[i];
        }
        // Each file named once, with why: ignored, and nothing written into it.
        ASSERT_EQ(script.boxes().size(), 3u);
        for (int i = 0; i < 3; ++i) {
            const std::string ignored = box_text(script.boxes()[static_cast<std::size_t>(i)]);
            EXPECT_NE(ignored.find(files[i].string()), std::string::npos) << ignored;
            EXPECT_NE(ignored.find(c.why), std::string::npos) << ignored;
            EXPECT_EQ(ignored.rfind("Podešavanja iz ovog fajla se ne koriste,\nprogram radi sa podrazumevanim i ne "
                                    "upisuje ih u taj fajl:\n",
                                    0),
                      0u)
                << ignored;
        }
        if (c.theirs && c.folder == 01777) {   // the remedy for a file: root writes its own, or the office
            EXPECT_NE(box_text(script.boxes()[0]).find("sudo rm -- '" + files[0].string() + "'\nsudoedit '" + files[0].string() + "'"),
                      std::string::npos)
                << box_text(script.boxes()[0]);
            EXPECT_EQ(box_text(script.boxes()[0]).find("chown"), std::string::npos) << box_text(script.boxes()[0]);
            EXPECT_NE(box_text(script.boxes()[0]).find("scripts/office-layout.sh kupon '" + folder.program.string() + "'"),
                      std::string::npos);
        }
    }
}

// Where the file counts, every setting is obeyed and a write keeps it counting: root's file
// in a private folder of /tmp, in an /opt-like tree, behind a root symlink, and this user's in
// a sticky folder (not root's: others add names there); a new file made under umask 0002; and the other user's own file in their 0700 home,
// read by that user.
TEST(IniTrust, AFileThatCountsIsObeyedWhole)
{
    const bool root = ::geteuid() == 0;
    ProgramFolder base;
    ASSERT_EQ(::chmod(base.dir().c_str(), 0755), 0);
    const fs::path theirs = base.dir() / "places";
    const struct {
        const char* name;
        fs::path program;   // the program folder as the program knows it
        fs::path real;      // where it is
        mode_t rights;
    } cases[] = {
        {"private folder", base.dir() / "tmp", base.dir() / "tmp", 0700},
        {"opt-like tree", base.dir() / "opt" / "kupon", base.dir() / "opt" / "kupon", 0755},
        {"root symlink", base.dir() / "link", base.dir() / "target", 0755},
        {"sticky folder", base.dir() / "sticky", base.dir() / "sticky", 01777},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories(c.real);
        ASSERT_EQ(::chmod(c.real.c_str(), c.rights), 0);
        // Root counts nothing in a folder others add names to (trusted_files_folder_test.cpp).
        if (root && (c.rights & S_ISVTX))
            continue;
        if (c.program != c.real)
            fs::create_directory_symlink(c.real, c.program);
        osnovka::set_program_folder(c.program);
        osnovka::proc().refused_shown.clear();
        std::ofstream(c.real / "OSNOVKA.INI", std::ios::binary) << osnovka_ini(theirs);
        ASSERT_EQ(::chmod((c.real / "OSNOVKA.INI").c_str(), 0644), 0);
        gui::Script script;
        const Obeyed o = obeyed(theirs);
        EXPECT_TRUE(all(o)) << "backup " << o.backup_root << " usb " << o.usb_mount << o.usb_letter << " editor "
                            << o.editor << " keyboard " << o.keyboard << " database " << o.database << " mapping "
                            << o.mapping << o.usb_mapping;
        // Stored, and still counting after the write.
        EXPECT_TRUE(osnovka::INI_WRITE("C", "PROZORI", "WINMENU", std::string("800,600,0,0")));
        EXPECT_EQ(rt::as_text(osnovka::INI_READ("C", "PROZORI", "WINMENU")), "800,600,0,0");
        EXPECT_TRUE(all(obeyed(theirs)));
        EXPECT_TRUE(script.boxes().empty()) << box_text(script.boxes().front());
    }

    // A settings file this program makes under a umask that lets the group write is its
    // owner's alone, so it counts when it is read again.
    osnovka::set_program_folder(cases[0].program);
    const mode_t old_mask = ::umask(0002);
    const std::string prenos = osnovka::GDE_EXE() + "\\KUPON1_prenos.INI";
    const bool written = osnovka::INI_WRITE("C", "FOLDER", "office_folder", (theirs / "office").string(), prenos);
    ::umask(old_mask);
    ASSERT_TRUE(written);
    struct stat st {};
    ASSERT_EQ(::stat((cases[0].real / "KUPON1_prenos.INI").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    EXPECT_EQ(rt::as_text(osnovka::INI_READ("C", "FOLDER", "office_folder", prenos)), (theirs / "office").string());

    if (!root)
        return;
    // The other user's own settings in their own 0700 home count for them.
    const fs::path home = base.dir() / "home";
    fs::create_directories(home);
    ASSERT_EQ(::chown(home.c_str(), test_support::kOtherUserId, test_support::kOtherUserId), 0);
    ASSERT_EQ(::chmod(home.c_str(), 0700), 0);
    ASSERT_EQ(test_support::own_file_of_other_user(home / "OSNOVKA.INI", osnovka_ini(theirs), 0644), 0);
    osnovka::set_program_folder(home);
    osnovka::proc().refused_shown.clear();
    EXPECT_EQ(test_support::as_other_user([&] {
                  gui::Script script;
                  if (!all(obeyed(theirs)) || !script.boxes().empty())
                      return 1;
                  if (!osnovka::INI_WRITE("C", "PROZORI", "WINMENU", std::string("800,600,0,0")))
                      return 2;
                  return all(obeyed(theirs)) && script.boxes().empty() ? 0 : 3;
              }),
              0);
}

} // namespace
