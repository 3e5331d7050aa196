/*
 * Converts between WGS 84 degrees and UTM metres with power series, in both directions. Arc
 * measures the distance along the meridian from the equator; Forward scales it by k0 and adds even
 * powers of the longitude offset for the northing and odd powers for the easting. Inverse iterates
 * on the same Arc to find the latitude whose arc matches the northing, then corrects it with
 * powers of the easting offset. The caller supplies the zone both ways, and results come back
 * through the reference parameters.
 */
#pragma once

// The UTM series evaluated term by term as written (powers, one sine per multiple angle, the
// inverse's constants derived from a and b), to check that the driver's rearranged
// evaluation gives the same numbers.

#include <cmath>

namespace direct {

// The constants below a and b are literals that depend on those two: n is (a - b) / (a + b),
// oneMinusN is 1 - n and a1me2 is a * (1 - e2). Changing an axis means recomputing each of them,
// or Arc and Forward would describe a different ellipsoid from the one Inverse derives.
constexpr double a = 6378137.0;
constexpr double b = 6356752.314245179;
constexpr double e2 = 0.006694379990141316;
constexpr double ep2 = 0.006739496742276434;
constexpr double n = 0.0016792203863837205;
constexpr double oneMinusN = 0.9983207796136163;
constexpr double a1me2 = 6335439.3272928195;
constexpr double k0 = 0.9996;
constexpr double pi = 3.141592653589793;

// Takes radians and returns unscaled metres, negative for southern latitudes. At pi/2 the sine
// terms vanish and A * pi/2 leaves the quarter meridian, about 10001965.729 m.
inline double Arc(double phi) {
    const double A = a * (oneMinusN + 5.0 / 4.0 * (std::pow(n, 2) - std::pow(n, 3)) +
                          81.0 / 64.0 * (std::pow(n, 4) - std::pow(n, 5)));
    const double B = 3.0 * a / 2.0 *
                     (n - std::pow(n, 2) + 7.0 / 8.0 * (std::pow(n, 3) - std::pow(n, 4)) +
                      55.0 / 64.0 * std::pow(n, 5));
    const double C =
        15.0 * a / 16.0 *
        (std::pow(n, 2) - std::pow(n, 3) + 3.0 / 4.0 * (std::pow(n, 4) - std::pow(n, 5)));
    const double D =
        35.0 * a / 48.0 * (std::pow(n, 3) - std::pow(n, 4) + 11.0 / 16.0 * std::pow(n, 5));
    const double E = 315.0 * a / 512.0 * (std::pow(n, 4) - std::pow(n, 5));
    return A * phi - B * std::sin(2 * phi) + C * std::sin(4 * phi) - D * std::sin(6 * phi) +
           E * std::sin(8 * phi);
}

// Forward, degrees in; zone given.
inline void Forward(double lonDeg, double latDeg, int zone, double& easting, double& northing) {
    const double lambda = lonDeg / 180.0 * pi;
    const double phi = latDeg / 180.0 * pi;
    const double s = std::sin(phi), c = std::cos(phi), t = s / c;
    const double eta = ep2 * c * c;
    const double nu = a / std::sqrt(1.0 - e2 * s * s);
    // The zone's central meridian is 6 * zone - 183 degrees, so zone 31 gives 3 and zone 1 gives
    // -177. The difference is not wrapped at 180 degrees, so the longitude has to be given on the
    // same side as the zone's meridian.
    const double dl = lambda - (6 * zone - 183) * pi / 180.0;
    using std::pow;
    const double T2 = k0 * nu * s * c / 2.0;
    const double T3 = k0 * nu * s * pow(c, 3) * (5 - t * t + 9 * eta + 4 * eta * eta) / 24.0;
    const double T4 = k0 * nu * s * pow(c, 5) *
                      (61 - 58 * t * t + pow(t, 4) + 270 * eta - 330 * t * t * eta +
                       445 * eta * eta + 324 * pow(eta, 3) - 680 * t * t * eta * eta +
                       88 * pow(eta, 4) - 600 * t * t * pow(eta, 3) - 192 * t * t * pow(eta, 4)) /
                      720.0;
    const double T5 =
        k0 * nu * s * pow(c, 7) * (1385 - 3111 * t * t + 543 * pow(t, 4) - pow(t, 6)) / 40320.0;
    const double T6 = k0 * nu * c;
    const double T7 = k0 * nu * pow(c, 3) * (1 - t * t + eta) / 6.0;
    const double T8 = k0 * nu * pow(c, 5) *
                      (5 - 18 * t * t + pow(t, 4) + 14 * eta - 58 * t * t * eta + 13 * eta * eta +
                       4 * pow(eta, 3) - 64 * t * t * eta * eta - 24 * pow(eta, 4)) /
                      120.0;
    const double T9 =
        k0 * nu * pow(c, 7) * (61 - 479 * t * t + 179 * pow(t, 4) - pow(t, 6)) / 5040.0;
    // No false northing is added, so points south of the equator get negative values, which
    // Inverse relies on to tell the hemisphere.
    northing =
        k0 * Arc(phi) + pow(dl, 2) * T2 + pow(dl, 4) * T3 + pow(dl, 6) * T4 + pow(dl, 8) * T5;
    easting = 500000.0 + dl * T6 + pow(dl, 3) * T7 + pow(dl, 5) * T8 + pow(dl, 7) * T9;
}

inline void Inverse(double easting, double northing, int zone, double& lonDeg, double& latDeg) {
    using std::pow;
    const double ie2 = (a * a - b * b) / (a * a);
    const double iep2 = (a * a - b * b) / (b * b);
    // Radius of curvature along the meridian, in metres per radian of latitude; R(0) is about
    // 6335439.
    const auto R = [&](double phi) {
        return a1me2 / pow(std::sqrt(1.0 - ie2 * pow(std::sin(phi), 2)), 3);
    };
    // The series runs on the absolute northing and the sign returns at the end. A northing of
    // exactly 0 counts as south, which merely turns the latitude into -0.0 there.
    const bool south = northing <= 0;
    const double T = std::fabs(northing) / k0;
    const double de = easting - 500000.0;
    // Newton's method: each round divides the metres still missing from the arc by the local
    // metres per radian. There are five rounds whatever the input, with no convergence test.
    double phiF = T / R(0.0);
    for (int i = 0; i < 5; ++i)
        phiF = phiF + (T - Arc(phiF)) / R(phiF);
    const double s = std::sin(phiF), c = std::cos(phiF), t = s / c;
    const double eta = iep2 * c * c;
    const double nu = a / std::sqrt(1.0 - ie2 * s * s);
    const double r = R(phiF);
    const double t2 = t * t;
    const double T10 = t / (2 * r * nu * k0 * k0);
    const double T11 =
        t * (5 + 3 * t2 + eta - 4 * eta * eta - 9 * t2 * eta) / (24 * r * pow(nu, 3) * pow(k0, 4));
    const double T12 =
        t *
        (61 + 90 * t2 + 46 * eta + 45 * pow(t, 4) - 252 * t2 * eta - 3 * eta * eta +
         100 * pow(eta, 3) - 66 * t2 * eta * eta - 90 * pow(t, 4) * eta + 88 * pow(eta, 4) +
         225 * pow(t, 4) * eta * eta + 84 * t2 * pow(eta, 3) - 192 * t2 * pow(eta, 4)) /
        (720 * r * pow(nu, 5) * pow(k0, 6));
    const double T13 = t * (1385 + 3633 * t2 + 4095 * pow(t, 4) + 1575 * pow(t, 6)) /
                       (40320 * r * pow(nu, 7) * pow(k0, 8));
    const double T14 = 1 / (nu * c * k0);
    const double T15 = (1 + 2 * t2 + eta) / (6 * pow(nu, 3) * c * pow(k0, 3));
    const double T16 = (5 + 6 * eta + 28 * t2 - 3 * eta * eta + 8 * t2 * eta + 24 * pow(t, 4) -
                        4 * pow(eta, 3) + 4 * t2 * eta * eta + 24 * t2 * pow(eta, 3)) /
                       (120 * pow(nu, 5) * c * pow(k0, 5));
    const double T17 =
        (61 + 662 * t2 + 1320 * pow(t, 4) + 720 * pow(t, 6)) / (5040 * pow(nu, 7) * c * pow(k0, 7));
    // Away from the central meridian a point lies nearer the equator than phiF, hence the leading
    // minus; with de at 0 the result is phiF itself.
    const double phi =
        phiF - pow(de, 2) * T10 + pow(de, 4) * T11 - pow(de, 6) * T12 + pow(de, 8) * T13;
    const double d = std::atan(1.0) / 45.0;
    const double lambda =
        (6 * zone - 183) * d + de * T14 - pow(de, 3) * T15 + pow(de, 5) * T16 - pow(de, 7) * T17;
    lonDeg = lambda * 180.0 / pi;
    latDeg = phi * 180.0 / pi;
    if (south)
        latDeg = -latDeg;
}

}  // namespace direct
