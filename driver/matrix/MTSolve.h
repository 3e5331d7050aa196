#pragma once

#include "driver/matrix/MTMatrix.h"
#include "driver/matrix/MTVector.h"

// Linear systems A x = b. `Solve` looks at the shape and exact structure of A and picks a
// method: Householder least squares for non-square systems, substitution for triangular ones,
// Cholesky for symmetric ones (LU when a pivot is not positive), LU with partial pivoting
// otherwise. Singular square systems are not reported: their zero pivots give non-finite
// entries in x.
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

// Solves A x = b. False, with x untouched, when A has fewer rows than columns, b has fewer than
// A.Rows() entries, or working storage cannot be obtained.
bool Solve(const YMatrix& a, const YVector& b, YVector& x);

// Solves A x[t] = b[t] for `count` right-hand sides, factoring A once.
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
