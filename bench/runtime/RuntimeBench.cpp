/*
 * Times the string and map classes of the run-time library in isolation: appending, formatting,
 * and look-ups by text and by address. Each benchmark builds its fixed input before the timed
 * loop, so an iteration covers just the operation under test, and passes its results to
 * DoNotOptimize to keep the work from being removed.
 */
#include "runtime/YMap.h"
#include "runtime/YString.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Appending short pieces, as path and WKT building does.
void BM_YStringAppend(benchmark::State& state) {
    const int pieces = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // A new string per iteration makes growth from empty, and its release, part of the
        // measured time.
        YString s;
        for (int i = 0; i < pieces; ++i)
            s += "PARAMETER";
        benchmark::DoNotOptimize(s.c_str());
    }
    // Counts appends, not strings: with 64 pieces, ten iterations give 640 items.
    state.SetItemsProcessed(state.iterations() * pieces);
}
BENCHMARK(BM_YStringAppend)->Arg(8)->Arg(64)->Arg(1024);

void BM_YStringFormat(benchmark::State& state) {
    YString s;
    int n = 0;
    for (auto _ : state) {
        s.Format("%s/%s_%d.csv: %.6f", "/srv/sdk/Resource", "pcs", ++n, 3.14159265);
        benchmark::DoNotOptimize(s.c_str());
    }
}
BENCHMARK(BM_YStringFormat);

void BM_YStringFormatLong(benchmark::State& state) {
    // The formatted result has 4002 characters, the brackets included.
    const std::string text(4000, 'w');
    YString s;
    for (auto _ : state) {
        s.Format("<%s>", text.c_str());
        benchmark::DoNotOptimize(s.c_str());
    }
}
BENCHMARK(BM_YStringFormatLong);

// Look-ups in a string-keyed map like the run-time class table, hits and misses.
void BM_YMapStringLookup(benchmark::State& state) {
    const int entries = static_cast<int>(state.range(0));
    YMap<YString, void*> map(17, 10);
    std::vector<YString> keys;
    for (int i = 0; i < entries; ++i) {
        YString key;
        key.Format("CCPlugIns::YClassName%d", i);
        keys.push_back(key);
        map.SetAt(key, &map);
    }
    const YString missing("CCPlugIns::NotThere");
    std::size_t i = 0;
    for (auto _ : state) {
        void* value = nullptr;
        // The index wraps round the keys, so with 16 entries the 17th iteration reads key 0 again;
        // an entry count of 0 would divide by zero.
        benchmark::DoNotOptimize(map.Lookup(keys[i++ % keys.size()], value));
        benchmark::DoNotOptimize(map.Lookup(missing, value));
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_YMapStringLookup)->Arg(16)->Arg(1000);

void BM_YMapPointerLookup(benchmark::State& state) {
    YMap<void*, void*> map(64);
    map.InitBuckets(2053);
    // Element addresses serve as keys, so this vector must not be resized once the map is filled.
    std::vector<int> objects(1000);
    for (int& object : objects)
        map[&object] = &object;
    std::size_t i = 0;
    for (auto _ : state) {
        void* value = nullptr;
        benchmark::DoNotOptimize(map.Lookup(&objects[i++ % objects.size()], value));
    }
}
BENCHMARK(BM_YMapPointerLookup);

}  // namespace
