#include "driver/geodesy/WarpFit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <new>
#include <vector>

#include "driver/geodesy/MTLeastSquares.h"
#include "driver/geodesy/MTMatrix.h"
#include "driver/geodesy/MTSolve.h"
#include "driver/geodesy/MTVector.h"

namespace MT {

namespace {

// Upper bound on the cells of one grid (each cell is a YWarpCoeff of under 200 bytes).
constexpr std::int64_t kMaxGridCells = std::int64_t(1) << 24;

// The fit points: (x, y) maps to (u, v).
struct YSamples {
    const double* x;
    const double* y;
    const double* u;
    const double* v;

    bool IsFinite(int i) const {
        return std::isfinite(x[i]) && std::isfinite(y[i]) && std::isfinite(u[i]) &&
               std::isfinite(v[i]);
    }
};

// Storage reused from one fit to the next.
struct YFitWorkspace {
    // One row per point: the design terms, then the right-hand sides, then zeros.
    YMatrix system;
    double solution[2 * YWarpCoeff::kMaxTerms];

    // Rows for m points; the caller fills every column of each.
    bool Prepare(int m) { return system.Resize(m, kLeastSquaresFastWidth); }
};

// Solves the system of `terms` unknowns and `count` right-hand sides held in ws.system; the
// solutions go to ws.solution, `terms` entries each.
bool SolveSystem(YFitWorkspace& ws, int terms, int count) {
    const int m = ws.system.Rows();
    if (m != terms) return SolveLeastSquaresInPlace(ws.system, terms, count, ws.solution);
    // As many points as terms: a square system, solved by its structure.
    YMatrix a(m, m);
    YVector b[2];
    YVector x[2];
    if (a.Rows() != m) return false;
    for (int r = 0; r < m; ++r)
        for (int c = 0; c < m; ++c) a(r, c) = ws.system(r, c);
    for (int t = 0; t < count; ++t) {
        if (!b[t].Resize(m)) return false;
        for (int r = 0; r < m; ++r) b[t][r] = ws.system(r, terms + t);
    }
    if (!Solve(a, b, x, count)) return false;
    for (int t = 0; t < count; ++t)
        for (int k = 0; k < m; ++k) ws.solution[t * terms + k] = x[t][k];
    return true;
}

bool AllFinite(const double* values, int count) {
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(values[i])) return false;
    return true;
}

// Solves order 1: (x, 1) -> u and (y, 1) -> v, two systems of their own. cx and cy receive the
// two coefficients of each.
bool SolveAxisLinear(const std::vector<int>& points, const YSamples& s, YFitWorkspace& ws,
                     double* cx, double* cy) {
    const int m = static_cast<int>(points.size());
    for (int axis = 0; axis < 2; ++axis) {
        const double* in = axis == 0 ? s.x : s.y;
        const double* out = axis == 0 ? s.u : s.v;
        if (!ws.Prepare(m)) return false;
        for (int r = 0; r < m; ++r) {
            double* row = ws.system.Row(r);
            row[0] = in[points[r]];
            row[1] = 1.0;
            row[2] = out[points[r]];
            for (int c = 3; c < kLeastSquaresFastWidth; ++c) row[c] = 0.0;
        }
        if (!SolveSystem(ws, 2, 1)) return false;
        double* target = axis == 0 ? cx : cy;
        target[0] = ws.solution[0];
        target[1] = ws.solution[1];
    }
    return true;
}

// Solves the design system of orders 2 to 5 for both polynomials at once.
bool SolvePolynomial(int order, int terms, const std::vector<int>& points, const YSamples& s,
                     YFitWorkspace& ws, double* cx, double* cy) {
    const int m = static_cast<int>(points.size());
    if (!ws.Prepare(m)) return false;
    for (int r = 0; r < m; ++r) {
        const int i = points[r];
        double* row = ws.system.Row(r);
        YWarpCoeff::Terms(order, s.x[i], s.y[i], row);
        row[terms] = s.u[i];
        row[terms + 1] = s.v[i];
        for (int c = terms + 2; c < kLeastSquaresFastWidth; ++c) row[c] = 0.0;
    }
    if (!SolveSystem(ws, terms, 2)) return false;
    for (int k = 0; k < terms; ++k) {
        cx[k] = ws.solution[k];
        cy[k] = ws.solution[terms + k];
    }
    return true;
}

// Root-mean-square residuals of w (evaluated virtually) over the given points; kNoResidual
// when none could be evaluated.
template <typename PointRange>
void StoreResiduals(YWarpCoeff& w, const PointRange& points, const YSamples& s) {
    double sumX = 0.0;
    double sumY = 0.0;
    std::int64_t evaluated = 0;
    for (const int i : points) {
        double fx = 0.0;
        double fy = 0.0;
        if (!w.EvaluateXY(s.x[i], s.y[i], fx, fy)) continue;
        sumX += (s.u[i] - fx) * (s.u[i] - fx);
        sumY += (s.v[i] - fy) * (s.v[i] - fy);
        ++evaluated;
    }
    if (evaluated == 0) {
        w.m_dRmsX = YWarpCoeff::kNoResidual;
        w.m_dRmsY = YWarpCoeff::kNoResidual;
        return;
    }
    w.m_dRmsX = std::sqrt(sumX / evaluated);
    w.m_dRmsY = std::sqrt(sumY / evaluated);
}

// StoreResiduals over every finite point of s.
void StoreResidualsOfAll(YWarpCoeff& w, int count, const YSamples& s) {
    struct YFiniteIndices {
        struct Iterator {
            int i;
            int count;
            const YSamples* s;
            int operator*() const { return i; }
            Iterator& operator++() {
                do ++i;
                while (i < count && !s->IsFinite(i));
                return *this;
            }
            bool operator!=(const Iterator& other) const { return i != other.i; }
        };
        int count;
        const YSamples* s;
        Iterator begin() const {
            Iterator it{-1, count, s};
            return ++it;
        }
        Iterator end() const { return Iterator{count, count, s}; }
    };
    StoreResiduals(w, YFiniteIndices{count, &s}, s);
}

// Fits w to the listed points (ascending indices, all finite). The residuals are left for the
// caller when withResiduals is false.
bool FitPoints(YWarpCoeff& w, int order, const std::vector<int>& points, const YSamples& s,
               YFitWorkspace& ws, bool withResiduals = true) {
    w.Reset();
    if (order == YWarpCoeff::kNotFitted || order == YWarpCoeff::kIdentity) return true;
    const int terms = YWarpCoeff::TermCount(order);
    if (terms < 0 || static_cast<int>(points.size()) < terms) return false;

    double cx[YWarpCoeff::kMaxTerms];
    double cy[YWarpCoeff::kMaxTerms];
    const bool solved = order == YWarpCoeff::kAxisLinear
                            ? SolveAxisLinear(points, s, ws, cx, cy)
                            : SolvePolynomial(order, terms, points, s, ws, cx, cy);
    // Rank-deficient systems give non-finite coefficients; such a fit is a failure.
    if (!solved || !AllFinite(cx, terms) || !AllFinite(cy, terms)) return false;

    for (int k = 0; k < terms; ++k) {
        w.m_CoeffX[k] = cx[k];
        w.m_CoeffY[k] = cy[k];
    }
    w.m_nType = order;
    if (withResiduals) StoreResiduals(w, points, s);
    return true;
}

// The cells along one axis whose closed interval [min + c*width, min + c*width + width]
// contains a value: first..last, empty when first > last.
struct YBand {
    int first;
    int last;
};

bool InCell(double value, double min, double width, int c) {
    const double low = min + c * width;
    const double high = low + width;
    return low <= value && value <= high;
}

YBand BandOf(double value, double min, double width, int count) {
    if (width == 0.0) return value == min ? YBand{0, count - 1} : YBand{1, 0};
    const double guess = std::floor((value - min) / width);
    int c = 0;
    if (guess >= count - 1) c = count - 1;
    else if (guess > 0) c = static_cast<int>(guess);

    int hit = -1;
    for (int candidate : {c, c - 1, c + 1})
        if (candidate >= 0 && candidate < count && InCell(value, min, width, candidate)) {
            hit = candidate;
            break;
        }
    if (hit < 0) return YBand{1, 0};
    YBand band{hit, hit};
    while (band.first > 0 && InCell(value, min, width, band.first - 1)) --band.first;
    while (band.last < count - 1 && InCell(value, min, width, band.last + 1)) ++band.last;
    return band;
}

// Calls visit(c, members) for c = 0 .. count-1 with the points (ascending) whose band covers
// cell c. points is ascending and bands[k] is the band of points[k]. Memory stays linear in
// the number of points however wide the bands are.
template <typename Visit>
void SweepBands(const std::vector<int>& points, const std::vector<YBand>& bands, int count,
                Visit visit) {
    // Counting sort by first cell; stable, so every bucket stays ascending.
    std::vector<int> start(static_cast<std::size_t>(count) + 1, 0);
    for (const YBand& b : bands)
        if (b.first <= b.last) ++start[b.first + 1];
    for (int c = 0; c < count; ++c) start[c + 1] += start[c];
    std::vector<int> order(start[count]);  // positions into points
    std::vector<int> fill(start.begin(), start.end() - 1);
    for (std::size_t k = 0; k < bands.size(); ++k)
        if (bands[k].first <= bands[k].last) order[fill[bands[k].first]++] = static_cast<int>(k);

    std::vector<int> active;  // positions, ascending
    std::vector<int> kept;
    std::vector<int> next;
    std::vector<int> members;
    for (int c = 0; c < count; ++c) {
        kept.clear();
        next.clear();
        for (const int k : active)
            if (bands[k].last >= c) kept.push_back(k);
        std::merge(kept.begin(), kept.end(), order.begin() + start[c], order.begin() + start[c + 1],
                   std::back_inserter(next));
        active.swap(next);
        members.clear();
        for (const int k : active) members.push_back(points[k]);
        visit(c, members);
    }
}

// Fits every cell of w's grid (already created over the box) from the points in its box.
void FitCells(YWarp2D& w, int order, const std::vector<int>& points, const YSamples& s) {
    const int rows = w.m_nCellRows;
    const int cols = w.m_nCellCols;
    const double cellWidth = (w.m_dMaxX - w.m_dMinX) / cols;
    const double cellHeight = (w.m_dMaxY - w.m_dMinY) / rows;

    std::vector<YBand> rowBands(points.size());
    for (std::size_t k = 0; k < points.size(); ++k)
        rowBands[k] = BandOf(s.y[points[k]], w.m_dMinY, cellHeight, rows);

    std::vector<YBand> colBands;
    YFitWorkspace ws;
    SweepBands(points, rowBands, rows, [&](int r, const std::vector<int>& rowPoints) {
        colBands.resize(rowPoints.size());
        for (std::size_t k = 0; k < rowPoints.size(); ++k)
            colBands[k] = BandOf(s.x[rowPoints[k]], w.m_dMinX, cellWidth, cols);
        SweepBands(rowPoints, colBands, cols, [&](int c, const std::vector<int>& cellPoints) {
            YWarpCoeff work;
            if (!FitPoints(work, order, cellPoints, s, ws)) {
                work.m_dRmsX = YWarpCoeff::kNoResidual;
                work.m_dRmsY = YWarpCoeff::kNoResidual;
            }
            *w.Cell(r, c) = work;
        });
    });
}

}  // namespace

