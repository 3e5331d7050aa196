#include "driver/warp/WarpFit.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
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

// Two points at a time: a GCC vector of two doubles (SSE2, the x86-64 baseline).
using YPair = double __attribute__((vector_size(16)));

// One fit point: (x, y) maps to (u, v).
struct YSample {
    double x;
    double y;
    double u;
    double v;

    bool IsFinite() const {
        return std::isfinite(x) && std::isfinite(y) && std::isfinite(u) && std::isfinite(v);
    }
};

// The fit points held in four arrays.
struct YArraySamples {
    const double* x;
    const double* y;
    const double* u;
    const double* v;
    int count;

    void Get(int i, YSample& p) const { p = YSample{x[i], y[i], u[i], v[i]}; }
    // The points listed in [first, last) into px[], py[], pu[] and pv[].
    void Gather(const int* first, const int* last, double* px, double* py, double* pu,
                double* pv) const {
        for (const int* k = first; k != last; ++k, ++px, ++py, ++pu, ++pv)
            *px = x[*k], *py = y[*k], *pu = u[*k], *pv = v[*k];
    }
    // Calls f(i, p) for every finite point p, ascending.
    template <typename F>
    void ForEachFinite(F f) const {
        for (int i = 0; i < count; ++i) {
            const YSample p{x[i], y[i], u[i], v[i]};
            if (p.IsFinite())
                f(i, p);
        }
    }
    // Calls f(i, p, alongX(p.x), alongY(p.y)) for every finite point p, ascending.
    template <typename AlongX, typename AlongY, typename F>
    void ForEachFiniteWith(AlongX alongX, AlongY alongY, F f) const {
        ForEachFinite([&](int i, const YSample& p) { f(i, p, alongX(p.x), alongY(p.y)); });
    }
};

// The fit points of an inter-projection fit: the lattice and the transformed copy (tx, ty) of
// its distinct points, the lattice as the points when kForward, as their images otherwise.
template <bool kForward>
struct YLatticeSamples {
    const YCellLattice* lattice;
    const double* tx;
    const double* ty;

    static YSample Sample(double lx, double ly, double ox, double oy) {
        return kForward ? YSample{lx, ly, ox, oy} : YSample{ox, oy, lx, ly};
    }
    void Get(int i, YSample& p) const {
        double lx, ly;
        lattice->Point(i, lx, ly);
        const int d = lattice->DistinctOf(i);
        p = Sample(lx, ly, tx[d], ty[d]);
    }
    void Gather(const int* first, const int* last, double* px, double* py, double* pu,
                double* pv) const {
        const auto count = static_cast<int>(last - first);
        double* lx = kForward ? px : pu;
        double* ly = kForward ? py : pv;
        double* ox = kForward ? pu : px;
        double* oy = kForward ? pv : py;
        lattice->Points(first, count, lx, ly, [&](int k, int d) { ox[k] = tx[d], oy[k] = ty[d]; });
    }
    template <typename F>
    void ForEachFinite(F f) const {
        lattice->ForEach([&](int i, double lx, double ly, int d) {
            const YSample p = Sample(lx, ly, tx[d], ty[d]);
            if (p.IsFinite())
                f(i, p);
        });
    }
    // Calls f(i, p, alongX(p.x), alongY(p.y)) for every finite point p, ascending. Points on the
    // lattice share their coordinates along rows and columns: each function is then applied
    // once per coordinate.
    template <typename AlongX, typename AlongY, typename F>
    void ForEachFiniteWith(AlongX alongX, AlongY alongY, F f) const {
        if (!kForward) {
            ForEachFinite([&](int i, const YSample& p) { f(i, p, alongX(p.x), alongY(p.y)); });
            return;
        }
        const auto xs = lattice->Columns() * YCellLattice::kSide;
        const auto ys = lattice->Rows() * YCellLattice::kSide;
        std::vector<decltype(alongX(0.0))> atX;
        std::vector<decltype(alongY(0.0))> atY;
        atX.reserve(static_cast<std::size_t>(xs));
        atY.reserve(static_cast<std::size_t>(ys));
        lattice->ForEachCoordinate([&](double x) { atX.push_back(alongX(x)); },
                                   [&](double y) { atY.push_back(alongY(y)); });
        lattice->ForEach([&](int i, double lx, double ly, int d, int xIndex, int yIndex) {
            const YSample p{lx, ly, tx[d], ty[d]};
            if (p.IsFinite())
                f(i, p, atX[xIndex], atY[yIndex]);
        });
    }
};

