// KUPON1 started on a data folder that other programs are starting on at the same moment:
// each holds the tables for a moment while it checks and opens them, and every start
// reaches the main window; so does a start beside another program's open list of a kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include "narrow_archive.h"
#include "runtime/date.h"
#include "runtime/text.h"
#include "program_run.h"
#include "support/busy_budget.h"
#include "support/held_until_tried.h"

namespace {

namespace fs = std::filesystem;
using e2e::RunOutput;

class Kupon1StartsTogether : public e2e::ProgramRun {
protected:
    // A run of KUPON1 started and not waited for; its GUI log is `log`.
    struct Running {
        FILE* pipe = nullptr;
        fs::path log;
    };

    Running start(const std::string& name, const std::string& environment = "", const std::string& script = "run.script")
    {
        Running r;
        r.log = root_ / (name + ".log");
        fs::remove(r.log);
        const std::string command = "cd '" + root_.string() + "' && " + environment + " KUPON_PASSWORDS='" + (root_ / "pw").string()
                                    + "' KUPON_GUI_LOG='" + r.log.string()
                                    + "' ./program/KUPON1 --gui-script " + script + " 2>&1";
        r.pipe = ::popen(command.c_str(), "r");
        return r;
    }

    static RunOutput finish(Running& r)
    {
        RunOutput out;
        if (!r.pipe)
            return out;
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, r.pipe))
            out.out.append(buffer, n);
        const int status = ::pclose(r.pipe);
        r.pipe = nullptr;
        out.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        out.log = e2e::read_text(r.log);
        return out;
    }

    static bool reached_main_window(const RunOutput& r)
    {
        return r.code == 0 && r.log.find("closed [LOC | KUPON") != std::string::npos
               && r.log.find("PODACI NISU DOSTUPNI") == std::string::npos;
    }

    // The table without its last field, every ticket kept: the next start rebuilds it.
    void narrow_archive(const char* table = "KUPON2.DBF") { e2e::narrow_archive(data(), table); }

    // Waits until `file` holds `text` (a child's report of its progress); false when the child
    // never said it (a minute and a half at most, so that a fault fails rather than hangs).
    static bool said(const fs::path& file, const std::string& text)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        while (e2e::read_text(file).find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > limit)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    // One run of KUPON1 while another program's list of a kind is open: that list holds the
    // scratch table KUPON0.DBF exclusive, with its index KUPON0.NTX, and never lets go meanwhile
    // (it waits for a million tries). Its table is left as it was.
    RunOutput run_beside_an_open_kind_list()
    {
        const fs::path scratch = data() / "KUPON0.DBF";
        const std::string before = e2e::read_text(scratch);
        EXPECT_FALSE(before.empty());
        RunOutput r;
        {
            test_support::HeldUntilTried other(scratch.string(), false, 1000000, 0, (data() / "KUPON0").string(), "ZUVA_");
            EXPECT_TRUE(other.holding());
            r = run();
            EXPECT_FALSE(other.let_go_after_tries());
        }
        EXPECT_EQ(e2e::read_text(scratch), before) << "the other program's scratch table changed";
        return r;
    }

    // The demo database, started once, so that each start after it only checks and opens.
    void working_database()
    {
        RunOutput r = make_demo_database();
        ASSERT_EQ(r.code, 0) << r.out << r.log;
        script("dialog LOC | KUPON*\npress KRAJ\n");
        r = run();
        ASSERT_TRUE(reached_main_window(r)) << r.out << r.log;
    }
};

// Another program holds the archive exclusive (it checks or indexes it) when this one
// starts; it lets go only once it has seen this one try the archive and give up. The start
// waits, tries again and reaches the main window without a box about a table in use.
TEST_F(Kupon1StartsTogether, AStartWaitsForTheArchiveAnotherProgramHoldsForAMoment)
{
    working_database();
    RunOutput r;
    {
        test_support::HeldUntilTried other((data() / "KUPON2.DBF").string(), false);
        ASSERT_TRUE(other.holding());
        Running running = start("held");
        EXPECT_TRUE(other.let_go_after_tries(::fileno(running.pipe))) << "the start tried the archive while it was held";
        r = finish(running);
    }
    EXPECT_TRUE(reached_main_window(r)) << r.out << r.log;
}

