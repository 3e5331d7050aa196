#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "WarpDigest.h"
#include "driver/warp/WarpFit.h"
#include "driver/warp/YCellLattice.h"
#include "driver/warp/YWarp2D.h"
#include "driver/warp/YWarpCoeff.h"

namespace {

using MT::YWarp2D;

// Coefficients beyond the given lists keep the values of a new YWarpCoeff. The lists must not be
// longer than its coefficient arrays, since nothing checks this.
YWarpCoeff MakeWarp(int type, std::vector<double> cx, std::vector<double> cy) {
    YWarpCoeff w;
    w.m_nType = type;
    for (std::size_t k = 0; k < cx.size(); ++k)
        w.m_CoeffX[k] = cx[k];
    for (std::size_t k = 0; k < cy.size(); ++k)
        w.m_CoeffY[k] = cy[k];
    return w;
}

// Sample points with their images under a map.
struct Samples {
    // Four parallel arrays: (x[i], y[i]) is mapped to (u[i], v[i]). Add keeps their lengths equal,
    // which Count and the pointers handed to the fit depend on.
    std::vector<double> x, y, u, v;
    int Count() const { return static_cast<int>(x.size()); }
    void Add(double px, double py, double pu, double pv) {
        x.push_back(px), y.push_back(py), u.push_back(pu), v.push_back(pv);
    }
};

using Map = std::function<void(double, double, double&, double&)>;

// A regular grid of nx x ny points over [x0, x1] x [y0, y1] and their images.
Samples GridSamples(double x0, double y0, double x1, double y1, int nx, int ny, const Map& map) {
    // Points run row by row with x changing fastest. Both counts must be at least 2, because the
    // spacing divides by nx - 1 and ny - 1.
    Samples s;
    for (int i = 0; i < ny; ++i)
        for (int j = 0; j < nx; ++j) {
            const double px = x0 + (x1 - x0) * j / (nx - 1);
            const double py = y0 + (y1 - y0) * i / (ny - 1);
            double pu, pv;
            map(px, py, pu, pv);
            s.Add(px, py, pu, pv);
        }
    return s;
}

// The lattice of the inter-projection fit: 4 x 4 points per cell, cell edges repeated.
Samples CellLattice(double x0, double y0, double x1, double y1, int nx, int ny, const Map& map) {
    Samples s;
    const double stepX = (x1 - x0) / nx, stepY = (y1 - y0) / ny;
    for (int i = 0; i < ny; ++i) {
        // The spacing is taken from the rounded cell edges and not from stepY / 3, so the last
        // position of one cell and the first of the next may differ in the last bit.
        const double ys = y0 + i * stepY, dy = ((ys + stepY) - ys) / 3;
        for (int j = 0; j < nx; ++j) {
            const double xs = x0 + j * stepX, dx = ((xs + stepX) - xs) / 3;
            for (int k = 0; k < 4; ++k)
                for (int l = 0; l < 4; ++l) {
                    double pu, pv;
                    map(xs + l * dx, ys + k * dy, pu, pv);
                    s.Add(xs + l * dx, ys + k * dy, pu, pv);
                }
        }
    }
    return s;
}

// A null mask lets every sample take part; otherwise only those with a non-zero entry do.
bool Fit(YWarpCoeff& w, int order, const Samples& s, const char* mask = nullptr) {
    return MT::FitWarpCoeff(w, order, s.Count(), s.x.data(), s.y.data(), s.u.data(), s.v.data(),
                            mask);
}

// Takes columns before rows, the reverse of CreateCells and Cell, which take rows first.
void Fit2D(YWarp2D& w, int order, const Samples& s, int cols, int rows) {
    MT::FitWarp2D(w, order, s.Count(), s.x.data(), s.y.data(), s.u.data(), s.v.data(), cols, rows);
}

// These six numbers reappear as the expected coefficients of the order 2 fit below.
void Affine(double x, double y, double& u, double& v) {
    u = 2.0 * x - 0.5 * y + 100.0;
    v = 0.3 * x + 1.5 * y - 7.0;
}

// The sine and the exponential are not polynomials, so no order reproduces this map and a fit to
// it keeps a real residual.
void Curved(double x, double y, double& u, double& v) {
    u = std::sin(x) * 50.0 + y * y;
    v = std::exp(0.3 * y) * (1.0 + 0.1 * x);
}

TEST(WarpCoeff, EvaluatesEachOrderInTermOrder) {
    struct Case {
        int type;
        std::vector<double> cx, cy;
        bool ok;
        double x, y;  // image of (2, 3)
    };
    // The cases fix where each term sits. Order 1 treats the axes apart: 2 * 2 + 1 = 5 and 3 * 3 -
    // 1 = 8. Order 2 is x, y, 1, so 1 * 2 + 2 * 3 + 3 = 11. Order 3 has x * y = 6 in third place.
    // Order 4 starts with x^2 = 4 and y^2 = 9, and order 5 with the cubes 8 and 27, then x^2 * y =
    // 12 and x * y^2 = 18.
    const Case cases[] = {
        {-1, {1}, {1}, false, 2, 3},
        {0, {5}, {5}, true, 2, 3},
        {1, {2, 1}, {3, -1}, true, 5, 8},
        {2, {1, 2, 3}, {0, 1, 0}, true, 11, 3},
        {3, {0, 0, 1, 0}, {1, 1, 0, 1}, true, 6, 6},
        {4, {1, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 5}, true, 4, 14},
        {4, {0, 0, 1, 1, 1, 1}, {0, 0, 0, 0, 1, 0}, true, 12, 3},
        {5, {0, 1, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true, 27, 8},
        {5, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 1, 0, 0, 0, 0, 0, 0}, true, 12, 18},
        {5, {0, 0, 0, 0, 1, 1, 1, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 1, 1, 1}, true, 19, 6},
        {6, {1}, {1}, false, 2, 3},
    };
    for (const Case& c : cases) {
        const YWarpCoeff w = MakeWarp(c.type, c.cx, c.cy);
        double x = 2, y = 3;
        // Type 0 succeeds and leaves the point alone, while -1 and 6 fail and leave it alone too.
        EXPECT_EQ(w.Evaluate(x, y), c.ok) << "type " << c.type;
        EXPECT_DOUBLE_EQ(x, c.x) << "type " << c.type;
        EXPECT_DOUBLE_EQ(y, c.y) << "type " << c.type;
        // Being empty is not the same as failing to evaluate: type 0 is empty yet succeeds, and
        // type 6 is not empty yet fails.
        EXPECT_EQ(w.IsEmpty(), c.type <= 0) << "type " << c.type;
    }
}

TEST(WarpCoeff, ResetKeepsResiduals) {
    YWarpCoeff w = MakeWarp(2, {1, 2, 3}, {4, 5, 6});
    w.m_dRmsX = 0.25;
    w.Reset();
    EXPECT_EQ(w.m_nType, -1);
    EXPECT_EQ(w.m_CoeffX[1], 0.0);
    EXPECT_EQ(w.m_CoeffY[2], 0.0);
    // The residual outlives the fit it belonged to, so only m_nType tells whether the warp is
    // fitted.
    EXPECT_EQ(w.m_dRmsX, 0.25);
}

// A grid of two cells along x: the left one fitted, the right one not, no global fit.
YWarp2D HalfFittedGrid() {
    // One row of two columns over 0..10, so the cells meet at x = 5. The left cell adds 100 to x
    // and keeps y.
    YWarp2D w;
    EXPECT_TRUE(w.CreateCells(1, 2, 0, 0, 10, 10));
    *w.Cell(0, 0) = MakeWarp(1, {1, 100}, {1, 0});
    return w;
}

TEST(Warp2D, PointOperationsGoThroughCellsAndAttemptEveryPoint) {
    const YWarp2D w = HalfFittedGrid();
    // Calls go through the base class, as from code that knows only YWarpCoeff, and must still
    // reach the cells.
    const YWarpCoeff& base = w;
    YPoint2D points[3] = {{1, 1}, {7, 1}, {2, 2}};
    // The result is false because the second point fails, but the third is still transformed: a
    // false return does not mean that the array is unchanged.
    EXPECT_FALSE(base.EvaluatePoints(points, 3));
    EXPECT_DOUBLE_EQ(points[0].x, 101);
    EXPECT_DOUBLE_EQ(points[1].x, 7);  // right cell and global part unfitted: unchanged
    EXPECT_DOUBLE_EQ(points[2].x, 102);
    EXPECT_TRUE(base.EvaluatePoints(points, 0));

    double xs[2] = {3, 6}, ys[2] = {0, 0};
    EXPECT_FALSE(base.EvaluateArrays(xs, ys, 2));
    EXPECT_DOUBLE_EQ(xs[0], 103);
    YPoint2D out{0, 0};
    EXPECT_TRUE(base.EvaluateToPoint(4, 5, out));
    EXPECT_DOUBLE_EQ(out.x, 104);
    EXPECT_DOUBLE_EQ(out.y, 5);
    double ox = 0, oy = 0;
    // On failure the outputs are still written, with the input coordinates.
    EXPECT_FALSE(base.EvaluateXY(8, 5, ox, oy));
    EXPECT_DOUBLE_EQ(ox, 8);
    // The global part is unfitted here; a single fitted cell is enough to make the warp non-empty.
    EXPECT_FALSE(base.IsEmpty());
}

TEST(Warp2D, LooksUpCellsAndFallsBackToGlobalFit) {
    YWarp2D w;
    w.m_nType = 1;
    w.m_CoeffX[0] = 1, w.m_CoeffX[1] = -1;  // global: x - 1
    w.m_CoeffY[0] = 1;
    ASSERT_TRUE(w.CreateCells(2, 2, 0, 0, 10, 20));
    // Cell (r, c) adds 10 * r + c + 1 to x.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            if (r != 1 || c != 1)
                *w.Cell(r, c) = MakeWarp(1, {1, 10.0 * r + c + 1}, {1, 0});
    struct Case {
        double x, y, shift;
    };
    // Cells are 5 wide and 10 high. The corner (5, 10) gives column 5 / 5 = 1 and row 10 / 10 = 1,
    // so a shared edge belongs to the higher cell during lookup. At x = 10 the quotient is 2,
    // which is past the last column and is held at 1.
    const Case cases[] = {
        {2, 5, 1},     // cell (0, 0)
        {7, 5, 2},     // cell (0, 1)
        {2, 15, 11},   // cell (1, 0)
        {7, 15, -1},   // cell (1, 1) is unfitted: global
        {5, 10, -1},   // on the inner corner: cell (1, 1)
        {-50, -3, 1},  // outside: nearest edge cell (0, 0)
        {50, 5, 2},    // outside on the right: (0, 1)
        {-1, 99, 11},  // outside above left: (1, 0)
        {10, 0, 2},    // on the right edge of the box: last column
    };
    for (const Case& c : cases) {
        double x = c.x, y = c.y;
        EXPECT_TRUE(w.Evaluate(x, y));
        EXPECT_DOUBLE_EQ(x, c.x + c.shift) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(y, c.y) << c.x << "," << c.y;
    }
    double nx = std::nan(""), ny = 1;
    w.Evaluate(nx, ny);  // NaN picks a cell without undefined behaviour
}

TEST(Warp2D, CopyEvaluatesLikeSourceAfterSourceIsGone) {
    auto source = std::make_unique<YWarp2D>();
    Fit2D(*source, 4, CellLattice(0, 0, 3, 2, 3, 2, Curved), 3, 2);
    ASSERT_EQ(source->m_nCellRows, 2);
    ASSERT_EQ(source->m_nCellCols, 3);
    // The last probe lies outside the box, so the copied box limits and the choice of the nearest
    // cell are exercised as well.
    const double probes[][2] = {{0.1, 0.1}, {1.5, 1.2}, {2.9, 1.9}, {-4, 7}};
    std::vector<double> expected;
    for (const auto& p : probes) {
        double x = p[0], y = p[1];
        source->Evaluate(x, y);
        expected.push_back(x), expected.push_back(y);
    }
    const YWarp2D copy(*source);
    YWarp2D assigned;
    assigned = *source;
    // Each warp must own its cells. With a shared pointer, the evaluations after the reset would
    // read freed memory.
    EXPECT_NE(copy.m_pCells, source->m_pCells);
    source.reset();
    const YWarp2D* copies[] = {&copy, &assigned};
    for (const YWarp2D* w : copies) {
        EXPECT_EQ(w->m_nCellCapacity, 6);
        for (std::size_t i = 0; i < 4; ++i) {
            double x = probes[i][0], y = probes[i][1];
            EXPECT_TRUE(w->Evaluate(x, y));
            // Compared exactly: the same coefficients and the same cell choice leave no room for
            // rounding differences.
            EXPECT_EQ(x, expected[2 * i]);
            EXPECT_EQ(y, expected[2 * i + 1]);
        }
    }
}

TEST(Warp2D, ResetEmptiesGridAndBox) {
    YWarp2D w = HalfFittedGrid();
    EXPECT_FALSE(w.IsEmpty());  // one cell is fitted
    w.Reset();
    EXPECT_TRUE(w.IsEmpty());
    EXPECT_EQ(w.m_pCells, nullptr);
    EXPECT_EQ(w.m_nCellRows, 0);
    EXPECT_EQ(w.m_nCellCapacity, 0);
    // The box of a warp without a grid spans nearly the whole range of a double, not zero to zero.
    EXPECT_EQ(w.m_dMinX, -1.7e308);
    EXPECT_EQ(w.m_dMaxY, 1.7e308);
}

TEST(FitWarpCoeff, ReproducesPolynomialsOfEachOrder) {
    // Each map is exactly representable at its order.
    const Map maps[] = {
        [](double x, double y, double& u, double& v) { u = 3 * x - 2, v = -0.5 * y + 4; },
        Affine,
        [](double x, double y, double& u, double& v) { u = x * y - x + 2, v = 2 * x * y + y; },
        [](double x, double y, double& u, double& v) { u = x * x - 3 * y * y + 1, v = x * y + x; },
        [](double x, double y, double& u, double& v) {
            u = x * x * x - 2 * x * y * y + y, v = y * y * y + 0.5 * x * x * y - 3;
        },
    };
    for (int order = 1; order <= 5; ++order) {
        // The maps are stored by order, so order 1 is at index 0.
        const Map& map = maps[order - 1];
        // 6 x 5 = 30 samples, well above the ten terms of order 5, so a small residual is not
        // merely the result of passing through as many points as there are terms.
        const Samples s = GridSamples(-3, 1, 4, 6, 6, 5, map);
        YWarpCoeff w;
        ASSERT_TRUE(Fit(w, order, s)) << "order " << order;
        EXPECT_EQ(w.m_nType, order);
        EXPECT_LT(w.m_dRmsX, 1e-10) << "order " << order;
        EXPECT_LT(w.m_dRmsY, 1e-10) << "order " << order;
        // Not one of the grid points, so this checks the polynomial between samples. The map is
        // applied first because Evaluate overwrites x and y.
        double x = 0.7, y = 2.2, u, v;
        map(x, y, u, v);
        ASSERT_TRUE(w.Evaluate(x, y));
        EXPECT_NEAR(x, u, 1e-10) << "order " << order;
        EXPECT_NEAR(y, v, 1e-10) << "order " << order;
    }
}

TEST(FitWarpCoeff, AffinePairAtOrderTwoGivesTheMapItself) {
    YWarpCoeff w;
    ASSERT_TRUE(Fit(w, 2, GridSamples(500, 200, 900, 700, 4, 4, Affine)));
    const double cx[] = {2.0, -0.5, 100.0}, cy[] = {0.3, 1.5, -7.0};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(w.m_CoeffX[k], cx[k], 1e-9);
        EXPECT_NEAR(w.m_CoeffY[k], cy[k], 1e-9);
    }
    // Order 2 has three terms; the fourth slot must stay zero.
    EXPECT_EQ(w.m_CoeffX[3], 0.0);
}