// Every finite point of s (m of them), ascending.
template <typename Samples>
struct YFinitePoints {
    const Samples* s;
    int m;

    int Size() const { return m; }
    template <typename F>
    void ForEach(F f) const {
        s->ForEachFinite(f);
    }
    template <typename AlongX, typename AlongY, typename F>
    void ForEachWith(AlongX alongX, AlongY alongY, F f) const {
        s->ForEachFiniteWith(alongX, alongY, f);
    }
};

// The points of s listed by index (ascending, all finite).
template <typename Samples>
struct YListedPoints {
    const Samples* s;
    const int* first;
    const int* last;

    int Size() const { return static_cast<int>(last - first); }
    template <typename F>
    void ForEach(F f) const {
        for (const int* k = first; k != last; ++k) {
            YSample p;
            s->Get(*k, p);
            f(*k, p);
        }
    }
};

template <typename Samples>
YListedPoints<Samples> ListedPoints(const Samples& s, const std::vector<int>& indices) {
    return YListedPoints<Samples>{&s, indices.data(), indices.data() + indices.size()};
}

// The points of one cell copied out of the samples, by coordinate: each is then read from the
// samples once however often the fit visits it.
class YGatheredPoints {
public:
    template <typename Samples>
    void Gather(const Samples& s, const int* first, const int* last) {
        const auto m = static_cast<std::size_t>(last - first);
        m_x.resize(m), m_y.resize(m), m_u.resize(m), m_v.resize(m);
        s.Gather(first, last, m_x.data(), m_y.data(), m_u.data(), m_v.data());
    }

