// Files the engine makes at names another user can foresee (a table's journal, the temporary
// of a table rewritten, the new file of a whole-file write) are made new, never through a
// link or a file another local user put there first: what the link leads to stays as it was.
#include "test_dbf_support.h"

#include <set>

#include <grp.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/printer.h"
#include "runtime/text.h"
#include "runtime/write_open.h"
#include "support/other_user.h"

using namespace dbf_test;

namespace {

class PlantedNames : public TableTest {
protected:
    void SetUp() override
    {
        // The scratch folder first: a skipped test still runs the tear-down, which leaves it.
        TableTest::SetUp();
        if (::geteuid() != 0)
            GTEST_SKIP() << "acting as a second local user needs root";
        // A data folder every user may write, without the sticky bit: the system's own guard
        // of links in sticky folders does not hold here.
        ASSERT_EQ(::chmod(dir_.c_str(), 0777), 0);
        victim_ = dir_ / "ZRTVA.TXT";
        std::ofstream(victim_, std::ios::binary) << "sadrzaj koji ne sme da se menja";
        ::chmod(victim_.c_str(), 0644);
    }
    int link_as_other_user(const fs::path& target, const fs::path& link)
    {
        return test_support::as_other_user([&] { return ::symlink(target.c_str(), link.c_str()) == 0 ? 0 : errno; });
    }
    // A table of 3000-byte records: a rewrite of record 2 crosses a page of the file, so it goes
    // through the journal.
    void wide_table()
    {
        rt::Structure s;
        for (int f = 0; f < 12; ++f)
            s.push_back({"T" + std::to_string(f), 'C', 250, 0});
        ASSERT_TRUE(rt::DBCREATE("TORN", s));
        ASSERT_TRUE(rt::USE("TORN", {.alias = "", .shared = false}));
        for (int r = 0; r < 3; ++r) {
            ASSERT_TRUE(rt::DBAPPEND());
            for (int f = 1; f <= 12; ++f)
                rt::FIELDPUT(f, std::string("0"));
        }
        rt::DBCLOSEAREA();
    }
    fs::path victim_;
};

TEST_F(PlantedNames, AJournalNameTakenByAnotherUserIsRefusedNotWrittenThrough)
{
    const fs::path journal = dir_ / ".TORN.DBF.jnl";
    const fs::path made = dir_ / "NAPRAVLJEN.TXT";
    const struct {
        const char* name;
        std::function<int()> plant;
        const fs::path* untouched;
    } cases[] = {
        {"a link to this user's file", [&] { return link_as_other_user(victim_, journal); }, &victim_},
        {"a link to no file yet", [&] { return link_as_other_user(made, journal); }, nullptr},
        {"their own file, everyone may write it",
         [&] { return test_support::own_file_of_other_user(journal, "", 0666); }, &journal},
    };
    const std::string victim_bytes = read_file(victim_);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wide_table();
        ASSERT_EQ(c.plant(), 0);
        const std::string error = rewrite_crossing_a_page(false);
        EXPECT_NE(error.find(journal.string()), std::string::npos) << "refused, with the journal named: " << error;
        EXPECT_EQ(read_file(victim_), victim_bytes);
        EXPECT_FALSE(fs::exists(made));
        if (c.untouched == &journal) {
            EXPECT_EQ(fs::file_size(journal), 0u) << "nothing written into their file";
        }
        ASSERT_TRUE(rt::USE("TORN", {.alias = "", .shared = true}));
        rt::DBGOTO(2);
        EXPECT_EQ(rt::ALLTRIM(rt::as_text(rt::FIELDGET(1))), "0") << "the record is not half written";
        rt::DBCLOSEAREA();
        fs::remove(journal);
        fs::remove(dir_ / "TORN.DBF");
    }
}

