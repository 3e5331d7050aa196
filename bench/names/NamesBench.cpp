// Name queries on a UTM system imported by EPSG code, warm: the tables were read once, and
// each call checks them against the files (a stat per file) before using the cached columns.

#include <benchmark/benchmark.h>

#include "driver/sref/YSpatialReference.h"
#include "abi/YRDccEntryPoints.h"

YRD_CC_DECLARE_ENTRY_POINTS()

using CCPlugIns::YSpatialReference;

namespace {

constexpr int kUtm33North = 32633;

// A UTM system imported from its EPSG code, with the name tables already read. Each benchmark
// makes its own: a driver object must not outlive GDAL's per-thread data at exit.
class WarmUtm {
public:
    WarmUtm() {
        // The first driver object loads the driver handle; then the generated tables are used.
        eYRDccHandleInitialize(YString(YRD_BENCH_RESOURCE_DIR), nullptr);
        m_bReady = m_srs.importFromEPSG(kUtm33North) == OGRERR_NONE &&
                   m_srs.GetProjectionName() == "WGS 84 / UTM zone 33N" &&
                   m_srs.GetDatumName() == "WGS 84" && m_srs.GetUnitCode() == 9001;
    }
    YSpatialReference& Srs() { return m_srs; }
    bool Ready() const { return m_bReady; }

private:
    YSpatialReference m_srs;
    bool m_bReady = false;
};

void BM_GetProjectionName(benchmark::State& state) {
    WarmUtm utm;
    if (!utm.Ready())
        state.SkipWithError("EPSG 32633 gives unexpected names");
    for (auto _ : state) {
        YString name = utm.Srs().GetProjectionName();
        benchmark::DoNotOptimize(name.c_str());
    }
}
BENCHMARK(BM_GetProjectionName)->Unit(benchmark::kMicrosecond);

void BM_GetDatumName(benchmark::State& state) {
    WarmUtm utm;
    if (!utm.Ready())
        state.SkipWithError("EPSG 32633 gives unexpected names");
    for (auto _ : state) {
        YString name = utm.Srs().GetDatumName();
        benchmark::DoNotOptimize(name.c_str());
    }
}
BENCHMARK(BM_GetDatumName)->Unit(benchmark::kMicrosecond);

void BM_GetUnitCode(benchmark::State& state) {
    WarmUtm utm;
    if (!utm.Ready())
        state.SkipWithError("EPSG 32633 gives unexpected names");
    for (auto _ : state)
        benchmark::DoNotOptimize(utm.Srs().GetUnitCode());
}
BENCHMARK(BM_GetUnitCode)->Unit(benchmark::kMicrosecond);

}  // namespace
