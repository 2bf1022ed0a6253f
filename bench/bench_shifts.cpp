// Speed of the shift-machine list life cycle on a full-year archive: generating a demo
// year (39,420 or 39,528 tickets), opening and closing one list (the indexes are rebuilt
// over the whole archive at every use), and next to them the table engine's own append
// and index build of the same number of ticket records, for the cost per record.
// Goals: a year under one second, one open + close under 50 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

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
    // The list of 10 March, shift 2, machine 3.
    app::WorkingContext& ctx = app::proc().ctx;
    ctx.broj___smene = 2;
    ctx.datum___startasmene = rt::Date::from_ymd(2025, 3, 10);
    {
        rt::UseOptions opt;
        opt.alias = "FIND";
        rt::USE("KUPON2", opt);
        rt::LOCATE([] { return rt::as_number(rt::FIELDGET("SMENA_")) == 2
                               && rt::as_date(rt::FIELDGET("SMEND_")) == rt::Date::from_ymd(2025, 3, 10); });
        rt::DBSKIP(18);
        ctx.oznaka___masine = rt::as_text(rt::FIELDGET("MAS_ID_"));
        rt::DBCLOSEAREA();
    }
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
