// The business-year generator, checked from the files it writes.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <sstream>
#include <streambuf>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/folder_work_lock.h"
#include "app/hooks.h"
#include "app/new_database.h"
#include "app/table_swap.h"
#include "app/working_context.h"
#include "platform/gui/boxes.h"
#include "platform/osnovka/passwords.h"
#include "registers/articles/articles_table.h"
#include "registers/downtime/downtime_table.h"
#include "registers/machines/machines_table.h"
#include "registers/orders/orders_table.h"
#include "registers/workers/workers_open.h"
#include "registers/workers/workers_table.h"
#include "runtime/filelock.h"
#include "runtime/files.h"
#include "runtime/test_kill_support.h"
#include "shifts/crew_rotation.h"
#include "shifts/list_close.h"
#include "shifts/list_open.h"
#include "shifts/ticket_numbers.h"
#include "shifts/year_archive.h"
#include "shifts_fixture.h"
#include "support/busy_budget.h"

namespace shifts_test {
namespace {

const char* const kKinds[9] = {"B", "S", "S", "M", "M", "Z", "P", "G", "E"};

// Tickets, lists, tickets per list, and the groups of shifts 1-3 on 1 and 2 January,
// as python's dbfread reads the table.
std::string independent_summary(const std::string& table)
{
    const std::string script =
        "import collections,sys\n"
        "from dbfread import DBF\n"
        "rows=list(DBF(sys.argv[1]))\n"
        "lists=collections.Counter(r['UUIDSMENE_'] for r in rows)\n"
        "def day(d): return '-'.join(r['SEF_ID_'] for r in rows if r['SMEND_'].day==d and r['SMEND_'].month==1 "
        "and r['ZNAK_']=='B' and r['MAS_ID_']=='M1')\n"
        "print(len(rows),len(lists),set(lists.values()).pop(),day(1),day(2))\n";
    const std::string path = "summary.py";
    {
        std::FILE* f = std::fopen(path.c_str(), "w");
        std::fputs(script.c_str(), f);
        std::fclose(f);
    }
    std::FILE* p = ::popen((std::string(KUPON_PYTHON) + " " + path + " " + table).c_str(), "r");
    std::string out;
    char buf[256];
    while (p && std::fgets(buf, sizeof buf, p))
        out += buf;
    if (p)
        ::pclose(p);
    return out;
}

// Every file of the data folder with its bytes.
std::map<std::string, std::string> folder_bytes()
{
    std::map<std::string, std::string> files;
    for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(".")) {
        std::ifstream in(e.path(), std::ios::binary);
        files[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

class YearArchiveTest : public ShiftsTest {
protected:
    void SetUp() override
    {
        ShiftsTest::SetUp();
        ::setenv("KUPON_PASSWORDS", (root_ / "passwords").c_str(), 1);
        // The folder's lock file stands, as on any folder programs worked on: the tickets a test
        // leaves in the working list are those of a program that ended, not of one whose lock
        // file was removed under it.
        { const app::FolderWorkLock lock; }
    }

    // Every list is a block of nine tickets B..E with one UUIDSMENE_, by date, shift
    // and machine 1 to 4.
    void expect_blocks(const Rows& a, const rt::Date& first, int days)
    {
        ASSERT_EQ(a.size(), static_cast<std::size_t>(days) * 108);
        std::size_t i = 0;
        for (int d = 0; d < days; ++d) {
            for (int shift = 1; shift <= 3; ++shift) {
                for (int machine = 1; machine <= 4; ++machine) {
                    const std::string list = text(a[i][tf::UUIDSMENE_]);
                    for (int t = 0; t < 9; ++t, ++i) {
                        const auto& r = a[i];
                        if (text(r[tf::UUIDSMENE_]) != list || text(r[tf::ZNAK_]) != kKinds[t]
                            || rt::as_number(r[tf::ZUVA_]) != t + 1 || rt::as_number(r[tf::SMENA_]) != shift
                            || rt::as_date(r[tf::SMEND_]) != first + d) {
                            ADD_FAILURE() << "record " << i + 1 << " day " << d << " shift " << shift
                                          << " machine " << machine;
                            return;
                        }
                    }
                }
            }
        }
    }
    // The group of shift j (1-3) on day d (0-based) of the archive, machine 1.
    std::string group(const Rows& a, int d, int shift)
    {
        return trimmed(a[static_cast<std::size_t>(d * 108 + (shift - 1) * 36)][tf::SEF_ID_]);
    }
    // What the main window does before the start builds its context: the ticket
    // tables made where they are missing.
    static void prepare_start()
    {
        app::KUPON_DBF("KUPON2.DBF");
        app::KUPON_DBF("KUPON1.DBF");
        app::KUPON_DBF("KUPON0.DBF");
    }
    std::string summary_line(int n)
    {
        for (const gui::BoxRecord& b : script().boxes())
            if (b.title == "DEMO ARHIVA KUPONA" || b.title == "RADNA ARHIVA KUPONA")
                if (b.kind == gui::BoxKind::Info)
                    return b.lines.at(static_cast<std::size_t>(n));
        return "";
    }
};

TEST_F(YearArchiveTest, DemoLeapYear)
{
    set_now("20240310", "10:00:00");
    // Registers from before: each is kept as a dated copy.
    registers::articles::ARTIKLI_DBF("SP_ROBE.DBF");
    registers::machines::MASHINE_DBF("MASHINE.DBF");
    app_test::make_table("KUPON2.DBF", app::KUPON_STRUCTURE(), {{std::string("S"), std::string("OLD")}});

    ASSERT_TRUE(shifts::KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("DEMO", false, "A"));
    const Rows a = archive();
    expect_blocks(a, date("20240101"), 366);
    EXPECT_EQ(summary_line(2), "Broj dana rada u godini je - 366");
    EXPECT_EQ(summary_line(6), "Broj kupona u arhivi kupona je - 39528");

    // 1 January, shift 1, machine 1 of the demo data.
    EXPECT_EQ(trimmed(a[0][tf::MAT_NAME_]), "*** START SMENE(1)  -  MAŠINA (" + trimmed(a[0][tf::MAS_ID_]) + ")");
    EXPECT_FALSE(trimmed(a[0][tf::MAS_ID_]).empty());
    EXPECT_EQ(trimmed(a[1][tf::MAT_NAME_]), "ŽICA ČELIČNA 5,5 mm");
    EXPECT_EQ(trimmed(a[1][tf::MAT_BAR_]), "0000000000017");
    EXPECT_EQ(rt::as_number(a[2][tf::MAT_QTU_]), 4.0);
    EXPECT_EQ(text(a[3][tf::MAT_NAME_]).substr(0, 19), "LUBRIKANT SAPUN    ");
    EXPECT_EQ(trimmed(a[5][tf::MAT_BAR_]), "0000000100014");
    EXPECT_EQ(text(a[5][tf::MAT_TIME_]), "12:00:00");
    EXPECT_EQ(text(a[5][tf::MAT_TIMO_]), "12:10:00");
    EXPECT_EQ(trimmed(a[6][tf::MAT_BAR_]), "0000000500029");
    EXPECT_EQ(rt::as_number(a[6][tf::MAT_QTO_]), 0.05);
    EXPECT_EQ(trimmed(a[7][tf::MAT_BAR_]), "Barcod-Šifra");
    // The numbers that follow from the others are those every merge stores: spent = received
    // minus left, a downtime's minutes from its start and end.
    EXPECT_EQ(rt::as_number(a[1][tf::MAT_QTI_]), 0.2);
    EXPECT_EQ(rt::as_number(a[2][tf::MAT_QTI_]), 3.8);
    EXPECT_EQ(rt::as_number(a[4][tf::MAT_QTI_]), 10.0);
    EXPECT_EQ(rt::as_number(a[5][tf::MAT_QTU_]), 10.0);
    for (std::size_t i = 0; i < 9; ++i) {
        shifts::TicketRecord merged = a[i];
        EXPECT_FALSE(shifts::derive_ticket_numbers(merged)) << "ticket " << i + 1;
    }

    // Rotation from "A": A B C, D A B, C D A, B C D, then again.
    const char* want[5][3] = {{"A", "B", "C"}, {"D", "A", "B"}, {"C", "D", "A"}, {"B", "C", "D"}, {"A", "B", "C"}};
    for (int d = 0; d < 5; ++d)
        for (int j = 1; j <= 3; ++j)
            EXPECT_EQ(group(a, d, j), want[d][j - 1]) << d << " " << j;

    // The old archive, and the registers, kept.
    EXPECT_EQ(app_test::read_rows("KUPON2COPY.DBF").size(), 1u);
    EXPECT_EQ(rt::DIRECTORY("SP_ROBE_20240310_*.DBF").size(), 1u);
    EXPECT_EQ(rt::DIRECTORY("MASHINE_20240310_*.DBF").size(), 1u);
    EXPECT_EQ(rt::DIRECTORY("RADNICI_*.DBF").size(), 0u);
    // Notices of the five registers, in order.
    std::vector<std::string> info;
    for (const gui::BoxRecord& b : script().boxes())
        if (b.kind == gui::BoxKind::Info && b.text().rfind("NAPRAVLJENA", 0) == 0)
            info.push_back(b.text());
    EXPECT_EQ(info, (std::vector<std::string>{"NAPRAVLJENA DEMO LISTA ARTIKALA", "NAPRAVLJENA DEMO LISTA ZASTOJA",
                                              "NAPRAVLJENA DEMO LISTA RADNIKA", "NAPRAVLJENA DEMO LISTA NALOGA",
                                              "NAPRAVLJENA DEMO LISTA MAŠINA"}));
    EXPECT_FALSE(rt::USED());
}

TEST_F(YearArchiveTest, WorkingYearFromGroupCWithTwoMachines)
{
    set_now("20250615", "10:00:00");
    registers::workers::RADNICI_DBF("RADNICI.DBF");
    registers::machines::MASHINE_DBF("MASHINE.DBF");
    {
        rt::UseOptions opt;
        opt.shared = false;
        ASSERT_TRUE(rt::USE("MASHINE", opt));
        for (int k : {2, 1}) {
            ASSERT_TRUE(rt::DBAPPEND());
            rt::FIELDPUT("REBROJ_", static_cast<double>(k));
            rt::FIELDPUT("OZNAKA_", "M" + std::to_string(k));
            rt::FIELDPUT("NALOGO_", "RN-" + std::to_string(k));
        }
        rt::DBCLOSEAREA();
    }
    // A list left in the working list goes into the old archive, not the new one.
    app_test::make_table("KUPON1.DBF", app::KUPON_STRUCTURE(), {{std::string("S"), std::string("LEFT")}});

    script().answer_yes("RADNA ARHIVA KUPONA");
    ASSERT_TRUE(shifts::KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("RADNA", false, "C"));
    script().verify();
    const Rows a = archive();
    expect_blocks(a, date("20250101"), 365);
    EXPECT_EQ(summary_line(6), "Broj kupona u arhivi kupona je - 39420");

    const char* want[5][3] = {{"C", "D", "A"}, {"B", "C", "D"}, {"A", "B", "C"}, {"D", "A", "B"}, {"C", "D", "A"}};
    for (int d = 0; d < 5; ++d)
        for (int j = 1; j <= 3; ++j)
            EXPECT_EQ(group(a, d, j), want[d][j - 1]) << d << " " << j;

    // Machine 1 and 2 from their rows, 3 and 4 without a row.
    EXPECT_EQ(trimmed(a[0][tf::MAS_ID_]), "M1");
    EXPECT_EQ(trimmed(a[0][tf::PRO_NALO_]), "RN-1");
    EXPECT_EQ(trimmed(a[9][tf::MAT_NAME_]), "*** START SMENE(1)  -  MAŠINA (M2)");
    EXPECT_EQ(trimmed(a[18][tf::MAT_NAME_]), "*** START SMENE(1)  -  MAŠINA ()");
    EXPECT_EQ(trimmed(a[18][tf::PRO_NALO_]), "");
    EXPECT_EQ(trimmed(a[18][tf::RAD_NIK_]), "");

    // Working placeholders; the downtime ticket has no length.
    EXPECT_EQ(trimmed(a[1][tf::MAT_NAME_]), "repromaterijal prenet iz prethodne smene");
    EXPECT_EQ(trimmed(a[1][tf::MAT_BAR_]), "upisati barkod za:");
    EXPECT_EQ(trimmed(a[7][tf::MAT_NAME_]), "proizvod proizveden u ovoj smeni");
    EXPECT_EQ(text(a[5][tf::MAT_TIMO_]), text(a[5][tf::MAT_TIME_]));

    // 31 December, shift 3, machine 4: ends on 1 January of the next year.
    const std::size_t last = a.size() - 9;
    EXPECT_EQ(rt::as_date(a[last][tf::MAT_DATE_]), date("20251231"));
    EXPECT_EQ(rt::as_date(a[last][tf::MAT_DATO_]), date("20260101"));
    EXPECT_EQ(trimmed(a[last][tf::MAT_BAR_]), "Start: 31.12.2025");
    EXPECT_EQ(trimmed(a[last + 8][tf::MAT_BAR_]), "Kraj: 01.01.2026");
    for (int t = 5; t < 9; ++t)
        EXPECT_EQ(rt::as_date(a[last + t][tf::MAT_DATO_]), date("20260101"));

    const Rows copy = app_test::read_rows("KUPON2COPY.DBF");
    ASSERT_EQ(copy.size(), 1u);
    EXPECT_EQ(trimmed(copy[0][tf::UUID_]), "LEFT");
    EXPECT_TRUE(working().empty());

    // An independent dBASE reader sees the same year: lists of nine, groups by date.
    EXPECT_EQ(independent_summary("KUPON2.DBF"), "39420 4380 9 C-D-A B-C-D\n");

    // A full year: an existing list is opened without the question.
    set_context(2, date("20250310"), "M2");
    ASSERT_TRUE(shifts::START_LISTE_KUPON());
    const Rows w = working();
    ASSERT_EQ(w.size(), 9u);
    EXPECT_EQ(trimmed(w[0][tf::MAT_NAME_]), "*** START SMENE(2)  -  MAŠINA (M2)");
    EXPECT_EQ(rt::as_date(w[0][tf::SMEND_]), date("20250310"));
    // Day 69 of the year, cycle position 1: C, D, A.
    EXPECT_EQ(trimmed(w[0][tf::SEF_ID_]), "D");
    EXPECT_EQ(rt::ALLTRIM(app::proc().ctx.grupa___smene), "D");
}

// A generated list goes into the archive's area only: without it nothing is written into
// whatever table happens to be current.
TEST_F(YearArchiveTest, AListWithoutTheArchiveOpenIsRefused)
{
    app_test::make_table("KUPON1.DBF", app::KUPON_STRUCTURE());
    ASSERT_TRUE(rt::USE("KUPON1", {.alias = "KUPON1", .shared = false}));
    EXPECT_THROW(shifts::NEW_TO_KUPON2_DEMO(), rt::Error);
    EXPECT_EQ(rt::RECCOUNT(), 0u);
    rt::DBCLOSEAREA();
}

TEST_F(YearArchiveTest, FailedBackupCopyStopsBeforeTheArchiveIsEmptied)
{
    app_test::make_table("KUPON2.DBF", app::KUPON_STRUCTURE(), {{std::string("S"), std::string("KEEP")}});
    app_test::make_table("KUPON2COPY.DBF", app::KUPON_STRUCTURE());
    rt::UseOptions opt;
    opt.alias = "HOLD";
    ASSERT_TRUE(rt::USE("KUPON2COPY", opt));
    const int hold = rt::SELECT();
    EXPECT_FALSE(shifts::KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("DEMO", false, "A"));
    rt::SELECT(hold);
    rt::DBCLOSEAREA();
    ASSERT_EQ(archive().size(), 1u);
    EXPECT_EQ(titles(gui::BoxKind::Error), std::vector<std::string>{"FORMIRANJE DEMO ARHIVE KUPONA"});
    for (const gui::BoxRecord& b : script().boxes()) {
        if (b.kind == gui::BoxKind::Error) {
            EXPECT_EQ(b.lines.at(0), "KOPIJA ARHIVE KUPONA NIJE NAPRAVLJENA");
        }
    }
    EXPECT_FALSE(rt::FILE_EXISTS("SP_ROBE.DBF"));
}

TEST_F(YearArchiveTest, FailedWriteIsReportedInsteadOfTheSummary)
{
    app_test::make_table("KUPON2.DBF", app::KUPON_STRUCTURE(), {{std::string("S"), std::string("KEEP")}});
    // A year takes about 17 MB; the files may not grow past 4 MB.
    const std::string report = with_file_size_limit(4 << 20, [this] {
        std::string r = shifts::KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("DEMO", false, "A") ? "true" : "false";
        for (const gui::BoxRecord& b : script().boxes())
            if (b.kind == gui::BoxKind::Error || b.title == "DEMO ARHIVA KUPONA")
                r += "\n" + b.title + "|" + b.lines.at(0);
        return r + (rt::USED() || rt::AREA("MASINE") || rt::AREA("KUPON2") ? "\nopen" : "\nclosed");
    });
    EXPECT_EQ(report, "false\nDEMO ARHIVA KUPONA|ARHIVA KUPONA NIJE FORMIRANA\nclosed");
    // The archive as it was stays in place, and is kept in its dated copy; KUPON2COPY.DBF is
    // made only by a year that takes the archive's place.
    ASSERT_EQ(archive().size(), 1u);
    EXPECT_EQ(trimmed(archive()[0][tf::UUID_]), "KEEP");
    EXPECT_EQ(app_test::read_rows("KUPON2_20250310_100000.DBF").size(), 1u);
    EXPECT_FALSE(rt::FILE_EXISTS("KUPON2COPY.DBF"));
}

namespace {

// A log that reports each line through a pipe as it is written; at the first line that
// holds `stop_at` it waits until it is killed.
class StopAtLine : public std::streambuf {
public:
    StopAtLine(int report_fd, std::string stop_at) : report_fd_(report_fd), stop_at_(std::move(stop_at)) {}

protected:
    int overflow(int c) override
    {
        if (c != '\n') {
            line_ += static_cast<char>(c);
            return c;
        }
        if (line_.find(stop_at_) != std::string::npos) {
            (void)!::write(report_fd_, "k", 1);
            for (;;)
                ::pause();
        }
        line_.clear();
        return c;
    }

private:
    int report_fd_;
    std::string stop_at_;
    std::string line_;
};

// Runs `body` in a child process that is killed when a line of `script`'s log holds
// `stop_at` (the child waits there); true when it was killed there.
bool killed_at(gui::Script& script, const std::string& stop_at, const std::function<void()>& body)
{
    int report[2];
    if (::pipe(report) != 0)
        return false;
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        ::close(report[0]);
        StopAtLine stop(report[1], stop_at);
        std::ostream log(&stop);
        script.set_log(&log);
        body();
        ::_exit(3);   // finished before the line was logged: not a kill
    }
    ::close(report[1]);
    char c = 0;
    const bool stopped = ::read(report[0], &c, 1) == 1;
    ::close(report[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    return stopped && WIFSIGNALED(status);
}

// The same, killed when the year generator reports day 10 of 365.
bool killed_on_day_10(gui::Script& script, const std::function<void()>& body)
{
    return killed_at(script, "Kuponi za sve dane: 365 | 10", body);
}

} // namespace

// A generation killed in the middle of the year (the kill placed on the progress the
// generator reports, day 10) leaves the archive as it was; the next generation is whole.
TEST_F(YearArchiveTest, AKilledGenerationLeavesTheArchiveAsItWas)
{
    app_test::make_table("KUPON2.DBF", app::KUPON_STRUCTURE(), {{std::string("S"), std::string("KEEP")}});
    ASSERT_TRUE(killed_on_day_10(script(), [] { shifts::KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("DEMO", false, "A"); }));

    Rows a = archive();
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(trimmed(a[0][tf::UUID_]), "KEEP");
    ASSERT_TRUE(shifts::KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("DEMO", false, "A"));
    EXPECT_EQ(archive().size(), 365u * 108);
    EXPECT_FALSE(rt::FILE_EXISTS("KUPON2.GEN"));
}

namespace {

// A log that, at the line containing `at`, lets this process's files grow no further than
// `limit()` bytes with the system's default answer to a write past it: the process is
// killed by the system in its next write that grows a file.
class KillAtGrowthAfterLine : public std::streambuf {
public:
    KillAtGrowthAfterLine(std::string at, std::function<rlim_t()> limit) : at_(std::move(at)), limit_(std::move(limit)) {}

protected:
    int overflow(int c) override
    {
        if (c != '\n') {
            line_ += static_cast<char>(c);
            return c;
        }
        if (line_.find(at_) != std::string::npos) {
            std::signal(SIGXFSZ, SIG_DFL);
            const rlim_t limit = limit_();
            rlimit small{limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &small);
        }
        line_.clear();
        return c;
    }

private:
    std::string at_;
    std::function<rlim_t()> limit_;
    std::string line_;
};

} // namespace

// A demo generation killed while it fills the machines register (after the registers before
// it were made) leaves the register it was making as it stood: MASHINE.DBF is never missing
// or half-filled; the next generation makes it whole.
TEST_F(YearArchiveTest, AGenerationKilledWhileMakingARegisterLeavesItAsItWas)
{
    registers::machines::MASHINE_DBF("MASHINE.DBF");
    {
        rt::UseOptions opt;
        opt.alias = "M";
        opt.shared = false;
        ASSERT_TRUE(rt::USE("MASHINE", opt));
        ASSERT_TRUE(rt::DBAPPEND());
        rt::FIELDPUT("OZNAKA_", std::string("STARA"));
        rt::DBCOMMIT();
        rt::DBCLOSEAREA();
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The orders register made: its wait box closes.
        KillAtGrowthAfterLine kill("box wait-close [] DEMO LISTA NALOGA",
                                   [] { return static_cast<rlim_t>(std::filesystem::file_size("MASHINE.DBF") + 10); });
        std::ostream log(&kill);
        script().set_log(&log);
        shifts::KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("DEMO", false, "A");
        ::_exit(3);   // not killed: the machines register was made within the limit
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;

    // The registers made before the kill wait under their own names: none is in place.
    EXPECT_FALSE(rt::FILE_EXISTS("RADNICI.DBF"));
    const Rows machines = app_test::read_rows("MASHINE.DBF");
    ASSERT_EQ(machines.size(), 1u);
    std::size_t oznaka = 0;
    while (rt::ALLTRIM(registers::machines::MASHINE_STRUCTURE().at(oznaka).name) != "OZNAKA_")
        ++oznaka;
    EXPECT_EQ(trimmed(machines[0][oznaka]), "STARA");

    ASSERT_TRUE(shifts::KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("DEMO", false, "A"));
    EXPECT_EQ(app_test::read_rows("MASHINE.DBF").size(), 4u);
    for (const char* left : {"SP_ROBE.GEN", "ZASTOJI.GEN", "RADNICI.GEN", "NALOZI.GEN", "MASHINE.GEN"})
        EXPECT_FALSE(rt::FILE_EXISTS(left)) << left;
}

// A first start killed while the new database's year is written (the kill placed on the
// progress the generator reports, day 10): no register is in place yet, so the next start
// asks for a new database as the first did; "yes" makes it whole, with nothing of the killed
// generation left, and the start after that asks nothing.
TEST_F(YearArchiveTest, AKilledFirstStartIsAskedAgainAtTheNextStart)
{
    std::filesystem::remove("KUPON2.DBF");
    shifts::install_year_generator();
    ASSERT_TRUE(killed_on_day_10(script(), [] {
        try {
            app::GENERISANJE_NOVE_BAZE();
        } catch (...) {
        }
    }));
    EXPECT_FALSE(rt::FILE_EXISTS("MASHINE.DBF"));
    EXPECT_TRUE(rt::FILE_EXISTS(app::kSwapPlan));

    const std::string ini = (program_ / "KUPON1.INI").string();
    script().answer_yes("STOP | CRATE NEW DATABASE");
    prepare_start();
    EXPECT_TRUE(app_test::quits([&] { app::START_PROGRAMA_KUPON(ini); }));
    script().verify();
    EXPECT_EQ(box_texts().back(), "|BAZA PODATAKA JE OBNOVLJENA - RESTARTUJTE PROGRAM");
    rt::DBCLOSEALL();
    EXPECT_EQ(archive().size(), 365u * 108);
    EXPECT_EQ(app_test::read_rows("MASHINE.DBF").size(), 4u);
    for (const char* left : {app::kYearBeingGenerated, app::kSwapPlan, "MASHINE.GEN", "SP_ROBE.GEN"})
        EXPECT_FALSE(rt::FILE_EXISTS(left)) << left;
    EXPECT_EQ(app::unfinished_year(), app::UnfinishedYear::None);
    const std::size_t first = script().boxes().size();
    prepare_start();
    ASSERT_TRUE(app::START_PROGRAMA_KUPON(ini));
    for (std::size_t i = first; i < script().boxes().size(); ++i)
        EXPECT_EQ(script().boxes()[i].title.rfind("NEDOVRŠEN", 0), std::string::npos) << script().boxes()[i].title;
}

// The five registers and their dated copies of the injected clock (10:00:00, 10 March 2025).
const char* const kRegisterFiles[5] = {"SP_ROBE.DBF", "ZASTOJI.DBF", "RADNICI.DBF", "NALOZI.DBF", "MASHINE.DBF"};

// A data folder of a plant: an archive of one ticket, the copy of two a generation saved
// before, and every register with one row.
void plant_folder()
{
    for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator("."))
        std::filesystem::remove_all(e.path());
    app_test::make_table("KUPON2.DBF", app::KUPON_STRUCTURE(), {{std::string("S"), std::string("KEEP")}});
    app_test::make_table("KUPON2COPY.DBF", app::KUPON_STRUCTURE(),
                         {{std::string("S"), std::string("SAVED1")}, {std::string("S"), std::string("SAVED2")}});
    app_test::make_table("KUPON1.DBF", app::KUPON_STRUCTURE());
    app_test::make_table("KUPON0.DBF", app::KUPON_STRUCTURE());
    const rt::Structure structures[5] = {
        registers::articles::ARTIKLI_STRUCTURE(), registers::downtime::ZASTOJI_STRUCTURE(),
        registers::workers::RADNICI_STRUCTURE(), registers::orders::NALOZI_STRUCTURE(),
        registers::machines::MASHINE_STRUCTURE()};
    for (int i = 0; i < 5; ++i)
        app_test::make_table(kRegisterFiles[i], structures[i], {{}});
}

// "old": the plant's archive and registers; "new": the demo year and registers; else "mixed".
std::string folder_state()
{
    const std::size_t tickets = app_test::read_rows("KUPON2.DBF").size();
    int old_registers = 0;
    for (const char* f : kRegisterFiles)
        old_registers += app_test::read_rows(f).size() == 1u ? 1 : 0;
    if (tickets == 1 && old_registers == 5)
        return "old";
    if (tickets == 365u * 108 && old_registers == 0)
        return "new";
    return "mixed (" + std::to_string(tickets) + " tickets, " + std::to_string(old_registers) + " old registers)";
}

// What a stopped generation may leave beside the tables.
std::vector<std::string> generation_leftovers()
{
    std::vector<std::string> left;
    for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(".")) {
        const std::string name = rt::UPPER(e.path().filename().string());
        if (name.find(".GEN") != std::string::npos || name == "GENERISANJE.TXT" || name == "KUPON2.OLD")
            left.push_back(name);
    }
    std::sort(left.begin(), left.end());
    return left;
}

// `text` names each register with its dated copy ("SP_ROBE.DBF<between>SP_ROBE_20250310_100000.DBF"),
// and every copy holds the plant's one row.
void expect_register_copies(const std::string& text, const std::string& between)
{
    for (const char* f : kRegisterFiles) {
        const std::string copy = std::string(f).substr(0, std::string(f).find('.')) + "_20250310_100000.DBF";
        EXPECT_NE(text.find(f + between + copy), std::string::npos) << text;
        EXPECT_EQ(app_test::read_rows(copy).size(), 1u) << copy;
    }
}

// A start after a stopped generation, which leaves the folder as `state` says ("old" or "new")
// and nothing of the generation behind: the text of its one box ("" when it showed another
// number of boxes). `boxes`: the boxes shown so far.
std::string start_after_stop(const std::string& state, const std::function<std::vector<std::string>()>& boxes)
{
    const std::size_t first = boxes().size();
    app::NEDOVRSENA_GODINA();
    EXPECT_EQ(folder_state(), state);
    EXPECT_EQ(generation_leftovers(), std::vector<std::string>{});
    const std::vector<std::string> now = boxes();
    EXPECT_EQ(now.size(), first + 1);
    return now.size() == first + 1 ? now.back() : "";
}

// A demo generation killed at each step (the kill placed on the progress it reports: a
// register being made, the year being written, before each table takes its place and after
// the last) leaves the plant's tables all as they were until the tables take their places;
// from then on the next start finishes the swaps. Either way the start names every table
// with its copy, and leaves nothing of the generation behind.
TEST_F(YearArchiveTest, AGenerationKilledAnywhereLeavesAllOldOrTheStartMakesAllNew)
{
    const struct {
        const char* stop_at;
        const char* after_kill;   // the folder as the kill left it: "old", "mixed" or "new"
        bool new_after_start;   // the folder after the next start: all new, or all old
    } cases[] = {
        {"wait-open [] DEMO LISTA NALOGA", "old", false},
        {"Kuponi za sve dane: 365 | 10", "old", false},
        {"wait-open [] ZAMENA TABELE KUPON2.DBF", "old", true},
        {"wait-open [] ZAMENA TABELE SP_ROBE.DBF", "mixed", true},
        {"wait-open [] ZAMENA TABELE ZASTOJI.DBF", "mixed", true},
        {"wait-open [] ZAMENA TABELE RADNICI.DBF", "mixed", true},
        {"wait-open [] ZAMENA TABELE NALOZI.DBF", "mixed", true},
        {"wait-open [] ZAMENA TABELE MASHINE.DBF", "mixed", true},
        {"wait-close [] ZAMENA TABELE MASHINE.DBF", "new", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stop_at);
        plant_folder();
        ASSERT_TRUE(killed_at(script(), c.stop_at, [] { shifts::KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("DEMO", false, "A"); }));
        EXPECT_EQ(folder_state().rfind(c.after_kill, 0), 0u) << folder_state();

        const std::size_t first = box_texts().size();
        app::NEDOVRSENA_GODINA();
        EXPECT_EQ(folder_state(), c.new_after_start ? "new" : "old");
        EXPECT_EQ(generation_leftovers(), std::vector<std::string>{});
        ASSERT_EQ(box_texts().size(), first + 1);
        const std::string said = box_texts().back();
        EXPECT_EQ(said.rfind("NEDOVRŠENO FORMIRANJE ARHIVE|", 0), 0u) << said;
        EXPECT_NE(said.find(c.new_after_start ? "Zamena je sada završena" : "Nijedna tabela nije zamenjena"),
                  std::string::npos)
            << said;
        const std::string copy_word = c.new_after_start ? " - prethodna sačuvana u: " : " - kopija: ";
        // The archive becomes KUPON2COPY.DBF only when the year takes its place.
        EXPECT_NE(said.find(c.new_after_start ? "KUPON2.DBF - prethodna sačuvana u: KUPON2COPY.DBF"
                                              : "KUPON2.DBF - ostala kakva je bila"),
                  std::string::npos)
            << said;
        for (const char* f : kRegisterFiles) {
            const std::string stem = std::string(f).substr(0, std::string(f).find('.'));
            const std::string copy = stem + "_20250310_100000.DBF";
            EXPECT_NE(said.find(f + copy_word + copy), std::string::npos) << said;
            EXPECT_EQ(app_test::read_rows(copy).size(), 1u) << copy;
        }
        EXPECT_EQ(app_test::read_rows("KUPON2COPY.DBF").size(), c.new_after_start ? 1u : 2u);
        // The next start has nothing more to say.
        app::NEDOVRSENA_GODINA();
        EXPECT_EQ(box_texts().size(), first + 1);
        rt::DBCLOSEALL();
    }
}

namespace {

// Every file of folder `from` copied into folder `to`, emptied first (the folder itself stays:
// it may be the working folder).
void copy_folder(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::filesystem::create_directories(to);
    for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(to))
        std::filesystem::remove_all(e.path());
    for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(from))
        if (e.is_regular_file())
            std::filesystem::copy_file(e.path(), to / e.path().filename());
}

bool same_file(const std::string& a, const std::string& b)
{
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec);
}

// The key expression of an index file ("G0_+RNAZIV_"), from its header.
std::string index_expression(const char* file)
{
    std::ifstream in(file, std::ios::binary);
    std::string header(1024, '\0');
    in.read(header.data(), 1024);
    return std::string(header.c_str() + 22);
}

} // namespace

// A generation killed right before the rename that puts one of its six tables in place (the
// old table then stands under its own name and the name it is kept as): the next start
// finishes every swap and says so, naming each copy, the start after it says nothing. The
// generation is stopped as it begins to put its tables in place (on the progress it
// reports); from there a child does what the generation does next, the swaps up to that
// table, and reports from inside that table's swap right before its rename, where it is
// killed.
TEST_F(YearArchiveTest, AGenerationKilledRightBeforeARenameIsFinishedByTheNextStart)
{
    plant_folder();
    ASSERT_TRUE(killed_at(script(), "wait-open [] ZAMENA TABELE KUPON2.DBF",
                          [] { shifts::KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("DEMO", false, "A"); }));
    std::vector<app::PlannedSwap> swaps;
    bool ready = false;
    ASSERT_TRUE(app::read_swap_plan(swaps, ready));
    ASSERT_TRUE(ready);
    ASSERT_EQ(swaps.size(), 6u);
    const std::filesystem::path complete = root_ / "complete";
    copy_folder(data_, complete);

    for (std::size_t i = 0; i < swaps.size(); ++i) {
        const app::PlannedSwap& s = swaps[i];
        SCOPED_TRACE(s.target);
        copy_folder(complete, data_);
        const kill_test::Killed run = kill_test::kill_after(1, 0, [&](const auto& report) {
            const std::vector<app::PlannedSwap> before(swaps.begin(), swaps.begin() + static_cast<long>(i));
            if (!app::put_planned_tables_in_place(before).empty())
                return;
            app::SWAP_IN_TABLE(s.fresh, s.target, s.keep_as, [&] {
                report(1);
                for (;;)
                    ::pause();
                return true;
            });
        });
        ASSERT_TRUE(run.by_signal && run.steps == 1) << run.exit_code;
        ASSERT_TRUE(same_file(s.target, s.keep_as));
        ASSERT_TRUE(rt::FILE_EXISTS(s.fresh));

        const std::string said = start_after_stop("new", [&] { return box_texts(); });
        EXPECT_NE(said.find("Zamena je sada završena, sve tabele su nove"), std::string::npos) << said;
        EXPECT_NE(said.find("KUPON2.DBF - prethodna sačuvana u: KUPON2COPY.DBF"), std::string::npos) << said;
        expect_register_copies(said, " - prethodna sačuvana u: ");
        EXPECT_EQ(app_test::read_rows("KUPON2COPY.DBF").size(), 1u);
        EXPECT_EQ(index_expression("RADNICI.NTX"), "G0_+RNAZIV_");
        // The next start has nothing more to say.
        const std::size_t shown = box_texts().size();
        app::NEDOVRSENA_GODINA();
        EXPECT_EQ(box_texts().size(), shown) << box_texts().back();
        rt::DBCLOSEALL();
    }
}

// A ready plan whose year is gone while the old archive stands under both its names (the
// year's file removed by hand, or by a start that took it for a left-over) cannot be
// finished: no demo register takes a place beside the plant's archive, the start says that
// nothing was replaced, and the archive's copy is a file of its own again.
TEST_F(YearArchiveTest, AReadyPlanWithoutItsYearLeavesEveryTableAsItWas)
{
    plant_folder();
    ASSERT_TRUE(killed_at(script(), "wait-open [] ZAMENA TABELE KUPON2.DBF",
                          [] { shifts::KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("DEMO", false, "A"); }));
    ASSERT_TRUE(rt::FILE_LINK("KUPON2.DBF", "KUPON2COPY.DBF"));
    ASSERT_TRUE(rt::FERASE(app::kYearBeingGenerated));

    const std::string said = start_after_stop("old", [&] { return box_texts(); });
    EXPECT_NE(said.find("Nova tabela za KUPON2.DBF više ne postoji"), std::string::npos) << said;
    EXPECT_NE(said.find("Nijedna tabela nije zamenjena"), std::string::npos) << said;
    EXPECT_NE(said.find("KUPON2.DBF - kopija: KUPON2COPY.DBF"), std::string::npos) << said;
    EXPECT_FALSE(same_file("KUPON2.DBF", "KUPON2COPY.DBF"));
    EXPECT_EQ(app_test::read_rows("KUPON2COPY.DBF").size(), 1u);
    const std::size_t shown = box_texts().size();
    app::NEDOVRSENA_GODINA();
    EXPECT_EQ(box_texts().size(), shown) << box_texts().back();
}

// The workers' index is in place with the demo workers, also for a program that gets the
// table only shared (and so cannot rebuild the index): it lists them by group, then by name.
TEST_F(YearArchiveTest, TheDemoWorkersComeWithTheirIndex)
{
    plant_folder();
    ASSERT_TRUE(shifts::KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("DEMO", false, "A"));
    EXPECT_EQ(index_expression("RADNICI.NTX"), "G0_+RNAZIV_");
    OtherProgram other("RADNICI", true);
    ASSERT_TRUE(other.holding());
    ASSERT_TRUE(registers::workers::START_DBF_NTX_SIFARNIKA());
    std::vector<std::string> keys;
    for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP())
        keys.push_back(rt::as_text(rt::FIELDGET("G0_")) + rt::as_text(rt::FIELDGET("RNAZIV_")));
    rt::DBCLOSEAREA();
    EXPECT_EQ(keys.size(), 20u);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    EXPECT_EQ(keys.front().substr(0, 1), "A");
}

