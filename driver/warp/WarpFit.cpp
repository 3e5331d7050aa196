#include "driver/warp/WarpFit.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <new>
#include <type_traits>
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

// The fit points held in four arrays: (x, y) maps to (u, v).
struct YArraySamples {
    const double* x;
    const double* y;
    const double* u;
    const double* v;

    void Point(int i, double& px, double& py) const { px = x[i], py = y[i]; }
    void Image(int i, double& pu, double& pv) const { pu = u[i], pv = v[i]; }
    bool IsFinite(int i) const {
        return std::isfinite(x[i]) && std::isfinite(y[i]) && std::isfinite(u[i]) &&
               std::isfinite(v[i]);
    }
};

// The fit points of an inter-projection fit: the lattice and its transformed copy (tx, ty),
// the lattice as the points when kForward, as their images otherwise.
template <bool kForward>
struct YLatticeSamples {
    const YCellLattice* lattice;
    const double* tx;
    const double* ty;

    void Point(int i, double& px, double& py) const {
        if (kForward)
            lattice->Point(i, px, py);
        else
            px = tx[i], py = ty[i];
    }
    void Image(int i, double& pu, double& pv) const {
        if (kForward)
            pu = tx[i], pv = ty[i];
        else
            lattice->Point(i, pu, pv);
    }
    bool IsFinite(int i) const {
        if (!std::isfinite(tx[i]) || !std::isfinite(ty[i]))
            return false;
        if (lattice->IsFinite())
            return true;
        double x, y;
        lattice->Point(i, x, y);
        return std::isfinite(x) && std::isfinite(y);
    }
};

// Point indices held in an array, ascending.
struct YIndexSpan {
    const int* first;
    const int* last;
    const int* begin() const { return first; }
    const int* end() const { return last; }
    int Size() const { return static_cast<int>(last - first); }
};

YIndexSpan SpanOf(const std::vector<int>& indices) {
    return YIndexSpan{indices.data(), indices.data() + indices.size()};
}

