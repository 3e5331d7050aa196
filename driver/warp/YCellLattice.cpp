#include "driver/warp/YCellLattice.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace MT {

namespace {

std::uint64_t BitsOf(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Identical to the bit: a deterministic map gives both the same image (NaNs and signed zeros
// included, which == would confuse).
bool BitIdentical(double a, double b) { return BitsOf(a) == BitsOf(b); }

// The distinct values among the kSide * starts.size() lattice coordinates start + l * step of
// each span: a position shares the previous one's value when the two are bit-identical.
// index[p] receives the distinct value of position p.
void FindDistinct(const std::vector<double>& starts, const std::vector<double>& steps,
                  std::vector<double>& distinct, std::vector<int>& index) {
    const int side = YCellLattice::kSide;
    index.resize(starts.size() * side);
    distinct.reserve(index.size());
    for (std::size_t j = 0; j < starts.size(); ++j)
        for (int l = 0; l < side; ++l) {
            const double value = starts[j] + l * steps[j];
            if (distinct.empty() || !BitIdentical(value, distinct.back()))
                distinct.push_back(value);
            index[j * side + l] = static_cast<int>(distinct.size()) - 1;
        }
    distinct.shrink_to_fit();
}

}  // namespace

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
    FindDistinct(m_columnStart, m_columnStep, m_distinctX, m_distinctColumn);
    FindDistinct(m_rowStart, m_rowStep, m_distinctY, m_distinctRowOffset);
    for (int& offset : m_distinctRowOffset)
        offset *= DistinctColumns();
}

void YCellLattice::FillDistinct(int first, int count, double* x, double* y) const {
    const int columns = DistinctColumns();
    int row = first / columns;
    int column = first - row * columns;
    for (int k = 0; k < count; ++k) {
        x[k] = m_distinctX[column];
        y[k] = m_distinctY[row];
        if (++column == columns)
            column = 0, ++row;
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
