/*
 * Checks the conversion between longitude and latitude and UTM easting, northing and zone in both
 * directions. Forward results are held against a direct evaluation of the series and against
 * GeographicLib, and the inverse has to bring them back to the starting point. Other tests fix the
 * edges: zone limits, angle units, symmetry about the equator, points far from the central
 * meridian and input that is refused. Refusal tests preset the outputs, to -1 or to 7 and 8, to
 * show that nothing was written. Northings south of the equator are negative, without an offset of
 * ten million metres.
 */
#include <gtest/gtest.h>

#include <GeographicLib/TransverseMercator.hpp>
#include <cmath>
#include <limits>

#include "driver/sref/YCoordinateTransformation.h"
#include "tests/geodesy/DirectUtmSeries.h"

using CCPlugIns::YCoordinateTransformation;

namespace {

constexpr int kDegreeUnits = 2;
constexpr double kPi = 3.141592653589793;

// No conversion yields zone -1, so a zone still at -1 after a call shows that the outputs were
// left alone.
struct Utm {
    double easting = -1, northing = -1;
    int zone = -1;
};

// EXPECT_TRUE records a refusal but does not stop, so the caller then gets the -1 defaults and its
// own comparisons fail as well.
Utm Forward(double lon, double lat, int unit = kDegreeUnits) {
    Utm u;
    EXPECT_TRUE(
        YCoordinateTransformation::WGP_TO_UTM(lon, lat, unit, u.easting, u.northing, u.zone));
    return u;
}

// Points inside zones: offsets from the central meridian up to the zone edge, all latitudes of
// the UTM range, both hemispheres.
template <typename F>
void ForEachZonePoint(F&& f) {
    // Six zones, nine offsets and 42 latitudes give 2268 points. The factor 0.999 keeps the
    // outermost offsets at 2.997 degrees, just inside the zone: at exactly 3 degrees east the
    // longitude would already belong to the next zone.
    for (int zone : {1, 17, 31, 32, 45, 60})
        for (double offset = -3.0; offset <= 3.0; offset += 0.75)
            for (double lat = -80.0; lat <= 84.0; lat += 4.0)
                f(zone, 6.0 * zone - 183.0 + offset * 0.999, lat);
}

TEST(Utm, ForwardAndInverseEvaluateTheWrittenSeries) {
    ForEachZonePoint([](int zone, double lon, double lat) {
        const Utm u = Forward(lon, lat);
        // Inside the lambda a failed ASSERT leaves only this point; the loop goes on with the next
        // one.
        ASSERT_EQ(zone, u.zone);
        double e, n;
        direct::Forward(lon, lat, zone, e, n);
        EXPECT_NEAR(e, u.easting, 1e-7) << lon << " " << lat;
        EXPECT_NEAR(n, u.northing, 1e-7) << lon << " " << lat;

        double lonBack, latBack, lonDirect, latDirect;
        // Both inverses start from the same easting and northing, so the tolerance of 1e-12
        // degrees compares two evaluations of one formula and leaves the round-trip error out of
        // it.
        YCoordinateTransformation::UTM_TO_WGP(u.easting, u.northing, zone, lonBack, latBack);
        direct::Inverse(u.easting, u.northing, zone, lonDirect, latDirect);
        EXPECT_NEAR(lonDirect, lonBack, 1e-12) << lon << " " << lat;
        EXPECT_NEAR(latDirect, latBack, 1e-12) << lon << " " << lat;
    });
}

// Far from the central meridian the series fall behind; the exact projection answers there,
// and a longitude beyond the antimeridian is the meridian it names.
TEST(Utm, BeyondTheSeriesTheExactProjectionAnswers) {
    // Eastings are measured from 500000 at the central meridian, 15 degrees for zone 33. An
    // easting of -1450000 thus lies 1950 km west of it, far outside the zone's six degrees.
    const struct {
        double easting, northing;
        int zone;
        double lon, lat;
    } cases[] = {
        {0.0, -9675000.0, 33, -42.178041, -84.673962},
        {-1450000.0, -7065000.0, 33, -19.971483, -58.910326},
        {1000.0, 9300000.0, 33, -20.64365749, 82.32258991},
        {500000.0, 9997964.943, 33, 15.0, 90.0},  // the pole
    };
    for (const auto& c : cases) {
        double lon = 0, lat = 0;
        ASSERT_TRUE(YCoordinateTransformation::UTM_TO_WGP(c.easting, c.northing, c.zone, lon, lat))
            << c.easting << " " << c.northing;
        EXPECT_NEAR(c.lat, lat, 1e-6) << c.easting << " " << c.northing;
        // At the pole every longitude names the same point, so only the latitude is compared
        // there.
        if (c.lat != 90.0) {
            EXPECT_NEAR(c.lon, lon, 1e-6) << c.easting << " " << c.northing;
        }
    }

    // Beyond zone 60 the longitude comes back across the antimeridian.
    double lon, lat;
    // Zone 60 has its central meridian at 177 degrees, and this point lies 1500 km east of it. The
    // longitude passes 180 and has to come back wrapped to a value just above -180.
    ASSERT_TRUE(YCoordinateTransformation::UTM_TO_WGP(2000000.0, 1000000.0, 60, lon, lat));
    EXPECT_GT(lon, -180.0);
    EXPECT_LT(lon, -160.0);

    // The same meridian one turn either way gives the same position.
    for (double lat2 : {-62.0, 0.5, 47.0}) {
        // 15.3 degrees lies in zone 33; with a turn added or taken away it becomes 375.3 or
        // -344.7. The tolerance leaves room for the rounding of these sums.
        const Utm u = Forward(15.3, lat2);
        for (double turn : {-360.0, 360.0}) {
            const Utm v = Forward(15.3 + turn, lat2);
            EXPECT_EQ(u.zone, v.zone);
            EXPECT_NEAR(u.easting, v.easting, 1e-6);
            EXPECT_NEAR(u.northing, v.northing, 1e-6);
        }
    }
}

TEST(Utm, AgreesWithGeographicLibInsideAZoneAndRoundTrips) {
    const GeographicLib::TransverseMercator& tm = GeographicLib::TransverseMercator::UTM();
    ForEachZonePoint([&](int zone, double lon, double lat) {
        double x, y;
        // GeographicLib takes the central meridian first and returns x without the false easting,
        // hence the 500000 added below. Its y is negative in the south, as the northing here is,
        // and needs no correction.
        tm.Forward(6.0 * zone - 183.0, lat, lon, x, y);
        const Utm u = Forward(lon, lat);
        EXPECT_NEAR(x + 500000.0, u.easting, 1e-4) << lon << " " << lat;
        EXPECT_NEAR(y, u.northing, 1e-4) << lon << " " << lat;

        double lonBack, latBack;
        EXPECT_TRUE(
            YCoordinateTransformation::UTM_TO_WGP(u.easting, u.northing, u.zone, lonBack, latBack));
        // 1e-9 degrees is about 0.1 mm.
        EXPECT_NEAR(lon, lonBack, 1e-9) << lon << " " << lat;
        EXPECT_NEAR(lat, latBack, 1e-9) << lon << " " << lat;
    });
}

TEST(Utm, ZoneFromLongitudeWithoutSpecialZones) {
    // The zone is the whole part of (lon + 180) / 6 + 1, once the longitude is brought within half
    // a turn. For example, -186 becomes 174, and 354 / 6 + 1 gives 60. The latitudes 60 and 78 lie
    // where the standard grid widens some zones; here they must change nothing.
    const struct {
        double lon, lat;
        int zone;
    } cases[] = {
        {180.0, 0.0, 60},                        // 61 limited to 60
        {-180.0, 0.0, 1},   {-186.0, 10.0, 60},  // 174 degrees east
        {-0.5, 0.0, 30},                         // truncation toward zero of 30.9
        {0.0, 0.0, 31},     {5.0, 60.0, 31},     // no 32V widening
        {10.0, 78.0, 32},                        // no Svalbard zones
        {360.0, 15.04, 31}, {-359.0, 0.0, 31},  {540.0, 0.0, 60}, {-540.0, 0.0, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.zone, Forward(c.lon, c.lat).zone) << c.lon;
    // Longitudes are accepted up to one and a half turns either way: 540 passes above, while
    // 540.0001 is refused.
    for (double lon : {540.0001, -540.0001, 1000.0, 10000.0, -1e300}) {
        Utm u;
        EXPECT_FALSE(
            YCoordinateTransformation::WGP_TO_UTM(lon, 0.0, 2, u.easting, u.northing, u.zone));
        EXPECT_EQ(-1, u.zone);
    }
}

TEST(Utm, CentralMeridianEquatorAndHemispheres) {
    // On the central meridian the easting must be exactly 500000, so this compares without a
    // tolerance.
    for (int zone = 1; zone <= 60; ++zone)
        EXPECT_EQ(500000.0, Forward(6.0 * zone - 183.0, 47.3).easting) << zone;
    EXPECT_EQ(0.0, Forward(15.0, 0.0).northing);
    EXPECT_EQ(0.0, Forward(17.8, 0.0).northing);

    const Utm north = Forward(16.2, 33.5);
    // Mirroring the latitude must negate the northing and leave the easting as it is, down to the
    // last bit.
    const Utm south = Forward(16.2, -33.5);
    EXPECT_EQ(north.easting, south.easting);
    EXPECT_EQ(-north.northing, south.northing);
    EXPECT_GT(north.northing, 0.0);

    double lon, lat;
    YCoordinateTransformation::UTM_TO_WGP(510000.0, 0.0, 33, lon, lat);
    // Negative zero compares equal to 0.0, so the sign has to be checked separately.
    EXPECT_EQ(0.0, lat);
    EXPECT_TRUE(std::signbit(lat));  // northing 0 takes the southern branch
    double lonN, latN, lonS, latS;
    YCoordinateTransformation::UTM_TO_WGP(432100.0, 4500000.0, 33, lonN, latN);
    YCoordinateTransformation::UTM_TO_WGP(432100.0, -4500000.0, 33, lonS, latS);
    EXPECT_EQ(-latN, latS);
    EXPECT_EQ(lonN, lonS);
}

TEST(Utm, InverseRefusesZonesOutsideOneToSixty) {
    // The last two values are the largest and smallest int, which would overflow in careless zone
    // arithmetic. The smallest is written as a difference because its digits alone do not fit an
    // int.
    for (int zone : {0, -1, 61, 70, 2147483647, -2147483647 - 1}) {
        double lon = 7, lat = 8;
        EXPECT_FALSE(YCoordinateTransformation::UTM_TO_WGP(500000.0, 1000.0, zone, lon, lat));
        EXPECT_EQ(7, lon);
        EXPECT_EQ(8, lat);
    }
}

TEST(Utm, AngleUnits) {
    const Utm degrees = Forward(-73.5083333333333333, 45.5083333333333333);
    const Utm radians =
        Forward(-73.5083333333333333 / 180 * kPi, 45.5083333333333333 / 180 * kPi, 1);
    // Unit 3 packs degrees, minutes and seconds into the decimals: 73.3030 is 73 degrees 30
    // minutes 30 seconds, or 73.508333 degrees.
    const Utm packed = Forward(-73.3030, 45.3030, 3);
    for (const Utm& u : {radians, packed}) {
        EXPECT_EQ(degrees.zone, u.zone);
        EXPECT_NEAR(degrees.easting, u.easting, 1e-6);
        EXPECT_NEAR(degrees.northing, u.northing, 1e-6);
    }

    // A unit code outside 1...3, and a packed value that does not split into whole degrees,
    // write nothing.
    for (int unit : {0, 4, -1}) {
        Utm u;
        EXPECT_FALSE(
            YCoordinateTransformation::WGP_TO_UTM(10, 10, unit, u.easting, u.northing, u.zone));
        EXPECT_EQ(-1, u.zone);
        EXPECT_EQ(-1, u.easting);
    }
    // The value 1e300 is finite, but its degrees fit no integer type, so it must be refused before
    // any split into whole degrees.
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), 1e300,
                       -std::numeric_limits<double>::infinity()}) {
        Utm u;
        EXPECT_FALSE(
            YCoordinateTransformation::WGP_TO_UTM(bad, 10, 3, u.easting, u.northing, u.zone));
        EXPECT_FALSE(
            YCoordinateTransformation::WGP_TO_UTM(10, bad, 3, u.easting, u.northing, u.zone));
        EXPECT_EQ(-1, u.zone);
    }
}