// The finite points of s among 0 .. count-1, ascending, without a list of them.
template <typename Samples>
struct YFiniteIndices {
    struct Iterator {
        int i;
        int count;
        const Samples* s;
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
    const Samples* s;
    Iterator begin() const {
        Iterator it{-1, count, s};
        return ++it;
    }
    Iterator end() const { return Iterator{count, count, s}; }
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

// Solves the system of `terms` unknowns and `count` right-hand sides with one equation per
// point of `points` (m of them, in order), which equation(i, row) writes for point i (all
// kLeastSquaresFastWidth entries); the solutions go to ws.solution, `terms` entries each. Tall
// systems stream through the cache without being stored; the others are solved in ws.system.
template <typename PointRange, typename Equation>
bool SolveEquations(YFitWorkspace& ws, const PointRange& points, int m, int terms, int count,
                    Equation equation) {
    if (m >= kLeastSquaresStreamFrom) {
        YLeastSquaresStream stream(terms, count);
        for (const int i : points)
            equation(i, stream.NextRow());
        return stream.Solve(ws.solution);
    }
    if (!ws.Prepare(m))
        return false;
    int r = 0;
    for (const int i : points)
        equation(i, ws.system.Row(r++));
    return SolveSystem(ws, terms, count);
}

// Solves order 1: (x, 1) -> u and (y, 1) -> v, two systems of their own. cx and cy receive the
// two coefficients of each.
template <typename Samples, typename PointRange>
bool SolveAxisLinear(const PointRange& points, int m, const Samples& s, YFitWorkspace& ws,
                     double* cx, double* cy) {
    for (int axis = 0; axis < 2; ++axis) {
        const auto equation = [&](int i, double* row) {
            double x, y, u, v;
            s.Point(i, x, y);
            s.Image(i, u, v);
            row[0] = axis == 0 ? x : y;
            row[1] = 1.0;
            row[2] = axis == 0 ? u : v;
            for (int c = 3; c < kLeastSquaresFastWidth; ++c)
                row[c] = 0.0;
        };
        if (!SolveEquations(ws, points, m, 2, 1, equation))
            return false;
        double* target = axis == 0 ? cx : cy;
        target[0] = ws.solution[0];
        target[1] = ws.solution[1];
    }
    return true;
}

// Solves the design system of orders 2 to 5 for both polynomials at once.
template <typename Samples, typename PointRange>
bool SolvePolynomial(int order, int terms, const PointRange& points, int m, const Samples& s,
                     YFitWorkspace& ws, double* cx, double* cy) {
    const auto equation = [&](int i, double* row) {
        double x, y;
        s.Point(i, x, y);
        YWarpCoeff::Terms(order, x, y, row);
        s.Image(i, row[terms], row[terms + 1]);
        for (int c = terms + 2; c < kLeastSquaresFastWidth; ++c)
            row[c] = 0.0;
    };
    if (!SolveEquations(ws, points, m, terms, 2, equation))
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
    // The residual of point i of s whose image the warp gives as (fx, fy).
    template <typename Samples>
    void AddResidual(const Samples& s, int i, double fx, double fy) {
        double u, v;
        s.Image(i, u, v);
        Add((u - fx) * (u - fx), (v - fy) * (v - fy));
    }
    void StoreIn(YWarpCoeff& w) const {
        w.m_dRmsX = count == 0 ? YWarpCoeff::kNoResidual : std::sqrt(x / count);
        w.m_dRmsY = count == 0 ? YWarpCoeff::kNoResidual : std::sqrt(y / count);
    }
};

// Calls f(std::integral_constant<int, order>) for orders 2 to 5, f(std::integral_constant<int,
// 0>) for the others.
template <typename F>
void WithOrder(int order, F f) {
    switch (order) {
    case 2:
        f(std::integral_constant<int, 2>());
        return;
    case 3:
        f(std::integral_constant<int, 3>());
        return;
    case 4:
        f(std::integral_constant<int, 4>());
        return;
    case 5:
        f(std::integral_constant<int, 5>());
        return;
    default:
        f(std::integral_constant<int, 0>());
        return;
    }
}

// Residuals over the given points of the warp that evaluate(x, y) applies in place, stored in w.
template <typename Samples, typename PointRange, typename Evaluate>
void StoreResidualsOf(YWarpCoeff& w, const PointRange& points, const Samples& s,
                      Evaluate evaluate) {
    YResidualSums sums;
    for (const int i : points) {
        double fx, fy;
        s.Point(i, fx, fy);
        if (evaluate(fx, fy))
            sums.AddResidual(s, i, fx, fy);
    }
    sums.StoreIn(w);
}

// Residuals of w evaluated through its virtual operations, whatever class it is.
template <typename Samples, typename PointRange>
void StoreResiduals(YWarpCoeff& w, const PointRange& points, const Samples& s) {
    StoreResidualsOf(w, points, s,
                     [&](double& fx, double& fy) { return w.EvaluateXY(fx, fy, fx, fy); });
}

// Residuals of a YWarp2D. When it is of exactly that class its Evaluate is known: the cell
// sizes are then worked out once and the cells' polynomials evaluated without virtual calls.
template <typename Samples, typename PointRange>
void StoreWarpResiduals(YWarp2D& w, const PointRange& points, const Samples& s) {
    if (typeid(w) != typeid(YWarp2D)) {
        StoreResiduals(w, points, s);
        return;
    }
    if (!w.HasCells()) {
        StoreResidualsOf(w, points, s,
                         [&](double& fx, double& fy) { return w.EvaluatePolynomials(fx, fy); });
        return;
    }
    // The cells are mostly of the global fit's order, whose evaluation is then inlined.
    WithOrder(w.m_nType, [&](auto order) {
        constexpr int kOrder = decltype(order)::value;
        const YWarp2D::YCellFinder cells(w);
        StoreResidualsOf(w, points, s, [&](double& fx, double& fy) {
            const YWarpCoeff& cell = w.m_pCells[cells.CellOf(fx, fy)];
            if (kOrder >= 2 && cell.m_nType == kOrder) {
                cell.EvaluateOrder<kOrder>(fx, fy);
                return true;
            }
            if (cell.EvaluatePolynomials(fx, fy))
                return true;
            return w.EvaluatePolynomials(fx, fy);
        });
    });
}

// Fits w to `points` (m of them, ascending indices, all finite), leaving its residuals as
// they were.
template <typename Samples, typename PointRange>
bool FitPoints(YWarpCoeff& w, int order, const PointRange& points, int m, const Samples& s,
               YFitWorkspace& ws) {
    w.Reset();
    if (order == YWarpCoeff::kNotFitted || order == YWarpCoeff::kIdentity)
        return true;
    const int terms = YWarpCoeff::TermCount(order);
    if (terms < 0 || m < terms)
        return false;

    double cx[YWarpCoeff::kMaxTerms];
    double cy[YWarpCoeff::kMaxTerms];
    const bool solved = order == YWarpCoeff::kAxisLinear
                            ? SolveAxisLinear(points, m, s, ws, cx, cy)
                            : SolvePolynomial(order, terms, points, m, s, ws, cx, cy);
    // Rank-deficient systems give non-finite coefficients; such a fit is a failure.
    if (!solved || !AllFinite(cx, terms) || !AllFinite(cy, terms))
        return false;

    for (int k = 0; k < terms; ++k) {
        w.m_CoeffX[k] = cx[k];
        w.m_CoeffY[k] = cy[k];
    }
    w.m_nType = order;
    return true;
}

// The cells along one axis whose closed interval [min + c*width, min + c*width + width]
// contains a value: first..last, empty when first > last.
struct YBand {
    int first;
    int last;

