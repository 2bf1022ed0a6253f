// The program-file transfer of a send: the main program and its INI file, the libraries
// and the report templates between the program folders, with their summaries.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/osnovka/ini.h"
#include "platform/osnovka/process.h"
#include "runtime/text.h"
#include "transfer/file_copy.h"
#include "transfer/program_files.h"
#include "transfer/table_transfer.h"
#include "support/other_user.h"
#include "transfer_fixture.h"

namespace {

namespace fs = std::filesystem;

using transfer::Direction;

class ProgramFiles : public transfer_test::TransferTest {
protected:
    void SetUp() override
    {
        TransferTest::SetUp();
        configure({7});
        make_folders({7});
        osnovka::INI_WRITE("L", "R7", "EXE", true, transfer::proc().ini);
    }
    // The read-only text windows shown (their lines, heading first).
    std::vector<gui::BoxRecord> windows()
    {
        std::vector<gui::BoxRecord> out;
        for (const gui::BoxRecord& b : script().boxes())
            if (b.kind == gui::BoxKind::ReadOnlyText)
                out.push_back(b);
        return out;
    }
};

// Only root sends program files: the tests of what a send copies run as root.
class RootsProgramFiles : public ProgramFiles {
protected:
    void SetUp() override
    {
        ProgramFiles::SetUp();
        if (::geteuid() != 0)
            GTEST_SKIP() << "only root sends program files";
    }
};

TEST_F(RootsProgramFiles, ProgramAndItsIniReplaceTheProductionOnesAndStayExecutable)
{
    write(office() / transfer::main_program_file(), "#!/bin/sh\necho new\n");
    // Set-id bits of the office's file are not carried to the production computer.
    fs::permissions(office() / transfer::main_program_file(), fs::perms::owner_all | fs::perms::set_uid);
    write(office() / "KUPON1.INI", "[KUPON]\r\n");
    write(production_root(7) / "KUPON1.INI", "[KUPON]\r\nstaro=1\r\n");
    transfer::slanje("R7", Direction::Send);
    EXPECT_EQ(box_texts(), (std::vector<std::string>{"OK|" + transfer::main_program_file() + "\nPodaci su preneti",
                                                     "OK|KUPON1.INI\nPodaci su preneti"}));
    EXPECT_EQ(read(production_root(7) / "KUPON1.INI"), "[KUPON]\r\n");
    const fs::perms p = fs::status(production_root(7) / transfer::main_program_file()).permissions();
    EXPECT_NE(p & fs::perms::owner_exec, fs::perms::none);
    EXPECT_EQ(p & fs::perms::set_uid, fs::perms::none);
}

TEST_F(ProgramFiles, MissingProgramFolderTreeRefusedOncePerFile)
{
    fs::remove_all(production_root(7) / "FIRME");
    transfer::proc().folders.lR_folder[6] = true;   // the flags are not consulted
    transfer::slanje("R7", Direction::Send);
    const std::string folder = "\\\\R7\\KUPON\\FIRME";
    EXPECT_EQ(box_texts(), (std::vector<std::string>{
                               "|" + transfer::main_program_file() + "\nNe postoji folder:\n" + folder
                                   + "\nPrenos podataka nije moguć",
                               "|KUPON1.INI\nNe postoji folder:\n" + folder + "\nPrenos podataka nije moguć"}));
}

TEST_F(ProgramFiles, UnconfiguredOfficeRootIsRefusedNotTakenFromTheDriveRoot)
{
    transfer::proc().folders.office_folder[6] = transfer::office_suffix(7);
    transfer::salji_EXE(transfer::office_suffix(7), transfer::proc().folders.R_folder[6], true, true, "KUPON1.INI");
    transfer::salji_DLL(transfer::office_suffix(7), transfer::proc().folders.R_folder[6], true, true, "*.DLL");
    EXPECT_EQ(box_texts(),
              (std::vector<std::string>{"|KUPON1.INI\nNe postoji folder:\n\\FIRME\nPrenos podataka nije moguć",
                                        "|*.DLL\nNe postoji folder:\n\\FIRME\nPrenos podataka nije moguć"}));
}

TEST_F(RootsProgramFiles, LibrariesAndTemplatesCopiedWithOneSummaryEach)
{
    osnovka::INI_WRITE("L", "R7", "EXE", false, transfer::proc().ini);
    osnovka::INI_WRITE("L", "R7", "DLL", true, transfer::proc().ini);
    osnovka::INI_WRITE("L", "R7", "REPORT", true, transfer::proc().ini);
    write(office() / "KORENDIR9.DLL", "engine");
    write(office() / "libkupon.so", "library");
    write(office() / "PRAZNA.DLL", "");   // an empty library fails
    write(office() / "REPORT" / "TXT-P.FR3", "<report/>");
    write(office() / "REPORT" / "oARTIKLI.FR3", "<report/>");
    fs::create_directories(production_root(7) / "REPORT");
    transfer::slanje("R7", Direction::Send);

    for (const gui::BoxRecord& b : script().boxes())   // no box per file
        EXPECT_TRUE(b.kind != gui::BoxKind::Info && b.kind != gui::BoxKind::Error) << b.text();
    const std::vector<gui::BoxRecord> shown = windows();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, "DLL prenos");
    EXPECT_EQ(shown[0].lines, (std::vector<std::string>{
                                  "DLL prenos", "",
                                  "  1    KORENDIR9.DLL" + std::string(17, '-') + "--- Fajl je prenet",
                                  "  2    PRAZNA.DLL" + std::string(20, '-') + "------------------- Prenos nije uspeo",
                                  "       " + (office() / "PRAZNA.DLL").string() + ": fajl je prazan",
                                  "  3    libkupon.so" + std::string(19, '-') + "--- Fajl je prenet"}));
    EXPECT_EQ(shown[1].title, "REPORT prenos");
    EXPECT_EQ(shown[1].lines.size(), 4u);
    EXPECT_EQ(read(production_root(7) / "KORENDIR9.DLL"), "engine");
    EXPECT_EQ(read(production_root(7) / "REPORT" / "oARTIKLI.FR3"), "<report/>");
    EXPECT_FALSE(fs::exists(production_root(7) / "PRAZNA.DLL"));
}

