#pragma once

#include "driver/matrix/MTMatrix.h"

namespace MT {

// Householder least squares on an augmented system held in one row-major matrix, which may be
// overwritten.
//
// Row k of `system` is equation k: columns 0..n-1 hold the row of A, columns n..n+count-1 the
// right-hand sides, any further columns must be 0. Each reflection is applied to the remaining
// columns and the right-hand sides as soon as it is formed; the orthogonal factor is never
// stored, so memory stays at the size of the system and time grows with m * n^2. Solution t
// goes to x[t * n .. t * n + n - 1].
//
// One pass over the rows per reflection both applies it and gathers the sums the next one needs
// (the norm of its column and that column's products with the others), each accumulated in
// ascending row order. Tall systems (kLeastSquaresStreamFrom rows or more) of the fast width,
// and those wider than it, are read once instead, a block of rows at a time (the streams of
// MTLeastSquaresStream.h); the system is then left as it was. False, with x untouched, when
// m < n, count < 0, the system has too few columns, working storage cannot be obtained, or the
// system lies outside the domain of MTCondition.h (rank deficient to working precision, say);
// otherwise the solutions have the accuracy Solve states (MTSolve.h).
//
// Rows of the fast width (below) run on the widest vectors the processor offers; kPairs keeps
// them on SSE2 pairs, which gives the same numbers to the bit (the tests compare the two).
enum class YLeastSquaresLanes { kWidest, kPairs };
bool SolveLeastSquaresInPlace(YMatrix& system, int n, int count, double* x,
                              YLeastSquaresLanes lanes = YLeastSquaresLanes::kWidest);

// Row width at which SolveLeastSquaresInPlace runs its fixed-width loops; systems with
// n + count up to this are best laid out with exactly this many columns.
constexpr int kLeastSquaresFastWidth = 12;

// Systems of the fast width with this many rows or more are solved through a
// YLeastSquaresStream, one cache-sized block of rows at a time, and wider ones (n + count above
// the fast width) through a YLeastSquaresWideStream; smaller ones in place.
constexpr int kLeastSquaresStreamFrom = 128;

}  // namespace MT
