// The backup into the archive folders and the take-back of one table, with folders
// beside the data folder standing in for "C:\KUPON1_ARHIVA" and the USB drive E:.
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <functional>
#include <optional>

#include "exchange_fixture.h"
#include "runtime/filelock.h"
#include "platform/osnovka/folders.h"
#include "platform/osnovka/process.h"
#include "registers/orders/orders_table.h"
#include "exchange/usb_backup.h"
#include "exchange/usb_takeback.h"
#include "runtime/codepage.h"

namespace exchange_test {
namespace {

using exchange::POSALJI_NA_USB;
using exchange::PREUZMI_SA_USB;

class UsbArchiveTest : public ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        set_now("20250310", "14:05:09");
        for (const char* t : {"MASHINE.DBF", "RADNICI.DBF", "NALOZI.DBF", "ZASTOJI.DBF", "SP_ROBE.DBF"})
            register_table(t, t, {t});
        std::ofstream(program_ / "KUPON.INI") << "[MASINA]\r\n";
        fs::create_directories(usb_);
        logfile_ = "===" + osnovka::NET_NAME() + "===.txt";
        app_test::make_table("CALLER.DBF", {{"A", 'C', 1, 0}});
        EXPECT_TRUE(rt::USE("CALLER"));
        caller_ = rt::SELECT();
    }

    // A register `name` at `file` with its own layout, one record per name given (the
    // third field, text in every register, holds it).
    static void register_table(const std::string& file, const std::string& name, const std::vector<std::string>& names)
    {
        const rt::Structure s = exchange::takeback_structure(name);
        Rows rows;
        for (const std::string& n : names) {
            std::vector<rt::Value> row;
            for (const rt::FieldDef& f : s)
                row.push_back(f.type == 'N' ? rt::Value(0.0) : f.type == 'D' ? rt::Value(rt::Date())
                                                            : f.type == 'L' ? rt::Value(false) : rt::Value(std::string()));
            row[2] = n;
            rows.push_back(row);
        }
        app_test::make_table(file, s, rows);
    }