// Another program's list of a kind is open: it holds the scratch table KUPON0.DBF exclusive for
// as long as it is open. The start passes over that table and reaches the main window, with no
// box about a table in use, and the other program's table is left as it is.
TEST_F(Kupon1StartsTogether, AStartBesideAnotherProgramsOpenKindListReachesItsMainWindow)
{
    working_database();
    const RunOutput r = run_beside_an_open_kind_list();
    EXPECT_TRUE(reached_main_window(r)) << r.out << r.log;
    EXPECT_EQ(r.log.find("KUPON0.DBF"), std::string::npos) << r.log;
}

// In ticket entry the raw-material list is asked for beside that other list: it waits for it
// with the wait box naming the scratch table, as long as a held table is waited for (a budget
// of the test's own here); then one box titled "VRSTA KUPONA" says that another program has a
// ticket list open and to open this one again once that one closes; no list opens, the main
// window comes back, and the other program's scratch table is left as it is.
TEST_F(Kupon1StartsTogether, AKindListBesideAnotherProgramsOpenOneWaitsForItThenSaysSo)
{
    working_database();
    script("dialog LOC | KUPON*\n"
           "press KUPONI - UPIS U KUPONE\n"
           "press K U P O N I  Z A  R E P R O  M A T E R I J A L;ULAZ REPROMATERIJALA-SIROVINA NA RADNU MAŠINU (S)\n"
           "dialog LOC | KUPON*\n"
           "press PROMENI SMENU-MAŠINU-NALOG\n"
           "press KRAJ\n");
    const test_support::BusyBudget budget("1500");
    const RunOutput r = run_beside_an_open_kind_list();
    EXPECT_TRUE(reached_main_window(r)) << r.out << r.log;
    const std::size_t wait = r.log.find("box busy-wait [");
    const std::size_t told = r.log.find("DRUGI PROGRAM NA OVIM PODACIMA IMA OTVORENU LISTU KUPONA");
    ASSERT_NE(wait, std::string::npos) << r.log;
    EXPECT_NE(r.log.find("KUPON0.DBF", wait), std::string::npos) << r.log;
    ASSERT_NE(told, std::string::npos) << r.log;
    EXPECT_LT(wait, told) << r.log;
    EXPECT_NE(r.log.find("[VRSTA KUPONA]"), std::string::npos) << r.log;
    EXPECT_EQ(r.log.find("RADNI KUPONI ("), std::string::npos) << "the list opened\n" << r.log;
}