// A name on the office disk that holds the path separator of the path texts would be read
// as a path leading out of the program folders: it is listed as not copied, and nothing
// outside the production computer's program folder is written.
TEST_F(RootsProgramFiles, NameHoldingASeparatorIsNotCopiedOutsideTheProgramFolder)
{
    osnovka::INI_WRITE("L", "R7", "EXE", false, transfer::proc().ini);
    osnovka::INI_WRITE("L", "R7", "DLL", true, transfer::proc().ini);
    // The production root one level deeper than the office root, so the name leads the
    // copy to a folder of its own.
    const fs::path deep = root_ / "deep" / "r7";
    fs::create_directories(deep / "FIRME" / "FIRMA-01" / "2001");
    transfer::set_folder_key("R7_folder", deep.string());
    transfer::OSVEZI_PUBLIC_VARIJABLE();
    write(office() / "KORENDIR9.DLL", "engine");
    write(office() / "FIRME\\..\\..\\IZVAN.DLL", "odd name");
    write(root_ / "IZVAN.DLL", "outside the office program folder");

    transfer::slanje("R7", Direction::Send);

    const std::vector<gui::BoxRecord> shown = windows();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].lines, (std::vector<std::string>{
                                  "DLL prenos", "",
                                  "  1    FIRME\\..\\..\\IZVAN.DLL" + std::string(9, '-')
                                      + "------------------- Prenos nije uspeo",
                                  "  2    KORENDIR9.DLL" + std::string(17, '-') + "--- Fajl je prenet"}));
    EXPECT_EQ(read(deep / "KORENDIR9.DLL"), "engine");
    EXPECT_FALSE(fs::exists(root_ / "deep" / "IZVAN.DLL"));
    EXPECT_EQ(read(root_ / "IZVAN.DLL"), "outside the office program folder");
}

