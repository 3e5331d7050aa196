#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

namespace MT {

// The samples of an inter-projection fit: a 4 x 4 lattice in each cell of an nx x ny grid over
// a rectangle, from the cell's lower-left corner to its upper-right one, so neighbouring cells
// repeat their shared edge. Sample i lies in cell i / 16 (row-major, rows along y) at lattice
// column i % 4 and row (i / 4) % 4.
//
// The coordinates are worked out from the index whenever they are asked for, always by the
// same operations, so the lattice need not be stored.
//
// Neighbouring cells' shared edges mostly have coordinates identical to the bit. The lattice's
// distinct points are the grid of its distinct x coordinates by its distinct y coordinates, where
// lattice positions next to each other along an axis share one coordinate when theirs are
// bit-identical; sample i is distinct point DistinctOf(i). A deterministic map of the samples
// then needs applying only to the distinct points.
class YCellLattice {
public:
    static constexpr int kSide = 4;
    static constexpr int kSamplesPerCell = kSide * kSide;

    // nx, ny >= 1 and 16 * nx * ny within int; the caller checks. Throws std::bad_alloc when
    // the per-row and per-column tables cannot be obtained.
    YCellLattice(double x0, double y0, double x1, double y1, int nx, int ny);

    int Count() const { return m_nCount; }
    int Columns() const { return m_nColumns; }
    int Rows() const { return static_cast<int>(m_rowStart.size()); }
    int DistinctColumns() const { return static_cast<int>(m_distinctX.size()); }
    int DistinctRows() const { return static_cast<int>(m_distinctY.size()); }
    // At most Count().
    int DistinctCount() const { return DistinctColumns() * DistinctRows(); }

    // The distinct point (row-major in the grid of distinct coordinates) that sample i is.
    int DistinctOf(int i) const {
        const int cell = i / kSamplesPerCell;
        const int within = i % kSamplesPerCell;
        const int row = RowOf(cell);
        const int column = cell - row * m_nColumns;
        return m_distinctRowOffset[row * kSide + within / kSide] +
               m_distinctColumn[column * kSide + within % kSide];
    }

    // Distinct points first .. first + count - 1 into x[0 ..] and y[0 ..]: the coordinates of the
    // samples that are these points, bit for bit.
    void FillDistinct(int first, int count, double* x, double* y) const;

    // Sample i.
    void Point(int i, double& x, double& y) const {
        const int cell = i / kSamplesPerCell;
        const int within = i % kSamplesPerCell;
        const int row = RowOf(cell);
        const int column = cell - row * m_nColumns;
        const int l = within % kSide;
        const int k = within / kSide;
        x = m_columnStart[column] + l * m_columnStep[column];
        y = m_rowStart[row] + k * m_rowStep[row];
    }

    // Samples indices[0 .. count-1] into x[] and y[], calling f(k, d) with the distinct point d
    // of each, k = 0 .. count-1; runs of samples of one cell (as a cell's own samples are) find
    // the cell once.
    template <typename F>
    void Points(const int* indices, int count, double* x, double* y, F f) const {
        int cell = -1;
        double startX = 0.0, stepX = 0.0, startY = 0.0, stepY = 0.0;
        const int* distinctColumn = nullptr;
        const int* distinctRowOffset = nullptr;
        for (int k = 0; k < count; ++k) {
            const int i = indices[k];
            if (i / kSamplesPerCell != cell) {
                cell = i / kSamplesPerCell;
                const int row = RowOf(cell);
                const int column = cell - row * m_nColumns;
                startX = m_columnStart[column], stepX = m_columnStep[column];
                startY = m_rowStart[row], stepY = m_rowStep[row];
                distinctColumn = &m_distinctColumn[column * kSide];
                distinctRowOffset = &m_distinctRowOffset[row * kSide];
            }
            const int within = i % kSamplesPerCell;
            const int l = within % kSide;
            const int m = within / kSide;
            x[k] = startX + l * stepX;
            y[k] = startY + m * stepY;
            f(k, distinctRowOffset[m] + distinctColumn[l]);
        }
    }

    // Calls f(i, x, y, d) for every sample i in order, with the coordinates Point gives and its
    // distinct point d; or f(i, x, y, d, xIndex, yIndex) with the positions of x and y in the
    // order ForEachCoordinate gives them.
    template <typename F>
    void ForEach(F f) const {
        int i = 0;
        for (int row = 0; row < Rows(); ++row)
            for (int column = 0; column < m_nColumns; ++column)
                for (int k = 0; k < kSide; ++k) {
                    const double y = m_rowStart[row] + k * m_rowStep[row];
                    const int rowOffset = m_distinctRowOffset[row * kSide + k];
                    for (int l = 0; l < kSide; ++l, ++i) {
                        const double x = m_columnStart[column] + l * m_columnStep[column];
                        const int d = rowOffset + m_distinctColumn[column * kSide + l];
                        if constexpr (std::is_invocable_v<F, int, double, double, int>)
                            f(i, x, y, d);
                        else
                            f(i, x, y, d, column * kSide + l, row * kSide + k);
                    }
                }
    }

    // Calls alongX(x) for the kSide * Columns() x coordinates of the samples, column by column,
    // then alongY(y) for their kSide * Rows() y coordinates, row by row.
    template <typename AlongX, typename AlongY>
    void ForEachCoordinate(AlongX alongX, AlongY alongY) const {
        for (int column = 0; column < m_nColumns; ++column)
            for (int l = 0; l < kSide; ++l)
                alongX(m_columnStart[column] + l * m_columnStep[column]);
        for (int row = 0; row < Rows(); ++row)
            for (int k = 0; k < kSide; ++k)
                alongY(m_rowStart[row] + k * m_rowStep[row]);
    }

    // Samples first .. first + count - 1 into x[0 ..] and y[0 ..].
    void Fill(int first, int count, double* x, double* y) const;

private:
    // cell / m_nColumns through the reciprocal, corrected to the exact quotient.
    int RowOf(int cell) const {
        int row = static_cast<int>(cell * m_dInverseColumns);
        if (row * m_nColumns > cell)
            --row;
        else if ((row + 1) * m_nColumns <= cell)
            ++row;
        return row;
    }

    int m_nCount;
    int m_nColumns;
    double m_dInverseColumns;
    // Per column of cells: its western edge and the lattice step across it; per row likewise.
    std::vector<double> m_columnStart;
    std::vector<double> m_columnStep;
    std::vector<double> m_rowStart;
    std::vector<double> m_rowStep;
    // The distinct coordinates along each axis, ascending by position.
    std::vector<double> m_distinctX;
    std::vector<double> m_distinctY;
    // Per x position (column * kSide + l): its distinct column; per y position: its distinct row
    // times DistinctColumns().
    std::vector<int> m_distinctColumn;
    std::vector<int> m_distinctRowOffset;
};

}  // namespace MT
