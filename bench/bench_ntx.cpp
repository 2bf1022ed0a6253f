// NTX index speed on the ticket layout: building an index on
// "str(SMENA_)+DTOS(SMEND_)+MAS_ID_" over 40,000 records and 10,000 seeks, next to the floor
// of the same work (the keys computed directly, sorted in memory, the bytes written once;
// binary search in a sorted array), and the count of the whole tree an open makes. Goal: the
// build within 2x of its floor.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>

#include <fcntl.h>
#include <unistd.h>

#include "app/ticket_tables.h"
#include "runtime/codepage.h"
#include "runtime/date.h"
#include "runtime/keyexpr.h"
#include "runtime/ntx.h"
#include "runtime/text.h"

namespace {

constexpr std::uint32_t RECORDS = 40000;
constexpr int SEEKS = 10000;
const char* const KEY = "str(SMENA_)+DTOS(SMEND_)+MAS_ID_";

// The ticket table's 30 fields, as the program defines them.
const rt::Structure& ticket_fields()
{
    static const rt::Structure s = app::KUPON_STRUCTURE();
    return s;
}

struct Ticket {
    double smena;
    rt::Date smend;
    std::string mas_id;
};

std::vector<Ticket> tickets()
{
    std::vector<Ticket> t;
    std::mt19937 rng(42);
    const rt::Date start = rt::Date::from_ymd(2026, 1, 1);
    for (std::uint32_t i = 0; i < RECORDS; ++i)
        t.push_back({double(1 + rng() % 3), start + int(rng() % 365), "M-" + std::to_string(10 + rng() % 40)});
    return t;
}

// The current record of a table, as a work area shows it to the key evaluator.
struct TicketSource : rt::FieldSource {
    const Ticket* rec = nullptr;
    const rt::FieldDef* field_def(std::string_view name) const override
    {
        for (const rt::FieldDef& f : ticket_fields())
            if (f.name == name)
                return &f;
        return nullptr;
    }
    rt::Value field_value(std::string_view name) const override
    {
        if (name == "SMENA_")
            return rec->smena;
        if (name == "SMEND_")
            return rec->smend;
        if (name == "MAS_ID_")
            return rec->mas_id;
        return rt::Value{};
    }
};

std::filesystem::path bench_file(const char* name)
{
    return std::filesystem::temp_directory_path() / ("kupon_bench_" + std::to_string(::getpid()) + "_" + name);
}

using Entries = std::vector<std::pair<std::string, std::uint32_t>>;

Entries index_entries(const std::vector<Ticket>& t)
{
    const rt::KeyExpr k = rt::KeyExpr::parse(KEY);
    TicketSource src;
    src.rec = &t[0];
    const int len = k.key_length(src);
    Entries e;
    e.reserve(t.size());
    for (std::uint32_t i = 0; i < t.size(); ++i) {
        src.rec = &t[i];
        e.push_back({k.evaluate(src, len), i + 1});
    }
    std::sort(e.begin(), e.end());
    return e;
}

void BM_NtxBuild(benchmark::State& state)
{
    const std::vector<Ticket> t = tickets();
    const auto p = bench_file("build.ntx");
    for (auto _ : state) {
        const Entries e = index_entries(t);
        auto ntx = rt::NtxFile::create(p, KEY, static_cast<int>(e[0].first.size()), 0, e);
        benchmark::DoNotOptimize(ntx.get());
    }
    std::filesystem::remove(p);
    state.SetItemsProcessed(state.iterations() * RECORDS);
}

void BM_NtxBuildFloor(benchmark::State& state)
{
    const std::vector<Ticket> t = tickets();
    const auto p = bench_file("floor.bin");
    for (auto _ : state) {
        Entries e;
        e.reserve(t.size());
        for (std::uint32_t i = 0; i < t.size(); ++i)
            e.push_back({rt::STR(t[i].smena, 1, 0) + rt::DTOS(t[i].smend) + rt::to_cp1250(rt::PADR(t[i].mas_id, 10)), i + 1});
        std::sort(e.begin(), e.end());
        std::string bytes;
        bytes.reserve(e.size() * (e[0].first.size() + 8));
        for (const auto& [key, recno] : e) {
            bytes.append(reinterpret_cast<const char*>(&recno), 4);
            bytes.append(4, '\0');
            bytes += key;
        }
        std::FILE* f = std::fopen(p.c_str(), "wb");
        const bool written = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        if ((f && std::fclose(f) != 0) || !written) {
            state.SkipWithError("floor file not written");
            break;
        }
    }
    std::filesystem::remove(p);
    state.SetItemsProcessed(state.iterations() * RECORDS);
}

std::vector<std::string> seek_keys(const Entries& e)
{
    std::mt19937 rng(7);
    std::vector<std::string> keys;
    for (int i = 0; i < SEEKS; ++i) {
        const std::string& k = e[rng() % e.size()].first;
        keys.push_back(k.substr(0, 9 + rng() % 11));   // shift and date, part of the machine
    }
    return keys;
}

void BM_NtxSeek(benchmark::State& state)
{
    const Entries e = index_entries(tickets());
    const auto p = bench_file("seek.ntx");
    auto ntx = rt::NtxFile::create(p, KEY, static_cast<int>(e[0].first.size()), 0, e);
    const std::vector<std::string> keys = seek_keys(e);
    for (auto _ : state) {
        std::uint32_t hits = 0;
        for (const std::string& k : keys) {
            bool found = false;
            ntx->seek(k, found);
            hits += found;
        }
        benchmark::DoNotOptimize(hits);
    }
    std::filesystem::remove(p);
    state.SetItemsProcessed(state.iterations() * SEEKS);
}

void BM_SortedArraySeek(benchmark::State& state)
{
    const Entries e = index_entries(tickets());
    const std::vector<std::string> keys = seek_keys(e);
    for (auto _ : state) {
        std::uint32_t hits = 0;
        for (const std::string& k : keys) {
            auto it = std::lower_bound(e.begin(), e.end(), k, [](const auto& entry, const std::string& key) {
                return entry.first < key;
            });
            hits += it != e.end() && it->first.compare(0, k.size(), k) == 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * SEEKS);
}

// The check an open makes of an index another program changed: the file opened and its
// whole tree counted (entries, record numbers, key order). The header's change counter is
// moved before each open, as another program's update moves it.
void BM_NtxOpenAndCount(benchmark::State& state)
{
    const Entries e = index_entries(tickets());
    const auto p = bench_file("count.ntx");
    rt::NtxFile::create(p, KEY, static_cast<int>(e[0].first.size()), 0, e);
    const int fd = ::open(p.c_str(), O_RDWR | O_CLOEXEC);
    unsigned char version[2] = {};
    for (auto _ : state) {
        state.PauseTiming();
        ++version[0];
        if (::pwrite(fd, version, sizeof version, 2) != sizeof version) {
            state.SkipWithError("header not written");
            break;
        }
        state.ResumeTiming();
        const auto ntx = rt::NtxFile::open(p);
        benchmark::DoNotOptimize(ntx->census().keys);
    }
    ::close(fd);
    std::filesystem::remove(p);
    state.SetItemsProcessed(state.iterations() * RECORDS);
}

BENCHMARK(BM_NtxBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NtxBuildFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NtxSeek)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortedArraySeek)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NtxOpenAndCount)->Unit(benchmark::kMillisecond);

} // namespace