// Links planted in the office's program and report folders are not followed: a private
// file they lead to never reaches the production computer, and the link is reported as not
// sent. The copies sent keep their read and run rights but get no set-id bit.
TEST_F(RootsProgramFiles, PlantedLinksAreNotFollowedAndCopiesGetNoSetIdBits)
{
    osnovka::INI_WRITE("L", "R7", "DLL", true, transfer::proc().ini);
    osnovka::INI_WRITE("L", "R7", "REPORT", true, transfer::proc().ini);
    const fs::path secret = root_ / "private";
    write(secret, "private lines");
    fs::permissions(secret, fs::perms::owner_read | fs::perms::owner_write);
    const std::string program = transfer::main_program_file();
    write(office() / program, "#!/bin/sh\necho new\n");
    fs::create_symlink(secret, office() / "KUPON1.INI");
    write(office() / "KORENDIR9.DLL", "engine");
    fs::create_symlink(secret, office() / "LINK.DLL");
    write(office() / "REPORT" / "TXT-P.FR3", "<report/>");
    fs::create_symlink(secret, office() / "REPORT" / "LINK.FR3");
    fs::create_directories(production_root(7) / "REPORT");
    const struct {
        fs::path file;
        unsigned rights, sent;
    } rights[] = {{office() / program, 06755, 0755},
                  {office() / "KORENDIR9.DLL", 0755, 0755},
                  {office() / "REPORT" / "TXT-P.FR3", 0644, 0644}};
    for (const auto& r : rights)
        fs::permissions(r.file, static_cast<fs::perms>(r.rights));

    transfer::slanje("R7", Direction::Send);

    const std::vector<std::string> boxes = box_texts();
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(boxes.begin(), boxes.begin() + 2),
              (std::vector<std::string>{"OK|" + program + "\nPodaci su preneti",
                                        "STOP|KUPON1.INI\nNije običan fajl (simbolička veza ili uređaj)\n"
                                        "Prenos podataka nije moguć"}));
    const std::vector<gui::BoxRecord> shown = windows();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].lines, (std::vector<std::string>{
                                  "DLL prenos", "",
                                  "  1    KORENDIR9.DLL" + std::string(17, '-') + "--- Fajl je prenet",
                                  "  2    LINK.DLL" + std::string(22, '-') + "------------------- Prenos nije uspeo"}));
    EXPECT_EQ(shown[1].lines, (std::vector<std::string>{
                                  "REPORT prenos", "",
                                  "  1    LINK.FR3" + std::string(22, '-') + "------------------- Prenos nije uspeo",
                                  "  2    TXT-P.FR3" + std::string(21, '-') + "--- Fajl je prenet"}));
    for (const fs::path& never : {production_root(7) / "KUPON1.INI", production_root(7) / "LINK.DLL",
                                  production_root(7) / "REPORT" / "LINK.FR3"})
        EXPECT_FALSE(fs::exists(fs::symlink_status(never))) << never;
    for (const auto& r : rights) {
        const fs::path sent = production_root(7) / fs::relative(r.file, office());
        EXPECT_EQ(static_cast<unsigned>(fs::status(sent).permissions()), r.sent) << sent;
    }
}

