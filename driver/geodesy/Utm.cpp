// Geographic <-> UTM on WGS 84 by the eighth-order transverse Mercator series, and the
// degrees-minutes-seconds helper.

#include <cmath>
#include <limits>

#include "driver/geodesy/UtmConstants.h"
#include "driver/sref/YCoordinateTransformation.h"

namespace CCPlugIns {

namespace {

using namespace utm;

enum AngleUnit { kRadians = 1, kDegrees = 2, kPackedDms = 3 };

// Whole degrees must fit an int for DMS_TO_DEG.
constexpr double kMaxPackedDegrees = 2147483647.0;

// A packed D.MMSSsss value to decimal degrees. The seconds are unpacked in single precision,
// which is what gives 45.3030 exactly 30 seconds. False when the value cannot be split into
// int degrees and minutes.
bool UnpackDms(double packed, double& degrees)
{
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
int ZoneOfLongitude(double lonDeg)
{
    const double zone = lonDeg / 6.0 + 31.0;
    if (zone >= kLastZone + 1)
        return kLastZone;
    if (!(zone >= kFirstZone))
        return kFirstZone;
    return static_cast<int>(zone);  // truncates
}

}  // namespace

double YCoordinateTransformation::DMS_TO_DEG(int degrees, int minutes, double seconds)
{
    // std::abs of INT_MIN is undefined; the magnitudes are taken in floating point.
    const double value = (std::fabs(static_cast<double>(minutes)) / 60.0 +
                          std::fabs(static_cast<double>(degrees))) +
                         std::fabs(seconds) / 3600.0;
    if (degrees < 0 || minutes < 0 || seconds < 0)
        return -value;
    return value;
}

bool YCoordinateTransformation::WGP_TO_UTM(double lon, double lat, int unit, double& easting,
                                           double& northing, int& zone)
{
    // phi: latitude in radians; lonDeg: longitude in degrees for the zone choice.
    double phi = 0.0, lonDeg = 0.0;
    switch (unit) {
    case kRadians:
        phi = lat;
        lonDeg = lon / kPi * 180.0;
        break;
    case kDegrees:
        phi = lat / 180.0 * kPi;
        lonDeg = lon;
        break;
    case kPackedDms: {
        double latDeg = 0.0;
        if (!UnpackDms(lon, lonDeg) || !UnpackDms(lat, latDeg))
            return false;
        phi = latDeg * kPi / 180.0;
        break;
    }
    default:
        return false;
    }

    const int z = ZoneOfLongitude(lonDeg);
    // Measured from the central meridian in degrees first, so that a point on it has an
    // offset of exactly 0 and an easting of exactly 500000.
    const double dLambda = unit == kRadians
                               ? lon - CentralMeridianDeg(z) * kPi / 180.0
                               : (lonDeg - CentralMeridianDeg(z)) * kPi / 180.0;

    const double s = std::sin(phi);
    const double c = std::cos(phi);
    const double t = s / c;
    const double t2 = t * t;
    const double t4 = t2 * t2;
    const double t6 = t4 * t2;
    const double c2 = c * c;
    const double eta = kSecondEccentricity2 * c2;
    const double eta2 = eta * eta;
    const double eta3 = eta2 * eta;
    const double eta4 = eta3 * eta;
    const double nu = kSemiMajor / std::sqrt(1.0 - kEccentricity2 * s * s);

    // Terms of the series, each already multiplied by k0.
    const double kc1 = kScale * nu * c;
    const double kc3 = kc1 * c2;
    const double kc5 = kc3 * c2;
    const double kc7 = kc5 * c2;
    const double T2 = kc1 * s / 2.0;
    const double T3 = kc3 * s * (5.0 - t2 + 9.0 * eta + 4.0 * eta2) / 24.0;
    const double T4 = kc5 * s *
                      (61.0 - 58.0 * t2 + t4 + 270.0 * eta - 330.0 * t2 * eta + 445.0 * eta2 +
                       324.0 * eta3 - 680.0 * t2 * eta2 + 88.0 * eta4 - 600.0 * t2 * eta3 -
                       192.0 * t2 * eta4) /
                      720.0;
    const double T5 = kc7 * s * (1385.0 - 3111.0 * t2 + 543.0 * t4 - t6) / 40320.0;
    const double T6 = kc1;
    const double T7 = kc3 * (1.0 - t2 + eta) / 6.0;
    const double T8 = kc5 *
                      (5.0 - 18.0 * t2 + t4 + 14.0 * eta - 58.0 * t2 * eta + 13.0 * eta2 +
                       4.0 * eta3 - 64.0 * t2 * eta2 - 24.0 * eta4) /
                      120.0;
    const double T9 = kc7 * (61.0 - 479.0 * t2 + 179.0 * t4 - t6) / 5040.0;

    const double l2 = dLambda * dLambda;
    northing = kScale * MeridianArc(phi, s, c) + l2 * (T2 + l2 * (T3 + l2 * (T4 + l2 * T5)));
    easting = kFalseEasting + dLambda * (T6 + l2 * (T7 + l2 * (T8 + l2 * T9)));
    zone = z;
    return true;
}

namespace {

// Largest change of the footpoint for which its (sin, cos) are carried along by a short
// rotation series instead of being evaluated again; the series is exact to double precision
// up to there (the first terms left out are below 1e-17).
constexpr double kMaxRotation = 1e-3;

// Rotates (s, c) = (sin phi, cos phi) to (sin(phi + d), cos(phi + d)) for |d| <= kMaxRotation.
void Rotate(double d, double& s, double& c)
{
    const double d2 = d * d;
    const double sinD = d - d * d2 * (1.0 / 6.0);
    const double cosDMinus1 = d2 * (d2 * (1.0 / 24.0) - 0.5);
    const double s0 = s;
    s += s0 * cosDMinus1 + c * sinD;
    c += c * cosDMinus1 - s0 * sinD;
}

struct Footpoint {
    double phi, s, c;  // latitude (radians), its sine and cosine
};

// Footpoint latitude of a meridian arc T by five Newton steps on M(phi) = T, starting from
// T / R(0); the derivative of the arc is the meridian radius of curvature
// R(phi) = a (1 - e^2) / w^3 with w = sqrt(1 - e^2 sin^2 phi).
Footpoint FootpointLatitude(double T)
{
    constexpr double kInverseNumerator = 1.0 / kMeridianNumerator;
    Footpoint f;
    f.phi = T / kMeridianNumerator;
    f.s = std::sin(f.phi);
    f.c = std::cos(f.phi);
    for (int step = 0; step < 5; ++step) {
        const double w2 = 1.0 - kEccentricity2 * f.s * f.s;
        const double w3 = w2 * std::sqrt(w2);
        const double next = f.phi + (T - MeridianArc(f.phi, f.s, f.c)) * kInverseNumerator * w3;
        // The change actually made (exact): once the latitude stops moving, every further
        // step would repeat this one.
        const double change = next - f.phi;
        if (change == 0.0)
            break;
        f.phi = next;
        if (std::fabs(change) <= kMaxRotation) {
            Rotate(change, f.s, f.c);
        } else {
            f.s = std::sin(f.phi);
            f.c = std::cos(f.phi);
        }
    }
    return f;
}

}  // namespace

namespace utm {

void Inverse(double easting, double northing, int zone, double* lonDeg, double& latDeg)
{
    const bool south = northing <= 0.0;
    const double T = std::fabs(northing) / kScale;
    const double de = easting - kFalseEasting;

    const Footpoint f = FootpointLatitude(T);
    const double s = f.s, c = f.c;
    const double invC = 1.0 / c;
    const double t = s * invC;
    const double t2 = t * t;
    const double t4 = t2 * t2;
    const double t6 = t4 * t2;
    const double eta = kSecondEccentricity2 * c * c;
    const double eta2 = eta * eta;
    const double eta3 = eta2 * eta;
    const double eta4 = eta3 * eta;
    const double w2 = 1.0 - kEccentricity2 * s * s;
    const double w = std::sqrt(w2);

    // With nu = a / w, R = a (1 - e^2) / w^3 and x = de / (nu k0), each term of the written
    // series is a power of x times a polynomial in t^2 and eta:
    // de^(2k) / (R nu^(2k-1) k0^(2k)) = x^(2k) nu / R, and nu / R = w^2 / (1 - e^2).
    const double x = de * w * (1.0 / (kSemiMajor * kScale));
    const double x2 = x * x;
    const double nuOverR = w2 * (kSemiMajor / kMeridianNumerator);
    const double P11 = 5.0 + 3.0 * t2 + eta - 4.0 * eta2 - 9.0 * t2 * eta;
    const double P12 = 61.0 + 90.0 * t2 + 46.0 * eta + 45.0 * t4 - 252.0 * t2 * eta -
                       3.0 * eta2 + 100.0 * eta3 - 66.0 * t2 * eta2 - 90.0 * t4 * eta +
                       88.0 * eta4 + 225.0 * t4 * eta2 + 84.0 * t2 * eta3 - 192.0 * t2 * eta4;
    const double P13 = 1385.0 + 3633.0 * t2 + 4095.0 * t4 + 1575.0 * t6;
    const double phi =
        f.phi - t * nuOverR * x2 *
                    (0.5 - x2 * (P11 * (1.0 / 24.0) -
                                  x2 * (P12 * (1.0 / 720.0) - x2 * P13 * (1.0 / 40320.0))));
    latDeg = phi * (180.0 / kPi);
    if (south)
        latDeg = -latDeg;
    if (!lonDeg)
        return;

    const double P15 = 1.0 + 2.0 * t2 + eta;
    const double P16 = 5.0 + 6.0 * eta + 28.0 * t2 - 3.0 * eta2 + 8.0 * t2 * eta + 24.0 * t4 -
                       4.0 * eta3 + 4.0 * t2 * eta2 + 24.0 * t2 * eta3;
    const double P17 = 61.0 + 662.0 * t2 + 1320.0 * t4 + 720.0 * t6;
    // The degree in radians as atan(1) / 45 (folded by the compiler).
    const double degree = std::atan(1.0) / 45.0;
    const double lambda0 = CentralMeridianDeg(zone) * degree;
    const double lambda =
        lambda0 + x * invC * (1.0 - x2 * (P15 * (1.0 / 6.0) -
                                 x2 * (P16 * (1.0 / 120.0) - x2 * P17 * (1.0 / 5040.0))));
    *lonDeg = lambda * (180.0 / kPi);
}

}  // namespace utm

bool YCoordinateTransformation::UTM_TO_WGP(double easting, double northing, int zone,
                                           double& lon, double& lat)
{
    utm::Inverse(easting, northing, zone, &lon, lat);
    return true;
}

}  // namespace CCPlugIns
