// One million points from WGS 84 geographic to UTM zone 33N, through the driver's
// YCoordinateTransformation and through GDAL's own transformation, in the same run.

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <ogr_spatialref.h>

#include "driver/Ycc.h"
#include "driver/sref/YCoordinateTransformation.h"
#include "driver/sref/YSpatialReference.h"

namespace {

constexpr int kPointCount = 1000000;

struct Points {
    std::vector<double> x, y;
};

const Points& SourcePoints() {
    static const Points points = [] {
        Points p;
        p.x.resize(kPointCount);
        p.y.resize(kPointCount);
        for (int i = 0; i < kPointCount; ++i) {
            p.x[i] = 12.0 + 6.0 * (i % 1000) / 1000.0;  // longitudes around zone 33
            p.y[i] = -60.0 + 120.0 * (i / 1000) / 1000.0;
        }
        return p;
    }();
    return points;
}

template <typename TransformFn>
void RunMillionPoints(benchmark::State& state, TransformFn transform) {
    const Points& source = SourcePoints();
    Points work = source;
    for (auto _ : state) {
        state.PauseTiming();
        work.x = source.x;
        work.y = source.y;
        state.ResumeTiming();
        const int ok = transform(kPointCount, work.x.data(), work.y.data());
        benchmark::DoNotOptimize(ok);
        if (!ok)
            state.SkipWithError("transformation failed");
    }
    state.SetItemsProcessed(state.iterations() * kPointCount);
}

void BM_GdalTransformMillionPoints(benchmark::State& state) {
    OGRSpatialReference geographic, utm;
    geographic.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    utm.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    geographic.importFromEPSG(4326);
    utm.importFromEPSG(32633);
    std::unique_ptr<OGRCoordinateTransformation> ct(
        OGRCreateCoordinateTransformation(&geographic, &utm));
    RunMillionPoints(state, [&](int n, double* x, double* y) { return ct->Transform(n, x, y); });
}

void BM_DriverTransformMillionPoints(benchmark::State& state) {
    CCPlugIns::YSpatialReference geographic, utm;
    geographic.importFromEPSG(4326);
    utm.importFromEPSG(32633);
    std::unique_ptr<CCPlugIns::YCoordinateTransformation> ct(
        CCPlugIns::Ycc::CreateCoordTrans(&geographic, &utm));
    RunMillionPoints(state, [&](int n, double* x, double* y) { return ct->Transform(n, x, y); });
}

// Interleaved so that both see the same machine state.
BENCHMARK(BM_GdalTransformMillionPoints)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_DriverTransformMillionPoints)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_GdalTransformMillionPoints)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_DriverTransformMillionPoints)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace
