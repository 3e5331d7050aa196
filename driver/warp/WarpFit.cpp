#include "driver/warp/WarpFit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <new>
#include <typeinfo>
#include <vector>

#include "driver/matrix/MTLeastSquares.h"
#include "driver/matrix/MTLeastSquaresStream.h"
#include "driver/matrix/MTMatrix.h"
#include "driver/matrix/MTSolve.h"
#include "driver/matrix/MTVector.h"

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
    if (m != terms)
        return SolveLeastSquaresInPlace(ws.system, terms, count, ws.solution);
    // As many points as terms: a square system, solved by its structure.
    YMatrix a(m, m);
    YVector b[2];
    YVector x[2];
    if (a.Rows() != m)
        return false;
    for (int r = 0; r < m; ++r)
        for (int c = 0; c < m; ++c)
            a(r, c) = ws.system(r, c);
    for (int t = 0; t < count; ++t) {
        if (!b[t].Resize(m))
            return false;
        for (int r = 0; r < m; ++r)
            b[t][r] = ws.system(r, terms + t);
    }
    if (!Solve(a, b, x, count))
        return false;
    for (int t = 0; t < count; ++t)
        for (int k = 0; k < m; ++k)
            ws.solution[t * terms + k] = x[t][k];
    return true;
}

bool AllFinite(const double* values, int count) {
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(values[i]))
            return false;
    return true;
}

// Solves the system of m equations in `terms` unknowns with `count` right-hand sides whose
// equation r equation(r, row) writes (all kLeastSquaresFastWidth entries); the solutions go to
// ws.solution, `terms` entries each. Tall systems stream through the cache without being
// stored; the others are solved in ws.system.
template <typename Equation>
bool SolveEquations(YFitWorkspace& ws, int m, int terms, int count, Equation equation) {
    if (m >= kLeastSquaresStreamFrom) {
        YLeastSquaresStream stream(terms, count);
        for (int r = 0; r < m; ++r)
            equation(r, stream.NextRow());
        return stream.Solve(ws.solution);
    }
    if (!ws.Prepare(m))
        return false;
    for (int r = 0; r < m; ++r)
        equation(r, ws.system.Row(r));
    return SolveSystem(ws, terms, count);
}

// Solves order 1: (x, 1) -> u and (y, 1) -> v, two systems of their own. cx and cy receive the
// two coefficients of each.
bool SolveAxisLinear(const std::vector<int>& points, const YSamples& s, YFitWorkspace& ws,
                     double* cx, double* cy) {
    const int m = static_cast<int>(points.size());
    for (int axis = 0; axis < 2; ++axis) {
        const double* in = axis == 0 ? s.x : s.y;
        const double* out = axis == 0 ? s.u : s.v;
        const auto equation = [&](int r, double* row) {
            row[0] = in[points[r]];
            row[1] = 1.0;
            row[2] = out[points[r]];
            for (int c = 3; c < kLeastSquaresFastWidth; ++c)
                row[c] = 0.0;
        };
        if (!SolveEquations(ws, m, 2, 1, equation))
            return false;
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
    const auto equation = [&](int r, double* row) {
        const int i = points[r];
        YWarpCoeff::Terms(order, s.x[i], s.y[i], row);
        row[terms] = s.u[i];
        row[terms + 1] = s.v[i];
        for (int c = terms + 2; c < kLeastSquaresFastWidth; ++c)
            row[c] = 0.0;
    };
    if (!SolveEquations(ws, m, terms, 2, equation))
        return false;
    for (int k = 0; k < terms; ++k) {
        cx[k] = ws.solution[k];
        cy[k] = ws.solution[terms + k];
    }
    return true;
}

// Sums of squared residuals, stored in a warp as root mean squares (kNoResidual when no point
// could be evaluated).
struct YResidualSums {
    double x = 0.0;
    double y = 0.0;
    std::int64_t count = 0;

    void Add(double squareX, double squareY) {
        x += squareX;
        y += squareY;
        ++count;
    }
    void StoreIn(YWarpCoeff& w) const {
        w.m_dRmsX = count == 0 ? YWarpCoeff::kNoResidual : std::sqrt(x / count);
        w.m_dRmsY = count == 0 ? YWarpCoeff::kNoResidual : std::sqrt(y / count);
    }
};

// Residuals over the given points of the warp that evaluate(x, y) applies in place, stored in w.
template <typename PointRange, typename Evaluate>
void StoreResidualsOf(YWarpCoeff& w, const PointRange& points, const YSamples& s,
                      Evaluate evaluate) {
    YResidualSums sums;
    for (const int i : points) {
        double fx = s.x[i];
        double fy = s.y[i];
        if (evaluate(fx, fy))
            sums.Add((s.u[i] - fx) * (s.u[i] - fx), (s.v[i] - fy) * (s.v[i] - fy));
    }
    sums.StoreIn(w);
}

// Residuals of w evaluated through its virtual operations, whatever class it is.
template <typename PointRange>
void StoreResiduals(YWarpCoeff& w, const PointRange& points, const YSamples& s) {
    StoreResidualsOf(w, points, s,
                     [&](double& fx, double& fy) { return w.EvaluateXY(fx, fy, fx, fy); });
}

// Residuals of a YWarp2D: without virtual calls when it is of exactly that class, whose
// Evaluate is then known.
template <typename PointRange>
void StoreWarpResiduals(YWarp2D& w, const PointRange& points, const YSamples& s) {
    if (typeid(w) != typeid(YWarp2D)) {
        StoreResiduals(w, points, s);
        return;
    }
    StoreResidualsOf(w, points, s,
                     [&](double& fx, double& fy) { return w.YWarp2D::Evaluate(fx, fy); });
}

// StoreResiduals over every finite point of s.
void StoreResidualsOfAll(YWarp2D& w, int count, const YSamples& s) {
    struct YFiniteIndices {
        struct Iterator {
            int i;
            int count;
            const YSamples* s;
            int operator*() const { return i; }
            Iterator& operator++() {
                do
                    ++i;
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
    StoreWarpResiduals(w, YFiniteIndices{count, &s}, s);
}

// How FitPoints finds the residuals of its fit.
enum class YResiduals {
    kVirtual,  // through w's virtual operations
    kNone,     // left for the caller
};

// Fits w to the listed points (ascending indices, all finite).
bool FitPoints(YWarpCoeff& w, int order, const std::vector<int>& points, const YSamples& s,
               YFitWorkspace& ws, YResiduals residuals) {
    w.Reset();
    if (order == YWarpCoeff::kNotFitted || order == YWarpCoeff::kIdentity)
        return true;
    const int terms = YWarpCoeff::TermCount(order);
    if (terms < 0 || static_cast<int>(points.size()) < terms)
        return false;

    double cx[YWarpCoeff::kMaxTerms];
    double cy[YWarpCoeff::kMaxTerms];
    const bool solved = order == YWarpCoeff::kAxisLinear
                            ? SolveAxisLinear(points, s, ws, cx, cy)
                            : SolvePolynomial(order, terms, points, s, ws, cx, cy);
    // Rank-deficient systems give non-finite coefficients; such a fit is a failure.
    if (!solved || !AllFinite(cx, terms) || !AllFinite(cy, terms))
        return false;

    for (int k = 0; k < terms; ++k) {
        w.m_CoeffX[k] = cx[k];
        w.m_CoeffY[k] = cy[k];
    }
    w.m_nType = order;
    if (residuals == YResiduals::kVirtual)
        StoreResiduals(w, points, s);
    return true;
}

// The cells along one axis whose closed interval [min + c*width, min + c*width + width]
// contains a value: first..last, empty when first > last.
struct YBand {
    int first;
    int last;
};

// The cells of one axis of the grid with the ends of their intervals, worked out once.
class YAxisCells {
public:
    YAxisCells(double min, double width, int count)
        : m_dMin(min), m_dWidth(width), m_dInverseWidth(1.0 / width), m_low(count), m_high(count) {
        for (int c = 0; c < count; ++c) {
            m_low[c] = min + c * width;
            m_high[c] = m_low[c] + width;
        }
    }

    int Count() const { return static_cast<int>(m_low.size()); }

    // The cells that contain value. The first guess needs only to be within one cell of a
    // containing cell; the intervals decide.
    YBand BandOf(double value) const {
        const int count = Count();
        if (m_dWidth == 0.0)
            return value == m_dMin ? YBand{0, count - 1} : YBand{1, 0};
        const double guess = (value - m_dMin) * m_dInverseWidth;
        int c = guess > 0.0 ? (guess < count - 1 ? static_cast<int>(guess) : count - 1) : 0;
        if (!Contains(c, value)) {
            if (c > 0 && Contains(c - 1, value))
                --c;
            else if (c + 1 < count && Contains(c + 1, value))
                ++c;
            else
                return YBand{1, 0};
        }
        YBand band{c, c};
        while (band.first > 0 && Contains(band.first - 1, value))
            --band.first;
        while (band.last < count - 1 && Contains(band.last + 1, value))
            ++band.last;
        return band;
    }

private:
    bool Contains(int c, double value) const { return m_low[c] <= value && value <= m_high[c]; }

    double m_dMin;
    double m_dWidth;
    double m_dInverseWidth;
    std::vector<double> m_low;
    std::vector<double> m_high;
};

// Calls visit(c, members) for c = 0 .. count-1 with the points (ascending) whose band covers
// cell c. points is ascending and bands[k] is the band of points[k]. Memory stays linear in
// the number of points however wide the bands are.
template <typename Visit>
void SweepBands(const std::vector<int>& points, const std::vector<YBand>& bands, int count,
                Visit visit) {
    // Counting sort by first cell; stable, so every bucket stays ascending.
    std::vector<int> start(static_cast<std::size_t>(count) + 1, 0);
    for (const YBand& b : bands)
        if (b.first <= b.last)
            ++start[b.first + 1];
    for (int c = 0; c < count; ++c)
        start[c + 1] += start[c];
    std::vector<int> order(start[count]);  // positions into points
    std::vector<int> fill(start.begin(), start.end() - 1);
    for (std::size_t k = 0; k < bands.size(); ++k)
        if (bands[k].first <= bands[k].last)
            order[fill[bands[k].first]++] = static_cast<int>(k);

    std::vector<int> active;  // positions, ascending
    std::vector<int> kept;
    std::vector<int> next;
    std::vector<int> members;
    for (int c = 0; c < count; ++c) {
        kept.clear();
        next.clear();
        for (const int k : active)
            if (bands[k].last >= c)
                kept.push_back(k);
        std::merge(kept.begin(), kept.end(), order.begin() + start[c], order.begin() + start[c + 1],
                   std::back_inserter(next));
        active.swap(next);
        members.clear();
        for (const int k : active)
            members.push_back(points[k]);
        visit(c, members);
    }
}

// The residuals of the fitted cells at the points they were fitted to, kept for the points
// whose cell by YWarp2D::Evaluate is that cell: the whole warp's residuals there are the same
// numbers, so they need not be evaluated again.
struct YCellResiduals {
    std::vector<std::int64_t> cellOf;  // per point index: the cell Evaluate takes
    std::vector<double> squareX;       // (u - x')^2 there, when known
    std::vector<double> squareY;
    std::vector<char> known;

    void Prepare(int count) {
        cellOf.assign(static_cast<std::size_t>(count), -1);
        squareX.resize(static_cast<std::size_t>(count));
        squareY.resize(static_cast<std::size_t>(count));
        known.assign(static_cast<std::size_t>(count), 0);
    }
};

// Residuals of a fitted cell of order code kOrder (2 to 5) over its points (the numbers
// EvaluatePolynomials gives), keeping those of the points whose cell it is.
template <int kOrder>
void StoreCellResidualsOfOrder(YWarpCoeff& cell, std::int64_t index, const std::vector<int>& points,
                               const YSamples& s, YCellResiduals* cache) {
    YResidualSums sums;
    for (const int i : points) {
        double fx = s.x[i];
        double fy = s.y[i];
        cell.EvaluateOrder<kOrder>(fx, fy);
        const double squareX = (s.u[i] - fx) * (s.u[i] - fx);
        const double squareY = (s.v[i] - fy) * (s.v[i] - fy);
        sums.Add(squareX, squareY);
        if (cache != nullptr && cache->cellOf[i] == index) {
            cache->squareX[i] = squareX;
            cache->squareY[i] = squareY;
            cache->known[i] = 1;
        }
    }
    sums.StoreIn(cell);
}

// Residuals of a fitted cell over its points (as FitPoints finds them for a YWarpCoeff),
// keeping those of the points whose cell it is.
void StoreCellResiduals(YWarpCoeff& cell, std::int64_t index, const std::vector<int>& points,
                        const YSamples& s, YCellResiduals* cache) {
    switch (cell.m_nType) {
    case 2:
        StoreCellResidualsOfOrder<2>(cell, index, points, s, cache);
        return;
    case 3:
        StoreCellResidualsOfOrder<3>(cell, index, points, s, cache);
        return;
    case 4:
        StoreCellResidualsOfOrder<4>(cell, index, points, s, cache);
        return;
    case 5:
        StoreCellResidualsOfOrder<5>(cell, index, points, s, cache);
        return;
    default:
        break;
    }
    YResidualSums sums;
    for (const int i : points) {
        double fx = s.x[i];
        double fy = s.y[i];
        if (!cell.EvaluatePolynomials(fx, fy))
            continue;
        const double squareX = (s.u[i] - fx) * (s.u[i] - fx);
        const double squareY = (s.v[i] - fy) * (s.v[i] - fy);
        sums.Add(squareX, squareY);
        if (cache != nullptr && cache->cellOf[i] == index) {
            cache->squareX[i] = squareX;
            cache->squareY[i] = squareY;
            cache->known[i] = 1;
        }
    }
    sums.StoreIn(cell);
}

// Fits every cell of w's grid (already created over the box) from the points in its box. With
// a cache, the cells' residuals at the points whose cell they are go into it.
void FitCells(YWarp2D& w, int order, const std::vector<int>& points, const YSamples& s,
              YCellResiduals* cache) {
    const int rows = w.m_nCellRows;
    const int cols = w.m_nCellCols;
    const YAxisCells rowCells(w.m_dMinY, (w.m_dMaxY - w.m_dMinY) / rows, rows);
    const YAxisCells colCells(w.m_dMinX, (w.m_dMaxX - w.m_dMinX) / cols, cols);

    // The column bands by point index, since points on a row edge belong to two rows.
    std::vector<YBand> rowBands(points.size());
    std::vector<YBand> pointColBands(points.empty() ? 0 : points.back() + 1);
    for (std::size_t k = 0; k < points.size(); ++k) {
        rowBands[k] = rowCells.BandOf(s.y[points[k]]);
        pointColBands[points[k]] = colCells.BandOf(s.x[points[k]]);
    }

    std::vector<YBand> colBands;
    YFitWorkspace ws;
    SweepBands(points, rowBands, rows, [&](int r, const std::vector<int>& rowPoints) {
        colBands.resize(rowPoints.size());
        for (std::size_t k = 0; k < rowPoints.size(); ++k)
            colBands[k] = pointColBands[rowPoints[k]];
        SweepBands(rowPoints, colBands, cols, [&](int c, const std::vector<int>& cellPoints) {
            YWarpCoeff work;
            if (FitPoints(work, order, cellPoints, s, ws, YResiduals::kNone)) {
                if (work.m_nType > YWarpCoeff::kIdentity)
                    StoreCellResiduals(work, std::int64_t(r) * cols + c, cellPoints, s, cache);
            } else {
                work.m_dRmsX = YWarpCoeff::kNoResidual;
                work.m_dRmsY = YWarpCoeff::kNoResidual;
            }
            *w.Cell(r, c) = work;
        });
    });
}

// The residuals of the whole warp (of exactly the class YWarp2D) over the points, taking those
// the cache knows.
void StoreWarpResiduals(YWarp2D& w, const std::vector<int>& points, const YSamples& s,
                        const YCellResiduals& cache) {
    YResidualSums sums;
    for (const int i : points) {
        if (cache.known[i]) {
            sums.Add(cache.squareX[i], cache.squareY[i]);
            continue;
        }
        double fx = s.x[i];
        double fy = s.y[i];
        if (w.YWarp2D::Evaluate(fx, fy))
            sums.Add((s.u[i] - fx) * (s.u[i] - fx), (s.v[i] - fy) * (s.v[i] - fy));
    }
    sums.StoreIn(w);
}

}  // namespace

bool FitWarpCoeff(YWarpCoeff& w, int order, int count, const double* x, const double* y,
                  const double* u, const double* v, const char* mask) {
    try {
        const YSamples s{x, y, u, v};
        std::vector<int> points;
        for (int i = 0; i < count; ++i)
            if ((mask == nullptr || mask[i] != 0) && s.IsFinite(i))
                points.push_back(i);
        YFitWorkspace ws;
        return FitPoints(w, order, points, s, ws, YResiduals::kVirtual);
    } catch (const std::bad_alloc&) {
        w.Reset();
        return false;
    }
}

void FitWarp2D(YWarp2D& w, int order, int count, const double* x, const double* y, const double* u,
               const double* v, int cols, int rows) {
    w.Reset();
    try {
        const YSamples s{x, y, u, v};
        std::vector<int> points;
        double minX = YWarp2D::kUnboundedMax, minY = YWarp2D::kUnboundedMax;
        double maxX = YWarp2D::kUnboundedMin, maxY = YWarp2D::kUnboundedMin;
        for (int i = 0; i < count; ++i) {
            if (!s.IsFinite(i))
                continue;
            points.push_back(i);
            minX = std::min(minX, x[i]), maxX = std::max(maxX, x[i]);
            minY = std::min(minY, y[i]), maxY = std::max(maxY, y[i]);
        }
        // The global fit; its residuals are only needed when no grid replaces them.
        YFitWorkspace ws;
        if (!FitPoints(w, order, points, s, ws, YResiduals::kNone))
            return;
        const std::int64_t cells = std::int64_t(cols) * rows;
        const bool grid = cells > 1 && maxX >= minX && maxY >= minY && cells <= kMaxGridCells &&
                          w.CreateCells(rows, cols, minX, minY, maxX, maxY);
        // The cells' own residuals serve the whole warp's where they are the same numbers,
        // which needs Evaluate to be YWarp2D's own.
        if (grid && typeid(w) == typeid(YWarp2D)) {
            YCellResiduals cache;
            cache.Prepare(count);
            for (const int i : points)
                cache.cellOf[i] = w.CellOf(x[i], y[i]);
            FitCells(w, order, points, s, &cache);
            StoreWarpResiduals(w, points, s, cache);
            return;
        }
        if (grid)
            FitCells(w, order, points, s, nullptr);
        StoreWarpResiduals(w, points, s);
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
