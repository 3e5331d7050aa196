// The MGRS conversions over their whole input range against GeographicLib's MGRS lettering and
// its exact transverse Mercator, forced to the reference's zone: every answer right to the
// declared accuracy, or refused with the outputs untouched.

#include <gtest/gtest.h>

#include <GeographicLib/MGRS.hpp>
#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "driver/sref/YCoordinateTransformation.h"
#include "tests/geodesy/UtmOracle.h"

using CCPlugIns::YCoordinateTransformation;

namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kUntouched = -12345.0;
constexpr char kBands[] = "CDEFGHJKLMNPQRSTUVWX";

// GeographicLib's south-west corner of a reference's square: zone and signed northing.
bool CornerOf(const std::string& ref, int& zone, double& easting, double& northing) {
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

// The band letter of a latitude, or 0 outside the bands; '?' within 1e-9 degrees of an edge,
// where the generator's own rounding decides.
char BandOf(double lat) {
    if (!(lat > -80.5 && lat < 84.5))
        return 0;
    const double u = (lat + 80.0) / 8.0;
    if (std::fabs(u - std::round(u)) < 1e-10 || std::fabs(lat - 84.5) < 1e-9 ||
        std::fabs(lat + 80.5) < 1e-9)
        return '?';
    const int index = static_cast<int>(std::floor(u));
    return kBands[index < 0 ? 0 : index > 19 ? 19 : index];
}

// Every square of every grid zone, at digits taken at random: each reference the parser takes
// lands where GeographicLib's corner lies by the exact projection in the reference's zone.
TEST(MgrsSweep, EveryAcceptedReferenceDecodesToTheExactPoint) {
    utmoracle::Failures failures("MGRS_TO_WGP");
    const char* rows = "ABCDEFGHJKLMNPQRSTUV";
    const char* columns[3] = {"ABCDEFGH", "JKLMNPQR", "STUVWXYZ"};
    std::mt19937_64 random(20250106);
    std::uniform_int_distribution<int> digits(0, 99999);
    int accepted = 0;
    for (int zone = 1; zone <= 60; ++zone)
        for (int b = 0; b < 20; ++b)
            for (int c = 0; c < 8; ++c)
                for (int r = 0; r < 20; ++r) {
                    // The corners of the square's far side where random digits miss them.
                    const int e = r % 5 == 0 ? 99999 : digits(random);
                    const int n = r % 5 == 1 ? 99999 : digits(random);
                    char ref[24];
                    std::snprintf(ref, sizeof ref, "%02d%c%c%c%05d%05d", zone, kBands[b],
                                  columns[(zone - 1) % 3][c], rows[r], e, n);
                    double lon = kUntouched, lat = kUntouched;
                    if (!YCoordinateTransformation::MGRS_TO_WGP(YString(ref), lon, lat)) {
                        if (lon != kUntouched || lat != kUntouched)
                            failures.Add("%s refused, outputs written", ref);
                        continue;
                    }
                    ++accepted;
                    int glZone;
                    double easting, northing, lonExact, latExact;
                    if (!CornerOf(ref, glZone, easting, northing) ||
                        !utmoracle::Inverse(easting, northing, glZone, lonExact, latExact)) {
                        failures.Add("%s: answered %.9f %.9f, no point", ref, lon, lat);
                        continue;
                    }
                    const double apart = utmoracle::Apart(lon, lat, lonExact, latExact);
                    if (!(apart <= utmoracle::kInverseTolerance))
                        failures.Add("%s: %.12f %.12f, exact %.12f %.12f (%.3g m)", ref, lon, lat,
                                     lonExact, latExact, apart);
                }
    EXPECT_GT(accepted, 90000);
    EXPECT_EQ(0, failures.Count()) << failures.First();
}

// Geographic points anywhere, the limits and non-finite values: a reference is written for
// every point of the bands and decodes into the metre of the point's exact position in its
// grid zone, in the band of its latitude; anything else is refused with the text untouched.
TEST(MgrsSweep, WrittenReferencesHoldTheirPointsOrAreRefused) {
    utmoracle::Failures failures("WGP_TO_MGRS");
    std::vector<double> lons, lats;
    for (double lon = -545.0; lon <= 545.0; lon += 1.93)
        lons.push_back(lon);
    for (double lat = -81.0; lat <= 85.0; lat += 0.77)
        lats.push_back(lat);
    lons.insert(lons.end(), {-540.0, 540.0, 540.001, 180.0, -180.0, 3.0, 9.0, 21.0, 33.0, 42.0,
                             1e300, kNan, kInf, -kInf});
    lats.insert(lats.end(), {-80.5, -80.4999999, 84.4999999, 84.5, 72.0, 0.0, -0.0, 56.0, 64.0,
                             90.0, -90.0, 1e300, kNan, kInf, -kInf});
    const auto check = [&](double lon, double lat) {
        YString ref("untouched");
        const bool ok = YCoordinateTransformation::WGP_TO_MGRS(lon, lat, ref);
        const bool inBands = std::fabs(lon) <= 540.0 && lat > -80.5 && lat < 84.5;
        if (!ok) {
            if (std::string(ref.c_str()) != "untouched")
                failures.Add("lon %.17g lat %.17g refused, text written", lon, lat);
            if (inBands)
                failures.Add("lon %.17g lat %.17g refused", lon, lat);
            return;
        }
        const std::string text = ref.c_str();
        int zone;
        double easting, northing;
        if (!inBands || text.size() != 15 || !CornerOf(text, zone, easting, northing)) {
            failures.Add("lon %.17g lat %.17g: wrote '%s'", lon, lat, text.c_str());
            return;
        }
        double e, n;
        utmoracle::Forward(lon, lat, zone, e, n);
        const char band = BandOf(lat);
        // A metre for the rounding to whole metres (and the moves of 31V's east edge and of
        // the equator's last metre).
        if (!(std::fabs(easting - e) <= 1.0 && std::fabs(northing - n) <= 1.0) ||
            (band != '?' && text[2] != band))
            failures.Add("lon %.17g lat %.17g: '%s' corner %.0f %.0f, exact %.3f %.3f", lon, lat,
                         text.c_str(), easting, northing, e, n);
    };
    for (double lon : lons)
        for (double lat : lats)
            check(lon, lat);
    std::mt19937_64 random(20250107);
    std::uniform_real_distribution<double> anyLon(-545.0, 545.0), anyLat(-81.0, 85.0);
    for (int i = 0; i < 20000; ++i)
        check(anyLon(random), anyLat(random));
    EXPECT_EQ(0, failures.Count()) << failures.First();
}

// UTM positions near and far from their central meridian: a written reference names the
// band of the position's exact latitude and decodes to the position's metre; a position within
// its zone's strip and bands is always written.
TEST(MgrsSweep, ReferencesOfUtmPositionsNameTheExactBand) {
    utmoracle::Failures failures("UTM_TO_MGRS");
    std::mt19937_64 random(20250108);
    std::uniform_real_distribution<double> anyE(-2e5, 1.2e6), anyN(-1.05e7, 1.05e7);
    std::uniform_int_distribution<int> anyZone(1, 60);
    const auto check = [&](double easting, double northing, int zone) {
        YString ref("untouched");
        const bool ok = YCoordinateTransformation::UTM_TO_MGRS(easting, northing, zone, ref);
        double lon = 0.0, lat = 0.0;
        const bool point = zone >= 1 && zone <= 60 && std::isfinite(easting) &&
                           std::isfinite(northing) &&
                           utmoracle::Inverse(easting, northing, zone, lon, lat);
        const char band = point ? BandOf(lat) : 0;
        if (!ok) {
            if (std::string(ref.c_str()) != "untouched")
                failures.Add("E %.17g N %.17g zone %d refused, text written", easting, northing,
                             zone);
            const bool svalbard = band == 'X' && (zone == 32 || zone == 34 || zone == 36);
            const bool inStrip = std::fabs(lon - utmoracle::CentralMeridian(zone)) < 2.9 &&
                                 lat > -80.0 && lat < 84.0;
            if (point && inStrip && !svalbard)
                failures.Add("E %.17g N %.17g zone %d refused (%.6f %.6f)", easting, northing, zone,
                             lon, lat);
            return;
        }
        const std::string text = ref.c_str();
        int refZone;
        double e, n;
        if (!point || band == 0 || !CornerOf(text, refZone, e, n)) {
            failures.Add("E %.17g N %.17g zone %d: no point of the bands, wrote '%s'", easting,
                         northing, zone, text.c_str());
            return;
        }
        if (refZone == zone && !(std::fabs(e - easting) <= 1.0 && std::fabs(n - northing) <= 1.0))
            failures.Add("E %.17g N %.17g zone %d: '%s'", easting, northing, zone, text.c_str());
        if (band != '?' && text[2] != band)
            failures.Add("E %.17g N %.17g zone %d: '%s', exact latitude %.9f", easting, northing,
                         zone, text.c_str(), lat);
    };
    for (int i = 0; i < 30000; ++i)
        check(anyE(random), anyN(random), anyZone(random));
    for (double bad : {kNan, kInf, -kInf, 1e300})
        check(bad, 1000.0, 31), check(500000.0, bad, 31);
    for (int zone : {0, -1, 61, INT_MAX, INT_MIN})
        check(500000.0, 4e6, zone);
    EXPECT_EQ(0, failures.Count()) << failures.First();
}

}  // namespace