// Another user's journal is not used even where that user may write the table anyway
// (everyone may write it): what this program wrote through it would stay theirs to rewrite.
TEST_F(PlantedNames, AJournalOfAnotherUserIsRefusedAlsoWhereTheyMayWriteTheTable)
{
    wide_table();
    ASSERT_EQ(::chmod((dir_ / "TORN.DBF").c_str(), 0666), 0);
    const fs::path journal = dir_ / ".TORN.DBF.jnl";
    ASSERT_EQ(test_support::own_file_of_other_user(journal, "", 0666), 0);
    const std::string error = rewrite_crossing_a_page(true);
    EXPECT_NE(error.find(journal.string()), std::string::npos) << error;
    EXPECT_NE(error.find("drugom korisniku"), std::string::npos) << error;
    EXPECT_EQ(fs::file_size(journal), 0u) << "nothing written into their file";
    ASSERT_TRUE(rt::USE("TORN", {.alias = "", .shared = true}));
    rt::DBGOTO(2);
    EXPECT_EQ(rt::ALLTRIM(rt::as_text(rt::FIELDGET(12))), "0") << "the record is not half written";
    rt::DBCLOSEAREA();
}

TEST_F(PlantedNames, ALinkAtATablesTemporaryNameIsNotFollowed)
{
    ASSERT_TRUE(rt::DBCREATE("TABELA", small_structure()));
    const fs::path temporary = dir_ / (".TABELA.DBF." + std::to_string(::getpid()) + ".tmp");
    const fs::path numbered = dir_ / (".TABELA.DBF." + std::to_string(::getpid()) + ".0.tmp");
    ASSERT_EQ(link_as_other_user(victim_, temporary), 0);
    ASSERT_EQ(link_as_other_user(victim_, numbered), 0);
    const std::string victim_bytes = read_file(victim_);
    ASSERT_TRUE(rt::DBCREATE("TABELA", small_structure())) << rt::last_error();
    EXPECT_EQ(read_file(victim_), victim_bytes);
    EXPECT_FALSE(fs::is_symlink(dir_ / "TABELA.DBF")) << "the table is a file of its own";
    ASSERT_TRUE(rt::USE("TABELA", {.alias = "", .shared = true}));
    EXPECT_EQ(rt::LASTREC(), 0u);
    rt::DBCLOSEAREA();
}

