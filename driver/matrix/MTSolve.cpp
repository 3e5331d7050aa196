/*
 * Solves linear systems A x = b for one or several right-hand sides at once, picking the cheapest
 * method that the shape and entries of A allow. Non-square systems are copied row by row into
 * Householder least squares. Square ones are solved by substitution, directly when A is triangular
 * and otherwise on Cholesky or LU factors, once a condition estimate made with those same factors
 * has passed. Results are gathered in local vectors and reach the caller's x as the last step,
 * after the numerical checks.
 */
#include "driver/matrix/MTSolve.h"

#include <cmath>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "driver/matrix/MTCondition.h"
#include "driver/matrix/MTLeastSquares.h"
#include "driver/matrix/MTLeastSquaresStream.h"
#include "driver/matrix/MTOperations.h"

namespace MT {

namespace {

bool IsLowerTriangular(const YMatrix& a) {
    for (int r = 0; r < a.Rows(); ++r)
        for (int c = r + 1; c < a.Cols(); ++c)
            if (a(r, c) != 0.0)
                return false;
    return true;
}

bool IsUpperTriangular(const YMatrix& a) {
    for (int r = 1; r < a.Rows(); ++r)
        for (int c = 0; c < r && c < a.Cols(); ++c)
            if (a(r, c) != 0.0)
                return false;
    return true;
}

// Needs a square matrix, since a(c, r) would otherwise run past the last row. The comparison is
// exact, so a pair differing by one rounding error counts as unsymmetric and A goes to LU.
bool IsSymmetric(const YMatrix& a) {
    for (int r = 0; r < a.Rows(); ++r)
        for (int c = r + 1; c < a.Cols(); ++c)
            if (a(r, c) != a(c, r))
                return false;
    return true;
}

// Writes the solutions into x, resizing each first; false when one cannot take n entries.
bool StoreSolutions(const std::vector<YVector>& solutions, YVector* x, int n) {
    // All targets are resized before the first copy, so no solution is written unless every one
    // fits. On failure, vectors earlier in the array may already have their new size.
    for (std::size_t t = 0; t < solutions.size(); ++t)
        if (!x[t].Resize(n))
            return false;
    // With n == 0 the copy is skipped, because memcpy must not be given a null pointer even for
    // zero bytes.
    for (std::size_t t = 0; t < solutions.size(); ++t)
        if (n > 0)
            std::memcpy(x[t].Data(), solutions[t].Data(), sizeof(double) * n);
    return true;
}

// Least squares for row-major A and vectors b, through one augmented working copy.
bool SolveLeastSquares(const YMatrix& a, const YVector* b, YVector* x, int count) {
    const int m = a.Rows();
    const int n = a.Cols();
    if (m < n)
        return false;
    // Small systems are padded to the fixed width: n = 5 with count = 2 needs 7 columns and gets
    // 12, the last 5 zero. With n = 11 and count = 2 the width is the 13 columns needed.
    const bool fast = n + count <= kLeastSquaresFastWidth;
    const int width = fast ? kLeastSquaresFastWidth : n + count;
    // Writes equation r, `width` entries (zeros after the right-hand sides), to target.
    const auto equation = [&](int r, double* target) {
        const double* row = a.Row(r);
        for (int c = 0; c < n; ++c)
            target[c] = row[c];
        for (int t = 0; t < count; ++t)
            target[n + t] = b[t][r];
        for (int c = n + count; c < width; ++c)
            target[c] = 0.0;
    };
    // Row t receives solution t, which matches the x[t * n + k] layout the least-squares routines
    // write.
    YMatrix packed(count, n);
    if (packed.Rows() != count)
        return false;
    if (fast && m >= kLeastSquaresStreamFrom) {
        // Straight from A and b, a block of rows at a time; no working copy of the system.
        YLeastSquaresStream stream(n, count);
        for (int r = 0; r < m; ++r)
            equation(r, stream.NextRow());
        if (!stream.Solve(packed.Data()))
            return false;
    } else if (m >= kLeastSquaresStreamFrom) {
        // The same for wider systems; each row fills n + count entries.
        YLeastSquaresWideStream stream(n, count);
        // Must come before the first NextRow, which returns null when the stream has no storage.
        if (!stream.IsReady())
            return false;
        for (int r = 0; r < m; ++r)
            equation(r, stream.NextRow());
        if (!stream.Solve(packed.Data()))
            return false;
    } else {
        YMatrix system(m, width);
        if (system.Rows() != m || system.Cols() != width)
            return false;
        for (int r = 0; r < m; ++r)
            equation(r, system.Row(r));
        if (!SolveLeastSquaresInPlace(system, n, count, packed.Data()))
            return false;
    }

    std::vector<YVector> solutions;
    for (int t = 0; t < count; ++t) {
        solutions.emplace_back(n);
        if (solutions.back().Size() != n)
            return false;
        for (int k = 0; k < n; ++k)
            solutions[t][k] = packed(t, k);
    }
    return StoreSolutions(solutions, x, n);
}

}  // namespace

// The order of the tests matters: a diagonal matrix passes all three and takes forward
// substitution, which needs no factoring. kCholesky only means symmetric; whether A is also
// positive definite shows up during the decomposition.
YSolveMethod ChooseSolveMethod(const YMatrix& a) {
    if (a.Rows() != a.Cols())
        return YSolveMethod::kLeastSquares;
    if (IsLowerTriangular(a))
        return YSolveMethod::kForwardSubstitution;
    if (IsUpperTriangular(a))
        return YSolveMethod::kBackSubstitution;
    if (IsSymmetric(a))
        return YSolveMethod::kCholesky;
    return YSolveMethod::kLU;
}

// Solves L x = b from the first row down, reading only the diagonal and what lies left of it. b
// and x may be the same array, because b[i] is read before x[i] is written and later rows use only
// finished entries of x. No diagonal entry may be zero.
void ForwardSubstitution(const YMatrix& l, const double* b, double* x) {
    const int n = l.Cols();
    for (int i = 0; i < n; ++i) {
        const double* row = l.Row(i);
        double sum = 0.0;
        for (int k = 0; k < i; ++k)
            sum += row[k] * x[k];
        x[i] = (b[i] - sum) / row[i];
    }
}

// The mirror image, from the last row up, reading only the diagonal and what lies right of it; b
// and x may again be the same array.
void BackSubstitution(const YMatrix& u, const double* b, double* x) {
    const int n = u.Cols();
    for (int i = n - 1; i >= 0; --i) {
        const double* row = u.Row(i);
        double sum = 0.0;
        for (int k = i + 1; k < n; ++k)
            sum += row[k] * x[k];
        x[i] = (b[i] - sum) / row[i];
    }
}

// Builds L with L * L^T = A column by column, reading only the diagonal and upper triangle of A.
// For A = [4 2; 2 5], l(0,0) = 2, l(1,0) = 2 / 2 = 1 and l(1,1) = sqrt(5 - 1) = 2. l must be a
// different matrix from a, as it is cleared first.
bool CholeskyDecompose(const YMatrix& a, YMatrix& l) {
    const int n = a.Rows();
    if (a.Cols() != n || !l.Resize(n, n))
        return false;
    l.Fill(0.0);
    for (int i = 0; i < n; ++i) {
        for (int j = i; j < n; ++j) {
            double sum = 0.0;
            for (int k = 0; k < i; ++k)
                sum += l(j, k) * l(i, k);
            const double s = a(i, j) - sum;
            if (j == i) {
                // A is not positive definite. l is left partly filled, which is harmless in Solve
                // because LUDecompose then overwrites every element.
                if (s <= 0.0)
                    return false;
                l(i, i) = std::sqrt(s);
            } else {
                l(j, i) = s / l(i, i);
            }
        }
    }
    return true;
}

// Factors P A = L U with partial pivoting, where perm[i] is the row of A that ends up as row i.
// For A = [1 2; 4 6] the rows swap, so perm = {1, 0}, the multiplier is 1 / 4 = 0.25 and u(1,1) =
// 2 - 0.25 * 6 = 0.5. A singular A still returns true, with a zero on U's diagonal, so the caller
// has to test for it.
bool LUDecompose(const YMatrix& a, YMatrix& l, YMatrix& u, YIndexVector& perm) {
    const int n = a.Rows();
    YMatrix w(a);
    if (a.Cols() != n || w.ElementCount() != a.ElementCount() || !perm.Resize(n) ||
        !l.Resize(n, n) || !u.Resize(n, n))
        return false;
    for (int i = 0; i < n; ++i)
        perm[i] = i;

    for (int i = 0; i < n; ++i) {
        int pivot = i;
        for (int p = i + 1; p < n; ++p)
            if (std::fabs(w(p, i)) > std::fabs(w(pivot, i)))
                pivot = p;
        // The column is already zero from the diagonal down, so there is nothing to eliminate and
        // dividing by the pivot must be avoided.
        if (w(pivot, i) == 0.0)
            continue;
        if (pivot != i) {
            // Whole rows are swapped, including the multipliers stored left of column i, so that L
            // stays consistent with perm.
            for (int k = 0; k < n; ++k)
                std::swap(w(pivot, k), w(i, k));
            std::swap(perm[pivot], perm[i]);
        }
        for (int j = i + 1; j < n; ++j) {
            // The multiplier takes the place of the element it eliminates, so w holds L below the
            // diagonal and U on and above it.
            w(j, i) = w(j, i) / w(i, i);
            for (int k = i + 1; k < n; ++k)
                w(j, k) = w(j, k) - w(j, i) * w(i, k);
        }
    }

    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            l(r, c) = c < r ? w(r, c) : (c == r ? 1.0 : 0.0);
            u(r, c) = c >= r ? w(r, c) : 0.0;
        }
    return true;
}