bool FitWarpCoeff(YWarpCoeff& w, int order, int count, const double* x, const double* y,
                  const double* u, const double* v, const char* mask) {
    try {
        const YSamples s{x, y, u, v};
        std::vector<int> points;
        for (int i = 0; i < count; ++i)
            if ((mask == nullptr || mask[i] != 0) && s.IsFinite(i)) points.push_back(i);
        YFitWorkspace ws;
        return FitPoints(w, order, points, s, ws);
    } catch (const std::bad_alloc&) {
        w.Reset();
        return false;
    }
}

void FitWarp2D(YWarp2D& w, int order, int count, const double* x, const double* y,
               const double* u, const double* v, int cols, int rows) {
    w.Reset();
    try {
        const YSamples s{x, y, u, v};
        std::vector<int> points;
        double minX = YWarp2D::kUnboundedMax, minY = YWarp2D::kUnboundedMax;
        double maxX = YWarp2D::kUnboundedMin, maxY = YWarp2D::kUnboundedMin;
        for (int i = 0; i < count; ++i) {
            if (!s.IsFinite(i)) continue;
            points.push_back(i);
            minX = std::min(minX, x[i]), maxX = std::max(maxX, x[i]);
            minY = std::min(minY, y[i]), maxY = std::max(maxY, y[i]);
        }
        // The global fit; its residuals are only needed when no grid replaces them.
        YFitWorkspace ws;
        if (!FitPoints(w, order, points, s, ws, false)) return;
        const std::int64_t cells = std::int64_t(cols) * rows;
        const bool grid = cells > 1 && maxX >= minX && maxY >= minY && cells <= kMaxGridCells &&
                          w.CreateCells(rows, cols, minX, minY, maxX, maxY);
        if (grid) FitCells(w, order, points, s);
        StoreResiduals(w, points, s);
    } catch (const std::bad_alloc&) {
        // Storage ran out: keep the global fit alone, or nothing when that did not finish.
        const bool fitted = w.m_nType > YWarpCoeff::kNotFitted;
        const YWarpCoeff global = w;
        w.Reset();
        if (fitted) {
            static_cast<YWarpCoeff&>(w) = global;
            StoreResidualsOfAll(w, count, YSamples{x, y, u, v});
        }
    }
}

}  // namespace MT
