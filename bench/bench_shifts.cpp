// Speed of the shift-machine list life cycle on a full-year archive: generating a demo
// year (39,420 or 39,528 tickets), opening and closing one list (the indexes are rebuilt
// over the whole archive at every use), and next to them the table engine's own append
// and index build of the same number of ticket records, for the cost per record.
// Two pairs run their sides in turn in one loop, so a machine whose speed drifts moves
// both alike, and report the ratio:
//   BM_OpenCloseVsListIndex: one list open + close against one INDEX_ON of the list key
//     over the same archive (goal: ratio at most 3), also against the archive's open and
//     that INDEX_ON together, with the bytes one open + close reads and writes;
//   BM_YearVsEngine: the year generator against the engine's append and index of as many
//     records (goal: ratio at most 2.5).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <time.h>
#include <unistd.h>

#include "app/process.h"
#include "app/uuid.h"
#include "app/ticket_tables.h"
#include "platform/gui/script.h"
#include "platform/osnovka/state.h"
#include "runtime/date.h"
#include "runtime/workarea.h"
#include "shifts/list_close.h"
#include "shifts/list_open.h"
#include "shifts/list_tables.h"
#include "shifts/ticket_blank.h"
#include "shifts/year_archive.h"

namespace {

namespace fs = std::filesystem;

// A scratch data folder (the current folder) with a program folder beside it, and the
// scripted backend taking every notice.
class DataFolder {
public:
    explicit DataFolder(const std::string& name)
    {
        root_ = fs::temp_directory_path() / ("kupon_bench_" + std::to_string(::getpid()) + "_" + name);
        fs::remove_all(root_);
        fs::create_directories(root_ / "data");
        fs::create_directories(root_ / "program");
        old_ = fs::current_path();
        fs::current_path(root_ / "data");
        osnovka::set_program_folder(root_ / "program");
        rt::set_clock({[] { return rt::Date::from_ymd(2025, 3, 10); }, [] { return std::string("10:00:00"); }});
        script_ = std::make_unique<gui::Script>();
    }
    ~DataFolder()
    {
        script_.reset();
        rt::DBCLOSEALL();
        rt::reset_clock();
        fs::current_path(old_);
        fs::remove_all(root_);
    }
    // A fresh script: the recorded boxes of earlier runs are dropped.
    void new_script()
    {
        script_.reset();
        script_ = std::make_unique<gui::Script>();
    }

private:
    fs::path root_, old_;
    std::unique_ptr<gui::Script> script_;
};

constexpr double kTicketsOf2025 = 365.0 * 3 * 4 * 9;

// The list of 10 March, shift 2, the machine of the list's 19th ticket of that day.
void choose_list()
{
    app::WorkingContext& ctx = app::proc().ctx;
    ctx.broj___smene = 2;
    ctx.datum___startasmene = rt::Date::from_ymd(2025, 3, 10);
    rt::UseOptions opt;
    opt.alias = "FIND";
    rt::USE("KUPON2", opt);
    rt::LOCATE([] { return rt::as_number(rt::FIELDGET("SMENA_")) == 2
                           && rt::as_date(rt::FIELDGET("SMEND_")) == rt::Date::from_ymd(2025, 3, 10); });
    rt::DBSKIP(18);
    ctx.oznaka___masine = rt::as_text(rt::FIELDGET("MAS_ID_"));
    rt::DBCLOSEAREA();
}

void BM_GenerateDemoYear(benchmark::State& state)
{
    DataFolder folder("year");
    for (auto _ : state) {
        folder.new_script();
        if (!shifts::KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("DEMO", false, "A"))
            state.SkipWithError("generation failed");
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kTicketsOf2025));
}

void BM_OpenAndCloseListOnFullYear(benchmark::State& state)
{
    DataFolder folder("list");
    if (!shifts::KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("DEMO", false, "A")) {
        state.SkipWithError("generation failed");
        return;
    }
    choose_list();
    for (auto _ : state) {
        folder.new_script();
        if (!shifts::START_LISTE_KUPON(false) || !shifts::END_LISTE_KUPON_())
            state.SkipWithError("open or close failed");
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kTicketsOf2025));
}

// The engine alone: the same number of ticket records appended to an exclusive table,
// then one index built over them.
void BM_EngineAppendAndIndex(benchmark::State& state)
{
    DataFolder folder("engine");
    app::WorkingContext ctx;
    ctx.broj___smene = 1;
    ctx.datum___startasmene = rt::Date::from_ymd(2025, 3, 10);
    ctx.oznaka___masine = "M1";
    const shifts::TicketRecord rec = shifts::blank_ticket(ctx, "S", "LIST");
    for (auto _ : state) {
        rt::DBCREATE("KUPON2.DBF", app::KUPON_STRUCTURE());
        rt::UseOptions opt;
        opt.shared = false;
        rt::USE("KUPON2", opt);
        for (int i = 0; i < static_cast<int>(kTicketsOf2025); ++i) {
            rt::DBAPPEND();
            rt::GATHER(rec);
        }
        rt::DBCOMMIT();
        rt::INDEX_ON("UUID_", "KUPON2U");
        rt::DBCLOSEAREA();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kTicketsOf2025));
}

} // namespace

BENCHMARK(BM_GenerateDemoYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAndCloseListOnFullYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineAppendAndIndex)->Unit(benchmark::kMillisecond);

