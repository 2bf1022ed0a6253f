// No box waits for the operator while this program holds the data folder's work lock: every
// other program's start and end on the folder would wait for that operator. The notices and
// errors of the list's opening and closing, the shift table and the year archive are shown
// once the lock is let go, as another program on the folder sees it.
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "app/folder_work_lock.h"
#include "app/list_users.h"
#include "app/shift_table.h"
#include "platform/osnovka/passwords.h"
#include "registers/workers/workers_table.h"
#include "shifts/list_close.h"
#include "shifts/list_open.h"
#include "shifts/year_archive.h"
#include "shifts_fixture.h"

namespace shifts_test {
namespace {

// Another program on the data folder, started before this one takes any lock: asked through a
// pipe, it answers whether a program holds the folder's work lock at that moment.
class LockProbe {
public:
    LockProbe()
    {
        if (::pipe(ask_) != 0 || ::pipe(answer_) != 0)
            throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ < 0)
            throw std::runtime_error("fork");
        if (pid_ == 0) {
            char c;
            while (::read(ask_[0], &c, 1) == 1) {
                const char a = app::folder_work_going_on() ? 'y' : 'n';
                (void)!::write(answer_[1], &a, 1);
            }
            ::_exit(0);
        }
    }
    ~LockProbe()
    {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        for (int* p : {ask_, answer_}) {
            ::close(p[0]);
            ::close(p[1]);
        }
    }
    bool work_going_on()
    {
        const char q = 'q';
        char a = 0;
        if (::write(ask_[1], &q, 1) != 1 || ::read(answer_[0], &a, 1) != 1)
            throw std::runtime_error("probe");
        return a == 'y';
    }

private:
    pid_t pid_ = 0;
    int ask_[2] = {-1, -1}, answer_[2] = {-1, -1};
};

// Each box the script shows that waits for the operator (wait and progress boxes do not), as
// "TITLE", followed by " (LOCK HELD)" when the probe found the work lock held at that moment.
class BoxWatch : public std::streambuf {
public:
    BoxWatch(gui::Script& script, LockProbe& probe) : script_(script), probe_(probe), log_(this)
    {
        script_.set_log(&log_);
    }
    ~BoxWatch() override { script_.set_log(nullptr); }
    const std::vector<std::string>& seen() const { return seen_; }
    std::vector<std::string> take()
    {
        std::vector<std::string> out;
        out.swap(seen_);
        return out;
    }

protected:
    int overflow(int c) override
    {
        if (c != '\n')
            return c;
        for (; counted_ < script_.boxes().size(); ++counted_) {
            const gui::BoxRecord& b = script_.boxes()[counted_];
            switch (b.kind) {
            case gui::BoxKind::WaitOpen:
            case gui::BoxKind::WaitClose:
            case gui::BoxKind::ProgressOpen:
            case gui::BoxKind::ProgressStep:
            case gui::BoxKind::ProgressClose:
                continue;
            default:
                seen_.push_back(b.title + (probe_.work_going_on() ? " (LOCK HELD)" : ""));
            }
        }
        return c;
    }

private:
    gui::Script& script_;
    LockProbe& probe_;
    std::ostream log_;
    std::size_t counted_ = 0;
    std::vector<std::string> seen_;
};

// Each wait box the script shows (another program holds what this one needs), as what it
// waits for, followed by " (LOCK HELD)" when the probe found the work lock held at that moment;
// then `on_wait` runs (the holder lets go).
class WaitWatch : public std::streambuf {
public:
    WaitWatch(gui::Script& script, LockProbe& probe, std::function<void()> on_wait)
        : script_(script), probe_(probe), on_wait_(std::move(on_wait)), log_(this), counted_(script.waits().size())
    {
        script_.set_log(&log_);
    }
    ~WaitWatch() override { script_.set_log(nullptr); }
    const std::vector<std::string>& seen() const { return seen_; }

protected:
    int overflow(int c) override
    {
        if (c != '\n')
            return c;
        for (; counted_ < script_.waits().size(); ++counted_) {
            const gui::BoxRecord& b = script_.waits()[counted_];
            const std::string what = b.lines.size() > 1 ? b.lines[1] : b.title;
            seen_.push_back(what + (probe_.work_going_on() ? " (LOCK HELD)" : ""));
            if (on_wait_)
                on_wait_();
        }
        return c;
    }

private:
    gui::Script& script_;
    LockProbe& probe_;
    std::function<void()> on_wait_;
    std::ostream log_;
    std::size_t counted_ = 0;
    std::vector<std::string> seen_;
};

class WorkLockBoxesTest : public ShiftsTest {
protected:
    // `table` replaced by a link to another table: its open is refused at once, with an error box.
    void link_in_place_of(const std::string& table)
    {
        app_test::make_table("ELSEWHERE.DBF", app::KUPON_STRUCTURE());
        std::filesystem::remove(table);
        std::filesystem::create_symlink("ELSEWHERE.DBF", table);
    }
};

using Boxes = std::vector<std::string>;

TEST_F(WorkLockBoxesTest, TheListsOpeningAndClosingTellWithTheLockLetGo)
{
    LockProbe probe;
    BoxWatch watch(script(), probe);

    // Opening: the working list refused (a link stands at its name).
    ASSERT_FALSE(shifts::NEW_TO_KUPON2().empty());
    link_in_place_of("KUPON1.DBF");
    EXPECT_FALSE(shifts::START_LISTE_KUPON(false));
    script().answer_yes("NASTAVAK RADA SA SMENOM");
    EXPECT_FALSE(shifts::START_LISTE_KUPON(true));
    EXPECT_EQ(watch.take(), (Boxes{"STOP", "NASTAVAK RADA SA SMENOM", "STOP"}));

    // Closing: a record that is no ticket, then a refused archive.
    std::filesystem::remove("KUPON1.DBF");
    app_test::make_table("KUPON1.DBF", app::KUPON_STRUCTURE());
    ASSERT_TRUE(shifts::START_LISTE_KUPON(false));
    ASSERT_NO_FATAL_FAILURE(append_blank_record());
    int counter = 0;
    EXPECT_TRUE(shifts::END_LISTE_KUPON(counter));
    EXPECT_EQ(watch.take(), (Boxes{"ARHIVIRANJE KUPONA", "OK"}));
    link_in_place_of("KUPON2.DBF");
    EXPECT_FALSE(shifts::END_LISTE_KUPON_());
    EXPECT_EQ(watch.take(), Boxes{"STOP"});

    // A new list, its question answered, and the working list refused.
    script().answer_yes("NOVA RADNA SMENA");
    set_context(3, date("20250310"), "M1");
    std::filesystem::remove("KUPON2.DBF");
    app_test::make_table("KUPON2.DBF", app::KUPON_STRUCTURE());
    std::filesystem::remove("KUPON1.DBF");
    link_in_place_of("KUPON1.DBF");
    EXPECT_FALSE(shifts::START_LISTE_KUPON(true));
    EXPECT_EQ(watch.take(), (Boxes{"NOVA RADNA SMENA", "STOP"}));
    script().verify();
}

// The shift table's forming refused (its table cannot be written: a full disk), the year
// generated, and the demo archive's removal refused while another program works on the
// working list.
TEST_F(WorkLockBoxesTest, TheShiftTableAndTheYearArchiveTellWithTheLockLetGo)
{
    LockProbe probe;
    BoxWatch watch(script(), probe);

    registers::workers::RADNICI_DBF();
    const std::string formed = with_file_size_limit(200, [&watch] {
        const bool done = app::SMENA_DBF(1, std::string("A"));
        return std::string(done ? "formed " : "refused ") + testing::PrintToString(watch.take());
    });
    EXPECT_EQ(formed, "refused { \"STOP\" }");

    ASSERT_TRUE(shifts::KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("DEMO", false, "A"));
    const Boxes year = watch.take();
    ASSERT_FALSE(year.empty());
    EXPECT_EQ(year.back(), "DEMO ARHIVA KUPONA");
    for (const std::string& b : year)
        EXPECT_EQ(b.find("LOCK HELD"), std::string::npos) << b;

    ::setenv("KUPON_PASSWORDS", (root_ / "passwords").c_str(), 1);
    std::string error;
    ASSERT_TRUE(osnovka::set_password(3, "tajna", error)) << error;
    int registered[2];
    ASSERT_EQ(::pipe(registered), 0);
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        const char c = app::register_list_user("OTHER") ? 'y' : 'n';
        (void)!::write(registered[1], &c, 1);
        ::pause();
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(registered[0], &c, 1), 1);
    EXPECT_EQ(c, 'y');
    script().answer_yes("BRISANJE DEMO ARHIVA KUPONA").answer_password("*", "tajna");
    EXPECT_FALSE(shifts::KUPONI_U_POSLOVNOJ_GODINI_OBRISI());
    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
    ::close(registered[0]);
    ::close(registered[1]);
    EXPECT_EQ(watch.take(), (Boxes{"BRISANJE DEMO ARHIVA KUPONA", "ŠIFRA", "BRISANJE DEMO ARHIVA KUPONA"}));
    script().verify();
}