TEST(FitWarpCoeff, ResidualsAreRootMeanSquare) {
    Samples s;
    // The best line through these values is 0.6 * x + 0.6, with residuals 0.4, -1.2, 1.2 and -0.4.
    // Their squares add up to 3.2, and 3.2 / 4 = 0.8: the sum is divided by the number of points,
    // not by points minus terms.
    const double us[] = {1, 0, 3, 2};
    for (int i = 0; i < 4; ++i)
        s.Add(i, i, us[i], i);
    YWarpCoeff w;
    ASSERT_TRUE(Fit(w, 1, s));
    EXPECT_NEAR(w.m_CoeffX[0], 0.6, 1e-12);
    EXPECT_NEAR(w.m_CoeffX[1], 0.6, 1e-12);
    EXPECT_NEAR(w.m_dRmsX, std::sqrt(0.8), 1e-12);
    EXPECT_NEAR(w.m_dRmsY, 0.0, 1e-12);
}

TEST(FitWarpCoeff, MaskAndNonFiniteSamplesSelectPoints) {
    // The grid fills indices 0 to 8, so the outlier is index 9 and the two non-finite samples are
    // 10 and 11.
    Samples s = GridSamples(0, 0, 10, 10, 3, 3, Affine);
    s.Add(5, 5, 1e6, -1e6);        // an outlier, masked out
    s.Add(5, 5, std::nan(""), 0);  // a sample that failed to transform
    s.Add(HUGE_VAL, 5, 0, 0);
    std::vector<char> mask(s.Count(), 1);
    // Only the outlier is masked. The non-finite samples stay selected, and the fit has to drop
    // them by itself.
    mask[9] = 0;
    YWarpCoeff w;
    ASSERT_TRUE(Fit(w, 2, s, mask.data()));
    EXPECT_LT(w.m_dRmsX, 1e-10);
    EXPECT_NEAR(w.m_CoeffX[0], 2.0, 1e-12);

    // Only the masked points: fewer than the three terms.
    std::vector<char> two(s.Count(), 0);
    two[0] = two[1] = 1;
    // The warp still holds the good fit from above; a refusal must clear it, not keep the old one.
    EXPECT_FALSE(Fit(w, 2, s, two.data()));
    EXPECT_EQ(w.m_nType, -1);
}

