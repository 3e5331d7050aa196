// Warm record look-ups and the projection list on the generated EPSG tables.

#include <benchmark/benchmark.h>

#include "driver/Ycc.h"
#include "abi/YRDccEntryPoints.h"
#include "runtime/YArray.h"

YRD_CC_DECLARE_ENTRY_POINTS()

using CCPlugIns::Ycc;

namespace {

void UseGeneratedTables() {
    static const bool initialised =
        eYRDccHandleInitialize(YString(YRD_BENCH_RESOURCE_DIR), nullptr);
    (void)initialised;
}

// One code of pcs.csv (override file first), with the tables already read.
void BM_GetRecordCSV_Warm(benchmark::State& state) {
    UseGeneratedTables();
    YArray<YString> warmUp;
    Ycc::GetRecordCSV("pcs.csv", "COORD_REF_SYS_CODE", "32633", warmUp);
    if (warmUp.GetSize() != 30)
        state.SkipWithError("pcs.csv has no record 32633");
    for (auto _ : state) {
        YArray<YString> record;
        Ycc::GetRecordCSV("pcs.csv", "COORD_REF_SYS_CODE", "32633", record);
        benchmark::DoNotOptimize(record.GetSize());
    }
}
BENCHMARK(BM_GetRecordCSV_Warm)->Unit(benchmark::kMicrosecond);

// The first look-up after the tables were released: both files are read again.
void BM_GetRecordCSV_Cold(benchmark::State& state) {
    UseGeneratedTables();
    for (auto _ : state) {
        Ycc::CleanupCoord();
        YArray<YString> record;
        Ycc::GetRecordCSV("pcs.csv", "COORD_REF_SYS_CODE", "32633", record);
        benchmark::DoNotOptimize(record.GetSize());
    }
}
BENCHMARK(BM_GetRecordCSV_Cold)->Unit(benchmark::kMillisecond);

void BM_GetProjectionArray(benchmark::State& state) {
    UseGeneratedTables();
    YArray<YString> names;
    YArray<int> datums;
    Ycc::GetProjectionArray(&names, &datums);
    if (names.GetSize() != 416)
        state.SkipWithError("projection list incomplete");
    for (auto _ : state) {
        Ycc::GetProjectionArray(&names, &datums);
        benchmark::DoNotOptimize(names.GetSize());
    }
}
BENCHMARK(BM_GetProjectionArray)->Unit(benchmark::kMillisecond);

}  // namespace
