#include <gtest/gtest.h>

#include <GeographicLib/MGRS.hpp>
#include <GeographicLib/UTMUPS.hpp>
#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "driver/geodesy/MgrsGrid.h"
#include "driver/sref/YCoordinateTransformation.h"
#include "tests/geodesy/DirectUtmSeries.h"

using CCPlugIns::YCoordinateTransformation;
namespace mgrs = CCPlugIns::mgrs;

namespace {

constexpr double kDeg = 3.141592653589793 / 180.0;

std::string FromUtm(double easting, double northing, int zone)
{
    YString ref("untouched");
    if (!YCoordinateTransformation::UTM_TO_MGRS(easting, northing, zone, ref)) {
        EXPECT_STREQ("untouched", ref.c_str());
    }
    return ref.c_str();
}

std::string FromGeographic(double lon, double lat)
{
    YString ref("untouched");
    if (!YCoordinateTransformation::WGP_TO_MGRS(lon, lat, ref)) {
        EXPECT_STREQ("untouched", ref.c_str());
    }
    return ref.c_str();
}

struct Parsed {
    bool ok = false;
    double easting = -1, northing = -1;
    int zone = -1, rejected = -1;
};

Parsed Parse(const char* ref)
{
    Parsed p;
    p.ok = YCoordinateTransformation::MGRS_TO_UTM(YString(ref), p.easting, p.northing, p.zone,
                                                  p.rejected);
    return p;
}

// Outside the Norway and Svalbard zone exceptions, which the driver does not make.
bool InNorwayOrSvalbard(double lon, double lat)
{
    return lat >= 56.0 && lon >= 0.0 && lon < 42.0;
}

TEST(Mgrs, AgreesWithGeographicLibAtOneMetre)
{
    int compared = 0;
    // Kept off the band edges, where the 1e-12 allowance of the band choice may pick the
    // band above for a latitude that comes back from UTM a few 1e-14 degrees low.
    for (int i = 0; i < 50; ++i) {
        const double lat = -79.3 + 3.3 * i;
        if (std::fabs(std::remainder(lat, 8.0)) < 1e-6)
            continue;
        for (int j = 0; j < 47; ++j) {
            const double lon = -179.6 + 7.7 * j;
            if (InNorwayOrSvalbard(lon, lat))
                continue;
            const std::string ours = FromGeographic(lon, lat);
            ASSERT_EQ(15u, ours.size()) << lon << " " << lat;

            int zone;
            bool northp;
            double x, y;
            GeographicLib::UTMUPS::Forward(lat, lon, zone, northp, x, y);
            std::string theirs;
            GeographicLib::MGRS::Forward(zone, northp, x, y, lat, 5, theirs);
            EXPECT_EQ(theirs.substr(0, 3), ours.substr(0, 3)) << lon << " " << lat;

            // Rounding (here) and truncation (there) may differ by a metre, which can also
            // change the square letters; compare the grid positions.
            int zoneBack, prec;
            bool northBack;
            double xOurs, yOurs, xTheirs, yTheirs;
            GeographicLib::MGRS::Reverse(ours, zoneBack, northBack, xOurs, yOurs, prec, false);
            EXPECT_EQ(zone, zoneBack);
            EXPECT_EQ(northp, northBack);
            GeographicLib::MGRS::Reverse(theirs, zoneBack, northBack, xTheirs, yTheirs, prec,
                                         false);
            EXPECT_LE(std::fabs(xOurs - xTheirs), 1.0) << ours << " " << theirs;
            EXPECT_LE(std::fabs(yOurs - yTheirs), 1.0) << ours << " " << theirs;
            ++compared;
        }
    }
    EXPECT_GT(compared, 1000);
}

// Every zone, both hemispheres, latitudes away from the band edges: the parser gives back the
// rounded UTM position, and the geographic round trip lands on it.
TEST(Mgrs, RoundTripsThroughEveryZone)
{
    for (int zone = 1; zone <= 60; ++zone) {
        for (double lat = -77.0; lat < 84.0; lat += 8.0 * 1.37) {
            for (double offset : {-2.7, 0.4, 2.9}) {
                const double lon = 6.0 * zone - 183.0 + offset;
                // The generator makes no Svalbard exception; the parser rejects these.
                if (lat >= 72.0 && (zone == 32 || zone == 34 || zone == 36))
                    continue;
                double e, n;
                int z;
                YCoordinateTransformation::WGP_TO_UTM(lon, lat, 2, e, n, z);
                const std::string ref = FromGeographic(lon, lat);
                const Parsed p = Parse(ref.c_str());
                ASSERT_TRUE(p.ok) << ref;
                EXPECT_EQ(0, p.rejected);
                EXPECT_EQ(zone, p.zone) << ref;
                EXPECT_LE(std::fabs(p.easting - e), 0.5) << ref;
                EXPECT_LE(std::fabs(p.northing - n), 0.5) << ref << " " << n;

                double lonBack, latBack, lonUtm, latUtm;
                ASSERT_TRUE(YCoordinateTransformation::MGRS_TO_WGP(YString(ref.c_str()),
                                                                   lonBack, latBack));
                YCoordinateTransformation::UTM_TO_WGP(p.easting, p.northing, p.zone, lonUtm,
                                                      latUtm);
                EXPECT_EQ(lonUtm, lonBack);
                EXPECT_EQ(latUtm, latBack);
                EXPECT_NEAR(lat, latBack, 1e-5) << ref;
            }
        }
    }
}

TEST(Mgrs, GeneratorEdgeCases)
{
    const struct {
        double easting, northing;
        int zone;
        const char* ref;
    } cases[] = {
        // Half metres round to even.
        {500002.5, 4000003.5, 33, "33SWA0000200004"},
        {500003.5, 4000002.5, 33, "33SWA0000400002"},
        // Just south of the equator the grid northing rounds to 10 000 000, which takes the
        // row letter of 9 999 999.
        {500000.0, -0.3, 31, "31MEV0000000000"},
        {500000.0, -1.0, 31, "31MEV0000099999"},
        {500000.0, 1.0, 5, "05NNA0000000001"},
        // Zone 0 is written without digits.
        {500000.0, 1.0, 0, "NWF0000000001"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.ref, FromUtm(c.easting, c.northing, c.zone)) << c.ref;

    // 31V ends on its central meridian: 500 000 takes the column of 499 999.
    const auto atLatitude = [](double lat, double easting) {
        double e, n;
        int zone;
        YCoordinateTransformation::WGP_TO_UTM(3.0, lat, 2, e, n, zone);
        return FromUtm(easting, std::round(n), zone);
    };
    const std::string onMeridian = atLatitude(60.0, 500000.0);
    const std::string west = atLatitude(60.0, 499999.0);
    ASSERT_EQ(15u, onMeridian.size());
    EXPECT_EQ("31VD", onMeridian.substr(0, 4));
    EXPECT_EQ(west.substr(0, 5), onMeridian.substr(0, 5));
    EXPECT_EQ("00000", onMeridian.substr(5, 5));
    EXPECT_EQ("31UE", atLatitude(52.0, 500000.0).substr(0, 4));
}

// On a central meridian the latitude comes back from UTM exactly, so the band limits can be
// met exactly.
TEST(Mgrs, LatitudeBands)
{
    const struct {
        double lat;
        char band;  // 0: outside the bands
    } cases[] = {
        {72.0, 'X'}, {71.999, 'W'}, {84.49, 'X'}, {84.5, 0},   {84.6, 0},  {90.0, 0},
        {-80.2, 'C'}, {-80.0, 'C'}, {-80.49, 'C'}, {-80.5, 0}, {-81.0, 0}, {-90.0, 0},
        {0.0, 'N'},  {-0.001, 'M'}, {8.0, 'P'},   {55.9, 'U'}, {56.1, 'V'},
    };
    for (const auto& c : cases) {
        const std::string ref = FromGeographic(-75.0, c.lat);
        if (c.band == 0)
            EXPECT_EQ("untouched", ref) << c.lat;
        else
            EXPECT_EQ(c.band, ref.at(2)) << c.lat << " " << ref;
    }
}

// The band letter of a latitude in degrees as the generator's rule is written, 0 outside the
// bands.
char WrittenBand(double latDeg)
{
    const double phi = latDeg / 180.0 * 3.141592653589793;
    const double deg = phi * 57.29577951308232;
    if (deg >= 72.0 && deg < 84.5)
        return 'X';
    if (!(deg > -80.5 && deg < 72.0))
        return 0;
    int index = static_cast<int>((phi + 1.3962634015954636) / 0.13962634015954636 + 1e-12);
    index = index < 0 ? 0 : index > 19 ? 19 : index;
    return "CDEFGHJKLMNPQRSTUVWX"[index];
}

// Around every band edge, on and off the central meridian, the band is that of the latitude
// of the written inverse series. The northings are measured from the one where that latitude
// crosses the edge; the smallest steps (5e-7 m is about 5e-12 degrees) fall inside the 1e-12
// shift of the written rule.
TEST(Mgrs, BandAtEveryEdgeFollowsTheWrittenInverse)
{
    std::vector<double> edges = {-80.5, 84.5};
    for (int k = 0; k <= 19; ++k)
        edges.push_back(-80.0 + 8.0 * k);
    const int zone = 33;
    const auto directLatitude = [&](double easting, double northing) {
        double lon, lat;
        direct::Inverse(easting, northing, zone, lon, lat);
        return lat;
    };
    for (const double edge : edges) {
        for (const double lonOffset : {0.0, -1.9, 2.6}) {
            double easting, northing;
            int z;
            YCoordinateTransformation::WGP_TO_UTM(15.0 + lonOffset, edge, 2, easting, northing,
                                                  z);
            // The northing where the written latitude reaches the edge.
            double below = northing - 100.0, above = northing + 100.0;
            for (int i = 0; i < 80; ++i) {
                const double middle = 0.5 * (below + above);
                (directLatitude(easting, middle) < edge ? below : above) = middle;
            }
            std::string seen;
            for (const double step : {-1.0, -1e-3, -1e-5, -5e-7, -1e-7, 1e-7, 1e-5, 1e-3, 1.0}) {
                const double n = above + step;
                const char band = WrittenBand(directLatitude(easting, n));
                const std::string ref = FromUtm(easting, n, zone);
                if (band == 0) {
                    EXPECT_EQ("untouched", ref) << edge << " " << lonOffset << " " << step;
                } else {
                    ASSERT_EQ(15u, ref.size()) << edge << " " << lonOffset << " " << step;
                    EXPECT_EQ(band, ref[2]) << edge << " " << lonOffset << " " << step;
                }
                seen += band ? band : '-';
            }
            // The steps straddle the edge (-80 degrees lies inside band C, which also takes
            // the half degree below it).
            if (edge != -80.0) {
                EXPECT_NE(seen.front(), seen.back()) << edge << " " << lonOffset << " " << seen;
            }
        }
    }
}

TEST(Mgrs, GeneratorRejectsWhatAReferenceCannotHold)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double easting, northing;
        int zone;
    } cases[] = {
        {500000.0, 4000000.0, -1},   // no column set for a negative zone
        {500000.0, 4000000.0, -31},
        {500000.0, 4000000.0, 100},  // more than two zone digits
        {950000.0, 4000000.0, 33},   // column beyond Z
        {-5.0, 4000000.0, 31},       // column before A
        {-5.0, 4000000.0, 32},       // negative offset into the square
        {1e300, 4000000.0, 33},
        {nan, 4000000.0, 33},
        {500000.0, nan, 33},
        {inf, 4000000.0, 33},
        {500000.0, -inf, 33},
        {500000.0, 9.5e6, 33},  // beyond the bands
    };
    for (const auto& c : cases)
        EXPECT_EQ("untouched", FromUtm(c.easting, c.northing, c.zone))
            << c.easting << " " << c.northing << " " << c.zone;
    EXPECT_EQ("untouched", FromGeographic(nan, 10.0));
    EXPECT_EQ("untouched", FromGeographic(10.0, nan));
}