TEST(FitWarpCoeff, RefusalsLeaveWarpUnfitted) {
    const Samples affine = GridSamples(0, 0, 1, 1, 3, 3, Affine);
    Samples collinear;  // three points on one line: the square system is singular
    for (int i = 0; i < 3; ++i)
        collinear.Add(i, 2 * i, i, i);
    // Forty points on a slanted line: the design is singular to rounding only, and its
    // solution would be coefficients of rounding noise near 1e14.
    Samples slanted;
    for (int i = 0; i < 40; ++i) {
        const double x = 0.37 * i - 3.1;
        slanted.Add(x, 0.3 * x + 1.7, std::sin(x), std::cos(x));
    }
    struct Case {
        const char* name;
        int order;
        const Samples& s;
        bool result;
    };
    const Case cases[] = {
        {"order -1", -1, affine, true},
        {"order 0", 0, affine, true},
        {"order 6", 6, affine, false},
        {"order -2", -2, affine, false},
        {"no points", 2, Samples(), false},
        {"singular", 2, collinear, false},
        {"singular to rounding, order 2", 2, slanted, false},
        {"singular to rounding, order 5", 5, slanted, false},
        {"too few for order 5", 5, affine, false},
    };
    for (const Case& c : cases) {
        YWarpCoeff w = MakeWarp(3, {1, 1, 1, 1}, {1, 1, 1, 1});
        EXPECT_EQ(Fit(w, c.order, c.s), c.result) << c.name;
        EXPECT_EQ(w.m_nType, -1) << c.name;
        EXPECT_EQ(w.m_CoeffX[0], 0.0) << c.name;
    }
}

