// Programs sharing the working list of one data folder: a start adds its list without taking
// what another program works on, reads its context from its own list, an end empties the
// working list only as its last user, and a context that names no shift opens nothing.
#include <csignal>
#include <functional>
#include <stdexcept>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "app/list_users.h"
#include "shifts/list_close.h"
#include "shifts/list_open.h"
#include "shifts/ticket_blank.h"
#include "shifts_fixture.h"

namespace shifts_test {
namespace {

// Another program on the data folder: a child forked at once (before this program registers
// on anything) that runs `body` when told to, reports what it returned and stays, with what
// it registered, until it is ended.
class OtherStart {
public:
    explicit OtherStart(const std::function<std::string()>& body)
    {
        if (::pipe(go_) != 0 || ::pipe(report_) != 0 || ::pipe(end_) != 0)
            throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ < 0)
            throw std::runtime_error("fork");
        if (pid_ == 0) {
            char c;
            if (::read(go_[0], &c, 1) == 1) {
                std::string said;
                try {
                    said = body();
                } catch (const std::exception& e) {
                    said = std::string("exception ") + e.what();
                }
                said += '\n';
                (void)!::write(report_[1], said.data(), said.size());
                (void)!::read(end_[0], &c, 1);
            }
            ::_exit(0);
        }
    }
    ~OtherStart() { end(); }
    // Lets the child run its body; what it reported (the line it wrote).
    std::string run()
    {
        const char c = 'g';
        (void)!::write(go_[1], &c, 1);
        std::string said;
        char ch;
        while (::read(report_[0], &ch, 1) == 1 && ch != '\n')
            said += ch;
        return said;
    }
    // Kills the child as a power cut would; it is gone (its locks with it) when this returns.
    void kill()
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        end();
    }
    // Ends the child (its registration goes with it).
    void end()
    {
        if (pid_ <= 0)
            return;
        const char c = 'e';
        (void)!::write(end_[1], &c, 1);
        ::close(go_[1]);
        ::waitpid(pid_, nullptr, 0);
        pid_ = 0;
        for (int* p : {go_, report_, end_}) {
            ::close(p[0]);
            if (p != go_)
                ::close(p[1]);
        }
    }

private:
    pid_t pid_ = 0;
    int go_[2] = {-1, -1}, report_[2] = {-1, -1}, end_[2] = {-1, -1};
};

class SharedListTest : public ShiftsTest {
protected:
    // Sets ticket `recno` of the working list's quantity MAT_QTU_ as a program's edit does.
    void edit(std::uint32_t recno, double quantity)
    {
        rt::AreaKeeper keep;
        rt::UseOptions opt;
        opt.alias = "W";
        ASSERT_TRUE(rt::USE("KUPON1", opt));
        rt::DBGOTO(recno);
        ASSERT_TRUE(rt::RLOCK());
        rt::FIELDPUT("MAT_QTU_", quantity);
        rt::DBCOMMIT();
        rt::DBCLOSEAREA();
    }
    // The tickets of list `uuid` in `rows`.
    static Rows of_list(const Rows& rows, const std::string& uuid)
    {
        Rows out;
        for (const auto& r : rows)
            if (trimmed(r[tf::UUIDSMENE_]) == uuid)
                out.push_back(r);
        return out;
    }
};