// The administrator's demo item says which tables it replaces before it asks, and names
// every copy it made once it has made them: the archive's two and each register's.
TEST_F(YearArchiveTest, TheDemoItemNamesTheTablesItReplacesAndEveryCopy)
{
    plant_folder();
    std::string error;
    ASSERT_TRUE(osnovka::set_password(3, "tajna", error)) << error;
    script().answer_yes("DEMO ARHIVA KUPONA").answer_password("*", "tajna");
    ASSERT_TRUE(shifts::KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("DEMO", true, "A"));
    std::string warning, notice;
    for (const gui::BoxRecord& b : script().boxes()) {
        if (b.title == "DEMO ARHIVA KUPONA" && warning.empty())
            warning = b.text();
        if (b.title == "NAPRAVLJENA JE KOPIJA")
            notice = b.text();
    }
    for (const char* table : {"KUPON2.DBF", "SP_ROBE.DBF", "ZASTOJI.DBF", "RADNICI.DBF", "NALOZI.DBF", "MASHINE.DBF"})
        EXPECT_NE(warning.find(table), std::string::npos) << table << "\n" << warning;
    EXPECT_NE(notice.find("KUPON2COPY.DBF"), std::string::npos) << notice;
    EXPECT_NE(notice.find("KUPON2_20250310_100000.DBF"), std::string::npos) << notice;
    expect_register_copies(notice, " - ");
}

