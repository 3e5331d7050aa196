#include "driver/matrix/MTLeastSquares.h"
#include "driver/matrix/MTLeastSquaresStream.h"
#include "driver/matrix/MTCondition.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

namespace MT {

namespace {

// ---- Any row width -------------------------------------------------------------------------

// The sums a reflection of column c needs, over rows c..m-1: the square of the column's norm
// (rows c and below) and its products with every column (rows below c only).
void ColumnSums(const double* a, int m, int stride, int c, double& norm2, double* gram) {
    double sum = 0.0;
    for (int j = 0; j < stride; ++j)
        gram[j] = 0.0;
    for (int k = c; k < m; ++k) {
        const double* row = a + static_cast<std::ptrdiff_t>(k) * stride;
        sum += row[c] * row[c];
        if (k > c)
            for (int j = 0; j < stride; ++j)
                gram[j] += row[c] * row[j];
    }
    norm2 = sum;
}

// Applies the reflection of column i to rows i+1..m-1 (row k moves by a[k][i] * scale * w)
// and, when gather is set, gathers the sums of column i + 1 from the reflected rows.
void ReflectRows(double* a, int m, int stride, int i, double scale, const double* w, bool gather,
                 double& norm2, double* gram) {
    const int next = i + 1;
    double sum = 0.0;
    for (int j = 0; j < stride; ++j)
        gram[j] = 0.0;
    for (int k = i + 1; k < m; ++k) {
        double* row = a + static_cast<std::ptrdiff_t>(k) * stride;
        const double moved = row[i] * scale;
        for (int j = 0; j < stride; ++j)
            row[j] -= moved * w[j];
        if (!gather)
            continue;
        const double s = row[next];
        sum += s * s;
        if (k > next)
            for (int j = 0; j < stride; ++j)
                gram[j] += s * row[j];
    }
    norm2 = sum;
}

// The reflection of column i from its gathered sums (norm2 over rows i..m-1, gram over the rows
// below i): v = (1, a[i+1][i] / divisor, ...), beta = (h + |lead|) / h. Its products with the
// columns, w[j] = a[i][j] + gram[j] / divisor for j > i and 0 up to i, are applied to the pivot
// row here; `scale` = beta / divisor is what the rows below move by. False when the column has
// nothing left to eliminate.
bool FormReflection(double* pivotRow, int i, int stride, double norm2, const double* gram,
                    double* w, double& scale) {
    const double h = std::sqrt(norm2);
    if (h <= 0.0)
        return false;
    const double lead = pivotRow[i];
    const double divisor = lead >= 0.0 ? h + lead : lead - h;
    const double beta = (h + std::fabs(lead)) / h;
    const double inverse = 1.0 / divisor;
    for (int j = 0; j < stride; ++j)
        w[j] = j > i ? pivotRow[j] + gram[j] * inverse : 0.0;
    for (int j = 0; j < stride; ++j)
        pivotRow[j] -= beta * w[j];
    pivotRow[i] = lead >= 0.0 ? -h : h;  // the reflected column: only R(i, i) is read later
    scale = beta * inverse;
    return true;
}

// Reduces columns 0..n-1 to upper triangular form, applying every reflection to all columns.
void Triangulate(double* a, int m, int stride, int n, double* gram, double* w) {
    double norm2 = 0.0;
    if (n > 0)
        ColumnSums(a, m, stride, 0, norm2, gram);
    for (int i = 0; i < n; ++i) {
        const int next = i + 1;
        double* pivotRow = a + static_cast<std::ptrdiff_t>(i) * stride;
        double scale;
        if (!FormReflection(pivotRow, i, stride, norm2, gram, w, scale)) {
            if (next < n)
                ColumnSums(a, m, stride, next, norm2, gram);
            continue;
        }
        ReflectRows(a, m, stride, i, scale, w, next < n, norm2, gram);
    }
}

// ---- The fast width ------------------------------------------------------------------------

// Rows of the fast width are handled as vectors of kLanes doubles (GCC vector extensions): one
// column per lane, so every sum still runs over the rows in ascending order and the two widths
// below give the same numbers to the bit.
template <int kLanes>
struct YLanes;
template <>
struct YLanes<2> {
    using Vector = double __attribute__((vector_size(16), aligned(8), may_alias));
};
template <>
struct YLanes<4> {
    using Vector = double __attribute__((vector_size(32), aligned(8), may_alias));
};

template <int kLanes>
class YFastTriangulation {
public:
    // Triangulate for rows of the fast width.
    static void Run(double* a, int m, int n) {
        double gram[kWidth];
        double w[kWidth];
        double norm2 = n > 0 ? ColumnSums(a, m, 0, gram) : 0.0;
        for (int i = 0; i < n; ++i) {
            const int next = i + 1;
            double* pivotRow = a + static_cast<std::ptrdiff_t>(i) * kWidth;
            double scale;
            if (!FormReflection(pivotRow, i, norm2, gram, w, scale)) {
                if (next < n)
                    norm2 = ColumnSums(a, m, next, gram);
                continue;
            }
            norm2 = Reflect(a, m, i, scale, w, next < n, gram);
        }
    }

private:
    using Vector = typename YLanes<kLanes>::Vector;
    static constexpr int kWidth = kLeastSquaresFastWidth;
    static constexpr int kVectors = kWidth / kLanes;