// Two programs on two shifts of one folder. The second starts while the first works on its
// list (a ticket edited, not merged): the first's tickets stay as they are, the second's
// list is added and its context read from its own list (not from the table's first record,
// which is the first's). The first's end merges both lists' tickets and leaves the working
// list for the second; once the second is gone, the next start empties it before it fills.
TEST_F(SharedListTest, ASecondProgramsStartKeepsTheFirstsEditedListAndTheEndEmptiesOnlyAsLastUser)
{
    ASSERT_FALSE(shifts::NEW_TO_KUPON2().empty());
    set_context(2, date("20250310"), "M1");
    const std::string second_list = shifts::NEW_TO_KUPON2();
    set_context(1, date("20250310"), "M1");
    OtherStart second([this] {
        set_context(2, date("20250310"), "M1");
        const bool opened = shifts::START_LISTE_KUPON(false);
        const app::WorkingContext& c = app::proc().ctx;
        return std::string(opened ? "opened " : "refused ") + rt::ALLTRIM(rt::STR(c.broj___smene)) + " "
               + rt::ALLTRIM(c.uuid___liste) + " " + rt::DTOS(c.datum___startasmene) + " "
               + (app::own_list() == c.uuid___liste ? "registered" : "unregistered");
    });

    ASSERT_TRUE(shifts::START_LISTE_KUPON(false));
    const std::string first_list = rt::ALLTRIM(app::proc().ctx.uuid___liste);
    ASSERT_NO_FATAL_FAILURE(edit(2, 7.5));
    EXPECT_FALSE(app::other_list_users());

    EXPECT_EQ(second.run(), "opened 2 " + second_list + " 20250310 registered");
    EXPECT_TRUE(app::other_list_users());
    Rows w = working();
    ASSERT_EQ(w.size(), 18u);
    ASSERT_EQ(of_list(w, first_list).size(), 9u);
    EXPECT_EQ(rt::as_number(of_list(w, first_list)[1][tf::MAT_QTU_]), 7.5);
    EXPECT_EQ(of_list(w, second_list).size(), 9u);
    // This program's context is still its own list's.
    EXPECT_EQ(app::proc().ctx.broj___smene, 1);

    int counter = 0;
    ASSERT_TRUE(shifts::END_LISTE_KUPON(counter));
    EXPECT_EQ(working().size(), 18u);
    EXPECT_EQ(rt::as_number(of_list(archive(), first_list)[1][tf::MAT_QTU_]), 7.5);
    EXPECT_EQ(archive().size(), 18u);

    // The first starts again while the second still works: its edited ticket is there once.
    ASSERT_NO_FATAL_FAILURE(edit(11, 3.0));   // the second's edit
    ASSERT_TRUE(shifts::START_LISTE_KUPON(false));
    w = working();
    EXPECT_EQ(w.size(), 18u);
    EXPECT_EQ(rt::as_number(of_list(w, second_list)[1][tf::MAT_QTU_]), 3.0);

    second.end();
    EXPECT_FALSE(app::other_list_users());
    ASSERT_TRUE(shifts::END_LISTE_KUPON(counter));
    EXPECT_TRUE(working().empty());
    EXPECT_EQ(rt::as_number(of_list(archive(), second_list)[1][tf::MAT_QTU_]), 3.0);
    EXPECT_EQ(app::own_list(), "");
}

// A context that names no shift (shift 0, or no start date, as an empty working list would
// have given) opens no list and writes nothing to the archive; the ticket-entry button and the
// questions say what to choose instead.
TEST_F(SharedListTest, AContextWithoutAShiftOpensNothingAndWritesNothing)
{
    ASSERT_TRUE(open_new_list());
    int counter = 0;
    ASSERT_TRUE(shifts::END_LISTE_KUPON(counter));
    struct Case {
        const char* name;
        int shift;
        const char* start;
        const char* line;
    };
    for (const Case& c : {Case{"shift 0", 0, "20250310", "Nije izabrana smena"},
                          Case{"no start date", 1, "", "Nije zadat datum početka smene"}}) {
        SCOPED_TRACE(c.name);
        app::proc().ctx.broj___smene = c.shift;
        app::proc().ctx.datum___startasmene = rt::STOD(c.start);
        const std::size_t before = script().boxes().size();
        gui::GetList window;
        shifts::KUPON_BUTTON(window);
        EXPECT_FALSE(app::proc().program.kuponi___ON);
        EXPECT_EQ(shifts::NEW_TO_KUPON2(), "");
        EXPECT_FALSE(shifts::START_LISTE_KUPON(false));   // at start-up without a box
        ASSERT_EQ(script().boxes().size(), before + 2);
        for (std::size_t i = before; i < before + 2; ++i) {
            EXPECT_EQ(script().boxes()[i].title, "KUPONI ZA SMENU I MAŠINU");
            ASSERT_GE(script().boxes()[i].lines.size(), 2u);
            EXPECT_EQ(script().boxes()[i].lines[0], "SMENA NIJE ZADATA");
            EXPECT_EQ(script().boxes()[i].lines[1], c.line);
        }
        EXPECT_EQ(archive().size(), 9u);
        EXPECT_TRUE(working().empty());
        EXPECT_EQ(app::own_list(), "");
    }
    script().verify();
}

