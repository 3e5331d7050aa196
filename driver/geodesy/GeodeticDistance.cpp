// Distances on an ellipsoid given by its semi-major axis and flattening.

#include <cmath>

#include "driver/Ycc.h"

namespace CCPlugIns {

namespace {

// Degree in radians of the general case and of the chord distance.
constexpr double kDegree10 = 0.01745329252;
// Vincenty's longitude iteration stops when it moves by no more than this (radians), or
// after kMaxPasses passes, keeping the last pass (nearly antipodal points may not settle).
constexpr double kLambdaTolerance = 5e-12;
constexpr int kMaxPasses = 200;
// The cosine of a pole is replaced by this in the reduced latitude.
constexpr double kPoleCosine = 1e-10;
constexpr double kEquatorPoleTolerance = 1e-16;

bool ValidLatitude(double lat) { return lat >= -90.0 && lat <= 90.0; }
bool ValidLongitude(double lon) { return lon >= -180.0 && lon <= 180.0; }

// Arc along the parallel lat between two longitudes, the shorter way round.
double ParallelArc(double lat, double lon1, double lon2, double a, double e2, double pi)
{
    const double phi = pi * lat / 180.0;
    const double s = std::sin(phi);
    const double r = a * std::cos(phi) / std::sqrt(1.0 - e2 * s * s);
    const double delta = std::fabs(lon1 - lon2);
    const double span = delta < 180.0 ? delta : 360.0 - delta;
    return r * 2.0 * pi * span / 360.0;
}

// Signed meridian arc from lat1 to lat2 by the series in e^2 to the fifth power.
double MeridianArc(double lat1, double lat2, double a, double e2, double pi)
{
    const double phi1 = lat1 / 180.0 * pi;
    const double phi2 = lat2 / 180.0 * pi;
    const double e4 = e2 * e2;
    const double e6 = e4 * e2;
    const double e8 = e6 * e2;
    const double e10 = e8 * e2;
    const double c1 = 3.0 / 4.0 * e2;
    const double c2 = 15.0 / 64.0 * e4;
    const double c3 = 35.0 / 512.0 * e6;
    const double c4 = 315.0 / 16384.0 * e8;
    const double c5 = 693.0 / 131072.0 * e10;
    const double A0 = 1.0 + c1 + 3.0 * c2 + 10.0 * c3 + 35.0 * c4 + 126.0 * c5;
    const double B = (c1 + 4.0 * c2 + 15.0 * c3 + 56.0 * c4 + 210.0 * c5) / 2.0;
    const double C = (c2 + 6.0 * c3 + 28.0 * c4 + 120.0 * c5) / 4.0;
    const double D = (c3 + 8.0 * c4 + 45.0 * c5) / 6.0;
    const double E = (c4 + 10.0 * c5) / 8.0;
    const double F = c5 / 10.0;

    const double absPhi2 = std::fabs(phi2);
    const bool equatorToPole = std::fabs(phi1) <= kEquatorPoleTolerance &&
                               absPhi2 > pi / 2.0 - kEquatorPoleTolerance &&
                               absPhi2 < pi / 2.0 + kEquatorPoleTolerance;
    double S = 0.0;
    if (!equatorToPole) {
        const auto diff = [&](double k) { return std::sin(k * phi2) - std::sin(k * phi1); };
        S = -B * diff(2.0) + C * diff(4.0) - D * diff(6.0) + E * diff(8.0) - F * diff(10.0);
    }
    return (S + A0 * (phi2 - phi1)) * a * (1.0 - e2);
}

// Reduced latitude (sin U, cos U) of a latitude in degrees.
void ReducedLatitude(double lat, double f, double& sinU, double& cosU)
{
    const double phi = lat * kDegree10;
    double c = std::cos(phi);
    // 90 degrees times the ten-digit degree lies 5e-12 beyond a right angle, so the cosine
    // of a pole comes out slightly negative rather than 0, which would put the point on the
    // opposite pole.
    if (c <= 0.0)
        c = kPoleCosine;
    const double tanU = std::sin(phi) * (1.0 - f) / c;
    cosU = 1.0 / std::sqrt(1.0 + tanU * tanU);
    sinU = tanU * cosU;
}

// Vincenty's inverse formula.
double VincentyDistance(double lat1, double lon1, double lat2, double lon2, double a, double f)
{
    double sinU1, cosU1, sinU2, cosU2;
    ReducedLatitude(lat1, f, sinU1, cosU1);
    ReducedLatitude(lat2, f, sinU2, cosU2);
    const double L = lon2 * kDegree10 - lon1 * kDegree10;

    double lambda = L;
    double sinSigma = 0.0, cosSigma = 0.0, sigma = 0.0, cos2SigmaM = 0.0, cos2Alpha = 0.0;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        const double sinLambda = std::sin(lambda);
        const double cosLambda = std::cos(lambda);
        const double p = cosU2 * sinLambda;
        const double q = cosU1 * sinU2 - sinU1 * cosU2 * cosLambda;
        sinSigma = std::sqrt(p * p + q * q);
        cosSigma = sinU1 * sinU2 + cosU1 * cosU2 * cosLambda;
        sigma = std::atan2(sinSigma, cosSigma);
        // Points opposite each other on the auxiliary sphere: the geodesic runs along a
        // meridian (sin alpha = 0) instead of dividing zero by zero.
        const double sinAlpha = sinSigma == 0.0 ? 0.0 : cosU1 * cosU2 * sinLambda / sinSigma;
        cos2Alpha = 1.0 - sinAlpha * sinAlpha;
        cos2SigmaM = cos2Alpha > 0.0 ? cosSigma - 2.0 * sinU1 * sinU2 / cos2Alpha
                                     : 2.0 * sinU1 * sinU2;
        const double C = f / 16.0 * cos2Alpha * (4.0 + f * (4.0 - 3.0 * cos2Alpha));
        const double next =
            L + (1.0 - C) * f * sinAlpha *
                    (sigma + C * sinSigma *
                                 (cos2SigmaM + C * cosSigma * (2.0 * cos2SigmaM * cos2SigmaM - 1.0)));
        const bool settled = std::fabs(lambda - next) <= kLambdaTolerance;
        lambda = next;
        if (settled)
            break;
    }