// Four programs on one folder enter tickets into the same shift's raw-material list at the
// same time, eight each: every list of a kind waits for the one another program has open, none
// is refused, and every ticket added is in the archive once the programs have ended.
TEST_F(Kupon1StartsTogether, FourProgramsEnteringTicketsTogetherAreNeverRefused)
{
    constexpr int kPrograms = 4;
    constexpr int kTickets = 8;
    working_database();
    const auto raw_material_tickets = [this] {
        rt::UseOptions opt;
        opt.alias = "ARHIVA";
        EXPECT_TRUE(rt::USE((data() / "KUPON2.DBF").string(), opt)) << rt::last_error();
        int n = 0;
        for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP())
            n += rt::as_text(rt::FIELDGET("ZNAK_")) == "S";
        rt::DBCLOSEAREA();
        return n;
    };
    const int before = raw_material_tickets();
    std::string steps = "dialog LOC | KUPON*\npress KUPONI - UPIS U KUPONE\n";
    for (int i = 0; i < kTickets; ++i)
        steps += "press K U P O N I  Z A  R E P R O  M A T E R I J A L;ULAZ REPROMATERIJALA-SIROVINA NA RADNU MAŠINU (S)\n"
                 "dialog RADNI KUPONI (*\n"
                 "press DODAJ\n"
                 "answer yes DODAJ KUPON\n"
                 "press EXIT\n";
    steps += "press PROMENI SMENU-MAŠINU-NALOG\npress KRAJ\n";
    script(steps);
    std::vector<Running> running;
    for (int i = 0; i < kPrograms; ++i)
        running.push_back(start("entry" + std::to_string(i + 1)));
    for (int i = 0; i < kPrograms; ++i) {
        const RunOutput r = finish(running[static_cast<std::size_t>(i)]);
        const std::string where = "program " + std::to_string(i + 1) + "\n";
        EXPECT_TRUE(reached_main_window(r)) << where << r.out << r.log;
        EXPECT_EQ(r.log.find("DRUGI PROGRAM NA OVIM PODACIMA"), std::string::npos) << where << r.log;
        std::size_t saved = 0;
        for (std::size_t at = r.log.find("SNIMLJENO"); at != std::string::npos; at = r.log.find("SNIMLJENO", at + 1))
            ++saved;
        EXPECT_EQ(saved, static_cast<std::size_t>(kTickets)) << where << r.log;
    }
    EXPECT_EQ(raw_material_tickets(), before + kPrograms * kTickets);
}

// Three programs started together on one folder, ten times: every start reaches the main
// window.
TEST_F(Kupon1StartsTogether, ThreeProgramsStartedTogetherAllStart)
{
    working_database();
    for (int round = 1; round <= 10; ++round) {
        std::vector<Running> running;
        for (const char* name : {"first", "second", "third"})
            running.push_back(start(name));
        for (std::size_t i = 0; i < running.size(); ++i) {
            const RunOutput r = finish(running[i]);
            EXPECT_TRUE(reached_main_window(r)) << "round " << round << ", program " << i + 1 << "\n"
                                                << r.out << r.log;
        }
    }
}

// Every start forms its shift through SMENA.NEW, also right after a new database: one forms it
// while the others wait, and none takes another's swap for a stopped one.
TEST_F(Kupon1StartsTogether, FiveProgramsStartedTogetherOnANewDatabaseAllStart)
{
    const RunOutput made = make_demo_database();
    ASSERT_EQ(made.code, 0) << made.out << made.log;
    script("dialog LOC | KUPON*\npress KRAJ\n");
    for (int round = 1; round <= 10; ++round) {
        std::vector<Running> running;
        for (const char* name : {"first", "second", "third", "fourth", "fifth"})
            running.push_back(start(name));
        for (std::size_t i = 0; i < running.size(); ++i) {
            const RunOutput r = finish(running[i]);
            EXPECT_TRUE(reached_main_window(r)) << "round " << round << ", program " << i + 1 << "\n"
                                                << r.out << r.log;
            EXPECT_EQ(r.log.find("[STOP]"), std::string::npos) << "round " << round << ", program " << i + 1
                                                                << "\n" << r.log;
        }
    }
}

// The tickets of the archive with shift 0 or without a shift date (a list written from an
// empty context), as "record: shift date".
std::vector<std::string> blank_shift_tickets(const fs::path& archive)
{
    std::vector<std::string> out;
    rt::UseOptions opt;
    opt.alias = "ARCHIVE";
    opt.readonly = true;
    if (!rt::USE(archive.string(), opt)) {
        out.push_back("not opened: " + rt::last_error());
        return out;
    }
    for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP()) {
        const double shift = rt::as_number(rt::FIELDGET("SMENA_"));
        const rt::Date day = rt::as_date(rt::FIELDGET("SMEND_"));
        if (shift == 0 || day.empty())
            out.push_back(std::to_string(rt::RECNO()) + ": " + std::to_string(shift) + " " + rt::DTOS(day));
    }
    rt::DBCLOSEAREA();
    return out;
}

