// The Lambert grid over its whole accepted input range against PROJ's lcc on the same sphere:
// every answer is right to the declared accuracy, every input outside the declared domain is
// refused, and nothing inside it is.

#include <gtest/gtest.h>

#include <proj.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "driver/sref/YCoordinateTransformation.h"

using CCPlugIns::YCoordinateTransformation;

namespace {

constexpr double kRad = M_PI / 180.0;
constexpr double kSphereRadiusKm = 6371.00877;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The declared accuracy: a cell within a micrometre of its point's image, a point within a
// micrometre on the ground of the cell's preimage.
constexpr double kAccuracyKm = 5e-9;
// Grids per sweep, each with 100 points or cells.
constexpr int kGrids = 400;
// Far from the apex, where the grid magnifies the ground many times, a cell is right to this
// share of its distance from the apex instead.
constexpr double kRelativeAccuracy = 1e-13;
struct Grid {
    double spacing, originLat, originLon, parallel, cone;
};

// PROJ takes its latitudes in radians, rounded by up to this near the poles; the cone radius
// there moves by n rho / cos(phi) times as much, which the comparisons allow for.
constexpr double kRadianRounding = 4e-16;

// The movement of PROJ's cone radius rho (km) at latitude lat by that rounding.
double OracleSlackKm(const Grid& g, double rho, double lat) {
    return g.cone * rho * kRadianRounding / std::cos(lat * kRad);
}

// The declared domain, written out here on its own.
bool GridInDomain(const Grid& g) {
    return g.spacing > 0 && g.spacing <= 10000 && std::fabs(g.originLat) <= 90 &&
           std::fabs(g.originLon) <= 540 && std::fabs(g.parallel) < 90 && g.cone >= 0.01 &&
           g.cone <= 0.99;
}

bool PointInDomain(const Grid& g, double lat, double lon) {
    const double oppositePole = g.originLat >= 0 ? -90 : 90;
    return std::fabs(lat) <= 90 && std::fabs(lat - oppositePole) >= 1 && std::fabs(lon) <= 540;
}

void ToCell(const Grid& g, double lat, double lon, double& x, double& y) {
    YCoordinateTransformation::WGP_TO_LCCPXY(g.spacing, 1, 2, 3, 4, g.originLat, g.originLon, 5.0,
                                             g.parallel, g.cone, lat, lon, x, y);
}

void ToGeographic(const Grid& g, double x, double y, double& lat, double& lon) {
    YCoordinateTransformation::LCCPXY_TO_WGP(g.spacing, 1, 2, 3, 4, g.originLat, g.originLon, 5.0,
                                             g.parallel, g.cone, x, y, lat, lon);
}

std::string Describe(const Grid& g) {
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
    explicit ProjGrid(const Grid& g) : grid_(g) {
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
        ctx_ = proj_context_create();
        proj_log_level(ctx_, PJ_LOG_NONE);
        pj_ = proj_create(ctx_, def.str().c_str());
    }
    ~ProjGrid() {
        if (pj_)
            proj_destroy(pj_);
        proj_context_destroy(ctx_);
    }
    ProjGrid(const ProjGrid&) = delete;
    ProjGrid& operator=(const ProjGrid&) = delete;

    bool Valid() const { return pj_ != nullptr; }

    // The cell of a point.
    void Cell(double lat, double lon, double& x, double& y) const {
        const PJ_COORD c = Forward(lat, lon);
        x = 43 + c.xy.x / 1000 / grid_.spacing;
        y = 109 + c.xy.y / 1000 / grid_.spacing;
    }
    // The point of a cell.
    void Point(double x, double y, double& lat, double& lon) const {
        PJ_COORD c =
            proj_coord((x - 43) * grid_.spacing * 1000, (y - 109) * grid_.spacing * 1000, 0, 0);
        c = proj_trans(pj_, PJ_INV, c);
        lat = c.lp.phi / kRad;
        lon = c.lp.lam / kRad;
    }

private:
    PJ_COORD Forward(double lat, double lon) const {
        return proj_trans(pj_, PJ_FWD, proj_coord(lon * kRad, lat * kRad, 0, 0));
    }

    Grid grid_;
    PJ_CONTEXT* ctx_ = nullptr;
    PJ* pj_ = nullptr;
};

// Ground distance (km) between two points of the sphere, each given in degrees.
double GroundKm(double lat1, double lon1, double lat2, double lon2) {
    const double dLon = std::remainder(lon1 - lon2, 360.0) * kRad;
    const double a = std::sin((lat1 - lat2) * kRad / 2);
    const double b = std::sin(dLon / 2);
    const double h = a * a + std::cos(lat1 * kRad) * std::cos(lat2 * kRad) * b * b;
    return 2 * kSphereRadiusKm * std::asin(std::sqrt(std::fmin(1.0, h)));
}

struct Sweep {
    std::mt19937_64 random{20270104};
    double Uniform(double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    }
    double LogUniform(double lo, double hi) {
        return std::exp(Uniform(std::log(lo), std::log(hi)));
    }
    template <typename T>
    T Pick(const std::vector<T>& v) {
        return v[std::uniform_int_distribution<std::size_t>(0, v.size() - 1)(random)];
    }
    bool Chance(double p) { return Uniform(0, 1) < p; }

