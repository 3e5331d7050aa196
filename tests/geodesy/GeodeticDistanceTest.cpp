/*
 * Checks the driver's surface and chord distances against GeographicLib, a few closed-form lengths
 * and the failure value 0. Surface cases are listed by hand or drawn by RandomPairs from a fixed
 * seed, and ExpectGeodesic then measures each pair twice, through Distance for the driver and
 * Geodesic for the reference. Cases on other ellipsoids call Ycc directly and build a reference
 * with the same axis and flattening. Angles are in degrees and lengths in metres throughout.
 */
#include <gtest/gtest.h>

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/GeodesicExact.hpp>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "driver/Ycc.h"

using CCPlugIns::Ycc;

namespace {

// Distance passes these two values while Geodesic uses the library's built-in WGS 84 instance. The
// two must describe the same ellipsoid, or every comparison shifts.
constexpr double kA = 6378137.0;
constexpr double kF = 1.0 / 298.257223563;

double Distance(double lat1, double lon1, double lat2, double lon2) {
    return Ycc::CalcGeodeticDistance(lat1, lon1, lat2, lon2, kA, kF);
}

// Inverse writes its result through the last argument. It gives not-a-number for a latitude beyond
// 90 degrees, which EXPECT_NEAR never accepts, so pairs sent here need valid latitudes.
double Geodesic(double lat1, double lon1, double lat2, double lon2) {
    double s12;
    GeographicLib::Geodesic::WGS84().Inverse(lat1, lon1, lat2, lon2, s12);
    return s12;
}

// The tables fill this by position, so reordering the fields would silently turn latitudes into
// longitudes.
struct Pair {
    double lat1, lon1, lat2, lon2;
};

// Draws until count pairs are kept, so make must be able to produce acceptable ones or the loop
// never ends. The fixed seed repeats the same pairs on each run of a build.
std::vector<Pair> RandomPairs(unsigned seed, int count,
                              const std::function<Pair(std::mt19937&)>& make) {
    std::mt19937 random(seed);
    std::vector<Pair> pairs;
    while (static_cast<int>(pairs.size()) < count) {
        const Pair p = make(random);
        // Only the second point is tested, because a generator may derive it from the first and
        // overshoot. Keeping the first point in range is up to the generator.
        if (p.lat2 >= -90 && p.lat2 <= 90 && p.lon2 >= -180 && p.lon2 <= 180)
            pairs.push_back(p);
    }
    return pairs;
}

// The distribution is rebuilt for each call, so the engine passed by reference carries all the
// state from one draw to the next.
double Uniform(std::mt19937& random, double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(random);
}

// The default tolerance is one millimetre. A failure prints the pair, which is enough to repeat a
// random case by hand.
void ExpectGeodesic(const std::vector<Pair>& pairs, double tolerance = 1e-3) {
    for (const Pair& p : pairs)
        EXPECT_NEAR(Geodesic(p.lat1, p.lon1, p.lat2, p.lon2),
                    Distance(p.lat1, p.lon1, p.lat2, p.lon2), tolerance)
            << p.lat1 << " " << p.lon1 << " " << p.lat2 << " " << p.lon2;
}

TEST(GeodeticDistance, MeridianAndEquatorClosedForms) {
    // A quarter meridian, equator to pole; the pole-to-pole case below is twice it. The equator
    // case is one degree of a circle of radius kA: 6378137 * pi / 180 = 111319.491.
    EXPECT_NEAR(10001965.729, Distance(0, 10, 90, 10), 1e-3);
    EXPECT_NEAR(111319.491, Distance(0, 10, 0, 11), 1e-3);
    EXPECT_NEAR(2 * 10001965.729, Distance(-90, 0, 90, 0), 1e-3);
    // -180 and 180 are one meridian.
    EXPECT_NEAR(Distance(10, 180, 40, 180), Distance(10, -180, 40, 180), 1e-6);

    // Meridians both ways, southbound ones included, are never negative.
    std::vector<Pair> meridians;
    // Of the 25 combinations only 89 with 89 is skipped, which leaves 24 meridian arcs.
    for (double lat1 : {-80.0, -30.0, 0.0, 12.5, 89.0})
        for (double lat2 : {-60.0, 1.0, 45.0, 89.0, -89.9})
            if (lat1 != lat2)
                meridians.push_back({lat1, 20, lat2, 20});
    ExpectGeodesic(meridians);
    // Exact equality: swapping the ends must not change even the last bit here.
    EXPECT_EQ(Distance(10, 5, 40, 5), Distance(40, 5, 10, 5));

    // The equator while it is the shortest path, (1 - f) 180 degrees at most.
    ExpectGeodesic({{0, 0, 0, 179.39}, {0, 170, 0, -170}, {0, -179.9, 0, 0.5}, {0, 0, 0, 1e-6}});
}

// No parallel but the equator is a geodesic; on the equator the shortest path between points
// more than (1 - f) 180 degrees apart leaves it over a pole.
TEST(GeodeticDistance, SameLatitudePairsAreGeodesics) {
    // The limit (1 - f) 180 is about 179.396 degrees, so the equatorial pair at 179.5 already
    // leaves the equator, while 179.39 in the previous test still follows it.
    ExpectGeodesic({{45, 0, 45, 10},
                    {60, 0, 60, 20},
                    {60, 0, 60, 180},
                    {0, 0, 0, 180},
                    {0, 0, 0, 179.5},
                    {0, -90, 0, 90},
                    {-89.9, 0, -89.9, 180},
                    {35, -175, 35, 175},
                    {10, 10, 10, 10.001}});
    // Two quarter meridians over a pole, shorter than the half equator of about 20037508 m.
    EXPECT_NEAR(20003931.4586, Distance(0, 0, 0, 180), 1e-3);
    EXPECT_EQ(0.0, Distance(90, 10, 90, -100));  // one pole

    ExpectGeodesic(RandomPairs(3, 2000, [](std::mt19937& r) {
        const double lat = Uniform(r, -89.9, 89.9);
        return Pair{lat, Uniform(r, -180, 180), lat, Uniform(r, -180, 180)};
    }));
}

TEST(GeodeticDistance, InvalidAndIdenticalPointsGiveZero) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Zero stands both for refused input and for coinciding points, so the identical pair sits
    // among the invalid ones. The other rows spoil one coordinate each.
    const struct {
        double lat1, lon1, lat2, lon2;
    } cases[] = {
        {90.0000001, 0, 10, 10},    {10, 10, -90.0000001, 0},
        {0, -540.5, 10, 10},        {10, 10, 0, 1e300},
        {nan, 0, 10, 10},           {10, nan, 10, 10},
        {10, 10, nan, 0},           {10, 10, 0, nan},
        {12.25, 33.5, 12.25, 33.5}, {std::numeric_limits<double>::infinity(), 0, 1, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(0.0, Distance(c.lat1, c.lon1, c.lat2, c.lon2))
            << c.lat1 << " " << c.lon1 << " " << c.lat2 << " " << c.lon2;
    // The limits themselves are valid, and longitudes within a turn beyond them name the same
    // meridian.
    EXPECT_NEAR(Geodesic(90, 180, -90, -180), Distance(90, 180, -90, -180), 1e-3);
    // Each pair of calls differs by whole turns: 179.5 - 360 = -180.5, 190 - 360 = -170 and 385 -
    // 360 = 25. Exact equality requires the reduction to add no rounding for these values.
    EXPECT_EQ(Distance(0, 179.5, 10, 10), Distance(0, -180.5, 10, 10));
    EXPECT_EQ(Distance(-30, -170, 40, 25), Distance(-30, 190, 40, 385));
}

TEST(GeodeticDistance, GeneralCaseAgreesWithGeographicLib) {
    ExpectGeodesic(RandomPairs(12345, 5000, [](std::mt19937& r) {
        // Braced initialisers are evaluated left to right, so the four draws have a fixed order.
        // As plain function arguments they would not.
        return Pair{Uniform(r, -90, 90), Uniform(r, -180, 180), Uniform(r, -90, 90),
                    Uniform(r, -180, 180)};
    }));
    // From a pole: measured from that pole, not the opposite one.
    std::vector<Pair> fromPoles;
    // Measuring from the wrong pole would show even at latitude 0.5, where the two poles are 89.5
    // and 90.5 degrees away.
    for (double pole : {90.0, -90.0})
        for (double lat2 : {-45.0, 0.5, 45.0})
            fromPoles.push_back({pole, 0, lat2, 10});
    ExpectGeodesic(fromPoles);
    // Over a pole between opposite meridians.
    ExpectGeodesic({{80, 0, 70, 180}, {-85, 30, -60, -150}, {89, -90, 89, 90}});
    // Short distances, such as one arc-second.
    const double arcSecond = 1.0 / 3600.0;
    // These points are only about 30 to 45 m apart, so the default millimetre would hide a
    // relative error near 3e-5. The tolerance is therefore a micrometre.
    ExpectGeodesic({{0.5, 10, 0.5 + arcSecond, 10 + arcSecond},
                    {45, 10, 45 + arcSecond, 10 + arcSecond},
                    {80, 10, 80 + arcSecond, 10 + arcSecond}},
                   1e-6);
}

// Where Vincenty's iteration settles slowly or not at all, the length is still the geodesic's.
TEST(GeodeticDistance, NearlyAntipodalPairsAreGeodesics) {
    ExpectGeodesic({{10, 20, -10, -160},
                    {1, 0, -1, 179.9},
                    {10, 0, -10, 180},
                    {0.5, 0, -0.5, 179.7},
                    {0.1, 0, -0.1, 179.99},
                    {30, 0, -30.0001, 179.999},
                    {89, 0, -89, 180},
                    {1e-9, 0, -1e-9, 180},
                    {0.01, -90, -0.02, 89.95},
                    {0, 0, 0.0001, 179.9999}});
    // Exact antipodes are joined over a pole by half a meridian ellipse, so the length equals that
    // of the equatorial pair 180 degrees apart.
    EXPECT_NEAR(20003931.4586, Distance(10, 20, -10, -160), 1e-3);
    for (double width : {1.0, 0.01}) {
        ExpectGeodesic(RandomPairs(7, 5000, [width](std::mt19937& r) {
            // Stopping at 89 leaves room for the widest offset of 1 degree, so the mirrored
            // latitude stays within 90.
            const double lat1 = Uniform(r, -89, 89), lon1 = Uniform(r, -180, 180);
            double lon2 = lon1 + 180 + Uniform(r, -width, width);
            // Brings the far longitude back into the range RandomPairs keeps: a first longitude of
            // 100 gives about 280, then -80. Without it about half the pairs would be rejected.
            if (lon2 > 180)
                lon2 -= 360;
            return Pair{lat1, lon1, -lat1 + Uniform(r, -width, width), lon2};
        }));
    }
}

// Another ellipsoid takes the exact method on its own axes; one that has none gives 0.
TEST(GeodeticDistance, OtherEllipsoids) {
    const GeographicLib::Geodesic international(6378388.0, 1 / 297.0);
    const GeographicLib::Geodesic sphere(6371000.0, 0.0);
    // Each pass measures on one ellipsoid and then the other, so a value wrongly carried over
    // between calls would show.
    for (const Pair& p : {Pair{10, 20, -10, -160}, Pair{1, 0, -1, 179.9}, Pair{45, 0, 50, 20},
                          Pair{0, 0, 0, 180}}) {
        double s12;
        international.Inverse(p.lat1, p.lon1, p.lat2, p.lon2, s12);
        EXPECT_NEAR(s12,
                    Ycc::CalcGeodeticDistance(p.lat1, p.lon1, p.lat2, p.lon2, 6378388.0, 1 / 297.0),
                    1e-3);
        sphere.Inverse(p.lat1, p.lon1, p.lat2, p.lon2, s12);
        EXPECT_NEAR(s12, Ycc::CalcGeodeticDistance(p.lat1, p.lon1, p.lat2, p.lon2, 6371000.0, 0.0),
                    1e-3);
    }
    // Alternating between two ellipsoids on one thread.
    EXPECT_NEAR(Geodesic(10, 20, -10, -160), Distance(10, 20, -10, -160), 1e-3);
    // An ellipsoid outside the domain gives the failure value, never a negative length or
    // not-a-number.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Some rows are real ellipsoids just the same: a flattening of 0.995 leaves a positive minor
    // axis but lies beyond the accepted 0.99.
    for (const auto& e :
         std::vector<std::pair<double, double>>{{-1.0, kF},
                                                {-kA, kF},
                                                {nan, kF},
                                                {0, kF},
                                                {kA, 1.5},
                                                {kA, 0.995},
                                                {kA, nan},
                                                {kA, -1.5},
                                                {std::numeric_limits<double>::infinity(), kF},
                                                {1e300, kF}})
        for (const Pair& p : {Pair{10, 20, -10, -160}, Pair{10, 5, 40, 5}, Pair{0, 0, 0, 10}})
            EXPECT_EQ(0.0,
                      Ycc::CalcGeodeticDistance(p.lat1, p.lon1, p.lat2, p.lon2, e.first, e.second))
                << e.first << " " << e.second;
}

// Beyond the flattenings of the Earth every method the driver has of its own loses metres;
// GeographicLib's exact solution answers there.
TEST(GeodeticDistance, LargeFlatteningsAreExact) {
    EXPECT_NEAR(18764375.577, Ycc::CalcGeodeticDistance(-87.9, 10, 89.8, 10, kA, 0.1), 1e-3);
    for (double f : {0.02, 0.1, 0.3, 0.9, -0.5}) {
        // Geodesic relies on a series in the flattening that loses accuracy at values this large,
        // so the reference is GeodesicExact. The negative flattening makes the polar axis 1.5
        // times the equatorial one.
        const GeographicLib::GeodesicExact exact(kA, f);
        for (const Pair& p : {Pair{-87.9, 10, 89.8, 10}, Pair{0, 0, 0, 170}, Pair{45, 0, 45, 0.5},
                              Pair{10, 20, -10, -160}, Pair{30, 0, 60, 90}}) {
            double s12;
            exact.Inverse(p.lat1, p.lon1, p.lat2, p.lon2, s12);
            EXPECT_NEAR(s12, Ycc::CalcGeodeticDistance(p.lat1, p.lon1, p.lat2, p.lon2, kA, f), 1e-6)
                << f << ": " << p.lat1 << " " << p.lon1 << " " << p.lat2 << " " << p.lon2;
        }
    }
}

TEST(GeodeticDistance, ChordDistance) {
    // Both marks share one vertical, so the chord is the height difference, 350 - 100 = 250.
    EXPECT_NEAR(250.0, Ycc::CalcMark2MarkDistance(45, 10, 100, 45, 10, 350, kA, kF), 1e-6);
    EXPECT_EQ(0.0, Ycc::CalcMark2MarkDistance(45, 10, 100, 45, 10, 100, kA, kF));
    // Antipodes through the centre on the equator: the diameter.
    EXPECT_NEAR(2 * kA, Ycc::CalcMark2MarkDistance(0, 0, 0, 0, 180, 0, kA, kF), 1e-3);
    // Pole to pole: twice the semi-minor axis.
    EXPECT_NEAR(2 * kA * (1 - kF), Ycc::CalcMark2MarkDistance(90, 0, 0, -90, 0, 0, kA, kF), 1e-3);
    const struct {
        double lat1, lon1, lat2, lon2;
    } cases[] = {{10, 10, 10.3, 10.4}, {45, 0, 50, 20}, {-30, 100, 60, -120}};
    // Heights are zero so that both ends lie on the ellipsoid, where a straight chord must be
    // shorter than the surface path.
    for (const auto& c : cases) {
        const double chord =
            Ycc::CalcMark2MarkDistance(c.lat1, c.lon1, 0, c.lat2, c.lon2, 0, kA, kF);
        const double surface = Distance(c.lat1, c.lon1, c.lat2, c.lon2);
        EXPECT_LT(chord, surface);
        // On a sphere the ratio of chord to arc falls no lower than 2 / pi, about 0.64, at
        // antipodes, so one half is a loose lower bound.
        EXPECT_GT(chord, 0.5 * surface);
    }
}

}  // namespace
