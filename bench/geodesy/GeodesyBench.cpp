// The driver's UTM, MGRS and distance functions against GeographicLib's on the same points,
// each pair timed alternately in one benchmark (PairedBench.h): every call is a batch over the
// whole point set, and `speedup` is GeographicLib's time over the driver's. The distances
// should run at least 3 times GeographicLib's pace on world-wide pairs and at least at its
// pace on nearly antipodal ones; MGRS text to UTM at least twice its pace.

#include <benchmark/benchmark.h>

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/MGRS.hpp>
#include <GeographicLib/TransverseMercatorExact.hpp>
#include <GeographicLib/UTMUPS.hpp>
#include <random>
#include <string>
#include <vector>

#include "PairedBench.h"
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

const std::vector<Pair>& WorldWidePairs() {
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

// Times `ours` and `peer`, each applied to every element of `items` in one call.
template <typename T, typename Ours, typename Peer>
void PairedOver(benchmark::State& state, const std::vector<T>& items, Ours ours, Peer peer) {
    yrdbench::RunPaired(
        state,
        [&] {
            for (const T& item : items)
                ours(item);
        },
        [&] {
            for (const T& item : items)
                peer(item);
        },
        static_cast<std::int64_t>(items.size()));
}

void UtmForward(benchmark::State& state) {
    PairedOver(
        state, Points(),
        [](const Point& p) {
            double e, n;
            int zone;
            YCoordinateTransformation::WGP_TO_UTM(p.lon, p.lat, 2, e, n, zone);
            benchmark::DoNotOptimize(e);
            benchmark::DoNotOptimize(n);
        },
        [](const Point& p) {
            int zone;
            bool northp;
            double x, y;
            GeographicLib::UTMUPS::Forward(p.lat, p.lon, zone, northp, x, y);
            benchmark::DoNotOptimize(x);
            benchmark::DoNotOptimize(y);
        });
}

void UtmReverse(benchmark::State& state) {
    PairedOver(
        state, Points(),
        [](const Point& p) {
            double lon, lat;
            YCoordinateTransformation::UTM_TO_WGP(p.easting, p.northing, p.zone, lon, lat);
            benchmark::DoNotOptimize(lon);
            benchmark::DoNotOptimize(lat);
        },
        [](const Point& p) {
            double lon, lat;
            GeographicLib::UTMUPS::Reverse(p.zone, p.northp, p.x, p.y, lat, lon);
            benchmark::DoNotOptimize(lon);
            benchmark::DoNotOptimize(lat);
        });
}

// UTM positions beyond the inverse series' reach (4 to 60 degrees from the central meridian,
// latitudes to 85 either way), which the driver answers with GeographicLib's exact transverse
// Mercator: UTM_TO_WGP against TransverseMercatorExact::Reverse itself on the same positions.
struct FarPosition {
    double easting, northing;  // false easting added; signed northing
    int zone;
};

const std::vector<FarPosition>& FarPositions() {
    static const std::vector<FarPosition> positions = [] {
        std::mt19937 random(17);
        std::uniform_real_distribution<double> offset(4.0, 60.0), lat(-85.0, 85.0);
        std::uniform_int_distribution<int> zone(1, 60), side(0, 1);
        const GeographicLib::TransverseMercatorExact& tm =
            GeographicLib::TransverseMercatorExact::UTM();
        std::vector<FarPosition> v(kPointCount / 4);
        for (FarPosition& p : v) {
            double x, y;
            tm.Forward(0.0, lat(random), side(random) ? offset(random) : -offset(random), x, y);
            p = {x + 500000.0, y, zone(random)};
        }
        return v;
    }();
    return positions;
}

void UtmReverseExact(benchmark::State& state) {
    const GeographicLib::TransverseMercatorExact& tm =
        GeographicLib::TransverseMercatorExact::UTM();
    PairedOver(
        state, FarPositions(),
        [](const FarPosition& p) {
            double lon, lat;
            YCoordinateTransformation::UTM_TO_WGP(p.easting, p.northing, p.zone, lon, lat);
            benchmark::DoNotOptimize(lon);
            benchmark::DoNotOptimize(lat);
        },
        [&](const FarPosition& p) {
            double lon, lat;
            tm.Reverse(6.0 * p.zone - 183.0, p.easting - 500000.0, p.northing, lat, lon);
            benchmark::DoNotOptimize(lon);
            benchmark::DoNotOptimize(lat);
        });
}

// Geographic coordinates to a 1 m reference; GeographicLib goes through its UTM.
void MgrsForward(benchmark::State& state) {
    YString ours;
    std::string theirs;
    PairedOver(
        state, Points(),
        [&](const Point& p) {
            YCoordinateTransformation::WGP_TO_MGRS(p.lon, p.lat, ours);
            benchmark::DoNotOptimize(ours.c_str());
        },
        [&](const Point& p) {
            int zone;
            bool northp;
            double x, y;
            GeographicLib::UTMUPS::Forward(p.lat, p.lon, zone, northp, x, y);
            GeographicLib::MGRS::Forward(zone, northp, x, y, p.lat, 5, theirs);
            benchmark::DoNotOptimize(theirs.data());
        });
}

// From UTM: GeographicLib then finds the latitude for the band itself, as the driver does.
void MgrsForwardFromUtm(benchmark::State& state) {
    YString ours;
    std::string theirs;
    PairedOver(
        state, Points(),
        [&](const Point& p) {
            YCoordinateTransformation::UTM_TO_MGRS(p.easting, p.northing, p.zone, ours);
            benchmark::DoNotOptimize(ours.c_str());
        },
        [&](const Point& p) {
            GeographicLib::MGRS::Forward(p.zone, p.northp, p.x, p.y, 5, theirs);
            benchmark::DoNotOptimize(theirs.data());
        });
}

// Each side reads its own references of the same points. The driver's call takes its text
// by value, so the copy of the text is part of its cost.
template <typename Ours, typename Peer>
void OverReferences(benchmark::State& state, Ours ours, Peer peer) {
    const References& references = PointReferences();
    yrdbench::RunPaired(
        state,
        [&] {
            for (const YString& mgrs : references.driver)
                ours(mgrs);
        },
        [&] {
            for (const std::string& mgrs : references.geographicLib)
                peer(mgrs);
        },
        static_cast<std::int64_t>(references.driver.size()));
}

// Reference text to the UTM position of its square's south-west corner.
void MgrsReverse(benchmark::State& state) {
    OverReferences(
        state,
        [](const YString& mgrs) {
            double easting, northing;
            int zone, rejected;
            YCoordinateTransformation::MGRS_TO_UTM(mgrs, easting, northing, zone, rejected);
            benchmark::DoNotOptimize(easting);
            benchmark::DoNotOptimize(northing);
        },
        [](const std::string& mgrs) {
            int zone, prec;
            bool northp;
            double x, y;
            GeographicLib::MGRS::Reverse(mgrs, zone, northp, x, y, prec, false);
            benchmark::DoNotOptimize(x);
            benchmark::DoNotOptimize(y);
        });
}

// Reference text to geographic coordinates of the south-west corner.
void MgrsReverseToGeographic(benchmark::State& state) {
    OverReferences(
        state,
        [](const YString& mgrs) {
            double lon, lat;
            YCoordinateTransformation::MGRS_TO_WGP(mgrs, lon, lat);
            benchmark::DoNotOptimize(lon);
            benchmark::DoNotOptimize(lat);
        },
        [](const std::string& mgrs) {
            int zone, prec;
            bool northp;
            double x, y, lon, lat;
            GeographicLib::MGRS::Reverse(mgrs, zone, northp, x, y, prec, false);
            GeographicLib::UTMUPS::Reverse(zone, northp, x, y, lat, lon);
            benchmark::DoNotOptimize(lon);
            benchmark::DoNotOptimize(lat);
        });
}

void Distances(benchmark::State& state, const std::vector<Pair>& pairs) {
    const GeographicLib::Geodesic& geodesic = GeographicLib::Geodesic::WGS84();
    PairedOver(
        state, pairs,
        [](const Pair& p) {
            benchmark::DoNotOptimize(CCPlugIns::Ycc::CalcGeodeticDistance(
                p.lat1, p.lon1, p.lat2, p.lon2, 6378137.0, 1 / 298.257223563));
        },
        [&](const Pair& p) {
            double s12;
            geodesic.Inverse(p.lat1, p.lon1, p.lat2, p.lon2, s12);
            benchmark::DoNotOptimize(s12);
        });
}

void DistanceWorldWide(benchmark::State& state) { Distances(state, WorldWidePairs()); }

void DistanceNearlyAntipodal(benchmark::State& state) { Distances(state, NearlyAntipodalPairs()); }

}  // namespace

// Driver call vs GeographicLib call:
BENCHMARK(UtmForward)->UseManualTime();          // WGP_TO_UTM vs UTMUPS::Forward
BENCHMARK(UtmReverse)->UseManualTime();          // UTM_TO_WGP vs UTMUPS::Reverse
BENCHMARK(UtmReverseExact)->UseManualTime();     // UTM_TO_WGP vs TransverseMercatorExact
BENCHMARK(MgrsForward)->UseManualTime();         // WGP_TO_MGRS vs UTMUPS::Forward + MGRS::Forward
BENCHMARK(MgrsForwardFromUtm)->UseManualTime();  // UTM_TO_MGRS vs MGRS::Forward
BENCHMARK(MgrsReverse)->UseManualTime();         // MGRS_TO_UTM vs MGRS::Reverse
BENCHMARK(MgrsReverseToGeographic)->UseManualTime();  // MGRS_TO_WGP vs MGRS + UTMUPS::Reverse
BENCHMARK(DistanceWorldWide)->UseManualTime();        // CalcGeodeticDistance vs Inverse
BENCHMARK(DistanceNearlyAntipodal)->UseManualTime();