// A register that another program holds open when the year is complete refuses all the
// swaps before any table is replaced: everything stays as it was, the archive's copy from
// before to the byte, nothing is left behind.
TEST_F(YearArchiveTest, ARegisterHeldElsewhereAtTheSwapLeavesEveryTableAsItWas)
{
    plant_folder();
    const std::string copy = folder_bytes().at("KUPON2COPY.DBF");
    OtherProgram other("RADNICI", true);
    ASSERT_TRUE(other.holding());
    EXPECT_FALSE(shifts::KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("DEMO", false, "A"));
    EXPECT_NE(box_texts().back().find("TABELA RADNICI.DBF JE OTVORENA U DRUGOM PROGRAMU"), std::string::npos)
        << box_texts().back();
    EXPECT_EQ(folder_state(), "old");
    EXPECT_TRUE(folder_bytes().at("KUPON2COPY.DBF") == copy);
    EXPECT_EQ(generation_leftovers(), std::vector<std::string>{});
}

// While a generation holds its plan (running on another computer), a start touches none of
// its files, and says nothing.
TEST_F(YearArchiveTest, AStartLeavesAGenerationRunningElsewhereAlone)
{
    plant_folder();
    app_test::make_table(app::kYearBeingGenerated, app::KUPON_STRUCTURE());
    app_test::make_table("SP_ROBE.GEN", registers::articles::ARTIKLI_STRUCTURE());
    ASSERT_TRUE(rt::WRITE_LINES(app::kSwapPlan, {"KUPON2.GEN|KUPON2.DBF|KUPON2COPY.DBF|0",
                                                 "SP_ROBE.GEN|SP_ROBE.DBF|SP_ROBE_X.DBF|0"}));
    bool busy = false;
    const int held = rt::hold_file(rt::resolve_path(app::kSwapPlan), busy);
    ASSERT_GE(held, 0);
    app::NEDOVRSENA_GODINA();
    ::close(held);
    EXPECT_TRUE(script().boxes().empty());
    EXPECT_EQ(generation_leftovers(), (std::vector<std::string>{"GENERISANJE.TXT", "KUPON2.GEN", "SP_ROBE.GEN"}));
}