TEST(FitWarp2D, SingleCellKeepsGlobalFitOnly) {
    const Samples s = GridSamples(0, 0, 5, 5, 4, 4, Curved);
    YWarpCoeff global;
    ASSERT_TRUE(Fit(global, 3, s));
    // One cell would only repeat the global fit, and counts below one describe no grid; each of
    // these requests must end without cells.
    for (const auto& grid : {std::pair<int, int>{1, 1}, {0, 5}, {-2, 1}}) {
        YWarp2D w;
        Fit2D(w, 3, s, grid.first, grid.second);
        EXPECT_EQ(w.m_pCells, nullptr);
        EXPECT_EQ(w.m_nCellRows, 0);
        EXPECT_EQ(w.m_nCellCols, 0);
        EXPECT_EQ(w.m_nType, 3);
        // Exact equality: without cells the residuals are those of the global fit itself.
        EXPECT_EQ(w.m_dRmsX, global.m_dRmsX);
        EXPECT_EQ(w.m_dRmsY, global.m_dRmsY);
    }
}

TEST(FitWarp2D, PointsOnSharedEdgesBelongToBothCells) {
    // Along x: a kink at x = 1. Each cell has only the edge point in common with its neighbour
    // and needs it to reach the two points an order-1 fit takes.
    Samples s;
    s.Add(0, 0, 0, 0);
    s.Add(1, 1, 1, 1);
    s.Add(2, 2, 3, 2);
    YWarp2D w;
    // The box is 0..2, so the cells meet at x = 1. The left cell sees 0 -> 0 and 1 -> 1, which is
    // u = x; the right one sees 1 -> 1 and 2 -> 3, which is u = 2x - 1.
    Fit2D(w, 1, s, 2, 1);
    ASSERT_EQ(w.m_nCellCols, 2);
    const YWarpCoeff* left = w.Cell(0, 0);
    const YWarpCoeff* right = w.Cell(0, 1);
    ASSERT_EQ(left->m_nType, 1);
    ASSERT_EQ(right->m_nType, 1);
    EXPECT_NEAR(left->m_CoeffX[0], 1, 1e-12);
    EXPECT_NEAR(left->m_CoeffX[1], 0, 1e-12);
    EXPECT_NEAR(right->m_CoeffX[0], 2, 1e-12);
    EXPECT_NEAR(right->m_CoeffX[1], -1, 1e-12);
    EXPECT_EQ(w.m_dMinX, 0);
    EXPECT_EQ(w.m_dMaxX, 2);
    // Through the cells every sample is reproduced.
    EXPECT_NEAR(w.m_dRmsX, 0, 1e-12);
    EXPECT_GT(static_cast<const YWarpCoeff&>(w).m_dRmsX, -1);
}