// The production computer laid out as an office root shares with its own group (g+ws), where
// a new file would get the group's write: what root sends arrives as root's alone, over an
// operator's program too. A program file of the office that is not root's alone is refused
// with a box that says who installs new versions, and production's file stays as it was.
TEST_F(RootsProgramFiles, ProgramFilesArriveAsRootsAloneAndOthersAreRefused)
{
    osnovka::INI_WRITE("L", "R7", "DLL", true, transfer::proc().ini);
    osnovka::INI_WRITE("L", "R7", "REPORT", true, transfer::proc().ini);
    const fs::path production = production_root(7);
    fs::create_directories(production / "REPORT");
    for (const fs::path& folder : {production, production / "REPORT"})
        ASSERT_EQ(::chmod(folder.c_str(), 02775), 0);
    const std::string program = transfer::main_program_file();
    const auto file = [&](const fs::path& path, const std::string& bytes, uid_t owner, mode_t rights) {
        write(path, bytes);
        ASSERT_EQ(::chown(path.c_str(), owner, owner), 0);
        ASSERT_EQ(::chmod(path.c_str(), rights), 0);
    };
    const uid_t other = test_support::kOtherUserId;
    file(production / program, "an operator's program", other, 0775);
    file(production / "KORENDIR9.DLL", "production's engine", 0, 0755);
    file(office() / program, "root's program", 0, 0755);
    file(office() / "KUPON1.INI", "[KUPON]\r\n", 0, 0644);
    file(office() / "KORENDIR9.DLL", "an operator's engine", other, 0755);
    file(office() / "libkupon_runtime.so", "a library a group may change", 0, 0775);
    file(office() / "libkupon.so", "root's library", 0, 0755);
    file(office() / "REPORT" / "TXT-P.FR3", "<report/>", 0, 0644);
    file(office() / "REPORT" / "OPER.FR3", "<operator's/>", other, 0644);

    transfer::slanje("R7", Direction::Send);

    const std::string installs = "\nNove verzije programa instalira samo administrator (root).";
    std::vector<std::string> refused;
    for (const std::string& text : box_texts())
        if (text.find("Nova verzija nije preneta") != std::string::npos)
            refused.push_back(text);
    ASSERT_EQ(refused.size(), 3u) << testing::PrintToString(box_texts());
    const struct {
        const char* name;
        fs::path path;
        const char* why;
    } refusals[] = {{"KORENDIR9.DLL", office() / "KORENDIR9.DLL", ": fajl pripada drugom korisniku"},
                    {"libkupon_runtime.so", office() / "libkupon_runtime.so", ": fajl mogu da menjaju i drugi korisnici"},
                    {"OPER.FR3", office() / "REPORT" / "OPER.FR3", ": fajl pripada drugom korisniku"}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(refusals[i].name);
        EXPECT_EQ(refused[i].rfind(std::string("STOP|") + refusals[i].name + "\nNova verzija nije preneta:\n"
                                       + refusals[i].path.string() + refusals[i].why,
                                   0),
                  0u)
            << refused[i];
        EXPECT_EQ(refused[i].substr(refused[i].size() - installs.size()), installs);
    }
    const struct {
        fs::path path;
        const char* bytes;
        mode_t rights;
    } arrived[] = {{production / program, "root's program", 0755},
                   {production / "libkupon.so", "root's library", 0755},
                   {production / "REPORT" / "TXT-P.FR3", "<report/>", 0644}};
    for (const auto& a : arrived) {
        SCOPED_TRACE(a.path);
        struct stat st {};
        ASSERT_EQ(::lstat(a.path.c_str(), &st), 0);
        EXPECT_EQ(read(a.path), a.bytes);
        EXPECT_EQ(st.st_uid, 0u);
        EXPECT_EQ(st.st_mode & 07777, a.rights);
    }
    EXPECT_EQ(read(production / "KORENDIR9.DLL"), "production's engine");
    EXPECT_FALSE(fs::exists(production / "libkupon_runtime.so"));
    EXPECT_FALSE(fs::exists(production / "REPORT" / "OPER.FR3"));
}

