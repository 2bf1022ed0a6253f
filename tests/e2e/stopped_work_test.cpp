// The real KUPON1 killed inside its own protocols that put a file in place of another (the year
// generation, a shift change, a structure update, a user's first start): the kill is placed
// right before a chosen rename, link or removal by a library loaded into the program, which
// kills the program itself there. The start after it reaches the main window, every table
// all old or all new, and says nothing untrue.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kill_run.h"
#include "narrow_archive.h"
#include "program_run.h"
#include "runtime/error.h"
#include "runtime/text.h"
#include "runtime/workarea.h"
#include "support/lock_file_age.h"

namespace {

namespace fs = std::filesystem;
using e2e::RunOutput;

const char* const kMainWindow = "dialog LOC | KUPON*\npress KRAJ\n";
const std::string kNewDatabase = "answer yes STOP | CRATE NEW DATABASE\n";
constexpr std::uint32_t kDemoYear[] = {365u * 108, 366u * 108};

// The record count a table's header gives; 0 when it cannot be read.
std::uint32_t records(const fs::path& table)
{
    std::ifstream in(table, std::ios::binary);
    unsigned char header[8] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header))
        return 0;
    return header[4] | header[5] << 8 | header[6] << 16 | static_cast<std::uint32_t>(header[7]) << 24;
}

bool demo_year(std::uint32_t n) { return n == kDemoYear[0] || n == kDemoYear[1]; }

// The files of a folder that have more than one name, or are left by a protocol that did not
// finish (fresh tables, its plan, kept old ones, temporaries, journals of tables that are gone).
// A structure update keeps the old table as its ".XXX" copy.
std::vector<std::string> left_behind(const fs::path& folder)
{
    std::vector<std::string> left;
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        struct stat st {};
        if (::lstat(e.path().c_str(), &st) == 0 && st.st_nlink > 1)
            left.push_back(name + " (" + std::to_string(st.st_nlink) + " imena)");
        const std::string up = rt::UPPER(name);
        for (const char* end : {".GEN", ".NEW", ".OLD", ".TMP"})
            if (up.size() > 4 && up.compare(up.size() - 4, 4, end) == 0 && up != "KUPON2.OLD")
                left.push_back(name);
        if (up == "GENERISANJE.TXT" || up == "KUPON2.OLD")
            left.push_back(name);
        // A copy kept earlier, set aside while a swap was not done.
        if (name.front() == '.' && name.ends_with(".prethodna"))
            left.push_back(name);
        // A journal stays only with its table.
        if (name.size() > 5 && name.front() == '.' && name.ends_with(".jnl")
            && !fs::exists(folder / name.substr(1, name.size() - 5)))
            left.push_back(name);
    }
    return left;
}

// What a box may not say after a kill when no other program runs and nothing is damaged.
std::string untrue_box(const std::string& log)
{
    for (const char* said : {"TABELU KORISTI DRUGI PROGRAM", "OŠTEĆENA JE", "OŠTEĆENA ARHIVA", "HARD LINK", "prekratko zaglavlje",
                             "Zatvorite druge KUPON programe", "NIJE DOSTUPN"})
        if (log.find(said) != std::string::npos)
            return said;
    return "";
}

class StoppedWork : public e2e::KillRun {
public:
    RunOutput demo_database() { return make_demo_database(); }
    // A run killed right before `point` ("rename KUPON2.GEN KUPON2.DBF"); true when it was.
    ::testing::AssertionResult killed_before(const std::string& point, const std::string& steps)
    {
        script(steps);
        environment_ = kill_environment() + " KUPON_KILL_BEFORE='" + point + "'";
        const RunOutput r = run();
        environment_.clear();
        if (r.code == 128 + 9)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "not killed (" << r.code << "): " << r.out << r.log;
    }
    // The start after a kill: it reaches the main window and says nothing untrue; nothing is
    // left half done. Its log.
    std::string start_reaches_main_window()
    {
        script(kMainWindow);
        const RunOutput r = run();
        EXPECT_EQ(r.code, 0) << r.out << r.log;
        EXPECT_NE(r.log.find("dialog [LOC | KUPON SISTEM"), std::string::npos) << r.log;
        EXPECT_EQ(untrue_box(r.log), "") << r.log;
        EXPECT_EQ(left_behind(data()), std::vector<std::string>{});
        return r.log;
    }
    // The archive without its last field, every ticket kept: the next start rebuilds it.
    void narrow_archive() { e2e::narrow_archive(data()); }
    void set_passwords()
    {
        for (const char* level : {"5", "3"}) {
            const std::string title = std::string("\"NOVA ŠIFRA ZA NIVO ") + level + "\"";
            script("password " + title + " tajna-" + level + "\npassword " + title + " tajna-" + level + "\n");
            ASSERT_EQ(run(std::string("--set-password ") + level).code, 0);
        }
    }
    // The user's folder as the programs name it: $USER, else the user of the process.
    fs::path user_table() const
    {
        const char* user = std::getenv("USER");
        const passwd* pw = ::getpwuid(::geteuid());
        return program_ / (user && *user ? user : pw ? pw->pw_name : "") / "SERVER.DBF";
    }
};