    static std::vector<std::string> names_in(const fs::path& folder)
    {
        std::vector<std::string> names;
        for (const auto& f : fs::directory_iterator(folder))
            names.push_back(f.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::vector<std::string> backup_names() const
    {
        std::vector<std::string> names{"KUPON.INI", logfile_, "SP_ROBE.DBF", "KUPON2_20250310_140509.DBF", "KUPON1.DBF",
                                       "KUPON0.DBF", "MASHINE.DBF", "RADNICI.DBF", "NALOZI.DBF", "ZASTOJI.DBF"};
        std::sort(names.begin(), names.end());
        return names;
    }

    // The backup run in a child that cannot write into `read_only`: for root, whom folder
    // rights do not stop, the folders are mounted read-only in a mount view of the child's
    // own; for another user their write rights are taken (and given back here). The boxes the
    // child showed as box_texts() gives them; nullopt when no folder can be made read-only here.
    std::optional<std::vector<std::string>> backup_with_read_only(const std::vector<fs::path>& read_only)
    {
        int pipe_fds[2];
        if (::pipe(pipe_fds) != 0)
            return std::nullopt;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(pipe_fds[0]);
            if (::geteuid() == 0) {
                if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                    ::_exit(2);
                for (const fs::path& f : read_only)
                    if (::mount(f.c_str(), f.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
                        ::mount(nullptr, f.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
                        ::_exit(2);
            } else {
                for (const fs::path& f : read_only)
                    if (::chmod(f.c_str(), 0555) != 0)
                        ::_exit(2);
            }
            POSALJI_NA_USB();
            std::string out;
            for (const std::string& box : box_texts())
                out += box + '\0';
            const bool sent = ::write(pipe_fds[1], out.data(), out.size()) == static_cast<ssize_t>(out.size());
            ::_exit(sent ? 0 : 1);
        }
        ::close(pipe_fds[1]);
        std::string got;
        char buffer[4096];
        for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) != 0;) {
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                break;
            got.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(pipe_fds[0]);
        int status = 0;
        while (pid > 0 && ::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        for (const fs::path& f : read_only)
            ::chmod(f.c_str(), 0755);
        if (pid < 0 || !WIFEXITED(status) || WEXITSTATUS(status) == 2)
            return std::nullopt;
        EXPECT_EQ(WEXITSTATUS(status), 0);
        std::vector<std::string> boxes;
        for (std::size_t from = 0, at; (at = got.find('\0', from)) != std::string::npos; from = at + 1)
            boxes.push_back(got.substr(from, at - from));
        return boxes;
    }

    std::string logfile_;
    int caller_ = 0;
};

TEST_F(UsbArchiveTest, BackupCopiesTheListIntoBothFoldersWithTheLog)
{
    POSALJI_NA_USB();

    EXPECT_EQ(names_in(hdd_), backup_names());
    EXPECT_EQ(names_in(usb_ / "KUPON1_ARHIVA"), backup_names()) << "the drive's folder is made and filled";
    EXPECT_EQ(bytes_of(usb_ / "KUPON1_ARHIVA" / "KUPON2_20250310_140509.DBF"), bytes_of(data_ / "KUPON2.DBF"));
    EXPECT_EQ(bytes_of(hdd_ / "MASHINE.DBF"), bytes_of(data_ / "MASHINE.DBF"));
    const std::string log = bytes_of(data_ / logfile_);
    EXPECT_EQ(bytes_of(hdd_ / logfile_), log);
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at; (at = log.find("\r\n", from)) != std::string::npos; from = at + 2)
        lines.push_back(rt::from_cp1250(log.substr(from, at - from)));
    EXPECT_EQ(from, log.size()) << "every line, the last one too, ends with CR LF";
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], osnovka::NET_NAME());
    EXPECT_EQ(lines[1], "ComputerName Računara iz koga su podaci: " + osnovka::NET_NAME());
    EXPECT_EQ(lines[2].rfind("Program: /", 0), 0u);
    EXPECT_EQ(lines[3], "Verzija: " + osnovka::GDE_VER());
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5], "");
    EXPECT_EQ(lines[6], "----------------------");
    EXPECT_EQ(box_texts(), (std::vector<std::string>{"K O P I R A N O|KOPIRANO NA ARHIVSKI HDD DRAJV\n" + std::string(13, ' ')
                                                      + "C:\\KUPON1_ARHIVA\nKOPIRANO NA ARHIVSKI USB DRAJV\n"
                                                      + std::string(13, ' ') + "E:\\KUPON1_ARHIVA\n"}));
    EXPECT_EQ(rt::SELECT(), caller_);
    EXPECT_EQ(osnovka::proc().wait_depth, 0);
}

// No drive letter: the local copy only, and no folder ":" made beside the data.
TEST_F(UsbArchiveTest, BackupWithoutDriveCopiesLocallyOnly)
{
    write_osnovka_ini("");
    POSALJI_NA_USB();

    EXPECT_EQ(names_in(hdd_), backup_names());
    EXPECT_EQ(box_texts(), (std::vector<std::string>{"NE POSTOJI FOLDER:|KOPIRANO SAMO U ARHIVSKI HDD FOLDER\n"
                                                      + std::string(13, ' ')
                                                      + "C:\\KUPON1_ARHIVA\nNE POSTOJI USB FOLDER ZA KOPIJU PODATAKA\n"
                                                      + std::string(13, ' ') + ":\\KUPON1_ARHIVA\n"}));
    EXPECT_FALSE(fs::exists(data_ / ":")) << names_in(data_).size();
    EXPECT_FALSE(fs::exists(usb_ / "KUPON1_ARHIVA"));
}

