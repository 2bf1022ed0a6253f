// Tables on the 30-field ticket layout, our engine against shapelib doing the same work:
// appending 40,000 records and reading them all back (also as a pair in one loop, the shared
// read against shapelib's); a copy-to with a condition; an index built through a work area.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <shapefil.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/ticket_tables.h"
#include "runtime/codepage.h"
#include "runtime/date.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace fs = std::filesystem;

namespace {

constexpr int RECORDS = 40000;
constexpr int VARIANTS = 97;   // distinct record contents, used in turn

// The ticket table's 30 fields, as the program defines them.
const rt::Structure kTicket = app::KUPON_STRUCTURE();

// One record's values: UTF-8 for our engine, and the same as code page 1250 bytes and
// field texts for shapelib (prepared outside the timed loops).
struct Variant {
    std::vector<rt::Value> values;
    std::vector<std::string> cp1250;
};

std::vector<Variant> make_variants()
{
    std::vector<Variant> out;
    const char* names[] = {"ŽICA ČELIČNA", "BOJA ZA METAL", "Đurđevak šećer", "LIM POCINKOVANI 0,5 mm"};
    for (int v = 0; v < VARIANTS; ++v) {
        Variant r;
        for (const rt::FieldDef& f : kTicket) {
            rt::Value val;
            const std::string n = f.name;
            if (f.type == 'C')
                val = rt::LEFT(n.substr(0, 3) + "-" + std::to_string(v * 7919) + " " + names[v % 4] + " " + n,
                               f.len);
            else if (f.type == 'N')
                val = n == "SMENA_" ? double(1 + v % 3) : f.dec ? v * 12.25 : double(v);
            else if (f.type == 'D')
                val = rt::Date::from_ymd(2026, 1 + v % 12, 1 + v % 28);
            else
                val = v % 2 == 0;
            std::string raw;
            if (f.type == 'C')
                raw = rt::to_cp1250(rt::as_text(val));
            else if (f.type == 'D')
                raw = rt::DTOS(rt::as_date(val));
            r.values.push_back(val);
            r.cp1250.push_back(raw);
        }
        out.push_back(std::move(r));
    }
    return out;
}

const std::vector<Variant>& variants()
{
    static const std::vector<Variant> v = make_variants();
    return v;
}

// A scratch folder for the run, removed at the end.
struct BenchDir {
    fs::path path = fs::temp_directory_path() / ("kupon_bench_tables_" + std::to_string(::getpid()));
    BenchDir() { fs::create_directories(path); }
    ~BenchDir()
    {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

fs::path bench_dir()
{
    static const BenchDir dir;
    return dir.path;
}

std::string ours_path() { return (bench_dir() / "KUPON2.DBF").string(); }
std::string shp_path() { return (bench_dir() / "shp.dbf").string(); }

// The ticket table written anew with RECORDS records; false when the engine refused a step.
bool append_ours()
{
    if (!rt::DBCREATE(ours_path(), kTicket) || !rt::USE(ours_path(), {.alias = "", .shared = false}))
        return false;
    const auto& vs = variants();
    bool ok = true;
    for (int i = 0; i < RECORDS && ok; ++i) {
        const Variant& v = vs[static_cast<std::size_t>(i % VARIANTS)];
        ok = rt::DBAPPEND();
        for (int f = 0; f < 30 && ok; ++f)
            rt::FIELDPUT(kTicket[f].name, v.values[static_cast<std::size_t>(f)]);
    }
    rt::DBCLOSEALL();
    return ok;
}

// The table the reading benchmarks start from; a refusal ends the benchmark with its reason.
bool prepare_ours(benchmark::State& state)
{
    if (append_ours())
        return true;
    state.SkipWithError(("table not written: " + rt::last_error()).c_str());
    return false;
}

void append_shapelib()
{
    DBFHandle h = DBFCreateEx(shp_path().c_str(), "LDID/200");
    for (const rt::FieldDef& f : kTicket) {
        if (f.type == 'C')
            DBFAddField(h, f.name.c_str(), FTString, f.len, 0);
        else if (f.type == 'N')
            DBFAddField(h, f.name.c_str(), FTDouble, f.len, f.dec);
        else if (f.type == 'D')
            DBFAddNativeFieldType(h, f.name.c_str(), 'D', 8, 0);
        else
            DBFAddField(h, f.name.c_str(), FTLogical, 1, 0);
    }
    const auto& vs = variants();
    for (int i = 0; i < RECORDS; ++i) {
        const Variant& v = vs[static_cast<std::size_t>(i % VARIANTS)];
        for (int f = 0; f < 30; ++f) {
            const std::size_t k = static_cast<std::size_t>(f);
            switch (kTicket[f].type) {
            case 'C':
                DBFWriteStringAttribute(h, i, f, v.cp1250[k].c_str());
                break;
            case 'N':
                DBFWriteDoubleAttribute(h, i, f, rt::as_number(v.values[k]));
                break;
            case 'D':
                DBFWriteAttributeDirectly(h, i, f, const_cast<char*>(v.cp1250[k].c_str()));
                break;
            default:
                DBFWriteLogicalAttribute(h, i, f, rt::as_logical(v.values[k]) ? 'T' : 'F');
            }
        }
    }
    DBFClose(h);
}

void BM_Append_Ours(benchmark::State& state)
{
    variants();
    for (auto _ : state)
        if (!append_ours())
            state.SkipWithError(("table not written: " + rt::last_error()).c_str());
    state.SetItemsProcessed(state.iterations() * RECORDS);
}

void BM_Append_Shapelib(benchmark::State& state)
{
    variants();
    for (auto _ : state)
        append_shapelib();
    state.SetItemsProcessed(state.iterations() * RECORDS);
}

// Every field of every record; by name as the system's code reads them, or by position
// as shapelib addresses them.
void read_ours(benchmark::State& state, bool shared, bool by_name)
{
    if (!prepare_ours(state))
        return;
    for (auto _ : state) {
        if (!rt::USE(ours_path(), {.alias = "", .shared = shared})) {
            state.SkipWithError(("table not opened: " + rt::last_error()).c_str());
            break;
        }
        std::size_t n = 0;
        for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP()) {
            for (int f = 0; f < 30; ++f) {
                rt::Value v = by_name ? rt::FIELDGET(kTicket[f].name) : rt::FIELDGET(f + 1);
                benchmark::DoNotOptimize(v);
            }
            ++n;
        }
        rt::DBCLOSEALL();
        if (n != RECORDS)
            state.SkipWithError("wrong record count");
    }
    state.SetItemsProcessed(state.iterations() * RECORDS);
}

void BM_Read_Ours_Shared_ByName(benchmark::State& state) { read_ours(state, true, true); }
void BM_Read_Ours_Exclusive_ByName(benchmark::State& state) { read_ours(state, false, true); }
void BM_Read_Ours_Shared_ByPosition(benchmark::State& state) { read_ours(state, true, false); }
void BM_Read_Ours_Exclusive_ByPosition(benchmark::State& state) { read_ours(state, false, false); }

void BM_Read_Shapelib(benchmark::State& state)
{
    append_shapelib();
    for (auto _ : state) {
        DBFHandle h = DBFOpen(shp_path().c_str(), "rb");
        const int count = DBFGetRecordCount(h);
        for (int i = 0; i < count; ++i) {
            for (int f = 0; f < 30; ++f) {
                switch (kTicket[f].type) {
                case 'N': {
                    double d = DBFReadDoubleAttribute(h, i, f);
                    benchmark::DoNotOptimize(d);
                    break;
                }
                default: {   // text, date and logical come back as text
                    std::string s = DBFReadStringAttribute(h, i, f);
                    benchmark::DoNotOptimize(s);
                }
                }
            }
        }
        DBFClose(h);
        if (count != RECORDS)
            state.SkipWithError("wrong record count");
    }
    state.SetItemsProcessed(state.iterations() * RECORDS);
}

// Both reads in turn in one loop, so a machine whose speed drifts moves both alike: our
// shared open read by name as the system's code reads, against shapelib (goal: ratio at
// most 0.7), with the reads from the file each side makes per pass.
void BM_SharedReadVsShapelib(benchmark::State& state)
{
    if (!prepare_ours(state))
        return;
    append_shapelib();
    double ours = 0, peer = 0;
    for (auto _ : state) {
        auto t = std::chrono::steady_clock::now();
        if (!rt::USE(ours_path(), {.alias = "", .shared = true})) {
            state.SkipWithError(("table not opened: " + rt::last_error()).c_str());
            break;
        }
        for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP())
            for (int f = 0; f < 30; ++f) {
                rt::Value v = rt::FIELDGET(kTicket[f].name);
                benchmark::DoNotOptimize(v);
            }
        rt::DBCLOSEALL();
        ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();

        t = std::chrono::steady_clock::now();
        DBFHandle h = DBFOpen(shp_path().c_str(), "rb");
        const int count = DBFGetRecordCount(h);
        for (int i = 0; i < count; ++i)
            for (int f = 0; f < 30; ++f) {
                if (kTicket[f].type == 'N') {
                    double d = DBFReadDoubleAttribute(h, i, f);
                    benchmark::DoNotOptimize(d);
                } else {
                    std::string text = DBFReadStringAttribute(h, i, f);
                    benchmark::DoNotOptimize(text);
                }
            }
        DBFClose(h);
        peer += std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / n * 1e3;
    state.counters["shapelib_ms"] = peer / n * 1e3;
    state.counters["ratio"] = ours / peer;
    state.SetItemsProcessed(state.iterations() * RECORDS);
}

void BM_CopyTo_Condition(benchmark::State& state)
{
    if (!prepare_ours(state))
        return;
    const std::string out = (bench_dir() / "SMENA1.DBF").string();
    for (auto _ : state) {
        if (!rt::USE(ours_path(), {.alias = "", .shared = false}) ||
            !rt::COPY_TO(out, {}, [] { return rt::as_number(rt::FIELDGET("SMENA_")) == 1.0; }))
            state.SkipWithError(("copy not made: " + rt::last_error()).c_str());
        rt::DBCLOSEALL();
    }
    state.SetItemsProcessed(state.iterations() * RECORDS);
}

// The three indexes of the archive's shift lists, each built through a work area over the
// whole table, opened shared as the shift screens open it and exclusive.
const char* const kIndexKeys[] = {"str(SMENA_)+DTOS(SMEND_)+MAS_ID_", "UUIDSMENE_", "UUID_"};

void BM_IndexOn(benchmark::State& state)
{
    if (!prepare_ours(state))
        return;
    const std::string key = kIndexKeys[state.range(0)];
    const bool shared = state.range(1) != 0;
    const std::string ntx = (bench_dir() / "KUPON2S.NTX").string();
    state.SetLabel(key + (shared ? " shared" : " exclusive"));
    for (auto _ : state) {
        rt::USE(ours_path(), {.alias = "", .shared = shared});
        if (!rt::INDEX_ON(key, ntx))
            state.SkipWithError("index not built");
        rt::DBCLOSEALL();
    }
    state.SetItemsProcessed(state.iterations() * RECORDS);
}

BENCHMARK(BM_Append_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Append_Shapelib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_Ours_Shared_ByName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_Ours_Exclusive_ByName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_Ours_Shared_ByPosition)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_Ours_Exclusive_ByPosition)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_Shapelib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SharedReadVsShapelib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyTo_Condition)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexOn)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

} // namespace