namespace {
void BM_IndexBuildsOnFullYear(benchmark::State& state)
{
    DataFolder folder("index");
    shifts::KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("DEMO", false, "A");
    const char* keys[3] = {"str(SMENA_)+DTOS(SMEND_)+MAS_ID_", "UUIDSMENE_", "UUID_"};
    rt::UseOptions opt;
    opt.shared = false;
    rt::USE("KUPON2", opt);
    for (auto _ : state)
        rt::INDEX_ON(keys[state.range(0)], "X");
    rt::DBCLOSEAREA();
}
} // namespace
BENCHMARK(BM_IndexBuildsOnFullYear)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

namespace {
// The ticket UUID alone: ten per list, 43,800 in a year.
void BM_TicketUuid(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(app::UUID());
}
} // namespace
BENCHMARK(BM_TicketUuid);

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The processor time of this thread: on a busy machine it shows the work apart from the
// waits for the processor and the disk.
double cpu_seconds()
{
    timespec ts {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The bytes this process has read and written through system calls so far.
struct IoCount {
    double read = 0;
    double written = 0;
};

IoCount io_count()
{
    IoCount c;
    std::ifstream in("/proc/self/io");
    std::string name;
    double value = 0;
    while (in >> name >> value) {
        if (name == "rchar:")
            c.read = value;
        else if (name == "wchar:")
            c.written = value;
    }
    return c;
}

void BM_OpenCloseVsListIndex(benchmark::State& state)
{
    DataFolder folder("pair");
    if (!shifts::KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("DEMO", false, "A")) {
        state.SkipWithError("generation failed");
        return;
    }
    choose_list();
    double open_close = 0, index = 0, open_close_cpu = 0, index_cpu = 0, open_archive = 0;
    IoCount moved;
    for (auto _ : state) {
        folder.new_script();
        const IoCount before = io_count();
        const Clock::time_point a = Clock::now();
        const double a_cpu = cpu_seconds();
        const bool done = shifts::START_LISTE_KUPON(false) && shifts::END_LISTE_KUPON_();
        open_close += seconds_since(a);
        open_close_cpu += cpu_seconds() - a_cpu;
        const IoCount after = io_count();
        moved.read += after.read - before.read;
        moved.written += after.written - before.written;

        rt::UseOptions opt;
        opt.shared = false;
        const Clock::time_point u = Clock::now();
        rt::USE("KUPON2", opt);
        open_archive += seconds_since(u);
        const Clock::time_point b = Clock::now();
        const double b_cpu = cpu_seconds();
        const bool indexed = rt::INDEX_ON(shifts::LIST_KEY_EXPR, "KUPON2X");
        index += seconds_since(b);
        index_cpu += cpu_seconds() - b_cpu;
        rt::DBCLOSEAREA();
        if (!done || !indexed) {
            state.SkipWithError("open, close or index failed");
            break;
        }
        state.SetIterationTime(seconds_since(a));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["open_close_ms"] = open_close / n * 1e3;
    state.counters["index_on_ms"] = index / n * 1e3;
    state.counters["ratio"] = open_close / index;
    state.counters["cpu_ratio"] = open_close_cpu / index_cpu;
    // The same against the archive's open and the index build together (the exclusive open
    // maps the table; its pages are entered by the index build that reads them).
    state.counters["open_ms"] = open_archive / n * 1e3;
    state.counters["ratio_with_open"] = open_close / (open_archive + index);
    state.counters["read_MB"] = moved.read / n / 1e6;
    state.counters["written_MB"] = moved.written / n / 1e6;
}

void BM_YearVsEngine(benchmark::State& state)
{
    DataFolder folder("yearpair");
    app::WorkingContext ctx;
    ctx.broj___smene = 1;
    ctx.datum___startasmene = rt::Date::from_ymd(2025, 3, 10);
    ctx.oznaka___masine = "M1";
    const shifts::TicketRecord rec = shifts::blank_ticket(ctx, "S", "LIST");
    double year = 0, engine = 0, year_cpu = 0, engine_cpu = 0;
    for (auto _ : state) {
        folder.new_script();
        const Clock::time_point a = Clock::now();
        const double a_cpu = cpu_seconds();
        const bool made = shifts::KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("DEMO", false, "A");
        year += seconds_since(a);
        year_cpu += cpu_seconds() - a_cpu;

        const Clock::time_point b = Clock::now();
        const double b_cpu = cpu_seconds();
        rt::DBCREATE("ENGINE.DBF", app::KUPON_STRUCTURE());
        rt::UseOptions opt;
        opt.shared = false;
        rt::USE("ENGINE", opt);
        for (int i = 0; i < static_cast<int>(kTicketsOf2025); ++i) {
            rt::DBAPPEND();
            rt::GATHER(rec);
        }
        rt::DBCOMMIT();
        const bool indexed = rt::INDEX_ON("UUID_", "ENGINEU");
        rt::DBCLOSEAREA();
        engine += seconds_since(b);
        engine_cpu += cpu_seconds() - b_cpu;
        if (!made || !indexed) {
            state.SkipWithError("generation or engine run failed");
            break;
        }
        state.SetIterationTime(seconds_since(a));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["year_ms"] = year / n * 1e3;
    state.counters["engine_ms"] = engine / n * 1e3;
    state.counters["ratio"] = year / engine;
    state.counters["cpu_ratio"] = year_cpu / engine_cpu;
}

} // namespace

BENCHMARK(BM_OpenCloseVsListIndex)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YearVsEngine)->UseManualTime()->Unit(benchmark::kMillisecond);