// Each generation keeps the archive it replaces in a dated copy as well: a second one
// does not lose the first one's. The terminal's own working context is left alone.
TEST_F(YearArchiveTest, EveryGenerationKeepsTheArchiveItReplacesInADatedCopy)
{
    app_test::make_table("KUPON2.DBF", app::KUPON_STRUCTURE(), {{std::string("S"), std::string("REAL")}});
    const app::WorkingContext before = app::proc().ctx;
    ASSERT_TRUE(shifts::KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("DEMO", false, "A"));
    ASSERT_TRUE(shifts::KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("DEMO", false, "B"));
    // Both in the same second of the injected clock: the second copy gets a number.
    const Rows first = app_test::read_rows("KUPON2_20250310_100000.DBF");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(trimmed(first[0][tf::UUID_]), "REAL");
    EXPECT_EQ(app_test::read_rows("KUPON2_20250310_100000_2.DBF").size(), 365u * 108);
    EXPECT_EQ(app_test::read_rows("KUPON2COPY.DBF").size(), 365u * 108);
    bool named = false;
    for (const gui::BoxRecord& b : script().boxes())
        named = named || (b.title == "NAPRAVLJENA JE KOPIJA"
                          && b.text().find("KUPON2_20250310_100000.DBF") != std::string::npos);
    EXPECT_TRUE(named);

    const app::WorkingContext& after = app::proc().ctx;
    EXPECT_EQ(after.broj___smene, before.broj___smene);
    EXPECT_EQ(after.datum___startasmene, before.datum___startasmene);
    EXPECT_EQ(after.broj___masine, before.broj___masine);
    EXPECT_EQ(after.oznaka___masine, before.oznaka___masine);
    EXPECT_EQ(after.grupa___smene, before.grupa___smene);
    EXPECT_EQ(after.oznaka___naloga, before.oznaka___naloga);
}

TEST_F(YearArchiveTest, MachinesHeldElsewhereEndTheProgramWithTheArchiveKept)
{
    app_test::make_table("KUPON2.DBF", app::KUPON_STRUCTURE(), {{std::string("S"), std::string("KEEP")}});
    registers::machines::MASHINE_DBF("MASHINE.DBF");
    OtherProgram other("MASHINE");
    ASSERT_TRUE(other.holding());
    script().answer_yes("RADNA ARHIVA KUPONA");
    EXPECT_TRUE(app_test::quits([] { shifts::KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("RADNA", false, "A"); }));
    ASSERT_EQ(notices().size(), 1u);
    EXPECT_NE(notices()[0].find("LISTA RADNIH MAŠINA"), std::string::npos);
    EXPECT_EQ(archive().size(), 1u);
}

TEST_F(YearArchiveTest, LeftOverTicketsWithoutAnArchiveAreKeptInTheCopy)
{
    std::filesystem::remove("KUPON2.DBF");
    app_test::make_table("KUPON1.DBF", app::KUPON_STRUCTURE(), {{std::string("S"), std::string("LEFT")}});
    ASSERT_TRUE(shifts::KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("DEMO", false, "A"));
    const Rows copy = app_test::read_rows("KUPON2COPY.DBF");
    ASSERT_EQ(copy.size(), 1u);
    EXPECT_EQ(trimmed(copy[0][tf::UUID_]), "LEFT");
    EXPECT_TRUE(working().empty());
}

// Without an archive, or with an empty one, nothing is saved: a copy kept from before
// stays as it is (it may be the only copy of a lost archive), and no empty table takes
// the copy's name.
TEST_F(YearArchiveTest, WithoutAnArchiveTheCopyStaysAsItWas)
{
    const struct {
        bool empty_archive;
        bool saved_copy;
    } cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const auto [empty_archive, saved_copy] : cases) {
        SCOPED_TRACE(std::string(empty_archive ? "empty archive" : "no archive") + (saved_copy ? ", saved copy" : ""));
        std::filesystem::remove("KUPON2.DBF");
        std::filesystem::remove("KUPON2COPY.DBF");
        if (empty_archive)
            app_test::make_table("KUPON2.DBF", app::KUPON_STRUCTURE());
        if (saved_copy)
            app_test::make_table("KUPON2COPY.DBF", app::KUPON_STRUCTURE(),
                                 {{std::string("S"), std::string("SAVED1")}, {std::string("M"), std::string("SAVED2")}});
        ASSERT_TRUE(shifts::KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("DEMO", false, "A"));
        EXPECT_EQ(archive().size(), 365u * 108);
        if (saved_copy) {
            const Rows copy = app_test::read_rows("KUPON2COPY.DBF");
            ASSERT_EQ(copy.size(), 2u);
            EXPECT_EQ(trimmed(copy[1][tf::UUID_]), "SAVED2");
        } else {
            EXPECT_FALSE(rt::FILE_EXISTS("KUPON2COPY.DBF"));
        }
        EXPECT_TRUE(rt::DIRECTORY("KUPON2_*.DBF").empty());
        EXPECT_TRUE(rt::DIRECTORY("KUPON2.*").size() == 1u);   // no leftover beside the archive
        for (const gui::BoxRecord& b : script().boxes())
            EXPECT_EQ(b.text().find("Stara arhiva kupona"), std::string::npos) << b.text();
    }
}

