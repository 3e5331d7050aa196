#pragma once

// The oracle of the Lambert grid: its domain written out on its own, PROJ's lcc on the same
// sphere, and the checks of one conversion against them, shared by the sweeps and the fuzz
// target. A check returns an empty text when the conversion is right to the declared
// accuracy or refused where the domain says so, else what is wrong.

#include <proj.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "driver/sref/YCoordinateTransformation.h"

namespace lambertoracle {

using CCPlugIns::YCoordinateTransformation;

constexpr double kRad = M_PI / 180.0;
constexpr double kSphereRadiusKm = 6371.00877;

// The declared accuracy: a cell within 0.005 mm of its point's image, a point within
// 0.005 mm on the ground of the cell's preimage.
constexpr double kAccuracyKm = 5e-9;
// Far from the apex, where the grid magnifies the ground many times, a cell is right to this
// share of its distance from the apex instead.
constexpr double kRelativeAccuracy = 1e-13;

struct Grid {
    double spacing, originLat, originLon, parallel, cone;
};

// PROJ takes its latitudes in radians, rounded by up to this near the poles; the cone radius
// there moves by n rho / cos(phi) times as much, which the comparisons allow for.
constexpr double kRadianRounding = 1e-15;

// PROJ takes latitudes this close to a pole (radians, and a little more) for the pole.
constexpr double kProjPoleSnap = 1.01e-10;

// The movement of PROJ's cone radius rho (km) at latitude lat by that rounding.
inline double OracleSlackKm(const Grid& g, double rho, double lat) {
    return g.cone * rho * kRadianRounding / std::cos(lat * kRad);
}

// The declared domain, written out here on its own.
inline bool GridInDomain(const Grid& g) {
    return g.spacing >= 1e-6 && g.spacing <= 10000 && std::fabs(g.originLat) <= 90 &&
           std::fabs(g.originLon) <= 540 && std::fabs(g.parallel) <= 89 && g.cone >= 0.01 &&
           g.cone <= 0.99;
}

// `margin` widens the latitudes by that much, for points the oracle rounds onto the edge.
inline bool PointInDomain(const Grid& g, double lat, double lon, double margin = 0) {
    const double oppositePole = g.originLat >= 0 ? -90 : 90;
    return std::fabs(lat) <= 90 && std::fabs(lat - oppositePole) >= 1 - margin &&
           std::fabs(lon) <= 540;
}

inline void ToCell(const Grid& g, double lat, double lon, double& x, double& y) {
    YCoordinateTransformation::WGP_TO_LCCPXY(g.spacing, 1, 2, 3, 4, g.originLat, g.originLon, 5.0,
                                             g.parallel, g.cone, lat, lon, x, y);
}

inline void ToGeographic(const Grid& g, double x, double y, double& lat, double& lon) {
    YCoordinateTransformation::LCCPXY_TO_WGP(g.spacing, 1, 2, 3, 4, g.originLat, g.originLon, 5.0,
                                             g.parallel, g.cone, x, y, lat, lon);
}

inline std::string Describe(const Grid& g) {
    std::ostringstream s;
    s.precision(17);
    s << "grid " << g.spacing << " origin " << g.originLat << "," << g.originLon << " parallel "
      << g.parallel << " cone " << g.cone;
    return s.str();
}

// PROJ's projection of the grid: the cone of constant n through the parallel asin(n) of the
// apex's hemisphere, scaled so that the grid's standard parallel is true to scale, on the
// sphere in metres.
class ProjGrid {
public:
    explicit ProjGrid(const Grid& g) : m_grid(g) {
        const double s = g.originLat >= 0 ? 1.0 : -1.0;
        const auto T = [s](double phi) { return std::tan(M_PI / 4 - s * phi / 2); };
        const double phi1 = g.parallel * kRad;
        const double phiN = s * std::asin(g.cone);
        const double k0 = (std::cos(phi1) / std::pow(T(phi1), g.cone)) /
                          (std::cos(phiN) / std::pow(T(phiN), g.cone));
        std::ostringstream def;
        def.precision(17);
        def << "+proj=lcc +lat_1=" << phiN / kRad << " +k_0=" << k0 << " +lat_0=" << g.originLat
            << " +lon_0=" << g.originLon << " +R=" << kSphereRadiusKm * 1000 << " +x_0=0 +y_0=0";
        m_ctx = proj_context_create();
        proj_log_level(m_ctx, PJ_LOG_NONE);
        m_pj = proj_create(m_ctx, def.str().c_str());
    }
    ~ProjGrid() {
        if (m_pj)
            proj_destroy(m_pj);
        proj_context_destroy(m_ctx);
    }
    ProjGrid(const ProjGrid&) = delete;
    ProjGrid& operator=(const ProjGrid&) = delete;

    bool Valid() const { return m_pj != nullptr; }

