#include "driver/warp/YCellLattice.h"

#include <algorithm>

namespace MT {

YCellLattice::YCellLattice(double x0, double y0, double x1, double y1, int nx, int ny)
    : m_nCount(nx * ny * kSamplesPerCell),
      m_nColumns(nx),
      m_dInverseColumns(1.0 / nx),
      m_columnStart(nx),
      m_columnStep(nx),
      m_rowStart(ny),
      m_rowStep(ny) {
    const double stepX = (x1 - x0) / nx;
    const double stepY = (y1 - y0) / ny;
    // Each cell's lattice spans the cell as its own corners give it, not the nominal step.
    for (int j = 0; j < nx; ++j) {
        const double xs = x0 + j * stepX;
        m_columnStart[j] = xs;
        m_columnStep[j] = ((xs + stepX) - xs) / (kSide - 1);
    }
    for (int i = 0; i < ny; ++i) {
        const double ys = y0 + i * stepY;
        m_rowStart[i] = ys;
        m_rowStep[i] = ((ys + stepY) - ys) / (kSide - 1);
    }
}

void YCellLattice::Fill(int first, int count, double* x, double* y) const {
    // Cell by cell, finding each cell once.
    int k = 0;
    while (k < count) {
        const int i = first + k;
        const int cell = i / kSamplesPerCell;
        const int row = RowOf(cell);
        const int column = cell - row * m_nColumns;
        const int end = std::min(count, k + kSamplesPerCell - i % kSamplesPerCell);
        for (; k < end; ++k) {
            const int within = (first + k) % kSamplesPerCell;
            const int l = within % kSide;
            const int m = within / kSide;
            x[k] = m_columnStart[column] + l * m_columnStep[column];
            y[k] = m_rowStart[row] + m * m_rowStep[row];
        }
    }
}

}  // namespace MT
