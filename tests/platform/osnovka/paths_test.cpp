// Path texts mapped to local paths only when a file is opened.
#include <gtest/gtest.h>

#include "platform/gui/script.h"
#include "platform/osnovka/folders.h"
#include "platform/osnovka/paths.h"
#include "platform/osnovka/program.h"
#include "platform/osnovka/program_folder.h"
#include "support/other_user.h"
#include "runtime/files.h"

namespace {

using testing_support::ProgramFolder;

// local is joined to the test folder. "=" means the rest is the exact expected path, and nullptr
// means MAP_PATH must return nothing.
struct MapCase {
    const char* text;
    const char* local;   // under the test folder; nullptr: unreachable; "=" prefix: a path as is
};

class MapPath : public ::testing::TestWithParam<MapCase> {};

TEST_P(MapPath, MapsOrRefuses)
{
    ProgramFolder folder;
    std::string d = folder.dir().string();
    // [PUTANJE] maps two UNC prefixes, one nested inside the other, and one C: folder. With the
    // [Korendir_CFG] and [SISTEM] entries in place, the E: case below maps under the usb folder.
    folder.write("OSNOVKA.INI", "[PUTANJE]\r\n\\\\R7\\KUPON=" + d + "/r7\r\n\\\\R7\\KUPON\\FIRME\\FIRMA-02=" + d
                                    + "/f2\r\nC:\\KUPON1_ARHIVA=" + d + "/arhiva\r\n[Korendir_CFG]\r\nCFG_ZIPDRAJV=e\r\n"
                                    + "[SISTEM]\r\nusb_drajv=" + d + "/usb\r\n");
    const MapCase& c = GetParam();
    std::optional<std::filesystem::path> mapped = osnovka::MAP_PATH(c.text);
    // One branch for each encoding of MapCase::local.
    if (!c.local) {
        EXPECT_FALSE(mapped) << c.text << " -> " << mapped.value_or("");
    } else if (c.local[0] == '=') {
        ASSERT_TRUE(mapped) << c.text;
        EXPECT_EQ(*mapped, std::filesystem::path(c.local + 1));
    } else {
        ASSERT_TRUE(mapped) << c.text;
        EXPECT_EQ(*mapped, folder.dir() / c.local);
    }
}

// Server and share match without regard to case or slash direction, only whole parts count, the
// longest prefix wins, ".." may not climb out, unmapped and drive-relative forms fail, and
// non-Windows texts only have their backslashes turned into slashes.
INSTANTIATE_TEST_SUITE_P(
    Cases, MapPath,
    ::testing::Values(MapCase{"\\\\R7\\KUPON\\FIRME\\FIRMA-01\\2001", "r7/FIRME/FIRMA-01/2001"},
                      MapCase{"//R7/KUPON/FIRME/FIRMA-01/2001", "r7/FIRME/FIRMA-01/2001"},
                      MapCase{"\\\\r7\\kupon\\FIRME", "r7/FIRME"},
                      MapCase{"\\\\R7\\KUPON", "r7"},
                      MapCase{"\\\\R7\\KUPON\\FIRME\\FIRMA-02\\2001", "f2/2001"},   // the longest prefix wins
                      MapCase{"\\\\R7\\KUPONX\\FIRME", nullptr},                   // whole parts only
                      MapCase{"\\\\R8\\KUPON\\FIRME\\FIRMA-01\\2001", nullptr},
                      MapCase{"\\\\R7\\KUPON\\..\\..\\etc\\passwd", nullptr},      // no climbing out
                      MapCase{"C:\\KUPON1_ARHIVA\\KUPON2_20260301_120000.DBF", "arhiva/KUPON2_20260301_120000.DBF"},
                      MapCase{"C:\\WINDOWS\\notepad.exe", nullptr},
                      MapCase{"D:\\KUPON", nullptr},
                      MapCase{"C:KUPON", nullptr},
                      MapCase{"E:\\KUPON1_ARHIVA\\===R1===.txt", "usb/KUPON1_ARHIVA/===R1===.txt"},
                      MapCase{"/opt/kupon\\ADSNO", "=/opt/kupon/ADSNO"},
                      MapCase{"REPORT\\TXT-P.FR3", "=REPORT/TXT-P.FR3"}));

// With no INI file even a configured-looking prefix or an empty text maps to nothing.
TEST(MapPath, UnmappedWindowsPathsAreUnreachableWithoutAnIniFile)
{
    ProgramFolder folder;
    EXPECT_FALSE(osnovka::MAP_PATH("\\\\R7\\KUPON\\FIRME"));
    EXPECT_FALSE(osnovka::MAP_PATH("C:\\KUPON1_ARHIVA"));
    EXPECT_FALSE(osnovka::MAP_PATH(""));
}

TEST(DataFolder, EnteringKeepsTheAddressTextAndMovesTheCurrentFolder)
{
    ProgramFolder folder;
    std::string d = folder.dir().string();
    // The share maps onto the test folder itself, so FIRME is created directly beneath it.
    folder.write("OSNOVKA.INI", "[PUTANJE]\r\n\\\\R7\\KUPON=" + d + "\r\n");
    std::filesystem::create_directories(folder.dir() / "FIRME/FIRMA-01/2001");

    std::string error;
    // The trailing backslash is dropped from what GDE_SAM returns. The current path is compared
    // with the canonical form because the working folder is the resolved path.
    ASSERT_TRUE(osnovka::ENTER_DATA_FOLDER("\\\\R7\\KUPON\\FIRME\\FIRMA-01\\2001\\", error)) << error;
    EXPECT_EQ(osnovka::GDE_SAM(), "\\\\R7\\KUPON\\FIRME\\FIRMA-01\\2001");
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(folder.dir() / "FIRME/FIRMA-01/2001"));

