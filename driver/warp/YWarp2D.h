#pragma once

#include <cstdint>

#include "driver/warp/YWarpCoeff.h"
#include "runtime/YExport.h"

namespace MT {

// A global polynomial warp (the YWarpCoeff base) refined by a grid of local warps over a box.
//
// The grid divides the box into m_nCellRows x m_nCellCols equal cells, stored row-major (rows
// along y). A point is evaluated with the cell that contains it, points outside the box with
// the nearest edge cell, and with the global polynomials wherever the cell has no fit.
class YRD_EXPORT YWarp2D : public YWarpCoeff {
public:
    // The box after a reset: the whole plane.
    static constexpr double kUnboundedMin = -1.7e308;
    static constexpr double kUnboundedMax = 1.7e308;

    YWarp2D();
    // Copies the global fit, the box and the whole cell grid (without cells when the copy
    // cannot be obtained).
    YWarp2D(const YWarp2D& other);
    YWarp2D(YWarp2D&& other) noexcept;
    YWarp2D& operator=(const YWarp2D& other);
    YWarp2D& operator=(YWarp2D&& other) noexcept;
    ~YWarp2D() override;

    // Unfitted global part, no cells, unbounded box.
    void Reset() override;
    bool Evaluate(double& x, double& y) const override;
    // True when neither the global part nor any cell holds a fit.
    bool IsEmpty() const override;

    // Replaces the cells by a new grid of rows x cols unfitted cells over the given box; false,
    // leaving no cells, when the grid cannot be obtained.
    bool CreateCells(int rows, int cols, double minX, double minY, double maxX, double maxY);
    YWarpCoeff* Cell(int row, int col) { return &m_pCells[std::int64_t(row) * m_nCellCols + col]; }
    const YWarpCoeff* Cell(int row, int col) const {
        return &m_pCells[std::int64_t(row) * m_nCellCols + col];
    }
    bool HasCells() const { return m_pCells != nullptr && m_nCellRows > 0 && m_nCellCols > 0; }
    // Index into m_pCells of the cell Evaluate takes for (x, y), -1 when there are no cells.
    std::int64_t CellOf(double x, double y) const;

    // CellOf for many points of a warp with cells, the cell sizes worked out once.
    class YCellFinder {
    public:
        explicit YCellFinder(const YWarp2D& w)
            : m_dMinX(w.m_dMinX),
              m_dMinY(w.m_dMinY),
              m_dWidth(CellSize(w.m_dMinX, w.m_dMaxX, w.m_nCellCols)),
              m_dHeight(CellSize(w.m_dMinY, w.m_dMaxY, w.m_nCellRows)),
              m_nCols(w.m_nCellCols),
              m_nRows(w.m_nCellRows) {}
        std::int64_t CellOf(double x, double y) const { return CellAt(ColumnOf(x), RowOf(y)); }
        int ColumnOf(double x) const { return CellIndex(x, m_dMinX, m_dWidth, m_nCols); }
        int RowOf(double y) const { return CellIndex(y, m_dMinY, m_dHeight, m_nRows); }
        std::int64_t CellAt(int col, int row) const { return std::int64_t(row) * m_nCols + col; }

    private:
        double m_dMinX;
        double m_dMinY;
        double m_dWidth;
        double m_dHeight;
        int m_nCols;
        int m_nRows;
    };

    YWarpCoeff* m_pCells;
    std::int32_t m_nCellRows;
    std::int32_t m_nCellCols;
    std::int32_t m_nCellCapacity;
    double m_dMinX;
    double m_dMinY;
    double m_dMaxX;
    double m_dMaxY;

private:
    // Takes the global polynomials and the box of other and drops this warp's cells.
    void AssignAllButCells(const YWarp2D& other);
    void ReleaseCells();
    void CopyCellsFrom(const YWarp2D& other);
    void StealCells(YWarp2D& other);
    // The size of the cells along one axis.
    static double CellSize(double min, double max, int count) { return (max - min) / count; }
    // The cell index along one axis: trunc((v - min) / size), limited to 0 .. count - 1 (also
    // for a box of zero width and for NaN).
    static int CellIndex(double v, double min, double size, int count) {
        const double index = (v - min) / size;
        if (!(index >= 1.0))
            return 0;  // negative, NaN, or within the first cell
        if (index >= count)
            return count - 1;
        return static_cast<int>(index);
    }
};

}  // namespace MT
