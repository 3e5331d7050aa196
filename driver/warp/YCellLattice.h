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

    // Samples indices[0 .. count-1] into x[] and y[]; runs of samples of one cell (as a cell's
    // own samples are) find the cell once.
    void Points(const int* indices, int count, double* x, double* y) const {
        int cell = -1;
        double startX = 0.0, stepX = 0.0, startY = 0.0, stepY = 0.0;
        for (int k = 0; k < count; ++k) {
            const int i = indices[k];
            if (i / kSamplesPerCell != cell) {
                cell = i / kSamplesPerCell;
                const int row = RowOf(cell);
                const int column = cell - row * m_nColumns;
                startX = m_columnStart[column], stepX = m_columnStep[column];
                startY = m_rowStart[row], stepY = m_rowStep[row];
            }
            const int within = i % kSamplesPerCell;
            const int l = within % kSide;
            const int m = within / kSide;
            x[k] = startX + l * stepX;
            y[k] = startY + m * stepY;
        }
    }

    // Calls f(i, x, y) for every sample in order, with the coordinates Point gives; or
    // f(i, x, y, xIndex, yIndex) with the positions of x and y in the order ForEachCoordinate
    // gives them.
    template <typename F>
    void ForEach(F f) const {
        int i = 0;
        for (int row = 0; row < Rows(); ++row)
            for (int column = 0; column < m_nColumns; ++column)
                for (int k = 0; k < kSide; ++k) {
                    const double y = m_rowStart[row] + k * m_rowStep[row];
                    for (int l = 0; l < kSide; ++l, ++i) {
                        const double x = m_columnStart[column] + l * m_columnStep[column];
                        if constexpr (std::is_invocable_v<F, int, double, double>)
                            f(i, x, y);
                        else
                            f(i, x, y, column * kSide + l, row * kSide + k);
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
};

}  // namespace MT
