// WGP_TO_UTM and UTM_TO_WGP over their whole input range against the exact transverse
// Mercator: grids of points and seeded random ones, the edges, the poles, the antimeridian,
// huge, tiny and non-finite values. Every input is answered to the declared accuracy or
// refused with the outputs untouched, and refused only where it names no point.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "driver/sref/YCoordinateTransformation.h"
#include "tests/geodesy/UtmOracle.h"

using CCPlugIns::YCoordinateTransformation;

namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = 3.141592653589793;
constexpr double kUntouched = -12345.0;

// The zone of a longitude in degrees that names a meridian, and that meridian in -180...180.
int ZoneOf(double lon, double& reduced) {
    reduced = std::remainder(lon, 360.0);
    if (reduced >= 180.0)
        reduced -= 360.0;
    if (reduced == -180.0 && lon > 0.0)
        reduced = 180.0;  // the east side of zone 60
    const int zone = static_cast<int>(std::floor(reduced / 6.0 + 31.0));
    return zone < 1 ? 1 : zone > 60 ? 60 : zone;
}

bool NamesAPoint(double lon, double lat) {
    return std::fabs(lon) <= 540.0 && std::fabs(lat) <= 90.0;
}

// One forward conversion checked: `lonDeg`/`latDeg` are the angles the input stands for.
void CheckForward(utmoracle::Failures& failures, double lon, double lat, int unit, double lonDeg,
                  double latDeg, double tolerance) {
    double easting = kUntouched, northing = kUntouched;
    int zone = -1;
    const bool ok = YCoordinateTransformation::WGP_TO_UTM(lon, lat, unit, easting, northing, zone);
    if (!NamesAPoint(lonDeg, latDeg)) {
        if (ok || easting != kUntouched || northing != kUntouched || zone != -1)
            failures.Add("unit %d lon %.17g lat %.17g: no point, not refused as such", unit, lon,
                         lat);
        return;
    }
    if (!ok) {
        failures.Add("unit %d lon %.17g lat %.17g refused", unit, lon, lat);
        return;
    }
    double reduced;
    const int expectedZone = ZoneOf(lonDeg, reduced);
    double e, n;
    utmoracle::Forward(reduced, latDeg, expectedZone, e, n);
    if (zone != expectedZone || !(std::hypot(easting - e, northing - n) <= tolerance))
        failures.Add("unit %d lon %.17g lat %.17g: zone %d E %.6f N %.6f, exact zone %d %.6f %.6f",
                     unit, lon, lat, zone, easting, northing, expectedZone, e, n);
}

std::vector<double> Grid(double from, double to, double step) {
    std::vector<double> v;
    for (double x = from; x <= to; x += step)
        v.push_back(x);
    return v;
}

std::vector<double> With(std::vector<double> v, const std::vector<double>& more) {
    v.insert(v.end(), more.begin(), more.end());
    return v;
}

TEST(UtmSweep, ForwardIsRightOrRefusedOverTheWholeInputRange) {
    utmoracle::Failures failures("WGP_TO_UTM");
    // Zone edges, the antimeridian one turn either way, the limits of the longitudes taken.
    const std::vector<double> lons =
        With(Grid(-545.0, 545.0, 1.37),
             {-540.0,      540.0,        -540.0000001, 540.0000001,  -180.0,       180.0,
              179.9999999, -179.9999999, 360.0,        -360.0,       0.0,          -0.0,
              1e-300,      -1e-300,      3.0,          2.9999999999, 6.0000000001, 9.0,
              177.0,       1e300,        -1e300,       kNan,         kInf,         -kInf});
    const std::vector<double> lats =
        With(Grid(-90.0, 90.0, 2.3), {-90.0, 90.0, -89.9999999, 89.9999999, 90.0000001, -90.0000001,
                                      0.0, -0.0, 1e-300, 84.0, -80.0, 1e300, kNan, kInf, -kInf});
    for (double lon : lons)
        for (double lat : lats)
            CheckForward(failures, lon, lat, 2, lon, lat, utmoracle::kForwardTolerance);

    std::mt19937_64 random(20250104);
    std::uniform_real_distribution<double> anyLon(-560.0, 560.0), anyLat(-92.0, 92.0);
    for (int i = 0; i < 20000; ++i) {
        const double lon = anyLon(random), lat = anyLat(random);
        CheckForward(failures, lon, lat, 2, lon, lat, utmoracle::kForwardTolerance);
        // The same angles in radians, kept off the limits where the conversion's rounding
        // decides.
        if (std::fabs(std::fabs(lat) - 90.0) > 1e-6 && std::fabs(std::fabs(lon) - 540.0) > 1e-6)
            CheckForward(failures, lon * kPi / 180.0, lat * kPi / 180.0, 1, lon, lat,
                         utmoracle::kForwardTolerance);
    }

    // Packed degrees, minutes and seconds (D.MMSSss) with whole minutes and centiseconds.
    std::uniform_int_distribution<int> degrees(-539, 539), latDegrees(-89, 89), minutes(0, 59),
        centiseconds(0, 5999);
    for (int i = 0; i < 5000; ++i) {
        const int d[2] = {degrees(random), latDegrees(random)};
        double packed[2], angle[2];
        for (int k = 0; k < 2; ++k) {
            const int m = minutes(random), cs = centiseconds(random);
            const double sign = d[k] < 0 ? -1.0 : 1.0;
            packed[k] = sign * (std::abs(d[k]) + m / 100.0 + cs / 1e6);
            angle[k] = sign * (std::abs(d[k]) + m / 60.0 + cs / 360000.0);
        }
        CheckForward(failures, packed[0], packed[1], 3, angle[0], angle[1],
                     utmoracle::kPackedDmsTolerance);
    }
    EXPECT_EQ(0, failures.Count()) << failures.First();
}