// A drive letter whose drive is not plugged in (its mount point is not there): the
// local copy only, the box says the USB folder is missing, and the drive's path is not
// made up on the local disk; the take-back finds no drive either.
TEST_F(UsbArchiveTest, DriveNotPluggedInIsNotMadeUpOnTheLocalDisk)
{
    fs::remove_all(usb_);
    POSALJI_NA_USB();

    EXPECT_EQ(names_in(hdd_), backup_names());
    EXPECT_EQ(box_texts(), (std::vector<std::string>{"NE POSTOJI FOLDER:|KOPIRANO SAMO U ARHIVSKI HDD FOLDER\n"
                                                      + std::string(13, ' ')
                                                      + "C:\\KUPON1_ARHIVA\nNE POSTOJI USB FOLDER ZA KOPIJU PODATAKA\n"
                                                      + std::string(13, ' ') + "E:\\KUPON1_ARHIVA\n"}));
    EXPECT_FALSE(fs::exists(usb_));

    const std::string table = bytes_of(data_ / "MASHINE.DBF");
    EXPECT_FALSE(PREUZMI_SA_USB("MASHINE.DBF"));
    EXPECT_EQ(boxes_titled("NE POSTOJI DRAJV-FOLDER:").size(), 1u);
    EXPECT_FALSE(fs::exists(usb_));
    EXPECT_EQ(bytes_of(data_ / "MASHINE.DBF"), table);
}

// A stored drive letter that is not one letter names no drive: the backup is not put in
// a folder relative to the data folder and reported as copied onto the USB drive.
TEST_F(UsbArchiveTest, LetterThatIsNoDriveLetterIsNoUsbDrive)
{
    for (const std::string letter : {"EE", "..\\.."}) {
        SCOPED_TRACE(letter);
        const std::size_t local_only = boxes_titled("NE POSTOJI FOLDER:").size();
        write_osnovka_ini(letter);
        POSALJI_NA_USB();
        EXPECT_TRUE(boxes_titled("K O P I R A N O").empty());
        EXPECT_EQ(boxes_titled("NE POSTOJI FOLDER:").size(), local_only + 1);
        EXPECT_FALSE(fs::exists(data_ / "EE:"));
        EXPECT_FALSE(fs::exists(root_ / "..:"));
        EXPECT_FALSE(PREUZMI_SA_USB("MASHINE.DBF"));
    }
}

// A missing source is skipped silently; a copy that fails is listed.
TEST_F(UsbArchiveTest, BackupListsTheFailedCopies)
{
    fs::remove(data_ / "ZASTOJI.DBF");
    fs::create_directories(hdd_ / "NALOZI.DBF");
    POSALJI_NA_USB();

    const auto failures = boxes_titled("GREŠKA PRI KOPIRANJU");
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].rfind("NISU KOPIRANI FAJLOVI:\nC:\\KUPON1_ARHIVA\\NALOZI.DBF (", 0), 0u) << failures[0];
    EXPECT_EQ(std::count(failures[0].begin(), failures[0].end(), '\n'), 2) << "only the one failed copy";
    EXPECT_TRUE(boxes_titled("K O P I R A N O").empty());
    EXPECT_TRUE(fs::exists(usb_ / "KUPON1_ARHIVA" / "NALOZI.DBF"));
    EXPECT_FALSE(fs::exists(usb_ / "KUPON1_ARHIVA" / "ZASTOJI.DBF"));
}