    // The vectors are passed by reference only: the 32-byte ones exist only inside
    // TriangulateFastAvx, into which all of this is inlined.
    static void Load(Vector& v, const double* p) { v = *reinterpret_cast<const Vector*>(p); }
    static void Store(double* p, const Vector& v) { *reinterpret_cast<Vector*>(p) = v; }
    static void Broadcast(Vector& v, double s) {
        if constexpr (kLanes == 2)
            v = Vector{s, s};
        else
            v = Vector{s, s, s, s};
    }

    // FormReflection for the fast width, a vector at a time.
    static bool FormReflection(double* pivotRow, int i, double norm2, const double* gram, double* w,
                               double& scale) {
        const double h = std::sqrt(norm2);
        if (h <= 0.0)
            return false;
        const double lead = pivotRow[i];
        const double divisor = lead >= 0.0 ? h + lead : lead - h;
        const double beta = (h + std::fabs(lead)) / h;
        const double inverse = 1.0 / divisor;
        Vector inverses, betas, values, sums;
        Broadcast(inverses, inverse);
        Broadcast(betas, beta);
#pragma GCC unroll 8
        for (int q = 0; q < kVectors; ++q) {
            Load(values, pivotRow + q * kLanes);
            Load(sums, gram + q * kLanes);
            Store(w + q * kLanes, values + sums * inverses);
        }
        for (int j = 0; j <= i; ++j)
            w[j] = 0.0;
#pragma GCC unroll 8
        for (int q = 0; q < kVectors; ++q) {
            Load(values, pivotRow + q * kLanes);
            Load(sums, w + q * kLanes);
            Store(pivotRow + q * kLanes, values - betas * sums);
        }
        pivotRow[i] = lead >= 0.0 ? -h : h;
        scale = beta * inverse;
        return true;
    }

    // ColumnSums for the fast width; returns norm2.
    static double ColumnSums(const double* a, int m, int c, double* gram) {
        Vector acc[kVectors] = {};
        for (int k = c + 1; k < m; ++k) {
            const double* row = a + static_cast<std::ptrdiff_t>(k) * kWidth;
            Vector s, values;
            Broadcast(s, row[c]);
#pragma GCC unroll 8
            for (int q = 0; q < kVectors; ++q) {
                Load(values, row + q * kLanes);
                acc[q] += s * values;
            }
        }
#pragma GCC unroll 8
        for (int q = 0; q < kVectors; ++q)
            Store(gram + q * kLanes, acc[q]);
        const double lead = c < m ? a[static_cast<std::ptrdiff_t>(c) * kWidth + c] : 0.0;
        return gram[c] + lead * lead;
    }

    // ReflectRows for the fast width, with the pivot's column as a constant: its elements are
    // then taken from the vectors just reflected instead of being read back.
    static double Reflect(double* a, int m, int i, double scale, const double* w, bool gather,
                          double* gram) {
        return ReflectAt<0>(i, a, m, scale, w, gather, gram);
    }

