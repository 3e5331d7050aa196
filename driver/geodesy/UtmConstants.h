#pragma once

// WGS 84 and UTM constants of the driver's transverse Mercator series, the meridian arc both
// directions share, and the inverse series the MGRS generator also uses. Private to
// driver/geodesy.

#include <cmath>

#include "driver/tables/Constants.h"

namespace CCPlugIns {
namespace utm {

constexpr double kSemiMajor = constants::kWgs84SemiMajorAxis;  // a, metres
constexpr double kSemiMinor = 6356752.314245179;               // b = a (1 - 1/298.257223563)
constexpr double kEccentricity2 = 0.006694379990141316;        // e^2 = (a^2 - b^2) / a^2
constexpr double kSecondEccentricity2 = 0.006739496742276434;  // e'^2 = (a^2 - b^2) / b^2
constexpr double kThirdFlattening = 0.0016792203863837205;     // n = (a - b) / (a + b)
constexpr double kOneMinusN = 0.9983207796136163;
constexpr double kMeridianNumerator = 6335439.3272928195;  // a (1 - e^2)
constexpr double kScale = 0.9996;                          // k0 on the central meridian
constexpr double kFalseEasting = 500000.0;
constexpr int kFirstZone = 1;
constexpr int kLastZone = 60;

// The inverse series is used where |x| / cos(phi_f) <= tan 3.5 degrees, x being the easting
// offset over nu k0 and phi_f the footpoint latitude: the points within about 3.5 degrees of
// the central meridian (390 km at the equator). Measured against an exact transverse Mercator
// there, the series stay within 0.003 mm; beyond, Krueger's series and then the exact
// projection answer (kKruegerReach).
constexpr double kSeriesLimit = 0.061162620150484;  // tan 3.5 degrees
// The largest easting offset within the series' domain, at the equator: kSeriesLimit times
// the largest nu (a / sqrt(1 - e^2), at the poles) times k0, 391 259.35 m.
constexpr double kSeriesReach = 391260.0;  // rounded up
// Northing of the poles: k0 times the meridian's length from the equator to a pole.
constexpr double kPoleNorthing = 9997964.943;
// The exact projection maps the globe into |northing| <= k0 times the length of a meridian
// from pole to pole (2 k0 10 001 965.729 m); northings beyond lie on no point.
constexpr double kMaxExactNorthing = 19995929.886;
// Every easting offset below the image of the branch point on the equator (90 (1 - e)
// degrees from the central meridian, 18 380 953 m) is inverted at every northing up to
// kMaxExactNorthing; beyond it the image ends at a curve that reaches kMaxExactEasting at the
// poles' northing, and each answer there is checked by projecting it back.
constexpr double kExactEastingEverywhere = 18380000.0;
constexpr double kMaxExactEasting = 25953593.0;  // the equator 90 degrees from the meridian
// Between the inverse series' domain and the exact projection: Krueger's series in the third
// flattening to sixth order (GeographicLib's TransverseMercator), which stays within 5 nm of
// the exact projection for easting offsets up to 3 900 km (Karney 2011, table 3) on the near
// side of the poles. The sweeps hold it to the same 0.005 mm as the rest.
constexpr double kKruegerReach = 3900000.0;

// Meridian-arc coefficients from a and n:
// M(phi) = A' phi - B' sin 2phi + C' sin 4phi - D' sin 6phi + E' sin 8phi.
namespace arc {
constexpr double n = kThirdFlattening;
constexpr double n2 = n * n;
constexpr double n3 = n2 * n;
constexpr double n4 = n3 * n;
constexpr double n5 = n4 * n;
constexpr double kA = kSemiMajor * (kOneMinusN + 5.0 / 4.0 * (n2 - n3) + 81.0 / 64.0 * (n4 - n5));
constexpr double kB = 3.0 * kSemiMajor / 2.0 * (n - n2 + 7.0 / 8.0 * (n3 - n4) + 55.0 / 64.0 * n5);
constexpr double kC = 15.0 * kSemiMajor / 16.0 * (n2 - n3 + 3.0 / 4.0 * (n4 - n5));
constexpr double kD = 35.0 * kSemiMajor / 48.0 * (n3 - n4 + 11.0 / 16.0 * n5);
constexpr double kE = 315.0 * kSemiMajor / 512.0 * (n4 - n5);
}  // namespace arc

// Central meridian of a zone, degrees. Computed in floating point so that any int zone is
// safe (the inverse does not validate its zone).
inline double CentralMeridianDeg(int zone) { return 6.0 * zone - 183.0; }

// Coefficients of the meridian arc in the form M(phi) = A' phi - sin 2phi P(cos 2phi), where
// sin 4phi, sin 6phi and sin 8phi are written as sin 2phi times Chebyshev polynomials of
// cos 2phi: P(k) = (B' - D') + (4E' - 2C') k + 4D' k^2 - 8E' k^3.
namespace arc {
constexpr double kP0 = kB - kD;
constexpr double kP1 = 4.0 * kE - 2.0 * kC;
constexpr double kP2 = 4.0 * kD;
constexpr double kP3 = -8.0 * kE;
}  // namespace arc

// Meridian arc from the equator to latitude phi (radians), given s = sin phi and c = cos phi.
// The multiple-angle sines come from s and c, so the arc costs one sine/cosine pair and a
// cubic in cos 2phi.
inline double MeridianArc(double phi, double s, double c) {
    const double sin2 = 2.0 * s * c;
    const double cos2 = (c - s) * (c + s);
    // The cubic in two halves that run side by side.
    const double p = (arc::kP0 + arc::kP1 * cos2) + cos2 * cos2 * (arc::kP2 + arc::kP3 * cos2);
    return arc::kA * phi - sin2 * p;
}

// The forward series: easting and signed northing of latitude phi at dLambda from the
// central meridian (radians); WGP_TO_UTM and the MGRS grid share it.
void Forward(double phi, double dLambda, double& easting, double& northing);

// The inverse: latitude (and, when lonDeg is given, longitude) in degrees of a UTM position
// with a zone of 1...60, by the series near the central meridian, Krueger's series further out
// and the exact transverse Mercator beyond (see kSeriesLimit, kKruegerReach); the longitude lies in
// -180...180. False, nothing written, for a position that is not finite or lies on no point of the
// globe. UTM_TO_WGP and the MGRS band choice share it.
bool Inverse(double easting, double northing, int zone, double* lonDeg, double& latDeg);

}  // namespace utm
}  // namespace CCPlugIns