// Five programs started together on one folder, each choosing shift 1 (a list the archive
// holds) and ending, round after round: none takes another's working list, so none says the
// shift is a new one, every start reaches the main window, and no list is written from an
// empty context.
TEST_F(Kupon1StartsTogether, FiveProgramsChoosingAnExistingShiftTogetherEachKeepTheirList)
{
    working_database();
    script("dialog LOC | KUPON*\npress SMENA 1\ndialog LOC | KUPON*\npress KRAJ\n");
    const RunOutput once = run();   // shift 1's list is in the archive from now on
    ASSERT_TRUE(reached_main_window(once)) << once.out << once.log;
    ASSERT_TRUE(blank_shift_tickets(data() / "KUPON2.DBF").empty());
    for (int round = 1; round <= 6; ++round) {
        std::vector<Running> running;
        for (const char* name : {"first", "second", "third", "fourth", "fifth"})
            running.push_back(start(name));
        for (std::size_t i = 0; i < running.size(); ++i) {
            const RunOutput r = finish(running[i]);
            const std::string where = "round " + std::to_string(round) + ", program " + std::to_string(i + 1) + "\n";
            EXPECT_TRUE(reached_main_window(r)) << where << r.out << r.log;
            EXPECT_EQ(r.log.find("NOVA NEPOSTOJEĆA SMENA"), std::string::npos) << where << r.log;
            EXPECT_EQ(r.log.find("NOVA RADNA SMENA"), std::string::npos) << where << r.log;
        }
        EXPECT_EQ(blank_shift_tickets(data() / "KUPON2.DBF"), std::vector<std::string>{}) << "round " << round;
    }
}

// Four programs started together over a ticket table whose structure lacks a field, round after
// round: one rebuilds it, the others find it rebuilt once they may look; its ".XXX" copy is the
// old table byte for byte, and every start reaches the main window. (The small table of the
// main window's tickets: the archive's rebuild and the index builds after it would keep the
// others waiting for the archive itself longer than a start waits for a table, on a slow
// machine.)
TEST_F(Kupon1StartsTogether, FourProgramsOverATableToUpdateRebuildItOnce)
{
    working_database();
    for (int round = 1; round <= 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        narrow_archive("KUPON0.DBF");
        if (HasFatalFailure())
            return;
        const std::string old_table = e2e::read_text(data() / "KUPON0.DBF");
        std::vector<Running> running;
        for (const char* name : {"first", "second", "third", "fourth"})
            running.push_back(start(name));
        int rebuilt = 0;
        for (std::size_t i = 0; i < running.size(); ++i) {
            const RunOutput r = finish(running[i]);
            EXPECT_TRUE(reached_main_window(r)) << "program " << i + 1 << "\n" << r.out << r.log;
            EXPECT_EQ(r.log.find("[STOP]"), std::string::npos) << "program " << i + 1 << "\n" << r.log;
            EXPECT_EQ(r.log.find("HARD LINK"), std::string::npos) << "program " << i + 1 << "\n" << r.log;
            rebuilt += r.log.find("Promenjena struktura za: KUPON0.DBF") != std::string::npos;
        }
        EXPECT_EQ(rebuilt, 1);
        EXPECT_TRUE(e2e::read_text(data() / "KUPON0.XXX") == old_table) << "KUPON0.XXX is not the old table";
        EXPECT_FALSE(fs::exists(data() / "KUPON0.NEW"));
        EXPECT_FALSE(fs::exists(data() / ".KUPON0.NEW.jnl"));
    }
}