TEST_F(YearArchiveTest, DeclinedOrWithoutPasswordNothingChanges)
{
    app_test::make_table("KUPON2.DBF", app::KUPON_STRUCTURE(), {{std::string("S"), std::string("KEEP")}});
    script().answer_no("DEMO ARHIVA KUPONA");
    EXPECT_FALSE(shifts::KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("DEMO", true, "A"));
    script().answer_yes("DEMO ARHIVA KUPONA");
    EXPECT_FALSE(shifts::KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("DEMO", true, "A"));
    script().answer_no("RADNA ARHIVA KUPONA");
    EXPECT_FALSE(shifts::KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("RADNA", false, "B"));
    script().verify();
    EXPECT_EQ(archive().size(), 1u);
    EXPECT_FALSE(rt::FILE_EXISTS("KUPON2COPY.DBF"));
    EXPECT_FALSE(rt::FILE_EXISTS("SP_ROBE.DBF"));
}

TEST_F(YearArchiveTest, RemovalPutsTheCopyBack)
{
    std::string error;
    ASSERT_TRUE(osnovka::set_password(3, "tajna", error)) << error;
    app_test::make_table("KUPON2COPY.DBF", app::KUPON_STRUCTURE(),
                         {{std::string("S"), std::string("A")}, {std::string("S"), std::string("B")}});
    script().answer_yes("BRISANJE DEMO ARHIVA KUPONA").answer_password("*", "tajna");
    EXPECT_TRUE(shifts::KUPONI_U_POSLOVNOJ_GODINI_OBRISI());
    EXPECT_EQ(archive().size(), 2u);
    EXPECT_EQ(box_texts().back(),
              "OBRISANA DEMO-TEST ARHIVA|OBRISANA JE DEMO-TEST ARHIVA\nVraćena je prethodna arhiva\n"
              "sa ukupnim brojem kupona - 2\n");
    EXPECT_TRUE(rt::FILE_EXISTS("KUPON2COPY.DBF"));
}

// The demo list in the working list belongs to the demo archive: the removal empties the
// working list, so the restart that follows stores nothing into the archive put back.
TEST_F(YearArchiveTest, RemovalEmptiesTheWorkingListBeforeTheArchiveIsPutBack)
{
    std::string error;
    ASSERT_TRUE(osnovka::set_password(3, "tajna", error)) << error;
    app_test::make_table("KUPON2COPY.DBF", app::KUPON_STRUCTURE(),
                         {{std::string("S"), std::string("A")}, {std::string("S"), std::string("B")}});
    Rows demo;
    for (int i = 0; i < 9; ++i)
        demo.push_back({std::string("S"), "DEMO-" + std::to_string(i)});
    app_test::make_table("KUPON1.DBF", app::KUPON_STRUCTURE(), demo);
    script().answer_yes("BRISANJE DEMO ARHIVA KUPONA").answer_password("*", "tajna");
    EXPECT_TRUE(shifts::KUPONI_U_POSLOVNOJ_GODINI_OBRISI());
    EXPECT_TRUE(working().empty());
    EXPECT_EQ(app_test::read_rows("KUPON1_20250310_100000.DBF").size(), 9u);
    int tries = 0;
    EXPECT_TRUE(shifts::END_LISTE_KUPON(tries, "RESTART"));   // the restart's store
    EXPECT_EQ(archive().size(), 2u);
}

TEST_F(YearArchiveTest, AWorkingListHeldElsewhereStopsTheRemovalBeforeAnythingChanges)
{
    std::string error;
    ASSERT_TRUE(osnovka::set_password(3, "tajna", error)) << error;
    app_test::make_table("KUPON2COPY.DBF", app::KUPON_STRUCTURE(), {{std::string("S"), std::string("A")}});
    app_test::make_table("KUPON2.DBF", app::KUPON_STRUCTURE(), {{std::string("S"), std::string("DEMO")}});
    app_test::make_table("KUPON1.DBF", app::KUPON_STRUCTURE(), {{std::string("S"), std::string("DEMO-1")}});
    OtherProgram other("KUPON1", true);
    ASSERT_TRUE(other.holding());
    script().answer_yes("BRISANJE DEMO ARHIVA KUPONA").answer_password("*", "tajna");
    EXPECT_FALSE(shifts::KUPONI_U_POSLOVNOJ_GODINI_OBRISI());
    ASSERT_EQ(notices().size(), 1u);
    EXPECT_EQ(trimmed(archive().at(0)[tf::UUID_]), "DEMO");
    EXPECT_EQ(working().size(), 1u);
}

// Another program on the data folder with its shift's list open (registered on the working
// list, its tickets there): a child that opens the list (`open`) when made and, when told,
// closes it as its end does, storing it into the archive that stands then.
class ListOpenElsewhere {
public:
    explicit ListOpenElsewhere(const std::function<bool()>& open)
    {
        if (::pipe(report_) != 0 || ::pipe(tell_) != 0)
            throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ < 0)
            throw std::runtime_error("fork");
        if (pid_ == 0) {
            char said = open() ? 'o' : 'n';
            (void)!::write(report_[1], &said, 1);
            char c = 0;
            if (::read(tell_[0], &c, 1) == 1 && c == 'c') {
                said = shifts::END_LISTE_KUPON_() ? 'c' : 'n';
                (void)!::write(report_[1], &said, 1);
                (void)!::read(tell_[0], &c, 1);
            }
            ::_exit(0);
        }
        opened_ = said() == 'o';
    }
    ~ListOpenElsewhere()
    {
        const char c = 'e';
        (void)!::write(tell_[1], &c, 1);
        ::waitpid(pid_, nullptr, 0);
        for (int fd : {report_[0], report_[1], tell_[0], tell_[1]})
            ::close(fd);
    }
    bool opened() const { return opened_; }
    // The list closed and stored (the program stays, no user of the working list any more).
    bool close()
    {
        const char c = 'c';
        return ::write(tell_[1], &c, 1) == 1 && said() == 'c';
    }

private:
    char said()
    {
        char c = 0;
        return ::read(report_[0], &c, 1) == 1 ? c : 0;
    }
    pid_t pid_ = 0;
    int report_[2] = {-1, -1}, tell_[2] = {-1, -1};
    bool opened_ = false;
};

// While another program has its list open on the folder, neither a year (demo or working) is
// formed nor the demo archive removed: it would store its old list into the new archive when
// it closes it. Each is refused with a box that says why and what to do, every file of the
// folder keeps its bytes. Once that program has closed its list, the year is formed as ever
// and holds its own lists alone; the old archive with the list is its copy.
TEST_F(YearArchiveTest, AListOpenInAnotherProgramRefusesTheYearAndLosesOrDoublesNothing)
{
    plant_folder();
    std::string error;
    ASSERT_TRUE(osnovka::set_password(3, "tajna", error)) << error;
    app_test::make_table("SMENA.DBF", app_test::parse_structure("SMENA N 1 0"), {{2.0}});
    ListOpenElsewhere other([this] { return open_new_list(); });
    ASSERT_TRUE(other.opened());
    ASSERT_EQ(working().size(), 9u);
    const std::map<std::string, std::string> before = folder_bytes();

    const struct {
        const char* what;
        std::function<bool()> run;
        const char* title;
        const char* not_done;
    } refused[] = {
        {"demo year", [] { return shifts::KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("DEMO", false, "A"); },
         "FORMIRANJE DEMO ARHIVE KUPONA", "ARHIVA KUPONA NIJE FORMIRANA"},
        {"working year",
         [this] {
             script().answer_yes("RADNA ARHIVA KUPONA");
             return shifts::KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("RADNA", false, "B");
         },
         "FORMIRANJE RADNE ARHIVE KUPONA", "ARHIVA KUPONA NIJE FORMIRANA"},
        {"demo removal",
         [this] {
             script().answer_yes("BRISANJE DEMO ARHIVA KUPONA").answer_password("*", "tajna");
             return shifts::KUPONI_U_POSLOVNOJ_GODINI_OBRISI();
         },
         "BRISANJE DEMO ARHIVA KUPONA", "DEMO ARHIVA NIJE OBRISANA"},
        {"new database at a start (the program ends)",
         [] {
             shifts::install_year_generator();
             return !app_test::quits([] { app::GENERISANJE_NOVE_BAZE(); });
         },
         "FORMIRANJE DEMO ARHIVE KUPONA", "ARHIVA KUPONA NIJE FORMIRANA"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        const std::size_t shown = script().boxes().size();
        EXPECT_FALSE(c.run());
        script().verify();
        std::vector<gui::BoxRecord> errors;
        for (std::size_t i = shown; i < script().boxes().size(); ++i)
            if (script().boxes()[i].kind == gui::BoxKind::Error && script().boxes()[i].title == c.title)
                errors.push_back(script().boxes()[i]);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].text(), std::string("DRUGI PROGRAM NA OVIM PODACIMA IMA OTVORENU LISTU KUPONA\n") + c.not_done
                                  + "\nNišta nije promenjeno.\n \nZatvorite listu kupona u ostalim programima KUPON1\n"
                                    "na ovim podacima pa ponovite operaciju.\n");
        EXPECT_TRUE(folder_bytes() == before);
        EXPECT_FALSE(rt::USED());
    }

    ASSERT_TRUE(other.close());
    ASSERT_EQ(archive().size(), 10u);
    ASSERT_TRUE(shifts::KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("DEMO", false, "A"));
    EXPECT_EQ(folder_state(), "new");
    EXPECT_EQ(app_test::read_rows("KUPON2COPY.DBF").size(), 10u);
    EXPECT_TRUE(working().empty());
}

// Tickets "<prefix>1" to "<prefix>n".
Rows tickets(const std::string& prefix, int n)
{
    Rows rows;
    for (int i = 1; i <= n; ++i)
        rows.push_back({std::string("S"), prefix + std::to_string(i)});
    return rows;
}

std::vector<std::string> uuids(const Rows& rows)
{
    std::vector<std::string> out;
    for (const auto& r : rows)
        out.push_back(trimmed(r[tf::UUID_]));
    return out;
}

// The tables a removal starts from: the archive, the working list, and the copy saved by a
// generation (none when `saved` is 0), each with its own tickets; no dated copy.
void removal_folder(int archive, int working, int saved)
{
    for (const rt::DirEntry& table : rt::DIRECTORY("*.DBF"))
        std::filesystem::remove(table.name);
    app_test::make_table("KUPON2.DBF", app::KUPON_STRUCTURE(), tickets("ARCHIVE-", archive));
    app_test::make_table("KUPON1.DBF", app::KUPON_STRUCTURE(), tickets("WORKING-", working));
    if (saved > 0)
        app_test::make_table("KUPON2COPY.DBF", app::KUPON_STRUCTURE(), tickets("SAVED-", saved));
}