TEST(Mgrs, ParserRejectsMissingSvalbardZones)
{
    for (const char* ref : {"32XMH1234567890", "34xeh1234567890", "36XVA0000000000"}) {
        Parsed p = Parse(ref);
        EXPECT_FALSE(p.ok) << ref;
        EXPECT_EQ(1, p.rejected);
        EXPECT_EQ(0.0, p.easting);
        EXPECT_EQ(0.0, p.northing);
        double lon = 7, lat = 8;
        EXPECT_FALSE(YCoordinateTransformation::MGRS_TO_WGP(YString(ref), lon, lat));
        EXPECT_EQ(7, lon);
        EXPECT_EQ(8, lat);
    }
    EXPECT_TRUE(Parse("33XVG1234567890").ok);
    EXPECT_TRUE(Parse("32WMH1234567890").ok);
}

TEST(Mgrs, ParserAcceptsLowerCaseAndKeepsTheLocale)
{
    const std::string localeBefore = std::setlocale(LC_ALL, nullptr);
    const Parsed upper = Parse("33TWN1234567890");
    const Parsed lower = Parse("33twn1234567890");
    EXPECT_EQ(localeBefore, std::setlocale(LC_ALL, nullptr));
    ASSERT_TRUE(upper.ok);
    ASSERT_TRUE(lower.ok);
    EXPECT_EQ(upper.easting, lower.easting);
    EXPECT_EQ(upper.northing, lower.northing);
    EXPECT_EQ(512345.0, upper.easting);  // W: the fifth column of S...Z
    EXPECT_EQ(33, upper.zone);
}

