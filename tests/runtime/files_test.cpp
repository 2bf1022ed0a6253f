#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <optional>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/error.h"
#include "runtime/filelock.h"
#include "runtime/files.h"
#include "runtime/text.h"
#include "support/ends_in_time.h"
#include "test_dbf_support.h"

namespace fs = std::filesystem;

namespace {

using dbf_test::read_file;
using dbf_test::write_file;

// A fresh folder per test, entered as the current folder; left again afterwards.
class FilesTest : public dbf_test::TableTest {
protected:
    std::size_t entries() const
    {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }
};

// Holds a file open as a table does (the shared-open lock); released on destruction.
struct HeldFile {
    explicit HeldFile(const fs::path& p) : fd(::open(p.c_str(), O_RDWR)) { EXPECT_TRUE(rt::lock_share(fd, false)); }
    ~HeldFile() { ::close(fd); }
    int fd;
};

TEST_F(FilesTest, FindsNamesWithoutRegardToCase)
{
    write_file(dir_ / "KUPON1.DBF", "x");
    write_file(dir_ / "kupon2.xxx", "x");
    write_file(dir_ / "adm", "x");
    fs::create_directories(dir_ / "Firme" / "FIRMA-01");
    write_file(dir_ / "Firme" / "FIRMA-01" / "Smena.Dbf", "x");
    write_file(dir_ / "DVA.TXT", "x");
    write_file(dir_ / "Dva.txt", "x");
    write_file(dir_ / "ČAČAK.DBF", "x");
    const fs::path firma = dir_ / "Firme" / "FIRMA-01";
    struct Case {
        std::string name, ext;
        fs::path expected;
    };
    const Case cases[] = {
        {"kupon1", ".DBF", dir_ / "KUPON1.DBF"},
        {"Kupon1.dbf", "", dir_ / "KUPON1.DBF"},
        {"KUPON1    ", ".DBF", dir_ / "KUPON1.DBF"},          // padded names are trimmed
        {"KUPON2.XXX", ".DBF", dir_ / "kupon2.xxx"},          // its own extension stays
        {"ADM", "", dir_ / "adm"},
        {"firme/firma-01/SMENA", ".DBF", dir_ / "Firme" / "FIRMA-01" / "Smena.Dbf"},
        {"FIRME\\Firma-01\\smena.dbf", "", dir_ / "Firme" / "FIRMA-01" / "Smena.Dbf"},
        {(dir_ / "FIRME" / "firma-01" / "smena.DBF").string(), "", dir_ / "Firme" / "FIRMA-01" / "Smena.Dbf"},
        {"novi", ".NTX", dir_ / "novi.NTX"},                  // missing: the name as it will be created
        {".skriven", ".DBF", dir_ / ".skriven.DBF"},          // a leading dot is no extension
        {"kraj.", ".DBF", dir_ / "kraj."},                    // a trailing one is
        {"FIRME/NOVA/x.dbf", "", dir_ / "Firme" / "NOVA" / "x.dbf"},
        // Found as written, differing in the name or in a folder only, new names in a
        // folder as written or of another case, and the odd forms (dots, doubled and
        // trailing separators, a file taken for a folder).
        {"Firme/FIRMA-01/Smena.Dbf", "", firma / "Smena.Dbf"},
        {(firma / "Smena.Dbf").string(), "", firma / "Smena.Dbf"},
        {"Firme/FIRMA-01/SMENA.DBF", "", firma / "Smena.Dbf"},
        {(firma / "smena").string(), ".DBF", firma / "Smena.Dbf"},
        {"FIRME/FIRMA-01/Smena.Dbf", "", firma / "Smena.Dbf"},
        {"Firme/FIRMA-01/NOVA.DBF", "", firma / "NOVA.DBF"},
        {"firme/firma-01/NOVA", ".DBF", firma / "NOVA.DBF"},
        {(firma / "NOVA.DBF").string(), "", firma / "NOVA.DBF"},
        {"dva.txt", "", dir_ / "DVA.TXT"},                     // two candidates: the first by name
        {"Dva.txt", "", dir_ / "Dva.txt"},                     // the one written exactly wins
        {"čačak", ".dbf", dir_ / "ČAČAK.DBF"},
        {"cacak.dbf", "", dir_ / "cacak.dbf"},
        {"./kupon1.dbf", "", dir_ / "KUPON1.DBF"},
        {"Firme/../kupon1", ".DBF", dir_ / "KUPON1.DBF"},
        {"firme/FIRMA-01/", "", firma},
        {"Firme/FIRMA-01/", "", firma},
        {"Firme//FIRMA-01//Smena.Dbf", "", firma / "Smena.Dbf"},
        {"Firme/FIRMA-01/..", "", dir_ / "Firme"},
        {"firme/..", "", dir_},
        {"KUPON1.DBF/x", "", dir_ / "KUPON1.DBF" / "x"},
        {"kupon1.dbf/x", "", dir_ / "KUPON1.DBF" / "x"},
    };
    const auto normal = [](const fs::path& p) {   // "a/b/.." and "a/" name the folder "a"
        const fs::path n = p.lexically_normal();
        return n.has_filename() ? n : n.parent_path();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path p = rt::resolve_path(c.name, c.ext);
        EXPECT_EQ(normal(fs::absolute(p)), normal(c.expected));
    }
    EXPECT_TRUE(rt::FILE_EXISTS("kupon1", ".DBF"));
    EXPECT_TRUE(rt::FILE_EXISTS("ADM"));
    EXPECT_FALSE(rt::FILE_EXISTS("ADSNO"));
    EXPECT_FALSE(rt::FILE_EXISTS("kupon1"));   // no default extension asked
}

TEST_F(FilesTest, UnmappedWindowsPathsAreUnreachable)
{
    for (const std::string name : {"\\\\R7\\KUPON\\FIRME\\X.DBF", "C:\\KUPON1_ARHIVA", "c:/x", "//srv/share"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(rt::resolve_path(name).empty());
        EXPECT_FALSE(rt::FILE_EXISTS(name));
        EXPECT_FALSE(rt::FOLDER_CREATE(name));
        EXPECT_FALSE(rt::MEMOWRIT(name + "/a.txt", "x"));
        EXPECT_FALSE(rt::last_error().empty());
    }
    EXPECT_EQ(entries(), 0u);   // nothing was created locally
    EXPECT_FALSE(fs::exists("/R7"));
}

TEST_F(FilesTest, EraseRenameAndFolders)
{
    write_file(dir_ / "A.TXT", "a");
    write_file(dir_ / "B.TXT", "b");
    EXPECT_TRUE(rt::FERASE("a.txt"));
    EXPECT_FALSE(fs::exists(dir_ / "A.TXT"));
    EXPECT_FALSE(rt::FERASE("a.txt"));
    EXPECT_FALSE(rt::FRENAME("b.txt", "B.TXT"));   // the target exists (the same file)
    EXPECT_TRUE(rt::FRENAME("b.txt", "C.TXT"));
    EXPECT_EQ(read_file(dir_ / "C.TXT"), "b");
    write_file(dir_ / "D.TXT", "d");
    EXPECT_FALSE(rt::FRENAME("c.txt", "d.txt"));   // never replaces an existing file
    EXPECT_EQ(read_file(dir_ / "D.TXT"), "d");

    EXPECT_FALSE(rt::FOLDER_EXISTS("x/y/z"));
    EXPECT_TRUE(rt::FOLDER_CREATE("x/y/z"));
    EXPECT_TRUE(rt::FOLDER_CREATE("X/Y/Z"));       // exists already (other case)
    EXPECT_TRUE(rt::FOLDER_EXISTS("X/y/Z"));
    EXPECT_FALSE(rt::FOLDER_EXISTS("d.txt"));      // a file is no folder
    EXPECT_FALSE(rt::FOLDER_CREATE("d.txt/sub"));
    EXPECT_FALSE(rt::FERASE("x"));                 // a folder is not erased as a file
}

TEST_F(FilesTest, HeldTablesAreNeverErasedReplacedOrRenamed)
{
    write_file(dir_ / "KUPON2.DBF", "table");
    write_file(dir_ / "OTHER.DBF", "other");
    HeldFile held(dir_ / "KUPON2.DBF");
    EXPECT_FALSE(rt::FERASE("kupon2.dbf"));
    EXPECT_NE(rt::last_error().find("KUPON2.DBF"), std::string::npos);
    EXPECT_EQ(rt::FILE_COPY("other.dbf", "kupon2.dbf"), 0u);
    EXPECT_FALSE(rt::MEMOWRIT("KUPON2.DBF", "x"));
    EXPECT_FALSE(rt::FRENAME("kupon2.dbf", "moved.dbf"));
    EXPECT_EQ(read_file(dir_ / "KUPON2.DBF"), "table");
    EXPECT_EQ(entries(), 2u);   // no temporary left behind
}

TEST_F(FilesTest, CopyReplacesTheTargetWholeOrNotAtAll)
{
    write_file(dir_ / "SRC.DBF", std::string(300000, 'x'));
    write_file(dir_ / "DST.DBF", "OLD");
    EXPECT_EQ(rt::FILE_COPY("src.dbf", "dst.dbf"), 300000u);
    EXPECT_EQ(read_file(dir_ / "DST.DBF"), std::string(300000, 'x'));

    write_file(dir_ / "DST.DBF", "OLD");
    EXPECT_EQ(rt::FILE_COPY("missing.dbf", "dst.dbf"), 0u);       // a missing source
    EXPECT_EQ(rt::FILE_COPY(dir_.string(), "dst.dbf"), 0u);       // a folder as source
    EXPECT_EQ(read_file(dir_ / "DST.DBF"), "OLD");
    EXPECT_EQ(rt::FILE_COPY("src.dbf", "nofolder/dst.dbf"), 0u);  // a missing target folder
    fs::create_directory(dir_ / "SUB");
    EXPECT_EQ(rt::FILE_COPY("src.dbf", "sub"), 0u);               // a folder as target
    EXPECT_EQ(entries(), 3u);                                     // no temporary left behind
    EXPECT_TRUE(fs::is_empty(dir_ / "SUB"));

    EXPECT_EQ(rt::FILE_COPY("src.dbf", "sub/new.dbf"), 300000u);  // a new target
}

// The plain copy takes only a regular file: a link is refused without being followed (its
// target is not read), a pipe without stalling the open; the old target stays. The copy gets
// no set-id bit and no write right for the group or others.
TEST_F(FilesTest, PlainCopyRefusesLinksAndDropsOpenRights)
{
    write_file(dir_ / "PRIVATE", "secret");
    fs::permissions(dir_ / "PRIVATE", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_directory(dir_ / "FOLDER");
    fs::create_symlink(dir_ / "PRIVATE", dir_ / "LINK.DBF");
    fs::create_symlink(dir_ / "FOLDER", dir_ / "FOLDERLINK.DBF");
    fs::create_symlink(dir_ / "NONE", dir_ / "DANGLING.DBF");
    ASSERT_EQ(::mkfifo((dir_ / "PIPE.DBF").c_str(), 0666), 0);
    for (const char* source : {"LINK.DBF", "FOLDERLINK.DBF", "DANGLING.DBF", "PIPE.DBF", "FOLDER", "NONE.DBF"}) {
        write_file(dir_ / "DST.DBF", "OLD");
        EXPECT_EQ(rt::FILE_COPY_PLAIN(source, "DST.DBF"), 0u) << source;
        EXPECT_EQ(read_file(dir_ / "DST.DBF"), "OLD") << source;
        EXPECT_FALSE(rt::last_error().empty()) << source;
    }
    EXPECT_NE(rt::last_error().find("NONE.DBF"), std::string::npos) << rt::last_error();

    const struct {
        unsigned source, copy;
    } rights[] = {{02777, 0755}, {04755, 0755}, {0666, 0644}, {0600, 0600}, {0770, 0750}, {0444, 0444}};
    for (const auto& r : rights) {
        write_file(dir_ / "SRC.DBF", "bytes");
        ASSERT_EQ(::chmod((dir_ / "SRC.DBF").c_str(), r.source), 0);
        EXPECT_EQ(rt::FILE_COPY_PLAIN("SRC.DBF", "COPY.DBF"), 5u) << std::oct << r.source;
        EXPECT_EQ(read_file(dir_ / "COPY.DBF"), "bytes");
        EXPECT_EQ(static_cast<unsigned>(fs::status(dir_ / "COPY.DBF").permissions()), r.copy)
            << std::oct << r.source;
        fs::remove(dir_ / "SRC.DBF");
    }
    EXPECT_EQ(entries(), 8u);   // the planted files and the copies, no temporary left behind
}

// A second name replaces its target like a copy, shows the same bytes, and stays when the
// first name goes; it is refused in the cases a copy is, leaving the target as it was.
TEST_F(FilesTest, ASecondNameReplacesTheTargetAndOutlivesTheFirst)
{
    write_file(dir_ / "KUPON2_20261214.DBF", "archive");
    write_file(dir_ / "KUPON2COPY.DBF", "OLD");
    ASSERT_TRUE(rt::FILE_LINK("kupon2_20261214.dbf", "kupon2copy.dbf"));
    EXPECT_EQ(read_file(dir_ / "KUPON2COPY.DBF"), "archive");
    EXPECT_EQ(entries(), 2u);   // no temporary left behind
    ASSERT_TRUE(rt::FERASE("KUPON2COPY.DBF"));
    EXPECT_EQ(read_file(dir_ / "KUPON2_20261214.DBF"), "archive");

    write_file(dir_ / "KUPON2COPY.DBF", "OLD");
    EXPECT_FALSE(rt::FILE_LINK("missing.dbf", "kupon2copy.dbf"));
    EXPECT_NE(rt::last_error().find("missing.dbf"), std::string::npos);
    {
        HeldFile held(dir_ / "KUPON2COPY.DBF");
        EXPECT_FALSE(rt::FILE_LINK("kupon2_20261214.dbf", "kupon2copy.dbf"));
    }
    EXPECT_FALSE(rt::FILE_LINK("kupon2_20261214.dbf", "nofolder/x.dbf"));
    EXPECT_EQ(read_file(dir_ / "KUPON2COPY.DBF"), "OLD");
    EXPECT_EQ(entries(), 2u);
}

// A swap never leaves the target's name missing: while it checks that the old file was not
// written, the old file is there under both names. Refused or failed, the target stays.
TEST_F(FilesTest, ASwapKeepsTheTargetsNameThroughout)
{
    write_file(dir_ / "KUPON2.DBF", "old year");
    write_file(dir_ / "KUPON2.GEN", "new year");
    write_file(dir_ / "KUPON2COPY.DBF", "older");
    bool seen = false;
    ASSERT_TRUE(rt::FILE_SWAP("KUPON2.GEN", "kupon2.dbf", "KUPON2COPY.DBF", [&] {
        seen = true;
        EXPECT_EQ(read_file(dir_ / "KUPON2.DBF"), "old year");
        EXPECT_EQ(read_file(dir_ / "KUPON2COPY.DBF"), "old year");
        return true;
    }));
    EXPECT_TRUE(seen);
    EXPECT_EQ(read_file(dir_ / "KUPON2.DBF"), "new year");
    EXPECT_EQ(read_file(dir_ / "KUPON2COPY.DBF"), "old year");
    EXPECT_EQ(entries(), 2u);   // the fresh name is gone, no temporary left behind

    struct Refusal {
        const char* what;
        bool changed;    // the check finds the old file written
        bool held;       // another program has the old file open
    };
    for (const Refusal& r : {Refusal{"written meanwhile", true, false}, Refusal{"held open", false, true}}) {
        SCOPED_TRACE(r.what);
        write_file(dir_ / "KUPON2.GEN", "newer year");
        std::unique_ptr<HeldFile> held = r.held ? std::make_unique<HeldFile>(dir_ / "KUPON2.DBF") : nullptr;
        EXPECT_FALSE(rt::FILE_SWAP("KUPON2.GEN", "KUPON2.DBF", "KUPON2COPY.DBF", [&] { return !r.changed; }));
        held.reset();
        EXPECT_EQ(read_file(dir_ / "KUPON2.DBF"), "new year");
        EXPECT_EQ(read_file(dir_ / "KUPON2.GEN"), "newer year");
        EXPECT_EQ(read_file(dir_ / "KUPON2COPY.DBF"), "old year");
        EXPECT_EQ(entries(), 3u);
        fs::remove(dir_ / "KUPON2.GEN");
    }

    // Without an old table the fresh one simply takes the name.
    write_file(dir_ / "SMENA.NEW", "shift");
    ASSERT_TRUE(rt::FILE_SWAP("SMENA.NEW", "SMENA.DBF", "SMENA.OLD"));
    EXPECT_EQ(read_file(dir_ / "SMENA.DBF"), "shift");
    EXPECT_FALSE(fs::exists(dir_ / "SMENA.OLD"));
}

// A swap whose last step, the fresh file's rename to the target's name, fails (the fresh file
// taken away at that very moment) leaves the target and the copy kept earlier byte for byte as
// they were, under their own names alone, with nothing beside them; so does one whose check
// refuses it. Once the fresh file can take the name, the old target is the copy.
TEST_F(FilesTest, ASwapWhoseRenameFailsLeavesTheTargetAndTheKeptCopyAsTheyWere)
{
    const struct {
        const char* name;
        bool copy_before;   // a copy kept earlier stands at keep_as
        bool refused;       // the check refuses the swap (else the rename fails)
    } cases[] = {
        {"rename fails, older copy", true, false},
        {"rename fails, no copy yet", false, false},
        {"refused by the check, older copy", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const fs::directory_entry& e : fs::directory_iterator(dir_))
            fs::remove(e.path());
        write_file(dir_ / "KUPON2.DBF", "old year");
        write_file(dir_ / "KUPON2.GEN", "new year");
        if (c.copy_before)
            write_file(dir_ / "KUPON2COPY.DBF", "older year");
        bool asked = false;
        EXPECT_FALSE(rt::FILE_SWAP("KUPON2.GEN", "KUPON2.DBF", "KUPON2COPY.DBF", [&] {
            asked = true;
            EXPECT_EQ(read_file(dir_ / "KUPON2COPY.DBF"), "old year");
            if (c.refused)
                return false;
            fs::rename(dir_ / "KUPON2.GEN", dir_ / "away.gen");
            return true;
        }));
        EXPECT_TRUE(asked);
        EXPECT_FALSE(rt::last_error().empty());
        EXPECT_EQ(read_file(dir_ / "KUPON2.DBF"), "old year");
        struct stat st {};
        ASSERT_EQ(::lstat("KUPON2.DBF", &st), 0);
        EXPECT_EQ(st.st_nlink, 1u);
        if (c.copy_before) {
            EXPECT_EQ(read_file(dir_ / "KUPON2COPY.DBF"), "older year");
            ASSERT_EQ(::lstat("KUPON2COPY.DBF", &st), 0);
            EXPECT_EQ(st.st_nlink, 1u);
        } else {
            EXPECT_FALSE(fs::exists(dir_ / "KUPON2COPY.DBF"));
        }
        EXPECT_FALSE(rt::KEPT_EARLIER_STANDS("KUPON2COPY.DBF"));
        EXPECT_EQ(entries(), 2u + c.copy_before);

        if (!c.refused)
            fs::rename(dir_ / "away.gen", dir_ / "KUPON2.GEN");
        ASSERT_TRUE(rt::FILE_SWAP("KUPON2.GEN", "KUPON2.DBF", "KUPON2COPY.DBF")) << rt::last_error();
        EXPECT_EQ(read_file(dir_ / "KUPON2.DBF"), "new year");
        EXPECT_EQ(read_file(dir_ / "KUPON2COPY.DBF"), "old year");
        EXPECT_EQ(entries(), 2u);
    }
}

// A swap killed at any step leaves the copy kept earlier under a hidden name at most; a start
// that finds it settles it by what else stands: the swap's finish removes it, its undo puts it
// back at keep_as, and so does a settling where keep_as went missing. A FIFO at the hidden name
// is never taken for a kept copy.
TEST_F(FilesTest, TheCopyKeptEarlierIsSettledByWhatStandsBesideIt)
{
    const fs::path earlier = rt::kept_earlier_name(dir_ / "SMENA.OLD");
    EXPECT_EQ(earlier, dir_ / ".SMENA.OLD.prethodna");
    const struct {
        const char* name;
        std::function<void()> left;   // SMENA.DBF "old", SMENA.OLD "older" before the swap
        const char* target;           // SMENA.DBF after the settling
        const char* kept;             // SMENA.OLD after it
    } cases[] = {
        {"stopped right after the copy got its hidden name",
         [&] { ASSERT_EQ(::link("SMENA.OLD", earlier.c_str()), 0); }, "old", "older"},
        {"stopped after the copy was renamed aside (no second names)",
         [&] { fs::rename("SMENA.OLD", earlier); }, "old", "older"},
        {"stopped after the rename, before the copy went",
         [&] {
             fs::rename("SMENA.OLD", earlier);
             fs::rename("SMENA.DBF", "SMENA.OLD");
             write_file(dir_ / "SMENA.DBF", "new");
         },
         "new", "old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const fs::directory_entry& e : fs::directory_iterator(dir_))
            fs::remove(e.path());
        write_file(dir_ / "SMENA.DBF", "old");
        write_file(dir_ / "SMENA.OLD", "older");
        c.left();
        EXPECT_TRUE(rt::KEPT_EARLIER_STANDS("SMENA.OLD"));
        ASSERT_TRUE(rt::SETTLE_KEPT_EARLIER("SMENA.DBF", "SMENA.OLD")) << rt::last_error();
        EXPECT_EQ(read_file(dir_ / "SMENA.DBF"), c.target);
        EXPECT_EQ(read_file(dir_ / "SMENA.OLD"), c.kept);
        EXPECT_FALSE(fs::exists(earlier));
        EXPECT_EQ(entries(), 2u);
    }

    // Stopped before its rename: the old table under both names, the copy aside. Settling leaves
    // it to the swap's finish or undo; the undo puts the copy back in one step.
    for (const fs::directory_entry& e : fs::directory_iterator(dir_))
        fs::remove(e.path());
    write_file(dir_ / "SMENA.DBF", "old");
    write_file(earlier, "older");
    ASSERT_EQ(::link("SMENA.DBF", "SMENA.OLD"), 0);
    ASSERT_TRUE(rt::SETTLE_KEPT_EARLIER("SMENA.DBF", "SMENA.OLD"));
    EXPECT_TRUE(fs::exists(earlier));
    ASSERT_TRUE(rt::PUT_BACK_KEPT_EARLIER("SMENA.OLD")) << rt::last_error();
    EXPECT_EQ(read_file(dir_ / "SMENA.OLD"), "older");
    EXPECT_EQ(fs::hard_link_count(dir_ / "SMENA.DBF"), 1u);
    EXPECT_EQ(entries(), 2u);

    ASSERT_EQ(::mkfifo(earlier.c_str(), 0600), 0);
    EXPECT_FALSE(rt::SETTLE_KEPT_EARLIER("SMENA.DBF", "SMENA.OLD"));
    EXPECT_NE(rt::last_error().find("FIFO"), std::string::npos) << rt::last_error();
    EXPECT_EQ(read_file(dir_ / "SMENA.OLD"), "older");
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(earlier)));
}

// A text read line by line never waits on what stands at its name and never follows a link
// there: a FIFO, a link (to /dev/zero, to a text), a folder are refused at once, the error naming
// what stands there. A small file at a fixed name is refused also with a second name or past its
// size. Each read runs in a child, so a read that waits fails the test rather than hanging it.
TEST_F(FilesTest, ReadingLinesRefusesWhatIsNoRegularFileWithoutWaiting)
{
    write_file(dir_ / "TEXT.TXT", "prvi\r\ndrugi\r\n");
    const struct {
        const char* name;
        std::function<void()> plant;   // at PLAN.TXT
        bool small;                    // read as a small file at a fixed name
        const char* said;              // in the error; "" when it is read
    } cases[] = {
        {"FIFO", [] { ASSERT_EQ(::mkfifo("PLAN.TXT", 0600), 0); }, false, "FIFO (imenovana cev)"},
        {"FIFO, small", [] { ASSERT_EQ(::mkfifo("PLAN.TXT", 0600), 0); }, true, "FIFO (imenovana cev)"},
        {"link to /dev/zero", [] { fs::create_symlink("/dev/zero", "PLAN.TXT"); }, false, "simbolička veza"},
        {"link to /dev/zero, small", [] { fs::create_symlink("/dev/zero", "PLAN.TXT"); }, true, "simbolička veza"},
        {"link to a text", [] { fs::create_symlink("TEXT.TXT", "PLAN.TXT"); }, false, "simbolička veza"},
        {"folder", [] { fs::create_directory("PLAN.TXT"); }, true, "folder"},
        {"second name, small", [] { fs::create_hard_link("TEXT.TXT", "PLAN.TXT"); }, true, "IMA 2 IMENA"},
        {"second name", [] { fs::create_hard_link("TEXT.TXT", "PLAN.TXT"); }, false, ""},
        {"too large, small", [&] { write_file(dir_ / "PLAN.TXT", std::string(rt::kSmallFileMost + 1, 'x')); }, true,
         "PREVELIKA"},
        {"at the size, small", [&] { write_file(dir_ / "PLAN.TXT", std::string(rt::kSmallFileMost, 'x')); }, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_ / "PLAN.TXT");
        c.plant();
        const std::optional<std::string> answer = test_support::answer_in_child([&] {
            std::vector<std::string> lines;
            const bool read = c.small ? rt::READ_SMALL_LINES("plan.txt", lines) : rt::READ_LINES("plan.txt", lines);
            return read ? "read " + std::to_string(lines.size()) : "refused " + rt::last_error();
        });
        ASSERT_TRUE(answer.has_value()) << "the read waited or died";
        if (*c.said) {
            EXPECT_TRUE(answer->starts_with("refused ")) << *answer;
            EXPECT_NE(answer->find(c.said), std::string::npos) << *answer;
            EXPECT_NE(answer->find("PLAN.TXT"), std::string::npos) << *answer;
        } else {
            EXPECT_TRUE(answer->starts_with("read ")) << *answer;
        }
    }
    EXPECT_EQ(read_file(dir_ / "TEXT.TXT"), "prvi\r\ndrugi\r\n");
}

// Whether a file is held is asked of a regular file alone: a FIFO at the name is not waited
// on, nor held, a link never followed.
TEST_F(FilesTest, HeldIsAskedOfRegularFilesAlone)
{
    write_file(dir_ / "KUPON2.DBF", "table");
    HeldFile held(dir_ / "KUPON2.DBF");
    fs::create_symlink(dir_ / "KUPON2.DBF", "LINK.DBF");
    ASSERT_EQ(::mkfifo("PIPE.DBF", 0600), 0);
    EXPECT_TRUE(rt::file_is_held("KUPON2.DBF"));
    EXPECT_FALSE(rt::file_is_held("LINK.DBF"));
    const std::optional<std::string> answer = test_support::answer_in_child([] {
        return std::string(rt::file_is_held("PIPE.DBF") || rt::file_held_exclusive("PIPE.DBF") ? "held" : "free");
    });
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, "free");
    bool busy = true;
    EXPECT_EQ(rt::hold_file("PIPE.DBF", busy), -1);
    EXPECT_FALSE(busy);
}

// Copies go by the system's own copy in chunks of several megabytes: a file of a few chunks,
// none alike, arrives byte for byte.
TEST_F(FilesTest, CopyOfAFileOfSeveralChunksIsWhole)
{
    std::string big(19u << 20, '\0');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>((i * 2654435761u) >> 13);
    write_file(dir_ / "KUPON2.DBF", big);
    EXPECT_EQ(rt::FILE_COPY("KUPON2.DBF", "KUPON2COPY.DBF"), big.size());
    EXPECT_TRUE(read_file(dir_ / "KUPON2COPY.DBF") == big);
}

// Tables written in the process's private temporary folder are scratch; everywhere else,
// including a folder whose name only starts like it, they are data.
TEST_F(FilesTest, OnlyFilesInsideTheScratchFolderAreScratch)
{
    fs::create_directories(dir_ / "kupon-ab12" / "inner");
    fs::create_directories(dir_ / "kupon-ab123");
    fs::create_directories(dir_ / "data");
    fs::create_directory_symlink(dir_ / "data", dir_ / "kupon-ab12" / "to-data");
    fs::create_directory_symlink(dir_ / "kupon-ab12", dir_ / "to-scratch");
    EXPECT_FALSE(rt::in_scratch_folder(dir_ / "kupon-ab12" / "LD1.DBF"));   // none set yet
    rt::set_scratch_folder(dir_ / "kupon-ab12");
    const struct {
        fs::path file;
        bool scratch;
    } cases[] = {
        {dir_ / "kupon-ab12" / "LD1.DBF", true},
        {dir_ / "kupon-ab12" / "inner" / "X.DBF", true},
        {"kupon-ab12/LI2.DBF", true},   // relative to the current folder
        {dir_ / "data" / ".." / "kupon-ab12" / "T.DBF", true},
        {dir_ / "kupon-ab123" / "LD1.DBF", false},
        {dir_ / "data" / "KUPON1.DBF", false},
        {dir_ / "kupon-ab12" / ".." / "data" / "KUPON1.DBF", false},
        {"KUPON1.DBF", false},
        {dir_ / "kupon-ab12" / "to-data" / "KUPON1.DBF", false},   // a link out of it
        {dir_ / "to-scratch" / "LD1.DBF", true},                   // a link into it
        {dir_ / "kupon-ab12" / "." / "LD1.DBF", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rt::in_scratch_folder(c.file), c.scratch) << c.file;

    // A table made there is whole all the same.
    ASSERT_TRUE(rt::DBCREATE((dir_ / "kupon-ab12" / "LD1.DBF").string(), dbf_test::small_structure()));
    ASSERT_TRUE(rt::USE((dir_ / "kupon-ab12" / "LD1.DBF").string(), {.alias = "LD", .shared = false}));
    ASSERT_TRUE(rt::DBAPPEND());
    rt::FIELDPUT("NAZIV_", "R1");
    ASSERT_TRUE(rt::ZAP());
    EXPECT_EQ(rt::RECCOUNT(), 0u);
    rt::DBCLOSEAREA();

    // Tables and indexes made there anew or over an old file: whole, and nothing else is
    // left beside them.
    const std::string ld2 = (dir_ / "kupon-ab12" / "LD2").string();
    const std::string li2 = (dir_ / "kupon-ab12" / "LI2").string();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(rt::DBCREATE(ld2, dbf_test::small_structure())) << rt::last_error();
        ASSERT_TRUE(rt::USE(ld2, {.alias = "LD", .shared = false}));
        EXPECT_EQ(rt::RECCOUNT(), 0u);
        for (const char* name : {"R2", "R1", "R3"}) {
            ASSERT_TRUE(rt::DBAPPEND());
            rt::FIELDPUT("NAZIV_", std::string(name));
        }
        ASSERT_TRUE(rt::INDEX_ON("NAZIV_", li2)) << rt::last_error();
        std::vector<std::uint32_t> order;
        for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP())
            order.push_back(rt::RECNO());
        EXPECT_EQ(order, (std::vector<std::uint32_t>{2, 1, 3}));
        rt::DBCLOSEAREA();
    }
    // An index of several levels made there is read from what was written, and walks and
    // seeks like any other.
    const std::string ld3 = (dir_ / "kupon-ab12" / "LD3").string();
    ASSERT_TRUE(rt::DBCREATE(ld3, dbf_test::small_structure()));
    ASSERT_TRUE(rt::USE(ld3, {.alias = "LD", .shared = false}));
    for (int i = 0; i < 3000; ++i) {
        ASSERT_TRUE(rt::DBAPPEND());
        rt::FIELDPUT("NAZIV_", rt::STRZERO((i * 7919) % 3000, 5));
    }
    ASSERT_TRUE(rt::INDEX_ON("NAZIV_", (dir_ / "kupon-ab12" / "LI3").string())) << rt::last_error();
    std::string previous;
    std::size_t walked = 0;
    for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP(), ++walked) {
        const std::string now = rt::as_text(rt::FIELDGET("NAZIV_"));
        EXPECT_LT(previous, now);
        previous = now;
    }
    EXPECT_EQ(walked, 3000u);
    EXPECT_TRUE(rt::DBSEEK(std::string("01234")));
    EXPECT_EQ(rt::TRIM(rt::as_text(rt::FIELDGET("NAZIV_"))), "01234");
    rt::DBCLOSEAREA();

    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir_ / "kupon-ab12"))
        if (e.is_regular_file())
            left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"LD1.DBF", "LD2.DBF", "LD3.DBF", "LI2.NTX", "LI3.NTX"}));

    rt::set_scratch_folder({});
    EXPECT_FALSE(rt::in_scratch_folder(dir_ / "kupon-ab12" / "LD1.DBF"));
}