    // Folder names without regard to case; the text stays as written.
    ASSERT_TRUE(osnovka::ENTER_DATA_FOLDER("\\\\r7\\kupon\\Firme\\firma-01\\2001", error)) << error;
    EXPECT_EQ(osnovka::GDE_SAM(), "\\\\r7\\kupon\\Firme\\firma-01\\2001");
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(folder.dir() / "FIRME/FIRMA-01/2001"));

    std::filesystem::path before = std::filesystem::current_path();
    // R9 is not mapped and FIRMA-05 does not exist. Both fail and leave the address text and the
    // working folder as the last successful entry set them.
    EXPECT_FALSE(osnovka::ENTER_DATA_FOLDER("\\\\R9\\KUPON\\FIRME\\FIRMA-01\\2001", error));
    EXPECT_FALSE(osnovka::ENTER_DATA_FOLDER("\\\\R7\\KUPON\\FIRME\\FIRMA-05\\2001", error));
    EXPECT_EQ(osnovka::GDE_SAM(), "\\\\r7\\kupon\\Firme\\firma-01\\2001") << "a refused address changes nothing";
    EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST(DataFolder, RelativeAddressLiesUnderTheProgramFolderEveryTime)
{
    ProgramFolder folder;
    std::filesystem::create_directories(folder.dir() / "FIRME/FIRMA-01/2001");
    std::string error;
    ASSERT_TRUE(osnovka::ENTER_DATA_FOLDER("FIRME\\FIRMA-01\\2001", error)) << error;
    // The second call runs from inside 2001 and still succeeds, so a relative address is taken
    // from the program folder, not the current one.
    ASSERT_TRUE(osnovka::ENTER_DATA_FOLDER("FIRME\\FIRMA-01\\2001", error)) << "a restart enters it again";
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(folder.dir() / "FIRME/FIRMA-01/2001"));
}