// Short, empty, over-long and non-ASCII references are read within their bounds (the address
// sanitizer checks that); the parser stays finite on whatever arithmetic they lead to.
TEST(Mgrs, ParserReadsHostileTextWithinBounds)
{
    const char* tooShort[] = {"", "3", "31", "31U", "31UD", "\xc3\xa9", "-21"};
    for (const char* ref : tooShort) {
        const Parsed p = Parse(ref);
        EXPECT_FALSE(p.ok) << ref;
        EXPECT_EQ(1, p.rejected);
    }
    const char* converted[] = {
        "31UDQ",
        "31UDQ1",
        "31UDQ12345",
        "31UDQ123456",
        "31UDQ1234567890123456789",
        "31UDQ-1234+1234",
        "31UDQ     99999",
        "9999999999999999999999UDQ",
        "-2147483648",
        "-2147483648UDQ1234512345",
        "-1UDQ1234512345",
        ("00\xff\xfe\x80" "1234512345"),  // split so the hex escape ends before the digits
        "31\xc3\xa9Q1234512345",
        "31IOI1234512345",
        "31YZZ1234512345",
        "31@@@1234512345",
        "  31UDQ12345123",
    };
    for (const char* ref : converted) {
        const Parsed p = Parse(ref);
        EXPECT_TRUE(p.ok) << ref;
        EXPECT_TRUE(std::isfinite(p.easting)) << ref;
        EXPECT_TRUE(std::isfinite(p.northing)) << ref;
        EXPECT_GE(p.zone, 1);
        EXPECT_LE(p.zone, 60);
    }
    // The digits are read as far as they go.
    EXPECT_EQ(Parse("31UDQ12").easting + 12345 - 12, Parse("31UDQ12345").easting);
    // A one-digit zone puts the band letter in the wrong place; it is read as it stands.
    EXPECT_EQ(5, Parse("5QKB1234512345").zone);
}