// A whole-file write replaces a link at the file's name with a new file of this user's, whose
// rights come from the user's umask, not from the file the link leads to.
TEST_F(PlantedNames, AWholeFileWriteOverALinkTakesNothingFromItsTarget)
{
    const fs::path theirs = dir_ / "NJIHOV.INI";
    ASSERT_EQ(test_support::own_file_of_other_user(theirs, "njihovo", 0666), 0);
    const fs::path file = dir_ / "PODESAVANJA.INI";
    ASSERT_EQ(link_as_other_user(theirs, file), 0);
    ASSERT_EQ(link_as_other_user(victim_, dir_ / (".PODESAVANJA.INI." + std::to_string(::getpid()) + ".0.tmp")), 0);
    const std::string victim_bytes = read_file(victim_);
    ASSERT_TRUE(rt::MEMOWRIT_BYTES(file.string(), "[A]\r\nb=1\r\n")) << rt::last_error();
    struct stat st {};
    ASSERT_EQ(::lstat(file.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_uid, ::geteuid());
    const mode_t mask = ::umask(022);
    ::umask(mask);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << "no rights taken from their file";
    EXPECT_EQ(read_file(file), "[A]\r\nb=1\r\n");
    EXPECT_EQ(read_file(theirs), "njihovo");
    EXPECT_EQ(read_file(victim_), victim_bytes);
}

// A file written anew over what stood at its name takes rights from the rules alone: another
// user's file there gives nothing (not its set-id bits, not its others' write), and not even
// this user's own file gives a set-id bit or others' write.
TEST_F(PlantedNames, AFileWrittenAnewTakesNoRightsFromWhatStoodAtItsName)
{
    const mode_t old_mask = ::umask(022);
    ASSERT_TRUE(rt::DBCREATE("IZVOR", small_structure()));
    const struct {
        const char* name;
        std::function<bool(const std::string&)> write;
    } writes[] = {
        {"SMENA.DBF", [](const std::string& at) { return rt::DBCREATE(at, small_structure()); }},
        {"KUPON.INI", [](const std::string& at) { return rt::MEMOWRIT(at, "[A]\r\nb=1\r\n"); }},
        {"KUPON_001.DBF", [](const std::string& at) { return rt::FILE_COPY("IZVOR.DBF", at) > 0; }},
        {"KUPON0.NTX", [](const std::string& at) {
             const bool ok = rt::USE("IZVOR", {.alias = "", .shared = false}) && rt::INDEX_ON("NAZIV_", at);
             rt::DBCLOSEAREA();
             return ok;
         }},
    };
    const struct {
        const char* planted;
        bool theirs;
        mode_t rights;
        mode_t expected;
    } plants[] = {
        {"theirs, set-id and everyone's", true, 06777, 0644},
        {"theirs, everyone may write it", true, 0666, 0644},
        {"root's own, set-id and everyone's", false, 06777, 0775},
        {"root's own, group may write it", false, 0664, 0664},
    };
    for (const auto& w : writes) {
        for (const auto& plant : plants) {
            SCOPED_TRACE(std::string(w.name) + ": " + plant.planted);
            const fs::path at = dir_ / w.name;
            fs::remove(at);
            if (plant.theirs) {
                ASSERT_EQ(test_support::own_file_of_other_user(at, "x", plant.rights), 0);
            } else {
                std::ofstream(at) << "x";
                ASSERT_EQ(::chmod(at.c_str(), plant.rights), 0);
            }
            ASSERT_TRUE(w.write(at.string())) << rt::last_error();
            struct stat st {};
            ASSERT_EQ(::lstat(at.c_str(), &st), 0);
            EXPECT_EQ(st.st_uid, 0u);
            EXPECT_EQ(st.st_mode & 07777, plant.expected) << std::oct << (st.st_mode & 07777);
        }
    }
    ::umask(old_mask);
}

// A folder on the way to a file the programs write is never reached through a link another
// user put there (nor one of root's in a folder everybody may change): a link at
// <folder>/KUPONI to a folder only root may write takes nothing, and the refusal names the link.
TEST_F(PlantedNames, NoFileIsWrittenThroughALinkOnTheWay)
{
    const fs::path closed = dir_ / "SAMO_ROOT";
    ASSERT_TRUE(fs::create_directory(closed));
    ASSERT_EQ(::chmod(closed.c_str(), 0700), 0);
    ASSERT_TRUE(rt::DBCREATE((closed / "POSTOJECA").string(), small_structure()));
    const fs::path link = dir_ / "KUPONI";
    const auto in_link = [&](const char* name) { return (link / name).string(); };
    const struct {
        const char* what;
        std::function<bool()> write;
    } writes[] = {
        {"a new table", [&] { return rt::DBCREATE(in_link("KUPON_001"), small_structure()); }},
        {"an existing table", [&] {
             const bool ok = rt::USE(in_link("POSTOJECA"), {.alias = "", .shared = true});
             rt::DBCLOSEAREA();
             return ok;
         }},
        {"a text file", [&] { return rt::MEMOWRIT(in_link("KUPON.INI"), "x"); }},
        {"a copy", [&] { return rt::FILE_COPY((closed / "POSTOJECA.DBF").string(), in_link("KOPIJA.DBF")) > 0; }},
        {"a print file", [&] {
             const bool ok = rt::PRINTER_OPEN(in_link("STAMPA.TXT"));
             rt::PRINTER_CLOSE();
             return ok;
         }},
        {"a folder inside", [&] { return rt::FOLDER_CREATE(in_link("NOVI")); }},
        {"the folder itself", [&] { return rt::FOLDER_CREATE(link.string()); }},
    };
    const struct {
        const char* link;
        std::function<int()> plant;
    } links[] = {
        {"another user's", [&] { return link_as_other_user(closed, link); }},
        {"root's own, in a folder everybody may change",
         [&] { return ::symlink(closed.c_str(), link.c_str()) == 0 ? 0 : errno; }},
    };
    const auto names_in_closed = [&] {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(closed))
            names.insert(e.path().filename().string());
        return names;
    };
    const std::set<std::string> before = names_in_closed();
    const std::string table_bytes = read_file(closed / "POSTOJECA.DBF");
    for (const auto& l : links) {
        for (const auto& w : writes) {
            SCOPED_TRACE(std::string(l.link) + " link, " + w.what);
            fs::remove(link);
            ASSERT_EQ(l.plant(), 0);
            EXPECT_FALSE(w.write());
            EXPECT_NE(rt::last_error().find(link.string()), std::string::npos) << rt::last_error();
            EXPECT_EQ(names_in_closed(), before);
            EXPECT_EQ(read_file(closed / "POSTOJECA.DBF"), table_bytes);
        }
    }
    // Root's own link in a folder only root may change is followed, as it always was.
    const fs::path own = dir_ / "MOJE";
    ASSERT_TRUE(fs::create_directory(own));
    ASSERT_EQ(::chmod(own.c_str(), 0755), 0);
    ASSERT_EQ(::symlink(closed.c_str(), (own / "KUPONI").c_str()), 0);
    EXPECT_TRUE(rt::DBCREATE((own / "KUPONI" / "KUPON_001").string(), small_structure())) << rt::last_error();
    EXPECT_TRUE(fs::exists(closed / "KUPON_001.DBF"));
}

