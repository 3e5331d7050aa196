// One point per call through the facade (table, entry point, GDAL) against GDAL directly.

#include <benchmark/benchmark.h>

#include "PairedBench.h"

#include <ogr_spatialref.h>

#include "facade/CCCoordinateTransformation.h"
#include "facade/CCSpatialReference.h"
#include "facade/YRDccGlobal.h"

namespace {

constexpr int kGeographicCode = 4326;
// Zone 33 has its central meridian at 33 * 6 - 183 = 15 degrees east, so the point both transform
// benchmarks use, longitude 15 and latitude 45, lies on it and gets an easting of 500000 m.
constexpr int kUtm33NorthCode = 32633;

// A facade transformation standing for a GDAL transformation it owns.
class OwningTransformation : public CC::YCoordinateTransformation {
public:
    explicit OwningTransformation(OGRCoordinateTransformation* hTransformation) {
        m_hDriverObject = hTransformation;
    }
};

// SkipWithError only marks the run as failed and does not leave the benchmark function, so a
// caller must return on false before it touches the table or a facade object.
bool DriverLoaded(benchmark::State& state) {
    YRDccGlobal* table = GetYRDccGlobal();
    if (table == nullptr || !table->m_bInitialized) {
        state.SkipWithError("the driver beside this executable did not load");
        return false;
    }
    return true;
}

void BM_FacadeTransformPoint(benchmark::State& state) {
    if (!DriverLoaded(state))
        return;
    CC::YSpatialReference source;
    CC::YSpatialReference target;
    source.importFromEPSG(kGeographicCode);
    target.importFromEPSG(kUtm33NorthCode);
    // Built once, ahead of the loop, so that the timing covers the point call and not the far
    // dearer setup.
    OwningTransformation ct(GetYRDccGlobal()->eYRDccCreateCoordTrans(source.GetDriverObject(),
                                                                     target.GetDriverObject()));
    double x = 0.0;
    double y = 0.0;
    for (auto _ : state) {
        ct.TransformPt(15.0, 45.0, x, y);
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
    }
}
BENCHMARK(BM_FacadeTransformPoint);

void BM_GdalTransformPoint(benchmark::State& state) {
    OGRSpatialReference source;
    OGRSpatialReference target;
    source.importFromEPSG(kGeographicCode);
    target.importFromEPSG(kUtm33NorthCode);
    // EPSG:4326 puts latitude first; the traditional order makes x the longitude. Without it 15
    // would be read as the latitude and 45 as the longitude. The order has to be set before the
    // transformation is created from these two objects.
    source.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    target.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    OGRCoordinateTransformation* ct = OGRCreateCoordinateTransformation(&source, &target);
    double x = 0.0;
    double y = 0.0;
    for (auto _ : state) {
        // Transform works in place, so the inputs are restored on every pass; otherwise the second
        // pass would take the first one's metres, an easting of 500000, for degrees. TransformPt
        // has separate outputs and needs no such reset.
        x = 15.0;
        y = 45.0;
        ct->Transform(1, &x, &y);
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
    }
    OGRCoordinateTransformation::DestroyCT(ct);
}
BENCHMARK(BM_GdalTransformPoint);

// A light query, where the forwarding cost is most of the call.
void BM_FacadeIsProjected(benchmark::State& state) {
    if (!DriverLoaded(state))
        return;
    CC::YSpatialReference sr;
    sr.importFromEPSG(kUtm33NorthCode);
    for (auto _ : state) {
        // DoNotOptimize keeps the result in use, so the compiler cannot drop the query and time an
        // empty loop.
        benchmark::DoNotOptimize(sr.IsProjected());
    }
}
BENCHMARK(BM_FacadeIsProjected);

void BM_GdalIsProjected(benchmark::State& state) {
    OGRSpatialReference sr;
    sr.importFromEPSG(kUtm33NorthCode);
    for (auto _ : state) {
        benchmark::DoNotOptimize(sr.IsProjected());
    }
}
BENCHMARK(BM_GdalIsProjected);

// The facade's call against the bare call of its table entry: the cost of keeping the reason
// of each call (CC::GetLastErrorText) on a query that does almost nothing.
void BM_FacadeIsProjectedVsTableEntry(benchmark::State& state) {
    if (!DriverLoaded(state))
        return;
    // One query is too short to time by itself, so each side runs 1000 per clock reading, and
    // RunPaired gets the same count.
    constexpr int kCallsPerBatch = 1000;
    CC::YSpatialReference sr;
    sr.importFromEPSG(kUtm33NorthCode);
    const YRDccGlobal* table = GetYRDccGlobal();
    // The handle belongs to sr, so both sides query the same object and differ only in the path to
    // it.
    OGRSpatialReference* handle = sr.GetDriverObject();
    yrdbench::RunPaired(
        state,
        [&sr] {
            for (int i = 0; i < kCallsPerBatch; ++i)
                benchmark::DoNotOptimize(sr.IsProjected());
        },
        [table, handle] {
            for (int i = 0; i < kCallsPerBatch; ++i)
                benchmark::DoNotOptimize(table->eYSRef_IsProjected(handle));
        },
        kCallsPerBatch);
}
// With manual time the library takes the reported iteration time instead of its own clock, which
// would count both sides together.
BENCHMARK(BM_FacadeIsProjectedVsTableEntry)->UseManualTime();

}  // namespace