// A program stopped inside a swap it makes under the folder's lock (a shift change, a structure
// update), right before the fresh table takes its name: a program starting meanwhile waits, and
// its box says what it waits for and that it may be closed. Continued, the first finishes; the
// second then goes on to the main window. Nothing is called a hard link, nothing is undone.
TEST_F(Kupon1StartsTogether, AStartBesideAProgramStoppedInASwapWaitsAndSaysSo)
{
    struct Case {
        const char* name;
        const char* stop_before;
        const char* steps;
        bool narrow;
        const char* awaited;
    };
    const Case cases[] = {
        {"shift change", "rename SMENA.NEW SMENA.DBF", "dialog LOC | KUPON*\npress SMENA 1\ndialog LOC | KUPON*\npress KRAJ\n",
         false, "Drugi program menja smenu"},
        {"structure update", "rename KUPON2.NEW KUPON2.DBF", "dialog LOC | KUPON*\npress KRAJ\n", true,
         "Drugi program menja strukturu tabele KUPON2.DBF"},
    };
    working_database();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.narrow)
            narrow_archive();
        if (HasFatalFailure())
            return;
        const std::string old_archive = e2e::read_text(data() / "KUPON2.DBF");
        std::ofstream(root_ / "first.script") << c.steps;
        const fs::path report = root_ / "stopped.txt";
        fs::remove(report);
        Running first = start("first",
                              "LD_PRELOAD='" KUPON_KILL_SHIM "' ASAN_OPTIONS=verify_asan_link_order=0 KUPON_KILL_ROOT='"
                                  + root_.string() + "' KUPON_STOP_BEFORE='" + c.stop_before + "' KUPON_STOP_REPORT='"
                                  + report.string() + "'",
                              "first.script");
        ASSERT_TRUE(said(report, "stopped ")) << e2e::read_text(first.log);
        const pid_t stopped = static_cast<pid_t>(std::stol(e2e::read_text(report).substr(8)));
        Running second = start("second");
        const bool waits = said(second.log, c.awaited);
        ::kill(stopped, SIGCONT);
        const RunOutput one = finish(first);
        const RunOutput two = finish(second);
        EXPECT_TRUE(waits) << two.log;
        EXPECT_NE(two.log.find("box wait-open [ČEKANJE NA DRUGI PROGRAM]"), std::string::npos) << two.log;
        EXPECT_NE(two.log.find("program se tada završava"), std::string::npos) << two.log;
        EXPECT_TRUE(reached_main_window(one)) << one.out << one.log;
        EXPECT_TRUE(reached_main_window(two)) << two.out << two.log;
        for (const RunOutput* r : {&one, &two}) {
            EXPECT_EQ(r->log.find("HARD LINK"), std::string::npos) << r->log;
            EXPECT_EQ(r->log.find("[STOP]"), std::string::npos) << r->log;
            EXPECT_EQ(r->log.find("PREKINUTA ZAMENA"), std::string::npos) << r->log;
        }
        EXPECT_FALSE(fs::exists(data() / "SMENA.OLD"));
        EXPECT_FALSE(fs::exists(data() / "SMENA.NEW"));
        if (c.narrow) {
            EXPECT_NE(one.log.find("Promenjena struktura za: KUPON2.DBF"), std::string::npos) << one.log;
            EXPECT_EQ(two.log.find("Promenjena struktura za: KUPON2.DBF"), std::string::npos) << two.log;
            EXPECT_TRUE(e2e::read_text(data() / "KUPON2.XXX") == old_archive) << "KUPON2.XXX is not the old archive";
        }
    }
}

