// Speed of the shift report and of the ticket archive export on a full-year archive
// (39,420 tickets), each beside the engine's or the file system's own work on the same
// data, for the ratios: the report of one list (it seeks the list on the archive's list
// index and reads only its tickets) against the engine's seek and read of those records;
// the export (two checked copies through temporary names) against plain copies of the
// same bytes. Goals: both within 2x. BM_ReportAfterCloseVsEngineSeek pairs the report made
// right after the list was opened and closed (the archive just written) with the engine's
// seek and read of the list in one loop (goal: ratio at most 5).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "app/process.h"
#include "bench_support.h"
#include "exchange/accounting_export.h"
#include "exchange/shift_report.h"
#include "platform/gui/script.h"
#include "platform/osnovka/program.h"
#include "platform/osnovka/temp.h"
#include "runtime/text.h"
#include "runtime/workarea.h"
#include "shifts/list_close.h"
#include "shifts/list_open.h"
#include "shifts/list_tables.h"

namespace {

namespace fs = std::filesystem;

// A scratch data folder with a full demo year, the context on the list of 10 March,
// shift 2, the third machine; the archive written a while ago, as it is when a report
// runs, and a server folder beside the data folder.
class YearFolder : public bench_support::ScratchFolder {
public:
    explicit YearFolder(const std::string& name) : bench_support::ScratchFolder(name)
    {
        fs::create_directories(server());
        osnovka::XRUN_STOP();
        ok_ = bench_support::generate_demo_year();
        bench_support::choose_list();
        fs::last_write_time("KUPON2.DBF", fs::file_time_type::clock::now() - std::chrono::minutes(5));
        app::proc().program.computer = "PRODUCTION KUPON RAČUNAR  R3";
        app::proc().program.server_database = server().string();
    }
    bool ok() const { return ok_; }
    fs::path server() const { return root() / "server"; }

private:
    bool ok_ = false;
};

// The whole shift report of one machine, written into its text file (output kind 3:
// nothing shown).
void BM_ShiftReportOfOneList(benchmark::State& state)
{
    YearFolder folder("report");
    if (!folder.ok()) {
        state.SkipWithError("generation failed");
        return;
    }
    for (auto _ : state) {
        folder.new_script().answer_yes("SVI KUPONI ZA SMENU I JEDNU MAŠINU");
        if (!exchange::REPORT_ZA_SMENU(3, "MASINA"))
            state.SkipWithError("report failed");
        state.PauseTiming();
        osnovka::TMP_ISPRAZNI();
        state.ResumeTiming();
    }
}

// The engine alone: the archive opened exclusive with its list index, the list sought
// and its records read.
void BM_EngineSeekAndReadOfOneList(benchmark::State& state)
{
    YearFolder folder("seek");
    if (!folder.ok()) {
        state.SkipWithError("generation failed");
        return;
    }
    {   // the index the report leaves
        folder.new_script().answer_yes("SVI KUPONI ZA SMENU I JEDNU MAŠINU");
        exchange::REPORT_ZA_SMENU(3, "MASINA");
    }
    const std::string key = shifts::list_key(app::proc().ctx);
    long records = 0;
    for (auto _ : state) {
        rt::UseOptions opt;
        opt.alias = "KUPON2";
        opt.shared = false;
        opt.readonly = true;
        rt::USE("KUPON2", opt);
        rt::SET_INDEX({"KUPON2S"});
        records = 0;
        for (rt::DBSEEK(key); !rt::EOF_() && rt::as_text(rt::FIELDGET("MAS_ID_")) == app::proc().ctx.oznaka___masine;
             rt::DBSKIP()) {
            benchmark::DoNotOptimize(rt::SCATTER());
            ++records;
        }
        rt::DBCLOSEAREA();
    }
    state.counters["records"] = static_cast<double>(records);
}

// The engine's seek and read of the list: the archive opened exclusive with its list index,
// the list sought and its records read; the number of records.
long engine_seek_and_read()
{
    rt::UseOptions opt;
    opt.alias = "KUPON2";
    opt.shared = false;
    opt.readonly = true;
    if (!rt::USE("KUPON2", opt) || !rt::SET_INDEX({"KUPON2S"}))
        return -1;
    long records = 0;
    const std::string key = shifts::list_key(app::proc().ctx);
    for (rt::DBSEEK(key); !rt::EOF_() && rt::as_text(rt::FIELDGET("MAS_ID_")) == app::proc().ctx.oznaka___masine;
         rt::DBSKIP()) {
        benchmark::DoNotOptimize(rt::SCATTER());
        ++records;
    }
    rt::DBCLOSEAREA();
    return records;
}

void BM_ReportAfterCloseVsEngineSeek(benchmark::State& state)
{
    YearFolder folder("afterclose");
    if (!folder.ok()) {
        state.SkipWithError("generation failed");
        return;
    }
    double report = 0, engine = 0;
    for (auto _ : state) {
        folder.new_script().answer_yes("SVI KUPONI ZA SMENU I JEDNU MAŠINU");
        if (!shifts::START_LISTE_KUPON(false) || !shifts::END_LISTE_KUPON_()) {
            state.SkipWithError("open or close failed");
            break;
        }
        auto t = std::chrono::steady_clock::now();
        const bool written = exchange::REPORT_ZA_SMENU(3, "MASINA");
        report += std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
        t = std::chrono::steady_clock::now();
        const long records = engine_seek_and_read();
        engine += std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
        osnovka::TMP_ISPRAZNI();
        if (!written || records <= 0) {
            state.SkipWithError("report or seek failed");
            break;
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["report_ms"] = report / n * 1e3;
    state.counters["engine_ms"] = engine / n * 1e3;
    state.counters["ratio"] = report / engine;
}

// The export of the full year: marker, question, two checked copies.
void BM_ExportOfFullYear(benchmark::State& state)
{
    YearFolder folder("export");
    if (!folder.ok()) {
        state.SkipWithError("generation failed");
        return;
    }
    for (auto _ : state) {
        folder.new_script().answer_yes("SLANJE ARHIVE KUPONA U ERP");
        if (!exchange::ARHIVA_KUPONA_NA_ERP())
            state.SkipWithError("export failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * 2 * fs::file_size("KUPON2.DBF")));
}

// The same bytes copied plainly by the file system: the archive onto the two names.
void BM_PlainCopyOfTheSameBytes(benchmark::State& state)
{
    YearFolder folder("copy");
    if (!folder.ok()) {
        state.SkipWithError("generation failed");
        return;
    }
    const fs::path target = folder.server() / "KUPONI";
    fs::create_directories(target);
    for (auto _ : state) {
        fs::copy_file("KUPON2.DBF", target / "KUPON_003.DBF", fs::copy_options::overwrite_existing);
        fs::copy_file("KUPON2.DBF", target / "KUPON_003__20250310.DBF", fs::copy_options::overwrite_existing);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * 2 * fs::file_size("KUPON2.DBF")));
}

} // namespace

BENCHMARK(BM_ShiftReportOfOneList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineSeekAndReadOfOneList)->Unit(benchmark::kMillisecond);
// A pair taken over a few hundred steps: the bursts of a shared machine even out.
BENCHMARK(BM_ReportAfterCloseVsEngineSeek)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ExportOfFullYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainCopyOfTheSameBytes)->Unit(benchmark::kMillisecond);
