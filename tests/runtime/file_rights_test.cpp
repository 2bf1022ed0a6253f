// The rights of what the runtime makes. A folder that root gave to a group of operators is an
// office folder: what a member makes or writes anew there is the group's and the group may
// write it, so that what one operator stores the next can change, and users outside the group
// get nothing of it, not even to read. Anywhere else a new file has its owner's write alone
// from its first byte, whatever the umask lets the group do.
#include "test_dbf_support.h"

#include <grp.h>
#include <sys/stat.h>

#include <optional>

#include "runtime/error.h"
#include "runtime/file_rights.h"
#include "runtime/files.h"

using namespace dbf_test;

namespace {

constexpr gid_t kOffice = 60000;
constexpr uid_t kFirst = 60001;
constexpr uid_t kSecond = 60002;

// Runs `act` in a child as user `uid` of the groups given (its own group: the first), under
// `mask`; the text it returns, "child failed" when it did not end normally.
std::string as_user(uid_t uid, const std::vector<gid_t>& groups, mode_t mask, const std::function<std::string()>& act)
{
    int out[2];
    if (::pipe(out) != 0)
        return "pipe";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(out[0]);
        std::string text = "child failed";
        if (::setgroups(groups.size(), groups.data()) == 0 && ::setgid(groups.front()) == 0 && ::setuid(uid) == 0) {
            ::umask(mask);
            try {
                text = act();
            } catch (const std::exception& e) {
                text = e.what();
            }
        }
        const ssize_t written = ::write(out[1], text.data(), text.size());
        ::_exit(written == static_cast<ssize_t>(text.size()) ? 0 : 1);
    }
    ::close(out[1]);
    std::string text;
    char buf[512];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "child failed";
}

std::string describe(const rt::NewFileRights& r)
{
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(r.mode));
    return std::string(mode) + (r.group ? " " + std::to_string(*r.group) : std::string(" -"));
}

struct Rights {
    mode_t mode;
    gid_t group;
};

Rights rights_of(const fs::path& p)
{
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return {static_cast<mode_t>(st.st_mode & 07777), st.st_gid};
}

// Each file is the office group's, the group may write it, others get nothing, and it has no
// set-id bit.
void expect_the_offices(const fs::path& office, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const Rights r = rights_of(office / name);
        EXPECT_EQ(r.group, kOffice);
        EXPECT_EQ(r.mode & 0060, 0060u) << std::oct << r.mode;
        EXPECT_EQ(r.mode & 07007, 0u) << std::oct << r.mode;
    }
}

// A journal is there only while a handle that wrote through it is open: its rights are read
// then. "" when it is the office group's, the group may write it and others may not.
std::string journal_not_the_offices(const fs::path& journal)
{
    struct stat st {};
    if (::lstat(journal.c_str(), &st) != 0)
        return "no journal: " + journal.string();
    if (st.st_gid != kOffice || (st.st_mode & 0060) != 0060 || (st.st_mode & 07002) != 0)
        return "journal " + journal.string() + ": " + std::to_string(st.st_mode & 07777) + " group "
               + std::to_string(st.st_gid);
    return "";
}

class FileRights : public TableTest {
protected:
    void SetUp() override
    {
        TableTest::SetUp();   // first: its tear-down runs also when the test is skipped
        if (::geteuid() != 0)
            GTEST_SKIP() << "folders of root and children of other users need root";
        ::chmod(dir_.c_str(), 0755);
    }
    fs::path folder(const std::string& name, uid_t owner, gid_t group, mode_t mode)
    {
        const fs::path f = dir_ / name;
        fs::create_directory(f);
        EXPECT_EQ(::chown(f.c_str(), owner, group), 0);
        EXPECT_EQ(::chmod(f.c_str(), mode), 0);
        return f;
    }
};

} // namespace