// A stem just seen unused in the scratch folder spares the first look-up of a new name of
// it the reading of the folder; every later look-up, and every other name, finds a file
// of another case as always.
TEST_F(FilesTest, AStemSeenUnusedIsTakenAsNewOnlyOnce)
{
    const fs::path scratch = dir_ / "kupon-cd34";
    fs::create_directories(scratch);
    rt::set_scratch_folder(scratch);
    const fs::path folder(fs::weakly_canonical(scratch));

    rt::note_unused_scratch_stem(folder / "LD7");
    EXPECT_EQ(rt::resolve_path((folder / "LD7.DBF").string()), folder / "LD7.DBF");
    write_file(folder / "ld7.dbf", "x");
    EXPECT_EQ(rt::resolve_path((folder / "LD7.DBF").string()), folder / "ld7.dbf");   // the note is used up

    write_file(folder / "li8.ntx", "x");
    EXPECT_EQ(rt::resolve_path((folder / "LI8.NTX").string()), folder / "li8.ntx");   // not noted
    fs::create_directories(dir_ / "data");
    write_file(dir_ / "data" / "tx9.txt", "x");
    rt::note_unused_scratch_stem(dir_ / "data" / "TX9");   // outside the scratch folder: no note
    EXPECT_EQ(rt::resolve_path((dir_ / "data" / "TX9.TXT").string()), dir_ / "data" / "tx9.txt");

    rt::set_scratch_folder({});
}

