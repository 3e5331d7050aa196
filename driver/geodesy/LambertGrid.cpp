// Geographic coordinates <-> cells of a grid on a Lambert conformal conic projection of a
// sphere.

#include <cmath>
#include <limits>

#include "driver/geodesy/GeodesyDomain.h"
#include "driver/geodesy/Longitude.h"
#include "driver/sref/YCoordinateTransformation.h"
#include "driver/tables/Constants.h"

namespace CCPlugIns {

namespace {

constexpr double kSphereRadiusKm = 6371.00877;
constexpr double kDegPerRad = constants::kDegreesPerRadianLambertKept;
constexpr double kOriginColumn = 43.0;
constexpr double kOriginRow = 109.0;

using geodesy::kLambertMaxConeConstant;
using geodesy::kLambertMaxGridSpacingKm;
using geodesy::kLambertMinGridSpacingKm;
using geodesy::kLambertMaxStandardParallelDeg;
using geodesy::kLambertMinConeConstant;
using geodesy::kLambertOppositePoleMarginDeg;

// A cell up to this many degrees, or this far on the grid (km), beyond the cone's cut (the
// meridian opposite the origin) is on the cut: the rounding of a point of that meridian puts
// its cell on either side, and near the apex by many degrees.
constexpr double kCutToleranceDeg = 1e-9;
constexpr double kCutToleranceKm = 1e-9;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The cone of a grid: its apex pole and the constants of its radius.
struct YLambertCone {
    bool north = true;
    double pole = 90.0;
    double n = 0.0;
    double t1 = 0.0;  // tan of half the standard parallel's angle from the pole
    double K = 0.0;   // the radius at the standard parallel, Re cos(phi1) / n, signed by the pole
    double originLon = 0.0;
};

// tan of half the angle from the pole to the latitude phi (degrees), signed as that angle.
// Beyond a right angle it is taken as the reciprocal of the tangent of the half angle from the
// other pole, which the degree-to-radian constant does not move near the tangent's pole.
double HalfColatitudeTan(double pole, double phi) {
    const double colatitude = pole - phi;
    if (std::fabs(colatitude) <= 90.0)
        return std::tan(colatitude / kDegPerRad / 2.0);
    return 1.0 / std::tan((pole + phi) / kDegPerRad / 2.0);
}

// sin of the angle from the pole to the latitude phi, from the nearer of the two poles.
double ColatitudeSin(double pole, double phi) {
    const double colatitude = pole - phi;
    if (std::fabs(colatitude) <= 90.0)
        return std::sin(colatitude / kDegPerRad);
    return std::copysign(std::sin(std::fabs(pole + phi) / kDegPerRad), colatitude);
}

// The cone radius at latitude phi, with the sign of -K (negative for a northern apex).
double SignedRadius(const YLambertCone& c, double phi) {
    return -c.K * std::pow(HalfColatitudeTan(c.pole, phi) / c.t1, c.n);
}

bool InRange(double value, double lo, double hi) { return value >= lo && value <= hi; }

// False for parameters outside the grid's domain (not-a-number included).
bool MakeCone(double gridSpacing, double originLat, double originLon, double standardParallel,
              double coneConstant, YLambertCone& cone) {
    if (!InRange(gridSpacing, kLambertMinGridSpacingKm, kLambertMaxGridSpacingKm) ||
        !InRange(originLat, -90.0, 90.0) ||
        !(std::fabs(standardParallel) <= kLambertMaxStandardParallelDeg) ||
        !InRange(coneConstant, kLambertMinConeConstant, kLambertMaxConeConstant) ||
        !geodesy::ReduceLongitude(originLon, cone.originLon))
        return false;
    // The cone's apex is the pole of the origin's hemisphere.
    cone.north = originLat >= 0.0;
    cone.pole = cone.north ? 90.0 : -90.0;
    cone.n = coneConstant;
    cone.t1 = HalfColatitudeTan(cone.pole, standardParallel);
    cone.K = ColatitudeSin(cone.pole, standardParallel) * kSphereRadiusKm / cone.n;
    return true;
}

// True for a latitude the grid maps: -90...90 away from the pole opposite the apex.
bool MappedLatitude(const YLambertCone& c, double lat) {
    return InRange(lat, -90.0, 90.0) && std::fabs(lat + c.pole) >= kLambertOppositePoleMarginDeg;
}

// True for a cell at `delta` degrees of longitude from the origin's meridian and r km from
// the apex that lies on the unrolled cone: within half a turn, or on its cut.
bool OnTheCone(const YLambertCone& c, double delta, double r) {
    const double beyond = std::fabs(delta) - 180.0;
    return !(beyond > kCutToleranceDeg) ||
           r * std::sin(std::fmin(beyond * c.n / kDegPerRad, 1.0)) <= kCutToleranceKm;
}

void Refuse(double& first, double& second) {
    first = kNaN;
    second = kNaN;
}

}  // namespace

void YCoordinateTransformation::WGP_TO_LCCPXY(double gridSpacing, int, int, int, int,
                                              double originLat, double originLon, double,
                                              double standardParallel, double coneConstant,
                                              double lat, double lon, double& x, double& y) {
    YLambertCone c;
    double reducedLon = 0.0;
    if (!MakeCone(gridSpacing, originLat, originLon, standardParallel, coneConstant, c) ||
        !MappedLatitude(c, lat) || !geodesy::ReduceLongitude(lon, reducedLon))
        return Refuse(x, y);

    // Both longitudes lie in [-180, 180), so their difference reduces within one turn.
    double delta = 0.0;
    geodesy::ReduceLongitude(reducedLon - c.originLon, delta);
    const double theta = c.n * delta / kDegPerRad;
    const double radius = SignedRadius(c, lat);
    const double xr = c.north ? -std::sin(theta) * radius : std::sin(theta) * radius;
    const double column = xr / gridSpacing + kOriginColumn;
    const double row =
        (std::cos(theta) * radius - SignedRadius(c, originLat)) / gridSpacing + kOriginRow;
    if (!std::isfinite(column) || !std::isfinite(row))
        return Refuse(x, y);
    x = column;
    y = row;
}

void YCoordinateTransformation::LCCPXY_TO_WGP(double gridSpacing, int, int, int, int,
                                              double originLat, double originLon, double,
                                              double standardParallel, double coneConstant,
                                              double x, double y, double& lat, double& lon) {
    YLambertCone c;
    if (!MakeCone(gridSpacing, originLat, originLon, standardParallel, coneConstant, c) ||
        !std::isfinite(x) || !std::isfinite(y))
        return Refuse(lat, lon);

    // The cell relative to the apex: along the origin's meridian (away from the apex) and
    // across it (eastward), in km.
    const double originRadius = std::fabs(SignedRadius(c, originLat));
    const double east = (x - kOriginColumn) * gridSpacing;
    const double north = (y - kOriginRow) * gridSpacing;
    const double along = c.north ? originRadius - north : originRadius + north;
    const double r = std::hypot(east, along);
    // The cone angle from the origin's meridian, over the whole turn; beyond n times half a
    // turn the cell lies in the wedge the unrolled cone does not cover.
    const double delta = std::atan2(east, along) * kDegPerRad / c.n;
    if (!std::isfinite(r))
        return Refuse(lat, lon);
    if (r == 0.0) {
        // The apex of the cone (the pole) has every longitude; it gets the origin's.
        lat = c.pole;
        lon = c.originLon;
        return;
    }
    if (!OnTheCone(c, delta, r))
        return Refuse(lat, lon);

    const double scaled = std::pow(r / std::fabs(c.K), 1.0 / c.n) * std::fabs(c.t1);
    const double colatitude = 2.0 * std::atan(scaled) * kDegPerRad;
    const double latitude = c.north ? 90.0 - colatitude : colatitude - 90.0;
    if (!MappedLatitude(c, latitude))
        return Refuse(lat, lon);
    double longitude = 0.0;
    if (!geodesy::ReduceLongitude(c.originLon + delta, longitude))
        return Refuse(lat, lon);
    lat = latitude;
    lon = longitude;
}

}  // namespace CCPlugIns
