// The Lambert grid over its whole accepted input range against PROJ's lcc on the same sphere:
// every answer is right to the declared accuracy, every input outside the declared domain is
// refused, and nothing inside it is.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/geodesy/LambertGridOracle.h"

namespace {

using namespace lambertoracle;

// Grids per sweep, each with 100 points or cells.
constexpr int kGrids = 400;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The seed is fixed and each test builds its own Sweep, so a failing input comes up again on the
// next run. Adding or removing one draw changes the inputs that follow it.
struct Sweep {
    std::mt19937_64 random{20270104};
    double Uniform(double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    }
    // Spreads draws evenly over the orders of magnitude: from 1e-6 to 10000 each decade gets a
    // tenth of them, where Uniform would put nine in ten above 1000. `lo` must be above zero.
    double LogUniform(double lo, double hi) {
        return std::exp(Uniform(std::log(lo), std::log(hi)));
    }
    template <typename T>
    T Pick(const std::vector<T>& v) {
        // `v` must not be empty, since size() - 1 would wrap round to a huge index.
        return v[std::uniform_int_distribution<std::size_t>(0, v.size() - 1)(random)];
    }
    bool Chance(double p) { return Uniform(0, 1) < p; }

    // Each of the five values has one chance in ten of coming from its list of special values, so
    // about 59% of the grids (0.9 to the fifth power) use none.
    Grid RandomGrid() {
        Grid g{};
        g.spacing = Chance(0.1)
                        ? Pick<double>({1e-6, 9.99e-7, 10000, 10000.001, 0, -5, kNaN, kInf, 1e-300})
                        : LogUniform(1e-6, 10000);
        g.originLat =
            Chance(0.1) ? Pick<double>({0, 90, -90, 89.99, -0.0, 90.0001, kNaN}) : Uniform(-90, 90);
        g.originLon = Chance(0.1) ? Pick<double>({180, -180, 540, -540, 541, kInf, kNaN})
                                  : Uniform(-540, 540);
        g.parallel =
            Chance(0.1) ? Pick<double>({0, 89, -89, 89.0001, -90, 1e-9, kNaN}) : Uniform(-89, 89);
        g.cone = Chance(0.1) ? Pick<double>({1, 0.01, 0.0099, 0.99, 0.9901, -0.5, kNaN})
                             : LogUniform(0.01, 0.99);
        return g;
    }
    void RandomPoint(const Grid& g, double& lat, double& lon) {
        const double opposite = g.originLat >= 0 ? -90 : 90;
        // For a northern origin the two derived latitudes are -89, the last one accepted, and
        // -89.001, already refused.
        lat = Chance(0.1) ? Pick<double>({90, -90, 0, opposite - std::copysign(1.0, opposite),
                                          opposite - std::copysign(0.999, opposite), 90.0001, 1e308,
                                          -1e308, kNaN, kInf, 1e-300})
                          : Uniform(-90, 90);
        // 180 degrees either side of the origin is the cone's cut, where a point has two right
        // cells. For an origin at 540 the sum is 720, outside the domain.
        lon = Chance(0.1) ? Pick<double>({180, -180, 540, -540, 540.0001, 900, g.originLon + 180,
                                          g.originLon - 180, 1e300, kNaN, -kInf})
                          : Uniform(-540, 540);
    }
};

TEST(LambertGridSweep, ForwardIsRightOrRefusedOverTheWholeRange) {
    Sweep s;
    double worst = 0.0;
    for (int gridIndex = 0; gridIndex < kGrids; ++gridIndex) {
        const Grid g = s.RandomGrid();
        std::unique_ptr<ProjGrid> proj;
        // A null oracle tells CheckForward to expect a refusal. A not-a-number field fails the
        // comparisons in GridInDomain, so such a grid gets no oracle either.
        if (GridInDomain(g)) {
            proj = std::make_unique<ProjGrid>(g);
            ASSERT_TRUE(proj->Valid()) << Describe(g);
        }
        for (int i = 0; i < 100; ++i) {
            double lat, lon, share;
            s.RandomPoint(g, lat, lon);
            ASSERT_EQ("", CheckForward(g, proj.get(), lat, lon, share));
            // Refusals count as 0, and a value close to 1 means the tolerance is nearly used up.
            worst = std::fmax(worst, share);
        }
    }
    RecordProperty("worst_share_of_tolerance", std::to_string(worst));
}

TEST(LambertGridSweep, InverseIsRightOrRefusedOverTheWholeRange) {
    Sweep s;
    double worst = 0.0;
    for (int gridIndex = 0; gridIndex < kGrids; ++gridIndex) {
        const Grid g = s.RandomGrid();
        std::unique_ptr<ProjGrid> proj;
        if (GridInDomain(g))
            proj = std::make_unique<ProjGrid>(g);
        for (int i = 0; i < 100; ++i) {
            // Cells of points (moved a little), cells anywhere, and cells that are no numbers.
            double x, y;
            if (s.Chance(0.6) && proj) {
                double lat, lon;
                s.RandomPoint(g, lat, lon);
                proj->Cell(lat, lon, x, y);
                x += s.Uniform(-1, 1);
                y += s.Uniform(-1, 1);
            } else {
                // The reach is in km, up to 1e9, and becomes cells by division: 1000 km at a
                // spacing of 5 is 200 cells. Without an oracle the spacing may be zero or not a
                // number, so it is left out.
                const double reach = s.LogUniform(1, 1e9) / (proj ? g.spacing : 1);
                x = 43 + s.Uniform(-reach, reach);
                y = 109 + s.Uniform(-reach, reach);
            }
            // 1e308 is finite, so on an accepted grid CheckInverse compares it with PROJ instead
            // of simply expecting a refusal.
            if (s.Chance(0.05))
                x = s.Pick<double>({kNaN, kInf, -kInf, 1e308});
            double share;
            ASSERT_EQ("", CheckInverse(g, proj.get(), x, y, share));
            worst = std::fmax(worst, share);
        }
    }
    RecordProperty("worst_share_of_tolerance", std::to_string(worst));
}

}  // namespace
