// The folder set built from section FOLDER of KUPON1_prenos.INI: folder texts, presence
// flags and the status text.
#include <gtest/gtest.h>

#include "platform/gui/boxes.h"
#include "platform/osnovka/folders.h"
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