TEST(Utm, DegreesMinutesSeconds) {
    // One negative part makes the whole angle negative, while the sizes of the parts add up. So
    // 10, 30, -36 gives -(10 + 0.5 + 0.01) = -10.51. The last case is the smallest int, whose
    // absolute value does not fit an int.
    const struct {
        int d, m;
        double s, degrees;
    } cases[] = {
        {45, 30, 30.0, 45.50833333333333},
        {-73, -30, -30.0, -73.50833333333333},
        {-73, 30, 30.0, -73.50833333333333},
        {0, -30, 0.0, -0.5},
        {10, 30, -36.0, -10.51},
        {0, 0, 0.0, 0.0},
        {-2147483647 - 1, 0, 0.0, -2147483648.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.degrees, YCoordinateTransformation::DMS_TO_DEG(c.d, c.m, c.s), 1e-12)
            << c.d << " " << c.m << " " << c.s;
}

// Not-a-number, infinities and latitudes beyond the poles have no UTM position, and the
// inverse series gives no point beyond them: both refuse, writing nothing.
TEST(Utm, NonFiniteAndOffTheGlobeAreFailures) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double v : {nan, inf, -inf}) {
        for (int unit : {1, 2, 3}) {
            Utm u;
            EXPECT_FALSE(YCoordinateTransformation::WGP_TO_UTM(v, 10.0, unit, u.easting, u.northing,
                                                               u.zone));
            EXPECT_FALSE(YCoordinateTransformation::WGP_TO_UTM(10.0, v, unit, u.easting, u.northing,
                                                               u.zone));
            EXPECT_EQ(-1, u.zone);
            EXPECT_EQ(-1, u.easting);
        }
        double lon = 7, lat = 8;
        EXPECT_FALSE(YCoordinateTransformation::UTM_TO_WGP(v, 1000.0, 31, lon, lat));
        EXPECT_FALSE(YCoordinateTransformation::UTM_TO_WGP(500000.0, v, 31, lon, lat));
        EXPECT_EQ(7, lon);
        EXPECT_EQ(8, lat);
    }
    Utm u;
    EXPECT_FALSE(
        YCoordinateTransformation::WGP_TO_UTM(10.0, 90.0001, 2, u.easting, u.northing, u.zone));
    // Half of pi is about 1.570796, so -1.5708 radians lies just beyond the south pole.
    EXPECT_FALSE(
        YCoordinateTransformation::WGP_TO_UTM(0.1, -1.5708, 1, u.easting, u.northing, u.zone));
    EXPECT_FALSE(
        YCoordinateTransformation::WGP_TO_UTM(1e300, 10.0, 2, u.easting, u.northing, u.zone));
    EXPECT_EQ(-1, u.zone);
    // The pole itself is still accepted. The refusals must come before this call, as it overwrites
    // the -1 they are checked against.
    EXPECT_TRUE(
        YCoordinateTransformation::WGP_TO_UTM(10.0, 90.0, 2, u.easting, u.northing, u.zone));
    // Packed, -89.3 means 89 degrees 30 minutes south, which is within range.
    EXPECT_TRUE(
        YCoordinateTransformation::WGP_TO_UTM(10.0, -89.3, 3, u.easting, u.northing, u.zone));

    // Beyond the image of the globe there is no point: past the poles' northing on the far
    // side, or east and west of the image's edge.
    const struct {
        // The pole has the northing 9997964.943, and twice that is 19995929.886, so 19995930 is
        // just past the far end of the meridian.
        double easting, northing;
    } offTheGlobe[] = {{500000.0, 19995930.0}, {500000.0, -2e7}, {26.5e6, 1000.0},
                       {-19.5e6, 1000.0},      {1e200, 1000.0},  {500000.0, -1e300},
                       {19.0e6 + 500000, 10.0}};
    for (const auto& c : offTheGlobe) {
        double lon = 7, lat = 8;
        EXPECT_FALSE(YCoordinateTransformation::UTM_TO_WGP(c.easting, c.northing, 31, lon, lat))
            << c.easting << " " << c.northing;
        EXPECT_EQ(7, lon);
        EXPECT_EQ(8, lat);
    }
}

}  // namespace
