// Speed of the ticket card's code lookup and of the kind list's scratch copy, each run
// in turn with the table engine doing the same work by itself, in one loop, so that a
// machine whose speed drifts moves both sides alike; the ratio is reported:
//   BM_ScannedCodeVsEngineSeek: the article lookup of a scanned 13-digit code on a
//     50,000-row articles register (open, seek through SP_ROBES.NTX, close, write the
//     ticket) against the engine's own open, seek of the same key and close
//     (goal: ratio at most 2); `ratio_warm` is against a seek on a table kept open;
//   BM_ScratchRoundTripVsEngine: the kind list's copy-out of a 500-ticket working list
//     and its write-back by UUID_ against the engine's own COPY TO of the same records
//     and a seek-and-replace of each through an index on UUID_ (goal: ratio at most 2).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/barcode_digits.h"
#include "app/ticket_tables.h"
#include "app/uuid.h"
#include "bench_support.h"
#include "registers/articles/articles_table.h"
#include "runtime/date.h"
#include "runtime/files.h"
#include "runtime/text.h"
#include "runtime/workarea.h"
#include "ticketcard/lookups.h"
#include "ticketlists/scratch_list.h"

namespace {

using bench_support::Clock;
using bench_support::seconds_since;
using DataFolder = bench_support::ScratchFolder;

bool use(const std::string& file, const std::string& alias, bool shared)
{
    rt::UseOptions opt;
    opt.alias = alias;
    opt.shared = shared;
    return rt::USE(file, opt);
}

constexpr int kArticles = 50000;

// SP_ROBE.DBF with kArticles rows, codes 00001.. in shuffled record order, and its
// code index; KUPON0.DBF with one ticket open under RAD1.
bool articles_and_ticket()
{
    if (!rt::DBCREATE("SP_ROBE.DBF", registers::articles::ARTIKLI_STRUCTURE()) || !use("SP_ROBE.DBF", "SP_ROBE", false))
        return false;
    for (int i = 0; i < kArticles; ++i) {
        const int code = 1 + (i * 7919) % kArticles;
        rt::DBAPPEND();
        rt::FIELDPUT("ROBS_", rt::STRZERO(code, 5));
        rt::FIELDPUT("ROBK_", app::BARCOD13_KONTROLNIBROJ(rt::STRZERO(code, 5)));
        rt::FIELDPUT("ROBN_", "ARTIKAL " + std::to_string(code));
        rt::FIELDPUT("MERA_", std::string("KOM"));
    }
    const bool indexed = rt::INDEX_ON("ROBS_", "SP_ROBES");
    rt::DBCLOSEAREA();
    if (!indexed || !rt::DBCREATE("KUPON0.DBF", app::KUPON_STRUCTURE()) || !use("KUPON0.DBF", "RAD1", false))
        return false;
    rt::DBAPPEND();
    return true;
}

void BM_ScannedCodeVsEngineSeek(benchmark::State& state)
{
    DataFolder folder("lookup");
    if (!articles_and_ticket()) {
        state.SkipWithError(rt::last_error().c_str());
        return;
    }
    const std::string code = rt::STRZERO(31415, 5);
    const std::string scanned = app::BARCOD13_KONTROLNIBROJ(code);
    double ours = 0, engine = 0, warm = 0;
    std::string name;
    // The warm side keeps its own area open for the whole run.
    rt::SELECT("RAD1");
    use("SP_ROBE.DBF", "WARM", true);
    rt::SET_INDEX({"SP_ROBES"});
    rt::SELECT("RAD1");
    for (auto _ : state) {
        rt::FIELDPUT("MAT_BAR_", scanned);
        auto t = Clock::now();
        ticketcard::PODACI_MAT_PRO("");
        ours += seconds_since(t);

        t = Clock::now();
        use("SP_ROBE.DBF", "COLD", true);
        rt::SET_INDEX({"SP_ROBES"});
        rt::DBSEEK(code);
        name = rt::as_text(rt::FIELDGET("ROBN_"));
        rt::DBCLOSEAREA();
        engine += seconds_since(t);

        t = Clock::now();
        rt::SELECT("WARM");
        rt::DBSEEK(code);
        name = rt::as_text(rt::FIELDGET("ROBN_"));
        warm += seconds_since(t);
        rt::SELECT("RAD1");
    }
    if (rt::ALLTRIM(rt::as_text(rt::FIELDGET("RAD1", "MAT_NAME_"))) != "ARTIKAL 31415" || rt::ALLTRIM(name) != "ARTIKAL 31415")
        state.SkipWithError("the lookup found the wrong article");
    state.counters["ours_us"] = ours / static_cast<double>(state.iterations()) * 1e6;
    state.counters["engine_us"] = engine / static_cast<double>(state.iterations()) * 1e6;
    state.counters["ratio"] = ours / engine;
    state.counters["ratio_warm"] = ours / warm;
}

constexpr int kTickets = 500;

// KUPON1.DBF with kTickets tickets of kind S among as many of other kinds, and the
// engine side's index on UUID_ of its own copy of it.
bool working_list()
{
    const char* kinds = "SMZPG";
    if (!rt::DBCREATE("KUPON1.DBF", app::KUPON_STRUCTURE()) || !use("KUPON1.DBF", "MAKE", false))
        return false;
    for (int i = 0; i < 2 * kTickets; ++i) {
        rt::DBAPPEND();
        rt::FIELDPUT("ZNAK_", std::string(1, i % 2 == 0 ? 'S' : kinds[1 + (i / 2) % 4]));
        rt::FIELDPUT("UUID_", app::UUID());
        rt::FIELDPUT("ZUVA_", static_cast<double>(i % 9));
        rt::FIELDPUT("MAT_NAME_", "KUPON " + std::to_string(i));
        rt::FIELDPUT("MAT_QTU_", i * 1.25);
        rt::FIELDPUT("MAT_DATE_", rt::Date::from_ymd(2025, 3, 10));
        rt::FIELDPUT("MAT_TIME_", std::string("10:00:00"));
    }
    rt::DBCLOSEAREA();
    return rt::FILE_COPY("KUPON1.DBF", "KUPON1E.DBF") > 0 && use("KUPON1E.DBF", "MAKE", false) &&
           rt::INDEX_ON("UUID_", "KUPON1EU") && (rt::DBCLOSEAREA(), true);
}

void BM_ScratchRoundTripVsEngine(benchmark::State& state)
{
    DataFolder folder("scratch");
    if (!working_list()) {
        state.SkipWithError(rt::last_error().c_str());
        return;
    }
    double ours = 0, engine = 0;
    bool ok = true;
    for (auto _ : state) {
        folder.new_script();
        auto t = Clock::now();
        ok = ok && ticketlists::copy_out("S") && ticketlists::write_back_once();
        rt::DBCLOSEAREA();
        ours += seconds_since(t);

        // The engine: the same records copied out, then each sought by UUID_ in the
        // working list and replaced under its record lock.
        t = Clock::now();
        use("KUPON1E.DBF", "SRC", true);
        ok = ok && rt::COPY_TO("KUPON0E.DBF", {}, [] { return rt::as_text(rt::FIELDGET("ZNAK_")) == "S"; });
        rt::DBCLOSEAREA();
        use("KUPON0E.DBF", "COPY", false);
        use("KUPON1E.DBF", "TARGET", true);
        rt::SET_INDEX({"KUPON1EU"});
        rt::SELECT("COPY");
        for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP(1)) {
            const std::vector<rt::Value> values = rt::SCATTER();
            rt::SELECT("TARGET");
            if (rt::DBSEEK(values[1]) && rt::RLOCK()) {
                rt::GATHER(values);
                rt::DBUNLOCK();
            } else {
                ok = false;
            }
            rt::SELECT("COPY");
        }
        rt::DBCLOSEAREA();
        rt::SELECT("TARGET");
        rt::DBCOMMIT();
        rt::DBCLOSEAREA();
        engine += seconds_since(t);
    }
    if (!ok)
        state.SkipWithError("a side failed");
    state.counters["ours_ms"] = ours / static_cast<double>(state.iterations()) * 1e3;
    state.counters["engine_ms"] = engine / static_cast<double>(state.iterations()) * 1e3;
    state.counters["ratio"] = ours / engine;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kTickets));
}

} // namespace

BENCHMARK(BM_ScannedCodeVsEngineSeek)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScratchRoundTripVsEngine)->Unit(benchmark::kMillisecond);
