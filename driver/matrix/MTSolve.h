#pragma once

#include "driver/matrix/MTMatrix.h"
#include "driver/matrix/MTVector.h"

// Linear systems A x = b. `Solve` looks at the shape and exact structure of A and picks a
// method: Householder least squares for non-square systems, substitution for triangular ones,
// Cholesky for symmetric ones (LU when a pivot is not positive), LU with partial pivoting
// otherwise. Every method refuses a system outside the domain of MTCondition.h, singular ones
// included, instead of answering with non-finite or meaningless entries.
namespace MT {

enum class YSolveMethod {
    kLeastSquares,         // m != n: Householder QR (fails when m < n)
    kForwardSubstitution,  // square, nothing above the diagonal
    kBackSubstitution,     // square, nothing below the diagonal
    kCholesky,             // square and exactly symmetric (falls through to LU)
    kLU,                   // any other square matrix
};

// The method `Solve` starts with for A.
YSolveMethod ChooseSolveMethod(const YMatrix& a);

// Solves A x = b: for m > n the least-squares solution, which minimises ||A x - b||.
//
// Domain (MTCondition.h): A m x n with m >= n and b of at least m entries, all finite; A's
// column 2-norms and b's largest entry (unless b is 0) within [2^-450, 2^450]; and A regular
// to working precision, its column-equilibrated reciprocal condition number at least
// max(m, n) * DBL_EPSILON. Outside it, or when working storage cannot be obtained, the result
// is false and x is untouched.
//
// Accuracy inside it, measured against LAPACK's dgelsd: with D the diagonal of A's column
// 2-norms, kappa the 2-norm condition number of A D^-1, x* the exact solution and r its
// residual,
//   ||D (x - x*)|| <= kSolveAccuracy * max(m, n) * n * DBL_EPSILON * g
//                     * (kappa * ||D x*|| + kappa^2 * ||r|| / ||A D^-1||),
// where g is 1 except for the LU path, where it is LU's growth factor max |u_ij| / max |a_ij|
// (modest in practice, at most 2^(n-1)). The second term only counts for least squares with a
// non-zero residual.
bool Solve(const YMatrix& a, const YVector& b, YVector& x);

// Solves A x[t] = b[t] for `count` right-hand sides, factoring A once; false, with every x[t]
// untouched, when any b[t] lies outside the domain.
bool Solve(const YMatrix& a, const YVector* b, YVector* x, int count);

// x[i] for lower triangular L (n = L.Cols()); no test for zero diagonal elements.
void ForwardSubstitution(const YMatrix& l, const double* b, double* x);

// x[i] for upper triangular U (n = U.Cols(), only the first n rows are read).
void BackSubstitution(const YMatrix& u, const double* b, double* x);

// A = L Lt from the upper triangle of square A. False on a pivot that is not positive or when
// L cannot be obtained.
bool CholeskyDecompose(const YMatrix& a, YMatrix& l);

// P A = L U with partial pivoting: L has a unit diagonal, perm[i] is the row of A that became
// row i. Zero pivot columns are left as they are. False only when storage cannot be obtained.
bool LUDecompose(const YMatrix& a, YMatrix& l, YMatrix& u, YIndexVector& perm);

}  // namespace MT