// Another user than root sends no program file: each kind of program file gets one box that
// says who installs new versions, nothing reaches the production computer and no summary is
// shown. The settings file still goes.
TEST_F(ProgramFiles, OnlyRootSendsProgramFiles)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "seen as an ordinary user: root sends program files";
    osnovka::INI_WRITE("L", "R7", "DLL", true, transfer::proc().ini);
    osnovka::INI_WRITE("L", "R7", "REPORT", true, transfer::proc().ini);
    const std::string program = transfer::main_program_file();
    write(office() / program, "my program");
    fs::permissions(office() / program, static_cast<fs::perms>(0755));
    write(office() / "KUPON1.INI", "[KUPON]\r\n");
    write(office() / "KORENDIR9.DLL", "my engine");
    write(office() / "REPORT" / "TXT-P.FR3", "<report/>");
    fs::create_directories(production_root(7) / "REPORT");
    write(production_root(7) / program, "production's program");

    transfer::slanje("R7", Direction::Send);

    const struct passwd* me = ::getpwuid(::geteuid());
    const std::string why = "\nNova verzija nije preneta:\nPrenos je pokrenuo korisnik "
                            + (me ? std::string(me->pw_name) : std::to_string(::geteuid()))
                            + "\nprograme, biblioteke i izveštaje šalje samo root"
                              "\nNove verzije programa instalira samo administrator (root).";
    EXPECT_EQ(box_texts(), (std::vector<std::string>{"STOP|" + program + why, "OK|KUPON1.INI\nPodaci su preneti",
                                                     "STOP|*.DLL" + why, "STOP|*.FR3" + why}));
    EXPECT_TRUE(windows().empty());
    EXPECT_EQ(read(production_root(7) / program), "production's program");
    EXPECT_FALSE(fs::exists(production_root(7) / "KORENDIR9.DLL"));
    EXPECT_TRUE(fs::is_empty(production_root(7) / "REPORT"));
}

// The summary goes through a file of the temporary folder; when it cannot be written
// (here the folder's place is taken by a file) the box says why, under the summary's title.
TEST_F(RootsProgramFiles, SummaryThatCannotBeWrittenIsReportedWithItsReason)
{
    osnovka::INI_WRITE("L", "R7", "EXE", false, transfer::proc().ini);
    osnovka::INI_WRITE("L", "R7", "DLL", true, transfer::proc().ini);
    write(office() / "KORENDIR9.DLL", "engine");
    write(root_ / "zauzeto", "a file, not a folder");
    const fs::path own_tmp = osnovka::proc().tmp_folder;
    osnovka::proc().tmp_folder = root_ / "zauzeto" / "tmp";
    transfer::slanje("R7", Direction::Send);
    osnovka::proc().tmp_folder = own_tmp;

    EXPECT_EQ(read(production_root(7) / "KORENDIR9.DLL"), "engine");
    EXPECT_TRUE(windows().empty());
    ASSERT_FALSE(box_texts().empty());
    const std::string shown = box_texts().back();
    EXPECT_EQ(shown.rfind("DLL prenos|Izveštaj o prenosu nije zapisan:\n", 0), 0u) << shown;
    EXPECT_NE(shown.find("NE MOGU DA PIŠEM U FOLDER"), std::string::npos) << shown;
}

// The office's report folder replaced by a link to a private folder: nothing of that folder
// reaches the production computer, and no summary lists its names.
TEST_F(ProgramFiles, AReportFolderThatIsALinkIsRefusedWhole)
{
    osnovka::INI_WRITE("L", "R7", "EXE", false, transfer::proc().ini);
    osnovka::INI_WRITE("L", "R7", "REPORT", true, transfer::proc().ini);
    const fs::path secret = root_ / "private";
    write(secret / "PLATE.FR3", "private lines");
    fs::permissions(secret / "PLATE.FR3", fs::perms::owner_read | fs::perms::owner_write);
    fs::remove_all(office() / "REPORT");
    fs::create_directory_symlink(secret, office() / "REPORT");
    fs::create_directories(production_root(7) / "REPORT");

    transfer::slanje("R7", Direction::Send);

    EXPECT_TRUE(windows().empty());
    EXPECT_EQ(box_texts(), (std::vector<std::string>{"STOP|*.FR3\nIzvorni folder je simbolička veza:\n"
                                                     + transfer::proc().folders.office_folder[6].substr(
                                                         0, transfer::proc().folders.office_folder[6].find("\\FIRME"))
                                                     + "\\REPORT\nPrenos podataka nije moguć"}));
    EXPECT_TRUE(fs::is_empty(production_root(7) / "REPORT"));
}