// Read-only archive folders: a box says "copied" only over a folder that received the files;
// when not one file was copied, one box names each folder and why, and nothing else is said.
TEST_F(UsbArchiveTest, ReadOnlyFoldersAreNamedAndNothingIsSaidToBeCopied)
{
    const std::string pad(13, ' ');
    const std::string hdd_read_only = "C:\\KUPON1_ARHIVA\n" + pad + "FOLDER JE SAMO ZA ČITANJE\n";
    const struct {
        const char* what;
        std::string letter;
        bool usb_folder_made;   // the drive's archive folder was made by an earlier backup
        bool hdd_read_only;
        std::vector<std::string> boxes;
        bool hdd_filled;
    } cases[] = {
        {"both read-only, no archive folder on the drive yet", "E", false, true,
         {"N I J E   K O P I R A N O|NIJEDAN FAJL NIJE KOPIRAN\nARHIVSKI HDD FOLDER\n" + pad + hdd_read_only
          + "ARHIVSKI USB FOLDER\n" + pad + "E:\\KUPON1_ARHIVA\n" + pad
          + "USB DRAJV JE SAMO ZA ČITANJE, NEMA FOLDERA ZA KOPIJU PODATAKA\n"},
         false},
        {"both archive folders read-only", "E", true, true,
         {"N I J E   K O P I R A N O|NIJEDAN FAJL NIJE KOPIRAN\nARHIVSKI HDD FOLDER\n" + pad + hdd_read_only
          + "ARHIVSKI USB FOLDER\n" + pad + "E:\\KUPON1_ARHIVA\n" + pad + "FOLDER JE SAMO ZA ČITANJE\n"},
         false},
        {"the local folder read-only, no drive set", "", false, true,
         {"N I J E   K O P I R A N O|NIJEDAN FAJL NIJE KOPIRAN\nARHIVSKI HDD FOLDER\n" + pad + hdd_read_only
          + "ARHIVSKI USB FOLDER\n" + pad + ":\\KUPON1_ARHIVA\n" + pad + "NE POSTOJI USB FOLDER ZA KOPIJU PODATAKA\n"},
         false},
        {"the drive read-only", "E", false, false,
         {"NE POSTOJI FOLDER:|KOPIRANO SAMO U ARHIVSKI HDD FOLDER\n" + pad
          + "C:\\KUPON1_ARHIVA\nUSB DRAJV JE SAMO ZA ČITANJE, NEMA FOLDERA ZA KOPIJU PODATAKA\n" + pad
          + "E:\\KUPON1_ARHIVA\n"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(hdd_);
        fs::remove_all(usb_);
        fs::create_directories(hdd_);
        fs::create_directories(usb_);
        if (c.usb_folder_made)
            fs::create_directories(usb_ / "KUPON1_ARHIVA");
        write_osnovka_ini(c.letter);
        std::vector<fs::path> read_only{c.usb_folder_made ? usb_ / "KUPON1_ARHIVA" : usb_};
        if (c.hdd_read_only)
            read_only.push_back(hdd_);
        const auto boxes = backup_with_read_only(read_only);
        if (!boxes)
            GTEST_SKIP() << "no folder can be made read-only here";
        EXPECT_EQ(*boxes, c.boxes);
        EXPECT_EQ(names_in(hdd_), c.hdd_filled ? backup_names() : std::vector<std::string>{});
        EXPECT_EQ(names_in(c.usb_folder_made ? usb_ / "KUPON1_ARHIVA" : usb_), std::vector<std::string>{});
    }
}

TEST_F(UsbArchiveTest, TakeBackReplacesTheTableAndKeepsTheOldOne)
{
    POSALJI_NA_USB();
    register_table((usb_ / "KUPON1_ARHIVA" / "MASHINE.DBF").string(), "MASHINE.DBF", {"SA USB", "DRUGA"});
    const std::string old_table = bytes_of(data_ / "MASHINE.DBF");
    set_now("20250311", "08:00:00");

    EXPECT_TRUE(PREUZMI_SA_USB("MASHINE.DBF"));

    const std::string usb_table = bytes_of(usb_ / "KUPON1_ARHIVA" / "MASHINE.DBF");
    EXPECT_EQ(bytes_of(data_ / "MASHINE.DBF"), usb_table);
    EXPECT_EQ(bytes_of(hdd_ / "MASHINE.DBF"), usb_table);
    EXPECT_EQ(bytes_of(hdd_ / "MASHINE_20250311_080000.DBF"), old_table) << "the replaced table is kept";
    EXPECT_EQ(box_texts().back(), "P R E U Z E T O|DATABASE FAJL: MASHINE.DBF\n \nPREUZET SA ARHIVSKOG USB RAJVA\n"
                                      + std::string(13, ' ') + "E:\\KUPON1_ARHIVA\nKOPIRAN NA ARHIVSKI HDD DRAJV\n"
                                      + std::string(13, ' ') + "C:\\KUPON1_ARHIVA\nKOPIRAN NA PROIZVODNI HDD DRAJV\n"
                                      + std::string(6, ' ') + osnovka::GDE_SAM() + "\n");
    EXPECT_EQ(rt::SELECT(), caller_);
    EXPECT_EQ(osnovka::proc().wait_depth, 0);
}

// A take-back (or backup) stopped while copying left temporaries in the local archive
// folder, a dated copy's among them that no later copy of that name removes; the next
// take-back removes them, but never one a copy running now is writing (held open).
TEST_F(UsbArchiveTest, TemporariesOfAStoppedTakeBackAreRemovedByTheNext)
{
    POSALJI_NA_USB();
    register_table((usb_ / "KUPON1_ARHIVA" / "MASHINE.DBF").string(), "MASHINE.DBF", {"SA USB"});
    const long gone = ended_process();
    const fs::path left[] = {copy_temporary(hdd_, "MASHINE_20250301_101010.DBF", gone),
                             copy_temporary(hdd_, "RADNICI.DBF", gone)};
    const fs::path written = copy_temporary(hdd_, "NALOZI_20250301_101010.DBF", gone);
    bool busy = false;
    const int held = rt::hold_file(written, busy);
    ASSERT_GE(held, 0);

    EXPECT_TRUE(PREUZMI_SA_USB("MASHINE.DBF"));
    ::close(held);
    for (const fs::path& p : left)
        EXPECT_FALSE(fs::exists(p)) << p;
    EXPECT_TRUE(fs::exists(written));
}

// The hidden names in a folder: what a copy writes before it takes the file's name.
std::vector<std::string> hidden_in(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& f : fs::directory_iterator(folder))
        if (f.path().filename().string().front() == '.')
            names.push_back(f.path().filename().string());
    return names;
}

// Runs `work` in a child whose files may not grow past `bytes`: the system ends it (as a
// kill would) at its first write beyond, in the middle of a copy. The signal it ended by.
int stopped_past(std::uintmax_t bytes, const std::function<void()>& work)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = bytes;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(3);
        work();
        ::_exit(0);
    }
    int status = 0;
    while (pid > 0 && ::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

// A backup or take-back stopped while it copied a dated file into the local archive folder
// leaves that copy's temporary, whose name no later copy uses again. The next backup (at
// another time) removes it, and what stopped copies left on the drive's folder, but not a
// temporary a copy running now writes (held open).
TEST_F(UsbArchiveTest, WhatAStoppedCopyLeftInTheArchiveFoldersGoesAtTheirNextUse)
{
    POSALJI_NA_USB();
    register_table((usb_ / "KUPON1_ARHIVA" / "MASHINE.DBF").string(), "MASHINE.DBF", {"SA USB"});
    // Every file copied before the big one fits below the limit; the big one does not.
    std::uintmax_t limit = 0;
    for (const fs::path& f : {program_ / "KUPON.INI", data_ / logfile_, data_ / "SP_ROBE.DBF"})
        limit = std::max(limit, fs::file_size(f));
    limit += 1;
    const struct {
        const char* what;
        const char* big;
        std::function<void()> stop;
        const char* left;
    } cases[] = {
        {"a backup stopped at the archive's dated copy", "KUPON2.DBF", [] { POSALJI_NA_USB(); },
         ".KUPON2_20250311_090000.DBF."},
        {"a take-back stopped at the dated copy of the table it replaces", "MASHINE.DBF",
         [] { PREUZMI_SA_USB("MASHINE.DBF"); }, ".MASHINE_20250311_090000.DBF."},
    };
    int hour = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(rt::USE(c.big, {.alias = "BIG", .shared = false}));
        while (fs::file_size(data_ / c.big) <= 2 * limit)
            ASSERT_TRUE(rt::DBAPPEND());
        rt::DBCLOSEAREA();
        rt::SELECT(caller_);
        set_now("20250311", "09:00:00");
        EXPECT_EQ(stopped_past(limit, c.stop), SIGXFSZ);
        const std::vector<std::string> left = hidden_in(hdd_);
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(left[0].rfind(c.left, 0), 0u) << left[0];

        const long gone = ended_process();
        const fs::path on_drive = copy_temporary(usb_ / "KUPON1_ARHIVA", "KUPON2_20250301_101010.DBF", gone);
        const fs::path written = copy_temporary(hdd_, "KUPON2_20250301_101010.DBF", gone);
        bool busy = false;
        const int held = rt::hold_file(written, busy);
        ASSERT_GE(held, 0);
        set_now("20250311", std::to_string(hour++) + ":00:00");
        POSALJI_NA_USB();
        ::close(held);
        EXPECT_EQ(hidden_in(hdd_), std::vector<std::string>{written.filename().string()});
        EXPECT_TRUE(hidden_in(usb_ / "KUPON1_ARHIVA").empty()) << on_drive;
        fs::remove(written);
    }
}

