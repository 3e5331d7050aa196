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
    const double zone = std::trunc(lonDeg / 6.0 + 31.0);
    if (zone > kLastZone)
        return kLastZone;
    if (!(zone >= kFirstZone))
        return kFirstZone;
    return static_cast<int>(zone);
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

// Footpoint latitude of a meridian arc T by five Newton steps on M(phi) = T; the
// derivative of the arc is the meridian radius of curvature R(phi).
double FootpointLatitude(double T)
{
    double phi = T / kMeridianNumerator;  // R(0) = a (1 - e^2)
    for (int step = 0; step < 5; ++step) {
        const double s = std::sin(phi);
        const double c = std::cos(phi);
        const double w = std::sqrt(1.0 - kEccentricity2 * s * s);
        const double R = kMeridianNumerator / (w * w * w);
        phi += (T - MeridianArc(phi, s, c)) / R;
    }
    return phi;
}

}  // namespace

bool YCoordinateTransformation::UTM_TO_WGP(double easting, double northing, int zone,
                                           double& lon, double& lat)
{
    const bool south = northing <= 0.0;
    const double T = std::fabs(northing) / kScale;
    const double de = easting - kFalseEasting;

    const double phiF = FootpointLatitude(T);
    const double s = std::sin(phiF);
    const double c = std::cos(phiF);
    const double t = s / c;
    const double t2 = t * t;
    const double t4 = t2 * t2;
    const double t6 = t4 * t2;
    const double eta = kSecondEccentricity2 * c * c;
    const double eta2 = eta * eta;
    const double eta3 = eta2 * eta;
    const double eta4 = eta3 * eta;
    const double w = std::sqrt(1.0 - kEccentricity2 * s * s);
    const double nu = kSemiMajor / w;
    const double R = kMeridianNumerator / (w * w * w);

    // With x = de / (nu k0) every term of the written series is a power of x times a
    // polynomial in t^2 and eta: de^(2k) / (R nu^(2k-1) k0^(2k)) = x^(2k) nu / R.
    const double x = de / (nu * kScale);
    const double x2 = x * x;
    const double P11 = 5.0 + 3.0 * t2 + eta - 4.0 * eta2 - 9.0 * t2 * eta;
    const double P12 = 61.0 + 90.0 * t2 + 46.0 * eta + 45.0 * t4 - 252.0 * t2 * eta -
                       3.0 * eta2 + 100.0 * eta3 - 66.0 * t2 * eta2 - 90.0 * t4 * eta +
                       88.0 * eta4 + 225.0 * t4 * eta2 + 84.0 * t2 * eta3 - 192.0 * t2 * eta4;
    const double P13 = 1385.0 + 3633.0 * t2 + 4095.0 * t4 + 1575.0 * t6;
    const double P15 = 1.0 + 2.0 * t2 + eta;
    const double P16 = 5.0 + 6.0 * eta + 28.0 * t2 - 3.0 * eta2 + 8.0 * t2 * eta + 24.0 * t4 -
                       4.0 * eta3 + 4.0 * t2 * eta2 + 24.0 * t2 * eta3;
    const double P17 = 61.0 + 662.0 * t2 + 1320.0 * t4 + 720.0 * t6;

    const double phi =
        phiF - t * nu / R * x2 *
                   (1.0 / 2.0 - x2 * (P11 / 24.0 - x2 * (P12 / 720.0 - x2 * P13 / 40320.0)));
    // The degree in radians as atan(1) / 45 (folded by the compiler).
    const double degree = std::atan(1.0) / 45.0;
    const double lambda0 = CentralMeridianDeg(zone) * degree;
    const double lambda =
        lambda0 + x / c * (1.0 - x2 * (P15 / 6.0 - x2 * (P16 / 120.0 - x2 * P17 / 5040.0)));

    lon = lambda * 180.0 / kPi;
    lat = phi * 180.0 / kPi;
    if (south)
        lat = -lat;
    return true;
}

}  // namespace CCPlugIns