// A single file whose folder is a link is refused too, whoever calls the copy.
TEST_F(ProgramFiles, ACopyOutOfALinkedFolderIsRefused)
{
    const fs::path secret = root_ / "private";
    write(secret / "KUPON1.INI", "private lines");
    fs::create_directory_symlink(secret, root_ / "linked");
    fs::create_directories(root_ / "target");
    const transfer::CopyResult r
        = transfer::copy_file((root_ / "linked" / "KUPON1.INI").string(), (root_ / "target" / "KUPON1.INI").string());
    EXPECT_EQ(r.outcome, transfer::CopyOutcome::LinkedFolder);
    EXPECT_FALSE(fs::exists(root_ / "target" / "KUPON1.INI"));
    EXPECT_TRUE(transfer::folder_is_link((root_ / "linked").string()));
    EXPECT_FALSE(transfer::folder_is_link(secret.string()));
}

// Another user swaps their source folder for a link to a folder only this user may read,
// and back, over and over: the folder is opened once without following a link and the file
// is taken in it, so no copy ever holds the private file.
TEST_F(ProgramFiles, ASourceFolderSwappedForALinkNeverLeadsTheCopyElsewhere)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as a second local user needs root";
    const fs::path secret = root_ / "private";
    write(secret / "KUPON1.INI", "private lines");
    ASSERT_EQ(::chmod(secret.c_str(), 0700), 0);
    const fs::path share = root_ / "share";
    fs::create_directories(share);
    ASSERT_EQ(::chmod(share.c_str(), 01777), 0);
    const fs::path source = share / "source";
    const fs::path real = share / "real";
    ASSERT_EQ(test_support::as_other_user([&] { return ::mkdir(source.c_str(), 0755) == 0 ? 0 : errno; }), 0);
    ASSERT_EQ(test_support::own_file_of_other_user(source / "KUPON1.INI", "public  lines", 0644), 0);
    fs::create_directories(root_ / "target");
    const fs::path target = root_ / "target" / "KUPON1.INI";
    constexpr int kCopies = 1500;
    int leaked = 0;
    {
        // Each state is held for a few looks of the attacker's own, so the copy meets both.
        const auto hold = [&] {
            struct stat st {};
            for (int look = 0; look < 20; ++look)
                ::lstat(source.c_str(), &st);
        };
        test_support::OtherUserLoop loop([&] {
            ::rename(source.c_str(), real.c_str());
            ::symlink(secret.c_str(), source.c_str());
            hold();
            ::unlink(source.c_str());
            ::rename(real.c_str(), source.c_str());
            hold();
        });
        ASSERT_TRUE(loop.running());
        for (int i = 0; i < kCopies; ++i) {
            const transfer::CopyResult r = transfer::copy_file((source / "KUPON1.INI").string(), target.string());
            std::error_code ec;
            if (r.outcome == transfer::CopyOutcome::Copied && read(target) == "private lines")
                ++leaked;
            fs::remove(target, ec);
        }
    }
    EXPECT_EQ(leaked, 0) << "of " << kCopies << " copies";
}

// A name holding a line break (or any other control character) cannot start a line of its
// own in the summary: it is shown escaped, on its row.
TEST_F(RootsProgramFiles, ControlCharactersOfANameAreShownEscaped)
{
    osnovka::INI_WRITE("L", "R7", "EXE", false, transfer::proc().ini);
    osnovka::INI_WRITE("L", "R7", "REPORT", true, transfer::proc().ini);
    write(office() / "REPORT" / "A.FR3\n  2    LAŽ.FR3", "<report/>");
    write(office() / "REPORT" / "TXT-P.FR3", "<report/>");
    fs::create_directories(production_root(7) / "REPORT");

    transfer::slanje("R7", Direction::Send);

    const std::vector<gui::BoxRecord> shown = windows();
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(shown[0].lines.size(), 4u);
    EXPECT_EQ(shown[0].lines[2], "  1    " + rt::PADR("A.FR3\\x0A  2    LAŽ.FR3", 30, U'-') + "--- Fajl je prenet");
    EXPECT_EQ(shown[0].lines[3], "  2    TXT-P.FR3" + std::string(21, '-') + "--- Fajl je prenet");
}

