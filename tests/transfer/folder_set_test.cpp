// The folder set built from section FOLDER of KUPON1_prenos.INI: folder texts, presence
// flags and the status text.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/gui/boxes.h"
#include "platform/osnovka/folders.h"
#include "support/other_user.h"
#include "transfer_fixture.h"

namespace {

namespace fs = std::filesystem;

using transfer::proc;

class FolderSet : public transfer_test::TransferTest {};

TEST_F(FolderSet, BuiltFromTheSettingsWithAFlagPerExistingFolder)
{
    // The office root stored with blanks around it; R4 is not configured at all.
    write(settings(), "[FOLDER]\r\noffice_folder=  " + office().string() + "  \r\nR1_folder=\\\\R1\\KUPON\r\n"
                          "R2_folder=\\\\R2\\KUPON\r\nR10_folder=\\\\R10\\KUPON\r\n");
    fs::create_directories(office_data(1));
    fs::create_directories(office_data(10));
    fs::create_directories(production_data(1));
    fs::create_directories(production_data(10));
    fs::create_directories(production_root(2));   // the share is there, its data folder is not
    transfer::OSVEZI_PUBLIC_VARIJABLE();

    const transfer::FolderSet& f = proc().folders;
    EXPECT_EQ(f.office_folder[0], office().string() + "\\FIRME\\FIRMA-01\\2001");
    EXPECT_EQ(f.office_folder[9], office().string() + "\\FIRME\\FIRMA-10\\2001");
    EXPECT_EQ(f.R_folder[0], "\\\\R1\\KUPON\\FIRME\\FIRMA-01\\2001");
    EXPECT_EQ(f.R_folder[9], "\\\\R10\\KUPON\\FIRME\\FIRMA-01\\2001");
    EXPECT_EQ(f.R_folder[3], "\\FIRME\\FIRMA-01\\2001");
    const std::array<bool, 10> office_flags = {true, false, false, false, false, false, false, false, false, true};
    const std::array<bool, 10> production_flags = {true, false, false, false, false, false, false, false, false, true};
    EXPECT_EQ(f.loffice_folder, office_flags);
    EXPECT_EQ(f.lR_folder, production_flags);
    // The refresh runs under its own wait notice.
    ASSERT_GE(script().boxes().size(), 2u);
    EXPECT_EQ(script().boxes().front().text(), "KONTROLA KUPON RAČUNARA");

    // A folder removed later keeps its flag until the next test.
    fs::remove_all(production_root(10));
    EXPECT_TRUE(f.lR_folder[9]);
    transfer::IFEXIST_R_FOLDER();
    EXPECT_FALSE(f.lR_folder[9]);
}

TEST_F(FolderSet, UnconfiguredRootsAreNeverTheRootOfTheDrive)
{
    // No settings file: the folders are the bare suffixes and no flag is set, whatever
    // lies at the root of the drive.
    transfer::OSVEZI_PUBLIC_VARIJABLE();
    const transfer::FolderSet& f = proc().folders;
    for (int n = 0; n < transfer::kComputers; ++n) {
        EXPECT_EQ(f.office_folder[n], transfer::office_suffix(n + 1));
        EXPECT_EQ(f.R_folder[n], "\\FIRME\\FIRMA-01\\2001");
        EXPECT_FALSE(f.loffice_folder[n]);
        EXPECT_FALSE(f.lR_folder[n]);
    }
    EXPECT_FALSE(fs::exists(settings()));   // nothing is written by a build
}

// Another user puts a KUPON1_prenos.INI of theirs into the program folder every terminal user
// may write, before this user's first setting: it chooses no folder of any send or take, the
// box names it once, and the folder setting is not written into it.
TEST_F(FolderSet, ASettingsFileAnotherUserPutThereChoosesNoFolder)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as a second local user needs root";
    ASSERT_EQ(::chmod(root_.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(program_.c_str(), 01777), 0);
    const std::string planted = "[FOLDER]\r\noffice_folder=" + office().string() + "\r\nR1_folder=\\\\R1\\KUPON\r\n";
    ASSERT_EQ(test_support::own_file_of_other_user(settings(), planted, 0644), 0);
    make_folders({1});

    const transfer::FolderSet& f = proc().folders;
    EXPECT_EQ(f.office_folder[0], transfer::office_suffix(1));
    EXPECT_EQ(f.R_folder[0], "\\FIRME\\FIRMA-01\\2001");
    EXPECT_FALSE(f.loffice_folder[0]);
    EXPECT_FALSE(f.lR_folder[0]);
    transfer::set_folder_key("office_folder", (root_ / "elsewhere").string());
    EXPECT_EQ(read(settings()), planted);
    struct stat st {};
    ASSERT_EQ(::stat(settings().c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, test_support::kOtherUserId);
    int ignored = 0;
    int unwritten = 0;
    for (const auto& box : script().boxes()) {
        if (box.text().find(settings().string() + ": fajl pripada drugom korisniku") == std::string::npos)
            continue;
        ignored += box.text().rfind("Podešavanja iz ovog fajla se ne koriste,", 0) == 0;
        unwritten += box.text().rfind("Podešavanje nije sačuvano ([FOLDER] office_folder)", 0) == 0;
    }
    EXPECT_EQ(ignored, 1);
    EXPECT_EQ(unwritten, 0);
}

TEST_F(FolderSet, StatusTextHasTwentyEightLinesWithAMarkPerPresentFolder)
{
    configure({1, 10});
    make_folders({10});
    const std::vector<std::string> lines = gui::split_message(transfer::INFO_PUBLIC_ADRESE());
    ASSERT_EQ(lines.size(), 28u);
    EXPECT_EQ(lines[0], "U centralnom računaru " + osnovka::NET_NAME() + " podaci iz ovih foldera");
    EXPECT_EQ(lines[3], "    " + office().string() + "\\FIRME\\FIRMA-01\\2001");
    EXPECT_EQ(lines[12], "R10  " + office().string() + "\\FIRME\\FIRMA-10\\2001");
    EXPECT_EQ(lines[17], "    \\\\R1\\KUPON\\FIRME\\FIRMA-01\\2001");
    EXPECT_EQ(lines[26], "R10  \\\\R10\\KUPON\\FIRME\\FIRMA-01\\2001");
    EXPECT_EQ(lines[27], " ");
    EXPECT_EQ(transfer::INFO_PUBLIC_ADRESE().substr(transfer::INFO_PUBLIC_ADRESE().size() - 2), "; ");
}

TEST(Designator, ComparedExactly)
{
    EXPECT_EQ(transfer::computer_number("R1"), 1);
    EXPECT_EQ(transfer::computer_number("R10"), 10);
    for (const char* other : {"r1", "R11", "R01", "", " R1", "R1 "})
        EXPECT_EQ(transfer::computer_number(other), 0) << other;
}

} // namespace