// KUPON.LCK removed (a clean-up of lock files, a restore) while one program is stopped at a
// write of its shift change, and another starts and changes the shift meanwhile (it makes a new
// lock file and takes the lock on that one): when the first goes on, no change a program said
// done is lost. The first is stopped at each write of its shift change in turn.
TEST_F(Kupon1StartsTogether, AShiftChangeBesideARemovedLockFileLosesNoChangeSaidDone)
{
    working_database();
    if (HasFatalFailure())
        return;
    // Each program forms the shift anew (the shift of the computer, with an id of its own).
    const std::string first_steps = "dialog LOC | KUPON*\npress SMENA 1\ndialog LOC | KUPON*\npress KRAJ\n";
    const std::string second_steps = first_steps;
    const std::string shim = "LD_PRELOAD='" KUPON_KILL_SHIM "' ASAN_OPTIONS=verify_asan_link_order=0 KUPON_KILL_ROOT='"
                             + root_.string() + "'";
    // The writes of the shift change, as the shim names them ("rename * SMENA.NEW").
    std::vector<std::string> points;
    {
        const fs::path log = root_ / "points.log";
        fs::remove(log);
        script(first_steps);
        environment_ = shim + " KUPON_KILL_LOG='" + log.string() + "'";
        const RunOutput logged = run();
        ASSERT_TRUE(reached_main_window(logged)) << logged.out << logged.log;
        environment_.clear();
        std::istringstream lines(e2e::read_text(log));
        for (std::string line; std::getline(lines, line);) {
            std::istringstream parts(line);
            std::string n, call, a, b;
            parts >> n >> call >> a >> b;
            const auto name = [](const std::string& path) { return fs::path(path).filename().string(); };
            const auto shift_name = [&](const std::string& path) { return rt::UPPER(name(path)).starts_with("SMENA."); };
            if (!shift_name(a) && !(b.size() && shift_name(b)))
                continue;
            std::string point = call + " " + (shift_name(a) ? name(a) : "*");
            if (!b.empty())
                point += " " + (shift_name(b) ? name(b) : std::string("*"));
            if (std::find(points.begin(), points.end(), point) == points.end())
                points.push_back(point);
        }
    }
    ASSERT_GE(points.size(), 3u) << "the shift change's writes were not seen";
    // The shift table as it stands (each change gives the shift an id of its own), read past the
    // locks of a program stopped in its swap.
    const auto shift_in_table = [this] { return e2e::read_text(data() / "SMENA.DBF"); };
    const auto said_done = [](const RunOutput& r) {
        return reached_main_window(r) && r.log.find("NIJE ZAMENJENA") == std::string::npos
               && r.log.find("UKLONJENA ILI ZAMENJENA") == std::string::npos;
    };
    std::ofstream(root_ / "first.script") << first_steps;
    std::ofstream(root_ / "second.script") << second_steps;
    for (const std::string& point : points) {
        SCOPED_TRACE(point);
        const std::string before = shift_in_table();
        const fs::path report = root_ / "stopped.txt";
        fs::remove(report);
        Running first = start("first", shim + " KUPON_STOP_BEFORE='" + point + "' KUPON_STOP_REPORT='" + report.string() + "'",
                              "first.script");
        ASSERT_TRUE(said(report, "stopped ")) << e2e::read_text(first.log);
        const pid_t stopped = static_cast<pid_t>(std::stol(e2e::read_text(report).substr(8)));
        fs::remove(data() / "KUPON.LCK");
        // A file the stopped program holds for its swap is waited for a moment only.
        Running second = start("second", "KUPON_BUSY_WAIT_MS=1500", "second.script");
        const RunOutput two = finish(second);
        const std::string after_second = shift_in_table();
        ::kill(stopped, SIGCONT);
        const RunOutput one = finish(first);
        const bool first_done = said_done(one), second_done = said_done(two);
        const std::string shift = shift_in_table();
        if (second_done) {
            EXPECT_NE(after_second, before) << two.log;
        }
        if (second_done && !first_done) {
            EXPECT_EQ(shift, after_second) << "the second program's change was lost\n" << one.log << "\n" << two.log;
        }
        if (first_done) {
            EXPECT_NE(shift, before) << "the first program's change was lost\n" << one.log << "\n" << two.log;
        }
        // A start after them finds nothing half done.
        script("dialog LOC | KUPON*\npress KRAJ\n");
        const RunOutput after = run();
        EXPECT_TRUE(reached_main_window(after)) << after.out << after.log;
        EXPECT_EQ(shift_in_table(), shift);
        EXPECT_FALSE(fs::exists(data() / "SMENA.OLD"));
        EXPECT_FALSE(fs::exists(data() / "SMENA.NEW"));
    }
}

} // namespace
