#pragma once

#include "driver/matrix/MTCondition.h"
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

    // Solution t goes to x[t * n .. t * n + n - 1]. False, with x untouched, when there are
    // fewer rows than unknowns, the shape does not fit the fast width, or the rows lie outside
    // the domain of MTCondition.h (rank deficient to working precision, say).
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
    YRightHandSideRange m_RightHandSides;
    // R (kWidth rows), then the block of rows still to be folded.
    alignas(16) double m_Buffer[(kWidth + kBlockRows) * kWidth];
};

// Householder least squares over rows that arrive one at a time, for any number of unknowns n
// and right-hand sides count; the systems too wide for YLeastSquaresStream.
//
// Method: the row-blocked ("flat tree" TSQR) form of Householder QR (Golub & Van Loan, Matrix
// Computations, 4th ed., 5.2; Demmel, Grigori, Hoemmen & Langou, SIAM J. Sci. Comput. 34,
// 2012). Rows are written into a block of about 24 KB; when it is full it is folded into the
// n x Width() upper triangular factor R kept so far, R's rows holding the reflected right-hand
// sides from column n on. Reflection i of the stacked [R; block] has R's row i as its pivot row
// and moves only that row and the block (R's other rows are zero in column i); applying it to
// the block gathers the sums reflection i + 1 needs in the same pass. Each row is thus read
// from memory once and every pass of a fold runs in the L1 cache, so the cost per row does not
// depend on the number of rows.
//
// Accuracy: that of Householder QR, which is backward stable (the R found is exact for a system
// within a few m * n units of rounding of the given one, Higham, Accuracy and Stability of
// Numerical Algorithms, 2nd ed., ch. 19); the solutions agree with LAPACK's dgels to the
// conditioning of the system. Systems outside the domain of MTCondition.h are refused, as
// SolveLeastSquaresInPlace refuses them.
class YLeastSquaresWideStream {
public:
    // Bytes of one block of rows (at least 8 rows): with R it stays in the first-level cache
    // up to about 32 unknowns.
    static constexpr int kBlockBytes = 24576;

    YLeastSquaresWideStream(int n, int count,
                            YLeastSquaresLanes lanes = YLeastSquaresLanes::kWidest);
    ~YLeastSquaresWideStream();
    YLeastSquaresWideStream(const YLeastSquaresWideStream&) = delete;
    YLeastSquaresWideStream& operator=(const YLeastSquaresWideStream&) = delete;

    // False when n or count is negative or the working storage cannot be obtained; NextRow
    // then gives null and Solve fails.
    bool IsReady() const { return m_pStorage != nullptr; }

    // Doubles per row: n + count rounded up to whole vectors.
    int Width() const { return m_nWidth; }

    // The next equation to fill: columns 0..n-1 hold the row of A, columns n..n+count-1 the
    // right-hand sides; whatever is written beyond them is ignored.
    double* NextRow();
    int Rows() const { return m_nRows; }

    // Solution t goes to x[t * n .. t * n + n - 1]. False, with x untouched, when the stream
    // is not ready, has fewer rows than unknowns, or its rows lie outside the domain of
    // MTCondition.h.
    bool Solve(double* x);

private:
    // Folds the buffered rows into R.
    void Fold();

    int m_nUnknowns;
    int m_nCount;
    YLeastSquaresLanes m_eLanes;
    int m_nWidth = 0;
    int m_nBlockRows = 0;
    int m_nRows = 0;
    int m_nBuffered = 0;
    YRightHandSideRange m_RightHandSides;
    // R (m_nUnknowns rows), the block (m_nBlockRows rows), then two rows of working sums.
    double* m_pStorage = nullptr;
};

}  // namespace MT