// One inverse conversion checked.
void CheckInverse(utmoracle::Failures& failures, double easting, double northing, int zone) {
    double lon = kUntouched, lat = kUntouched;
    const bool ok = YCoordinateTransformation::UTM_TO_WGP(easting, northing, zone, lon, lat);
    const bool validInput =
        zone >= 1 && zone <= 60 && std::isfinite(easting) && std::isfinite(northing);
    double lonExact = 0.0, latExact = 0.0;
    const bool invertible =
        validInput && utmoracle::Inverse(easting, northing, zone, lonExact, latExact);
    if (!ok) {
        if (lon != kUntouched || lat != kUntouched)
            failures.Add("E %.17g N %.17g zone %d: refused, outputs written", easting, northing,
                         zone);
        // Refused: the input must name no point (allowing for the edge of the image).
        double lon2, lat2;
        if (validInput && invertible &&
            utmoracle::Inverse(easting, northing, zone, lon2, lat2, 1e-7) &&
            std::fabs(northing) < 19995929.886)
            failures.Add("E %.17g N %.17g zone %d refused, exact %.9f %.9f", easting, northing,
                         zone, lonExact, latExact);
        return;
    }
    if (!validInput || !utmoracle::Inverse(easting, northing, zone, lonExact, latExact, 1e-5)) {
        failures.Add("E %.17g N %.17g zone %d: no point, answered %.9f %.9f", easting, northing,
                     zone, lon, lat);
        return;
    }
    const double apart = utmoracle::Apart(lon, lat, lonExact, latExact);
    const bool hemisphere = northing > 0.0 ? lat >= 0.0 : lat <= 0.0;
    if (!(apart <= utmoracle::kInverseTolerance) || !(std::fabs(lon) <= 180.0) || !hemisphere)
        failures.Add("E %.17g N %.17g zone %d: %.12f %.12f, exact %.12f %.12f (%.3g m)", easting,
                     northing, zone, lon, lat, lonExact, latExact, apart);
}

TEST(UtmSweep, InverseIsRightOrRefusedOverTheWholeInputRange) {
    utmoracle::Failures failures("UTM_TO_WGP");
    // Offsets from the central meridian to past the image's edge, finely where the series
    // hand over to Krueger's series (about 390 km at the equator) and those to the exact
    // projection (3 900 km).
    const std::vector<double> eastings = With(
        With(With(Grid(-2.7e7, 2.8e7, 1.13e6), Grid(-1.5e6, 2.5e6, 47000.0)),
             With(Grid(-3.5e6, -3.3e6, 9000.0), Grid(4.3e6, 4.5e6, 9000.0))),
        {500000.0, 500000.0 + 1e-9, 0.0, 1e6, 110000.0, 890000.0, 18.38e6 + 5e5, -18.38e6 + 5e5,
         2.5953e7 + 5e5, 2.5954e7 + 5e5, 1e-300, 1e300, -1e300, kNan, kInf, -kInf});
    // Northings up to the poles (9 997 964.943 m) and to the far side's end (19 995 929.886).
    const std::vector<double> northings =
        With(Grid(-2.1e7, 2.1e7, 263000.0), {0.0,
                                             -0.0,
                                             1e-300,
                                             9997964.943,
                                             -9997964.943,
                                             9997965.943,
                                             9997864.943,
                                             9987964.943,
                                             -9675000.0,
                                             -7065000.0,
                                             9300000.0,
                                             19995929.88,
                                             -19995929.88,
                                             19995929.887,
                                             2.5e7,
                                             -1e9,
                                             1e15,
                                             4e22,
                                             -9.334299157795831e61,
                                             1e100,
                                             1e300,
                                             kNan,
                                             kInf,
                                             -kInf});
    int zone = 0;
    for (double easting : eastings)
        for (double northing : northings)
            CheckInverse(failures, easting, northing, zone++ % 60 + 1);

    std::mt19937_64 random(20250105);
    std::uniform_real_distribution<double> nearE(-5e5, 1.5e6), nearN(-1e7, 1e7),
        wideE(-2.7e7, 2.8e7), wideN(-2.1e7, 2.1e7), poleE(4e5, 6e5), poleN(-2e5, 2e5);
    std::uniform_int_distribution<int> anyZone(1, 60);
    for (int i = 0; i < 20000; ++i) {
        CheckInverse(failures, nearE(random), nearN(random), anyZone(random));
        if (i % 2 == 0)
            CheckInverse(failures, wideE(random), wideN(random), anyZone(random));
        if (i % 4 == 0)
            CheckInverse(failures, poleE(random),
                         (i % 8 == 0 ? 1 : -1) * 9997964.943 + poleN(random), anyZone(random));
    }
    // Zones outside 1...60 name no central meridian.
    for (int bad : {0, -1, 61, 100, INT_MAX, INT_MIN})
        for (double northing : {-5e6, 0.0, 4e6})
            CheckInverse(failures, 450000.0, northing, bad);
    EXPECT_EQ(0, failures.Count()) << failures.First();
}

}  // namespace