// What a run of KUPON1 may never outlast: a run that waits on something fails the test when it is
// killed after this (the limit decides only a failure; no run passes by its timing).
const char* const kHungRun = "timeout -s KILL 300 env";

std::string bytes_of(const fs::path& file) { return e2e::read_text(file); }

// A FIFO and a link to /dev/zero at the plan's name GENERISANJE.TXT: two starts side by side each
// say what stands there and reach the main window, neither waiting on it or on the other; the
// working generation refuses with the same words before it writes a table. The thing is left
// standing, the archive and its copy as they were.
TEST_F(StoppedWork, WhatStandsAtThePlansNameHoldsNoStartAndNoGeneration)
{
    set_passwords();
    ASSERT_EQ(make_demo_database().code, 0);
    const fs::path plan = data() / "GENERISANJE.TXT";
    const std::string said = "(G3) Na mestu GENERISANJE.TXT (plan formiranja poslovne godine) stoji ";
    const struct {
        const char* name;
        std::function<void()> plant;
        const char* what;
    } cases[] = {
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(plan.c_str(), 0600), 0); }, "FIFO (imenovana cev)"},
        {"link to /dev/zero", [&] { fs::create_symlink("/dev/zero", plan); }, "veza (link) ka /dev/zero"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(plan);
        c.plant();
        const std::string archive = bytes_of(data() / "KUPON2.DBF");
        script(kMainWindow);
        FILE* beside[2] = {};
        for (int i = 0; i < 2; ++i) {
            const fs::path log = root_ / ("beside" + std::to_string(i) + ".log");
            fs::remove(log);
            const std::string command = "cd '" + root_.string() + "' && " + kHungRun + " KUPON_PASSWORDS='"
                                        + (root_ / "pw").string() + "' KUPON_GUI_LOG='" + log.string()
                                        + "' ./program/KUPON1 --gui-script run.script 2>&1";
            beside[i] = ::popen(command.c_str(), "r");
            ASSERT_NE(beside[i], nullptr);
        }
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            std::string out;
            char buffer[4096];
            while (std::size_t n = std::fread(buffer, 1, sizeof buffer, beside[i]))
                out.append(buffer, n);
            const int status = ::pclose(beside[i]);
            const std::string log = e2e::read_text(root_ / ("beside" + std::to_string(i) + ".log"));
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << out << log;
            EXPECT_NE(log.find("box error [NEPOZNAT FAJL U FOLDERU PODATAKA] " + said + c.what), std::string::npos)
                << log;
            EXPECT_NE(log.find("dialog [LOC | KUPON SISTEM"), std::string::npos) << log;
        }

        EXPECT_EQ(bytes_of(data() / "KUPON2.DBF"), archive);
        const std::string machines = bytes_of(data() / "MASHINE.DBF");
        std::set<std::string> names;
        for (const fs::directory_entry& e : fs::directory_iterator(data()))
            names.insert(e.path().filename().string());
        script("dialog LOC | KUPON*\nkey 327803\npassword \"administrator ---*\" tajna-5\n"
               "press * Napravi Radnu arhivu kupona\nanswer yes RADNA ARHIVA KUPONA\npassword ŠIFRA tajna-3\n"
               + std::string(kMainWindow));
        environment_ = kHungRun;
        const RunOutput r = run();
        environment_.clear();
        EXPECT_EQ(r.code, 0) << r.out << r.log;
        EXPECT_NE(r.log.find("box error [RADNA ARHIVA KUPONA] (G3) ARHIVA KUPONA NIJE FORMIRANA | Na mestu "
                             "GENERISANJE.TXT (plan formiranja poslovne godine) stoji " + std::string(c.what)),
                  std::string::npos)
            << r.log;
        EXPECT_EQ(bytes_of(data() / "KUPON2.DBF"), archive);
        EXPECT_EQ(bytes_of(data() / "MASHINE.DBF"), machines);
        // Nothing was made: no copy of the archive, no note of one.
        std::set<std::string> now;
        for (const fs::directory_entry& e : fs::directory_iterator(data()))
            now.insert(e.path().filename().string());
        EXPECT_EQ(now, names);
        const fs::file_status st = fs::symlink_status(plan);
        EXPECT_TRUE(fs::is_fifo(st) || fs::is_symlink(st)) << "left standing";
    }
}