TEST(FitWarp2D, CellsHoldFitsOfThePointsInTheirBoxes) {
    // Every cell's fit equals the masked fit of the points inside its closed box.
    const Samples s = CellLattice(10.0, -3.0, 10.7, -2.1, 3, 4, Curved);
    YWarp2D w;
    Fit2D(w, 3, s, 3, 4);
    ASSERT_EQ(w.m_nCellRows, 4);
    ASSERT_EQ(w.m_nCellCols, 3);
    EXPECT_DOUBLE_EQ(w.m_dMinX, 10.0);
    EXPECT_DOUBLE_EQ(w.m_dMaxY, -2.1);
    // Cell sizes come from the box stored in the warp. The masks must pick the very points that
    // the fit used, or the exact comparisons below would fail.
    const double cw = (w.m_dMaxX - w.m_dMinX) / 3, ch = (w.m_dMaxY - w.m_dMinY) / 4;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
            const double x0 = w.m_dMinX + c * cw, y0 = w.m_dMinY + r * ch;
            std::vector<char> mask(s.Count(), 0);
            int inside = 0;
            // Both ends are included, unlike in lookup, where a shared edge goes to one cell only.
            for (int i = 0; i < s.Count(); ++i)
                if (s.x[i] >= x0 && s.x[i] <= x0 + cw && s.y[i] >= y0 && s.y[i] <= y0 + ch)
                    mask[i] = 1, ++inside;
            // At least the cell's own 4 x 4 points; edge points repeated by its neighbours can
            // raise the number.
            EXPECT_GE(inside, 16);
            YWarpCoeff expected;
            ASSERT_TRUE(Fit(expected, 3, s, mask.data()));
            const YWarpCoeff* cell = w.Cell(r, c);
            EXPECT_EQ(cell->m_nType, 3);
            // Order 3 has four terms.
            for (int k = 0; k < 4; ++k) {
                EXPECT_EQ(cell->m_CoeffX[k], expected.m_CoeffX[k]) << r << "," << c;
                EXPECT_EQ(cell->m_CoeffY[k], expected.m_CoeffY[k]) << r << "," << c;
            }
            EXPECT_EQ(cell->m_dRmsX, expected.m_dRmsX);
        }
    // The warp's own residuals are those of the cells, far below the global fit's.
    YWarpCoeff global;
    ASSERT_TRUE(Fit(global, 3, s));
    EXPECT_LT(w.m_dRmsX, global.m_dRmsX / 4);
}

