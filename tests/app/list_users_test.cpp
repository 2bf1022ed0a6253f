// The registrations of the programs on a data folder's working list, when the lock file they are
// held on is removed or replaced while the programs work: a registered program registers again
// by itself on the file at the name, and the lists the working list holds count as other
// programs' for a while after the lock file was made anew beside them.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/folder_lock_file.h"
#include "app/folder_work_lock.h"
#include "app/list_users.h"
#include "runtime/error.h"
#include "support/app_fixture.h"
#include "support/other_program.h"
#include "support/registration_seen.h"

namespace {

namespace fs = std::filesystem;
using app_test::OtherProgram;

class ListUsers : public app_test::DataFolderTest {
protected:
    void TearDown() override
    {
        app::drop_list_user();
        DataFolderTest::TearDown();
    }

    // The working list with `tickets` records (a field of the ticket's id is enough here).
    static void working_list(int tickets)
    {
        rt::FERASE("KUPON1.DBF");
        std::vector<std::vector<rt::Value>> rows;
        for (int i = 0; i < tickets; ++i)
            rows.push_back({std::string("K") + std::to_string(i)});
        app_test::make_table("KUPON1.DBF", {{"UUID_", 'C', 36, 0}}, rows);
    }

    // The lock file's time set `age` back from now (ahead of now when negative).
    static void lock_file_made_ago(std::chrono::seconds age)
    {
        const auto then = std::chrono::system_clock::now() - age;
        const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(then.time_since_epoch()).count();
        struct timespec times[2];
        times[0].tv_sec = times[1].tv_sec = since / 1000000000;
        times[0].tv_nsec = times[1].tv_nsec = since % 1000000000;
        ASSERT_EQ(::utimensat(AT_FDCWD, "KUPON.LCK", times, AT_SYMLINK_NOFOLLOW), 0);
    }
};

// A lock file made anew while the working list holds tickets (the one before was removed under
// the programs working on them) counts those lists as other programs' until the time every
// program still at work takes to register on it again has passed; this program's own
// registration changes nothing of that. Without tickets, or once that time has passed, only
// the registrations count. Where the lock file is missing, tickets count as others' lists too.
TEST_F(ListUsers, ALockFileMadeAnewBesideTicketsCountsTheirListsAsOthersForAWhile)
{
    const auto kept = std::chrono::duration_cast<std::chrono::seconds>(app::lists_kept_after_new_lock_file());
    EXPECT_EQ(kept, std::chrono::seconds(60));
    const struct {
        const char* name;
        int tickets;
        std::chrono::seconds age;
        bool others;
    } cases[] = {
        {"beside tickets, just made", 2, std::chrono::seconds(0), true},
        {"beside tickets, almost the whole while ago", 2, kept - std::chrono::seconds(5), true},
        {"beside tickets, made by a clock ahead", 2, -std::chrono::hours(1), true},
        {"beside tickets, the while passed", 2, kept + std::chrono::seconds(1), false},
        {"beside an empty working list", 0, std::chrono::seconds(0), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app::drop_list_user();
        fs::remove("KUPON.LCK");
        working_list(c.tickets);
        EXPECT_EQ(app::other_list_users(), c.tickets > 0) << "no lock file";
        { const app::FolderWorkLock lock; }
        EXPECT_EQ(fs::file_size("KUPON.LCK") > 0, c.tickets > 0);
        lock_file_made_ago(c.age);
        EXPECT_EQ(app::other_list_users(), c.others);
        ASSERT_TRUE(app::register_list_user("OWN")) << rt::last_error();
        EXPECT_EQ(app::other_list_users(), c.others) << "registered";
    }
    EXPECT_TRUE(script().boxes().empty());
}

// Another program registered on its list, whose lock file is removed (and made anew by this
// one) or replaced by a file put at its name: it notices by itself, doing nothing else, and
// registers on the file at the name, where this program sees it; once it ends, nobody is there.
TEST_F(ListUsers, ARegisteredProgramRegistersAgainByItselfOnTheFileAtTheName)
{
    const struct {
        const char* name;
        bool replaced;
    } cases[] = {{"removed", false}, {"replaced", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OtherProgram other([] {
            ::setenv("KUPON_LOCK_CHECK_MS", "10", 1);
            return app::register_list_user("THEIRS") ? "registered" : rt::last_error();
        });
        ASSERT_EQ(other.said(), "registered");
        EXPECT_TRUE(app::other_list_users());
        if (c.replaced) {
            { std::ofstream("KUPON.LCK.new"); }
            fs::rename("KUPON.LCK.new", "KUPON.LCK");
        } else {
            fs::remove("KUPON.LCK");
            std::string why;
            const int fd = app::open_folder_lock(".", why);
            ASSERT_GE(fd, 0) << why;
            ::close(fd);
        }
        EXPECT_TRUE(app_test::registered_on_file_at_name(".")) << "the other program did not register again";
        EXPECT_TRUE(app::other_list_users());
        other.end();
        EXPECT_FALSE(app::other_list_users());
    }
}

} // namespace