    // The cell of a point.
    void Cell(double lat, double lon, double& x, double& y) const {
        const PJ_COORD c = Forward(lat, lon);
        x = 43 + c.xy.x / 1000 / m_grid.spacing;
        y = 109 + c.xy.y / 1000 / m_grid.spacing;
    }
    // The point of a cell.
    void Point(double x, double y, double& lat, double& lon) const {
        PJ_COORD c =
            proj_coord((x - 43) * m_grid.spacing * 1000, (y - 109) * m_grid.spacing * 1000, 0, 0);
        c = proj_trans(m_pj, PJ_INV, c);
        lat = c.lp.phi / kRad;
        lon = c.lp.lam / kRad;
    }

private:
    PJ_COORD Forward(double lat, double lon) const {
        return proj_trans(m_pj, PJ_FWD, proj_coord(lon * kRad, lat * kRad, 0, 0));
    }

    Grid m_grid;
    PJ_CONTEXT* m_ctx = nullptr;
    PJ* m_pj = nullptr;
};

// Ground distance (km) between two points of the sphere, each given in degrees.
inline double GroundKm(double lat1, double lon1, double lat2, double lon2) {
    const double dLon = std::remainder(lon1 - lon2, 360.0) * kRad;
    const double a = std::sin((lat1 - lat2) * kRad / 2);
    const double b = std::sin(dLon / 2);
    const double h = a * a + std::cos(lat1 * kRad) * std::cos(lat2 * kRad) * b * b;
    return 2 * kSphereRadiusKm * std::asin(std::sqrt(std::fmin(1.0, h)));
}

// Both outputs not-a-number (a refusal), or both finite.
inline bool Consistent(double a, double b) {
    return std::isnan(a) ? std::isnan(b) : std::isfinite(a) && std::isfinite(b);
}

inline double ApexPole(const Grid& g) { return g.originLat >= 0 ? 90 : -90; }

// True for a latitude next to the apex's pole that PROJ takes for the pole itself.
inline bool SnappedToPole(const Grid& g, double lat) {
    const double fromPole = std::fabs(lat - ApexPole(g));
    return fromPole > 0 && fromPole <= kProjPoleSnap / kRad;
}

// How far from the apex PROJ's snap to the pole moves an image at most (km): the radius of
// the circle of latitude kProjPoleSnap from the apex's pole. The apex's cell is (ax, ay).
inline double PoleSnapKm(const Grid& g, const ProjGrid& proj, double ax, double ay) {
    double sx, sy;
    proj.Cell(ApexPole(g) - std::copysign(kProjPoleSnap / kRad, ApexPole(g)), 0, sx, sy);
    return std::hypot(sx - ax, sy - ay) * g.spacing;
}

// The forward conversion of (lat, lon) on grid g; `proj` is the grid's oracle, null for a
// grid outside the domain. `share` receives the error as a share of its tolerance.
inline std::string CheckForward(const Grid& g, const ProjGrid* proj, double lat, double lon,
                                double& share) {
    share = 0;
    double x = -1, y = -1;
    ToCell(g, lat, lon, x, y);
    std::ostringstream why;
    why.precision(17);
    why << Describe(g) << " at " << lat << " " << lon << ": " << x << " " << y;
    if (!Consistent(x, y))
        return why.str() + ", half a refusal";
    const bool inDomain = proj && PointInDomain(g, lat, lon);
    if (inDomain == std::isnan(x))
        return why.str() + (inDomain ? ", refused inside the domain" : ", not refused");
    // PROJ moves an origin next to the apex's pole onto the pole: that grid is not the
    // driver's, and only the domain can be checked.
    if (!inDomain || SnappedToPole(g, g.originLat))
        return "";
    double px, py, ax, ay;
    proj->Cell(lat, lon, px, py);
    proj->Cell(g.originLat >= 0 ? 90 : -90, 0, ax, ay);
    const double rho = std::hypot(px - ax, py - ay) * g.spacing;
    const double rho0 = std::hypot(43 - ax, 109 - ay) * g.spacing;
    double tolerance = kAccuracyKm + kRelativeAccuracy * rho + OracleSlackKm(g, rho, lat) +
                       OracleSlackKm(g, rho0, g.originLat) +
                       OracleSlackKm(g, rho + rho0, g.parallel) / g.cone;
    // PROJ puts points (and origins) within 1e-10 radians of the apex's pole on the pole.
    const double snapKm = PoleSnapKm(g, *proj, ax, ay);
    if (SnappedToPole(g, lat))
        tolerance += snapKm;
    double errorKm = std::hypot(x - px, y - py) * g.spacing;
    // On the cone's cut both images of the meridian are right, and PROJ keeps longitudes up
    // to 1e-12 radians past it: the mirror image of its cell lies as far again from ours.
    const double fromCut = std::fabs(std::fabs(std::remainder(lon - g.originLon, 360.0)) - 180);
    if (fromCut < 1e-9) {
        errorKm = std::fmin(errorKm, std::hypot(x - (86 - px), y - py) * g.spacing);
        tolerance += rho * g.cone * 2 * (fromCut * kRad + 1e-12);
    }
    share = errorKm / tolerance;
    if (!(errorKm <= tolerance)) {
        why << " against PROJ's " << px << " " << py << ", " << errorKm << " km off";
        return why.str();
    }
    return "";
}

// The inverse conversion of the cell (x, y) on grid g, as CheckForward.
inline std::string CheckInverse(const Grid& g, const ProjGrid* proj, double x, double y,
                                double& share) {
    share = 0;
    double lat = -1, lon = -1;
    ToGeographic(g, x, y, lat, lon);
    std::ostringstream why;
    why.precision(17);
    why << Describe(g) << " cell " << x << " " << y << ": " << lat << " " << lon;
    if (!Consistent(lat, lon))
        return why.str() + ", half a refusal";
    const bool refused = std::isnan(lat);
    if (!proj || !std::isfinite(x) || !std::isfinite(y))
        return refused ? "" : why.str() + ", not refused";
    // PROJ's grid of an origin next to the apex's pole is not the driver's (see CheckForward).
    if (SnappedToPole(g, g.originLat))
        return refused || PointInDomain(g, lat, lon) ? "" : why.str() + ", outside the domain";
    // The cell's preimage by PROJ, if the cell has one: a point that maps back to it.
    double pLat, pLon, bx, by, ax, ay;
    proj->Point(x, y, pLat, pLon);
    proj->Cell(pLat, pLon, bx, by);
    proj->Cell(g.originLat >= 0 ? 90 : -90, 0, ax, ay);
    why << "; PROJ " << pLat << " " << pLon;
    const double fromApexKm = std::hypot(x - ax, y - ay) * g.spacing;
    const double rho0 = std::hypot(43 - ax, 109 - ay) * g.spacing;
    // On the cone's cut either image of the meridian is the cell's.
    const double backKm =
        std::fmin(std::hypot(bx - x, by - y), std::hypot(86 - bx - x, by - y)) * g.spacing;
    const bool preimage = std::isfinite(pLat) && PointInDomain(g, pLat, pLon, 1e-6);
    // Within the accuracy, and within what the oracle's own round trip allows.
    const bool exactRoundTrip =
        preimage && backKm <= kAccuracyKm + kRelativeAccuracy * fromApexKm +
                                  OracleSlackKm(g, std::hypot(bx - ax, by - ay) * g.spacing, pLat) +
                                  OracleSlackKm(g, rho0, g.originLat);
    // Loosely: next to the apex a point's rounding moves its cell far (the grid magnifies the
    // ground there without bound); a cell without a preimage comes back far away.
    const bool roundTrip = preimage && backKm <= 1e-3 + 1e-4 * fromApexKm;
    const double opposite = g.originLat >= 0 ? -90 : 90;
    if (refused) {
        // Refused cells are those without a point of the domain, give or take the rounding
        // at the domain's edges (PROJ's angles about an apex next to the origin are loose).
        const bool nearEdge =
            std::fabs(std::fabs(pLat - opposite) - 1) < 1e-6 || pLat == ApexPole(g) ||
            std::fabs(std::fabs(std::remainder(pLon - g.originLon, 360.0)) - 180) < 1e-4;
        return !exactRoundTrip || nearEdge ? "" : why.str() + ", refused inside the domain";
    }
    if (!(std::fabs(lat) <= 90 && lon >= -180 && lon < 180) || !PointInDomain(g, lat, lon))
        return why.str() + ", outside the domain";
    // The answer maps back to the cell (PROJ puts points within 1e-10 radians of the apex's
    // pole on the pole, and the grid magnifies the ground around it without bound).
    if (!roundTrip && !(GroundKm(lat, lon, -opposite, 0) <= 1e-3))
        return why.str() + ", not the cell's point";
    // The answer is the point PROJ finds: to the plane's tolerance, with PROJ's own rounding
    // of the origin's radius and of the scale at the standard parallel, on the ground at the
    // answer's scale.
    const double errorKm = GroundKm(lat, lon, pLat, pLon);
    if (errorKm <= kAccuracyKm)
        return "";
    const double scale = g.cone * fromApexKm / (kSphereRadiusKm * std::cos(lat * kRad));
    // The cell itself is known to its last digit, which the grid may magnify on the ground.
    const double cellRoundingKm =
        (std::fabs(x) + std::fabs(y)) * std::numeric_limits<double>::epsilon() * g.spacing;
    const double planeSlackKm = kRelativeAccuracy * fromApexKm + cellRoundingKm +
                                OracleSlackKm(g, rho0, g.originLat) +
                                OracleSlackKm(g, fromApexKm, g.parallel) / g.cone;
    double tolerance = kAccuracyKm + planeSlackKm / scale;
    share = errorKm / tolerance;
    if (!(errorKm <= tolerance)) {
        why << ", " << errorKm << " km off";
        return why.str();
    }
    return "";
}

}  // namespace lambertoracle