// A file on the drive that is no readable table of the register's layout (a short text,
// a table cut short, another register's table) replaces nothing: the box says so and
// the table, its copy in the local archive folder and the folder stay as they were.
TEST_F(UsbArchiveTest, TakeBackOfAFileThatIsNotTheRegistersTableReplacesNothing)
{
    POSALJI_NA_USB();
    const fs::path usb_table = usb_ / "KUPON1_ARHIVA" / "NALOZI.DBF";
    const std::string table = bytes_of(data_ / "NALOZI.DBF");
    const std::string kept = bytes_of(hdd_ / "NALOZI.DBF");
    const std::string good = bytes_of(usb_table);
    struct Case {
        const char* what;
        std::function<void()> plant;
        const char* named = "";   // the fault the box names
    };
    const Case cases[] = {
        {"text", [&] { std::ofstream(usb_table, std::ios::binary | std::ios::trunc) << "nije tabela, samo 30 bajtova.."; }},
        {"cut short", [&] {
             register_table(usb_table.string(), "NALOZI.DBF", {"PRVI", "DRUGI", "TRECI"});
             fs::resize_file(usb_table, fs::file_size(usb_table) - 100);
         }, "najavljenih slogova: 3, celih: "},
        {"another register", [&] { register_table(usb_table.string(), "MASHINE.DBF", {"MASINA"}); }},
        {"empty", [&] { std::ofstream(usb_table, std::ios::binary | std::ios::trunc); }},
    };
    set_now("20250311", "08:00:00");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.plant();
        const std::size_t refused = boxes_titled("NIJE PREUZETO").size();
        EXPECT_FALSE(PREUZMI_SA_USB("NALOZI.DBF"));
        const auto errors = boxes_titled("NIJE PREUZETO");
        ASSERT_EQ(errors.size(), refused + 1);
        EXPECT_EQ(errors.back().rfind("DATABASE FAJL: NALOZI.DBF\nNIJE PREUZET SA ARHIVSKOG USB DRAJVA\n", 0), 0u)
            << errors.back();
        EXPECT_NE(errors.back().find("TABELA U PROGRAMU NIJE PROMENJENA"), std::string::npos) << errors.back();
        EXPECT_NE(errors.back().find(c.named), std::string::npos) << errors.back();
        EXPECT_TRUE(boxes_titled("P R E U Z E T O").empty());
        EXPECT_EQ(bytes_of(data_ / "NALOZI.DBF"), table);
        EXPECT_EQ(bytes_of(hdd_ / "NALOZI.DBF"), kept);
        EXPECT_FALSE(fs::exists(hdd_ / "NALOZI_20250311_080000.DBF"));
        EXPECT_EQ(osnovka::proc().wait_depth, 0);
        EXPECT_EQ(rt::SELECT(), caller_);
    }

    // The register's own table with a field more (an accounting article table has such)
    // is taken.
    rt::Structure wider = registers::orders::NALOZI_STRUCTURE();
    wider.push_back({"DODATNO_", 'C', 4, 0});
    app_test::make_table(usb_table.string(), wider, {});
    EXPECT_TRUE(PREUZMI_SA_USB("NALOZI.DBF"));
    EXPECT_EQ(bytes_of(data_ / "NALOZI.DBF"), bytes_of(usb_table));
    std::ofstream(usb_table, std::ios::binary | std::ios::trunc) << good;
}

