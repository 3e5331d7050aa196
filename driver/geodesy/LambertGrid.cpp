// Geographic coordinates <-> cells of a grid on a Lambert conformal conic projection of a
// sphere.

#include <cmath>

#include "driver/sref/YCoordinateTransformation.h"
#include "driver/tables/Constants.h"

namespace CCPlugIns {

namespace {

constexpr double kSphereRadiusKm = 6371.00877;
constexpr double kDegPerRad = constants::kDegreesPerRadianLambertKept;
constexpr double kOriginColumn = 43.0;
constexpr double kOriginRow = 109.0;

// Longitude difference brought into -180...180 by one turn at most.
double WrapLongitudeDifference(double delta) {
    if (delta > 180.0)
        delta -= 360.0;
    if (delta < -180.0)
        delta += 360.0;
    return delta;
}

}  // namespace

void YCoordinateTransformation::WGP_TO_LCCPXY(double gridSpacing, int, int, int, int,
                                              double originLat, double originLon, double,
                                              double standardParallel, double coneConstant,
                                              double lat, double lon, double& x, double& y) {
    const double n = coneConstant;
    // The cone's pole is in the origin's hemisphere.
    const bool north = originLat >= 0.0;
    const double pole = north ? 90.0 : -90.0;
    const double theta1 = (pole - standardParallel) / kDegPerRad;
    const double t1 = std::tan(theta1 / 2.0);
    const double K = std::sin(theta1) * kSphereRadiusKm / n;
    // The cone radius at a latitude, with a negative sign.
    const auto q = [&](double phi) {
        return -K * std::pow(std::tan((pole - phi) / kDegPerRad / 2.0) / t1, n);
    };

    const double theta = n * WrapLongitudeDifference(lon - originLon) / kDegPerRad;
    const double radius = q(lat);
    const double xr = north ? -std::sin(theta) * radius : std::sin(theta) * radius;
    x = xr / gridSpacing + kOriginColumn;
    y = (std::cos(theta) * radius - q(originLat)) / gridSpacing + kOriginRow;
}

void YCoordinateTransformation::LCCPXY_TO_WGP(double gridSpacing, int, int, int, int,
                                              double originLat, double originLon, double,
                                              double standardParallel, double coneConstant,
                                              double x, double y, double& lat, double& lon) {
    const double n = coneConstant;
    const double theta1 = (90.0 - standardParallel) / kDegPerRad;
    const double K = std::sin(theta1) * kSphereRadiusKm;
    const double t1 = std::tan(theta1 / 2.0);
    const double rho0 =
        K / (std::pow(t1, n) * n) * std::pow(std::tan((90.0 - originLat) / kDegPerRad / 2.0), n);

    const double xn = (x - kOriginColumn) * gridSpacing;
    const double yn = (y - kOriginRow) * gridSpacing - rho0;
    const double r = std::sqrt(yn * yn + xn * xn);
    lat = 90.0 - 2.0 * std::atan(std::pow(n * r / K, 1.0 / n) * t1) * kDegPerRad;
    // The apex of the cone (the pole) has every longitude; it gets the origin's.
    lon = r == 0.0 ? originLon : std::asin(xn / r) * kDegPerRad / n + originLon;
}

}  // namespace CCPlugIns