TEST_F(ProgramFiles, MissingReportFolderIsNeverCreated)
{
    write(office() / "REPORT" / "TXT-P.FR3", "<report/>");
    transfer::salji_REPORT(transfer::proc().folders.office_folder[6], transfer::proc().folders.R_folder[6], true,
                           true, "*.FR3");
    EXPECT_EQ(box_texts(), (std::vector<std::string>{
                               "|*.FR3\nNe postoji folder:\n\\\\R7\\KUPON\\REPORT\nPrenos podataka nije moguć"}));
    EXPECT_FALSE(fs::exists(production_root(7) / "REPORT"));
}

TEST(ProgramFolder, CutBeforeTheFirstFirmeInExactCase)
{
    EXPECT_EQ(transfer::program_folder_of("\\\\R1\\KUPON\\FIRME\\FIRMA-01\\2001"), "\\\\R1\\KUPON");
    EXPECT_EQ(transfer::program_folder_of("D:\\FIRMEX\\FIRME\\FIRMA-01\\2001"), "D:");
    EXPECT_EQ(transfer::program_folder_of("D:\\firme\\FIRME\\FIRMA-01\\2001"), "D:\\firme");
    EXPECT_EQ(transfer::program_folder_of("\\FIRME\\FIRMA-01\\2001"), "");
}

TEST(Summary, ControlCharactersEscapedOtherNamesAsTheyAre)
{
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {
        {"A\nB.FR3", "A\\x0AB.FR3"},
        {"CR\r.DLL", "CR\\x0D.DLL"},
        {"T\tX\x1B\x7F.DLL", "T\\x09X\\x1B\\x7F.DLL"},
        {"ŠIFRE-ČĆĐŽ šđčćž.FR3", "ŠIFRE-ČĆĐŽ šđčćž.FR3"},
        {"a\\b.DLL", "a\\b.DLL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        const std::vector<std::string> lines = rt::SPLIT_LINES(transfer::summary_text({{c.name, true, ""}}));
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[1], "  1    " + rt::PADR(c.shown, 30, U'-') + "--- Fajl je prenet");
    }
}

// A failed copy says why on a line of its own under its row, a line break in it shown escaped.
TEST(Summary, AFailedRowIsFollowedByItsReason)
{
    const std::vector<std::string> lines = rt::SPLIT_LINES(
        transfer::summary_text({{"A.DLL", false, "/p/A.DLL: No space left\non device"}, {"B.DLL", true, "unused"}}));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "  1    " + rt::PADR("A.DLL", 30, U'-') + "------------------- Prenos nije uspeo");
    EXPECT_EQ(lines[2], "       /p/A.DLL: No space left\\x0Aon device");
    EXPECT_EQ(lines[3], "  2    " + rt::PADR("B.DLL", 30, U'-') + "--- Fajl je prenet");
}

TEST(Summary, NumberAndNameColumnsAreCut)
{
    std::vector<transfer::FileOutcome> rows(1000, {"A.DLL", true, ""});
    rows[0] = {std::string(35, 'N') + ".DLL", false, ""};
    const std::string text = transfer::summary_text(rows);
    const std::vector<std::string> lines = rt::SPLIT_LINES(text);
    ASSERT_EQ(lines.size(), 1001u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "  1    " + std::string(30, 'N') + "------------------- Prenos nije uspeo");
    EXPECT_EQ(lines[1000], "  100  A.DLL" + std::string(25, '-') + "--- Fajl je prenet");
    EXPECT_NE(text.substr(text.size() - 6), "\r\n");   // the last line has no line break
}

} // namespace