// A generation whose last step, the new year's rename to KUPON2.DBF, is refused (a full disk)
// tells so and leaves the archive and the copy an earlier generation kept, KUPON2COPY.DBF, byte
// for byte as they were; the next start finds nothing left half done.
TEST_F(StoppedWork, AGenerationWhoseLastRenameFailsKeepsTheArchiveAndItsCopy)
{
    set_passwords();
    ASSERT_EQ(make_demo_database().code, 0);
    // The copy an earlier generation kept: another table's bytes, to be told from any archive.
    fs::copy_file(data() / "MASHINE.DBF", data() / "KUPON2COPY.DBF");
    for (const char* kind : {"Radnu", "Demo-Test"}) {
        SCOPED_TRACE(kind);
        const std::string title = std::string(kind) == "Radnu" ? "RADNA ARHIVA KUPONA" : "DEMO ARHIVA KUPONA";
        const std::string archive = bytes_of(data() / "KUPON2.DBF");
        const std::string copy = bytes_of(data() / "KUPON2COPY.DBF");
        script("dialog LOC | KUPON*\nkey 327803\npassword \"administrator ---*\" tajna-5\npress * Napravi "
               + std::string(kind) + " arhivu kupona\nanswer yes " + title + "\npassword ŠIFRA tajna-3\n"
               + kMainWindow);
        environment_ = kill_environment() + " KUPON_FAIL_BEFORE='rename KUPON2.GEN KUPON2.DBF'";
        const RunOutput r = run();
        environment_.clear();
        EXPECT_EQ(r.code, 0) << r.out << r.log;
        EXPECT_NE(r.log.find("box error [" + title + "] (G3) ARHIVA KUPONA NIJE FORMIRANA | KUPON2.DBF: NE MOGU DA "
                             "PREIMENUJEM"),
                  std::string::npos)
            << r.log;
        EXPECT_NE(r.log.find("No space left on device"), std::string::npos) << r.log;
        EXPECT_TRUE(bytes_of(data() / "KUPON2.DBF") == archive) << "the archive changed";
        EXPECT_TRUE(bytes_of(data() / "KUPON2COPY.DBF") == copy) << "the kept copy changed";
        EXPECT_EQ(fs::hard_link_count(data() / "KUPON2.DBF"), 1u);
        EXPECT_EQ(fs::hard_link_count(data() / "KUPON2COPY.DBF"), 1u);
        EXPECT_FALSE(fs::exists(data() / ".KUPON2COPY.DBF.prethodna"));
        start_reaches_main_window();
        EXPECT_TRUE(bytes_of(data() / "KUPON2COPY.DBF") == copy) << "the kept copy changed";
    }
}

// The year generation of a first start killed right before the year takes the archive's place:
// the empty archive the start made stands under two names. The next start puts the year and the
// demo registers in place, says so, and reaches the main window; so does the one after it.
TEST_F(StoppedWork, AFirstStartKilledBeforeTheYearTakesItsPlaceIsFinished)
{
    std::ofstream(program_ / "ADSNO");
    ASSERT_TRUE(killed_before("rename KUPON2.GEN KUPON2.DBF", kNewDatabase));
    const std::string log = start_reaches_main_window();
    EXPECT_NE(log.find("Zamena je sada završena, sve tabele su nove"), std::string::npos) << log;
    EXPECT_TRUE(demo_year(records(data() / "KUPON2.DBF"))) << records(data() / "KUPON2.DBF");
    EXPECT_EQ(records(data() / "MASHINE.DBF"), 4u);
    start_reaches_main_window();
}