TEST_F(FileRights, TheRightsOfANewFileByTheFolderItIsMadeIn)
{
    const struct {
        const char* what;
        uid_t owner;
        gid_t group;
        mode_t mode;
        bool office;
    } folders[] = {
        {"root's, the group's write, setgid", 0, kOffice, 02775, true},
        {"root's, the group's write, others nothing", 0, kOffice, 0770, true},
        {"root's, everyone's write but sticky", 0, kOffice, 01777, true},
        {"root's, everyone's write, not sticky", 0, kOffice, 0777, false},
        {"root's, root's group", 0, 0, 02775, false},
        {"a member's, the group's write", kFirst, kOffice, 02775, false},
        {"root's, the group may not write", 0, kOffice, 02755, false},
    };
    for (const auto& f : folders) {
        SCOPED_TRACE(f.what);
        const fs::path p = folder("F" + std::to_string(&f - folders), f.owner, f.group, f.mode);
        struct stat st {};
        ASSERT_EQ(::stat(p.c_str(), &st), 0);
        EXPECT_EQ(rt::office_group(st).has_value(), f.office);
        const auto rights = [&] { return describe(rt::new_file_rights(p)); };
        const std::string member_022 = as_user(kFirst, {kFirst, kOffice}, 022, rights);
        const std::string member_002 = as_user(kFirst, {kFirst, kOffice}, 002, rights);
        const std::string outsider = as_user(kSecond, {kSecond}, 002, rights);
        EXPECT_EQ(member_022, f.office ? "0660 60000" : "0644 -");
        EXPECT_EQ(member_002, f.office ? "0660 60000" : "0644 -");
        EXPECT_EQ(outsider, "0644 -") << "nothing of the office for a user outside its group";
        // Root works in the office as a member does: what it makes there the operators write on;
        // what only root may change there keeps the group alone.
        EXPECT_EQ(describe(rt::new_file_rights(p)), f.office ? "0660 60000" : "0644 -");
        EXPECT_EQ(describe(rt::new_file_rights(p, 0666, rt::NewFileUse::RootsOwn)), f.office ? "0640 60000" : "0644 -");
        EXPECT_EQ(as_user(kFirst, {kFirst, kOffice}, 022,
                          [&] { return describe(rt::new_file_rights(p, 0666, rt::NewFileUse::RootsOwn)); }),
                  member_022) << "for a member nothing is root's own";
    }
    // A program file's run rights are kept; the group's write only in an office folder.
    const fs::path office = folder("PROGRAM", 0, kOffice, 02775);
    EXPECT_EQ(as_user(kFirst, {kFirst, kOffice}, 022, [&] { return describe(rt::new_file_rights(office, 0777)); }),
              "0770 60000");
    EXPECT_EQ(as_user(kFirst, {kFirst}, 002, [&] { return describe(rt::new_file_rights(office, 0777)); }), "0755 -");
    // Root's program there is root's alone, unless it is a folder for the operators' data.
    EXPECT_EQ(describe(rt::new_file_rights(office, 0777)), "0750 60000");
    EXPECT_EQ(describe(rt::new_file_rights(office, 0777, rt::NewFileUse::Shared)), "0770 60000");
}

// A folder a member made below the office folder (the data folders of a first start) is the
// office's while every folder up to the office folder is the group's and the group may write it.
TEST_F(FileRights, AFolderAMemberMadeBelowTheOfficeFolderIsTheOffices)
{
    const fs::path office = folder("KANC", 0, kOffice, 02775);
    const auto below = [&](const fs::path& parent, const char* name, uid_t owner, gid_t group, mode_t mode) {
        const fs::path f = parent / name;
        fs::create_directory(f);
        EXPECT_EQ(::chown(f.c_str(), owner, group), 0);
        EXPECT_EQ(::chmod(f.c_str(), mode), 0);
        return f;
    };
    const fs::path firms = below(office, "FIRME", kFirst, kOffice, 02775);
    const fs::path year = below(below(firms, "FIRMA-01", kFirst, kOffice, 02770), "2001", kFirst, kOffice, 02775);
    const fs::path closed = below(firms, "ZATVORENO", kFirst, kOffice, 02755);
    const fs::path own = below(below(office, "MOJE", kFirst, kFirst, 0775), "PODACI", kFirst, kOffice, 02775);
    const fs::path away = below(folder("DRUGO", 0, 0, 0755), "X", kFirst, kOffice, 02775);
    const struct {
        fs::path folder;
        const char* rights;
    } cases[] = {
        {year, "0660 60000"},
        {firms, "0660 60000"},
        {closed, "0644 -"},   // the group may not write it
        {own, "0644 -"},      // a folder on the way is the member's own
        {away, "0644 -"},     // no office folder above it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.string());
        EXPECT_EQ(as_user(kSecond, {kSecond, kOffice}, 022, [&] { return describe(rt::new_file_rights(c.folder)); }),
                  c.rights);
        EXPECT_EQ(as_user(kSecond, {kSecond, kOffice}, 022,
                          [&] { return std::to_string(rt::joined_office_group(c.folder).value_or(0)); }),
                  std::string(c.rights).substr(5) == "60000" ? "60000" : "0");
    }
}