TEST(FitWarp2D, DegenerateInputGivesEmptyOrGlobalWarp) {
    const Samples s = GridSamples(0, 0, 5, 5, 4, 4, Affine);
    YWarp2D bad;
    Fit2D(bad, 7, s, 2, 2);
    EXPECT_TRUE(bad.IsEmpty());
    EXPECT_EQ(bad.m_pCells, nullptr);

    // A grid too large to obtain keeps the global fit.
    YWarp2D huge;
    Fit2D(huge, 2, s, 1 << 13, 1 << 13);
    EXPECT_EQ(huge.m_nType, 2);
    EXPECT_EQ(huge.m_pCells, nullptr);
    EXPECT_EQ(huge.m_dMinX, -1.7e308);

    // A box of zero width: x is the same at every point, so no order determines both the x
    // and the constant coefficient, and the fit is refused rather than made up.
    Samples line;
    for (int i = 0; i < 8; ++i)
        line.Add(3, i, 5, 2 * i);
    for (int order = 1; order <= 5; ++order) {
        YWarp2D flat;
        Fit2D(flat, order, line, 2, 2);
        EXPECT_TRUE(flat.IsEmpty()) << "order " << order;
        EXPECT_EQ(flat.m_pCells, nullptr) << "order " << order;
    }
}

// Points spread without a pattern (a low-discrepancy sequence), three of them not finite.
Samples ScatteredSamples(int count, const Map& map) {
    Samples s;
    for (int i = 0; i < count; ++i) {
        // The fractional part lies in [0, 1), so x falls in [-1, 2) and y in [4, 6).
        const double px = 3.0 * std::fmod(i * 0.6180339887498949, 1.0) - 1.0;
        const double py = 2.0 * std::fmod(i * 0.7548776662466927, 1.0) + 4.0;
        double pu, pv;
        map(px, py, pu, pv);
        s.Add(px, py, pu, pv);
    }
    // Appended after the regular points, so the result has count + 3 entries. One has a bad source
    // coordinate, the others a bad image in u and in v.
    s.Add(std::nan(""), 1, 2, 3);
    s.Add(1, 5, HUGE_VAL, 3);
    s.Add(0.5, 4.5, 2, -HUGE_VAL);
    return s;
}

// Points on the line x = 3: a box of zero width, every column of cells sees all of them.
Samples LineSamples(int count) {
    Samples s;
    // v is exactly 8 * y, while u has a sine added and so leaves a residual.
    for (int i = 0; i < count; ++i)
        s.Add(3, i * 0.25, 5 + std::sin(i * 0.1), 2.0 * i);
    return s;
}

std::string Hex(std::uint64_t value) {
    // Room for "0x", 16 digits and the terminator, 19 characters in all. Comparing text makes a
    // failed check print hexadecimal values that can be set against the table.
    char text[24];
    std::snprintf(text, sizeof text, "0x%016" PRIx64, value);
    return text;
}