// Program B works on its list of shift 2: it changed a ticket and added one, both only in the
// working list. B is killed while program A starts, right after A saw it at work: B's tickets
// are not lost (A merges them into the archive before it fills the working list), at start-up
// and through the ticket-entry button alike.
TEST_F(SharedListTest, TicketsOfAProgramKilledDuringAnothersStartAreKept)
{
    ASSERT_FALSE(shifts::NEW_TO_KUPON2().empty());
    set_context(2, date("20250310"), "M1");
    const std::string b_list = shifts::NEW_TO_KUPON2();
    for (const bool button : {false, true}) {
        SCOPED_TRACE(button ? "ticket-entry button" : "start-up");
        app::drop_list_user();
        const double quantity = button ? 8.5 : 7.5;
        OtherStart b([this, &b_list, quantity] {
            set_context(2, date("20250310"), "M1");
            if (!shifts::START_LISTE_KUPON(false))
                return std::string("not opened");
            rt::UseOptions opt;
            opt.alias = "W";
            if (!rt::USE("KUPON1", opt))
                return std::string("no working list");
            std::string changed;
            int n = 0;
            for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP()) {
                if (trimmed(rt::FIELDGET(tf::name(tf::UUIDSMENE_))) != b_list || ++n != 2)
                    continue;
                if (!rt::RLOCK())
                    return std::string("not locked");
                rt::FIELDPUT("MAT_QTU_", quantity);
                changed = trimmed(rt::FIELDGET(tf::name(tf::UUID_)));
            }
            shifts::KUPON_DODAJ_BLANKO_KUPON("S", b_list);
            const std::string added = trimmed(rt::FIELDGET(tf::name(tf::UUID_)));
            rt::DBCOMMIT();
            rt::DBCLOSEAREA();
            return changed + " " + added;
        });
        const std::string said = b.run();
        const std::size_t space = said.find(' ');
        ASSERT_NE(space, std::string::npos) << said;
        const std::string changed = said.substr(0, space);
        const std::string added = said.substr(space + 1);
        ASSERT_FALSE(changed.empty());
        ASSERT_FALSE(added.empty());

        int seen = 0;
        shifts::after_others_seen() = [&b, &seen] {
            ++seen;
            b.kill();
        };
        set_context(1, date("20250310"), "M1");
        if (button)
            script().answer_yes("NASTAVAK RADA SA SMENOM");
        const bool opened = shifts::START_LISTE_KUPON(button);
        shifts::after_others_seen() = nullptr;
        EXPECT_EQ(seen, 1);
        EXPECT_TRUE(opened);
        EXPECT_EQ(app::proc().ctx.broj___smene, 1);

        // Each of B's tickets in the archive or in the working list, as B left it.
        Rows all = archive();
        const Rows w = working();
        all.insert(all.end(), w.begin(), w.end());
        int changed_found = 0, added_found = 0;
        for (const auto& r : all) {
            if (trimmed(r[tf::UUID_]) == changed) {
                ++changed_found;
                EXPECT_EQ(rt::as_number(r[tf::MAT_QTU_]), quantity);
            }
            added_found += trimmed(r[tf::UUID_]) == added;
        }
        EXPECT_GE(changed_found, 1);
        EXPECT_GE(added_found, 1);
        EXPECT_EQ(of_list(w, trimmed(app::proc().ctx.uuid___liste)).size(), 9u);
        int counter = 0;
        ASSERT_TRUE(shifts::END_LISTE_KUPON(counter));
        EXPECT_TRUE(working().empty());
    }
    script().verify();
}

} // namespace
} // namespace shifts_test