// Root goes only through its own links, in folders nobody else may change: an operator's link
// at the office's data folder, leading to a folder of root's alone, never counts for root, nor
// does root's own link in the office's group-writable folder or in a sticky folder others may
// write (they add names there). The refusal names the link and who put it there.
TEST_F(PlantedNames, RootGoesOnlyThroughItsOwnLinksInFoldersOfItsAlone)
{
    constexpr gid_t kOffice = 60000;
    constexpr uid_t kMember = 60001;
    const auto folder = [&](const char* name, gid_t group, mode_t mode) {
        const fs::path f = dir_ / name;
        fs::create_directories(f);
        EXPECT_EQ(::chown(f.c_str(), 0, group), 0);
        EXPECT_EQ(::chmod(f.c_str(), mode), 0);
        return f;
    };
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    const fs::path closed = folder("SAMO_ROOT", 0, 0700);
    folder("KANC", kOffice, 02775);   // the office folder: root's, the group's to write
    const fs::path firms = folder("KANC/FIRME", kOffice, 02775);
    const fs::path sticky = folder("ZAJEDNICKI", 0, 01777);
    const auto as_member = [&](const fs::path& link) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            const gid_t groups[] = {kOffice};
            if (::setgroups(1, groups) != 0 || ::setgid(kOffice) != 0 || ::setuid(kMember) != 0)
                ::_exit(1);
            ::_exit(::symlink(closed.c_str(), link.c_str()) == 0 ? 0 : 2);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    const auto as_root = [&](const fs::path& link) { return ::symlink(closed.c_str(), link.c_str()) == 0 ? 0 : errno; };
    const struct {
        const char* what;
        fs::path link;
        std::function<int(const fs::path&)> plant;
        const char* owner;
    } cases[] = {
        {"an operator's link at the data folder", firms / "FIRMA-01", as_member, "vezu je postavio korisnik 60001"},
        {"root's own link in the office's folder", firms / "FIRMA-02", as_root, "vezu je postavio korisnik root"},
        {"root's own link in a sticky folder", sticky / "FIRMA-01", as_root, "vezu je postavio korisnik root"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.plant(c.link), 0);
        EXPECT_FALSE(rt::DBCREATE((c.link / "KUPON0").string(), small_structure()));
        EXPECT_NE(rt::last_error().find(c.link.string() + " (" + c.owner + ")"), std::string::npos) << rt::last_error();
        EXPECT_FALSE(rt::FOLDER_CREATE((c.link / "2001").string()));
        const int fd = rt::open_folder_to_write(c.link / "2001");
        const int error = errno;
        EXPECT_EQ(fd, -1);
        EXPECT_EQ(error, ELOOP);
        EXPECT_TRUE(fs::is_empty(closed));
    }
}

