/*
 * Evaluates a point with the local polynomials of the grid cell it falls in, falling back to the
 * global ones in the base class, and manages the memory of that grid. The cell array is owned by
 * one warp at a time: copying allocates a new array, moving hands the pointer over. Filling in
 * cells from another warp overwrites the pointer without freeing it, so old cells have to be
 * released first.
 */
#include "driver/warp/YWarp2D.h"

#include <new>

namespace MT {

namespace {

// Upper bound on the cells of one grid: the count is kept in a 32-bit field.
constexpr std::int64_t kMaxCells = 0x7fffffff;

}  // namespace

YWarp2D::YWarp2D()
    : m_pCells(nullptr),
      m_nCellRows(0),
      m_nCellCols(0),
      m_nCellCapacity(0),
      m_dMinX(kUnboundedMin),
      m_dMinY(kUnboundedMin),
      m_dMaxX(kUnboundedMax),
      m_dMaxY(kUnboundedMax) {
    // Releases the cells too, so the initializer list must already have nulled m_pCells.
    YWarp2D::Reset();
}

YWarp2D::YWarp2D(const YWarp2D& other)
    : YWarpCoeff(other),
      m_pCells(nullptr),
      m_nCellRows(0),
      m_nCellCols(0),
      m_nCellCapacity(0),
      m_dMinX(other.m_dMinX),
      m_dMinY(other.m_dMinY),
      m_dMaxX(other.m_dMaxX),
      m_dMaxY(other.m_dMaxY) {
    CopyCellsFrom(other);
}

YWarp2D::YWarp2D(YWarp2D&& other) noexcept
    : YWarpCoeff(other),
      m_pCells(nullptr),
      m_nCellRows(0),
      m_nCellCols(0),
      m_nCellCapacity(0),
      m_dMinX(other.m_dMinX),
      m_dMinY(other.m_dMinY),
      m_dMaxX(other.m_dMaxX),
      m_dMaxY(other.m_dMaxY) {
    StealCells(other);
}

YWarp2D& YWarp2D::operator=(const YWarp2D& other) {
    // Self-assignment would otherwise free the cells before they could be copied.
    if (this != &other) {
        AssignAllButCells(other);
        CopyCellsFrom(other);
    }
    return *this;
}

YWarp2D& YWarp2D::operator=(YWarp2D&& other) noexcept {
    if (this != &other) {
        AssignAllButCells(other);
        StealCells(other);
    }
    return *this;
}

YWarp2D::~YWarp2D() { ReleaseCells(); }

void YWarp2D::AssignAllButCells(const YWarp2D& other) {
    YWarpCoeff::operator=(other);
    m_dMinX = other.m_dMinX;
    m_dMinY = other.m_dMinY;
    m_dMaxX = other.m_dMaxX;
    m_dMaxY = other.m_dMaxY;
    // Leaves m_pCells null, as CopyCellsFrom and StealCells need; the former returns without
    // touching it when other has no cells.
    ReleaseCells();
}

void YWarp2D::Reset() {
    YWarpCoeff::Reset();
    ReleaseCells();
    m_dMinX = kUnboundedMin;
    m_dMinY = kUnboundedMin;
    m_dMaxX = kUnboundedMax;
    m_dMaxY = kUnboundedMax;
}

bool YWarp2D::Evaluate(double& x, double& y) const {
    const std::int64_t cell = CellOf(x, y);
    // A failed cell evaluation leaves x and y unchanged, so the global polynomials still see the
    // original point. An identity cell counts as success and stops the fallback.
    if (cell >= 0 && m_pCells[cell].EvaluatePolynomials(x, y))
        return true;
    return EvaluatePolynomials(x, y);
}

std::int64_t YWarp2D::CellOf(double x, double y) const {
    if (!HasCells())
        return -1;
    // With a box from 0 to 10 and 4 columns the cell size is 2.5: x = 6 gives 2.4, hence column 2,
    // and x = 10 gives 4, limited to column 3. In row 1, column 2 is cell 1 * 4 + 2 = 6.
    const int col = CellIndex(x, m_dMinX, CellSize(m_dMinX, m_dMaxX, m_nCellCols), m_nCellCols);
    const int row = CellIndex(y, m_dMinY, CellSize(m_dMinY, m_dMaxY, m_nCellRows), m_nCellRows);
    return std::int64_t(row) * m_nCellCols + col;
}

bool YWarp2D::IsEmpty() const {
    if (!YWarpCoeff::IsEmpty())
        return false;
    if (m_pCells == nullptr)
        return true;
    const std::int64_t count = std::int64_t(m_nCellRows) * m_nCellCols;
    for (std::int64_t i = 0; i < count; ++i)
        if (m_pCells[i].m_nType > kIdentity)
            return false;
    return true;
}

bool YWarp2D::CreateCells(int rows, int cols, double minX, double minY, double maxX, double maxY) {
    ReleaseCells();
    // Widened before multiplying: 65536 x 65536 would overflow an int, but here gives 2^32 and is
    // refused. Each factor is checked as well, since two negative ones have a positive product.
    const std::int64_t count = std::int64_t(rows) * cols;
    if (rows <= 0 || cols <= 0 || count > kMaxCells)
        return false;
    m_pCells = new (std::nothrow) YWarpCoeff[count];
    if (m_pCells == nullptr)
        return false;
    m_nCellRows = rows;
    m_nCellCols = cols;
    m_nCellCapacity = static_cast<std::int32_t>(count);
    m_dMinX = minX;
    m_dMinY = minY;
    m_dMaxX = maxX;
    m_dMaxY = maxY;
    return true;
}

void YWarp2D::ReleaseCells() {
    delete[] m_pCells;
    m_pCells = nullptr;
    m_nCellRows = 0;
    m_nCellCols = 0;
    m_nCellCapacity = 0;
}

void YWarp2D::CopyCellsFrom(const YWarp2D& other) {
    if (!other.HasCells())
        return;
    const std::int64_t count = std::int64_t(other.m_nCellRows) * other.m_nCellCols;
    m_pCells = new (std::nothrow) YWarpCoeff[count];
    if (m_pCells == nullptr)
        return;
    // The counts are set only after the allocation succeeded, so a failed copy keeps zero counts
    // and evaluates globally.
    for (std::int64_t i = 0; i < count; ++i)
        m_pCells[i] = other.m_pCells[i];
    m_nCellRows = other.m_nCellRows;
    m_nCellCols = other.m_nCellCols;
    m_nCellCapacity = static_cast<std::int32_t>(count);
}

void YWarp2D::StealCells(YWarp2D& other) {
    m_pCells = other.m_pCells;
    m_nCellRows = other.m_nCellRows;
    m_nCellCols = other.m_nCellCols;
    m_nCellCapacity = other.m_nCellCapacity;
    // Ownership has passed on, so other's destructor must find null. It keeps its global fit and
    // box.
    other.m_pCells = nullptr;
    other.m_nCellRows = 0;
    other.m_nCellCols = 0;
    other.m_nCellCapacity = 0;
}

}  // namespace MT