TEST_F(FilesTest, DirectoryListsOrdinaryFilesByMask)
{
    write_file(dir_ / "A.DBF", "12345");
    write_file(dir_ / "b.dbf", "1");
    write_file(dir_ / "C.NTX", "1");
    write_file(dir_ / ".hidden.dbf", "1");
    fs::create_directory(dir_ / "X.DBF");
    std::vector<std::string> names;
    for (const rt::DirEntry& e : rt::DIRECTORY("*.DBF"))
        names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"A.DBF", "b.dbf"}));
    const auto listed = rt::DIRECTORY((dir_ / "a.*").string());
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].size, 5u);
    EXPECT_FALSE(listed[0].date.empty());
    EXPECT_EQ(listed[0].time.size(), 8u);
    EXPECT_EQ(rt::DIRECTORY("*.*").size(), 3u);
    EXPECT_EQ(rt::DIRECTORY("?.NTX").size(), 1u);
    EXPECT_TRUE(rt::DIRECTORY("nofolder/*.DBF").empty());
}

TEST_F(FilesTest, TextFilesAreCodePage1250OnDisk)
{
    const std::string text = "ŽICA ČELIČNA\r\nšđčćž\r\n";
    ASSERT_TRUE(rt::MEMOWRIT("T.TXT", text));
    EXPECT_EQ(read_file(dir_ / "T.TXT"), "\x8EICA \xC8\x45LI\xC8NA\r\n\x9A\xF0\xE8\xE6\x9E\r\n");
    EXPECT_EQ(rt::MEMOREAD("t.txt"), text);
    EXPECT_EQ(rt::MEMOREAD("missing.txt"), "");
    EXPECT_NE(rt::last_error().find("missing.txt"), std::string::npos);

    write_file(dir_ / "L.TXT", "prvi\r\n\x8A" "est\nsedam\rosam");
    std::vector<std::string> lines;
    ASSERT_TRUE(rt::READ_LINES("l.txt", lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"prvi", "Šest", "sedam", "osam"}));
    EXPECT_FALSE(rt::READ_LINES("missing.txt", lines));
    ASSERT_TRUE(rt::WRITE_LINES("W.TXT", {"Đ", "", "z"}));
    EXPECT_EQ(read_file(dir_ / "W.TXT"), "\xD0\r\n\r\nz\r\n");
}

