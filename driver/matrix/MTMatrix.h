#pragma once

#include <cstdint>

namespace MT {

// A dense row-major matrix of doubles: element (r, c) is Data()[r * Cols() + c].
//
// Storage follows the same policy as the vectors: an owning matrix reallocates only when
// rows * cols exceeds its capacity (contents are neither kept nor cleared), a matrix built over
// the caller's storage has capacity 0 and can only be re-dimensioned within its current element
// count. Allocation failures leave the matrix empty instead of throwing.
class YMatrix {
public:
    // Exclusive upper bound on the number of elements of one matrix.
    static constexpr std::int64_t kMaxElements = std::int64_t(1) << 29;

    YMatrix() = default;
    // An owning rows x cols matrix (empty when it cannot be obtained).
    YMatrix(int rows, int cols);
    // A non-owning view of rows x cols elements at `data`.
    YMatrix(double* data, int rows, int cols);

    YMatrix(const YMatrix& other);
    YMatrix(YMatrix&& other) noexcept;
    YMatrix& operator=(const YMatrix& other);
    YMatrix& operator=(YMatrix&& other) noexcept;
    ~YMatrix();

    // Sets the dimensions; false when a dimension is negative, the element count reaches the
    // limit, storage cannot be allocated (the matrix is then empty) or a view would grow.
    bool Resize(int rows, int cols);

    // Sets every element to `value`.
    void Fill(double value);

    int Rows() const { return m_nRows; }
    int Cols() const { return m_nCols; }
    int Capacity() const { return m_nCapacity; }
    bool OwnsStorage() const { return m_nCapacity > 0; }
    bool IsEmpty() const { return m_nRows == 0 || m_nCols == 0; }
    std::int64_t ElementCount() const { return std::int64_t(m_nRows) * m_nCols; }

    double* Data() { return m_pData; }
    const double* Data() const { return m_pData; }
    double* Row(int r) { return m_pData + std::int64_t(r) * m_nCols; }
    const double* Row(int r) const { return m_pData + std::int64_t(r) * m_nCols; }
    double& operator()(int r, int c) { return m_pData[std::int64_t(r) * m_nCols + c]; }
    double operator()(int r, int c) const { return m_pData[std::int64_t(r) * m_nCols + c]; }

private:
    void Release();
    void Steal(YMatrix& other);

    double* m_pData = nullptr;
    std::int32_t m_nRows = 0;
    std::int32_t m_nCols = 0;
    std::int32_t m_nCapacity = 0;
};

}  // namespace MT
