#pragma once

#include "driver/matrix/MTLeastSquares.h"

namespace MT {

// Householder least squares over rows that arrive one at a time, for systems of the fast width
// (n unknowns and count right-hand sides, n + count <= kLeastSquaresFastWidth).
//
// Rows are written into a block that stays in the cache; when it is full it is folded into the
// n x (n + count) triangular factor R kept so far: the reflections of the stacked [R; block]
// are applied as they are formed, exactly as SolveLeastSquaresInPlace applies them to one tall
// system. The result is the Householder least-squares solution of all rows, to rounding, while
// memory stays at one block however many rows there are and no pass over the data leaves the
// cache.
class YLeastSquaresStream {
public:
    static constexpr int kWidth = kLeastSquaresFastWidth;
    // Rows per block: with R on top the block fills 12 KB.
    static constexpr int kBlockRows = 116;

    YLeastSquaresStream(int n, int count, YLeastSquaresLanes lanes = YLeastSquaresLanes::kWidest);
    YLeastSquaresStream(const YLeastSquaresStream&) = delete;
    YLeastSquaresStream& operator=(const YLeastSquaresStream&) = delete;

    // The next equation to fill, all kWidth entries: columns 0..n-1 hold the row of A, columns
    // n..n+count-1 the right-hand sides, the rest 0.
    double* NextRow();
    int Rows() const { return m_nRows; }

    // Solution t goes to x[t * n .. t * n + n - 1]. A column with nothing to eliminate leaves a
    // zero diagonal element that gives non-finite solutions. False when there are fewer rows
    // than unknowns or the shape does not fit the fast width.
    bool Solve(double* x);

private:
    bool HasValidShape() const {
        return m_nUnknowns >= 0 && m_nCount >= 0 && m_nUnknowns + m_nCount <= kWidth;
    }
    // Folds the buffered rows into R.
    void Fold();

    int m_nUnknowns;
    int m_nCount;
    YLeastSquaresLanes m_eLanes;
    int m_nRows;
    int m_nBuffered;
    // R (kWidth rows), then the block of rows still to be folded.
    alignas(16) double m_Buffer[(kWidth + kBlockRows) * kWidth];
};

}  // namespace MT
