// Throughput of the driver's UTM, MGRS and distance functions next to GeographicLib's, on
// the same points. Compare items_per_second of each pair (driver / GeographicLib); the
// distances should run at least 3 times GeographicLib's pace on world-wide pairs and at
// least at its pace on nearly antipodal ones.

#include <benchmark/benchmark.h>

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/MGRS.hpp>
#include <GeographicLib/UTMUPS.hpp>
#include <random>
#include <string>
#include <vector>

#include "driver/Ycc.h"
#include "driver/sref/YCoordinateTransformation.h"

using CCPlugIns::YCoordinateTransformation;

namespace {

constexpr int kPointCount = 4096;

struct Point {
    double lon, lat;
    // The driver's UTM (signed northing) and GeographicLib's (hemisphere, false northing).
    double easting, northing;
    int zone;
    bool northp;
    double x, y;
};

const std::vector<Point>& Points() {
    static const std::vector<Point> points = [] {
        std::mt19937 random(7);
        std::uniform_real_distribution<double> lon(-179.9, 179.9), lat(-79.9, 83.9);
        std::vector<Point> v(kPointCount);
        for (Point& p : v) {
            p.lon = lon(random);
            p.lat = lat(random);
            YCoordinateTransformation::WGP_TO_UTM(p.lon, p.lat, 2, p.easting, p.northing, p.zone);
            int zone;
            GeographicLib::UTMUPS::Forward(p.lat, p.lon, zone, p.northp, p.x, p.y);
            // The driver's zones: the same as GeographicLib's outside Norway and Svalbard.
            p.zone = zone;
        }
        return v;
    }();
    return points;
}

struct Pair {
    double lat1, lon1, lat2, lon2;
};

const std::vector<Pair>& Pairs() {
    static const std::vector<Pair> pairs = [] {
        std::mt19937 random(11);
        std::uniform_real_distribution<double> lon(-180.0, 180.0), lat(-89.0, 89.0);
        std::vector<Pair> v(kPointCount);
        for (Pair& p : v)
            p = {lat(random), lon(random), lat(random), lon(random)};
        return v;
    }();
    return pairs;
}

// Second points within a degree of the first's antipode, where Vincenty's iteration settles
// slowly or not at all.
const std::vector<Pair>& NearlyAntipodalPairs() {
    static const std::vector<Pair> pairs = [] {
        std::mt19937 random(13);
        std::uniform_real_distribution<double> lon(-180.0, 180.0), lat(-89.0, 89.0),
            offset(-1.0, 1.0);
        std::vector<Pair> v(kPointCount);
        for (Pair& p : v) {
            p.lat1 = lat(random);
            p.lon1 = lon(random);
            p.lat2 = -p.lat1 + offset(random);
            p.lon2 = p.lon1 + 180.0 + offset(random);
            if (p.lon2 > 180.0)
                p.lon2 -= 360.0;
        }
        return v;
    }();
    return pairs;
}

// The driver's 1 m references of the points, and GeographicLib's.
struct References {
    std::vector<YString> driver;
    std::vector<std::string> geographicLib;
};

const References& PointReferences() {
    static const References references = [] {
        References r;
        for (const Point& p : Points()) {
            YString mgrs;
            YCoordinateTransformation::WGP_TO_MGRS(p.lon, p.lat, mgrs);
            r.driver.push_back(mgrs);
            std::string theirs;
            GeographicLib::MGRS::Forward(p.zone, p.northp, p.x, p.y, p.lat, 5, theirs);
            r.geographicLib.push_back(theirs);
        }
        return r;
    }();
    return references;
}

template <typename F>
void ForEachPoint(benchmark::State& state, F&& f) {
    const std::vector<Point>& points = Points();
    for (auto _ : state)
        for (const Point& p : points)
            f(p);
    state.SetItemsProcessed(state.iterations() * points.size());
}

void Driver_WGP_TO_UTM(benchmark::State& state) {
    ForEachPoint(state, [](const Point& p) {
        double e, n;
        int zone;
        YCoordinateTransformation::WGP_TO_UTM(p.lon, p.lat, 2, e, n, zone);
        benchmark::DoNotOptimize(e);
        benchmark::DoNotOptimize(n);
    });
}

void GeographicLib_UTMUPS_Forward(benchmark::State& state) {
    ForEachPoint(state, [](const Point& p) {
        int zone;
        bool northp;
        double x, y;
        GeographicLib::UTMUPS::Forward(p.lat, p.lon, zone, northp, x, y);
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
    });
}

void Driver_UTM_TO_WGP(benchmark::State& state) {
    ForEachPoint(state, [](const Point& p) {
        double lon, lat;
        YCoordinateTransformation::UTM_TO_WGP(p.easting, p.northing, p.zone, lon, lat);
        benchmark::DoNotOptimize(lon);
        benchmark::DoNotOptimize(lat);
    });
}

void GeographicLib_UTMUPS_Reverse(benchmark::State& state) {
    ForEachPoint(state, [](const Point& p) {
        double lon, lat;
        GeographicLib::UTMUPS::Reverse(p.zone, p.northp, p.x, p.y, lat, lon);
        benchmark::DoNotOptimize(lon);
        benchmark::DoNotOptimize(lat);
    });
}

void Driver_WGP_TO_MGRS(benchmark::State& state) {
    YString mgrs;
    ForEachPoint(state, [&](const Point& p) {
        YCoordinateTransformation::WGP_TO_MGRS(p.lon, p.lat, mgrs);
        benchmark::DoNotOptimize(mgrs.c_str());
    });
}

// GeographicLib's way from geographic coordinates to a 1 m reference.
void GeographicLib_MGRS_Forward(benchmark::State& state) {
    std::string mgrs;
    ForEachPoint(state, [&](const Point& p) {
        int zone;
        bool northp;
        double x, y;
        GeographicLib::UTMUPS::Forward(p.lat, p.lon, zone, northp, x, y);
        GeographicLib::MGRS::Forward(zone, northp, x, y, p.lat, 5, mgrs);
        benchmark::DoNotOptimize(mgrs.data());
    });
}

// From UTM: GeographicLib then finds the latitude for the band itself, as the driver does.
void Driver_UTM_TO_MGRS(benchmark::State& state) {
    YString mgrs;
    ForEachPoint(state, [&](const Point& p) {
        YCoordinateTransformation::UTM_TO_MGRS(p.easting, p.northing, p.zone, mgrs);
        benchmark::DoNotOptimize(mgrs.c_str());
    });
}

void GeographicLib_MGRS_Forward_FromUtm(benchmark::State& state) {
    std::string mgrs;
    ForEachPoint(state, [&](const Point& p) {
        GeographicLib::MGRS::Forward(p.zone, p.northp, p.x, p.y, 5, mgrs);
        benchmark::DoNotOptimize(mgrs.data());
    });
}

void Driver_MGRS_TO_UTM(benchmark::State& state) {
    const std::vector<YString>& references = PointReferences().driver;
    for (auto _ : state) {
        for (const YString& mgrs : references) {
            double easting, northing;
            int zone, rejected;
            YCoordinateTransformation::MGRS_TO_UTM(mgrs, easting, northing, zone, rejected);
            benchmark::DoNotOptimize(easting);
            benchmark::DoNotOptimize(northing);
        }
    }
    state.SetItemsProcessed(state.iterations() * references.size());
}

void GeographicLib_MGRS_Reverse(benchmark::State& state) {
    const std::vector<std::string>& references = PointReferences().geographicLib;
    for (auto _ : state) {
        for (const std::string& mgrs : references) {
            int zone, prec;
            bool northp;
            double x, y;
            GeographicLib::MGRS::Reverse(mgrs, zone, northp, x, y, prec, false);
            benchmark::DoNotOptimize(x);
            benchmark::DoNotOptimize(y);
        }
    }
    state.SetItemsProcessed(state.iterations() * references.size());
}

void DriverDistances(benchmark::State& state, const std::vector<Pair>& pairs) {
    for (auto _ : state)
        for (const Pair& p : pairs)
            benchmark::DoNotOptimize(CCPlugIns::Ycc::CalcGeodeticDistance(
                p.lat1, p.lon1, p.lat2, p.lon2, 6378137.0, 1 / 298.257223563));
    state.SetItemsProcessed(state.iterations() * pairs.size());
}

void GeographicLibDistances(benchmark::State& state, const std::vector<Pair>& pairs) {
    const GeographicLib::Geodesic& geodesic = GeographicLib::Geodesic::WGS84();
    for (auto _ : state) {
        for (const Pair& p : pairs) {
            double s12;
            geodesic.Inverse(p.lat1, p.lon1, p.lat2, p.lon2, s12);
            benchmark::DoNotOptimize(s12);
        }
    }
    state.SetItemsProcessed(state.iterations() * pairs.size());
}

void Driver_CalcGeodeticDistance(benchmark::State& state) { DriverDistances(state, Pairs()); }

void GeographicLib_Geodesic_Inverse(benchmark::State& state) {
    GeographicLibDistances(state, Pairs());
}

void Driver_CalcGeodeticDistance_NearlyAntipodal(benchmark::State& state) {
    DriverDistances(state, NearlyAntipodalPairs());
}

void GeographicLib_Geodesic_Inverse_NearlyAntipodal(benchmark::State& state) {
    GeographicLibDistances(state, NearlyAntipodalPairs());
}

}  // namespace

BENCHMARK(Driver_WGP_TO_UTM);
BENCHMARK(GeographicLib_UTMUPS_Forward);
BENCHMARK(Driver_UTM_TO_WGP);
BENCHMARK(GeographicLib_UTMUPS_Reverse);
BENCHMARK(Driver_WGP_TO_MGRS);
BENCHMARK(GeographicLib_MGRS_Forward);
BENCHMARK(Driver_UTM_TO_MGRS);
BENCHMARK(GeographicLib_MGRS_Forward_FromUtm);
BENCHMARK(Driver_MGRS_TO_UTM);
BENCHMARK(GeographicLib_MGRS_Reverse);
BENCHMARK(Driver_CalcGeodeticDistance);
BENCHMARK(GeographicLib_Geodesic_Inverse);
BENCHMARK(Driver_CalcGeodeticDistance_NearlyAntipodal);
BENCHMARK(GeographicLib_Geodesic_Inverse_NearlyAntipodal);