    int Size() const { return static_cast<int>(m_x.size()); }
    template <typename F>
    void ForEach(F f) const {
        for (int k = 0; k < Size(); ++k)
            f(k, YSample{m_x[k], m_y[k], m_u[k], m_v[k]});
    }
    const double* X() const { return m_x.data(); }
    const double* Y() const { return m_y.data(); }
    const double* U() const { return m_u.data(); }
    const double* V() const { return m_v.data(); }

private:
    std::vector<double> m_x, m_y, m_u, m_v;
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

// Solves the system of `terms` unknowns and `count` right-hand sides with one equation per
// point of `points`, in order, which equation(p, row) writes for point p (all
// kLeastSquaresFastWidth entries); the solutions go to ws.solution, `terms` entries each. Tall
// systems stream through the cache without being stored; the others are solved in ws.system.
template <typename Points, typename Equation>
bool SolveEquations(YFitWorkspace& ws, const Points& points, int terms, int count,
                    Equation equation) {
    const int m = points.Size();
    if (m >= kLeastSquaresStreamFrom) {
        YLeastSquaresStream stream(terms, count);
        points.ForEach([&](int, const YSample& p) { equation(p, stream.NextRow()); });
        return stream.Solve(ws.solution);
    }
    if (!ws.Prepare(m))
        return false;
    int r = 0;
    points.ForEach([&](int, const YSample& p) { equation(p, ws.system.Row(r++)); });
    return SolveSystem(ws, terms, count);
}

// Equation p of the system of order 1 along one axis: (x, 1) -> u, or (y, 1) -> v.
void AxisEquation(int axis, const YSample& p, double* row) {
    row[0] = axis == 0 ? p.x : p.y;
    row[1] = 1.0;
    row[2] = axis == 0 ? p.u : p.v;
    for (int c = 3; c < kLeastSquaresFastWidth; ++c)
        row[c] = 0.0;
}

// Equation p of the design system of orders 2 to 5; the order is kOrder, or `order` when kOrder
// is 0. Inlined into the loops over the points, which write one row per point.
template <int kOrder>
__attribute__((always_inline)) inline void PolynomialEquation(int order, int terms,
                                                              const YSample& p, double* row) {
    YWarpCoeff::Terms(kOrder != 0 ? kOrder : order, p.x, p.y, row);
    row[terms] = p.u;
    row[terms + 1] = p.v;
    for (int c = terms + 2; c < kLeastSquaresFastWidth; ++c)
        row[c] = 0.0;
}

// Solves order 1: (x, 1) -> u and (y, 1) -> v, two systems of their own. cx and cy receive the
// two coefficients of each.
template <typename Points>
bool SolveAxisLinear(const Points& points, YFitWorkspace& ws, double* cx, double* cy) {
    for (int axis = 0; axis < 2; ++axis) {
        const auto equation = [&](const YSample& p, double* row) { AxisEquation(axis, p, row); };
        if (!SolveEquations(ws, points, 2, 1, equation))
            return false;
        double* target = axis == 0 ? cx : cy;
        target[0] = ws.solution[0];
        target[1] = ws.solution[1];
    }
    return true;
}

// Solves the design system of orders 2 to 5 for both polynomials at once.
template <typename Points>
bool SolvePolynomial(int order, int terms, const Points& points, YFitWorkspace& ws, double* cx,
                     double* cy) {
    bool solved = false;
    WithOrder(order, [&](auto known) {
        // The order as a constant where it is one of 2 to 5, so that the terms are inlined.
        constexpr int kOrder = decltype(known)::value;
        const auto equation = [&](const YSample& p, double* row) {
            PolynomialEquation<kOrder>(order, terms, p, row);
        };
        solved = SolveEquations(ws, points, terms, 2, equation);
    });
    if (!solved)
        return false;
    for (int k = 0; k < terms; ++k) {
        cx[k] = ws.solution[k];
        cy[k] = ws.solution[terms + k];
    }
    return true;
}

// Makes w the fit of order `order` with the given coefficients, `terms` of each; false,
// leaving w as it is, when some coefficient is not finite (the solvers refuse such systems;
// this guards the coefficients that are stored).
bool StoreFit(YWarpCoeff& w, int order, int terms, const double* cx, const double* cy) {
    if (!MT::AllFinite(cx, terms) || !MT::AllFinite(cy, terms))
        return false;
    for (int k = 0; k < terms; ++k) {
        w.m_CoeffX[k] = cx[k];
        w.m_CoeffY[k] = cy[k];
    }
    w.m_nType = order;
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
    // The residual of point p whose image the warp gives as (fx, fy).
    void AddResidual(const YSample& p, double fx, double fy) {
        Add((p.u - fx) * (p.u - fx), (p.v - fy) * (p.v - fy));
    }
    void StoreIn(YWarpCoeff& w) const {
        w.m_dRmsX = count == 0 ? YWarpCoeff::kNoResidual : std::sqrt(x / count);
        w.m_dRmsY = count == 0 ? YWarpCoeff::kNoResidual : std::sqrt(y / count);
    }
};

// Residuals over the given points of the warp that evaluate(x, y) applies in place, stored in w.
template <typename Points, typename Evaluate>
void StoreResidualsOf(YWarpCoeff& w, const Points& points, Evaluate evaluate) {
    YResidualSums sums;
    points.ForEach([&](int, const YSample& p) {
        double fx = p.x;
        double fy = p.y;
        if (evaluate(fx, fy))
            sums.AddResidual(p, fx, fy);
    });
    sums.StoreIn(w);
}

// Residuals of w evaluated through its virtual operations, whatever class it is.
template <typename Points>
void StoreResiduals(YWarpCoeff& w, const Points& points) {
    StoreResidualsOf(w, points,
                     [&](double& fx, double& fy) { return w.EvaluateXY(fx, fy, fx, fy); });
}

// Residuals of a YWarp2D. When it is of exactly that class its Evaluate is known: the cell
// sizes are then worked out once and the cells' polynomials evaluated without virtual calls.
template <typename Points>
void StoreWarpResiduals(YWarp2D& w, const Points& points) {
    if (typeid(w) != typeid(YWarp2D)) {
        StoreResiduals(w, points);
        return;
    }
    if (!w.HasCells()) {
        StoreResidualsOf(w, points,
                         [&](double& fx, double& fy) { return w.EvaluatePolynomials(fx, fy); });
        return;
    }
    // The cells are mostly of the global fit's order, whose evaluation is then inlined, for two
    // points at once when they share a cell.
    WithOrder(w.m_nType, [&](auto order) {
        constexpr int kOrder = decltype(order)::value;
        const YWarp2D::YCellFinder cells(w);
        YResidualSums sums;
        const auto single = [&](const YSample& p, const YWarpCoeff& cell) {
            double fx = p.x;
            double fy = p.y;
            if (kOrder >= 2 && cell.m_nType == kOrder)
                cell.EvaluateOrder<kOrder>(fx, fy);
            else if (!cell.EvaluatePolynomials(fx, fy) && !w.EvaluatePolynomials(fx, fy))
                return;
            sums.AddResidual(p, fx, fy);
        };
        YSample waiting{};
        const YWarpCoeff* waitingCell = nullptr;
        const auto columnOf = [&](double x) { return cells.ColumnOf(x); };
        const auto rowOf = [&](double y) { return cells.RowOf(y); };
        points.ForEachWith(columnOf, rowOf, [&](int, const YSample& p, int col, int row) {
            const YWarpCoeff& cell = w.m_pCells[cells.CellAt(col, row)];
            if (waitingCell == nullptr) {
                waiting = p;
                waitingCell = &cell;
                return;
            }
            if (kOrder >= 2 && waitingCell == &cell && cell.m_nType == kOrder) {
                YPair x = {waiting.x, p.x};
                YPair y = {waiting.y, p.y};
                cell.EvaluateOrderOf<kOrder>(x, y);
                const YPair dx = YPair{waiting.u, p.u} - x;
                const YPair dy = YPair{waiting.v, p.v} - y;
                const YPair squareX = dx * dx;
                const YPair squareY = dy * dy;
                sums.Add(squareX[0], squareY[0]);
                sums.Add(squareX[1], squareY[1]);
            } else {
                single(waiting, *waitingCell);
                single(p, cell);
            }
            waitingCell = nullptr;
        });
        if (waitingCell != nullptr)
            single(waiting, *waitingCell);
        sums.StoreIn(w);
    });
}

// Fits w to `points` (ascending, all finite), leaving its residuals as they were.
template <typename Points>
bool FitPoints(YWarpCoeff& w, int order, const Points& points, YFitWorkspace& ws) {
    w.Reset();
    if (order == YWarpCoeff::kNotFitted || order == YWarpCoeff::kIdentity)
        return true;
    const int terms = YWarpCoeff::TermCount(order);
    if (terms < 0 || points.Size() < terms)
        return false;

    double cx[YWarpCoeff::kMaxTerms];
    double cy[YWarpCoeff::kMaxTerms];
    const bool solved = order == YWarpCoeff::kAxisLinear
                            ? SolveAxisLinear(points, ws, cx, cy)
                            : SolvePolynomial(order, terms, points, ws, cx, cy);
    return solved && StoreFit(w, order, terms, cx, cy);
}

// The box of the fit points.
struct YBox {
    double minX = YWarp2D::kUnboundedMax;
    double minY = YWarp2D::kUnboundedMax;
    double maxX = YWarp2D::kUnboundedMin;
    double maxY = YWarp2D::kUnboundedMin;