// The three checks and the table held by another program each stop the take-back
// before anything is copied.
TEST_F(UsbArchiveTest, TakeBackRefusals)
{
    const std::string table = bytes_of(data_ / "RADNICI.DBF");
    // No drive letter.
    write_osnovka_ini("");
    EXPECT_FALSE(PREUZMI_SA_USB("RADNICI.DBF"));
    EXPECT_EQ(boxes_titled("NE POSTOJI DRAJV-FOLDER:"),
              (std::vector<std::string>{"NE POSTOJI USB DRAJV ZA PREUZIMANJE PODATAKA\n" + std::string(29, ' ')
                                        + ":\\KUPON1_ARHIVA\n"}));
    EXPECT_FALSE(fs::exists(data_ / ":"));

    // A drive without this computer's log: its folder is made, the log is missing.
    write_osnovka_ini("E");
    EXPECT_FALSE(PREUZMI_SA_USB("RADNICI.DBF"));
    EXPECT_TRUE(fs::is_directory(usb_ / "KUPON1_ARHIVA"));
    const std::string usb_log = "E:\\KUPON1_ARHIVA\\" + logfile_;
    EXPECT_EQ(boxes_titled("NE POSTOJI LOG FAJL:"),
              (std::vector<std::string>{"NE POSTOJI LOG FAJL SA OZNAKOM RAČUNARA:\n" + std::string(12, ' ') + usb_log
                                        + "\nNA DRAJVU U FOLDERU:\n" + std::string(12, ' ')
                                        + "E:\\KUPON1_ARHIVA\nNE MOŽE SE IZVRŠITI PREUZIMANJE PODATAKA\n"}));

    // The log but not the table.
    POSALJI_NA_USB();
    fs::remove(usb_ / "KUPON1_ARHIVA" / "RADNICI.DBF");
    EXPECT_FALSE(PREUZMI_SA_USB("RADNICI.DBF"));
    EXPECT_EQ(boxes_titled("NE POSTOJI DRAJV-FOLDER:").back(),
              "NE POSTOJI DATABSE FAJL SA PODACIMA\n" + std::string(10, ' ') + "E:\\KUPON1_ARHIVA\\RADNICI.DBF\n");
    EXPECT_FALSE(PREUZMI_SA_USB("KUPON2.DBF")) << "only the time-stamped archive copies are there";

    // The table open in another program: the table-not-available notice, nothing copied.
    register_table((usb_ / "KUPON1_ARHIVA" / "RADNICI.DBF").string(), "RADNICI.DBF", {"NOVI"});
    fs::remove(hdd_ / "RADNICI.DBF");
    {
        shifts_test::OtherProgram other("RADNICI");
        ASSERT_TRUE(other.holding());
        EXPECT_FALSE(PREUZMI_SA_USB("RADNICI.DBF"));
    }
    EXPECT_EQ(notice_tables(), (std::vector<std::string>{"RADNICI.DBF"}));
    EXPECT_EQ(bytes_of(data_ / "RADNICI.DBF"), table);
    EXPECT_FALSE(fs::exists(hdd_ / "RADNICI.DBF"));
    EXPECT_EQ(osnovka::proc().wait_depth, 0);
    EXPECT_EQ(rt::SELECT(), caller_);
}

} // namespace
} // namespace exchange_test
