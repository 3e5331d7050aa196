// Name queries on a UTM system imported by EPSG code, warm (the tables were read once), each
// timed side by side with the GDAL read of the same attribute on the same definition:
//
//   GetProjectionName   GetAttrValue("PROJCS")
//   GetDatumName        GetAttrValue("DATUM")
//   GetUnitCode         GetAuthorityCode("PROJCS|UNIT"), the unit code as GDAL reads it
//
// Each call is a batch of queries, so that the clock read around it does not weigh.

#include <benchmark/benchmark.h>

#include <ogr_spatialref.h>

#include "PairedBench.h"
#include "driver/sref/YSpatialReference.h"
#include "abi/YRDccEntryPoints.h"

YRD_CC_DECLARE_ENTRY_POINTS()

using CCPlugIns::YSpatialReference;

namespace {

constexpr int kUtm33North = 32633;
constexpr int kQueriesPerCall = 1000;

// A UTM system imported from its EPSG code, with the name tables already read, and GDAL's own
// object for the same code. Each benchmark makes its own: a driver object must not outlive
// GDAL's per-thread data at exit.
class WarmUtm {
public:
    WarmUtm() {
        // The first driver object loads the driver handle; then the generated tables are used.
        eYRDccHandleInitialize(YString(YRD_BENCH_RESOURCE_DIR), nullptr);
        m_bReady = m_srs.importFromEPSG(kUtm33North) == OGRERR_NONE &&
                   m_gdal.importFromEPSG(kUtm33North) == OGRERR_NONE &&
                   m_srs.GetProjectionName() == "WGS 84 / UTM zone 33N" &&
                   m_srs.GetDatumName() == "WGS 84" && m_srs.GetUnitCode() == 9001;
    }
    YSpatialReference& Srs() { return m_srs; }
    const OGRSpatialReference& Gdal() const { return m_gdal; }
    bool Ready() const { return m_bReady; }

private:
    YSpatialReference m_srs;
    OGRSpatialReference m_gdal;
    bool m_bReady = false;
};

// Times `query` of the driver against `peer` of GDAL, kQueriesPerCall of each per call.
template <class Query, class Peer>
void RunNameQuery(benchmark::State& state, Query&& query, Peer&& peer) {
    WarmUtm utm;
    if (!utm.Ready()) {
        state.SkipWithError("EPSG 32633 gives unexpected names");
        return;
    }
    yrdbench::RunPaired(
        state,
        [&] {
            for (int i = 0; i < kQueriesPerCall; ++i)
                query(utm.Srs());
        },
        [&] {
            for (int i = 0; i < kQueriesPerCall; ++i)
                peer(utm.Gdal());
        },
        kQueriesPerCall);
}

void BM_GetProjectionName(benchmark::State& state) {
    RunNameQuery(
        state,
        [](YSpatialReference& srs) {
            YString name = srs.GetProjectionName();
            benchmark::DoNotOptimize(name.c_str());
        },
        [](const OGRSpatialReference& gdal) {
            benchmark::DoNotOptimize(gdal.GetAttrValue("PROJCS"));
        });
}
BENCHMARK(BM_GetProjectionName)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_GetDatumName(benchmark::State& state) {
    RunNameQuery(
        state,
        [](YSpatialReference& srs) {
            YString name = srs.GetDatumName();
            benchmark::DoNotOptimize(name.c_str());
        },
        [](const OGRSpatialReference& gdal) {
            benchmark::DoNotOptimize(gdal.GetAttrValue("DATUM"));
        });
}
BENCHMARK(BM_GetDatumName)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_GetUnitCode(benchmark::State& state) {
    RunNameQuery(
        state, [](YSpatialReference& srs) { benchmark::DoNotOptimize(srs.GetUnitCode()); },
        [](const OGRSpatialReference& gdal) {
            benchmark::DoNotOptimize(gdal.GetAuthorityCode("PROJCS|UNIT"));
        });
}
BENCHMARK(BM_GetUnitCode)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