    void Add(const YSample& p) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
};

// Counts the finite points of s (count of them in all) into points.m, finds their box and fits
// w to them: FitPoints over them, with the rows of a tall system streamed in the same pass.
template <typename Samples>
bool FitAllPoints(YWarpCoeff& w, int order, int count, YFinitePoints<Samples>& points, YBox& box,
                  YFitWorkspace& ws) {
    const Samples& s = *points.s;
    const int terms = YWarpCoeff::TermCount(order);
    int m = 0;
    bool solved = false;
    double cx[YWarpCoeff::kMaxTerms];
    double cy[YWarpCoeff::kMaxTerms];
    if (count < kLeastSquaresStreamFrom || order < YWarpCoeff::kAxisLinear || terms < 0) {
        s.ForEachFinite([&](int, const YSample& p) { ++m, box.Add(p); });
    } else if (order == YWarpCoeff::kAxisLinear) {
        YLeastSquaresStream alongX(2, 1);
        YLeastSquaresStream alongY(2, 1);
        s.ForEachFinite([&](int, const YSample& p) {
            ++m, box.Add(p);
            AxisEquation(0, p, alongX.NextRow());
            AxisEquation(1, p, alongY.NextRow());
        });
        if (m >= kLeastSquaresStreamFrom) {
            solved = alongX.Solve(ws.solution);
            cx[0] = ws.solution[0], cx[1] = ws.solution[1];
            solved = solved && alongY.Solve(ws.solution);
            cy[0] = ws.solution[0], cy[1] = ws.solution[1];
        }
    } else {
        WithOrder(order, [&](auto known) {
            constexpr int kOrder = decltype(known)::value;
            YLeastSquaresStream stream(terms, 2);
            s.ForEachFinite([&](int, const YSample& p) {
                ++m, box.Add(p);
                PolynomialEquation<kOrder>(order, terms, p, stream.NextRow());
            });
            if (m >= kLeastSquaresStreamFrom && stream.Solve(ws.solution)) {
                solved = true;
                for (int k = 0; k < terms; ++k)
                    cx[k] = ws.solution[k], cy[k] = ws.solution[terms + k];
            }
        });
    }
    points.m = m;
    if (m < kLeastSquaresStreamFrom || terms <= 0)
        return FitPoints(w, order, points, ws);  // not streamed: fitted as usual
    w.Reset();
    return solved && StoreFit(w, order, terms, cx, cy);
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
    __attribute__((always_inline)) YBand BandOf(double value) const {
        // A comparison as 0 or 1, for tests combined with '&' and '|' on integers.
        const auto Bit = [](bool test) { return static_cast<int>(test); };
        // Mostly the guess contains the value and its neighbours at most touch it: their
        // intervals are monotonic, so the cell before contains the value when it reaches up to
        // it, the cell after when it starts at or below it.
        // The tests are combined without branches: the pattern of points on edges is not one
        // a branch predictor learns.
        const int count = Count();
        if (m_dWidth != 0.0) {
            const int c = GuessOf(value);
            const int last = count - 1;
            const int inside = Bit(m_low[c] <= value) & Bit(value <= m_high[c]);
            const YBand band{c - (Bit(c > 0) & Bit(value <= m_high[std::max(c - 1, 0)])),
                             c + (Bit(c < last) & Bit(value >= m_low[std::min(c + 1, last)]))};
            const int wider =
                (Bit(band.first > 0) & Bit(value <= m_high[std::max(band.first - 1, 0)])) |
                (Bit(band.last < last) & Bit(value >= m_low[std::min(band.last + 1, last)]));
            if ((inside & (1 - wider)) != 0)
                return band;
        }
        return BandSearched(value);
    }

private:
    // BandOf by a search from the guess.
    __attribute__((noinline)) YBand BandSearched(double value) const {
        const int count = Count();
        if (m_dWidth == 0.0)
            return value == m_dMin ? YBand{0, count - 1} : YBand{1, 0};
        int c = GuessOf(value);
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

    // The cell the value falls in by its distance from the start, within one cell of a cell
    // that contains it.
    int GuessOf(double value) const {
        const int count = Count();
        const double guess = (value - m_dMin) * m_dInverseWidth;
        return guess > 0.0 ? (guess < count - 1 ? static_cast<int>(guess) : count - 1) : 0;
    }
    bool Contains(int c, double value) const { return m_low[c] <= value && value <= m_high[c]; }

    double m_dMin;
    double m_dWidth;
    double m_dInverseWidth;
    std::vector<double> m_low;
    std::vector<double> m_high;
};

// The cells of a grid over the box of a warp along both axes.
struct YGridCells {
    YAxisCells rows;
    YAxisCells cols;

    explicit YGridCells(const YWarp2D& w)
        : rows(w.m_dMinY, (w.m_dMaxY - w.m_dMinY) / w.m_nCellRows, w.m_nCellRows),
          cols(w.m_dMinX, (w.m_dMaxX - w.m_dMinX) / w.m_nCellCols, w.m_nCellCols) {}
};

// The points of every cell (ascending in each), listed at once: one entry per point and cell
// that contains it. A cell includes the points on its edges, so most points are listed once,
// those on an edge twice and those on a corner four times.
class YCellMembers {
public:
    // Lists the cells' points (indices below count); false, listing nothing, when there would
    // be more than `limit` entries or a band is more than kMaxBand cells wide: the points are
    // then better swept.
    template <typename Points>
    bool List(const YGridCells& grid, int count, const Points& points, std::int64_t limit) {
        const std::int64_t cols = grid.cols.Count();
        const std::int64_t cells = grid.rows.Count() * cols;
        if (cells > kMaxCells)
            return false;
        // Each point's bands, coded once; then the entries are counted per cell, then made.
        std::vector<std::uint32_t> codes(static_cast<std::size_t>(count), kNoCell);
        std::int64_t total = 0;
        bool listable = true;
        const auto colBandOf = [&](double x) { return grid.cols.BandOf(x); };
        const auto rowBandOf = [&](double y) { return grid.rows.BandOf(y); };
        points.ForEachWith(
            colBandOf, rowBandOf, [&](int i, const YSample&, YBand colBand, YBand rowBand) {
                if (rowBand.IsEmpty() || colBand.IsEmpty())
                    return;  // in no cell
                total += std::int64_t(rowBand.Size()) * colBand.Size();
                listable &= rowBand.Size() <= kMaxBand && colBand.Size() <= kMaxBand;
                codes[i] = static_cast<std::uint32_t>(rowBand.first * cols + colBand.first) |
                           std::uint32_t(rowBand.Size() - 1) << kRowShift |
                           std::uint32_t(colBand.Size() - 1) << kColShift;
            });
        if (!listable || total > limit)
            return false;
        m_start.assign(static_cast<std::size_t>(cells) + 1, 0);
        for (const std::uint32_t code : codes)
            ForEachCellOf(code, cols, [&](std::int64_t cell) { ++m_start[cell + 1]; });
        for (std::int64_t c = 0; c < cells; ++c)
            m_start[c + 1] += m_start[c];
        // Every entry is written below: no need to clear them first.
        m_members.reset(new int[static_cast<std::size_t>(total)]);
        std::vector<int> fill(m_start.begin(), m_start.end() - 1);
        for (int i = 0; i < count; ++i)
            ForEachCellOf(codes[i], cols, [&](std::int64_t cell) { m_members[fill[cell]++] = i; });
        return true;
    }

    const int* Begin(std::int64_t cell) const { return m_members.get() + m_start[cell]; }
    const int* End(std::int64_t cell) const { return m_members.get() + m_start[cell + 1]; }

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

    // Calls f(cell) for the cells of a point's code, row by row; bands of one or two cells
    // (nearly all) without loops.
    template <typename F>
    static void ForEachCellOf(std::uint32_t code, std::int64_t cols, F f) {
        if (code == kNoCell)
            return;
        const std::int64_t first = code & kCellMask;
        const int rowsAcross = static_cast<int>(code >> kRowShift & kBandMask) + 1;
        const int colsAcross = static_cast<int>(code >> kColShift & kBandMask) + 1;
        if (rowsAcross <= 2 && colsAcross <= 2) {
            f(first);
            if (colsAcross == 2)
                f(first + 1);
            if (rowsAcross == 2) {
                f(first + cols);
                if (colsAcross == 2)
                    f(first + cols + 1);
            }
            return;
        }
        for (int r = 0; r < rowsAcross; ++r)
            for (int c = 0; c < colsAcross; ++c)
                f(first + r * cols + c);
    }

    std::vector<int> m_start;  // per cell: its first entry; then the entry count
    std::unique_ptr<int[]> m_members;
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
// EvaluatePolynomials gives). Points are evaluated in pairs, each lane by the same operations as
// a point on its own; the sums still run over the points in order.
template <int kOrder>
void StoreCellResidualsOfOrder(YWarpCoeff& cell, const YGatheredPoints& points) {
    YResidualSums sums;
    const int m = points.Size();
    const double* px = points.X();
    const double* py = points.Y();
    const double* pu = points.U();
    const double* pv = points.V();
    int k = 0;
    for (; k + 2 <= m; k += 2) {
        YPair x = {px[k], px[k + 1]};
        YPair y = {py[k], py[k + 1]};
        cell.EvaluateOrderOf<kOrder>(x, y);
        const YPair dx = YPair{pu[k], pu[k + 1]} - x;
        const YPair dy = YPair{pv[k], pv[k + 1]} - y;
        const YPair squareX = dx * dx;
        const YPair squareY = dy * dy;
        sums.Add(squareX[0], squareY[0]);
        sums.Add(squareX[1], squareY[1]);
    }
    for (; k < m; ++k) {
        double x = px[k];
        double y = py[k];
        cell.EvaluateOrder<kOrder>(x, y);
        sums.Add((pu[k] - x) * (pu[k] - x), (pv[k] - y) * (pv[k] - y));
    }
    sums.StoreIn(cell);
}

// The residuals of a fitted cell over its points, as FitWarpCoeff finds them for a
// YWarpCoeff.
void StoreCellResiduals(YWarpCoeff& cell, const YGatheredPoints& points) {
    bool done = false;
    WithOrder(cell.m_nType, [&](auto order) {
        constexpr int kOrder = decltype(order)::value;
        if constexpr (kOrder >= 2) {
            StoreCellResidualsOfOrder<kOrder>(cell, points);
            done = true;
        }
    });
    if (!done)
        StoreResidualsOf(cell, points,
                         [&](double& fx, double& fy) { return cell.EvaluatePolynomials(fx, fy); });
}

// Fits one cell to the points of s listed in [first, last): unfitted with kNoResidual
// residuals when the fit fails.
template <typename Samples>
void FitCell(YWarpCoeff& cell, int order, const Samples& s, const int* first, const int* last,
             YGatheredPoints& points, YFitWorkspace& ws) {
    points.Gather(s, first, last);
    // The cell is as made: unfitted, with zero coefficients and residuals.
    if (FitPoints(cell, order, points, ws)) {
        if (cell.m_nType > YWarpCoeff::kIdentity)
            StoreCellResiduals(cell, points);
    } else {
        cell.m_dRmsX = YWarpCoeff::kNoResidual;
        cell.m_dRmsY = YWarpCoeff::kNoResidual;
    }
}

// FitCells for bands too wide to list: the rows of cells, then the cells of each row, are
// swept in turn.
template <typename Samples>
void SweepCells(YWarp2D& w, int order, const YGridCells& grid, const Samples& s,
                YFitWorkspace& ws) {
    const int rows = w.m_nCellRows;
    const int cols = w.m_nCellCols;
    std::vector<int> points;
    std::vector<YBand> rowBands;
    // The column bands by point index, since points on a row edge belong to two rows.
    std::vector<YBand> pointColBands;
    s.ForEachFinite([&](int i, const YSample& p) {
        points.push_back(i);
        rowBands.push_back(grid.rows.BandOf(p.y));
        pointColBands.resize(static_cast<std::size_t>(i) + 1);
        pointColBands[i] = grid.cols.BandOf(p.x);
    });
    std::vector<YBand> colBands;
    YGatheredPoints gathered;
    SweepBands(points, rowBands, rows, [&](int r, const std::vector<int>& rowPoints) {
        colBands.resize(rowPoints.size());
        for (std::size_t k = 0; k < rowPoints.size(); ++k)
            colBands[k] = pointColBands[rowPoints[k]];
        SweepBands(rowPoints, colBands, cols, [&](int c, const std::vector<int>& cellPoints) {
            FitCell(*w.Cell(r, c), order, s, cellPoints.data(),
                    cellPoints.data() + cellPoints.size(), gathered, ws);
        });
    });
}

// Fits every cell of w's grid (already created over the box) from the points in its box.
template <typename Samples>
void FitCells(YWarp2D& w, int order, int count, const YFinitePoints<Samples>& points,
              YFitWorkspace& ws) {
    const YGridCells grid(w);
    // Most points lie in one cell; beyond four entries per point the bands are wide.
    const std::int64_t limit = std::min<std::int64_t>(4 * std::int64_t(points.Size()) + 4, INT_MAX);
    YCellMembers members;
    if (!members.List(grid, count, points, limit)) {
        SweepCells(w, order, grid, *points.s, ws);
        return;
    }
    YGatheredPoints gathered;
    const std::int64_t cells = std::int64_t(w.m_nCellRows) * w.m_nCellCols;
    for (std::int64_t c = 0; c < cells; ++c)
        FitCell(w.m_pCells[c], order, *points.s, members.Begin(c), members.End(c), gathered, ws);
}

// FitWarp2D over any samples, count of them.
template <typename Samples>
void FitWarp2DOf(YWarp2D& w, int order, int count, const Samples& s, int cols, int rows) {
    w.Reset();
    YFinitePoints<Samples> points{&s, 0};
    try {
        // The global fit; its residuals are only needed when no grid replaces them.
        YFitWorkspace ws;
        YBox box;
        if (!FitAllPoints(w, order, count, points, box, ws))
            return;
        const std::int64_t cells = std::int64_t(cols) * rows;
        const bool grid = cells > 1 && box.maxX >= box.minX && box.maxY >= box.minY &&
                          cells <= kMaxGridCells &&
                          w.CreateCells(rows, cols, box.minX, box.minY, box.maxX, box.maxY);
        if (grid)
            FitCells(w, order, count, points, ws);
        StoreWarpResiduals(w, points);
    } catch (const std::bad_alloc&) {
        // Storage ran out: keep the global fit alone, or nothing when that did not finish.
        const bool fitted = w.m_nType > YWarpCoeff::kNotFitted;
        const YWarpCoeff global = w;
        w.Reset();
        if (fitted) {
            static_cast<YWarpCoeff&>(w) = global;
            StoreWarpResiduals(w, points);
        }
    }
}

}  // namespace

bool FitWarpCoeff(YWarpCoeff& w, int order, int count, const double* x, const double* y,
                  const double* u, const double* v, const char* mask) {
    try {
        const YArraySamples s{x, y, u, v, count};
        std::vector<int> indices;
        s.ForEachFinite([&](int i, const YSample&) {
            if (mask == nullptr || mask[i] != 0)
                indices.push_back(i);
        });
        YFitWorkspace ws;
        const YListedPoints<YArraySamples> points = ListedPoints(s, indices);
        if (!FitPoints(w, order, points, ws))
            return false;
        if (w.m_nType > YWarpCoeff::kIdentity)
            StoreResiduals(w, points);
        return true;
    } catch (const std::bad_alloc&) {
        w.Reset();
        return false;
    }
}

void FitWarp2D(YWarp2D& w, int order, int count, const double* x, const double* y, const double* u,
               const double* v, int cols, int rows) {
    FitWarp2DOf(w, order, count, YArraySamples{x, y, u, v, count}, cols, rows);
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
