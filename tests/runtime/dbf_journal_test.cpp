// What a table's journal leaves behind: a rewrite that is done leaves no journal once the last
// handle that used it lets go; a journal another handle still uses stays. (A journal whose entry
// waits to be completed stays too: the kill tests complete such entries.)
#include "test_dbf_support.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/dbf_journal.h"
#include "runtime/error.h"
#include "runtime/filelock.h"
#include "runtime/text.h"

using namespace dbf_test;

namespace {

class DbfJournal : public TableTest {
protected:
    // Rewrites record 2 in the current area (shared: locked first).
    static void rewrite_record(const std::string& text)
    {
        rt::DBGOTO(2);
        ASSERT_TRUE(rt::RLOCK());
        for (int f = 1; f <= 12; ++f)
            rt::FIELDPUT(f, text);
        rt::DBCOMMIT();
        rt::DBUNLOCK();
    }
    fs::path journal() const { return dir_ / ".TORN.DBF.jnl"; }
};

TEST_F(DbfJournal, AFinishedRewriteLeavesNoJournalOnceItsLastUserLetsGo)
{
    make_torn_table();
    EXPECT_EQ(rewrite_crossing_a_page(false), "");
    EXPECT_FALSE(fs::exists(journal())) << "one handle, done";

    // Two handles (as two programs) both write through the journal: it stays while one of them
    // still holds its slot, and goes with the last one.
    ASSERT_TRUE(rt::USE("TORN", {.alias = "PRVI", .shared = true}));
    rewrite_record("prvi");
    ASSERT_TRUE(rt::USE("TORN", {.alias = "DRUGI", .shared = true}));
    rewrite_record("drugi");
    rt::SELECT("PRVI");
    rt::DBCLOSEAREA();
    EXPECT_TRUE(fs::exists(journal())) << "the other handle holds its slot";
    rt::SELECT("DRUGI");
    rt::DBCLOSEAREA();
    EXPECT_FALSE(fs::exists(journal()));

    // Written again after its removal: made anew, used, removed.
    EXPECT_EQ(rewrite_crossing_a_page(true), "");
    EXPECT_FALSE(fs::exists(journal()));
    ASSERT_TRUE(rt::USE("TORN", {.alias = "", .shared = true}));
    rt::DBGOTO(2);
    EXPECT_EQ(rt::ALLTRIM(rt::as_text(rt::FIELDGET(12))), "novo");
    rt::DBCLOSEAREA();
}

// A writer that ends without closing (killed after its write) leaves its journal; the next
// writable open finds no entry waiting and no slot held, and removes it.
TEST_F(DbfJournal, AJournalLeftByAWriterThatEndedWithoutClosingGoesAtTheNextOpen)
{
    make_torn_table();
    const pid_t child = ::fork();
    if (child == 0) {
        if (!rt::USE("TORN", {.alias = "", .shared = true}))
            ::_exit(1);
        rt::DBGOTO(2);
        if (!rt::RLOCK())
            ::_exit(2);
        for (int f = 1; f <= 12; ++f)
            rt::FIELDPUT(f, std::string("novo"));
        rt::DBCOMMIT();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(fs::exists(journal()));
    ASSERT_TRUE(rt::USE("TORN", {.alias = "", .shared = true}));
    EXPECT_FALSE(fs::exists(journal()));
    rt::DBGOTO(2);
    EXPECT_EQ(rt::ALLTRIM(rt::as_text(rt::FIELDGET(12))), "novo");
    rt::DBCLOSEAREA();
}

// A journal whose table is gone is removed unless a handle still holds a slot in it; a link at
// a journal's name is not followed and stays.
TEST_F(DbfJournal, AnOrphanJournalIsRemovedUnlessHeldAndALinkIsLeft)
{
    make_torn_table();
    ASSERT_TRUE(rt::USE("TORN", {.alias = "", .shared = true}));
    rewrite_record("prvi");   // this handle holds its slot
    const fs::path copy = dir_ / ".GONE.DBF.jnl";
    fs::copy_file(journal(), copy);
    {
        const int fd = ::open(copy.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(rt::lock_record(fd, 0, true));
        EXPECT_FALSE(rt::remove_orphan_journal(copy)) << "a slot is held";
        EXPECT_TRUE(fs::exists(copy));
        ::close(fd);
    }
    EXPECT_TRUE(rt::remove_orphan_journal(copy));
    EXPECT_FALSE(fs::exists(copy));
    rt::DBCLOSEAREA();

    const fs::path victim = dir_ / "VICTIM";
    std::ofstream(victim) << "x";
    const fs::path link = dir_ / ".LINK.DBF.jnl";
    ASSERT_EQ(::symlink(victim.c_str(), link.c_str()), 0);
    EXPECT_FALSE(rt::remove_orphan_journal(link));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(read_file(victim), "x");
}

} // namespace
