// Speed of the administrator's archive browser on a full-year archive (4,380 lists,
// 39,420 tickets), each side of a pair run in turn in one loop with the ratio reported:
//   BM_ArchiveRowsVsRead: the browser's rows (the KUPON2D index built and the group table
//     written and opened) against one sequential read of the archive by the engine, every
//     field of every record (goal: ratio at most 2);
//   BM_OpenArchivedVsShiftList: one archived list opened from the browser, shown in the
//     shift-machine browser and stored back, against the shift-list open and close of
//     today (START_LISTE_KUPON without questions and the merge; goal: ratio about 1).
#include <benchmark/benchmark.h>

#include <string>

#include "app/process.h"
#include "bench_support.h"
#include "browsers/archive_groups.h"
#include "browsers/archive_ops.h"
#include "platform/gui/script.h"
#include "runtime/date.h"
#include "runtime/workarea.h"
#include "shifts/list_close.h"
#include "shifts/list_open.h"

namespace {

using bench_support::Clock;
using bench_support::seconds_since;
using bench_support::YearFolder;

// The engine reading the archive once, record by record, every field.
bool read_archive()
{
    rt::UseOptions opt;
    opt.shared = false;
    if (!rt::USE("KUPON2", opt))
        return false;
    std::size_t fields = 0;
    for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP())
        fields += rt::SCATTER().size();
    benchmark::DoNotOptimize(fields);
    rt::DBCLOSEAREA();
    return fields > 0;
}

void BM_ArchiveRowsVsRead(benchmark::State& state)
{
    YearFolder folder("rows");
    if (!folder.ready()) {
        state.SkipWithError("generation failed");
        return;
    }
    double rows = 0, read = 0, groups = 0;
    for (auto _ : state) {
        folder.new_script();
        const Clock::time_point a = Clock::now();
        std::string file;
        const bool built = browsers::arhiva::OPEN_GROUP_TABLE(file);
        if (built) {
            groups = rt::RECCOUNT();
            rt::DBCLOSEAREA();
        }
        rows += seconds_since(a);
        const Clock::time_point b = Clock::now();
        const bool done = read_archive();
        read += seconds_since(b);
        if (!built || !done) {
            state.SkipWithError("group table or read failed");
            break;
        }
        state.SetIterationTime(seconds_since(a));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["rows_ms"] = rows / n * 1e3;
    state.counters["read_ms"] = read / n * 1e3;
    state.counters["ratio"] = rows / read;
    state.counters["groups"] = groups;
}

void BM_OpenArchivedVsShiftList(benchmark::State& state)
{
    YearFolder folder("open");
    if (!folder.ready()) {
        state.SkipWithError("generation failed");
        return;
    }
    // The group table stands on the list of 10 March, shift 2, the third machine; the
    // working context names the same list for the shift-list open.
    folder.new_script();
    std::string file;
    if (!browsers::arhiva::OPEN_GROUP_TABLE(file)) {
        state.SkipWithError("group table failed");
        return;
    }
    const int totali = rt::SELECT();
    rt::LOCATE([] {
        return rt::as_date(rt::FIELDGET("SMEND_")) == rt::Date::from_ymd(2025, 3, 10)
               && rt::as_number(rt::FIELDGET("SMENA_")) == 2;
    });
    rt::DBSKIP(2);
    app::WorkingContext& ctx = app::proc().ctx;
    ctx.broj___smene = 2;
    ctx.datum___startasmene = rt::Date::from_ymd(2025, 3, 10);
    ctx.oznaka___masine = rt::as_text(rt::FIELDGET("MAS_ID_"));
    double archived = 0, shift_list = 0;
    for (auto _ : state) {
        gui::Script& script = folder.new_script();
        script.on_dialog("RADNI KUPONI ZA AKTIVNU SMENU-MAŠINU*", [](gui::Dialog& d) { d.press("EXIT"); });
        rt::SELECT(totali);
        const Clock::time_point a = Clock::now();
        browsers::arhiva::BROWSER_KUPONA_SMENA_MASINA_IZ_ARHIVE();
        archived += seconds_since(a);
        const bool shown = script.dialogs().size() == 1;

        folder.new_script();
        const Clock::time_point b = Clock::now();
        const bool done = shifts::START_LISTE_KUPON(false) && shifts::END_LISTE_KUPON_();
        shift_list += seconds_since(b);
        if (!shown || !done) {
            state.SkipWithError("open or store failed");
            break;
        }
        state.SetIterationTime(seconds_since(a));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["archived_ms"] = archived / n * 1e3;
    state.counters["shift_list_ms"] = shift_list / n * 1e3;
    state.counters["ratio"] = archived / shift_list;
}

} // namespace

BENCHMARK(BM_ArchiveRowsVsRead)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenArchivedVsShiftList)->UseManualTime()->Unit(benchmark::kMillisecond);