TEST(FitWarp2D, FitsStayTheSameToTheBit) {
    // Fingerprints of fits recorded from a reference build; any change in the arithmetic of
    // the fit (the rows, their order, the residual sums) shows here.
    const Samples small = CellLattice(10.0, -3.0, 10.7, -2.1, 7, 5, Curved);
    const Samples large = CellLattice(0.0, 0.0, 1.0, 1.0, 40, 40, Curved);
    const Samples scattered = ScatteredSamples(900, Curved);
    const Samples line = LineSamples(300);
    Samples kink;
    kink.Add(0, 0, 0, 0), kink.Add(1, 1, 1, 1), kink.Add(2, 2, 3, 2);
    struct Case {
        const char* name;
        const Samples& s;
        int order, cols, rows;
        std::uint64_t digest;
    };
    const Case cases[] = {
        {"lattice order 1", small, 1, 7, 5, 0xbd6a1d7b4b080eb6},
        {"lattice order 2", small, 2, 7, 5, 0x5b1d04c38a6c6c1a},
        {"lattice order 3", small, 3, 7, 5, 0x843a6a3b35359398},
        {"lattice order 4", small, 4, 7, 5, 0xc6558924f621f764},
        {"lattice order 5", small, 5, 7, 5, 0xc4669e385db1f2b2},
        {"large lattice, its own grid", large, 5, 40, 40, 0x21998d2820a64156},
        {"large lattice, cells across the lattice", large, 5, 13, 9, 0x64d748a6777f5cc3},
        {"large lattice, order 1", large, 1, 6, 6, 0x3e0244834509c070},
        {"scattered order 4", scattered, 4, 5, 3, 0xadce66a8e7d97d81},
        {"scattered order 5, fine grid", scattered, 5, 12, 10, 0x260e7ae0599ba34f},
        {"scattered order 2", scattered, 2, 1, 1, 0x330055ed4ee7e2c8},
        // x is constant along the line: every fit of it is singular and refused.
        {"line order 1", line, 1, 3, 4, 0xa2ed1509fccaa4f1},
        {"line order 2", line, 2, 3, 4, 0xa2ed1509fccaa4f1},
        {"line order 1, every column", line, 1, 40, 4, 0xa2ed1509fccaa4f1},
        {"lattice order -1", small, -1, 7, 5, 0x787226c9782050df},
        {"lattice order 0", small, 0, 7, 5, 0x787226c9782050df},
        {"shared edge", kink, 1, 2, 1, 0x940d432ae7fa9379},
    };
    for (const Case& c : cases) {
        YWarp2D w;
        Fit2D(w, c.order, c.s, c.cols, c.rows);
        EXPECT_EQ(Hex(WarpDigest::Of(w)), Hex(c.digest)) << c.name;
    }
    // The global fit alone, with a mask.
    std::vector<char> mask(large.Count(), 1);
    for (std::size_t i = 0; i < mask.size(); i += 7)
        mask[i] = 0;
    for (int order = 1; order <= 5; ++order) {
        YWarpCoeff w;
        ASSERT_TRUE(Fit(w, order, large, mask.data()));
        const std::uint64_t expected[] = {0xa7c69a265dad5f40, 0x3a366e3860bfc67c,
                                          0x776a68a3ccd0c464, 0x95565ca15493f24c,
                                          0x0b5088c783ed94d7};
        EXPECT_EQ(Hex(WarpDigest::Of(w)), Hex(expected[order - 1])) << "order " << order;
    }
}

TEST(FitWarp2DToLattice, FitsAsFitWarp2DOverTheSameArrays) {
    // The lattice and its image held in arrays, some images not finite, fitted both ways.
    const MT::YCellLattice lattice(10.0, -3.0, 10.7, -2.1, 9, 6);
    // 9 x 6 cells with 16 samples each, 864 in all. Shared edges make the distinct points fewer,
    // and the map is evaluated once for each of those.
    const int count = lattice.Count();
    ASSERT_EQ(count, 9 * 6 * 16);
    const int distinct = lattice.DistinctCount();
    std::vector<double> dx(distinct), dy(distinct), dtx(distinct), dty(distinct);
    lattice.FillDistinct(0, distinct, dx.data(), dy.data());
    for (int d = 0; d < distinct; ++d)
        Curved(dx[d], dy[d], dtx[d], dty[d]);
    // Set on distinct points, so each bad image reaches every sample that shares the point.
    dtx[5] = std::nan(""), dty[200] = HUGE_VAL, dtx[distinct - 1] = -HUGE_VAL;
    std::vector<double> lx(count), ly(count), tx(count), ty(count);
    lattice.Fill(0, count, lx.data(), ly.data());
    for (int i = 0; i < count; ++i) {
        double x, y;
        lattice.Point(i, x, y);
        // Point and Fill must agree exactly, since the expected warp is fitted to the coordinates
        // written by Fill.
        ASSERT_EQ(x, lx[i]);
        ASSERT_EQ(y, ly[i]);
        // Spreads the distinct images over the full sample list, repeats included, to give the
        // plain fit the same data.
        const int d = lattice.DistinctOf(i);
        tx[i] = dtx[d], ty[i] = dty[d];
    }
    // The inverse swaps source and image, so the non-finite values then sit in the source
    // coordinates.
    for (const bool inverse : {false, true})
        for (const int order : {1, 3, 5}) {
            YWarp2D expected;
            if (inverse)
                MT::FitWarp2D(expected, order, count, tx.data(), ty.data(), lx.data(), ly.data(), 9,
                              6);
            else
                MT::FitWarp2D(expected, order, count, lx.data(), ly.data(), tx.data(), ty.data(), 9,
                              6);
            YWarp2D w;
            // Takes one image per distinct point, not one per sample; passing tx and ty here would
            // pair images with the wrong points.
            MT::FitWarp2DToLattice(w, order, lattice, dtx.data(), dty.data(), inverse);
            ASSERT_TRUE(w.HasCells());
            EXPECT_EQ(Hex(WarpDigest::Of(w)), Hex(WarpDigest::Of(expected)))
                << "order " << order << (inverse ? " inverse" : "");
        }
}