// Tables, indexes, journals, copies and text files an operator makes in the office folder are
// the group's with the group's write, and a second operator writes them on; a file written anew
// over one of root's gets them too.
TEST_F(FileRights, WhatAMemberMakesInAnOfficeFolderTheNextMemberMayWrite)
{
    const fs::path office = folder("KANCELARIJA", 0, kOffice, 02775);
    rt::Structure wide;
    for (int f = 0; f < 12; ++f)
        wide.push_back({"T" + std::to_string(f), 'C', 250, 0});
    // Root's table, 0644 and root's group, that an operator makes anew.
    ASSERT_TRUE(rt::DBCREATE((office / "STARA.DBF").string(), small_structure()));
    ASSERT_EQ(::chown((office / "STARA.DBF").c_str(), 0, 0), 0);
    ASSERT_EQ(::chmod((office / "STARA.DBF").c_str(), 0644), 0);

    const auto rewrite = [&](const char* text) {
        if (!rt::USE((office / "T").string(), {.alias = "", .shared = true}))
            return rt::last_error();
        rt::DBGOTO(2);
        if (!rt::RLOCK())
            return std::string("zaključavanje");
        for (int f = 1; f <= 12; ++f)
            rt::FIELDPUT(f, std::string(text));
        rt::DBCOMMIT();
        const std::string journal = journal_not_the_offices(office / ".T.DBF.jnl");
        rt::DBCLOSEAREA();
        return journal;
    };
    const std::string first = as_user(kFirst, {kFirst, kOffice}, 022, [&] {
        if (!rt::DBCREATE((office / "T").string(), wide) || !rt::USE((office / "T").string(), {.alias = "", .shared = false}))
            return rt::last_error();
        for (int r = 0; r < 3; ++r)
            if (!rt::DBAPPEND())
                return rt::last_error();
        if (!rt::INDEX_ON("T0", (office / "TX").string()))
            return rt::last_error();
        rt::DBCLOSEAREA();
        if (rt::FILE_COPY((office / "T.DBF").string(), (office / "KOPIJA.DBF").string()) == 0
            || !rt::MEMOWRIT((office / "BELESKA.TXT").string(), "tekst")
            || !rt::DBCREATE((office / "STARA.DBF").string(), small_structure()))
            return rt::last_error();
        return rewrite("prvi");
    });
    ASSERT_EQ(first, "");
    expect_the_offices(office, {"T.DBF", "TX.NTX", "KOPIJA.DBF", "BELESKA.TXT", "STARA.DBF"});
    EXPECT_FALSE(fs::exists(office / ".T.DBF.jnl")) << "the finished rewrite's journal is gone";
    // The second operator's rewrite goes through a journal of the same rights.
    const std::string second = as_user(kSecond, {kSecond, kOffice}, 022, [&] {
        const std::string error = rewrite("drugi");
        return error.empty() && rt::MEMOWRIT((office / "BELESKA.TXT").string(), "drugi tekst") ? error
                                                                                                : rt::last_error();
    });
    EXPECT_EQ(second, "");
    const Rights note = rights_of(office / "BELESKA.TXT");
    EXPECT_EQ(note.group, kOffice);
    EXPECT_EQ(note.mode & 0060, 0060u);
}

