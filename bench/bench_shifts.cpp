// Speed of the shift-machine list life cycle on a full-year archive: generating a demo
// year (39,420 or 39,528 tickets), opening and closing one list (the indexes are rebuilt
// over the whole archive at every use), and next to them the table engine's own append
// and index build of the same number of ticket records, for the cost per record.
// Two pairs run their sides in turn in one loop, so a machine whose speed drifts moves
// both alike, and report the ratio:
//   BM_OpenCloseVsListIndex: one list open + close against one INDEX_ON of the list key
//     over the same archive (goal: ratio at most 3), also against the archive's open and
//     that INDEX_ON together, and against the three builds an open + close makes (list
//     key, list UUID, ticket UUID; goal: ratio_three at most 1.2), with the bytes one
//     open + close reads and writes;
//   BM_FirstOpenCloseVsListIndex: the same pairs with each side the first step of a new
//     process (bench_first_use), as a terminal meets an open after the program starts;
//   BM_YearVsEngine: the year generator against the engine's append and index of as many
//     records (goal: ratio at most 2.5).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include <time.h>

#include "app/process.h"
#include "app/uuid.h"
#include "app/ticket_tables.h"
#include "bench_support.h"
#include "runtime/date.h"
#include "runtime/workarea.h"
#include "shifts/list_close.h"
#include "shifts/list_open.h"
#include "shifts/list_tables.h"
#include "shifts/ticket_blank.h"
#include "shifts/year_archive.h"

namespace {

using bench_support::choose_list;
using bench_support::Clock;
using bench_support::seconds_since;
using DataFolder = bench_support::ScratchFolder;

constexpr double kTicketsOf2025 = 365.0 * 3 * 4 * 9;

// One blank ticket of kind S on a list of machine M1, 10 March, shift 1.
shifts::TicketRecord engine_ticket()
{
    app::WorkingContext ctx;
    ctx.broj___smene = 1;
    ctx.datum___startasmene = rt::Date::from_ymd(2025, 3, 10);
    ctx.oznaka___masine = "M1";
    return shifts::blank_ticket(ctx, "S", "LIST");
}

// The engine alone: a year's number of copies of `rec` appended to the exclusive table
// `name`.DBF, then one index on UUID_ (`name`U) built over them.
bool engine_append_and_index(const std::string& name, const shifts::TicketRecord& rec)
{
    rt::DBCREATE(name + ".DBF", app::KUPON_STRUCTURE());
    rt::UseOptions opt;
    opt.shared = false;
    rt::USE(name, opt);
    for (int i = 0; i < static_cast<int>(kTicketsOf2025); ++i) {
        rt::DBAPPEND();
        rt::GATHER(rec);
    }
    rt::DBCOMMIT();
    const bool indexed = rt::INDEX_ON("UUID_", name + "U");
    rt::DBCLOSEAREA();
    return indexed;
}

void BM_GenerateDemoYear(benchmark::State& state)
{
    DataFolder folder("year");
    for (auto _ : state) {
        folder.new_script();
        if (!bench_support::generate_demo_year())
            state.SkipWithError("generation failed");
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kTicketsOf2025));
}