    template <int kI>
    static double ReflectAt(int i, double* a, int m, double scale, const double* w, bool gather,
                            double* gram) {
        if constexpr (kI < kWidth) {
            if (i != kI)
                return ReflectAt<kI + 1>(i, a, m, scale, w, gather, gram);
            return gather ? ReflectFrom<kI, true>(a, m, scale, w, gram)
                          : ReflectFrom<kI, false>(a, m, scale, w, gram);
        } else {
            return 0.0;  // every column is finished: nothing left to reflect
        }
    }

    // Element c of a row held as vectors.
    template <int kColumn>
    static double ElementOf(const Vector* values) {
        return values[kColumn / kLanes][kColumn % kLanes];
    }

    // Reflects rows kI+1..m-1 about pivot kI; with kGather, the sums of column kI + 1 (products
    // over the rows below kI + 1, its norm squared returned). The vectors before the one holding
    // column kI + 1 hold finished columns only and are skipped.
    template <int kI, bool kGather>
    static double ReflectFrom(double* a, int m, double scale, const double* w, double* gram) {
        constexpr int kNext = kI + 1;
        constexpr int kFirst = kNext / kLanes;
        if constexpr (kFirst >= kVectors) {
            return 0.0;  // every column is finished: nothing left to reflect
        } else {
            Vector wv[kVectors];
            Vector acc[kVectors] = {};
#pragma GCC unroll 8
            for (int q = 0; q < kVectors; ++q)
                Load(wv[q], w + q * kLanes);
            // Row k moves by a[k][kI] * scale * w; returns the moved row's vectors in values.
            const auto reflect = [&](double* row, Vector* values) {
                Vector moved;
                Broadcast(moved, row[kI] * scale);
#pragma GCC unroll 8
                for (int q = kFirst; q < kVectors; ++q) {
                    Load(values[q], row + q * kLanes);
                    values[q] -= moved * wv[q];
                    Store(row + q * kLanes, values[q]);
                }
            };
            Vector values[kVectors];
            if (kNext >= m)
                return 0.0;
            // The first row below the pivot holds the next pivot; the products are over the rows
            // below it.
            double* row = a + static_cast<std::ptrdiff_t>(kNext) * kWidth;
            reflect(row, values);
            const double lead = ElementOf<kNext>(values);
            for (int k = kNext + 1; k < m; ++k) {
                row = a + static_cast<std::ptrdiff_t>(k) * kWidth;
                reflect(row, values);
                if (!kGather)
                    continue;
                Vector s;
                Broadcast(s, ElementOf<kNext>(values));
#pragma GCC unroll 8
                for (int q = kFirst; q < kVectors; ++q)
                    acc[q] += s * values[q];
            }
            if (!kGather)
                return 0.0;
#pragma GCC unroll 8
            for (int q = 0; q < kVectors; ++q)
                Store(gram + q * kLanes, acc[q]);
            return gram[kNext] + lead * lead;
        }
    }
};

// The widest vectors the processor offers; both give the same results.
__attribute__((target("avx"), flatten)) void TriangulateFastAvx(double* a, int m, int n) {
    YFastTriangulation<4>::Run(a, m, n);
}

void TriangulateFastSse2(double* a, int m, int n) { YFastTriangulation<2>::Run(a, m, n); }

using YFastTriangulate = void (*)(double*, int, int);

YFastTriangulate ChooseFastTriangulate() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") ? TriangulateFastAvx : TriangulateFastSse2;
}

// Triangulate for rows of the fast width.
void TriangulateFast(double* a, int m, int n, YLeastSquaresLanes lanes) {
    static const YFastTriangulate widest = ChooseFastTriangulate();
    (lanes == YLeastSquaresLanes::kPairs ? TriangulateFastSse2 : widest)(a, m, n);
}

// ---- Any width, a block of rows at a time ----------------------------------------------------

// Folds a block of rows into the triangular factor R of a system of any width, on vectors of
// kLanes doubles (YLeastSquaresWideStream). R has n rows, the block `rows`; both are `width`
// doubles apart, a whole number of 4-double vectors. One column per lane and every sum over
// the block's rows in ascending order, so both vector widths give the same numbers to the bit.
template <int kLanes>
class YBlockFold {
public:
    static void Run(double* r, double* block, int rows, int n, int width, double* gram, double* w) {
        double norm2 = n > 0 ? ColumnSums(r, block, rows, width, 0, gram) : 0.0;
        for (int i = 0; i < n; ++i) {
            const int next = i + 1;
            double scale;
            if (!FormReflection(r + static_cast<std::ptrdiff_t>(i) * width, i, width, norm2, gram,
                                w, scale)) {
                if (next < n)
                    norm2 = ColumnSums(r, block, rows, width, next, gram);
                continue;
            }
            const bool gather = next < n;
            ReflectBlock(block, rows, width, i, scale, w, gather, gram);
            if (gather) {
                const double lead = r[static_cast<std::ptrdiff_t>(next) * width + next];
                norm2 = gram[next] + lead * lead;
            }
        }
    }

private:
    using Vector = typename YLanes<kLanes>::Vector;
    // Vectors handled in one pass over the block: few enough to stay in registers.
    static constexpr int kChunk = 4;