// Another user's file at a data name: an index is built anew as a file of this user's (theirs
// neither written nor kept), a table is refused with the remedy, and nothing is written into
// either.
TEST_F(PlantedNames, AnotherUsersFileAtADataNameIsNeverWrittenInPlace)
{
    ASSERT_TRUE(rt::DBCREATE("T", small_structure()));
    ASSERT_TRUE(rt::USE("T", {.alias = "", .shared = false}));
    ASSERT_TRUE(rt::DBAPPEND());
    rt::FIELDPUT("NAZIV_", std::string("prvi"));
    ASSERT_TRUE(rt::INDEX_ON("NAZIV_", "TX"));
    rt::DBCLOSEAREA();
    const fs::path index = dir_ / "TX.NTX";
    const auto held_as_theirs = [](const fs::path& p) {
        EXPECT_EQ(::chown(p.c_str(), test_support::kOtherUserId, test_support::kOtherUserId), 0);
        EXPECT_EQ(::chmod(p.c_str(), 0666), 0);
        return ::open(p.c_str(), O_RDONLY | O_CLOEXEC);   // their file, whatever comes at its name
    };
    const auto bytes_of = [](int fd) {
        std::string bytes(static_cast<std::size_t>(::lseek(fd, 0, SEEK_END)), '\0');
        EXPECT_EQ(::pread(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
        return bytes;
    };
    for (const bool shared : {true, false}) {
        SCOPED_TRACE(shared ? "shared" : "exclusive");
        const int theirs = held_as_theirs(index);
        ASSERT_GE(theirs, 0);
        const std::string their_bytes = bytes_of(theirs);
        ASSERT_TRUE(rt::USE("T", {.alias = "", .shared = shared})) << rt::last_error();
        ASSERT_TRUE(rt::SET_INDEX({"TX"})) << rt::last_error();
        ASSERT_TRUE(rt::DBAPPEND());
        rt::FIELDPUT("NAZIV_", std::string("drugi"));
        rt::DBCOMMIT();
        rt::DBCLOSEAREA();
        EXPECT_EQ(bytes_of(theirs), their_bytes) << "nothing written into their file";
        ::close(theirs);
        struct stat st {};
        ASSERT_EQ(::stat(index.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 0u) << "the index is built anew as root's";
        EXPECT_EQ(st.st_mode & 0002, 0u);
    }
    // Their file at the name of an index not made yet: the index is a new file.
    fs::remove(index);
    ASSERT_EQ(test_support::own_file_of_other_user(index, "", 0666), 0);
    const int theirs = ::open(index.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_TRUE(rt::USE("T", {.alias = "", .shared = false}));
    ASSERT_TRUE(rt::INDEX_ON("NAZIV_", "TX")) << rt::last_error();
    rt::DBCLOSEAREA();
    EXPECT_EQ(bytes_of(theirs), "");
    ::close(theirs);
    struct stat st {};
    ASSERT_EQ(::stat(index.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);

    // Their table is refused for writing, with the remedy, and read as it is.
    const fs::path table = dir_ / "T.DBF";
    const int held = held_as_theirs(table);
    const std::string table_bytes = bytes_of(held);
    ::close(held);
    EXPECT_FALSE(rt::USE("T", {.alias = "", .shared = true}));
    EXPECT_NE(rt::last_error().find("DRUGOM KORISNIKU"), std::string::npos) << rt::last_error();
    EXPECT_NE(rt::last_error().find("chown"), std::string::npos) << rt::last_error();
    EXPECT_NE(rt::last_error().find(table.string()), std::string::npos) << rt::last_error();
    EXPECT_TRUE(rt::USE("T", {.alias = "", .shared = true, .readonly = true})) << rt::last_error();
    rt::DBCLOSEAREA();
    EXPECT_EQ(read_file(table), table_bytes);
}

} // namespace