// The demo and the working generation of the administrator's menu killed right before the year
// takes the archive's place: the archive stands also as its copy KUPON2COPY.DBF. The next start
// finishes the generation: the new year in place, the old archive in the copy, whole.
TEST_F(StoppedWork, AGenerationKilledBeforeTheYearTakesItsPlaceIsFinished)
{
    set_passwords();
    ASSERT_EQ(make_demo_database().code, 0);
    ASSERT_EQ(records(data() / "KUPON1.DBF"), 0u);
    const std::uint32_t archive = records(data() / "KUPON2.DBF");
    for (const char* kind : {"Demo-Test", "Radnu"}) {
        SCOPED_TRACE(kind);
        const std::string title = std::string(kind) == "Radnu" ? "RADNA ARHIVA KUPONA" : "DEMO ARHIVA KUPONA";
        ASSERT_TRUE(killed_before("rename KUPON2.GEN KUPON2.DBF",
                                  std::string("dialog LOC | KUPON*\nkey 327803\npassword \"administrator ---*\" "
                                              "tajna-5\npress * Napravi ")
                                      + kind + " arhivu kupona\nanswer yes " + title + "\npassword ŠIFRA tajna-3\n"));
        struct stat copy {}, table {};
        ASSERT_EQ(::stat((data() / "KUPON2COPY.DBF").c_str(), &copy), 0);
        ASSERT_EQ(::stat((data() / "KUPON2.DBF").c_str(), &table), 0);
        EXPECT_EQ(copy.st_ino, table.st_ino);

        const std::string log = start_reaches_main_window();
        EXPECT_NE(log.find("KUPON2.DBF - prethodna sačuvana u: KUPON2COPY.DBF"), std::string::npos) << log;
        EXPECT_EQ(records(data() / "KUPON2COPY.DBF"), archive);
        EXPECT_TRUE(demo_year(records(data() / "KUPON2.DBF")));
    }
}