    static void Load(Vector& v, const double* p) { v = *reinterpret_cast<const Vector*>(p); }
    static void Store(double* p, const Vector& v) { *reinterpret_cast<Vector*>(p) = v; }
    static void Broadcast(Vector& v, double s) {
        if constexpr (kLanes == 2)
            v = Vector{s, s};
        else
            v = Vector{s, s, s, s};
    }

    // The sums of column c: its products with the columns from c's vector on over the block
    // (in gram), and its norm squared with R's diagonal element (returned).
    static double ColumnSums(const double* r, const double* block, int rows, int width, int c,
                             double* gram) {
        const int vectors = width / kLanes;
        for (int first = c / kLanes; first < vectors; first += kChunk)
            Dispatch(vectors - first, [&](auto count) {
                SumChunk<decltype(count)::value>(block, rows, width, c, first, gram);
            });
        const double lead = r[static_cast<std::ptrdiff_t>(c) * width + c];
        return gram[c] + lead * lead;
    }

    // Applies the reflection of column i to the block's rows (row k moves by a[k][i] * scale *
    // w) and, with gather, sums column i + 1 of the reflected rows as ColumnSums does. The
    // vectors before the one holding column i + 1 hold finished columns only and are skipped.
    static void ReflectBlock(double* block, int rows, int width, int i, double scale,
                             const double* w, bool gather, double* gram) {
        const int vectors = width / kLanes;
        // The first chunk holds column i + 1, so later chunks read it already reflected.
        for (int first = (i + 1) / kLanes; first < vectors; first += kChunk)
            Dispatch(vectors - first, [&](auto count) {
                constexpr int kCount = decltype(count)::value;
                if (gather)
                    ReflectChunk<kCount, true>(block, rows, width, i, first, scale, w, gram);
                else
                    ReflectChunk<kCount, false>(block, rows, width, i, first, scale, w, gram);
            });
    }

    // Calls chunk(std::integral_constant<int, min(left, kChunk)>).
    template <class Chunk>
    static void Dispatch(int left, Chunk&& chunk) {
        switch (left < kChunk ? left : kChunk) {
        case 1:
            chunk(std::integral_constant<int, 1>());
            break;
        case 2:
            chunk(std::integral_constant<int, 2>());
            break;
        case 3:
            chunk(std::integral_constant<int, 3>());
            break;
        default:
            chunk(std::integral_constant<int, kChunk>());
            break;
        }
    }

    // ColumnSums over vectors first..first+kCount-1.
    template <int kCount>
    static void SumChunk(const double* block, int rows, int width, int c, int first, double* gram) {
        Vector acc[kCount] = {};
        for (int k = 0; k < rows; ++k) {
            const double* row = block + static_cast<std::ptrdiff_t>(k) * width;
            Vector s, values;
            Broadcast(s, row[c]);
#pragma GCC unroll 4
            for (int q = 0; q < kCount; ++q) {
                Load(values, row + (first + q) * kLanes);
                acc[q] += s * values;
            }
        }
#pragma GCC unroll 4
        for (int q = 0; q < kCount; ++q)
            Store(gram + (first + q) * kLanes, acc[q]);
    }