TEST(Files, RunningProgramPath)
{
    EXPECT_EQ(rt::EXE_PATH().filename(), "test_runtime");
    EXPECT_TRUE(rt::EXE_PATH().is_absolute());
    EXPECT_EQ(rt::EXE_FOLDER(), rt::EXE_PATH().parent_path());
}

} // namespace

namespace {

// The id of a process that has ended (and been reaped).
pid_t ended_process()
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

// Runs `copy` in a child whose files cannot grow past `limit` bytes: the system kills it
// (SIGXFSZ) in the middle of the write, as a kill would. true when it was so killed.
bool killed_while_writing(rlim_t limit, const std::function<void()>& copy)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        rlimit small{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &small);
        copy();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
}

} // namespace

// What writers of a file leave beside it when they are killed: removed for that file (or the
// whole folder) once their process is gone; a temporary of a running process, a held one,
// another file's and names of another form stay.
TEST_F(FilesTest, TemporariesOfWritersThatAreGoneAreRemoved)
{
    const std::string gone = std::to_string(ended_process());
    const std::string alive = std::to_string(::getpid());
    struct Case {
        std::string name;
        bool of_file;    // removed by REMOVE_LEFT_TEMPORARIES("KUPON1.DBF")
        bool of_folder;  // removed by REMOVE_LEFT_TEMPORARIES_IN(folder)
    };
    const Case cases[] = {
        {".KUPON1.DBF." + gone + ".tmp", true, true},             // a table rewritten in place
        {".kupon1.dbf." + gone + ".0.tmp", true, true},           // a copy, name without regard to case
        {".KUPON1.DBF." + gone + ".3", true, true},               // a second name on its way
        {".KUPON1.DBF.prenos-" + gone, true, true},               // the transfer program's copy
        {"..KUPON1.DBF.prenos-" + gone + "." + gone + ".0.tmp", true, true},   // its partial copy
        {".KUPON1.DBF." + alive + ".tmp", false, false},          // still being written
        {".KUPON1.DBF." + alive + ".0.tmp", false, false},
        {"..KUPON1.DBF.prenos-" + alive + "." + alive + ".0.tmp", false, false},
        {".KUPON2.DBF." + gone + ".tmp", false, true},            // another file's
        {".KUPON1.DBF.abc.tmp", false, false},                    // no process id
        {"KUPON1.DBF." + gone + ".tmp", false, false},            // not hidden
        {".KUPON1.DBF", false, false},
        {"KUPON1.DBF", false, false},
        {".KUPON1.DBF.OLD." + gone + ".tmp", false, true},        // of KUPON1.DBF.OLD
    };
    for (const Case& c : cases)
        write_file(dir_ / c.name, "partial");
    const std::string held_name = ".KUPON1.DBF." + gone + ".7.tmp";
    write_file(dir_ / held_name, "partial");
    fs::create_symlink(dir_ / "KUPON1.DBF", dir_ / (".KUPON1.DBF." + gone + ".9.tmp"));
    {
        HeldFile held(dir_ / held_name);
        EXPECT_EQ(rt::REMOVE_LEFT_TEMPORARIES("kupon1.dbf"), 5);
        for (const Case& c : cases)
            EXPECT_EQ(fs::exists(dir_ / c.name), !c.of_file) << c.name;
        EXPECT_TRUE(fs::exists(dir_ / held_name));
        EXPECT_TRUE(fs::is_symlink(dir_ / (".KUPON1.DBF." + gone + ".9.tmp")));   // only plain files go
        EXPECT_EQ(rt::REMOVE_LEFT_TEMPORARIES_IN(dir_.string()), 2);
        for (const Case& c : cases)
            EXPECT_EQ(fs::exists(dir_ / c.name), !c.of_file && !c.of_folder) << c.name;
    }
    EXPECT_EQ(rt::REMOVE_LEFT_TEMPORARIES_IN(dir_.string()), 1);   // no longer held
    EXPECT_FALSE(fs::exists(dir_ / held_name));
}