    Grid RandomGrid() {
        Grid g{};
        g.spacing = Chance(0.1) ? Pick<double>({1e-6, 10000, 10000.001, 0, -5, kNaN, kInf, 1e-300})
                                : LogUniform(1e-6, 10000);
        g.originLat =
            Chance(0.1) ? Pick<double>({0, 90, -90, 89.99, -0.0, 90.0001, kNaN}) : Uniform(-90, 90);
        g.originLon = Chance(0.1) ? Pick<double>({180, -180, 540, -540, 541, kInf, kNaN})
                                  : Uniform(-540, 540);
        g.parallel = Chance(0.1) ? Pick<double>({0, 89.9, -89.9, 90, -90, 1e-9, kNaN})
                                 : Uniform(-89.99, 89.99);
        g.cone = Chance(0.1) ? Pick<double>({1, 0.01, 0.0099, 0.99, 0.9901, -0.5, kNaN})
                             : LogUniform(0.01, 0.99);
        return g;
    }
    void RandomPoint(const Grid& g, double& lat, double& lon) {
        const double opposite = g.originLat >= 0 ? -90 : 90;
        lat = Chance(0.1) ? Pick<double>({90, -90, 0, opposite - std::copysign(1.0, opposite),
                                          opposite - std::copysign(0.999, opposite), 90.0001, 1e308,
                                          -1e308, kNaN, kInf, 1e-300})
                          : Uniform(-90, 90);
        lon = Chance(0.1) ? Pick<double>({180, -180, 540, -540, 540.0001, 900, g.originLon + 180,
                                          g.originLon - 180, 1e300, kNaN, -kInf})
                          : Uniform(-540, 540);
    }
};

// Refusal writes not-a-number to both outputs, success two finite values.
bool Refused(double a, double b) {
    EXPECT_EQ(std::isnan(a), std::isnan(b));
    if (!std::isnan(a)) {
        EXPECT_TRUE(std::isfinite(a) && std::isfinite(b));
    }
    return std::isnan(a);
}

TEST(LambertGridSweep, ForwardIsRightOrRefusedOverTheWholeRange) {
    Sweep s;
    double worst = 0.0;
    for (int gridIndex = 0; gridIndex < kGrids; ++gridIndex) {
        const Grid g = s.RandomGrid();
        const bool gridOk = GridInDomain(g);
        std::unique_ptr<ProjGrid> proj;
        if (gridOk) {
            proj = std::make_unique<ProjGrid>(g);
            ASSERT_TRUE(proj->Valid()) << Describe(g);
        }
        for (int i = 0; i < 100; ++i) {
            double lat, lon;
            s.RandomPoint(g, lat, lon);
            double x = -1, y = -1;
            ToCell(g, lat, lon, x, y);
            const bool inDomain = gridOk && PointInDomain(g, lat, lon);
            ASSERT_EQ(!inDomain, Refused(x, y)) << Describe(g) << " at " << lat << " " << lon;
            if (!inDomain)
                continue;
            double px, py, ax, ay;
            proj->Cell(lat, lon, px, py);
            proj->Cell(g.originLat >= 0 ? 90 : -90, 0, ax, ay);
            const double rho = std::hypot(px - ax, py - ay) * g.spacing;
            const double rho0 = std::hypot(43 - ax, 109 - ay) * g.spacing;
            const double tolerance = kAccuracyKm + kRelativeAccuracy * rho +
                                     OracleSlackKm(g, rho, lat) +
                                     OracleSlackKm(g, rho0, g.originLat) +
                                     OracleSlackKm(g, rho + rho0, g.parallel) / g.cone;
            double errorKm = std::hypot(x - px, y - py) * g.spacing;
            // On the cone's cut both images of the meridian are right.
            if (std::fabs(std::fabs(std::remainder(lon - g.originLon, 360.0)) - 180) < 1e-9)
                errorKm = std::fmin(errorKm, std::hypot(x - (86 - px), y - py) * g.spacing);
            worst = std::fmax(worst, errorKm / tolerance);
            ASSERT_LE(errorKm, tolerance) << Describe(g) << " at " << lat << " " << lon << ": " << x
                                          << " " << y << " against " << px << " " << py;
        }
    }
    RecordProperty("worst_share_of_tolerance", std::to_string(worst));
}

TEST(LambertGridSweep, InverseIsRightOrRefusedOverTheWholeRange) {
    Sweep s;
    double worst = 0.0;
    for (int gridIndex = 0; gridIndex < kGrids; ++gridIndex) {
        const Grid g = s.RandomGrid();
        const bool gridOk = GridInDomain(g);
        std::unique_ptr<ProjGrid> proj;
        if (gridOk)
            proj = std::make_unique<ProjGrid>(g);
        for (int i = 0; i < 100; ++i) {
            // Cells of points (moved a little), cells anywhere, and cells that are no numbers.
            double x, y;
            if (s.Chance(0.6) && gridOk) {
                double lat, lon;
                s.RandomPoint(g, lat, lon);
                proj->Cell(lat, lon, x, y);
                x += s.Uniform(-1, 1);
                y += s.Uniform(-1, 1);
            } else {
                const double reach = s.LogUniform(1, 1e9) / (gridOk ? g.spacing : 1);
                x = 43 + s.Uniform(-reach, reach);
                y = 109 + s.Uniform(-reach, reach);
            }
            if (s.Chance(0.05))
                x = s.Pick<double>({kNaN, kInf, -kInf, 1e308});
            if (!std::isfinite(x) && !std::isfinite(y))
                continue;
            double lat = -1, lon = -1;
            ToGeographic(g, x, y, lat, lon);
            const bool refused = Refused(lat, lon);
            if (!gridOk || !std::isfinite(x) || !std::isfinite(y)) {
                ASSERT_TRUE(refused) << Describe(g) << " cell " << x << " " << y;
                continue;
            }
            // The cell's preimage by PROJ, if the cell has one: a point that maps back to it.
            double pLat, pLon, bx, by, ax, ay;
            proj->Point(x, y, pLat, pLon);
            proj->Cell(pLat, pLon, bx, by);
            proj->Cell(g.originLat >= 0 ? 90 : -90, 0, ax, ay);
            const double fromApexKm = std::hypot(x - ax, y - ay) * g.spacing;
            // On the cone's cut either image of the meridian is the cell's.
            const double backKm =
                std::fmin(std::hypot(bx - x, by - y), std::hypot(86 - bx - x, by - y)) * g.spacing;
            const bool preimage = std::isfinite(pLat) && PointInDomain(g, pLat, pLon);
            // Within the accuracy, and within what the oracle's own round trip allows.
            const bool exactRoundTrip =
                preimage &&
                backKm <=
                    kAccuracyKm + kRelativeAccuracy * fromApexKm +
                        OracleSlackKm(g, std::hypot(bx - ax, by - ay) * g.spacing, pLat) +
                        OracleSlackKm(g, std::hypot(43 - ax, 109 - ay) * g.spacing, g.originLat);
            // Loosely: next to the apex a point's rounding moves its cell far (the grid
            // magnifies the ground there without bound); a cell without a preimage comes
            // back far away.
            const bool roundTrip = preimage && backKm <= 1e-3 + 1e-9 * fromApexKm;
            const double opposite = g.originLat >= 0 ? -90 : 90;
            if (refused) {
                // Refused cells are those without a point of the domain, give or take the
                // rounding at the domain's edges.
                const bool nearEdge =
                    std::fabs(std::fabs(pLat - opposite) - 1) < 1e-6 ||
                    std::fabs(std::fabs(std::remainder(pLon - g.originLon, 360.0)) - 180) < 1e-6;
                ASSERT_TRUE(!exactRoundTrip || nearEdge)
                    << Describe(g) << " cell " << x << " " << y << " refused; PROJ has " << pLat
                    << " " << pLon;
                continue;
            }
            ASSERT_TRUE(std::fabs(lat) <= 90 && lon >= -180 && lon < 180) << lat << " " << lon;
            ASSERT_TRUE(PointInDomain(g, lat, lon)) << lat << " " << lon;
            // The answer is the point PROJ finds, and maps back to the cell (PROJ puts points
            // within 1e-10 radians of the apex's pole on the pole, and the grid magnifies the
            // ground around it without bound).
            const double errorKm = GroundKm(lat, lon, pLat, pLon);
            ASSERT_TRUE(roundTrip || GroundKm(lat, lon, -opposite, 0) <= 1e-3)
                << Describe(g) << " cell " << x << " " << y << " gave " << lat << " " << lon
                << ", PROJ " << pLat << " " << pLon << " back at " << bx << " " << by;
            // The plane's tolerance, and PROJ's own rounding of the origin's radius and of the
            // scale at the standard parallel, on the ground at the answer's scale.
            const double rho0 = std::hypot(43 - ax, 109 - ay) * g.spacing;
            const double scale = g.cone * fromApexKm / (kSphereRadiusKm * std::cos(lat * kRad));
            const double planeSlackKm = kRelativeAccuracy * fromApexKm +
                                        OracleSlackKm(g, rho0, g.originLat) +
                                        OracleSlackKm(g, fromApexKm, g.parallel) / g.cone;
            const double tolerance = kAccuracyKm + planeSlackKm / scale;
            worst = std::fmax(worst, errorKm / tolerance);
            ASSERT_LE(errorKm, tolerance) << Describe(g) << " cell " << x << " " << y << " gave "
                                          << lat << " " << lon << ", PROJ " << pLat << " " << pLon;
        }
    }
    RecordProperty("worst_share_of_tolerance", std::to_string(worst));
}

}  // namespace