    // ReflectBlock over vectors first..first+kCount-1.
    template <int kCount, bool kGather>
    static void ReflectChunk(double* block, int rows, int width, int i, int first, double scale,
                             const double* w, double* gram) {
        const int next = i + 1;
        Vector wv[kCount];
        Vector acc[kCount] = {};
#pragma GCC unroll 4
        for (int q = 0; q < kCount; ++q)
            Load(wv[q], w + (first + q) * kLanes);
        for (int k = 0; k < rows; ++k) {
            double* row = block + static_cast<std::ptrdiff_t>(k) * width;
            Vector moved, values[kCount];
            // Column i itself is left as it is (w is 0 there), so every chunk reads the same.
            Broadcast(moved, row[i] * scale);
#pragma GCC unroll 4
            for (int q = 0; q < kCount; ++q) {
                Load(values[q], row + (first + q) * kLanes);
                values[q] -= moved * wv[q];
                Store(row + (first + q) * kLanes, values[q]);
            }
            if (!kGather)
                continue;
            Vector s;
            Broadcast(s, row[next]);
#pragma GCC unroll 4
            for (int q = 0; q < kCount; ++q)
                acc[q] += s * values[q];
        }
        if (!kGather)
            return;
#pragma GCC unroll 4
        for (int q = 0; q < kCount; ++q)
            Store(gram + (first + q) * kLanes, acc[q]);
    }
};

__attribute__((target("avx"), flatten)) void FoldBlockAvx(double* r, double* block, int rows, int n,
                                                          int width, double* gram, double* w) {
    YBlockFold<4>::Run(r, block, rows, n, width, gram, w);
}

void FoldBlockSse2(double* r, double* block, int rows, int n, int width, double* gram, double* w) {
    YBlockFold<2>::Run(r, block, rows, n, width, gram, w);
}

using YFoldBlock = void (*)(double*, double*, int, int, int, double*, double*);

// YBlockFold on the widest vectors the processor offers, or on SSE2 pairs.
void FoldBlock(double* r, double* block, int rows, int n, int width, double* gram, double* w,
               YLeastSquaresLanes lanes) {
    static const YFoldBlock widest = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx") ? FoldBlockAvx : FoldBlockSse2;
    }();
    (lanes == YLeastSquaresLanes::kPairs ? FoldBlockSse2 : widest)(r, block, rows, n, width, gram,
                                                                   w);
}

// Solutions t and t + 1 of BackSubstitute at once, one per lane of an SSE2 pair: each lane
// does the operations of a single solution in the same order, so the numbers are the same, but
// the two chains of dependent sums and divisions run side by side. The pairs are kept
// interleaved in `pairs` (2n entries) until they are written out.
void BackSubstitutePair(const double* a, int stride, int n, int t, double* pairs, double* x) {
    using Pair = double __attribute__((vector_size(16)));
    for (int i = n - 1; i >= 0; --i) {
        const double* row = a + static_cast<std::ptrdiff_t>(i) * stride;
        Pair sum = {0.0, 0.0};
        for (int k = i + 1; k < n; ++k) {
            const Pair solution = {pairs[2 * k], pairs[2 * k + 1]};
            sum += Pair{row[k], row[k]} * solution;
        }
        const Pair solved = (Pair{row[n + t], row[n + t + 1]} - sum) / Pair{row[i], row[i]};
        pairs[2 * i] = solved[0];
        pairs[2 * i + 1] = solved[1];
    }
    double* first = x + static_cast<std::ptrdiff_t>(t) * n;
    for (int k = 0; k < n; ++k) {
        first[k] = pairs[2 * k];
        first[n + k] = pairs[2 * k + 1];
    }
}