    bool IsEmpty() const { return first > last; }
    int Size() const { return last - first + 1; }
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

// The cells of a grid over the box of a warp, with the bands of a point along both axes.
struct YGridCells {
    YAxisCells rows;
    YAxisCells cols;

    explicit YGridCells(const YWarp2D& w)
        : rows(w.m_dMinY, (w.m_dMaxY - w.m_dMinY) / w.m_nCellRows, w.m_nCellRows),
          cols(w.m_dMinX, (w.m_dMaxX - w.m_dMinX) / w.m_nCellCols, w.m_nCellCols) {}

    // The bands of (x, y); false when some band is empty, the point then being in no cell.
    bool BandsOf(double x, double y, YBand& rowBand, YBand& colBand) const {
        rowBand = rows.BandOf(y);
        if (rowBand.IsEmpty())
            return false;
        colBand = cols.BandOf(x);
        return !colBand.IsEmpty();
    }
};

// The points of every cell (ascending in each), listed at once: one entry per point and cell
// that contains it. A cell includes the points on its edges, so most points are listed once,
// those on an edge twice and those on a corner four times.
class YCellMembers {
public:
    // Lists the cells' points (indices below count); false, listing nothing, when there would
    // be more than `limit` entries or a band is more than kMaxBand cells wide: the points are
    // then better swept.
    template <typename Samples, typename PointRange>
    bool List(const YGridCells& grid, int count, const PointRange& points, const Samples& s,
              std::int64_t limit) {
        const std::int64_t cols = grid.cols.Count();
        const std::int64_t cells = grid.rows.Count() * cols;
        if (cells > kMaxCells)
            return false;
        // Each point's bands, coded once, then counted per cell.
        std::vector<std::uint32_t> codes(static_cast<std::size_t>(count), kNoCell);
        m_start.assign(static_cast<std::size_t>(cells) + 1, 0);
        std::int64_t total = 0;
        for (const int i : points) {
            double x, y;
            s.Point(i, x, y);
            YBand rowBand, colBand;
            if (!grid.BandsOf(x, y, rowBand, colBand))
                continue;
            total += std::int64_t(rowBand.Size()) * colBand.Size();
            if (total > limit || rowBand.Size() > kMaxBand || colBand.Size() > kMaxBand) {
                m_start.clear();
                return false;
            }
            const std::int64_t first = rowBand.first * cols + colBand.first;
            codes[i] = static_cast<std::uint32_t>(first) |
                       std::uint32_t(rowBand.Size() - 1) << kRowShift |
                       std::uint32_t(colBand.Size() - 1) << kColShift;
            for (int r = 0; r < rowBand.Size(); ++r)
                for (int c = 0; c < colBand.Size(); ++c)
                    ++m_start[first + r * cols + c + 1];
        }
        for (std::int64_t c = 0; c < cells; ++c)
            m_start[c + 1] += m_start[c];
        m_members.resize(static_cast<std::size_t>(total));
        std::vector<int> fill(m_start.begin(), m_start.end() - 1);
        for (int i = 0; i < count; ++i) {
            const std::uint32_t code = codes[i];
            if (code == kNoCell)
                continue;
            const std::int64_t first = code & kCellMask;
            const int rowsAcross = static_cast<int>(code >> kRowShift & kBandMask) + 1;
            const int colsAcross = static_cast<int>(code >> kColShift & kBandMask) + 1;
            for (int r = 0; r < rowsAcross; ++r)
                for (int c = 0; c < colsAcross; ++c)
                    m_members[fill[first + r * cols + c]++] = i;
        }
        return true;
    }

