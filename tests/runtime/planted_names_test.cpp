// Files the engine makes at names another user can foresee (a table's journal, the temporary
// of a table rewritten, the new file of a whole-file write) are made new, never through a
// link or a file another local user put there first: what the link leads to stays as it was.
#include "test_dbf_support.h"

#include <sys/stat.h>

#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/text.h"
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

// A journal of another user who may write the table anyway (everyone may write it) counts: a
// shared table's journal is used by every user who writes the table.
TEST_F(PlantedNames, AJournalOfAUserWhoMayWriteTheTableIsUsed)
{
    wide_table();
    ASSERT_EQ(::chmod((dir_ / "TORN.DBF").c_str(), 0666), 0);
    const fs::path journal = dir_ / ".TORN.DBF.jnl";
    ASSERT_EQ(test_support::own_file_of_other_user(journal, "", 0666), 0);
    EXPECT_EQ(rewrite_crossing_a_page(true), "");
    EXPECT_GT(fs::file_size(journal), 0u) << "the rewrite went through the journal";
    ASSERT_TRUE(rt::USE("TORN", {.alias = "", .shared = true}));
    rt::DBGOTO(2);
    EXPECT_EQ(rt::ALLTRIM(rt::as_text(rt::FIELDGET(12))), "novo");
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

} // namespace