// The bits of a coordinate, so that equal values of different sign or NaNs tell apart.
std::uint64_t BitsOf(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

TEST(YCellLattice, DistinctPointsAreTheSamplesBitForBit) {
    // Grids whose shared edges repeat to the bit and grids whose edges round apart; a zero-width
    // axis, whose positions all share one coordinate.
    struct Case {
        const char* name;
        double x0, y0, x1, y1;
        int nx, ny;
    };
    const Case cases[] = {
        {"degrees", 12, 40, 18, 46, 7, 5},
        {"rounding steps", 10.0, -3.0, 10.7, -2.1, 9, 6},
        {"large offsets", 5e5, 4.1e6, 5.003e5, 4.1007e6, 11, 13},
        {"one cell", -1, -1, 1, 1, 1, 1},
        {"zero width", 3, 0, 3, 1, 4, 2},
        {"signed zero edge", -0.3, -0.0, 0.0, 0.3, 3, 1},
    };
    for (const Case& c : cases) {
        const MT::YCellLattice lattice(c.x0, c.y0, c.x1, c.y1, c.nx, c.ny);
        const int distinct = lattice.DistinctCount();
        ASSERT_GT(distinct, 0) << c.name;
        ASSERT_LE(distinct, lattice.Count()) << c.name;
        std::vector<double> dx(distinct), dy(distinct);
        // In two pieces, the second starting within a row of distinct points.
        const int split = distinct / 2 + 1;
        // With one cell there are 4 x 4 = 16 distinct points and the split is 16 / 2 + 1 = 9,
        // which is the second point of the third row.
        lattice.FillDistinct(0, std::min(split, distinct), dx.data(), dy.data());
        if (split < distinct)
            lattice.FillDistinct(split, distinct - split, dx.data() + split, dy.data() + split);
        std::vector<int> uses(distinct, 0);
        for (int i = 0; i < lattice.Count(); ++i) {
            double x, y;
            lattice.Point(i, x, y);
            const int d = lattice.DistinctOf(i);
            ASSERT_GE(d, 0) << c.name;
            ASSERT_LT(d, distinct) << c.name;
            // Compared as bits because 0.0 == -0.0 holds for doubles and would hide a wrong sign
            // at the signed zero edge.
            ASSERT_EQ(BitsOf(x), BitsOf(dx[d])) << c.name << " sample " << i;
            ASSERT_EQ(BitsOf(y), BitsOf(dy[d])) << c.name << " sample " << i;
            ++uses[d];
        }
        // Every distinct point is a sample, and neighbours along an axis differ.
        for (int d = 0; d < distinct; ++d)
            EXPECT_GT(uses[d], 0) << c.name << " point " << d;
        // Distinct points are stored row by row, so d - 1 is the neighbour in x unless d starts a
        // row, and d - columns is the neighbour in y. With a single column, as for the zero-width
        // box, the x check does not run.
        const int columns = lattice.DistinctColumns();
        for (int d = 1; d < distinct; ++d) {
            if (d % columns != 0) {
                EXPECT_NE(BitsOf(dx[d]), BitsOf(dx[d - 1])) << c.name << " point " << d;
            }
            if (d >= columns) {
                EXPECT_NE(BitsOf(dy[d]), BitsOf(dy[d - columns])) << c.name << " point " << d;
            }
        }
    }
    // Steps exact in binary repeat every shared edge: 3n + 1 coordinates along an axis. Over
    // 12..18 by 40..46 some edges round apart and are kept twice.
    const MT::YCellLattice exact(0, 0, 96, 48, 32, 16);
    // Each cell is 3 wide and 3 high, so the step is exactly 1: 3 * 32 + 1 = 97 columns and 3 * 16
    // + 1 = 49 rows.
    EXPECT_EQ(exact.DistinctColumns(), 97);
    EXPECT_EQ(exact.DistinctRows(), 49);
    const MT::YCellLattice degrees(12, 40, 18, 46, 100, 100);
    // With every edge shared this would be 3 * 100 + 1 = 301. The extra 29 columns, and 32 rows
    // below, are edges whose two roundings differ.
    EXPECT_EQ(degrees.DistinctColumns(), 330);
    EXPECT_EQ(degrees.DistinctRows(), 333);
    // A zero-width axis has one coordinate.
    EXPECT_EQ(MT::YCellLattice(3, 0, 3, 1, 4, 2).DistinctColumns(), 1);
}

}  // namespace
