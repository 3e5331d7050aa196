// Geographic <-> UTM on WGS 84 by the eighth-order transverse Mercator series, with the exact
// transverse Mercator far from the central meridian, and the degrees-minutes-seconds helper.

#include <GeographicLib/TransverseMercator.hpp>
#include <GeographicLib/TransverseMercatorExact.hpp>
#include <cmath>
#include <limits>

#include "driver/geodesy/Longitude.h"
#include "driver/geodesy/UtmConstants.h"
#include "driver/sref/YCoordinateTransformation.h"
#include "driver/tables/Constants.h"

namespace CCPlugIns {

namespace {

using namespace utm;

enum AngleUnit { kRadians = 1, kDegrees = 2, kPackedDms = 3 };

// Whole degrees must fit an int for DMS_TO_DEG.
constexpr double kMaxPackedDegrees = 2147483647.0;

// A packed D.MMSSsss value to decimal degrees. The seconds are unpacked in single precision,
// which is what gives 45.3030 exactly 30 seconds. False when the value cannot be split into
// int degrees and minutes.
bool UnpackDms(double packed, double& degrees) {
    if (!(std::fabs(packed) < kMaxPackedDegrees))
        return false;
    const double whole = std::trunc(packed);
    const double fraction = packed - whole;
    const int minutes = static_cast<int>(fraction * 100.0);
    const float secondsFraction = static_cast<float>(fraction - minutes / 100.0);
    const float seconds = static_cast<float>(secondsFraction * 10000.0);
    degrees = YCoordinateTransformation::DMS_TO_DEG(static_cast<int>(whole), minutes, seconds);
    return true;
}

// The zone of a longitude: trunc(lon / 6 + 31) limited to 1...60 (not-a-number gives 1).
int ZoneOfLongitude(double lonDeg) {
    const double zone = lonDeg / 6.0 + 31.0;
    if (zone >= kLastZone + 1)
        return kLastZone;
    if (!(zone >= kFirstZone))
        return kFirstZone;
    return static_cast<int>(zone);  // truncates
}

}  // namespace

double YCoordinateTransformation::DMS_TO_DEG(int degrees, int minutes, double seconds) {
    // std::abs of INT_MIN is undefined; the magnitudes are taken in floating point.
    const double value =
        (std::fabs(static_cast<double>(minutes)) / 60.0 + std::fabs(static_cast<double>(degrees))) +
        std::fabs(seconds) / 3600.0;
    if (degrees < 0 || minutes < 0 || seconds < 0)
        return -value;
    return value;
}

bool YCoordinateTransformation::WGP_TO_UTM(double lon, double lat, int unit, double& easting,
                                           double& northing, int& zone) {
    // phi: latitude in radians; lonDeg: longitude in degrees for the zone choice; inRange:
    // the latitude lies within the poles, in its own unit.
    double phi = 0.0, lonDeg = 0.0;
    bool inRange = false;
    // Degrees to radians as one product: the written lat / 180 * pi differs from it by a unit
    // in the last place at most, far below a micrometre.
    switch (unit) {
    case kRadians:
        phi = lat;
        lonDeg = lon / constants::kPi * 180.0;
        inRange = std::fabs(lat) <= constants::kPi / 2.0;
        break;
    case kDegrees:
        phi = lat * constants::kDegree;
        lonDeg = lon;
        inRange = std::fabs(lat) <= 90.0;
        break;
    case kPackedDms: {
        double latDeg = 0.0;
        if (!UnpackDms(lon, lonDeg) || !UnpackDms(lat, latDeg))
            return false;
        phi = latDeg * constants::kDegree;
        inRange = std::fabs(latDeg) <= 90.0;
        break;
    }
    default:
        return false;
    }

    // Neither a latitude beyond the poles nor a longitude that names no meridian has a UTM
    // position.
    if (!inRange)
        return false;
    // -180...180 names its meridian as it stands (180 itself in zone 60); only a longitude
    // beyond is reduced, which keeps the common case free of the remainder.
    double reduced = lonDeg;
    if (!(std::fabs(lonDeg) <= 180.0)) {
        if (!geodesy::ReduceLongitude(lonDeg, reduced))
            return false;
        // The antimeridian approached from the east side of zone 60 stays in zone 60.
        if (reduced == -180.0 && lonDeg > 0.0)
            reduced = 180.0;
    }
    const bool moved = reduced != lonDeg;

    const int z = ZoneOfLongitude(reduced);
    // Measured from the central meridian in degrees first, so that a point on it has an
    // offset of exactly 0 and an easting of exactly 500000.
    const double dLambda = unit == kRadians && !moved
                               ? lon - CentralMeridianDeg(z) * constants::kDegree
                               : (reduced - CentralMeridianDeg(z)) * constants::kDegree;
    double e, n;
    Forward(phi, dLambda, e, n);
    easting = e;
    northing = n;
    zone = z;
    return true;
}

namespace utm {

void Forward(double phi, double dLambda, double& easting, double& northing) {
    const double s = std::sin(phi);
    const double c = std::cos(phi);
    const double t = s / c;
    const double t2 = t * t;
    const double t4 = t2 * t2;
    const double c2 = c * c;
    const double c4 = c2 * c2;
    const double eta = kSecondEccentricity2 * c2;

    // Terms of the series, each already multiplied by k0; the powers of cos phi are formed
    // while the square root of nu is pending. The polynomials of the written terms are
    // grouped by powers of t^2, each group in Horner form in eta, so that they are not one
    // long chain of additions.
    const double kc1 = (kScale * kSemiMajor) * c / std::sqrt(1.0 - kEccentricity2 * s * s);
    const double kc3 = kc1 * c2;
    const double kc5 = kc1 * c4;
    const double kc7 = kc3 * c4;
    // 5 - t^2 + 9 eta + 4 eta^2
    const double P3 = (5.0 + eta * (9.0 + 4.0 * eta)) - t2;
    // 61 - 58 t^2 + t^4 + 270 eta - 330 t^2 eta + 445 eta^2 + 324 eta^3 - 680 t^2 eta^2
    // + 88 eta^4 - 600 t^2 eta^3 - 192 t^2 eta^4
    const double P4 = (61.0 + eta * (270.0 + eta * (445.0 + eta * (324.0 + eta * 88.0)))) +
                      t2 * (-58.0 - eta * (330.0 + eta * (680.0 + eta * (600.0 + eta * 192.0)))) +
                      t4;
    // 1385 - 3111 t^2 + 543 t^4 - t^6
    const double P5 = (1385.0 - 3111.0 * t2) + t4 * (543.0 - t2);
    // 1 - t^2 + eta
    const double P7 = (1.0 + eta) - t2;
    // 5 - 18 t^2 + t^4 + 14 eta - 58 t^2 eta + 13 eta^2 + 4 eta^3 - 64 t^2 eta^2 - 24 eta^4
    const double P8 = (5.0 + eta * (14.0 + eta * (13.0 + eta * (4.0 - 24.0 * eta)))) -
                      t2 * (18.0 + eta * (58.0 + 64.0 * eta)) + t4;
    // 61 - 479 t^2 + 179 t^4 - t^6
    const double P9 = (61.0 - 479.0 * t2) + t4 * (179.0 - t2);
    const double T2 = kc1 * s / 2.0;
    const double T3 = kc3 * s * P3 / 24.0;
    const double T4 = kc5 * s * P4 / 720.0;
    const double T5 = kc7 * s * P5 / 40320.0;
    const double T6 = kc1;
    const double T7 = kc3 * P7 / 6.0;
    const double T8 = kc5 * P8 / 120.0;
    const double T9 = kc7 * P9 / 5040.0;

    // The polynomials in l2 = dLambda^2 in two halves each, which run side by side.
    const double l2 = dLambda * dLambda;
    const double l4 = l2 * l2;
    northing = kScale * MeridianArc(phi, s, c) + l2 * ((T2 + l2 * T3) + l4 * (T4 + l2 * T5));
    easting = kFalseEasting + dLambda * ((T6 + l2 * T7) + l4 * (T8 + l2 * T9));
}

}  // namespace utm

namespace {

// The footpoint's (sin, cos) are carried from one Newton step to the next by rotating them
// through the step instead of being evaluated again. The first step moves the latitude by
// less than 0.007 rad for any northing up to the poles, every later one by less than 1e-7 rad;
// up to kMaxRotation the series of Rotate is exact to double precision.
constexpr double kMaxRotation = 1e-2;

// The footpoint is found by this many Newton steps at most.
constexpr int kFootpointSteps = 5;

// A Newton step on M(phi) = T that moves the latitude by d leaves it within
// (max |R'| / 2 min R) d^2 < 0.0051 d^2 of the root, since |R'/R| = 3 e^2 |sin phi cos phi| / w^2
// stays below 0.0102. After a step below this bound the latitude is within 5.1e-17 rad of the
// root (3e-15 degrees), so the steps left of the five could only add rounding noise and are
// not taken.
constexpr double kConvergedStep = 1e-7;

// Rotates (s, c) = (sin phi, cos phi) to (sin(phi + d), cos(phi + d)) for |d| <= kMaxRotation.
// sin d = d - d^3/6 + d^5/120 and cos d = 1 - d^2/2 + d^4/24 - d^6/720; the first terms left
// out stay below 2e-18 there.
void Rotate(double d, double& s, double& c) {
    const double d2 = d * d;
    const double sinD = d + d * d2 * (-1.0 / 6.0 + d2 * (1.0 / 120.0));
    const double cosD = 1.0 + (-0.5 * d2 + d2 * d2 * (1.0 / 24.0 - d2 * (1.0 / 720.0)));
    const double s0 = s;
    s = s0 * cosD + c * sinD;
    c = c * cosD - s0 * sinD;
}

struct Footpoint {
    double phi, s, c;  // latitude (radians), its sine and cosine
};

// Footpoint latitude of a meridian arc T = northing / k0 by Newton steps on M(phi) = T,
// starting from T / R(0); the derivative of the arc is the meridian radius of curvature
// R(phi) = a (1 - e^2) / w^3 with w = sqrt(1 - e^2 sin^2 phi). Five steps, or fewer when the
// root is reached to rounding before (see kConvergedStep).
Footpoint FootpointLatitude(double northing, double T) {
    constexpr double kInverseNumerator = 1.0 / kMeridianNumerator;
    Footpoint f;
    // T / R(0), taken from the northing so that it need not wait for T.
    f.phi = northing * (1.0 / (kScale * kMeridianNumerator));
    f.s = std::sin(f.phi);
    f.c = std::cos(f.phi);
    for (int step = 0; step < kFootpointSteps; ++step) {
        const double w2 = 1.0 - kEccentricity2 * f.s * f.s;
        // 1 / R(phi), in two halves that run side by side with the square root.
        const double inverseR = (w2 * kInverseNumerator) * std::sqrt(w2);
        const double delta = (T - MeridianArc(f.phi, f.s, f.c)) * inverseR;
        f.phi += delta;
        const double size = std::fabs(delta);
        if (size <= kMaxRotation) {
            Rotate(delta, f.s, f.c);
        } else {
            // Only far beyond the poles.
            f.s = std::sin(f.phi);
            f.c = std::cos(f.phi);
        }
        if (size <= kConvergedStep)
            break;
    }
    return f;
}

// Writes GeographicLib's answer for a position of the given northing, or returns false when it
// is no point. As the series: the southern branch takes northing 0 (latitude -0).
bool Answer(double lat, double lon, double northing, double* lonDeg, double& latDeg) {
    if (!(std::fabs(lat) <= 90.0 && std::isfinite(lon)))
        return false;
    latDeg = northing <= 0.0 ? -std::fabs(lat) : std::fabs(lat);
    if (lonDeg)
        *lonDeg = lon;
    return true;
}

// The exact transverse Mercator on WGS 84 with the UTM scale (GeographicLib's, after Lee
// 1976), for positions beyond the series: latitude and longitude in degrees of a position
// with a finite easting and northing. False where the projection has no point: beyond the
// image of the globe, or (close to the image's edge east and west, kExactEastingEverywhere)
// where the answer does not project back onto the position.
bool ExactInverse(double easting, double northing, int zone, double* lonDeg, double& latDeg) {
    // The exact projection's elliptic functions give not-a-number for coordinates as small as
    // 1e-300; offsets below kNegligible metres are taken as 0.
    constexpr double kNegligible = 1e-100;
    const auto flushed = [](double v) { return std::fabs(v) < kNegligible ? 0.0 : v; };
    const double x = flushed(easting - utm::kFalseEasting);
    const double y = flushed(std::fabs(northing));
    if (!(y <= utm::kMaxExactNorthing && std::fabs(x) <= utm::kMaxExactEasting))
        return false;
    const GeographicLib::TransverseMercatorExact& tm =
        GeographicLib::TransverseMercatorExact::UTM();
    // GeographicLib brings the longitude into -180...180 itself.
    const double lon0 = utm::CentralMeridianDeg(zone);
    double lat, lon;
    tm.Reverse(lon0, x, y, lat, lon);
    if (std::fabs(x) > utm::kExactEastingEverywhere) {
        // A micrometre in the plane (and less on the ground, where the scale exceeds 1);
        // answers that project back at all do so to 0.0001 mm.
        constexpr double kProjectsBack = 1e-6;
        double x2, y2;
        tm.Forward(lon0, lat, lon, x2, y2);
        if (!(std::fabs(x2 - x) <= kProjectsBack && std::fabs(y2 - y) <= kProjectsBack))
            return false;
    }
    return Answer(lat, lon, northing, lonDeg, latDeg);
}

// Krueger's series (GeographicLib's TransverseMercator with the UTM scale) for positions
// beyond the inverse series but within kKruegerReach of the central meridian and short of the
// poles' northing, several times faster than the exact projection and 5 nm from it; the exact
// projection for the rest.
bool FarInverse(double easting, double northing, int zone, double* lonDeg, double& latDeg) {
    const double x = easting - utm::kFalseEasting;
    const double y = std::fabs(northing);
    if (!(std::fabs(x) <= utm::kKruegerReach && y < utm::kPoleNorthing))
        return ExactInverse(easting, northing, zone, lonDeg, latDeg);
    const GeographicLib::TransverseMercator& tm = GeographicLib::TransverseMercator::UTM();
    double lat, lon;
    tm.Reverse(utm::CentralMeridianDeg(zone), x, y, lat, lon);
    return Answer(lat, lon, northing, lonDeg, latDeg);
}

}  // namespace

namespace utm {

bool Inverse(double easting, double northing, int zone, double* lonDeg, double& latDeg) {
    if (!std::isfinite(easting) || !std::isfinite(northing) || zone < kFirstZone ||
        zone > kLastZone)
        return false;
    const bool south = northing <= 0.0;
    const double T = std::fabs(northing) / kScale;
    const double de = easting - kFalseEasting;
    // No footpoint is needed to see an offset beyond the series' reach at every latitude, or
    // a northing at or beyond the poles.
    if (!(std::fabs(de) <= kSeriesReach && std::fabs(northing) < kPoleNorthing))
        return FarInverse(easting, northing, zone, lonDeg, latDeg);

    const Footpoint f = FootpointLatitude(std::fabs(northing), T);
    const double s = f.s, c = f.c;
    const double invC = 1.0 / c;
    const double t = s * invC;
    const double t2 = t * t;
    const double t4 = t2 * t2;
    const double eta = kSecondEccentricity2 * c * c;
    const double w2 = 1.0 - kEccentricity2 * s * s;

    // With nu = a / w, R = a (1 - e^2) / w^3 and x = de / (nu k0) = de w / (a k0), each term of
    // the written series is a power of x times a polynomial in t^2 and eta:
    // de^(2k) / (R nu^(2k-1) k0^(2k)) = x^(2k) nu / R, and nu / R = w^2 / (1 - e^2).
    // The latitude takes only even powers of x, so it does not wait for the square root.
    constexpr double kInverseScaledAxis = 1.0 / (kSemiMajor * kScale);
    const double x2 = de * de * w2 * (kInverseScaledAxis * kInverseScaledAxis);
    // Beyond the series' reach (and at or beyond the poles, where cos phi_f <= 0), the exact
    // projection answers.
    if (!(x2 < (kSeriesLimit * kSeriesLimit) * (c * c) && c > 0.0))
        return FarInverse(easting, northing, zone, lonDeg, latDeg);
    const double x4 = x2 * x2;
    const double nuOverR = w2 * (kSemiMajor / kMeridianNumerator);
    // The polynomials of the written terms grouped by powers of t^2, each group in Horner
    // form in eta, so that they are not one long chain of additions.
    // 5 + 3 t^2 + eta - 4 eta^2 - 9 t^2 eta
    const double P11 = (5.0 + eta * (1.0 - 4.0 * eta)) + t2 * (3.0 - 9.0 * eta);
    // 61 + 90 t^2 + 46 eta + 45 t^4 - 252 t^2 eta - 3 eta^2 + 100 eta^3 - 66 t^2 eta^2
    // - 90 t^4 eta + 88 eta^4 + 225 t^4 eta^2 + 84 t^2 eta^3 - 192 t^2 eta^4
    const double P12 = (61.0 + eta * (46.0 + eta * (-3.0 + eta * (100.0 + 88.0 * eta)))) +
                       t2 * (90.0 + eta * (-252.0 + eta * (-66.0 + eta * (84.0 - 192.0 * eta)))) +
                       t4 * (45.0 + eta * (-90.0 + 225.0 * eta));
    // 1385 + 3633 t^2 + 4095 t^4 + 1575 t^6
    const double P13 = (1385.0 + 3633.0 * t2) + t4 * (4095.0 + 1575.0 * t2);
    // 1/2 - x^2 P11/24 + x^4 P12/720 - x^6 P13/40320, in two halves that run side by side.
    const double series = (0.5 - x2 * (P11 * (1.0 / 24.0))) +
                          x4 * (P12 * (1.0 / 720.0) - x2 * (P13 * (1.0 / 40320.0)));
    const double phi = f.phi - t * nuOverR * x2 * series;
    // Negated in the south (northing 0 included, which gives -0), without a branch on a sign
    // that is as good as random.
    latDeg = phi * constants::kDegreesPerRadian * (south ? -1.0 : 1.0);
    if (!lonDeg)
        return true;

    const double x = de * std::sqrt(w2) * kInverseScaledAxis;
    // 1 + 2 t^2 + eta
    const double P15 = (1.0 + eta) + 2.0 * t2;
    // 5 + 6 eta + 28 t^2 - 3 eta^2 + 8 t^2 eta + 24 t^4 - 4 eta^3 + 4 t^2 eta^2 + 24 t^2 eta^3
    const double P16 = (5.0 + eta * (6.0 - eta * (3.0 + 4.0 * eta))) +
                       t2 * (28.0 + eta * (8.0 + eta * (4.0 + 24.0 * eta))) + 24.0 * t4;
    // 61 + 662 t^2 + 1320 t^4 + 720 t^6
    const double P17 = (61.0 + 662.0 * t2) + t4 * (1320.0 + 720.0 * t2);
    // The degree in radians as atan(1) / 45 (folded by the compiler).
    const double degree = std::atan(1.0) / 45.0;
    const double lambda0 = CentralMeridianDeg(zone) * degree;
    const double lambda =
        lambda0 + x * invC *
                      (1.0 - x2 * (P15 * (1.0 / 6.0) -
                                   x2 * (P16 * (1.0 / 120.0) - x2 * P17 * (1.0 / 5040.0))));
    double lonOut = lambda * constants::kDegreesPerRadian;
    // Zones 1 and 60 reach across the antimeridian.
    if (std::fabs(lonOut) > 180.0)
        geodesy::ReduceLongitude(lonOut, lonOut);
    *lonDeg = lonOut;
    return true;
}

}  // namespace utm

bool YCoordinateTransformation::UTM_TO_WGP(double easting, double northing, int zone, double& lon,
                                           double& lat) {
    double lonDeg, latDeg;
    if (!utm::Inverse(easting, northing, zone, &lonDeg, latDeg) || !(std::fabs(latDeg) <= 90.0))
        return false;
    lon = lonDeg;
    lat = latDeg;
    return true;
}

}  // namespace CCPlugIns