// Another user replaces the data folder's firm with a link to a folder they may not write: the
// data folder is not entered, the reason names the link and who made it, and nothing changes.
// Root's own link in a folder of root's is followed.
TEST(DataFolder, ALinkOnTheWayThatDoesNotCountIsNotEntered)
{
    // test_support::as_other_user needs root to switch users.
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as a second local user needs root";
    ProgramFolder folder;
    // The test folder is 0755 so the other user can reach FIRME, zatvoreno is 0700 so only root
    // may use it, and FIRME is 0777 so the other user can place a link in it.
    ASSERT_EQ(::chmod(folder.dir().c_str(), 0755), 0);
    const std::filesystem::path closed = folder.dir() / "zatvoreno";
    std::filesystem::create_directories(closed / "2001");
    ASSERT_EQ(::chmod(closed.c_str(), 0700), 0);
    const std::filesystem::path firms = folder.dir() / "FIRME";
    std::filesystem::create_directories(firms);
    ASSERT_EQ(::chmod(firms.c_str(), 0777), 0);
    const std::filesystem::path link = firms / "FIRMA-01";
    // The lambda returns errno on failure, so a failed symlink shows its reason in the assertion.
    ASSERT_EQ(test_support::as_other_user([&] { return ::symlink(closed.c_str(), link.c_str()) == 0 ? 0 : errno; }), 0);

    std::string error;
    const std::filesystem::path before = std::filesystem::current_path();
    EXPECT_FALSE(osnovka::ENTER_DATA_FOLDER("FIRME\\FIRMA-01\\2001", error));
    // The reason names the link path, followed by the text naming who made the link.
    EXPECT_NE(error.find(link.string() + " (vezu je postavio korisnik "), std::string::npos) << error;
    EXPECT_EQ(std::filesystem::current_path(), before);

    // With the other user's link gone, FIRME is no longer writable by all, and root's own link is
    // followed into zatvoreno/2001.
    std::filesystem::remove(link);
    ASSERT_EQ(::chmod(firms.c_str(), 0755), 0);
    std::filesystem::create_directory_symlink(closed, link);
    ASSERT_TRUE(osnovka::ENTER_DATA_FOLDER("FIRME\\FIRMA-01\\2001", error)) << error;
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(closed / "2001"));
}

TEST(Folders, ProgramFolderHasNoTrailingSeparator)
{
    ProgramFolder folder;
    // Appending an empty part adds a trailing separator, which GDE_EXE must not return.
    osnovka::set_program_folder(folder.dir() / "");
    EXPECT_EQ(osnovka::GDE_EXE(), folder.dir().string());
}

} // namespace

namespace {

TEST(LocalPath, UnreachableTextStaysWindowsSoTheRuntimeRefusesIt)
{
    ProgramFolder folder;
    folder.write("OSNOVKA.INI", "[PUTANJE]\r\n\\\\R3\\KUPON=" + folder.dir().string() + "/r3\r\n");
    // A mapped text becomes the local path. An unmapped or climbing text comes back unchanged,
    // still in Windows form.
    EXPECT_EQ(osnovka::LOCAL_PATH("\\\\R3\\KUPON\\FIRME"), folder.dir().string() + "/r3/FIRME");
    EXPECT_EQ(osnovka::LOCAL_PATH("\\\\R4\\KUPON\\FIRME"), "\\\\R4\\KUPON\\FIRME");
    EXPECT_EQ(osnovka::LOCAL_PATH("\\\\R3\\KUPON\\..\\..\\x"), "\\\\R3\\KUPON\\..\\..\\x");
}

} // namespace

namespace {

TEST(RuntimeFiles, ReachMappedNetworkPathsOnceTheLibraryIsStarted)
{
    ProgramFolder folder;
    folder.write("OSNOVKA.INI", "[PUTANJE]\r\n\\\\R5\\KUPON=" + folder.dir().string() + "/r5\r\n");
    std::filesystem::create_directories(folder.dir() / "r5/FIRME");
    folder.write("r5/FIRME/KUPON.INI", "[MASINA]\r\n");

    // XRUN_STOP must succeed before the rt file functions reach mapped paths. After it, lower case
    // with forward slashes works too, an unmapped server and ".." climbing fail, and FILE_COPY
    // reports a positive result.
    ASSERT_TRUE(osnovka::XRUN_STOP());
    EXPECT_TRUE(rt::FILE_EXISTS("\\\\R5\\KUPON\\FIRME\\KUPON.INI"));
    EXPECT_TRUE(rt::FILE_EXISTS("//r5/kupon/firme/kupon.ini"));
    EXPECT_FALSE(rt::FILE_EXISTS("\\\\R6\\KUPON\\FIRME\\KUPON.INI"));
    EXPECT_FALSE(rt::FILE_EXISTS("\\\\R5\\KUPON\\..\\..\\etc\\passwd"));
    EXPECT_GT(rt::FILE_COPY("\\\\R5\\KUPON\\FIRME\\KUPON.INI", (folder.dir() / "copy.ini").string()), 0);
}

} // namespace
