#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <vector>

#include "driver/matrix/MTMatrix.h"
#include "driver/matrix/MTVector.h"

// What the solvers accept: the domain of Solve and of the least-squares solvers, and the test
// by which they refuse a system that is singular to working precision.
//
// A system A x = b (A m x n, m >= n) is accepted when
//   - every entry of A and of each b is finite;
//   - every column of A has a 2-norm within [kMinColumnNorm, kMaxColumnNorm], so that no sum
//     of squares the factorisations form can overflow or lose digits to underflow;
//   - each b is zero or its largest |b_i| lies within the same range;
//   - A has full column rank to working precision: with D the diagonal of A's column 2-norms,
//     the reciprocal condition number 1 / (||A D^-1||_1 ||D A^-1||_1) is at least
//     RankTolerance(m, n) = max(m, n) * DBL_EPSILON (the rank tolerance LAPACK's users take
//     for singular values). A^-1 is the inverse of the factor R for least squares, whose
//     singular values are those of A. The scaling by D makes the test blind to the units of
//     the columns, as Householder QR and partial pivoting are.
// The reciprocal condition number is computed exactly from the factors (not estimated): n
// triangular solves, O(n^3) flops, small beside the factorisation for the shapes in use.
namespace MT {

// The machine epsilon the tolerance is measured in, 2^-52.
constexpr double kMachineEpsilon = DBL_EPSILON;
// Bounds of the column 2-norms (and of the right-hand sides' largest entries) accepted: 2^-450
// and 2^450, whose squares, summed over up to 2^29 rows, stay far from underflow and overflow.
constexpr double kMinColumnNorm = 0x1p-450;
constexpr double kMaxColumnNorm = 0x1p450;

// The constant C of the accuracy Solve states for the systems it accepts (MTSolve.h),
// measured against LAPACK's dgelsd with a margin of about three.
constexpr double kSolveAccuracy = 4.0;

// The smallest reciprocal condition number accepted for an m x n system.
inline double RankTolerance(int m, int n) { return (m > n ? m : n) * kMachineEpsilon; }

// The 2-norm of n values `stride` apart, computed without overflow or underflow; NaN when one
// is not finite.
double ScaledNorm(const double* values, int n, std::int64_t stride);

// The largest magnitude of each of `count` right-hand sides, gathered as their rows arrive,
// and whether any value was not finite.
class YRightHandSideRange {
public:
    explicit YRightHandSideRange(int count);
    // Rows 0..m-1 of `rows`, `rowStride` doubles apart, hold right-hand side t in column
    // firstColumn + t.
    void Track(const double* rows, int m, std::int64_t rowStride, int firstColumn);
    // Every value finite, and each right-hand side zero or of largest magnitude within
    // [kMinColumnNorm, kMaxColumnNorm].
    bool InDomain() const;

private:
    // Right-hand sides counted without the heap.
    static constexpr int kInline = 12;
    double* Largest() { return m_nCount > kInline ? m_Heap.data() : m_Inline; }

    int m_nCount;
    double m_Inline[kInline] = {};
    std::vector<double> m_Heap;
    bool m_bNotFinite = false;
};

// The reciprocal condition number 1 / (||R D^-1||_1 ||D R^-1||_1) of the n x n upper
// triangular matrix in the first n rows of r (row-major, `stride` doubles apart; entries below
// the diagonal are not read), D its column 2-norms. 0 when a column norm lies outside
// [kMinColumnNorm, kMaxColumnNorm], when R^-1 is not finite, or when an entry is not finite;
// 1 for n = 0.
double UpperReciprocalCondition(const double* r, int stride, int n);

// The same for square A given with a solver of A: solve(z) overwrites z (n entries) with
// A^-1 z. D holds A's column 2-norms.
template <typename Solve>
double ReciprocalCondition(const YMatrix& a, Solve solve) {
    const int n = a.Cols();
    if (n == 0)
        return 1.0;
    std::vector<double> norms(static_cast<std::size_t>(n));
    std::vector<double> z(static_cast<std::size_t>(n));
    double normScaled = 0.0;  // ||A D^-1||_1
    for (int j = 0; j < n; ++j) {
        norms[j] = ScaledNorm(a.Data() + j, a.Rows(), a.Cols());
        if (!(norms[j] >= kMinColumnNorm && norms[j] <= kMaxColumnNorm))
            return 0.0;
        double sum = 0.0;
        for (int i = 0; i < a.Rows(); ++i)
            sum += std::fabs(a(i, j)) / norms[j];
        normScaled = std::fmax(normScaled, sum);
    }
    double normInverse = 0.0;  // ||D A^-1||_1: the largest column sum of D A^-1
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i)
            z[i] = i == j ? 1.0 : 0.0;
        solve(z.data());
        double sum = 0.0;
        for (int i = 0; i < n; ++i)
            sum += norms[i] * std::fabs(z[i]);
        if (!std::isfinite(sum))
            return 0.0;
        normInverse = std::fmax(normInverse, sum);
    }
    const double product = normScaled * normInverse;
    return product > 0.0 && std::isfinite(product) ? 1.0 / product : 0.0;
}

// True when every one of n values is finite.
bool AllFinite(const double* values, std::int64_t n);

}  // namespace MT