// x[t * n + i] from R (the upper triangle of columns 0..n-1) and the reflected right-hand sides.
// Systems of the fast width solve their right-hand sides two at a time.
void BackSubstitute(const double* a, int stride, int n, int count, double* x) {
    int t = 0;
    if (n <= kLeastSquaresFastWidth) {
        double pairs[2 * kLeastSquaresFastWidth];
        for (; t + 2 <= count; t += 2)
            BackSubstitutePair(a, stride, n, t, pairs, x);
    }
    for (; t < count; ++t) {
        double* solution = x + static_cast<std::ptrdiff_t>(t) * n;
        for (int i = n - 1; i >= 0; --i) {
            const double* row = a + static_cast<std::ptrdiff_t>(i) * stride;
            double sum = 0.0;
            for (int k = i + 1; k < n; ++k)
                sum += row[k] * solution[k];
            solution[i] = (row[n + t] - sum) / row[i];
        }
    }
}

// BackSubstitute for a factor of m rows that the solvers accept (MTCondition.h): false, with x
// untouched, when R is singular to working precision or a solution is not finite.
bool BackSubstituteAccepted(const double* a, int stride, int n, int count, int m, double* x) {
    if (UpperReciprocalCondition(a, stride, n) < RankTolerance(m, n))
        return false;
    constexpr int kOnStack = 64;
    const std::int64_t total = std::int64_t(n) * count;
    double stack[kOnStack];
    std::vector<double> heap;
    double* solutions = stack;
    if (total > kOnStack) {
        try {
            heap.resize(static_cast<std::size_t>(total));
        } catch (const std::bad_alloc&) {
            return false;
        }
        solutions = heap.data();
    }
    BackSubstitute(a, stride, n, count, solutions);
    if (!AllFinite(solutions, total))
        return false;
    if (total > 0)
        std::memcpy(x, solutions, sizeof(double) * static_cast<std::size_t>(total));
    return true;
}

}  // namespace

bool SolveLeastSquaresInPlace(YMatrix& system, int n, int count, double* x,
                              YLeastSquaresLanes lanes) {
    const int m = system.Rows();
    const int stride = system.Cols();
    if (n < 0 || count < 0 || m < n || stride < n + count)
        return false;
    double* a = system.Data();

    if (stride == kLeastSquaresFastWidth && m >= kLeastSquaresStreamFrom) {
        // Tall systems go through the cache a block of rows at a time.
        YLeastSquaresStream stream(n, count, lanes);
        for (int r = 0; r < m; ++r)
            std::memcpy(stream.NextRow(), system.Row(r), sizeof(double) * kLeastSquaresFastWidth);
        return stream.Solve(x);
    }
    if (n + count > kLeastSquaresFastWidth && m >= kLeastSquaresStreamFrom) {
        // So do tall systems too wide for the fixed-width loops.
        YLeastSquaresWideStream stream(n, count, lanes);
        if (!stream.IsReady())
            return false;
        for (int r = 0; r < m; ++r)
            std::memcpy(stream.NextRow(), system.Row(r), sizeof(double) * (n + count));
        return stream.Solve(x);
    }
    YRightHandSideRange rightHandSides(count);
    rightHandSides.Track(a, m, stride, n);
    if (!rightHandSides.InDomain())
        return false;
    if (stride == kLeastSquaresFastWidth) {
        TriangulateFast(a, m, n, lanes);
    } else {
        std::vector<double> gram;
        std::vector<double> w;
        try {
            gram.resize(stride);
            w.resize(stride);
        } catch (const std::bad_alloc&) {
            return false;
        }
        Triangulate(a, m, stride, n, gram.data(), w.data());
    }
    return BackSubstituteAccepted(a, stride, n, count, m, x);
}

YLeastSquaresStream::YLeastSquaresStream(int n, int count, YLeastSquaresLanes lanes)
    : m_nUnknowns(n),
      m_nCount(count),
      m_eLanes(lanes),
      m_nRows(0),
      m_nBuffered(0),
      m_RightHandSides(count) {
    // R starts as zero rows: folding the first block into it is the plain QR of that block.
    std::memset(m_Buffer, 0, sizeof(double) * kWidth * kWidth);
}

double* YLeastSquaresStream::NextRow() {
    if (m_nBuffered == kBlockRows)
        Fold();
    ++m_nRows;
    return m_Buffer + static_cast<std::ptrdiff_t>(kWidth + m_nBuffered++) * kWidth;
}

