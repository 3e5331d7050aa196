/*
 * Checks the Lambert grid conversions on chosen grids and points, in both directions. Forward
 * results are compared with GeographicLib's conic on the same sphere and with fixed cells, and
 * inverse results with the points the cells came from. The remaining tests cover longitudes a full
 * turn apart, the apex of the cone and inputs that must be refused. The tests share only constant
 * grids, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <GeographicLib/LambertConformalConic.hpp>
#include <cmath>

#include "driver/sref/YCoordinateTransformation.h"

using CCPlugIns::YCoordinateTransformation;

namespace {

constexpr double kRad = 3.141592653589793 / 180.0;
// Has to match the driver's sphere: a radius 1 m larger would move a cell 637 km from the origin
// by about 0.1 m, or 2e-5 of a 5 km cell, far more than the 1e-9 allowed below.
constexpr double kSphereRadiusM = 6371008.77;

// A grid with its origin, one standard parallel and the cone constant of the secant cone
// through that parallel and a second one.
struct Grid {
    double spacing, originLat, originLon, parallel1, parallel2;

    // Negative for southern parallels: -30 and -45 give about -0.61, and 30 and 60 about 0.716.
    // The callers pass the absolute value, because the driver accepts only positive constants. Two
    // equal parallels would give 0 / 0.
    double Cone() const {
        const double p1 = parallel1 * kRad, p2 = parallel2 * kRad;
        return std::log(std::cos(p1) / std::cos(p2)) /
               std::log(std::tan(M_PI / 4 + p2 / 2) / std::tan(M_PI / 4 + p1 / 2));
    }
    void ToCell(double lat, double lon, double& x, double& y) const {
        // The tests expect the origin at cell 43, 109 whatever these arguments hold: 7s and 99.0
        // here, zeros in the tests that call the driver directly. The second parallel reaches the
        // driver only through the cone constant.
        YCoordinateTransformation::WGP_TO_LCCPXY(spacing, 7, 7, 7, 7, originLat, originLon, 99.0,
                                                 parallel1, std::fabs(Cone()), lat, lon, x, y);
    }
    void ToGeographic(double x, double y, double& lat, double& lon) const {
        YCoordinateTransformation::LCCPXY_TO_WGP(spacing, 7, 7, 7, 7, originLat, originLon, 99.0,
                                                 parallel1, std::fabs(Cone()), x, y, lat, lon);
    }
};

const Grid kKorea{5.0, 38.0, 126.0, 30.0, 60.0};
const Grid kSouth{10.0, -35.0, 150.0, -30.0, -45.0};

// Both must be not-a-number, so a conversion that refuses in only one output fails the test.
bool IsNaN(double a, double b) { return std::isnan(a) && std::isnan(b); }

TEST(LambertGrid, OriginAndItsMeridian) {
    for (const Grid& g : {kKorea, kSouth}) {
        double x, y;
        g.ToCell(g.originLat, g.originLon, x, y);
        EXPECT_NEAR(43.0, x, 1e-12);
        EXPECT_NEAR(109.0, y, 1e-12);
        for (double lat : {g.originLat - 7.0, g.originLat + 3.0}) {
            g.ToCell(lat, g.originLon, x, y);
            // Exact, unlike y: on the origin's own meridian the angle is zero, so nothing is added
            // to 43. The y cell comes from a difference of two cone radii and may carry rounding.
            EXPECT_EQ(43.0, x) << lat;
        }
    }
    double lat, lon;
    kKorea.ToGeographic(43.0, 109.0, lat, lon);
    EXPECT_NEAR(38.0, lat, 1e-12);
    EXPECT_NEAR(126.0, lon, 1e-12);
}

TEST(LambertGrid, AgreesWithGeographicLibOnTheSphere) {
    for (const Grid& g : {kKorea, kSouth}) {
        // A flattening of zero makes the ellipsoid a sphere, and the scale of 1 holds on both
        // standard parallels.
        const GeographicLib::LambertConformalConic lcc(kSphereRadiusM, 0.0, g.parallel1,
                                                       g.parallel2, 1.0);
        double x0, y0;
        // GeographicLib measures northings from the cone's own latitude of origin, not from the
        // grid's, so y0 is subtracted below. Eastings need no shift, as both sides count them from
        // the origin's meridian.
        lcc.Forward(g.originLon, g.originLat, g.originLon, x0, y0);
        for (double dLat = -12.0; dLat <= 12.0; dLat += 3.0) {
            // For kSouth this runs from 110 to 190 degrees, so the comparison also crosses the
            // antimeridian.
            for (double dLon = -40.0; dLon <= 40.0; dLon += 8.0) {
                const double lat = g.originLat + dLat, lon = g.originLon + dLon;
                double gx, gy, x, y;
                lcc.Forward(g.originLon, lat, lon, gx, gy);
                g.ToCell(lat, lon, x, y);
                // Metres become km, then cells: 50 km east at a spacing of 5 is 10 cells, so x is
                // 53. The 1e-9 of a cell allowed is 0.005 mm on that grid.
                EXPECT_NEAR(43.0 + gx / 1000.0 / g.spacing, x, 1e-9) << lat << " " << lon;
                EXPECT_NEAR(109.0 + (gy - y0) / 1000.0 / g.spacing, y, 1e-9) << lat << " " << lon;
            }
        }
    }
}

// A round trip cannot show an error that both directions share; the comparison with GeographicLib
// covers the forward one.
TEST(LambertGrid, RoundTripsForANorthernOrigin) {
    for (double lat = 20.0; lat <= 55.0; lat += 5.0) {
        for (double lon = 100.0; lon <= 150.0; lon += 10.0) {
            double x, y, latBack, lonBack;
            kKorea.ToCell(lat, lon, x, y);
            kKorea.ToGeographic(x, y, latBack, lonBack);
            EXPECT_NEAR(lat, latBack, 1e-10) << lat << " " << lon;
            EXPECT_NEAR(lon, lonBack, 1e-10) << lat << " " << lon;
        }
    }
}

TEST(LambertGrid, LongitudesAcrossTheAntimeridian) {
    const Grid pacific{5.0, 40.0, 175.0, 30.0, 60.0};
    // Each pair names one meridian by two longitudes a full turn apart. For -170 the difference
    // from 175 is -345, which must be taken as +15, the same as for 190.
    const struct {
        double lon, sameAs;
    } cases[] = {
        {-175.0, 185.0},  // -350 from the origin is +10
        {-170.0, 190.0},
        {525.0, 165.0},  // +350 is -10
    };
    for (const auto& c : cases) {
        double x1, y1, x2, y2;
        pacific.ToCell(45.0, c.lon, x1, y1);
        pacific.ToCell(45.0, c.sameAs, x2, y2);
        EXPECT_NEAR(x2, x1, 1e-9) << c.lon;
        EXPECT_NEAR(y2, y1, 1e-9) << c.lon;
    }
    const Grid greenwich{5.0, 40.0, 5.0, 30.0, 60.0};
    double x1, y1, x2, y2;
    greenwich.ToCell(45.0, 355.0, x1, y1);
    greenwich.ToCell(45.0, -5.0, x2, y2);
    EXPECT_NEAR(x2, x1, 1e-9);
    EXPECT_NEAR(y2, y1, 1e-9);
    // The two cells could agree and both lie on the wrong side. The point is 10 degrees west of
    // the origin, so x must be below 43.
    EXPECT_LT(x1, 43.0);
}

// Points more than a quarter turn of the cone from the origin's meridian, and southern grids,
// whose cells are measured from the south pole: both ways.
TEST(LambertGrid, WideConeAnglesAndSouthernGrids) {
    // In the first case -94 is 140 degrees east of 126, an angle of about 99 degrees on the cone.
    // The cell then lies beyond the apex, at y 1685.7 against about 1539, so the inverse must tell
    // apart angles past 90 degrees.
    const struct {
        double spacing, originLat, originLon, parallel, cone, lat, lon, x, y;
    } cases[] = {
        // n (lon - lon0) = 0.707 * 140 degrees.
        {5, 38, 126, 45, std::sin(45 * kRad), 60, -94, 967.910012332996, 1685.6602272010803},
        {5, -52, 0, -60, 0.907472508108433, -32, 1, 64.50582196575563, 585.2284841796769},
    };
    for (const auto& c : cases) {
        double x, y, lat, lon;
        YCoordinateTransformation::WGP_TO_LCCPXY(c.spacing, 0, 0, 0, 0, c.originLat, c.originLon, 0,
                                                 c.parallel, c.cone, c.lat, c.lon, x, y);
        EXPECT_NEAR(c.x, x, 1e-9) << c.lat << " " << c.lon;
        EXPECT_NEAR(c.y, y, 1e-9) << c.lat << " " << c.lon;
        // Starts from the expected cell, not from the x and y just computed, so the inverse is
        // checked independently of the forward result.
        YCoordinateTransformation::LCCPXY_TO_WGP(c.spacing, 0, 0, 0, 0, c.originLat, c.originLon, 0,
                                                 c.parallel, c.cone, c.x, c.y, lat, lon);
        EXPECT_NEAR(c.lat, lat, 1e-11) << c.lat << " " << c.lon;
        EXPECT_NEAR(c.lon, lon, 1e-11) << c.lat << " " << c.lon;
    }
    // The cell of a point at -94, 60 written to four decimals.
    double lat, lon;
    // Four decimals move the cell by at most 0.00005, or 0.25 m at a spacing of 5, which stays
    // within the 1e-5 degrees allowed.
    YCoordinateTransformation::LCCPXY_TO_WGP(5, 0, 0, 0, 0, 38, 126, 0, 45, std::sin(45 * kRad),
                                             967.9100, 1685.6602, lat, lon);
    EXPECT_NEAR(60, lat, 1e-5);
    EXPECT_NEAR(-94, lon, 1e-5);
}

// Outside the domain both outputs are not-a-number.
TEST(LambertGrid, RefusesOutsideItsDomain) {
    const double nan = std::nan(""), inf = HUGE_VAL, n = std::sin(45 * kRad);
    // The first seven rows spoil the point and the other nine the grid. A latitude of -89.5 is
    // refused for being within one degree of the pole opposite the apex, and 900 for exceeding
    // 540, although it is 180 plus two turns.
    const struct {
        double spacing, originLat, originLon, parallel, cone, lat, lon;
    } points[] = {
        {5, 38, 126, 45, n, 60, 900},     {5, 38, 126, 45, n, 1e308, 0},
        {5, 38, 126, 45, n, -90, 0},      {5, 38, 126, 45, n, -89.5, 0},
        {5, -38, 126, -45, n, 90, 0},     {5, 38, 126, 45, n, nan, 0},
        {5, 38, 126, 45, n, 0, -inf},     {0, 38, 126, 45, n, 40, 126},
        {nan, 38, 126, 45, n, 40, 126},   {20000, 38, 126, 45, n, 40, 126},
        {5, 38, 126, 90, n, 40, 126},     {5, 38, 126, 45, 0, 40, 126},
        {5, 38, 126, 45, 0.995, 40, 126}, {5, 38, 126, 45, 0.005, 40, 126},
        {5, 91, 126, 45, n, 40, 126},     {5, 38, 541, 45, n, 40, 126},
    };
    for (const auto& p : points) {
        // Starting from numbers shows that the driver writes the refusal itself: outputs left
        // untouched would fail.
        double x = 0, y = 0;
        YCoordinateTransformation::WGP_TO_LCCPXY(p.spacing, 0, 0, 0, 0, p.originLat, p.originLon, 0,
                                                 p.parallel, p.cone, p.lat, p.lon, x, y);
        EXPECT_TRUE(IsNaN(x, y)) << p.spacing << " " << p.cone << " " << p.lat << " " << p.lon;
    }
    // Cells behind the apex (in the wedge the unrolled cone leaves open), past the latitude
    // limit, or not numbers; and a grid outside the domain.
    double apexX, apexY;
    kKorea.ToCell(90, 126, apexX, apexY);
    // The unrolled cone reaches 0.716 * 180, about 129 degrees, to either side of the apex, and
    // the first two cells lie at nearly 180. The third is 5e9 km away, while latitude -89 is only
    // about 340,000 km from the apex.
    const struct {
        double x, y;
    } cells[] = {
        {apexX, apexY + 100}, {apexX + 1, apexY + 1000}, {43, -1e9}, {nan, 109}, {43, inf}};
    for (const auto& c : cells) {
        double lat = 0, lon = 0;
        kKorea.ToGeographic(c.x, c.y, lat, lon);
        EXPECT_TRUE(IsNaN(lat, lon)) << c.x << " " << c.y;
    }
    double lat = 0, lon = 0;
    // 43, 109 is the origin's cell and would be accepted on a valid grid, so the refusal can only
    // come from the negative spacing.
    YCoordinateTransformation::LCCPXY_TO_WGP(-5, 0, 0, 0, 0, 38, 126, 0, 45, n, 43, 109, lat, lon);
    EXPECT_TRUE(IsNaN(lat, lon));
}

// The apex of the cone (the north pole) has no longitude of its own; it gets the origin's.
TEST(LambertGrid, ConeApexGetsTheOriginLongitude) {
    double x, y, lat, lon;
    kKorea.ToCell(90.0, 126.0, x, y);
    kKorea.ToGeographic(x, y, lat, lon);
    EXPECT_NEAR(90.0, lat, 1e-9);
    EXPECT_EQ(126.0, lon);

    // With the origin on the pole the apex is the origin cell itself.
    const Grid polar{5.0, 90.0, 10.0, 60.0, 70.0};
    // The cone radius of the origin is zero here, so the cell gives no direction and the longitude
    // has to come from the grid.
    polar.ToGeographic(43.0, 109.0, lat, lon);
    EXPECT_EQ(90.0, lat);
    EXPECT_EQ(10.0, lon);
}

}  // namespace
