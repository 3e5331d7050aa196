#include <gtest/gtest.h>

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/MGRS.hpp>
#include <GeographicLib/UTMUPS.hpp>
#include <cpl_error.h>

#include <clocale>
#include <cstdio>
#include <random>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "driver/geodesy/MgrsGrid.h"
#include "driver/geodesy/UtmConstants.h"
#include "driver/sref/YCoordinateTransformation.h"
#include "tests/geodesy/DirectUtmSeries.h"

using CCPlugIns::YCoordinateTransformation;
namespace mgrs = CCPlugIns::mgrs;

namespace {

constexpr double kDeg = 3.141592653589793 / 180.0;

std::string FromUtm(double easting, double northing, int zone) {
    YString ref("untouched");
    if (!YCoordinateTransformation::UTM_TO_MGRS(easting, northing, zone, ref)) {
        EXPECT_STREQ("untouched", ref.c_str());
    }
    return ref.c_str();
}

std::string FromGeographic(double lon, double lat) {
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

Parsed Parse(const char* ref) {
    Parsed p;
    p.ok = YCoordinateTransformation::MGRS_TO_UTM(YString(ref), p.easting, p.northing, p.zone,
                                                  p.rejected);
    return p;
}

// Where GeographicLib puts southwest Norway into zone 32; the driver's UTM zones have no
// exception there, and 31V references reach east of 3 degrees.
bool InWidenedNorway(double lon, double lat) {
    return lat >= 56.0 && lat < 64.0 && lon >= 3.0 && lon < 6.0;
}

// The grid zone of band X that holds a longitude between 0 and 42 degrees east.
int SvalbardZone(double lon) { return lon < 9 ? 31 : lon < 21 ? 33 : lon < 33 ? 35 : 37; }

// GeographicLib's reading of a reference: the south-west corner of its square, as a UTM
// position with a signed northing. False when GeographicLib refuses the text.
bool GeographicLibReads(const std::string& ref, int& zone, double& easting, double& northing) {
    try {
        bool northp;
        int prec;
        GeographicLib::MGRS::Reverse(ref, zone, northp, easting, northing, prec, false);
        if (!northp)
            northing -= 10000000.0;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Metres on the ground between a point and where a reference decodes.
double MissedBy(double lon, double lat, const std::string& ref) {
    double lonBack = 0, latBack = 0;
    if (!YCoordinateTransformation::MGRS_TO_WGP(YString(ref.c_str()), lonBack, latBack))
        return std::numeric_limits<double>::infinity();
    double s12;
    GeographicLib::Geodesic::WGS84().Inverse(lat, lon, latBack, lonBack, s12);
    return s12;
}

TEST(Mgrs, AgreesWithGeographicLibAtOneMetre) {
    int compared = 0;
    // Kept off the band edges, where the 1e-12 allowance of the band choice may pick the
    // band above for a latitude that comes back from UTM a few 1e-14 degrees low.
    for (int i = 0; i < 50; ++i) {
        const double lat = -79.3 + 3.3 * i;
        if (std::fabs(std::remainder(lat, 8.0)) < 1e-6)
            continue;
        for (int j = 0; j < 47; ++j) {
            const double lon = -179.6 + 7.7 * j;
            if (InWidenedNorway(lon, lat))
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
TEST(Mgrs, RoundTripsThroughEveryZone) {
    for (int zone = 1; zone <= 60; ++zone) {
        for (double lat = -77.0; lat < 84.0; lat += 8.0 * 1.37) {
            for (double offset : {-2.7, 0.4, 2.9}) {
                const double lon = 6.0 * zone - 183.0 + offset;
                // Written in the grid zones of Svalbard instead (see below).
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
                ASSERT_TRUE(
                    YCoordinateTransformation::MGRS_TO_WGP(YString(ref.c_str()), lonBack, latBack));
                YCoordinateTransformation::UTM_TO_WGP(p.easting, p.northing, p.zone, lonUtm,
                                                      latUtm);
                EXPECT_EQ(lonUtm, lonBack);
                EXPECT_EQ(latUtm, latBack);
                EXPECT_NEAR(lat, latBack, 1e-5) << ref;
            }
        }
    }
}

TEST(Mgrs, GeneratorEdgeCases) {
    const struct {
        double easting, northing;
        int zone;
        const char* ref;
    } cases[] = {
        // Half metres round to even.
        {500002.5, 4000003.5, 33, "33SWA0000200004"},
        {500003.5, 4000002.5, 33, "33SWA0000400002"},
        // Just south of the equator the grid northing rounds to 10 000 000, which is
        // written as 9 999 999, in the square below the equator.
        {500000.0, -0.3, 31, "31MEV0000099999"},
        {500000.0, -1.0, 31, "31MEV0000099999"},
        // A micrometre below it the band rule still gives N: on the equator to the metre.
        {500000.0, -1e-7, 31, "31NEA0000000000"},
        {500000.0, 1.0, 5, "05NNA0000000001"},
        {500000.0, 0.0, 33, "33NWA0000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.ref, FromUtm(c.easting, c.northing, c.zone)) << c.ref;

    // 31V ends on its central meridian: 500 000 is written as 499 999.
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
    EXPECT_EQ(west, onMeridian);
    EXPECT_EQ("99999", onMeridian.substr(5, 5));
    EXPECT_EQ("31UE", atLatitude(52.0, 500000.0).substr(0, 4));
}

// On a central meridian the latitude comes back from UTM exactly, so the band limits can be
// met exactly.
TEST(Mgrs, LatitudeBands) {
    const struct {
        double lat;
        char band;  // 0: outside the bands
    } cases[] = {
        {72.0, 'X'},  {71.999, 'W'}, {84.49, 'X'},  {84.5, 0},   {84.6, 0},   {90.0, 0},
        {-80.2, 'C'}, {-80.0, 'C'},  {-80.49, 'C'}, {-80.5, 0},  {-81.0, 0},  {-90.0, 0},
        {0.0, 'N'},   {-0.001, 'M'}, {8.0, 'P'},    {55.9, 'U'}, {56.1, 'V'},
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
char WrittenBand(double latDeg) {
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
TEST(Mgrs, BandAtEveryEdgeFollowsTheWrittenInverse) {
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
            YCoordinateTransformation::WGP_TO_UTM(15.0 + lonOffset, edge, 2, easting, northing, z);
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

TEST(Mgrs, GeneratorRejectsWhatAReferenceCannotHold) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double easting, northing;
        int zone;
    } cases[] = {
        {500000.0, 4000000.0, -1},  // no column set for a negative zone
        {500000.0, 4000000.0, -31},
        {500000.0, 4000000.0, 0},  // no such UTM zone
        {500000.0, 4000000.0, 61},
        {500000.0, 4000000.0, 100},
        {950000.0, 4000000.0, 33},  // beyond the eighth column
        {950000.0, 4000000.0, 31},
        {50000.0, 4000000.0, 32},  // before the first column (no letter I)
        {50000.0, 4000000.0, 33},
        {-5.0, 4000000.0, 31},
        {-5.0, 4000000.0, 32},  // negative offset into the square
        {500000.0, inf, 60},    // not finite: refused before any arithmetic
        {inf, -inf, 1},
        {1e300, 4000000.0, 33},
        {nan, 4000000.0, 33},
        {500000.0, nan, 33},
        {inf, 4000000.0, 33},
        {500000.0, -inf, 33},
        {500000.0, 9.5e6, 33},  // beyond the bands
        // Band X of zone 32 at 24 degrees west, 33 degrees off its meridian: the series would
        // move it into 31X 160 m away from where it lies.
        {131078.0, 9437569.918476168, 32},
    };
    for (const auto& c : cases)
        EXPECT_EQ("untouched", FromUtm(c.easting, c.northing, c.zone))
            << c.easting << " " << c.northing << " " << c.zone;
    EXPECT_EQ("untouched", FromGeographic(nan, 10.0));
    EXPECT_EQ("untouched", FromGeographic(10.0, nan));
}

TEST(Mgrs, ParserRejectsMissingSvalbardZones) {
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
    EXPECT_TRUE(Parse("32WMC1234567890").ok);
}

TEST(Mgrs, ParserAcceptsLowerCaseAndKeepsTheLocale) {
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

// Anything but a reference as MGRS writes it is refused, the coordinates untouched. The
// texts are also read within their bounds (the address sanitizer checks that).
TEST(Mgrs, ParserRefusesMalformedReferences) {
    const char* refused[] = {
        "",
        "3",
        "31",
        "31U",
        "31UD",
        "\xc3\xa9",
        "-21",
        "33 TWN 12345 67890",  // spaces
        " 33TWN1234567890",
        "33TWN1234567890 ",
        "33TWN 1234567890",
        "33TWN123",
        "33TWN1234567",
        "33TWN123456789",     // odd digit counts
        "33TWN123456789012",  // beyond 1 m
        "33TWN1a34567890",
        "33TWN12345-7890",
        "33TWN+234567890",
        "33TWN1234567890x",
        "0TWN1234567890",
        "00TWN1234567890",
        "61TWN1234567890",
        "005QKB1234567890",
        "-1UDQ1234512345",
        "-2147483648UDQ1234512345",
        "9999999999999999999999UDQ",
        "33IWN1234567890",
        "33OWN1234567890",
        "33YWN1234567890",
        "33AWN1234567890",
        "33BWN12",
        "33TIN12",
        "33TON12",
        "33TWI12",
        "33TWO12",
        "33TWW12",
        "33TWZ12",
        "33TAN12",          // A is not a column of zone 33 (S...Z)
        "31TSN12",          // S is not a column of zone 31 (A...H)
        "32TOF12",          // O is skipped in J...R
        "33TWA1234567890",  // row A of zone 33 lies nowhere in band T
        "31UDQ\3771234512345",
        "31\xc3\xa9Q1234512345",
        "31@@@1234512345",
        "TWN1234567890",
    };
    for (const char* ref : refused) {
        Parsed p;
        p.ok = YCoordinateTransformation::MGRS_TO_UTM(YString(ref), p.easting, p.northing, p.zone,
                                                      p.rejected);
        EXPECT_FALSE(p.ok) << ref;
        EXPECT_EQ(1, p.rejected) << ref;
        EXPECT_EQ(-1, p.easting) << ref;
        EXPECT_EQ(-1, p.northing) << ref;
        EXPECT_EQ(-1, p.zone) << ref;
        double lon = 7, lat = 8;
        EXPECT_FALSE(YCoordinateTransformation::MGRS_TO_WGP(YString(ref), lon, lat)) << ref;
        EXPECT_EQ(7, lon);
        EXPECT_EQ(8, lat);
    }
}

// The driver has no polar conversion: UPS references are refused with an error that says so.
TEST(Mgrs, ParserRefusesPolarReferences) {
    CPLPushErrorHandler(CPLQuietErrorHandler);
    for (const char* ref : {"ZAH1234567890", "ahv0000000000", "BAN", "YZH12"}) {
        CPLErrorReset();
        const Parsed p = Parse(ref);
        EXPECT_FALSE(p.ok) << ref;
        EXPECT_EQ(1, p.rejected);
        EXPECT_EQ(-1, p.easting);
        EXPECT_EQ(CPLE_NotSupported, CPLGetLastErrorNo()) << ref;
    }
    CPLPopErrorHandler();
}

// A YString of exactly these bytes, null characters included.
YString TextOfBytes(const std::string& bytes) {
    YString text;
    text.AllocBuffer(static_cast<int>(bytes.size()));
    if (!bytes.empty())
        std::memcpy(text.GetBuffer(), bytes.data(), bytes.size());
    return text;
}

Parsed ParseBytes(const std::string& bytes) {
    Parsed p;
    p.ok = YCoordinateTransformation::MGRS_TO_UTM(TextOfBytes(bytes), p.easting, p.northing, p.zone,
                                                  p.rejected);
    return p;
}

bool operator==(const Parsed& a, const Parsed& b) {
    return a.ok == b.ok && a.easting == b.easting && a.northing == b.northing && a.zone == b.zone &&
           a.rejected == b.rejected;
}

bool IsRefusedUntouched(const Parsed& p) { return p == Parsed{false, -1, -1, -1, 1}; }

// Every byte in every place of a reference after its zone, in a zone of each column set: a
// letter place takes its own letters only, either case alike; a digit place takes digits only,
// each worth its place; the text ends at its first null character. MGRS_TO_WGP reads the same
// text as MGRS_TO_UTM does. (Which squares each band takes: EverySquareIsReadAsGeographicLib.)
TEST(Mgrs, ParserReadsEveryByteInEveryPlace) {
    const std::string bands = "CDEFGHJKLMNPQRSTUVWX";
    const std::string rows = "ABCDEFGHJKLMNPQRSTUV";
    const std::string columnSets[3] = {"STUVWXYZ", "ABCDEFGH", "JKLMNPQR"};  // by zone % 3
    // Points in the middle of a band, where the row of the square lies in the band in every
    // column: zones 31 (A...H), 32 (J...R) and 33 (S...Z).
    const struct { double lon, lat; } points[] = {{3.5, 52.1}, {9.5, 44.3}, {15.5, 44.3}};
    constexpr size_t kFirstDigit = 5, kLength = 15;
    for (const auto& pt : points) {
        const std::string base = FromGeographic(pt.lon, pt.lat);
        ASSERT_EQ(kLength, base.size());
        const Parsed whole = ParseBytes(base);
        ASSERT_TRUE(whole.ok) << base;
        const std::string& columns = columnSets[whole.zone % 3];
        for (size_t place = 2; place <= kLength; ++place) {
            for (int byte = 0; byte < 256; ++byte) {
                const char ch = static_cast<char>(byte);
                std::string text = base;
                if (place < kLength)
                    text[place] = ch;
                else
                    text += ch;
                const Parsed p = ParseBytes(text);
                const std::string where =
                    base + " place " + std::to_string(place) + " byte " + std::to_string(byte);

                if (place < kFirstDigit) {
                    const std::string& letters = place == 2 ? bands : place == 3 ? columns : rows;
                    const char upper = ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 32) : ch;
                    if (ch == '\0' || letters.find(upper) == std::string::npos) {
                        EXPECT_TRUE(IsRefusedUntouched(p)) << where;
                    } else if (upper != ch) {
                        std::string upperText = text;
                        upperText[place] = upper;
                        EXPECT_TRUE(p == ParseBytes(upperText)) << where;
                    } else if (place == 3) {
                        EXPECT_TRUE(p.ok) << where;
                    }
                } else if (ch >= '0' && ch <= '9') {
                    if (place == kLength) {
                        EXPECT_TRUE(IsRefusedUntouched(p)) << where;  // 11 digits
                        continue;
                    }
                    const bool east = place < kFirstDigit + 5;
                    const double unit = std::pow(10.0, (east ? 9.0 : 14.0) - place);
                    const double change = (ch - base[place]) * unit;
                    ASSERT_TRUE(p.ok) << where;
                    EXPECT_EQ(whole.easting + (east ? change : 0.0), p.easting) << where;
                    EXPECT_EQ(whole.northing + (east ? 0.0 : change), p.northing) << where;
                    EXPECT_EQ(whole.zone, p.zone) << where;
                } else if (ch == '\0') {
                    // The reference ends there, whatever follows.
                    const Parsed shorter = ParseBytes(base.substr(0, place));
                    EXPECT_TRUE(p == shorter) << where;
                    EXPECT_EQ((place - kFirstDigit) % 2 == 0, p.ok) << where;
                } else {
                    EXPECT_TRUE(IsRefusedUntouched(p)) << where;
                }

                double lon = 7, lat = 8, lonUtm = 7, latUtm = 8;
                const bool geographic =
                    YCoordinateTransformation::MGRS_TO_WGP(TextOfBytes(text), lon, lat);
                EXPECT_EQ(p.ok, geographic) << where;
                if (p.ok)
                    YCoordinateTransformation::UTM_TO_WGP(p.easting, p.northing, p.zone, lonUtm,
                                                          latUtm);
                EXPECT_EQ(lonUtm, lon) << where;
                EXPECT_EQ(latUtm, lat) << where;
            }
        }
    }
}

// References near the faults of the lettering, those of other precisions and one-digit zones
// decode where GeographicLib decodes them.
TEST(Mgrs, ReferencesDecodeAsGeographicLibDecodesThem) {
    const char* refs[] = {
        "01ECJ5330499544",  // lowest squares of southern bands at the zone's edge
        "16CDR8219677480",
        "31VDG9999951411",  // 31V at its east edge
        "33MWV0000099999",  // just south of the equator
        "33NWA0000000000", "5QKB1234567890",  "05QKB1234567890",
        "5qkb1234567890",  // one-digit zone, any case
        "33TWN",           "33TWN12",         "33TWN1234",       "33TWN123456",
        "33TWN12345678",   "33TWN1234567890", "31XEA1234567890", "33XVG1234567890",
        "35XMF5000050000", "37XEA0000000000", "32VNM0000000000", "32VKM5000050000",
        "38XMF00",         "30XWM99",
    };
    for (const char* ref : refs) {
        int zone;
        double easting, northing;
        ASSERT_TRUE(GeographicLibReads(ref, zone, easting, northing)) << ref;
        const Parsed p = Parse(ref);
        ASSERT_TRUE(p.ok) << ref;
        EXPECT_EQ(0, p.rejected);
        EXPECT_EQ(zone, p.zone) << ref;
        EXPECT_EQ(easting, p.easting) << ref;
        EXPECT_EQ(northing, p.northing) << ref;
    }
    // The south-west corner of the square of the precision given.
    EXPECT_EQ(500000.0, Parse("33TWN").easting);
    EXPECT_EQ(5200000.0, Parse("33TWN").northing);
    EXPECT_EQ(512000.0, Parse("33TWN1267").easting);
    EXPECT_EQ(5267000.0, Parse("33TWN1267").northing);

    // The references of points at those places come back within their metre.
    const struct {
        double lon, lat;
    } points[] = {
        {179.99999, -63.9999}, {-87.95293, -80.365432},
        {-177.0001, -80.49},   {-171 + 2.999, -64.0001},
        {-180.0, -56.00001},   {3.0, 60.0},
        {15.0, -0.000001},     {15.0, 0.0},
        {2.99999, 63.9},       {8.99, 75.0},
        {9.0, 80.0},           {41.99, 84.49},
        {0.0, 72.0},           {20.5, 71.9999},
    };
    for (const auto& pt : points) {
        const std::string ref = FromGeographic(pt.lon, pt.lat);
        ASSERT_EQ(15u, ref.size()) << pt.lon << " " << pt.lat;
        EXPECT_LE(MissedBy(pt.lon, pt.lat, ref), 1.5) << ref;
        int zone;
        double easting, northing;
        ASSERT_TRUE(GeographicLibReads(ref, zone, easting, northing)) << ref;
        const Parsed p = Parse(ref.c_str());
        EXPECT_EQ(easting, p.easting) << ref;
        EXPECT_EQ(northing, p.northing) << ref;
    }
    EXPECT_EQ("31VDG9999951411", FromGeographic(3.0, 60.0));
}

// Every 100 km square of every grid zone: what the parser accepts, GeographicLib accepts and
// decodes alike. GeographicLib also takes squares of band X north of 84.5 degrees, where the
// driver writes no reference.
TEST(Mgrs, EverySquareIsReadAsGeographicLibReadsIt) {
    const char* bands = "CDEFGHJKLMNPQRSTUVWX";
    const char* rows = "ABCDEFGHJKLMNPQRSTUV";
    const char* columns[3] = {"ABCDEFGH", "JKLMNPQR", "STUVWXYZ"};
    int accepted = 0;
    for (int zone = 1; zone <= 60; ++zone) {
        for (int b = 0; b < 20; ++b) {
            for (int c = 0; c < 8; ++c) {
                for (int r = 0; r < 20; ++r) {
                    char ref[8];
                    std::snprintf(ref, sizeof ref, "%02d%c%c%c", zone, bands[b],
                                  columns[(zone - 1) % 3][c], rows[r]);
                    int glZone;
                    double easting, northing;
                    const bool theirs = GeographicLibReads(ref, glZone, easting, northing);
                    const Parsed p = Parse(ref);
                    if (p.ok) {
                        ++accepted;
                        ASSERT_TRUE(theirs) << ref;
                        EXPECT_EQ(easting, p.easting) << ref;
                        EXPECT_EQ(northing, p.northing) << ref;
                    } else if (theirs &&
                               !(bands[b] == 'X' && (zone == 32 || zone == 34 || zone == 36))) {
                        EXPECT_EQ('X', bands[b]) << ref;
                        EXPECT_GE(northing, 9300000.0) << ref;
                    }
                }
            }
        }
    }
    EXPECT_GT(accepted, 90000);
}

// Band X between 0 and 42 degrees east has the grid zones 31X, 33X, 35X and 37X only.
TEST(Mgrs, SvalbardHasItsOwnGridZones) {
    for (double lat = 72.0; lat < 84.0; lat += 0.7) {
        for (double lon = 0.0; lon < 42.0; lon += 0.45) {
            const std::string ref = FromGeographic(lon, lat);
            ASSERT_EQ(15u, ref.size()) << lon << " " << lat;
            EXPECT_EQ(SvalbardZone(lon), std::stoi(ref.substr(0, 2))) << lon << " " << lat;
            EXPECT_EQ(GeographicLib::UTMUPS::StandardZone(lat, lon), std::stoi(ref.substr(0, 2)));
            EXPECT_LE(MissedBy(lon, lat, ref), 1.5) << ref;
        }
    }
    // Given UTM in zones 32, 34 or 36, the generator writes the point in its grid zone.
    for (const double lon : {6.5, 8.9, 9.1, 18.2, 23.9, 30.3, 35.9}) {
        double e, n;
        int zone;
        ASSERT_TRUE(YCoordinateTransformation::WGP_TO_UTM(lon, 78.0, 2, e, n, zone));
        ASSERT_TRUE(zone == 32 || zone == 34 || zone == 36);
        const std::string ref = FromUtm(e, n, zone);
        ASSERT_EQ(15u, ref.size());
        EXPECT_EQ(SvalbardZone(lon), std::stoi(ref.substr(0, 2))) << ref;
        EXPECT_LE(MissedBy(lon, 78.0, ref), 1.5) << ref;
    }
    // Its own UTM zones stay as they are.
    double e, n;
    int zone;
    ASSERT_TRUE(YCoordinateTransformation::WGP_TO_UTM(10.0, 75.0, 2, e, n, zone));
    EXPECT_EQ(32, zone);
}

// Random points world-wide: the generator writes a reference for every one inside the bands,
// the parser takes every one, and it decodes within the point's metre.
TEST(Mgrs, RandomPointsRoundTripWorldWide) {
    std::mt19937 random(2024);
    std::uniform_real_distribution<double> lon(-180.0, 180.0), lat(-80.4999, 84.4999);
    int written = 0;
    for (int i = 0; i < 200000; ++i) {
        const double x = lon(random), y = lat(random);
        double e, n;
        int zone;
        ASSERT_TRUE(YCoordinateTransformation::WGP_TO_UTM(x, y, 2, e, n, zone));
        const std::string ref = FromGeographic(x, y);
        ASSERT_EQ(15u, ref.size()) << x << " " << y;
        const Parsed p = Parse(ref.c_str());
        ASSERT_TRUE(p.ok) << ref;
        // Against the point's own UTM in the reference's zone.
        double easting, northing;
        if (p.zone == zone) {
            easting = e;
            northing = n;
        } else {
            const double d = 3.141592653589793 / 180.0;
            CCPlugIns::utm::Forward(y * d, (x - (6.0 * p.zone - 183.0)) * d, easting, northing);
        }
        EXPECT_LE(std::fabs(p.easting - easting), 1.0) << ref;
        EXPECT_LE(std::fabs(p.northing - northing), 1.0) << ref;
        ++written;
    }
    EXPECT_EQ(200000, written);
}

// Northing of the parallel latDeg where it reaches `distance` metres east of the central
// meridian (grid northing: the southern false northing added south of the equator).
double ParallelNorthingAt(double latDeg, double distance) {
    const double d = 3.141592653589793 / 180.0;
    double lo = 0.0, hi = 90.0 * d, easting = 0.0, northing = 0.0;
    for (int i = 0; i < 64 && distance > 0.0; ++i) {
        const double middle = 0.5 * (lo + hi);
        CCPlugIns::utm::Forward(latDeg * d, middle, easting, northing);
        (easting - 500000.0 < distance ? lo : hi) = middle;
    }
    CCPlugIns::utm::Forward(latDeg * d, lo, easting, northing);
    return latDeg < 0.0 ? northing + 10000000.0 : northing;
}

// The squares of each band and column distance follow from the band's edges.
TEST(MgrsGrid, BandSquaresFollowFromTheBandEdges) {
    for (int band = 0; band < mgrs::kBandCount; ++band) {
        const double south = band == 0 ? -80.5 : -80.0 + 8.0 * band;
        const double north = band == 19 ? 84.5 : -72.0 + 8.0 * band;
        for (int k = 0; k < mgrs::kColumnDistances; ++k) {
            const double near = 100000.0 * k, far = near + 100000.0;
            double low, high;
            if (south >= 0.0) {
                low = ParallelNorthingAt(south, near) - (band == 10 ? 0.0 : 1.0);
                high = std::fmin(9500000.0, ParallelNorthingAt(north, far) + 1.0);
            } else {
                low = std::fmax(1000000.0, ParallelNorthingAt(south, far) - 1.0);
                high = north == 0.0 ? 10000000.0 : ParallelNorthingAt(north, near) + 1.0;
            }
            const mgrs::YSquareRange& range = mgrs::kBandSquares[band][k];
            EXPECT_EQ(static_cast<int>(std::floor(low / 100000.0)), range.first)
                << band << " " << k;
            EXPECT_EQ(static_cast<int>(std::ceil(high / 100000.0)) - 1, range.last)
                << band << " " << k;
            EXPECT_LT(range.last - range.first, 20);
        }
    }
}

TEST(MgrsGrid, SignAndRounding) {
    EXPECT_EQ(1, mgrs::Sign(2.0));
    EXPECT_EQ(-1, mgrs::Sign(-0.1));
    EXPECT_EQ(0, mgrs::Sign(0.0));
    EXPECT_EQ(0, mgrs::Sign(std::numeric_limits<double>::quiet_NaN()));
    const struct {
        double x, even, away;
    } cases[] = {
        {2.5, 2, 3},    {3.5, 4, 4},    {2.4, 2, 2}, {2.6, 3, 3},
        {-2.5, -2, -3}, {-2.6, -2, -3}, {0.5, 0, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.even, mgrs::RoundHalfEven(c.x)) << c.x;
        EXPECT_EQ(c.away, mgrs::RoundHalfAway(c.x)) << c.x;
    }
}

TEST(MgrsGrid, ColumnSets) {
    const struct {
        int zone, first, last;
        double offset;
    } cases[] = {
        {1, 1, 8, 0},
        {2, 10, 18, 1.5e6},
        {3, 19, 26, 0},
        {4, 1, 8, 1.5e6},
        {5, 10, 18, 0},
        {6, 19, 26, 1.5e6},
        {0, 19, 26, 1.5e6},
        {-1, 10, 18, 0},
        {61, 1, 8, 0},
        {60, 19, 26, 1.5e6},
        {-2147483647 - 1, 1, 8, 1.5e6},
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

TEST(MgrsGrid, BandLimits) {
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
        {0.0, 31, 22, 22, 56, 64, 0, 3},  // band given: the latitude is not used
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
TEST(MgrsGrid, LegacyReferenceMatchesTheGenerator) {
    for (double lat = -79.0; lat < 84.0; lat += 6.1) {
        for (double lon = -177.0; lon < 180.0; lon += 13.3) {
            double e, n;
            int zone;
            YCoordinateTransformation::WGP_TO_UTM(lon, lat, 2, e, n, zone);
            e = std::floor(e) + 0.25;
            n = std::floor(n) + 0.25;
            double lonBack, latBack;
            YCoordinateTransformation::UTM_TO_WGP(e, n, zone, lonBack, latBack);
            // The generator writes these in the grid zones of Svalbard; milref does not.
            if (latBack >= 72.0 && (zone == 32 || zone == 34 || zone == 36))
                continue;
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
    EXPECT_FALSE(
        mgrs::LegacyReference(std::numeric_limits<double>::quiet_NaN(), 500000.0, 5e5, 33, ref));
    EXPECT_FALSE(mgrs::LegacyReference(0.5 * kDeg, 5e5, 1e300, 33, ref));
    EXPECT_STREQ("05NNA0000355303", ref.c_str());
}

}  // namespace
