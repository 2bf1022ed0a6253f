// Settings files another user put into a program folder every terminal user may write: the
// real KUPON1 ignores them whole, names them once, and sends nothing where they point.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "program_run.h"
#include "support/other_user.h"

namespace {

namespace fs = std::filesystem;
using e2e::RunOutput;

class PlantedSettings : public e2e::ProgramRun {};

// The files below a folder, folders left out.
int files_below(const fs::path& folder)
{
    int count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        count += entry.is_regular_file() ? 1 : 0;
    return count;
}

// The other user's OSNOVKA.INI names their folders as the backup folder and as the mount of
// the USB drive, and chooses that drive: "Pošalji podatke na USB drajv" copies the archive and
// the registers to the default backup folder only, and says the USB drive is not set.
TEST_F(PlantedSettings, SendingToTheUsbDriveCopiesNothingIntoAnotherUsersFolders)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as a second local user needs root";
    RunOutput r = make_demo_database();
    ASSERT_EQ(r.code, 0) << r.out << r.log;

    const fs::path theirs = root_ / "theirs";
    fs::create_directories(theirs / "arhiva");
    fs::create_directories(theirs / "usb" / "KUPON1_ARHIVA");
    for (const fs::path& f : {theirs, theirs / "arhiva", theirs / "usb", theirs / "usb" / "KUPON1_ARHIVA"})
        ASSERT_EQ(::chown(f.c_str(), test_support::kOtherUserId, test_support::kOtherUserId), 0);
    ASSERT_EQ(::chmod(program_.c_str(), 01777), 0);
    const fs::path ini = program_ / "OSNOVKA.INI";
    const std::string planted = "[SISTEM]\r\narhiva=" + (theirs / "arhiva").string() + "\r\nusb_drajv="
                                + (theirs / "usb").string() + "\r\n[Korendir_CFG]\r\nCFG_ZIPDRAJV=E\r\n";
    ASSERT_EQ(test_support::own_file_of_other_user(ini, planted, 0644), 0);

    // This user's own backup folder, the default one.
    const fs::path home = root_ / "home";
    fs::create_directories(home);
    const char* old_home = std::getenv("HOME");
    const std::string saved_home = old_home ? old_home : "";
    ::setenv("HOME", home.c_str(), 1);
    script("dialog LOC | KUPON*\n"
           "press Pošalji podatke na USB drajv\n"
           "press KRAJ\n");
    r = run();
    ::setenv("HOME", saved_home.c_str(), 1);
    EXPECT_EQ(r.code, 0) << r.out << r.log;

    EXPECT_EQ(files_below(theirs), 0) << r.log;
    EXPECT_EQ(r.log.find("K O P I R A N O"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("KOPIRANO SAMO U ARHIVSKI HDD FOLDER"), std::string::npos) << r.log;
    EXPECT_TRUE(fs::exists(home / "KUPON1_ARHIVA" / "RADNICI.DBF")) << r.log;
    // Named once, with why.
    const std::string named = "Podešavanja iz ovog fajla se ne koriste,";
    const std::size_t at = r.log.find(named);
    EXPECT_NE(at, std::string::npos) << r.log;
    EXPECT_EQ(r.log.find(named, at + 1), std::string::npos) << r.log;
    EXPECT_NE(r.log.find(ini.string() + ": fajl pripada drugom korisniku"), std::string::npos) << r.log;
    // Their file as they made it.
    EXPECT_EQ(e2e::read_text(ini), planted);
    struct stat st {};
    ASSERT_EQ(::stat(ini.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, test_support::kOtherUserId);
}

} // namespace
