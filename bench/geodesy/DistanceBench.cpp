// The geodetic distances against GeographicLib on the same pairs in the same run
// (PairedBench.h): on WGS 84 world-wide against Geodesic::Inverse, which the driver should
// outrun at least 3 times, and on ellipsoids flatter than the Earth's, where the driver hands
// every pair to GeographicLib's exact solution and should keep GeodesicExact's own pace.

#include <benchmark/benchmark.h>

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/GeodesicExact.hpp>
#include <random>
#include <vector>

#include "PairedBench.h"
#include "driver/Ycc.h"

namespace {

constexpr int kPairCount = 4096;
constexpr double kWgs84A = 6378137.0;
constexpr double kWgs84F = 1 / 298.257223563;

struct Pair {
    double lat1, lon1, lat2, lon2;
};

const std::vector<Pair>& GlobalPairs() {
    static const std::vector<Pair> pairs = [] {
        std::mt19937 random(17);
        std::uniform_real_distribution<double> lon(-180.0, 180.0), lat(-90.0, 90.0);
        std::vector<Pair> v(kPairCount);
        for (Pair& p : v)
            p = {lat(random), lon(random), lat(random), lon(random)};
        return v;
    }();
    return pairs;
}

template <typename Geodesic>
void PairedDistances(benchmark::State& state, double a, double f, const Geodesic& peer) {
    const std::vector<Pair>& pairs = GlobalPairs();
    yrdbench::RunPaired(
        state,
        [&] {
            for (const Pair& p : pairs)
                benchmark::DoNotOptimize(
                    CCPlugIns::Ycc::CalcGeodeticDistance(p.lat1, p.lon1, p.lat2, p.lon2, a, f));
        },
        [&] {
            for (const Pair& p : pairs) {
                double s12;
                peer.Inverse(p.lat1, p.lon1, p.lat2, p.lon2, s12);
                benchmark::DoNotOptimize(s12);
            }
        },
        static_cast<std::int64_t>(pairs.size()));
}

void DistanceWgs84GlobalVsGeodesic(benchmark::State& state) {
    PairedDistances(state, kWgs84A, kWgs84F, GeographicLib::Geodesic::WGS84());
}

// Flattenings beyond 0.01, where the series in the flattening no longer holds.
void DistanceFlatEllipsoidVsGeodesicExact(benchmark::State& state) {
    const double f = static_cast<double>(state.range(0)) / 100.0;
    const GeographicLib::GeodesicExact exact(kWgs84A, f);
    PairedDistances(state, kWgs84A, f, exact);
}

}  // namespace

BENCHMARK(DistanceWgs84GlobalVsGeodesic)->UseManualTime();
BENCHMARK(DistanceFlatEllipsoidVsGeodesicExact)->Arg(10)->Arg(30)->UseManualTime();