    const double u2 = cos2Alpha * (1.0 / ((1.0 - f) * (1.0 - f)) - 1.0);
    const double root = std::sqrt(1.0 + u2);
    const double k1 = (root - 1.0) / (root + 1.0);
    const double A = (1.0 + k1 * k1 / 4.0) / (1.0 - k1);
    const double B = k1 * (1.0 - 3.0 * k1 * k1 / 8.0);
    const double c2m2 = cos2SigmaM * cos2SigmaM;
    const double deltaSigma =
        B * sinSigma *
        (cos2SigmaM + B / 4.0 * (cosSigma * (2.0 * c2m2 - 1.0) -
                                 B / 6.0 * cos2SigmaM * (4.0 * sinSigma * sinSigma - 3.0) *
                                     (4.0 * c2m2 - 3.0)));
    return (1.0 - f) * (a / 1000.0) * A * (sigma - deltaSigma) * 1000.0;
}

}  // namespace

double Ycc::CalcGeodeticDistance(double lat1, double lon1, double lat2, double lon2, double a,
                                 double f)
{
    if (!ValidLatitude(lat1) || !ValidLatitude(lat2) || !ValidLongitude(lon1) ||
        !ValidLongitude(lon2))
        return 0.0;
    if (lat1 == lat2 && lon1 == lon2)
        return 0.0;

    const double pi = std::acos(-1.0);
    const double e2 = (f + f) - f * f;
    if (lat1 == lat2)
        return ParallelArc(lat1, lon1, lon2, a, e2, pi);
    if (lon1 == lon2)
        return MeridianArc(lat1, lat2, a, e2, pi);
    return VincentyDistance(lat1, lon1, lat2, lon2, a, f);
}

double Ycc::CalcMark2MarkDistance(double lat1, double lon1, double h1, double lat2,
                                  double lon2, double h2, double a, double f)
{
    const double e2 = (f + f) - f * f;
    const auto cartesian = [&](double lat, double lon, double h, double& X, double& Y,
                               double& Z) {
        const double phi = lat * kDegree10;
        const double lambda = lon * kDegree10;
        const double s = std::sin(phi);
        const double N = a / std::sqrt(1.0 - e2 * s * s);
        X = std::cos(lambda) * std::cos(phi) * (N + h);
        Y = std::sin(lambda) * std::cos(phi) * (N + h);
        Z = (N * (1.0 - e2) + h) * s;
    };
    double X1, Y1, Z1, X2, Y2, Z2;
    cartesian(lat1, lon1, h1, X1, Y1, Z1);
    cartesian(lat2, lon2, h2, X2, Y2, Z2);
    const double dX = X2 - X1, dY = Y2 - Y1, dZ = Z2 - Z1;
    return std::sqrt(dY * dY + dX * dX + dZ * dZ);
}

}  // namespace CCPlugIns
