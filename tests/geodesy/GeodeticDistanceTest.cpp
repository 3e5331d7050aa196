#include <gtest/gtest.h>

#include <GeographicLib/Geodesic.hpp>
#include <cmath>
#include <limits>
#include <random>

#include "driver/Ycc.h"

using CCPlugIns::Ycc;

namespace {

constexpr double kA = 6378137.0;
constexpr double kF = 1.0 / 298.257223563;

double Distance(double lat1, double lon1, double lat2, double lon2)
{
    return Ycc::CalcGeodeticDistance(lat1, lon1, lat2, lon2, kA, kF);
}

TEST(GeodeticDistance, MeridianAndParallelCases)
{
    EXPECT_NEAR(10001965.729, Distance(0, 10, 90, 10), 1e-3);
    EXPECT_NEAR(111319.491, Distance(0, 10, 0, 11), 1e-3);
    EXPECT_NEAR(2 * 10001965.729, Distance(-90, 0, 90, 0), 1e-3);
    // Signed: from north to south the meridian arc is negative.
    EXPECT_NEAR(-Distance(10, 5, 40, 5), Distance(40, 5, 10, 5), 1e-6);

    // Along a parallel the shorter way round.
    EXPECT_NEAR(Distance(35, -175, 35, 175), Distance(35, 0, 35, 10), 1e-6);
    EXPECT_NEAR(Distance(35, 175, 35, -175), Distance(35, 0, 35, 10), 1e-6);
    EXPECT_NEAR(Distance(35, -180, 35, 180), 0.0, 1e-9);

    // Meridian arcs from GeographicLib along the same meridian.
    const GeographicLib::Geodesic& g = GeographicLib::Geodesic::WGS84();
    for (double lat1 : {-80.0, -30.0, 0.0, 12.5}) {
        for (double lat2 : {-60.0, 1.0, 45.0, 89.0}) {
            double s12;
            g.Inverse(lat1, 20, lat2, 20, s12);
            EXPECT_NEAR(s12, std::fabs(Distance(lat1, 20, lat2, 20)), 1e-3) << lat1 << " " << lat2;
        }
    }
}

TEST(GeodeticDistance, InvalidAndIdenticalPointsGiveZero)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double lat1, lon1, lat2, lon2;
    } cases[] = {
        {90.0000001, 0, 10, 10}, {10, 10, -90.0000001, 0}, {0, -180.5, 10, 10},
        {10, 10, 0, 180.0001},   {nan, 0, 10, 10},         {10, nan, 10, 10},
        {10, 10, nan, 0},        {10, 10, 0, nan},         {12.25, 33.5, 12.25, 33.5},
        {std::numeric_limits<double>::infinity(), 0, 1, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(0.0, Distance(c.lat1, c.lon1, c.lat2, c.lon2))
            << c.lat1 << " " << c.lon1 << " " << c.lat2 << " " << c.lon2;
    // The limits themselves are valid.
    EXPECT_GT(Distance(90, 180, -90, -180), 2e7);
}

TEST(GeodeticDistance, GeneralCaseAgreesWithGeographicLib)
{
    const GeographicLib::Geodesic& g = GeographicLib::Geodesic::WGS84();
    std::mt19937 random(12345);
    const auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    int compared = 0;
    while (compared < 2000) {
        const double lat1 = uniform(-89.5, 89.5), lon1 = uniform(-180, 180);
        const double lat2 = uniform(-89.5, 89.5), lon2 = uniform(-180, 180);
        double dLon = std::fabs(lon1 - lon2);
        if (dLon > 180)
            dLon = 360 - dLon;
        if (dLon > 160 && std::fabs(lat1 + lat2) < 20)
            continue;  // nearly antipodal
        if (lat1 == lat2 || lon1 == lon2)
            continue;  // the parallel and meridian cases
        double s12;
        g.Inverse(lat1, lon1, lat2, lon2, s12);
        EXPECT_NEAR(s12, Distance(lat1, lon1, lat2, lon2), 1e-3)
            << lat1 << " " << lon1 << " " << lat2 << " " << lon2;
        ++compared;
    }
    // From a pole: measured from that pole, not the opposite one.
    for (double pole : {90.0, -90.0}) {
        for (double lat2 : {-45.0, 0.5, 45.0}) {
            double s12;
            g.Inverse(pole, 0, lat2, 10, s12);
            EXPECT_NEAR(s12, Distance(pole, 0, lat2, 10), 1e-3) << pole << " " << lat2;
        }
    }
    // Short distances, such as one arc-second.
    for (double lat : {0.5, 45.0, 80.0}) {
        double s12;
        const double arcSecond = 1.0 / 3600.0;
        g.Inverse(lat, 10, lat + arcSecond, 10 + arcSecond, s12);
        EXPECT_NEAR(s12, Distance(lat, 10, lat + arcSecond, 10 + arcSecond), 1e-6);
    }
}

TEST(GeodeticDistance, NearlyAntipodalPointsStayFinite)
{
    const GeographicLib::Geodesic& g = GeographicLib::Geodesic::WGS84();
    const struct {
        double lat1, lon1, lat2, lon2;
    } cases[] = {
        {10, 0, -10, 180},         {0.5, 0, -0.5, 179.7}, {0.1, 0, -0.1, 179.99},
        {30, 0, -30.0001, 179.999}, {89, 0, -89, 180},     {1e-9, 0, -1e-9, 180},
        {0.01, -90, -0.02, 89.95},
    };
    for (const auto& c : cases) {
        const double d = Distance(c.lat1, c.lon1, c.lat2, c.lon2);
        double s12;
        g.Inverse(c.lat1, c.lon1, c.lat2, c.lon2, s12);
        EXPECT_TRUE(std::isfinite(d)) << c.lat1 << " " << c.lon2;
        // Where the iteration does not settle the last pass is kept: close, not exact.
        EXPECT_NEAR(s12, d, 0.01 * s12) << c.lat1 << " " << c.lon2;
    }
}

TEST(GeodeticDistance, ChordDistance)
{
    EXPECT_NEAR(250.0, Ycc::CalcMark2MarkDistance(45, 10, 100, 45, 10, 350, kA, kF), 1e-6);
    EXPECT_EQ(0.0, Ycc::CalcMark2MarkDistance(45, 10, 100, 45, 10, 100, kA, kF));
    // Antipodes through the centre on the equator: the diameter.
    EXPECT_NEAR(2 * kA, Ycc::CalcMark2MarkDistance(0, 0, 0, 0, 180, 0, kA, kF), 1e-3);
    // Pole to pole: twice the semi-minor axis.
    EXPECT_NEAR(2 * kA * (1 - kF), Ycc::CalcMark2MarkDistance(90, 0, 0, -90, 0, 0, kA, kF),
                1e-3);
    const struct {
        double lat1, lon1, lat2, lon2;
    } cases[] = {{10, 10, 10.3, 10.4}, {45, 0, 50, 20}, {-30, 100, 60, -120}};
    for (const auto& c : cases) {
        const double chord = Ycc::CalcMark2MarkDistance(c.lat1, c.lon1, 0, c.lat2, c.lon2, 0, kA, kF);
        const double surface = Distance(c.lat1, c.lon1, c.lat2, c.lon2);
        EXPECT_LT(chord, surface);
        EXPECT_GT(chord, 0.5 * surface);
    }
}

}  // namespace