TEST(MgrsGrid, SignAndRounding)
{
    EXPECT_EQ(1, mgrs::Sign(2.0));
    EXPECT_EQ(-1, mgrs::Sign(-0.1));
    EXPECT_EQ(0, mgrs::Sign(0.0));
    EXPECT_EQ(0, mgrs::Sign(std::numeric_limits<double>::quiet_NaN()));
    const struct {
        double x, even, away;
    } cases[] = {
        {2.5, 2, 3}, {3.5, 4, 4}, {2.4, 2, 2}, {2.6, 3, 3}, {-2.5, -2, -3}, {-2.6, -2, -3},
        {0.5, 0, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.even, mgrs::RoundHalfEven(c.x)) << c.x;
        EXPECT_EQ(c.away, mgrs::RoundHalfAway(c.x)) << c.x;
    }
}

TEST(MgrsGrid, ColumnSets)
{
    const struct {
        int zone, first, last;
        double offset;
    } cases[] = {
        {1, 1, 8, 0},   {2, 10, 18, 1.5e6}, {3, 19, 26, 0},      {4, 1, 8, 1.5e6},
        {5, 10, 18, 0}, {6, 19, 26, 1.5e6}, {0, 19, 26, 1.5e6},  {-1, 10, 18, 0},
        {61, 1, 8, 0},  {60, 19, 26, 1.5e6}, {-2147483647 - 1, 1, 8, 1.5e6},
    };
    for (const auto& c : cases) {
        int first = 0, last = 0;
        double offset = -1;
        mgrs::ColumnSet(c.zone, first, last, offset);
        EXPECT_EQ(c.first, first) << c.zone;
        EXPECT_EQ(c.last, last) << c.zone;
        EXPECT_EQ(c.offset, offset) << c.zone;
    }
}

