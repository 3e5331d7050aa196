// Distances on an ellipsoid given by its semi-major axis and flattening.

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/GeodesicExact.hpp>
#include <cmath>
#include <memory>

#include "driver/Ycc.h"
#include "driver/geodesy/GeodesyDomain.h"
#include "driver/geodesy/Longitude.h"
#include "driver/tables/Constants.h"

namespace CCPlugIns {

namespace {

// Vincenty's longitude iteration has settled when a pass moves it by no more than this
// (radians).
constexpr double kLambdaTolerance = 5e-12;
// Passes of the iteration before it is given up for the exact method. Away from the
// antipode it settles within six passes; nearer, the extrapolated passes below settle it
// within a dozen wherever it settles at all.
constexpr int kMaxPasses = 12;
// An iteration settles when each step is less than this fraction of the one before; a slower
// one, or a growing step, is given up at once. Nearly antipodal points converge slowly,
// oscillate or run away.
constexpr double kMaxStepRatio = 0.95;
constexpr double kEquatorPoleTolerance = 1e-16;
// Up to this excess of a parallel's arc over the geodesic (a nanometre on an ellipsoid of the
// Earth's size in metres, and in proportion on others) the arc stands for the geodesic.
constexpr double kParallelArcDefect = 1e-9;
// The longest span (degrees) over which a parallel's arc may stand for the geodesic.
constexpr double kParallelArcMaxSpan = 1.0;

using geodesy::kDistanceMaxFlattening;
using geodesy::kDistanceMaxSemiMajorAxis;
using geodesy::kDistanceMinFlattening;
using geodesy::kDistanceMinSemiMajorAxis;
// Up to this flattening (1/290, flatter than any ellipsoid of the Earth) the closed forms, the
// meridian series and Vincenty's formula meet the declared accuracy; beyond it GeographicLib
// answers, by its series in the flattening up to kKarneySeriesMaxFlattening and by its exact
// solution further out.
constexpr double kDriverMaxFlattening = 1.0 / 290.0;
constexpr double kKarneySeriesMaxFlattening = 0.01;
// GeographicLib's solutions give not-a-number for a slightly prolate ellipsoid (flattenings
// of -1e-14...0) between points on opposite sides of a pole. A flattening this small changes
// a length by less than a |f|, far below the stated accuracy, so there the sphere answers.
constexpr double kNegligibleFlattening = 1e-13;

bool ValidLatitude(double lat) { return lat >= -90.0 && lat <= 90.0; }

bool ValidEllipsoid(double a, double f) {
    return a >= kDistanceMinSemiMajorAxis && a <= kDistanceMaxSemiMajorAxis &&
           f >= kDistanceMinFlattening && f <= kDistanceMaxFlattening;
}

// Longitudes apart, the shorter way round (degrees).
double EquatorSpan(double lon1, double lon2) {
    const double delta = std::fabs(lon1 - lon2);
    return delta < 180.0 ? delta : 360.0 - delta;
}

// Arc along the parallel lat between two longitudes, the shorter way round.
double ParallelArc(double lat, double lon1, double lon2, double a, double e2, double pi) {
    const double phi = pi * lat / 180.0;
    const double s = std::sin(phi);
    // Towards a pole the cosine is taken as the sine of the angle from it (exact in degrees),
    // which keeps its digits where the cosine of a rounded right angle would lose them.
    const double c =
        std::fabs(lat) > 45.0 ? std::sin(pi * (90.0 - std::fabs(lat)) / 180.0) : std::cos(phi);
    const double r = a * c / std::sqrt(1.0 - e2 * s * s);
    return r * 2.0 * pi * EquatorSpan(lon1, lon2) / 360.0;
}

// The parallel's arc over the geodesic between its ends, relative to the arc: on a sphere
// (span sin(phi))^2 / 24 to leading order, taken twice for the ellipsoid.
double ParallelArcDefect(double lat, double lon1, double lon2, double pi) {
    const double span = EquatorSpan(lon1, lon2) * pi / 180.0;
    const double s = std::sin(pi * lat / 180.0);
    return span * span * s * s / 12.0;
}

// Signed meridian arc from lat1 to lat2 by the series in e^2 to the fifth power.
double MeridianArc(double lat1, double lat2, double a, double e2, double pi) {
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
void ReducedLatitude(double lat, double f, double& sinU, double& cosU) {
    const double phi = lat * constants::kDegreeTenDigitsKept;
    const double c = std::cos(phi);
    // 90 degrees times the ten-digit degree lies 5e-12 beyond a right angle, so the cosine
    // of a pole (and of latitudes within 3e-10 degrees of it) comes out slightly negative
    // rather than 0, which would put the point on the opposite pole: such a point is the
    // pole itself.
    if (c <= 0.0) {
        sinU = std::copysign(1.0, lat);
        cosU = 0.0;
        return;
    }
    const double tanU = std::sin(phi) * (1.0 - f) / c;
    cosU = 1.0 / std::sqrt(1.0 + tanU * tanU);
    sinU = tanU * cosU;
}

// One pass of Vincenty's iteration on the longitude on the auxiliary sphere: the next
// longitude from lambda, with the quantities of the pass that the length needs.
struct YVincentyPass {
    double sinSigma, cosSigma, sigma, cos2SigmaM, cos2Alpha;
};

struct YReducedPair {
    double sinU1, cosU1, sinU2, cosU2;
};

double VincentyStep(const YReducedPair& u, double L, double f, double lambda, YVincentyPass& p) {
    const double sinLambda = std::sin(lambda);
    const double cosLambda = std::cos(lambda);
    const double x = u.cosU2 * sinLambda;
    const double y = u.cosU1 * u.sinU2 - u.sinU1 * u.cosU2 * cosLambda;
    p.sinSigma = std::sqrt(x * x + y * y);
    p.cosSigma = u.sinU1 * u.sinU2 + u.cosU1 * u.cosU2 * cosLambda;
    p.sigma = std::atan2(p.sinSigma, p.cosSigma);
    // Points opposite each other on the auxiliary sphere: the geodesic runs along a
    // meridian (sin alpha = 0) instead of dividing zero by zero.
    const double sinAlpha = p.sinSigma == 0.0 ? 0.0 : u.cosU1 * u.cosU2 * sinLambda / p.sinSigma;
    p.cos2Alpha = 1.0 - sinAlpha * sinAlpha;
    p.cos2SigmaM = p.cos2Alpha > 0.0 ? p.cosSigma - 2.0 * u.sinU1 * u.sinU2 / p.cos2Alpha
                                     : 2.0 * u.sinU1 * u.sinU2;
    const double C = f / 16.0 * p.cos2Alpha * (4.0 + f * (4.0 - 3.0 * p.cos2Alpha));
    return L + (1.0 - C) * f * sinAlpha *
                   (p.sigma + C * p.sinSigma *
                                  (p.cos2SigmaM +
                                   C * p.cosSigma * (2.0 * p.cos2SigmaM * p.cos2SigmaM - 1.0)));
}

// Vincenty's inverse formula; false when the iteration does not settle. Its steps shrink
// geometrically where it settles, so after every second pass the rest of the geometric series
// is added at once (Aitken's extrapolation): the iteration still settles on the limit it
// approaches, in a few passes even near the antipode.
bool VincentyDistance(double lat1, double lon1, double lat2, double lon2, double a, double f,
                      double& length) {
    YReducedPair u;
    ReducedLatitude(lat1, f, u.sinU1, u.cosU1);
    ReducedLatitude(lat2, f, u.sinU2, u.cosU2);
    const double L =
        lon2 * constants::kDegreeTenDigitsKept - lon1 * constants::kDegreeTenDigitsKept;

    double lambda = L;
    double previousStep = 0.0;
    YVincentyPass p{};
    bool settled = false;
    for (int pass = 0; pass < kMaxPasses && !settled; ++pass) {
        const double next = VincentyStep(u, L, f, lambda, p);
        const double step = next - lambda;
        settled = std::fabs(step) <= kLambdaTolerance;
        if (settled || previousStep == 0.0) {
            previousStep = step;
            lambda = next;
            continue;
        }
        const double ratio = step / previousStep;
        if (!(std::fabs(ratio) < kMaxStepRatio))
            return false;
        lambda = next + step * ratio / (1.0 - ratio);
        previousStep = 0.0;
    }
    // Beyond half a turn on the auxiliary sphere the iteration has settled on a path that is
    // not the shortest: the equator's, where the shortest leaves it over a pole (points near
    // the equator more than (1 - f) 180 degrees apart).
    if (!settled)
        return false;
    // (L, and with it lambda, may exceed half a turn by a whole turn.)
    const double wholeTurns = L - std::remainder(L, 2.0 * constants::kPi);
    if (std::fabs(lambda - wholeTurns) > constants::kPi)
        return false;

    const double u2 = p.cos2Alpha * (1.0 / ((1.0 - f) * (1.0 - f)) - 1.0);
    const double root = std::sqrt(1.0 + u2);
    const double k1 = (root - 1.0) / (root + 1.0);
    const double A = (1.0 + k1 * k1 / 4.0) / (1.0 - k1);
    const double B = k1 * (1.0 - 3.0 * k1 * k1 / 8.0);
    const double c2m2 = p.cos2SigmaM * p.cos2SigmaM;
    const double deltaSigma =
        B * p.sinSigma *
        (p.cos2SigmaM +
         B / 4.0 *
             (p.cosSigma * (2.0 * c2m2 - 1.0) -
              B / 6.0 * p.cos2SigmaM * (4.0 * p.sinSigma * p.sinSigma - 3.0) * (4.0 * c2m2 - 3.0)));
    length = (1.0 - f) * (a / 1000.0) * A * (p.sigma - deltaSigma) * 1000.0;
    return true;
}

// The geodesic of the last ellipsoid other than WGS 84 that `T` (GeographicLib's series or
// exact solution) was asked for, kept for each thread: making one costs more than solving.
template <typename T>
const T* CachedGeodesic(double a, double f) {
    // One thread-local record, so that a call looks up the thread's storage once.
    struct YCache {
        std::unique_ptr<T> geodesic;
        double a = 0.0, f = 0.0;
    };
    thread_local YCache cache;
    if (!cache.geodesic || cache.a != a || cache.f != f) {
        cache.geodesic.reset();
        try {
            cache.geodesic = std::make_unique<T>(a, f);
        } catch (...) {
            return nullptr;
        }
        cache.a = a;
        cache.f = f;
    }
    return cache.geodesic.get();
}

// Karney's solution of the inverse problem (GeographicLib): the series in the flattening
// (accurate to 15 nm for |f| <= 0.01) where the driver's own methods stop, the elliptic
// integrals beyond. 0 when GeographicLib refuses the ellipsoid.
double KarneyDistance(double lat1, double lon1, double lat2, double lon2, double a, double f) {
    double length = 0.0;
    if (std::fabs(f) <= kKarneySeriesMaxFlattening) {
        const GeographicLib::Geodesic* geodesic =
            a == constants::kWgs84SemiMajorAxis && f == constants::kWgs84Flattening
                ? &GeographicLib::Geodesic::WGS84()
                : CachedGeodesic<GeographicLib::Geodesic>(a, f);
        if (!geodesic)
            return 0.0;
        geodesic->Inverse(lat1, lon1, lat2, lon2, length);
    } else {
        const auto* geodesic = CachedGeodesic<GeographicLib::GeodesicExact>(a, f);
        if (!geodesic)
            return 0.0;
        geodesic->Inverse(lat1, lon1, lat2, lon2, length);
    }
    return length;
}

// The driver's own methods, on an ellipsoid of flattening 0...kDriverMaxFlattening.
double SeriesDistance(double lat1, double lon1, double lat2, double lon2, double a, double f) {
    const double pi = constants::kPi;
    const double e2 = (f + f) - f * f;
    // A meridian is a geodesic: its arc, whichever way it runs. -180 and 180 are one meridian.
    if (lon1 == lon2 || std::fabs(lon1 - lon2) == 360.0)
        return std::fabs(MeridianArc(lat1, lat2, a, e2, pi));
    if (lat1 == lat2) {
        // Both points on one pole.
        if (std::fabs(lat1) == 90.0)
            return 0.0;
        // The equator is the shortest path while the points lie no more than (1 - f) 180
        // degrees apart; beyond that the geodesic leaves it towards a pole.
        if (lat1 == 0.0) {
            if (f <= 0.0 || EquatorSpan(lon1, lon2) <= (1.0 - f) * 180.0)
                return ParallelArc(lat1, lon1, lon2, a, e2, pi);
            return KarneyDistance(lat1, lon1, lat2, lon2, a, f);
        }
        // No other parallel is a geodesic, but over a few arc-seconds (the pixel sizes) its
        // arc is the geodesic's length to far below a micrometre, and more exact than the
        // iteration's tolerance allows.
        // (The defect's estimate holds for short arcs only: near the equator, over half a turn,
        // the geodesic leaves the parallel for a pole.)
        const double arc = ParallelArc(lat1, lon1, lon2, a, e2, pi);
        if (EquatorSpan(lon1, lon2) <= kParallelArcMaxSpan &&
            arc * ParallelArcDefect(lat1, lon1, lon2, pi) <=
                kParallelArcDefect * a / constants::kWgs84SemiMajorAxis)
            return arc;
    }
    double length;
    if (VincentyDistance(lat1, lon1, lat2, lon2, a, f, length))
        return length;
    return KarneyDistance(lat1, lon1, lat2, lon2, a, f);
}

}  // namespace

double Ycc::CalcGeodeticDistance(double lat1, double lon1, double lat2, double lon2, double a,
                                 double f) {
    // Longitudes within -180...180 are used as given (-180 and 180 stay apart as numbers),
    // others reduced by the one rule.
    double reducedLon1 = lon1, reducedLon2 = lon2;
    if (!ValidLatitude(lat1) || !ValidLatitude(lat2) || !ValidEllipsoid(a, f) ||
        (!(std::fabs(lon1) <= 180.0) && !geodesy::ReduceLongitude(lon1, reducedLon1)) ||
        (!(std::fabs(lon2) <= 180.0) && !geodesy::ReduceLongitude(lon2, reducedLon2)))
        return 0.0;
    if (lat1 == lat2 && reducedLon1 == reducedLon2)
        return 0.0;

    double length = f >= 0.0 && f <= kDriverMaxFlattening
                        ? SeriesDistance(lat1, reducedLon1, lat2, reducedLon2, a, f)
                        : KarneyDistance(lat1, reducedLon1, lat2, reducedLon2, a, f);
    if (std::isnan(length) && std::fabs(f) <= kNegligibleFlattening)
        length = KarneyDistance(lat1, reducedLon1, lat2, reducedLon2, a, 0.0);
    // Never a negative or non-finite length: such an answer is the failure value.
    return std::isfinite(length) && length >= 0.0 ? length : 0.0;
}

double Ycc::CalcMark2MarkDistance(double lat1, double lon1, double h1, double lat2, double lon2,
                                  double h2, double a, double f) {
    const double e2 = (f + f) - f * f;
    const auto cartesian = [&](double lat, double lon, double h, double& X, double& Y, double& Z) {
        const double phi = lat * constants::kDegreeTenDigitsKept;
        const double lambda = lon * constants::kDegreeTenDigitsKept;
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