// The temporaries a file is written through have names nobody can foresee: all the names of
// the numbered form taken in advance stop no write, and what took them stays as it was. A
// temporary that cannot be made is named in the error, not the file it stands for.
TEST_F(FilesTest, TemporaryNamesCannotBeTakenInAdvance)
{
    const std::string pid = std::to_string(::getpid());
    const struct {
        const char* name;
        std::function<bool()> write;
    } writes[] = {
        {"SMENA.NEW", [] { return rt::DBCREATE("SMENA.NEW", dbf_test::small_structure()); }},
        {"KUPON.INI", [] { return rt::MEMOWRIT("KUPON.INI", "[A]"); }},
        {"KOPIJA.DBF", [] { return rt::FILE_COPY("SMENA.NEW", "KOPIJA.DBF") > 0; }},
        {"KUPON0.NTX", [] {
             const bool ok = rt::USE("SMENA.NEW", {.alias = "", .shared = false}) && rt::INDEX_ON("NAZIV_", "KUPON0");
             rt::DBCLOSEAREA();
             return ok;
         }},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.name);
        std::vector<fs::path> taken = {dir_ / ("." + std::string(w.name) + "." + pid + ".tmp")};
        for (int n = 0; n < 100; ++n)
            taken.push_back(dir_ / ("." + std::string(w.name) + "." + pid + "." + std::to_string(n) + ".tmp"));
        for (const fs::path& t : taken)
            write_file(t, "taken");
        EXPECT_TRUE(w.write()) << rt::last_error();
        for (const fs::path& t : taken)
            EXPECT_EQ(read_file(t), "taken") << t;
    }

    const std::string longest(246, 'A');   // a name the system takes, its temporary's name not
    const std::string temporary = (dir_ / ("." + longest + ".DBF." + pid + ".")).string();
    EXPECT_FALSE(rt::DBCREATE(longest, dbf_test::small_structure()));
    EXPECT_NE(rt::last_error().find(temporary), std::string::npos) << rt::last_error();
    EXPECT_FALSE(rt::MEMOWRIT(longest + ".DBF", "x"));
    EXPECT_NE(rt::last_error().find(temporary), std::string::npos) << rt::last_error();
}