TEST(MgrsGrid, BandLimits)
{
    const struct {
        double latDeg;
        int zone, bandIn, band;
        double south, north, west, east;  // degrees
    } cases[] = {
        {0.0, 33, 0, 14, 0, 8, 12, 18},
        {-80.2, 1, 0, 3, -80, -72, -180, -174},
        {45.0, 31, 0, 20, 40, 48, 0, 6},
        {72.5, 33, 0, 24, 72, 84, 9, 21},
        {90.0, 35, 0, 24, 72, 84, 21, 33},
        {0.0, 31, 22, 22, 56, 64, 0, 3},   // band given: the latitude is not used
        {0.0, 32, 22, 22, 56, 64, 3, 12},
        {0.0, 31, 24, 24, 72, 84, 0, 9},
        {0.0, 37, 24, 24, 72, 84, 33, 42},
        {0.0, 38, 24, 24, 72, 84, 42, 48},
        {0.0, 31, 21, 21, 48, 56, 0, 6},
    };
    for (const auto& c : cases) {
        int band = c.bandIn;
        double south, north, east, west;
        mgrs::BandLimits(c.latDeg * kDeg, c.zone, band, south, north, east, west);
        EXPECT_EQ(c.band, band) << c.latDeg << " " << c.zone;
        EXPECT_NEAR(c.south, south / kDeg, 1e-9) << c.latDeg << " " << c.zone;
        EXPECT_NEAR(c.north, north / kDeg, 1e-9) << c.latDeg << " " << c.zone;
        EXPECT_NEAR(c.west, west / kDeg, 1e-9) << c.latDeg << " " << c.zone;
        EXPECT_NEAR(c.east, east / kDeg, 1e-9) << c.latDeg << " " << c.zone;
    }
    int band = 0;
    double south, north, east, west;
    mgrs::BandLimits(std::numeric_limits<double>::quiet_NaN(), 31, band, south, north, east, west);
    EXPECT_EQ(0, band);
}

// The older generator gives the same references for whole-metre positions inside the bands.
TEST(MgrsGrid, LegacyReferenceMatchesTheGenerator)
{
    for (double lat = -79.0; lat < 84.0; lat += 6.1) {
        for (double lon = -177.0; lon < 180.0; lon += 13.3) {
            double e, n;
            int zone;
            YCoordinateTransformation::WGP_TO_UTM(lon, lat, 2, e, n, zone);
            e = std::floor(e) + 0.25;
            n = std::floor(n) + 0.25;
            double lonBack, latBack;
            YCoordinateTransformation::UTM_TO_WGP(e, n, zone, lonBack, latBack);
            YString legacy;
            ASSERT_TRUE(mgrs::LegacyReference(latBack * kDeg, e, n, zone, legacy));
            EXPECT_EQ(FromUtm(e, n, zone), legacy.c_str()) << lon << " " << lat;
        }
    }
    YString ref("untouched");
    ASSERT_TRUE(mgrs::LegacyReference(0.5 * kDeg, 500002.5, 55302.5, 5, ref));
    EXPECT_STREQ("05NNA0000355303", ref.c_str());  // half away from zero
    EXPECT_FALSE(mgrs::LegacyReference(0.5 * kDeg, 950000.0, 55302.0, 33, ref));
    EXPECT_FALSE(mgrs::LegacyReference(-110.0 * kDeg, 500000.0, -9.4e6, 33, ref));
    EXPECT_FALSE(mgrs::LegacyReference(std::numeric_limits<double>::quiet_NaN(), 500000.0,
                                       5e5, 33, ref));
    EXPECT_FALSE(mgrs::LegacyReference(0.5 * kDeg, 5e5, 1e300, 33, ref));
    EXPECT_STREQ("05NNA0000355303", ref.c_str());
}

}  // namespace
