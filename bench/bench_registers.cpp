// The articles register on 50,000 articles: opening its window (the table opened
// exclusive, both index files rebuilt, the view's rows read once) next to the engine's own
// build of the same two indexes over the same table, and the name and code searches. Goal:
// the window within 1.3x of the two index builds ("ratio" of BM_WindowVsIndexBuild, on
// 5,000, 50,000 and 200,000 articles).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <random>

#include <unistd.h>

#include "platform/gui/script.h"
#include "platform/osnovka/process.h"
#include "registers/articles/articles_table.h"
#include "registers/articles/articles_window.h"
#include "registers/frame/row_ops.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace {

namespace fs = std::filesystem;
constexpr int ARTICLES = 50000;

// A data folder with SP_ROBE.DBF of `articles` random articles, made once per run.
struct Folder {
    fs::path path;
    explicit Folder(int articles)
    {
        path = fs::temp_directory_path() /
               ("kupon_bench_registers_" + std::to_string(::getpid()) + "_" + std::to_string(articles));
        fs::create_directories(path / "program");
        fs::current_path(path);
        osnovka::set_program_folder(path / "program");
        registers::articles::ARTIKLI_DBF();
        if (!rt::USE("SP_ROBE", {.alias = "FILL", .shared = false}))
            throw std::runtime_error(rt::last_error());
        std::mt19937 rng(7);
        const char* words[] = {"ŽICA", "KARTON", "FOLIJA", "PALETA", "SPREJ", "PASTA", "ČELIK", "VLAKNA"};
        for (int i = 0; i < articles; ++i) {
            if (!rt::DBAPPEND())
                throw std::runtime_error(rt::last_error());
            rt::FIELDPUT("ROBS_", rt::STRZERO(double(rng() % 100000), 5));
            rt::FIELDPUT("ROBN_", std::string(words[rng() % 8]) + " " + std::to_string(rng() % 1000000));
            rt::FIELDPUT("MAGS_", rt::STRZERO(double(1 + rng() % 99), 2));
        }
        rt::DBCLOSEAREA();
    }
    ~Folder()
    {
        std::error_code ec;
        fs::current_path(fs::temp_directory_path(), ec);
        fs::remove_all(path, ec);
    }
};

// The folder of `articles` articles, made the current folder.
Folder& folder(int articles = ARTICLES)
{
    static std::map<int, std::unique_ptr<Folder>> made;
    std::unique_ptr<Folder>& f = made[articles];
    if (!f)
        f = std::make_unique<Folder>(articles);
    fs::current_path(f->path);
    osnovka::set_program_folder(f->path / "program");
    return *f;
}

// Opens the window and closes it once its view has read its rows.
void open_window(gui::Script& script)
{
    script.on_dialog("LISTA ARTIKALA*", [](gui::Dialog& d) {
        benchmark::DoNotOptimize(d.row_count());
        d.press("EXIT");
    });
    if (!registers::articles::ARTIKLI___BROWSER(true))
        throw std::runtime_error("the register did not open");
}

// The engine's own work for the same orders: the exclusive open, both index builds.
void build_indexes()
{
    if (!rt::USE("SP_ROBE", {.alias = "IDX", .shared = false})
        || !rt::INDEX_ON({{"ROBN_", "B_ROBEN"}, {"ROBS_", "B_ROBES"}}))
        throw std::runtime_error(rt::last_error());
    rt::DBCLOSEAREA();
}

void BM_RegisterWindowOpen(benchmark::State& state)
{
    folder();
    gui::Script script;
    for (auto _ : state)
        open_window(script);
}
BENCHMARK(BM_RegisterWindowOpen)->Unit(benchmark::kMillisecond);

void BM_EngineIndexBuild(benchmark::State& state)
{
    folder();
    for (auto _ : state)
        build_indexes();
}
BENCHMARK(BM_EngineIndexBuild)->Unit(benchmark::kMillisecond);

// Both in one iteration; "ratio" = window time / index build time.
void BM_WindowVsIndexBuild(benchmark::State& state)
{
    folder(static_cast<int>(state.range(0)));
    gui::Script script;
    double window = 0, build = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        open_window(script);
        auto t1 = std::chrono::steady_clock::now();
        build_indexes();
        auto t2 = std::chrono::steady_clock::now();
        window += std::chrono::duration<double>(t1 - t0).count();
        build += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["ratio"] = window / build;
}
BENCHMARK(BM_WindowVsIndexBuild)->Arg(5000)->Arg(ARTICLES)->Arg(200000)->Unit(benchmark::kMillisecond);

// A search as the window runs it: the order set, the first row containing the text.
void search(benchmark::State& state, const char* field, int order, const char* text)
{
    folder();
    if (!registers::articles::START_DBF_NTX_SIFARNIKA())
        throw std::runtime_error("the register did not open");
    rt::ORDSETFOCUS(order);
    for (auto _ : state)
        benchmark::DoNotOptimize(registers::frame::find_containing(field, text));
    rt::DBCLOSEAREA();
}
void BM_NameSearchMiss(benchmark::State& state) { search(state, "ROBN_", 1, "NEMA"); }
void BM_CodeSearchMiss(benchmark::State& state) { search(state, "ROBS_", 2, "X"); }
BENCHMARK(BM_NameSearchMiss)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CodeSearchMiss)->Unit(benchmark::kMillisecond);

} // namespace