// Outside an office folder a new file has its owner's write alone from its first byte, also
// under a umask that would let the group write.
TEST_F(FileRights, ANewFileOutsideAnOfficeFolderIsWrittenByItsOwnerAlone)
{
    const mode_t old_mask = ::umask(002);
    rt::Structure wide;
    for (int f = 0; f < 12; ++f)
        wide.push_back({"T" + std::to_string(f), 'C', 250, 0});
    ASSERT_TRUE(rt::DBCREATE("T", wide));
    ASSERT_TRUE(rt::USE("T", {.alias = "", .shared = false}));
    for (int r = 0; r < 3; ++r)
        ASSERT_TRUE(rt::DBAPPEND());
    ASSERT_TRUE(rt::INDEX_ON("T0", "TX"));
    rt::DBGOTO(2);
    for (int f = 1; f <= 12; ++f)
        rt::FIELDPUT(f, std::string("novo"));
    rt::DBCOMMIT();
    const mode_t journal = rights_of(dir_ / ".T.DBF.jnl").mode;   // there while the table is open
    rt::DBCLOSEAREA();
    EXPECT_EQ(journal, 0644u) << std::oct << journal;
    ASSERT_GT(rt::FILE_COPY("T.DBF", "KOPIJA.DBF"), 0u);
    ASSERT_TRUE(rt::MEMOWRIT("BELESKA.TXT", "tekst"));
    ::umask(old_mask);
    for (const char* name : {"T.DBF", "TX.NTX", "KOPIJA.DBF", "BELESKA.TXT"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(rights_of(dir_ / name).mode, 0644u) << std::oct << rights_of(dir_ / name).mode;
    }
}

// Root starting the programs in an office folder never locks the operators out: the tables,
// indexes, journals, copies and text files it makes or writes anew there are the group's and
// the group may write them, so an operator writes on after it; a program root copies there
// stays root's to write.
TEST_F(FileRights, WhatRootMakesInAnOfficeFolderTheOperatorsWriteOn)
{
    const fs::path office = folder("KANCELARIJA", 0, kOffice, 02775);
    const mode_t old_mask = ::umask(022);
    const fs::path table = office / "SMENA";
    rt::Structure wide;   // a record that crosses a page: its rewrite goes through the journal
    for (int f = 0; f < 12; ++f)
        wide.push_back({"T" + std::to_string(f), 'C', 250, 0});
    ASSERT_TRUE(rt::DBCREATE(table.string(), wide));
    ASSERT_TRUE(rt::USE(table.string(), {.alias = "", .shared = true}));
    for (int r = 0; r < 3; ++r)
        ASSERT_TRUE(rt::DBAPPEND());
    ASSERT_TRUE(rt::INDEX_ON("T0", (office / "SMENA0").string()));
    rt::DBGOTO(2);
    ASSERT_TRUE(rt::RLOCK());
    for (int f = 1; f <= 12; ++f)
        rt::FIELDPUT(f, std::string("root"));
    rt::DBCOMMIT();
    EXPECT_EQ(journal_not_the_offices(office / ".SMENA.DBF.jnl"), "");   // there while the table is open
    rt::DBCLOSEAREA();
    ASSERT_GT(rt::FILE_COPY((office / "SMENA.DBF").string(), (office / "KOPIJA.DBF").string()), 0u);
    ASSERT_TRUE(rt::MEMOWRIT((office / "BELESKA.TXT").string(), "tekst"));
    // An operator's note root writes anew.
    ASSERT_EQ(as_user(kFirst, {kFirst, kOffice}, 022,
                      [&] { return rt::MEMOWRIT((office / "NOTA.TXT").string(), "prvi") ? "" : rt::last_error(); }),
              "");
    ASSERT_TRUE(rt::MEMOWRIT((office / "NOTA.TXT").string(), "root"));
    const fs::path program = dir_ / "PROGRAM";
    ASSERT_TRUE(rt::MEMOWRIT(program.string(), "#!/bin/sh\n"));
    ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
    ASSERT_GT(rt::FILE_COPY_PLAIN(program.string(), (office / "PROGRAM").string()), 0u);
    ::umask(old_mask);

    expect_the_offices(office, {"SMENA.DBF", "SMENA0.NTX", "KOPIJA.DBF", "BELESKA.TXT", "NOTA.TXT"});
    const Rights copied = rights_of(office / "PROGRAM");
    EXPECT_EQ(copied.mode, 0750u) << std::oct << copied.mode;
    EXPECT_EQ(copied.group, kOffice);
    // Root's own file there that only root may write, written anew by root, is not widened.
    for (const char* name : {"ROOTOVO.TXT", "ROOTOVO.DBF"}) {
        SCOPED_TRACE(name);
        const fs::path own = office / name;
        ASSERT_TRUE(rt::MEMOWRIT(own.string(), "staro"));
        ASSERT_EQ(::chown(own.c_str(), 0, 0), 0);
        ASSERT_EQ(::chmod(own.c_str(), 0600), 0);
        ASSERT_GT(rt::FILE_COPY((office / "BELESKA.TXT").string(), own.string()), 0u);
        EXPECT_EQ(rights_of(own).mode, 0600u) << std::oct << rights_of(own).mode;
        EXPECT_EQ(rights_of(own).group, 0u);
    }

    const std::string operator_writes = as_user(kSecond, {kSecond, kOffice}, 022, [&] {
        if (!rt::USE(table.string(), {.alias = "", .shared = true}))
            return rt::last_error();
        rt::DBGOTO(2);
        if (!rt::RLOCK())
            return std::string("zaključavanje");
        for (int f = 1; f <= 12; ++f)
            rt::FIELDPUT(f, std::string("operater"));
        rt::DBCOMMIT();
        rt::DBCLOSEAREA();
        return rt::MEMOWRIT((office / "BELESKA.TXT").string(), "drugi") ? std::string() : rt::last_error();
    });
    EXPECT_EQ(operator_writes, "");
}