bool Solve(const YMatrix& a, const YVector& b, YVector& x) { return Solve(a, &b, &x, 1); }

bool Solve(const YMatrix& a, const YVector* b, YVector* x, int count) {
    const int n = a.Cols();
    for (int t = 0; t < count; ++t) {
        // A longer b[t] is accepted; only its first a.Rows() entries are used.
        if (b[t].Size() < a.Rows())
            return false;
        YRightHandSideRange range(1);
        range.Track(b[t].Data(), a.Rows(), 1, 0);
        if (!range.InDomain())
            return false;
    }

    YSolveMethod method = ChooseSolveMethod(a);
    if (method == YSolveMethod::kLeastSquares)
        return SolveLeastSquares(a, b, x, count);

    std::vector<YVector> solutions;
    for (int t = 0; t < count; ++t) {
        YVector s(n);
        if (s.Size() != n)
            return false;
        solutions.push_back(std::move(s));
    }
    // Each method first proves A regular to working precision through its own factors.
    const double tolerance = RankTolerance(n, n);
    if (method == YSolveMethod::kForwardSubstitution) {
        // The estimator's callback applies the inverse of A to z in place, relying on substitution
        // accepting the same array for input and output.
        if (ReciprocalCondition(a, [&](double* z) { ForwardSubstitution(a, z, z); }) < tolerance)
            return false;
        for (int t = 0; t < count; ++t)
            ForwardSubstitution(a, b[t].Data(), solutions[t].Data());
    } else if (method == YSolveMethod::kBackSubstitution) {
        if (ReciprocalCondition(a, [&](double* z) { BackSubstitution(a, z, z); }) < tolerance)
            return false;
        for (int t = 0; t < count; ++t)
            BackSubstitution(a, b[t].Data(), solutions[t].Data());
    } else {
        YMatrix l;
        YVector y(n);
        if (y.Size() != n)
            return false;
        // A symmetric matrix that fails Cholesky falls through to the LU branch.
        if (method == YSolveMethod::kCholesky && CholeskyDecompose(a, l)) {
            // An explicit transpose lets back substitution walk along rows of L^T.
            const YMatrix lt = Transposed(l);
            if (lt.ElementCount() != l.ElementCount())
                return false;
            const auto solve = [&](double* z) {
                ForwardSubstitution(l, z, z);
                BackSubstitution(lt, z, z);
            };
            if (ReciprocalCondition(a, solve) < tolerance)
                return false;
            for (int t = 0; t < count; ++t) {
                ForwardSubstitution(l, b[t].Data(), y.Data());
                BackSubstitution(lt, y.Data(), solutions[t].Data());
            }
        } else {
            YMatrix u;
            YIndexVector perm;
            if (!LUDecompose(a, l, u, perm))
                return false;
            // P A = L U: A^-1 z = U^-1 L^-1 (P z).
            const auto solvePermuted = [&](const double* rhs, double* z) {
                // The permuted right-hand side goes through y because permuting in place would
                // overwrite entries still to be read. rhs is fully consumed before z is written,
                // so the two may be the same array.
                for (int i = 0; i < n; ++i)
                    y[i] = rhs[perm[i]];
                ForwardSubstitution(l, y.Data(), y.Data());
                BackSubstitution(u, y.Data(), z);
            };
            if (ReciprocalCondition(a, [&](double* z) { solvePermuted(z, z); }) < tolerance)
                return false;
            for (int t = 0; t < count; ++t)
                solvePermuted(b[t].Data(), solutions[t].Data());
        }
    }
    // Catches infinities or NaNs that arose during substitution, before x is touched.
    for (const YVector& s : solutions)
        if (!AllFinite(s.Data(), n))
            return false;
    return StoreSolutions(solutions, x, n);
}

}  // namespace MT
