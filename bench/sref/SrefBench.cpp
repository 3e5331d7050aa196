// One million points from WGS 84 geographic to UTM zone 33N, through the driver's
// YCoordinateTransformation and through GDAL's own transformation, timed alternately in one
// benchmark (PairedBench.h): `speedup` is GDAL's time over the driver's.

#include <algorithm>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <ogr_spatialref.h>

#include "PairedBench.h"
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

// One call: the source points copied into the contender's own arrays, then transformed in
// place. The copy (about 1 % of a call) costs both contenders the same.
template <typename TransformFn>
class MillionPoints {
public:
    explicit MillionPoints(TransformFn transform)
        : m_transform(transform), m_work(SourcePoints()) {}

    void operator()() {
        const Points& source = SourcePoints();
        std::copy(source.x.begin(), source.x.end(), m_work.x.begin());
        std::copy(source.y.begin(), source.y.end(), m_work.y.begin());
        m_ok = m_ok && m_transform(kPointCount, m_work.x.data(), m_work.y.data());
        benchmark::DoNotOptimize(m_work.x.data());
        benchmark::DoNotOptimize(m_work.y.data());
    }

    bool ok() const { return m_ok; }

private:
    TransformFn m_transform;
    Points m_work;
    bool m_ok = true;
};

template <typename TransformFn>
MillionPoints<TransformFn> MakeMillionPoints(TransformFn transform) {
    return MillionPoints<TransformFn>(transform);
}

void TransformMillionPoints(benchmark::State& state) {
    CCPlugIns::YSpatialReference geographic, utm;
    geographic.importFromEPSG(4326);
    utm.importFromEPSG(32633);
    std::unique_ptr<CCPlugIns::YCoordinateTransformation> ours(
        CCPlugIns::Ycc::CreateCoordTrans(&geographic, &utm));

    OGRSpatialReference gdalGeographic, gdalUtm;
    gdalGeographic.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    gdalUtm.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    gdalGeographic.importFromEPSG(4326);
    gdalUtm.importFromEPSG(32633);
    std::unique_ptr<OGRCoordinateTransformation> peer(
        OGRCreateCoordinateTransformation(&gdalGeographic, &gdalUtm));
    if (!ours || !peer) {
        state.SkipWithError("no transformation");
        return;
    }

    auto driverCall = MakeMillionPoints(
        [&](int n, double* x, double* y) { return ours->Transform(n, x, y) != 0; });
    auto gdalCall = MakeMillionPoints(
        [&](int n, double* x, double* y) { return peer->Transform(n, x, y) != 0; });
    yrdbench::RunPaired(state, driverCall, gdalCall, kPointCount);
    if (!driverCall.ok() || !gdalCall.ok())
        state.SkipWithError("transformation failed");
}

}  // namespace

// The driver's Transform vs OGRCoordinateTransformation::Transform. A call takes about a
// quarter of a second: six iterations, three with each contender first.
BENCHMARK(TransformMillionPoints)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);