// A shift change killed right before the new shift takes the place of SMENA.DBF, the old one
// then standing also as SMENA.OLD: the next start puts the new shift in place.
TEST_F(StoppedWork, AShiftChangeKilledBeforeItsRenameIsFinished)
{
    ASSERT_EQ(make_demo_database().code, 0);
    start_reaches_main_window();
    struct stat before {}, after {};
    ASSERT_EQ(::stat((data() / "SMENA.DBF").c_str(), &before), 0);
    ASSERT_TRUE(killed_before("rename SMENA.NEW SMENA.DBF", "dialog LOC | KUPON*\npress SMENA 1\n"));
    EXPECT_TRUE(fs::exists(data() / "SMENA.OLD"));
    const std::string log = start_reaches_main_window();
    EXPECT_EQ(log.find("FORMIRANA SMENA"), std::string::npos) << log;
    ASSERT_EQ(::stat((data() / "SMENA.DBF").c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_GT(records(data() / "SMENA.DBF"), 0u);
}

// An archive whose structure lacks a field is rebuilt at the start; the rebuild killed right
// before the rebuilt table takes its place is undone by the next start and done anew: every
// ticket is there, once.
TEST_F(StoppedWork, AStructureUpdateKilledBeforeItsRenameIsDoneAnew)
{
    ASSERT_EQ(make_demo_database().code, 0);
    const fs::path archive = data() / "KUPON2.DBF";
    const std::uint32_t tickets = records(archive);
    narrow_archive();
    ASSERT_EQ(records(archive), tickets);
    ASSERT_TRUE(killed_before("rename KUPON2.NEW KUPON2.DBF", kMainWindow));
    EXPECT_TRUE(fs::exists(data() / "KUPON2.XXX"));
    const std::string log = start_reaches_main_window();
    EXPECT_NE(log.find("Promenjena struktura za: KUPON2.DBF"), std::string::npos) << log;
    EXPECT_EQ(records(archive), tickets);
}

// A user's first start killed right before SERVER.DBF gets its name, and a SERVER.DBF left
// empty (as a start stopped on its way once left it): the next start makes the table and
// goes on to the new database.
TEST_F(StoppedWork, AFirstStartKilledWhileMakingTheUsersTableStartsAgain)
{
    std::ofstream(program_ / "ADSNO");
    for (const bool empty_file : {false, true}) {
        SCOPED_TRACE(empty_file ? "empty SERVER.DBF" : "killed");
        fs::remove_all(program_ / "FIRME");
        fs::remove_all(user_table().parent_path());
        if (empty_file) {
            fs::create_directories(user_table().parent_path());
            fs::permissions(user_table().parent_path(), fs::perms::owner_all);
            std::ofstream(user_table()).flush();
        } else {
            ASSERT_TRUE(killed_before("rename * SERVER.DBF", kNewDatabase));
            EXPECT_FALSE(fs::exists(user_table()));
        }
        script(kNewDatabase);
        const RunOutput r = run();
        EXPECT_EQ(r.code, 0) << r.out << r.log;
        EXPECT_EQ(untrue_box(r.log), "") << r.log;
        EXPECT_NE(r.log.find("BAZA PODATAKA JE OBNOVLJENA"), std::string::npos) << r.log;
        EXPECT_EQ(left_behind(user_table().parent_path()), std::vector<std::string>{});
        start_reaches_main_window();
    }
}

} // namespace

namespace {

// One operation of the sweep: how its folder is made, the steps that run it, and the tables that
// must be all old or all new after it (a table is old while it is the file it was).
struct SweptOperation {
    const char* name;
    std::function<void(StoppedWork&)> make;
    std::string steps;
    std::vector<std::string> tables;
    // A copy kept earlier stands at KUPON2COPY.DBF: after the start it is that copy still, or
    // the archive as it was when the new year took its place.
    bool older_copy = false;
};

// The figures of a sweep over one operation.
struct SweepFigures {
    int points = 0, swept = 0, lockouts = 0, losses = 0, untrue_boxes = 0;
};

} // namespace

// Every change of a name the operations make (rename, link, removal, truncation) is a kill point.
// The operation is killed at each one (every fifth by default; every one with
// KUPON_KILL_SWEEP=all), then started again: at most a question that a first start asks (a new
// database) stands before the main window; every table of the operation is all old or all new;
// no box says another program uses a table or that it is damaged.
TEST_F(StoppedWork, AKillAtAnyPointOfAnOperationNeverLocksTheTerminalOut)
{
    const char* sweep = std::getenv("KUPON_KILL_SWEEP");
    const long stride = sweep && std::string(sweep) == "all" ? 1 : 5;
    const auto demo = [](StoppedWork& t) {
        t.set_passwords();
        ASSERT_EQ(t.demo_database().code, 0);
        t.start_reaches_main_window();
    };
    const std::string admin = "dialog LOC | KUPON*\nkey 327803\npassword \"administrator ---*\" tajna-5\n";
    const std::vector<std::string> generated = {"KUPON2.DBF", "SP_ROBE.DBF", "ZASTOJI.DBF", "RADNICI.DBF",
                                                "NALOZI.DBF", "MASHINE.DBF"};
    const SweptOperation operations[] = {
        {"first start", [](StoppedWork&) {}, kNewDatabase, {}},
        {"demo generation", demo,
         admin + "press * Napravi Demo-Test arhivu kupona\nanswer yes DEMO ARHIVA KUPONA\npassword ŠIFRA tajna-3\n",
         generated},
        {"working generation", demo,
         admin + "press * Napravi Radnu arhivu kupona\nanswer yes RADNA ARHIVA KUPONA\npassword ŠIFRA tajna-3\n",
         {"KUPON2.DBF"}},
        {"working generation over a kept copy",
         [&](StoppedWork& t) {
             demo(t);
             fs::copy_file(data() / "MASHINE.DBF", data() / "KUPON2COPY.DBF");
         },
         admin + "press * Napravi Radnu arhivu kupona\nanswer yes RADNA ARHIVA KUPONA\npassword ŠIFRA tajna-3\n",
         {"KUPON2.DBF"}, true},
        {"shift change", demo, "dialog LOC | KUPON*\npress SMENA 1\n", {"SMENA.DBF"}},
        {"structure update",
         [&](StoppedWork& t) {
             demo(t);
             t.narrow_archive();
         },
         "", {}},
    };
    std::ofstream(program_ / "ADSNO");
    const fs::path base = root_ / "base";
    std::string figures;
    for (const SweptOperation& op : operations) {
        SCOPED_TRACE(op.name);
        fs::remove_all(base);
        for (const fs::directory_entry& e : fs::directory_iterator(program_))
            if (e.path().filename() != "KUPON1" && e.path().filename() != "ADSNO")
                fs::remove_all(e.path());
        op.make(*this);
        if (HasFatalFailure())
            return;
        fs::copy(program_, base, fs::copy_options::recursive);
        // An operation of the main window restarts it at its end: the window is closed then.
        const std::string steps = op.steps + (op.tables.empty() && op.steps == kNewDatabase ? "" : kMainWindow);
        const std::vector<std::string> points = points_of(steps);
        SweepFigures f;
        f.points = static_cast<int>(points.size());
        for (long n = 1; n <= f.points; n += stride) {
            SCOPED_TRACE(points[static_cast<std::size_t>(n - 1)]);
            fs::remove_all(program_);
            fs::copy(base, program_, fs::copy_options::recursive);
            // The copied lock file is another file than the one the folder's programs made, so
            // for a minute after it was put there it would count as made anew beside the working
            // list's tickets: the folder's lock file from before stands in its place.
            if (fs::exists(data() / "KUPON.LCK"))
                app_test::lock_file_from_before(data());
            std::vector<ino_t> old;
            for (const std::string& t : op.tables) {
                struct stat st {};
                old.push_back(::stat((data() / t).c_str(), &st) == 0 ? st.st_ino : 0);
            }
            ++f.swept;
            const RunOutput killed = killed_at(n, steps);
            EXPECT_EQ(killed.code, 128 + 9) << killed.log;
            // The start after the kill, and a second one when the first asked for a new database.
            std::string said;
            const RunOutput r = start_to_main_window(said);
            const bool lockout = r.code != 0 || r.log.find("dialog [LOC | KUPON SISTEM") == std::string::npos;
            f.lockouts += lockout;
            EXPECT_FALSE(lockout) << r.out << r.log;
            const std::string untrue = untrue_box(said);
            f.untrue_boxes += !untrue.empty();
            EXPECT_EQ(untrue, "") << said;
            int renewed = 0;
            for (std::size_t i = 0; i < op.tables.size(); ++i) {
                struct stat st {};
                renewed += ::stat((data() / op.tables[i]).c_str(), &st) == 0 && st.st_ino != old[i];
            }
            const bool mixed = renewed != 0 && renewed != static_cast<int>(op.tables.size());
            const std::vector<std::string> left = left_behind(data());
            const bool lost = mixed || !left.empty()
                              || (op.tables.size() > 1 && renewed
                                  && records(data() / "KUPON2COPY.DBF") != records(base / "FIRME/FIRMA-01/2001/KUPON2.DBF"))
                              || (!op.tables.empty() && op.tables[0] == "KUPON2.DBF"
                                  && !demo_year(records(data() / "KUPON2.DBF")));
            const fs::path base_data = base / "FIRME/FIRMA-01/2001";
            const bool copy_lost = op.older_copy
                                   && e2e::read_text(data() / "KUPON2COPY.DBF")
                                          != e2e::read_text(base_data / (renewed ? "KUPON2.DBF" : "KUPON2COPY.DBF"));
            EXPECT_FALSE(copy_lost) << (renewed ? "the archive as it was" : "the copy kept earlier") << " is not KUPON2COPY.DBF";
            f.losses += copy_lost;
            const bool structure_lost = std::string(op.name) == "structure update"
                                        && records(data() / "KUPON2.DBF") != records(base / "FIRME/FIRMA-01/2001/KUPON2.DBF");
            f.losses += lost || structure_lost;
            EXPECT_FALSE(structure_lost) << records(data() / "KUPON2.DBF");
            EXPECT_FALSE(lost) << renewed << " of " << op.tables.size() << " tables new; left: " << left.size();
        }
        figures += std::string(op.name) + ": " + std::to_string(f.points) + " kill points, " + std::to_string(f.swept)
                   + " swept, " + std::to_string(f.lockouts) + " lockouts, " + std::to_string(f.losses) + " losses, "
                   + std::to_string(f.untrue_boxes) + " untrue boxes\n";
    }
    std::cout << figures;
    RecordProperty("figures", figures);
}