// A copy killed in the middle leaves its partial temporary; the next copy to that file
// removes it. The same for a table rewrite (pack) killed in the middle.
TEST_F(FilesTest, ACopyOrRewriteRemovesWhatAKilledOneLeft)
{
    write_file(dir_ / "SRC.DBF", std::string(3000000, 'x'));
    ASSERT_TRUE(killed_while_writing(1000000, [] { rt::FILE_COPY("src.dbf", "dst.dbf"); }));
    ASSERT_EQ(entries(), 2u);   // the source and a partial temporary
    EXPECT_EQ(rt::FILE_COPY("src.dbf", "dst.dbf"), 3000000u);
    EXPECT_EQ(entries(), 2u);   // the source and the copy
    EXPECT_EQ(fs::file_size(dir_ / "dst.dbf"), 3000000u);

    ASSERT_TRUE(rt::DBCREATE("KUPON1", dbf_test::small_structure()));
    ASSERT_TRUE(rt::USE("KUPON1", {.alias = "", .shared = false}));
    for (int i = 0; i < 20000; ++i)
        ASSERT_TRUE(rt::DBAPPEND());
    rt::DBCLOSEAREA();
    const auto table_size = fs::file_size(dir_ / "KUPON1.DBF");
    ASSERT_TRUE(killed_while_writing(table_size / 2, [] {
        rt::USE("KUPON1", {.alias = "", .shared = false});
        rt::PACK();
    }));
    ASSERT_EQ(entries(), 4u);
    ASSERT_TRUE(rt::USE("KUPON1", {.alias = "", .shared = false}));
    ASSERT_TRUE(rt::PACK());
    rt::DBCLOSEAREA();
    EXPECT_EQ(entries(), 3u);
}
