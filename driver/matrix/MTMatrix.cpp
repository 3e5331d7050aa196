/*
 * Manages the buffer behind a dense matrix. A capacity above 0 is what marks it as owned: Resize
 * sets it after a successful allocation, and Release deletes the buffer on that sign alone. Copies
 * allocate through Resize, while moves and assignments hand the pointer over through Steal, which
 * overwrites its target without freeing, so the assignments call Release first.
 */
#include "driver/matrix/MTMatrix.h"

#include <cstring>
#include <new>

namespace MT {

YMatrix::YMatrix(int rows, int cols) { Resize(rows, cols); }

YMatrix::YMatrix(double* data, int rows, int cols) : m_pData(data) {
    if (data != nullptr && rows > 0 && cols > 0) {
        m_nRows = rows;
        m_nCols = cols;
    }
}

YMatrix::YMatrix(const YMatrix& other) {
    if (!other.IsEmpty() && Resize(other.m_nRows, other.m_nCols))
        std::memcpy(m_pData, other.m_pData,
                    sizeof(double) * static_cast<std::size_t>(ElementCount()));
}

YMatrix::YMatrix(YMatrix&& other) noexcept { Steal(other); }

YMatrix& YMatrix::operator=(const YMatrix& other) {
    if (this != &other) {
        // Copying first keeps the source readable even if it is a view into this matrix's own
        // buffer. Assigning to a view drops it rather than writing through it.
        YMatrix copy(other);
        Release();
        Steal(copy);
    }
    return *this;
}

YMatrix& YMatrix::operator=(YMatrix&& other) noexcept {
    if (this != &other) {
        Release();
        Steal(other);
    }
    return *this;
}

YMatrix::~YMatrix() { Release(); }

bool YMatrix::Resize(int rows, int cols) {
    if (rows < 0 || cols < 0)
        return false;
    // In 64 bits, as 65536 x 65536 would not fit an int; the limit then keeps count within the
    // 32-bit capacity.
    const std::int64_t count = std::int64_t(rows) * cols;
    if (count >= kMaxElements)
        return false;
    if (!OwnsStorage() && m_nRows > 0 && m_nCols > 0) {
        if (count > ElementCount())
            return false;
    } else if (count > m_nCapacity) {
        Release();
        m_pData = new (std::nothrow) double[count];
        if (m_pData == nullptr)
            return false;
        m_nCapacity = static_cast<std::int32_t>(count);
    }
    m_nRows = rows;
    m_nCols = cols;
    return true;
}

void YMatrix::Fill(double value) {
    const std::int64_t count = ElementCount();
    for (std::int64_t i = 0; i < count; ++i)
        m_pData[i] = value;
}

void YMatrix::Release() {
    if (OwnsStorage())
        delete[] m_pData;
    m_pData = nullptr;
    m_nRows = 0;
    m_nCols = 0;
    m_nCapacity = 0;
}

void YMatrix::Steal(YMatrix& other) {
    m_pData = other.m_pData;
    m_nRows = other.m_nRows;
    m_nCols = other.m_nCols;
    m_nCapacity = other.m_nCapacity;
    other.m_pData = nullptr;
    other.m_nRows = 0;
    other.m_nCols = 0;
    other.m_nCapacity = 0;
}

}  // namespace MT