void BM_OpenAndCloseListOnFullYear(benchmark::State& state)
{
    DataFolder folder("list");
    if (!bench_support::generate_demo_year()) {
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
    const shifts::TicketRecord rec = engine_ticket();
    for (auto _ : state)
        engine_append_and_index("KUPON2", rec);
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
    bench_support::generate_demo_year();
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

// The processor time of this thread: on a busy machine it shows the work apart from the
// waits for the processor and the disk.
double cpu_seconds()
{
    timespec ts {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

using bench_support::io_count;
using bench_support::IoCount;

void BM_OpenCloseVsListIndex(benchmark::State& state)
{
    DataFolder folder("pair");
    if (!bench_support::generate_demo_year()) {
        state.SkipWithError("generation failed");
        return;
    }
    choose_list();
    double open_close = 0, index = 0, open_close_cpu = 0, index_cpu = 0, open_archive = 0, three = 0;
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
        const Clock::time_point c = Clock::now();
        const bool all_three = rt::INDEX_ON(shifts::LIST_KEY_EXPR, "KUPON2X") &&
                               rt::INDEX_ON(shifts::LIST_UUID_KEY_EXPR, "KUPON2X") && rt::INDEX_ON("UUID_", "KUPON2X");
        three += seconds_since(c);
        rt::DBCLOSEAREA();
        if (!done || !indexed || !all_three) {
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
    state.counters["three_ms"] = three / n * 1e3;
    state.counters["ratio_three"] = open_close / three;
    state.counters["read_MB"] = moved.read / n / 1e6;
    state.counters["written_MB"] = moved.written / n / 1e6;
}

// One run of bench_first_use (beside this program) on the folder at root; false when it
// could not be run or its step failed.
struct FirstUse {
    double seconds = 0, read = 0, written = 0, disk = 0, faults = 0;
};

bool first_use(const std::filesystem::path& root, const std::string& step, const std::string& machine, FirstUse& out)
{
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "bench_first_use";
    const std::string command = "'" + exe.string() + "' '" + root.string() + "' " + step + " '" + machine + "'";
    FILE* child = ::popen(command.c_str(), "r");
    if (!child)
        return false;
    const int got = std::fscanf(child, "%lf %lf %lf %lf %lf", &out.seconds, &out.read, &out.written, &out.disk,
                                &out.faults);
    return ::pclose(child) == 0 && got == 5;
}

void BM_FirstOpenCloseVsListIndex(benchmark::State& state)
{
    DataFolder folder("first");
    if (!bench_support::generate_demo_year()) {
        state.SkipWithError("generation failed");
        return;
    }
    choose_list();
    const std::string machine = app::proc().ctx.oznaka___masine;
    rt::DBCLOSEALL();
    FirstUse total_oc, total_index, total_three;
    for (auto _ : state) {
        FirstUse oc, index, three;
        if (!first_use(folder.root(), "open-close", machine, oc) || !first_use(folder.root(), "index", machine, index) ||
            !first_use(folder.root(), "three", machine, three)) {
            state.SkipWithError("a first-use step failed");
            break;
        }
        for (auto [total, one] : {std::pair{&total_oc, &oc}, {&total_index, &index}, {&total_three, &three}}) {
            total->seconds += one->seconds;
            total->read += one->read;
            total->written += one->written;
            total->disk += one->disk;
            total->faults += one->faults;
        }
        state.SetIterationTime(oc.seconds);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["open_close_ms"] = total_oc.seconds / n * 1e3;
    state.counters["index_on_ms"] = total_index.seconds / n * 1e3;
    state.counters["three_ms"] = total_three.seconds / n * 1e3;
    state.counters["ratio"] = total_oc.seconds / total_index.seconds;
    state.counters["ratio_three"] = total_oc.seconds / total_three.seconds;
    state.counters["read_MB"] = total_oc.read / n / 1e6;
    state.counters["written_MB"] = total_oc.written / n / 1e6;
    state.counters["disk_MB"] = total_oc.disk / n / 1e6;
    state.counters["faults"] = total_oc.faults / n;
    state.counters["index_faults"] = total_index.faults / n;
}

void BM_YearVsEngine(benchmark::State& state)
{
    DataFolder folder("yearpair");
    const shifts::TicketRecord rec = engine_ticket();
    double year = 0, engine = 0, year_cpu = 0, engine_cpu = 0;
    for (auto _ : state) {
        folder.new_script();
        const Clock::time_point a = Clock::now();
        const double a_cpu = cpu_seconds();
        const bool made = bench_support::generate_demo_year();
        year += seconds_since(a);
        year_cpu += cpu_seconds() - a_cpu;

        const Clock::time_point b = Clock::now();
        const double b_cpu = cpu_seconds();
        const bool indexed = engine_append_and_index("ENGINE", rec);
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
BENCHMARK(BM_FirstOpenCloseVsListIndex)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YearVsEngine)->UseManualTime()->Unit(benchmark::kMillisecond);