// The removal of the demo archive keeps the archive it empties or replaces, and the working
// list it empties, each in a dated copy its notice names; the notice says whether an earlier
// archive was put back or, there being none saved, the archive was emptied. The question says
// the same before.
TEST_F(YearArchiveTest, TheRemovalKeepsWhatItEmptiesOrReplacesAndSaysWhatItDid)
{
    std::string error;
    ASSERT_TRUE(osnovka::set_password(3, "tajna", error)) << error;
    const struct {
        const char* what;
        int archive, working, saved;
        bool name_taken;        // a folder stands at the archive's dated copy's name
        const char* question;   // the question's line that says what becomes of the archive
        const char* notice;
    } cases[] = {
        {"no saved archive", 3, 2, 0, false, "obrisana, a arhiva kupona ostaće prazna:",
         "OBRISANA JE DEMO-TEST ARHIVA\nArhiva kupona je ispražnjena: prethodna\narhiva nije bila sačuvana (nema fajla\n"
         "KUPON2COPY.DBF).\n \nArhiva kupona pre brisanja sačuvana je\nu fajlu: KUPON2_20250310_100000.DBF\n"
         "Radna lista kupona pre brisanja sačuvana je\nu fajlu: KUPON1_20250310_100000.DBF\n"},
        {"an older saved archive", 3, 0, 2, false, "obrisana, a biće vraćena stara arhiva,",
         "OBRISANA JE DEMO-TEST ARHIVA\nVraćena je prethodna arhiva\nsa ukupnim brojem kupona - 2\n \n"
         "Arhiva kupona pre brisanja sačuvana je\nu fajlu: KUPON2_20250310_100000.DBF\n"},
        {"the copy's name taken", 3, 0, 2, true, "obrisana, a biće vraćena stara arhiva,",
         "OBRISANA JE DEMO-TEST ARHIVA\nVraćena je prethodna arhiva\nsa ukupnim brojem kupona - 2\n \n"
         "Arhiva kupona pre brisanja sačuvana je\nu fajlu: KUPON2_20250310_100000_2.DBF\n"},
        {"an empty archive beside the working list", 0, 9, 1, false, "obrisana, a biće vraćena stara arhiva,",
         "OBRISANA JE DEMO-TEST ARHIVA\nVraćena je prethodna arhiva\nsa ukupnim brojem kupona - 1\n \n"
         "Radna lista kupona pre brisanja sačuvana je\nu fajlu: KUPON1_20250310_100000.DBF\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        removal_folder(c.archive, c.working, c.saved);
        const std::string archive_copy = c.name_taken ? "KUPON2_20250310_100000_2.DBF" : "KUPON2_20250310_100000.DBF";
        std::filesystem::remove_all("KUPON2_20250310_100000.DBF");
        if (c.name_taken)
            std::filesystem::create_directory("KUPON2_20250310_100000.DBF");
        const std::size_t shown = script().boxes().size();
        script().answer_yes("BRISANJE DEMO ARHIVA KUPONA").answer_password("*", "tajna");
        EXPECT_TRUE(shifts::KUPONI_U_POSLOVNOJ_GODINI_OBRISI());
        script().verify();
        ASSERT_GT(script().boxes().size(), shown);
        EXPECT_EQ(script().boxes()[shown].lines.at(3), c.question);
        EXPECT_EQ(box_texts().back(), std::string("OBRISANA DEMO-TEST ARHIVA|") + c.notice);

        EXPECT_EQ(uuids(archive()), uuids(tickets("SAVED-", c.saved)));
        EXPECT_TRUE(working().empty());
        const struct {
            const char* copy;
            std::vector<std::string> want;
        } kept[] = {{archive_copy.c_str(), uuids(tickets("ARCHIVE-", c.archive))},
                    {"KUPON1_20250310_100000.DBF", uuids(tickets("WORKING-", c.working))}};
        for (const auto& k : kept) {
            if (k.want.empty())
                EXPECT_FALSE(rt::FILE_EXISTS(k.copy)) << k.copy;
            else
                EXPECT_EQ(uuids(app_test::read_rows(k.copy)), k.want) << k.copy;
        }
        EXPECT_EQ(rt::FILE_EXISTS("KUPON2COPY.DBF"), c.saved > 0);
        EXPECT_FALSE(rt::USED());
    }
}

// A copy the removal cannot make (the disk full: the files may not grow past a size between
// the two tables') stops it before anything is emptied or replaced: the box says which copy
// and that nothing was changed, and every file of the folder keeps its bytes, without a copy
// made before the one that failed.
TEST_F(YearArchiveTest, ACopyTheRemovalCannotMakeLeavesEveryFileAsItWas)
{
    std::string error;
    ASSERT_TRUE(osnovka::set_password(3, "tajna", error)) << error;
    const struct {
        const char* what;
        int archive, working, saved;
        const char* refused;
    } cases[] = {
        {"the archive's copy, none saved", 40, 2, 0, "KOPIJA ARHIVE KUPONA NIJE NAPRAVLJENA"},
        {"the archive's copy, one saved", 40, 2, 3, "KOPIJA ARHIVE KUPONA NIJE NAPRAVLJENA"},
        {"the working list's copy after the archive's", 2, 40, 3, "KOPIJA RADNE LISTE KUPONA NIJE NAPRAVLJENA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        removal_folder(c.archive, c.working, c.saved);
        const std::uintmax_t small = std::min(std::filesystem::file_size("KUPON2.DBF"), std::filesystem::file_size("KUPON1.DBF"));
        const std::uintmax_t big = std::max(std::filesystem::file_size("KUPON2.DBF"), std::filesystem::file_size("KUPON1.DBF"));
        const std::map<std::string, std::string> before = folder_bytes();
        script().answer_yes("BRISANJE DEMO ARHIVA KUPONA").answer_password("*", "tajna");
        const std::string report = with_file_size_limit((small + big) / 2, [this] {
            std::string r = shifts::KUPONI_U_POSLOVNOJ_GODINI_OBRISI() ? "true" : "false";
            for (const gui::BoxRecord& b : script().boxes())
                if (b.kind == gui::BoxKind::Error || b.kind == gui::BoxKind::Info)
                    r += "\n" + b.title + "|" + b.lines.at(0) + "|" + b.lines.at(b.lines.size() - 2) + "|"
                         + b.lines.back();
            return r;
        });
        EXPECT_EQ(report, std::string("false\nBRISANJE DEMO ARHIVA KUPONA|") + c.refused
                              + "|DEMO ARHIVA NIJE OBRISANA|Ništa nije promenjeno.");
        EXPECT_TRUE(folder_bytes() == before);
        EXPECT_EQ(uuids(working()), uuids(tickets("WORKING-", c.working)));
    }
}

// An archive another program holds (a report, a browser) refuses the removal before the
// working list is copied or emptied.
TEST_F(YearArchiveTest, AnArchiveHeldElsewhereStopsTheRemovalBeforeAnythingChanges)
{
    std::string error;
    ASSERT_TRUE(osnovka::set_password(3, "tajna", error)) << error;
    removal_folder(3, 2, 1);
    const std::map<std::string, std::string> before = folder_bytes();
    OtherProgram other("KUPON2", true);
    ASSERT_TRUE(other.holding());
    const test_support::BusyBudget budget("300");   // it holds the archive until it ends
    script().answer_yes("BRISANJE DEMO ARHIVA KUPONA").answer_password("*", "tajna");
    EXPECT_FALSE(shifts::KUPONI_U_POSLOVNOJ_GODINI_OBRISI());
    script().verify();
    ASSERT_EQ(notices().size(), 1u);
    EXPECT_NE(notices()[0].find("ARHIVA KUPONA"), std::string::npos) << notices()[0];
    EXPECT_TRUE(folder_bytes() == before);
}

// The archive of a plant (three tickets "BEFORE-"), then a demo year formed over it: the demo
// archive in use, the plant's archive saved in KUPON2COPY.DBF and KUPON2_20250310_100000.DBF.
void plant_archive_then_demo()
{
    for (const rt::DirEntry& table : rt::DIRECTORY("KUPON2*.*"))
        std::filesystem::remove(table.name);
    app_test::make_table("KUPON2.DBF", app::KUPON_STRUCTURE(), tickets("BEFORE-", 3));
    ASSERT_TRUE(shifts::KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("DEMO", false, "A"));
}

const char* const kDemoRemovalLine = "obrisana, a biće vraćena stara arhiva,";

// A working forming that cannot have the machines table for the crews' refill (another program
// holds it until the wait runs out, or the operator gives the wait up with ODUSTANI) ends the
// program before anything touches the archive, from the administrator's menu and from the
// crew-group change alike: the archive and its copy keep their bytes, and the removal after it
// puts back the archive from before the demo one.
TEST_F(YearArchiveTest, AWorkingFormingRefusedAtTheCrewsRefillLeavesTheArchiveAndItsCopy)
{
    std::string error;
    ASSERT_TRUE(osnovka::set_password(3, "tajna", error)) << error;
    plant_archive_then_demo();
    const std::map<std::string, std::string> before = folder_bytes();
    const struct {
        const char* what;
        bool crew_change;   // from the crew-group change, else from the menu
        bool give_up;       // ODUSTANI in the wait box, else the wait runs out
    } cases[] = {{"menu, held", false, false},
                 {"menu, ODUSTANI", false, true},
                 {"crew-group change, held", true, false},
                 {"crew-group change, ODUSTANI", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OtherProgram other("MASHINE");
        ASSERT_TRUE(other.holding());
        // Given up as its box opens; else waited out while the other program holds the table.
        const test_support::BusyBudget budget(c.give_up ? "20000" : "300");
        if (c.crew_change)
            script().answer_button("Promena grupa radnika po smenama", 3).answer_yes("Promena grupa radnika po smenama");
        script().answer_yes("RADNA ARHIVA KUPONA");
        if (!c.crew_change)
            script().answer_password("*", "tajna");
        if (c.give_up)
            script().cancel(gui::kBusyWaitTitle);
        const std::size_t shown = notices().size();
        EXPECT_TRUE(app_test::quits([&] {
            if (c.crew_change)
                shifts::PROMENA_GRUPA_PO_SMENAMA();
            else
                shifts::KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("RADNA", true, "A");
        }));
        script().verify();
        ASSERT_EQ(notices().size(), shown + 1);
        EXPECT_NE(notices().back().find("LISTA RADNIH MAŠINA"), std::string::npos) << notices().back();
        const std::map<std::string, std::string> after = folder_bytes();
        for (const char* file : {"KUPON2.DBF", "KUPON2COPY.DBF", "KUPON2COPY.TXT"})
            EXPECT_TRUE(after.count(file) && after.at(file) == before.at(file)) << file;
        EXPECT_FALSE(after.count("KUPON2_20250310_100000_2.DBF"));
    }

    const std::size_t shown = script().boxes().size();
    script().answer_yes("BRISANJE DEMO ARHIVA KUPONA").answer_password("*", "tajna");
    EXPECT_TRUE(shifts::KUPONI_U_POSLOVNOJ_GODINI_OBRISI());
    script().verify();
    EXPECT_EQ(script().boxes().at(shown).lines.at(3), kDemoRemovalLine);
    EXPECT_EQ(uuids(archive()), uuids(tickets("BEFORE-", 3)));
}

// After a working forming that ran, the removal says that the archive in use is the working one
// and that the archive from before that forming comes back, naming its dated copy; the working
// archive is kept in a dated copy of its own, so no ticket leaves the data folder.
TEST_F(YearArchiveTest, AfterAWorkingFormingTheRemovalSaysTheWorkingArchiveIsReplaced)
{
    std::string error;
    ASSERT_TRUE(osnovka::set_password(3, "tajna", error)) << error;
    plant_archive_then_demo();
    script().answer_yes("RADNA ARHIVA KUPONA");
    ASSERT_TRUE(shifts::KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("RADNA", false, "A"));
    const std::map<std::string, std::string> before = folder_bytes();

    const std::size_t shown = script().boxes().size();
    script().answer_yes("BRISANJE DEMO ARHIVA KUPONA").answer_password("*", "tajna");
    EXPECT_TRUE(shifts::KUPONI_U_POSLOVNOJ_GODINI_OBRISI());
    script().verify();
    EXPECT_EQ(script().boxes().at(shown).text(),
              "BRISANJE DEMO ARHIVE KUPONA\n \nU upotrebi nije demo-test arhiva, nego\n"
              "RADNA arhiva kupona. Ona će biti zamenjena\narhivom koja je postojala pre formiranja\n"
              "radne arhive, a sačuvana je u fajlu:\n               KUPON2COPY.DBF\n"
              "i u fajlu: KUPON2_20250310_100000_2.DBF\nRadna arhiva biće sačuvana u fajlu\n"
              "sa datumom i vremenom u nazivu.\n");
    EXPECT_EQ(box_texts().back(),
              "ZAMENJENA RADNA ARHIVA|ZAMENJENA JE RADNA ARHIVA KUPONA\nVraćena je arhiva od pre formiranja\n"
              "radne arhive (i u fajlu KUPON2_20250310_100000_2.DBF)\nsa ukupnim brojem kupona - 39420\n \n"
              "Arhiva kupona pre brisanja sačuvana je\nu fajlu: KUPON2_20250310_100000_3.DBF\n");
    const std::map<std::string, std::string> after = folder_bytes();
    EXPECT_TRUE(after.at("KUPON2.DBF") == before.at("KUPON2COPY.DBF"));                   // the demo archive
    EXPECT_TRUE(after.at("KUPON2_20250310_100000_3.DBF") == before.at("KUPON2.DBF"));   // the working one
    EXPECT_TRUE(after.at("KUPON2COPY.TXT") == before.at("KUPON2COPY.TXT"));   // judged by the tables
}

// A working forming that does not put its year in place (killed on its way and undone by the
// next start, or refused at the archive another program holds, also right after a removal put
// the saved archive back in use) never has the removal say that a working archive is in use.
TEST_F(YearArchiveTest, AWorkingFormingThatDoesNotTakeThePlaceLeavesTheRemovalsQuestion)
{
    std::string error;
    ASSERT_TRUE(osnovka::set_password(3, "tajna", error)) << error;
    const struct {
        const char* what;
        bool killed;          // killed on day 10, else refused at the archive held elsewhere
        bool removal_first;   // the demo archive removed before the working forming
    } cases[] = {{"killed", true, false}, {"archive held", false, false}, {"archive held after a removal", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        plant_archive_then_demo();
        if (c.removal_first) {
            script().answer_yes("BRISANJE DEMO ARHIVA KUPONA").answer_password("*", "tajna");
            ASSERT_TRUE(shifts::KUPONI_U_POSLOVNOJ_GODINI_OBRISI());
        }
        const std::string copy = folder_bytes().at("KUPON2COPY.DBF");
        script().answer_yes("RADNA ARHIVA KUPONA");
        if (c.killed) {
            ASSERT_TRUE(killed_on_day_10(script(), [] { shifts::KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("RADNA", false, "A"); }));
            // The answer went with the killed child.
            script_.reset();
            script_ = std::make_unique<gui::Script>();
            app::NEDOVRSENA_GODINA();
        } else {
            OtherProgram other("KUPON2", true);
            ASSERT_TRUE(other.holding());
            const test_support::BusyBudget budget("300");
            EXPECT_FALSE(shifts::KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("RADNA", false, "A"));
        }
        EXPECT_TRUE(folder_bytes().at("KUPON2COPY.DBF") == copy);
        const std::size_t shown = script().boxes().size();
        script().answer_no("BRISANJE DEMO ARHIVA KUPONA");
        EXPECT_TRUE(shifts::KUPONI_U_POSLOVNOJ_GODINI_OBRISI());
        script().verify();
        EXPECT_EQ(script().boxes().at(shown).lines.at(3), kDemoRemovalLine);
    }
}

// A log that does `act` once, at the end of its line number `n` (from 0).
class AtLogLine : public std::streambuf {
public:
    AtLogLine(std::size_t n, std::function<void()> act) : n_(n), act_(std::move(act)) {}

protected:
    int overflow(int c) override
    {
        if (c == '\n' && count_++ == n_)
            act_();
        return c;
    }

private:
    std::size_t n_;
    std::function<void()> act_;
    std::size_t count_ = 0;
};

const char* const kRemovalTitle = "BRISANJE DEMO ARHIVA KUPONA";

// The removal's question as the scripted backend shows it: asked and answered "no".
std::string removal_question_shown(gui::Script& script)
{
    const std::size_t shown = script.boxes().size();
    script.answer_no(kRemovalTitle);
    EXPECT_TRUE(shifts::KUPONI_U_POSLOVNOJ_GODINI_OBRISI());
    script.verify();
    return script.boxes().size() > shown ? script.boxes().at(shown).text() : "";
}

// The dated copies KUPON2_*.DBF whose bytes are `bytes`.
std::vector<std::string> dated_copies_holding(const std::string& bytes)
{
    std::vector<std::string> names;
    for (const auto& [name, held] : folder_bytes())
        if (name.rfind("KUPON2_", 0) == 0 && held == bytes)
            names.push_back(name);
    return names;
}

// A working forming over an empty archive saves nothing (KUPON2COPY.DBF stays as it was, here
// none), yet its year is the archive in use: the removal after it, whether the folder had no
// archive or the demo archive was removed with nothing to put back, asks about the working
// archive and says that the archive is emptied; the working year is kept in a dated copy.
TEST_F(YearArchiveTest, AfterAWorkingFormingOverAnEmptyArchiveTheRemovalAsksAboutTheWorkingOne)
{
    std::string error;
    ASSERT_TRUE(osnovka::set_password(3, "tajna", error)) << error;
    const struct {
        const char* what;
        bool demo_removed_first;
    } cases[] = {{"no archive", false}, {"demo removed with nothing to put back", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The demo registers in place over no archive: the demo archive is the only one.
        for (const rt::DirEntry& table : rt::DIRECTORY("KUPON2*.*"))
            std::filesystem::remove(table.name);
        ASSERT_TRUE(shifts::KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("DEMO", false, "A"));
        if (!c.demo_removed_first) {
            for (const rt::DirEntry& table : rt::DIRECTORY("KUPON2*.*"))
                std::filesystem::remove(table.name);
        } else {
            script().answer_yes(kRemovalTitle).answer_password("*", "tajna");
            ASSERT_TRUE(shifts::KUPONI_U_POSLOVNOJ_GODINI_OBRISI());
            ASSERT_TRUE(archive().empty());
        }
        script().answer_yes("RADNA ARHIVA KUPONA");
        ASSERT_TRUE(shifts::KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("RADNA", false, "A"));
        ASSERT_FALSE(rt::FILE_EXISTS("KUPON2COPY.DBF"));
        const std::string year = folder_bytes().at("KUPON2.DBF");

        const std::size_t shown = script().boxes().size();
        script().answer_yes(kRemovalTitle).answer_password("*", "tajna");
        EXPECT_TRUE(shifts::KUPONI_U_POSLOVNOJ_GODINI_OBRISI());
        script().verify();
        EXPECT_EQ(script().boxes().at(shown).text(),
                  "BRISANJE DEMO ARHIVE KUPONA\n \nU upotrebi nije demo-test arhiva, nego\nRADNA arhiva kupona. Ona će biti\n"
                  "ispražnjena: arhiva od pre nje nije\nsačuvana, nema fajla:\n               KUPON2COPY.DBF\n"
                  "Radna arhiva biće sačuvana u fajlu\nsa datumom i vremenom u nazivu.\n");
        EXPECT_TRUE(archive().empty());
        const std::vector<std::string> kept = dated_copies_holding(year);
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(box_texts().back(),
                  "ZAMENJENA RADNA ARHIVA|ZAMENJENA JE RADNA ARHIVA KUPONA\nArhiva kupona je ispražnjena: prethodna\n"
                  "arhiva nije bila sačuvana (nema fajla\nKUPON2COPY.DBF).\n \nArhiva kupona pre brisanja sačuvana je\n"
                  "u fajlu: " + kept[0] + "\n");
    }
}

// The dated copies cleared away after a working forming (they pile up): the removal still asks
// about the working archive and puts back the demo archive it replaced, naming no dated copy.
TEST_F(YearArchiveTest, WithTheDatedCopiesClearedAwayTheRemovalStillReplacesTheWorkingArchive)
{
    std::string error;
    ASSERT_TRUE(osnovka::set_password(3, "tajna", error)) << error;
    plant_archive_then_demo();
    script().answer_yes("RADNA ARHIVA KUPONA");
    ASSERT_TRUE(shifts::KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("RADNA", false, "A"));
    for (const rt::DirEntry& table : rt::DIRECTORY("KUPON2_*.DBF"))
        std::filesystem::remove(table.name);
    const std::string demo = folder_bytes().at("KUPON2COPY.DBF");

    const std::size_t shown = script().boxes().size();
    script().answer_yes(kRemovalTitle).answer_password("*", "tajna");
    EXPECT_TRUE(shifts::KUPONI_U_POSLOVNOJ_GODINI_OBRISI());
    script().verify();
    EXPECT_EQ(script().boxes().at(shown).text(),
              "BRISANJE DEMO ARHIVE KUPONA\n \nU upotrebi nije demo-test arhiva, nego\n"
              "RADNA arhiva kupona. Ona će biti zamenjena\narhivom koja je postojala pre formiranja\n"
              "radne arhive, a sačuvana je u fajlu:\n               KUPON2COPY.DBF\n"
              "Radna arhiva biće sačuvana u fajlu\nsa datumom i vremenom u nazivu.\n");
    EXPECT_TRUE(folder_bytes().at("KUPON2.DBF") == demo);
    EXPECT_EQ(box_texts().back().rfind("ZAMENJENA RADNA ARHIVA|ZAMENJENA JE RADNA ARHIVA KUPONA\n"
                                       "Vraćena je arhiva od pre formiranja\nradne arhive\nsa ukupnim brojem kupona - 39420\n",
                                       0),
              0u)
        << box_texts().back();
}

// Two demo formings in a row: the archive saved before the second is the first demo archive, and
// the removal says so, naming the dated copy that holds the archive from before the first. Put
// back, that demo archive is the one in use and its copy the same archive: the next removal says
// that as well.
TEST_F(YearArchiveTest, AfterTwoDemoFormingsTheRemovalSaysWhichArchiveComesBack)
{
    std::string error;
    ASSERT_TRUE(osnovka::set_password(3, "tajna", error)) << error;
    plant_archive_then_demo();
    ASSERT_TRUE(shifts::KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("DEMO", false, "B"));
    const std::string first_demo = folder_bytes().at("KUPON2COPY.DBF");
    ASSERT_TRUE(folder_bytes().at("KUPON2_20250310_100000_2.DBF") == first_demo);

    const std::size_t shown = script().boxes().size();
    script().answer_yes(kRemovalTitle).answer_password("*", "tajna");
    EXPECT_TRUE(shifts::KUPONI_U_POSLOVNOJ_GODINI_OBRISI());
    script().verify();
    EXPECT_EQ(script().boxes().at(shown).text(),
              "BRISANJE DEMO ARHIVE KUPONA\n \nPostojeća Demo-Test Arhiva Kupona biće\n"
              "obrisana, a biće vraćena arhiva iz fajla:\n               KUPON2COPY.DBF\n"
              "To je DEMO-TEST arhiva iz jednog\nranijeg formiranja.\n"
              "Arhiva od pre tog formiranja sačuvana je\nu fajlu: KUPON2_20250310_100000.DBF\n");
    EXPECT_TRUE(folder_bytes().at("KUPON2.DBF") == first_demo);
    EXPECT_EQ(uuids(app_test::read_rows("KUPON2_20250310_100000.DBF")), uuids(tickets("BEFORE-", 3)));

    EXPECT_EQ(removal_question_shown(script()),
              "BRISANJE DEMO ARHIVE KUPONA\n \nPostojeća Demo-Test Arhiva Kupona biće\n"
              "obrisana, a biće vraćena arhiva iz fajla:\n               KUPON2COPY.DBF\n"
              "To je ranija kopija iste te arhive.\n");
}

// A note as earlier versions wrote it ("RADNA|<dated copy>", no lists) still tells while the copy
// holds the dated copy's bytes and the archive in use is another: the removal asks about the
// working archive. Putting the copy back drops that line, so that it never tells of the archive
// put back once that one changes.
TEST_F(YearArchiveTest, ANoteOfAnEarlierVersionStillTellsAndGoesWithTheCopyPutBack)
{
    std::string error;
    ASSERT_TRUE(osnovka::set_password(3, "tajna", error)) << error;
    app_test::make_table("KUPON2COPY.DBF", app::KUPON_STRUCTURE(), tickets("BEFORE-", 3));
    std::filesystem::copy_file("KUPON2COPY.DBF", "KUPON2_20240101_080000.DBF");
    app_test::make_table("KUPON2.DBF", app::KUPON_STRUCTURE(), tickets("WORK-", 2));
    ASSERT_TRUE(rt::WRITE_LINES("KUPON2COPY.TXT", {"RADNA|KUPON2_20240101_080000.DBF"}));

    const std::size_t shown = script().boxes().size();
    script().answer_yes(kRemovalTitle).answer_password("*", "tajna");
    EXPECT_TRUE(shifts::KUPONI_U_POSLOVNOJ_GODINI_OBRISI());
    script().verify();
    EXPECT_EQ(script().boxes().at(shown).lines.at(2), "U upotrebi nije demo-test arhiva, nego");
    EXPECT_NE(script().boxes().at(shown).text().find("i u fajlu: KUPON2_20240101_080000.DBF"), std::string::npos);
    EXPECT_EQ(uuids(archive()), uuids(tickets("BEFORE-", 3)));
    EXPECT_FALSE(rt::FILE_EXISTS("KUPON2COPY.TXT"));
    app_test::make_table("KUPON2.DBF", app::KUPON_STRUCTURE(), tickets("LATER-", 1));
    EXPECT_EQ(removal_question_shown(script()).find("U upotrebi"), std::string::npos);
}

// A working forming stopped as its year is about to take the archive's place, which the next
// start then puts in place from the plan: the removal asks about the working archive in use.
TEST_F(YearArchiveTest, AWorkingYearPutInPlaceByTheNextStartIsTheOneTheRemovalAsksAbout)
{
    plant_archive_then_demo();
    script().answer_yes("RADNA ARHIVA KUPONA");
    ASSERT_TRUE(killed_at(script(), "wait-open [] ZAMENA TABELE KUPON2.DBF",
                          [] { shifts::KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("RADNA", false, "A"); }));
    // The answer went with the killed child.
    script_.reset();
    script_ = std::make_unique<gui::Script>();
    app::NEDOVRSENA_GODINA();
    ASSERT_NE(box_texts().back().find("Zamena je sada završena"), std::string::npos) << box_texts().back();
    ASSERT_EQ(archive().size(), 365u * 108);
    EXPECT_EQ(removal_question_shown(script()),
              "BRISANJE DEMO ARHIVE KUPONA\n \nU upotrebi nije demo-test arhiva, nego\n"
              "RADNA arhiva kupona. Ona će biti zamenjena\narhivom koja je postojala pre formiranja\n"
              "radne arhive, a sačuvana je u fajlu:\n               KUPON2COPY.DBF\n"
              "i u fajlu: KUPON2_20250310_100000_2.DBF\nRadna arhiva biće sačuvana u fajlu\n"
              "sa datumom i vremenom u nazivu.\n");
}

// A removal after a working forming killed at each of its steps (at each line it logs from the
// password on, and at the first write that grows a file after each): until the copy is put back
// the next removal asks about the working archive as the first did; once it is, about the demo
// archive in use, whose copy is the same archive. Nothing the question rests on went with the kill.
TEST_F(YearArchiveTest, ARemovalKilledAnywhereLeavesItsQuestionTrue)
{
    std::string error;
    ASSERT_TRUE(osnovka::set_password(3, "tajna", error)) << error;
    plant_archive_then_demo();
    script().answer_yes("RADNA ARHIVA KUPONA");
    ASSERT_TRUE(shifts::KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("RADNA", false, "A"));
    const std::map<std::string, std::string> formed = folder_bytes();
    const std::string working_question = removal_question_shown(script());
    ASSERT_EQ(working_question.rfind("BRISANJE DEMO ARHIVE KUPONA\n \nU upotrebi nije demo-test arhiva, nego\n", 0), 0u)
        << working_question;
    const std::filesystem::path saved = root_ / "formed";
    copy_folder(data_, saved);

    // The lines a whole removal logs: after each it is stopped, or killed at the next write
    // that grows a file.
    std::size_t logged = 0;
    {
        std::ostringstream log;
        script().set_log(&log);
        script().answer_yes(kRemovalTitle).answer_password("*", "tajna");
        ASSERT_TRUE(shifts::KUPONI_U_POSLOVNOJ_GODINI_OBRISI());
        script().set_log(nullptr);
        std::istringstream in(log.str());
        for (std::string line; std::getline(in, line);)
            ++logged;
    }
    ASSERT_GE(logged, 3u);

    int working_after = 0;
    int demo_after = 0;
    for (std::size_t n = 0; n < logged; ++n) {
        for (const bool at_growth : {false, true}) {
            SCOPED_TRACE("line " + std::to_string(n) + (at_growth ? ", then the next growth" : ""));
            copy_folder(saved, data_);
            script_.reset();
            script_ = std::make_unique<gui::Script>();
            script().answer_yes(kRemovalTitle).answer_password("*", "tajna");
            int report[2];
            ASSERT_EQ(::pipe(report), 0);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ::close(report[0]);
                AtLogLine at(n, [&] {
                    if (at_growth) {
                        std::signal(SIGXFSZ, SIG_DFL);
                        rlimit none{0, 0};
                        ::setrlimit(RLIMIT_FSIZE, &none);
                        return;
                    }
                    (void)!::write(report[1], "k", 1);
                    for (;;)
                        ::pause();
                });
                std::ostream log(&at);
                script().set_log(&log);
                try {
                    shifts::KUPONI_U_POSLOVNOJ_GODINI_OBRISI();
                } catch (...) {
                    ::_exit(4);   // a box nobody answers: not a kill
                }
                ::_exit(3);   // ended on its own: no file grew after the line
            }
            ::close(report[1]);
            char c = 0;
            if (!at_growth) {
                ASSERT_EQ(::read(report[0], &c, 1), 1);
                ::kill(child, SIGKILL);
            }
            ::close(report[0]);
            int status = 0;
            ::waitpid(child, &status, 0);
            ASSERT_TRUE(WIFSIGNALED(status) || (at_growth && WIFEXITED(status) && WEXITSTATUS(status) == 3)) << status;
            script_.reset();
            script_ = std::make_unique<gui::Script>();
            const std::map<std::string, std::string> now = folder_bytes();
            const std::string question = removal_question_shown(script());
            if (now.at("KUPON2.DBF") == formed.at("KUPON2.DBF")) {
                ++working_after;
                EXPECT_EQ(question, working_question);
            } else {
                ++demo_after;
                EXPECT_TRUE(now.at("KUPON2.DBF") == formed.at("KUPON2COPY.DBF"));
                EXPECT_EQ(question, "BRISANJE DEMO ARHIVE KUPONA\n \nPostojeća Demo-Test Arhiva Kupona biće\n"
                                    "obrisana, a biće vraćena arhiva iz fajla:\n               KUPON2COPY.DBF\n"
                                    "To je ranija kopija iste te arhive.\n");
            }
            EXPECT_TRUE(now.at("KUPON2COPY.DBF") == formed.at("KUPON2COPY.DBF"));
            EXPECT_TRUE(now.at("KUPON2COPY.TXT") == formed.at("KUPON2COPY.TXT"));
        }
    }
    EXPECT_GT(working_after, 0);
    EXPECT_GT(demo_after, 0);
}

namespace {

// The bytes of every plain file of the data folder (what stands at another kind of name is
// not read: a FIFO would stall the read).
std::map<std::string, std::string> plain_file_bytes()
{
    std::map<std::string, std::string> files;
    for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(".")) {
        if (!e.is_regular_file() || e.is_symlink())
            continue;
        std::ifstream in(e.path(), std::ios::binary);
        files[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

} // namespace

// What is not a note of its own at KUPON2COPY.TXT (a FIFO, a link to an endless device, a folder,
// a file far too large) stops the working forming and the removal each with a box, at once:
// nothing is read through it, no working list is emptied or merged, no table changes. Each runs
// in a child that a generous alarm ends if it hangs, which fails the case.
TEST_F(YearArchiveTest, WhatIsNoNoteAtItsNameStopsTheFormingAndTheRemovalWithABox)
{
    std::string error;
    ASSERT_TRUE(osnovka::set_password(3, "tajna", error)) << error;
    plant_archive_then_demo();
    app_test::make_table("KUPON1.DBF", app::KUPON_STRUCTURE(), {{std::string("S"), std::string("LEFT")}});
    const struct {
        const char* what;
        std::function<void()> plant;
        const char* box;   // the start of the box's text
    } plants[] = {
        {"FIFO", [] { ASSERT_EQ(::mkfifo("KUPON2COPY.TXT", 0600), 0); }, "NEPOZNAT FAJL U FOLDERU PODATAKA|"},
        {"link to /dev/zero", [] { std::filesystem::create_symlink("/dev/zero", "KUPON2COPY.TXT"); },
         "NEPOZNAT FAJL U FOLDERU PODATAKA|"},
        {"folder", [] { std::filesystem::create_directory("KUPON2COPY.TXT"); }, "NEPOZNAT FAJL U FOLDERU PODATAKA|"},
        {"too large", [] { std::ofstream("KUPON2COPY.TXT") << std::string(1 << 20, 'x'); }, ""},
    };
    for (const auto& p : plants) {
        for (const bool forming : {true, false}) {
            SCOPED_TRACE(std::string(p.what) + (forming ? ", forming" : ", removal"));
            std::filesystem::remove_all("KUPON2COPY.TXT");
            p.plant();
            const std::map<std::string, std::string> before = plain_file_bytes();
            const std::size_t shown = box_texts().size();
            int report[2];
            ASSERT_EQ(::pipe(report), 0);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ::close(report[0]);
                ::alarm(120);
                if (forming)
                    script().answer_yes("RADNA ARHIVA KUPONA");
                bool done = false;
                try {
                    done = forming ? shifts::KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("RADNA", false, "A")
                                   : shifts::KUPONI_U_POSLOVNOJ_GODINI_OBRISI();
                } catch (...) {
                    ::_exit(4);   // a box nobody answers, or the program ended
                }
                std::string said = done ? "done" : "refused";
                const std::vector<std::string> boxes = box_texts();
                for (std::size_t i = shown; i < boxes.size(); ++i)
                    said += "\n@" + boxes[i];
                (void)!::write(report[1], said.data(), said.size());
                ::_exit(0);
            }
            ::close(report[1]);
            std::string said;
            char buf[4096];
            for (ssize_t n; (n = ::read(report[0], buf, sizeof buf)) > 0;)
                said.append(buf, static_cast<std::size_t>(n));
            ::close(report[0]);
            int status = 0;
            ::waitpid(child, &status, 0);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "hung or failed: " << status;
            const std::string expected_box = std::string("\n@") + (*p.box ? p.box : "");
            const std::size_t last = said.rfind("\n@");
            ASSERT_NE(last, std::string::npos) << said;
            EXPECT_EQ(said.rfind("refused", 0), 0u) << said;
            if (*p.box)
                EXPECT_EQ(said.find(expected_box, last), last) << said;
            else
                EXPECT_NE(said.find("FAJL KUPON2COPY.TXT NIJE PROČITAN", last), std::string::npos) << said;
            // The one box is the last one shown: the removal asks nothing before it.
            if (!forming) {
                EXPECT_EQ(said.find("\n@"), last) << said;
            }
            EXPECT_TRUE(plain_file_bytes() == before);
        }
    }
    std::filesystem::remove_all("KUPON2COPY.TXT");
}

TEST_F(YearArchiveTest, InstalledAsTheFramesYearGenerator)
{
    shifts::install_year_generator();
    script().answer_no("RADNA ARHIVA KUPONA");
    EXPECT_EQ(app::KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("RADNA", false, "A"), app::HookResult::Failed);
}

} // namespace
} // namespace shifts_test