    YIndexSpan Of(std::int64_t cell) const {
        const int* data = m_members.data();
        return YIndexSpan{data + m_start[cell], data + m_start[cell + 1]};
    }

private:
    // A point's code: its first cell in the low 24 bits, the widths of its bands less one in
    // two fields of 4 bits above.
    static constexpr int kRowShift = 24;
    static constexpr int kColShift = 28;
    static constexpr std::uint32_t kCellMask = (std::uint32_t(1) << kRowShift) - 1;
    static constexpr std::uint32_t kBandMask = 15;
    static constexpr int kMaxBand = 16;
    static constexpr std::int64_t kMaxCells = std::int64_t(kCellMask) + 1;
    // In no cell: never a valid code, whose bands end within the grid.
    static constexpr std::uint32_t kNoCell = 0xffffffffU;

    std::vector<int> m_start;  // per cell: its first entry; then the entry count
    std::vector<int> m_members;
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

// The residuals of a fitted cell of order code kOrder (2 to 5) over its points (the numbers
// EvaluatePolynomials gives).
template <int kOrder, typename Samples>
void StoreCellResidualsOfOrder(YWarpCoeff& cell, const YIndexSpan& points, const Samples& s) {
    YResidualSums sums;
    for (const int i : points) {
        double fx, fy;
        s.Point(i, fx, fy);
        cell.EvaluateOrder<kOrder>(fx, fy);
        sums.AddResidual(s, i, fx, fy);
    }
    sums.StoreIn(cell);
}

// The residuals of a fitted cell over its points, as FitWarpCoeff finds them for a
// YWarpCoeff.
template <typename Samples>
void StoreCellResiduals(YWarpCoeff& cell, const YIndexSpan& points, const Samples& s) {
    switch (cell.m_nType) {
    case 2:
        StoreCellResidualsOfOrder<2>(cell, points, s);
        return;
    case 3:
        StoreCellResidualsOfOrder<3>(cell, points, s);
        return;
    case 4:
        StoreCellResidualsOfOrder<4>(cell, points, s);
        return;
    case 5:
        StoreCellResidualsOfOrder<5>(cell, points, s);
        return;
    default:
        break;
    }
    StoreResidualsOf(cell, points, s,
                     [&](double& fx, double& fy) { return cell.EvaluatePolynomials(fx, fy); });
}

// Fits one cell to its points: unfitted with kNoResidual residuals when the fit fails.
template <typename Samples>
void FitCell(YWarpCoeff& cell, int order, const YIndexSpan& points, const Samples& s,
             YFitWorkspace& ws) {
    YWarpCoeff work;
    if (FitPoints(work, order, points, points.Size(), s, ws)) {
        if (work.m_nType > YWarpCoeff::kIdentity)
            StoreCellResiduals(work, points, s);
    } else {
        work.m_dRmsX = YWarpCoeff::kNoResidual;
        work.m_dRmsY = YWarpCoeff::kNoResidual;
    }
    cell = work;
}

// FitCells for bands too wide to list: the rows of cells, then the cells of each row, are
// swept in turn.
template <typename Samples, typename PointRange>
void SweepCells(YWarp2D& w, int order, const YGridCells& grid, const PointRange& finite,
                const Samples& s, YFitWorkspace& ws) {
    const int rows = w.m_nCellRows;
    const int cols = w.m_nCellCols;
    std::vector<int> points;
    for (const int i : finite)
        points.push_back(i);
    // The column bands by point index, since points on a row edge belong to two rows.
    std::vector<YBand> rowBands(points.size());
    std::vector<YBand> pointColBands(points.empty() ? 0 : points.back() + 1);
    for (std::size_t k = 0; k < points.size(); ++k) {
        double x, y;
        s.Point(points[k], x, y);
        rowBands[k] = grid.rows.BandOf(y);
        pointColBands[points[k]] = grid.cols.BandOf(x);
    }
    std::vector<YBand> colBands;
    SweepBands(points, rowBands, rows, [&](int r, const std::vector<int>& rowPoints) {
        colBands.resize(rowPoints.size());
        for (std::size_t k = 0; k < rowPoints.size(); ++k)
            colBands[k] = pointColBands[rowPoints[k]];
        SweepBands(rowPoints, colBands, cols, [&](int c, const std::vector<int>& cellPoints) {
            FitCell(*w.Cell(r, c), order, SpanOf(cellPoints), s, ws);
        });
    });
}

// Fits every cell of w's grid (already created over the box) from the points in its box.
template <typename Samples, typename PointRange>
void FitCells(YWarp2D& w, int order, const PointRange& points, int m, const Samples& s,
              YFitWorkspace& ws) {
    const YGridCells grid(w);
    // Most points lie in one cell; beyond four entries per point the bands are wide.
    const std::int64_t limit = std::min<std::int64_t>(4 * std::int64_t(m) + 4, INT_MAX);
    YCellMembers members;
    if (!members.List(grid, points.count, points, s, limit)) {
        SweepCells(w, order, grid, points, s, ws);
        return;
    }
    const std::int64_t cells = std::int64_t(w.m_nCellRows) * w.m_nCellCols;
    for (std::int64_t c = 0; c < cells; ++c)
        FitCell(w.m_pCells[c], order, members.Of(c), s, ws);
}

// FitWarp2D over any samples.
template <typename Samples>
void FitWarp2DOf(YWarp2D& w, int order, int count, const Samples& s, int cols, int rows) {
    w.Reset();
    const YFiniteIndices<Samples> points{count, &s};
    try {
        int m = 0;
        double minX = YWarp2D::kUnboundedMax, minY = YWarp2D::kUnboundedMax;
        double maxX = YWarp2D::kUnboundedMin, maxY = YWarp2D::kUnboundedMin;
        for (const int i : points) {
            double x, y;
            s.Point(i, x, y);
            ++m;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
        // The global fit; its residuals are only needed when no grid replaces them.
        YFitWorkspace ws;
        if (!FitPoints(w, order, points, m, s, ws))
            return;
        const std::int64_t cells = std::int64_t(cols) * rows;
        const bool grid = cells > 1 && maxX >= minX && maxY >= minY && cells <= kMaxGridCells &&
                          w.CreateCells(rows, cols, minX, minY, maxX, maxY);
        if (grid)
            FitCells(w, order, points, m, s, ws);
        StoreWarpResiduals(w, points, s);
    } catch (const std::bad_alloc&) {
        // Storage ran out: keep the global fit alone, or nothing when that did not finish.
        const bool fitted = w.m_nType > YWarpCoeff::kNotFitted;
        const YWarpCoeff global = w;
        w.Reset();
        if (fitted) {
            static_cast<YWarpCoeff&>(w) = global;
            StoreWarpResiduals(w, points, s);
        }
    }
}

}  // namespace

bool FitWarpCoeff(YWarpCoeff& w, int order, int count, const double* x, const double* y,
                  const double* u, const double* v, const char* mask) {
    try {
        const YArraySamples s{x, y, u, v};
        std::vector<int> points;
        for (int i = 0; i < count; ++i)
            if ((mask == nullptr || mask[i] != 0) && s.IsFinite(i))
                points.push_back(i);
        YFitWorkspace ws;
        const YIndexSpan span = SpanOf(points);
        if (!FitPoints(w, order, span, span.Size(), s, ws))
            return false;
        if (w.m_nType > YWarpCoeff::kIdentity)
            StoreResiduals(w, span, s);
        return true;
    } catch (const std::bad_alloc&) {
        w.Reset();
        return false;
    }
}

void FitWarp2D(YWarp2D& w, int order, int count, const double* x, const double* y, const double* u,
               const double* v, int cols, int rows) {
    FitWarp2DOf(w, order, count, YArraySamples{x, y, u, v}, cols, rows);
}

void FitWarp2DToLattice(YWarp2D& w, int order, const YCellLattice& lattice, const double* tx,
                        const double* ty, bool inverse) {
    const int count = lattice.Count();
    const int cols = lattice.Columns();
    const int rows = lattice.Rows();
    if (inverse)
        FitWarp2DOf(w, order, count, YLatticeSamples<false>{&lattice, tx, ty}, cols, rows);
    else
        FitWarp2DOf(w, order, count, YLatticeSamples<true>{&lattice, tx, ty}, cols, rows);
}

}  // namespace MT