void YLeastSquaresStream::Fold() {
    const int rows = m_nBuffered;
    m_nBuffered = 0;
    if (rows == 0 || !HasValidShape())
        return;
    m_RightHandSides.Track(m_Buffer + kWidth * kWidth, rows, kWidth, m_nUnknowns);
    // The first kWidth rows hold R, exactly upper triangular, with zero rows from m_nUnknowns
    // on; R's row i is the pivot row of reflection i, and the rows of R below it have zeros in
    // column i, so each reflection leaves them as they are and R stays triangular.
    TriangulateFast(m_Buffer, kWidth + rows, m_nUnknowns, m_eLanes);
}

bool YLeastSquaresStream::Solve(double* x) {
    if (!HasValidShape() || m_nRows < m_nUnknowns)
        return false;
    Fold();
    return m_RightHandSides.InDomain() &&
           BackSubstituteAccepted(m_Buffer, kWidth, m_nUnknowns, m_nCount, m_nRows, x);
}

// Doubles in one vector of the widest kind; rows of the wide stream are whole vectors.
constexpr int kWideVector = 4;

YLeastSquaresWideStream::YLeastSquaresWideStream(int n, int count, YLeastSquaresLanes lanes)
    : m_nUnknowns(n), m_nCount(count), m_eLanes(lanes), m_RightHandSides(count) {
    if (n < 0 || count < 0 || n > YMatrix::kMaxElements - count)
        return;
    const std::int64_t used = std::int64_t(n) + count;
    const std::int64_t width =
        std::max<std::int64_t>(kWideVector, (used + kWideVector - 1) / kWideVector * kWideVector);
    const std::int64_t blockRows =
        std::max<std::int64_t>(8, kBlockBytes / (width * std::int64_t(sizeof(double))));
    // R, the block and the two rows of sums, in one allocation within a matrix's limit.
    const std::int64_t elements = (n + blockRows + 2) * width;
    if (elements >= YMatrix::kMaxElements)
        return;
    m_pStorage = static_cast<double*>(::operator new[](
        sizeof(double) * static_cast<std::size_t>(elements), std::align_val_t(64), std::nothrow));
    if (m_pStorage == nullptr)
        return;
    // Zeros: R starts empty, and the unused columns of a row stay 0 through every reflection.
    std::memset(m_pStorage, 0, sizeof(double) * static_cast<std::size_t>(elements));
    m_nWidth = static_cast<int>(width);
    m_nBlockRows = static_cast<int>(blockRows);
}

YLeastSquaresWideStream::~YLeastSquaresWideStream() {
    if (m_pStorage != nullptr)
        ::operator delete[](m_pStorage, std::align_val_t(64));
}

double* YLeastSquaresWideStream::NextRow() {
    if (!IsReady())
        return nullptr;
    if (m_nBuffered == m_nBlockRows)
        Fold();
    ++m_nRows;
    const std::ptrdiff_t row = std::ptrdiff_t(m_nUnknowns) + m_nBuffered++;
    return m_pStorage + row * m_nWidth;
}

void YLeastSquaresWideStream::Fold() {
    const int rows = m_nBuffered;
    m_nBuffered = 0;
    if (rows == 0)
        return;
    double* r = m_pStorage;
    double* block = r + std::ptrdiff_t(m_nUnknowns) * m_nWidth;
    double* gram = block + std::ptrdiff_t(m_nBlockRows) * m_nWidth;
    m_RightHandSides.Track(block, rows, m_nWidth, m_nUnknowns);
    FoldBlock(r, block, rows, m_nUnknowns, m_nWidth, gram, gram + m_nWidth, m_eLanes);
}

bool YLeastSquaresWideStream::Solve(double* x) {
    if (!IsReady() || m_nRows < m_nUnknowns)
        return false;
    Fold();
    return m_RightHandSides.InDomain() &&
           BackSubstituteAccepted(m_pStorage, m_nWidth, m_nUnknowns, m_nCount, m_nRows, x);
}

}  // namespace MT