// A table the list's opening needs, held by another program for a moment (it checks or
// rebuilds it): the wait box names it while the folder's work lock is let go, so another
// program's start or end goes on meanwhile, and once the table is let go the list opens. The
// archive held at a start, at the look-up of a list from the archive browser and at a new
// list; the working list held at a start and at a list opened from the archive, and read while
// a start merges what a program that ended left there.
TEST_F(WorkLockBoxesTest, ATableHeldForAMomentIsWaitedForWithTheLockLetGo)
{
    const std::string list = shifts::NEW_TO_KUPON2();
    ASSERT_FALSE(list.empty());
    struct Case {
        const char* what;
        const char* table;
        const char* waited;
        bool opens;   // a list is opened
        std::function<bool()> run;
        bool left_over = false;   // the last case's list left in the working list, which is read

    };
    const Case cases[] = {
        {"a start, the archive held", "KUPON2", "KUPON2.DBF", true,
         [] { return shifts::START_LISTE_KUPON(false); }},
        {"a start, the working list held", "KUPON1", "KUPON1.DBF (KUPONI ZA SMENU I MAŠINU)", true,
         [] { return shifts::START_LISTE_KUPON(false); }},
        {"the archive browser's look-up", "KUPON2", "KUPON2.DBF (ARHIVA KUPONA)", false,
         [&list] {
             return shifts::archived_list_id(1, date("20250310"), "M1") == std::optional<std::string>(list);
         }},
        {"a list opened from the archive", "KUPON1", "KUPON1.DBF (KUPONI ZA SMENU I MAŠINU)", true,
         [&list] { return shifts::KUPON2_TO_KUPON1(list); }},
        {"a new list", "KUPON2", "KUPON2.DBF", true,
         [this] {
             set_context(2, date("20250310"), "M1");
             return open_new_list();
         }},
        {"a start merging what was left, the working list read", "KUPON1", "KUPON1.DBF (RADNA LISTA KUPONA)", true,
         [] { return shifts::START_LISTE_KUPON(false); }, true},
    };
    LockProbe probe;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case on a working list merged into the archive and emptied.
        if (!working().empty() && !c.left_over) {
            ASSERT_TRUE(shifts::END_LISTE_KUPON_());
        }
        app::drop_list_user();
        set_context(1, date("20250310"), "M1");
        std::optional<OtherProgram> holder;
        holder.emplace(c.table, c.left_over);
        ASSERT_TRUE(holder->holding());
        bool done = false;
        std::vector<std::string> waits;
        {
            WaitWatch watch(script(), probe, [&holder] { holder.reset(); });
            done = c.run();
            waits = watch.seen();
        }
        EXPECT_TRUE(done);
        ASSERT_FALSE(waits.empty());
        EXPECT_EQ(waits.front(), c.waited);
        for (const std::string& w : waits)
            EXPECT_EQ(w.find("LOCK HELD"), std::string::npos) << w;
        EXPECT_TRUE(notices().empty()) << notices().front();
        EXPECT_EQ(working().empty(), !c.opens);
    }
    EXPECT_EQ(titles(gui::BoxKind::Error), std::vector<std::string>{});
    script().verify();
}

}   // namespace
}   // namespace shifts_test
