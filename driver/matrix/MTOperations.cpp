/*
 * Computes matrix products, copies and norms with plain loops. New results are built in matrices
 * or vectors whose allocation can fail without an exception, leaving them empty, so the code
 * either compares their size with the one requested or loops over the result's own size, which is
 * then 0.
 */
#include "driver/matrix/MTOperations.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace MT {

void SetIdentity(YMatrix& a) {
    if (a.Rows() != a.Cols())
        return;
    a.Fill(0.0);
    for (int i = 0; i < a.Rows(); ++i)
        a(i, i) = 1.0;
}

void Transpose(YMatrix& a) {
    // The copy is needed because writes would overtake reads: a 2 x 3 matrix becomes 3 x 2, so
    // element (0, 1) moves from index 1 to index 2, where (0, 2) has not yet been read.
    YMatrix copy(a);
    if (copy.ElementCount() != a.ElementCount())
        return;
    a.Resize(copy.Cols(), copy.Rows());  // same element count: never reallocates
    for (int r = 0; r < copy.Rows(); ++r)
        for (int c = 0; c < copy.Cols(); ++c)
            a(c, r) = copy(r, c);
}

YMatrix Transposed(const YMatrix& a) {
    YMatrix t(a.Cols(), a.Rows());
    if (t.ElementCount() != a.ElementCount())
        return YMatrix();
    for (int r = 0; r < a.Rows(); ++r) {
        const double* row = a.Row(r);
        for (int c = 0; c < a.Cols(); ++c)
            t(c, r) = row[c];
    }
    return t;
}

YMatrix Multiply(const YMatrix& a, const YMatrix& b) {
    YMatrix p(a.Rows(), b.Cols());
    if (p.Rows() != a.Rows() || p.Cols() != b.Cols())
        return YMatrix();
    // Cleared before the shape test, since new storage is uninitialised and a mismatch returns it
    // as it is.
    p.Fill(0.0);
    if (a.Cols() != b.Rows())
        return p;
    for (int i = 0; i < a.Rows(); ++i)
        for (int j = 0; j < b.Cols(); ++j) {
            double sum = 0.0;
            for (int k = 0; k < a.Cols(); ++k)
                sum += a(i, k) * b(k, j);
            p(i, j) = sum;
        }
    return p;
}

YVector Multiply(const YMatrix& a, const YVector& x) {
    YVector p(a.Rows());
    if (p.Size() != a.Rows())
        return YVector();
    p.Fill(0.0);
    if (a.Cols() != x.Size())
        return p;
    for (int i = 0; i < a.Rows(); ++i) {
        const double* row = a.Row(i);
        double sum = 0.0;
        for (int k = 0; k < a.Cols(); ++k)
            sum += row[k] * x[k];
        p[i] = sum;
    }
    return p;
}

YMatrix Scale(const YMatrix& a, double s) {
    // If the copy fails, p has 0 elements and the loop below does nothing.
    YMatrix p(a);
    const std::int64_t count = p.ElementCount();
    double* data = p.Data();
    for (std::int64_t i = 0; i < count; ++i)
        data[i] *= s;
    return p;
}

YMatrix Subtract(const YMatrix& a, const YMatrix& b) {
    if (a.Rows() != b.Rows() || a.Cols() != b.Cols())
        return YMatrix();
    YMatrix p(a);
    const std::int64_t count = p.ElementCount();
    double* data = p.Data();
    const double* other = b.Data();
    for (std::int64_t i = 0; i < count; ++i)
        data[i] -= other[i];
    return p;
}

YMatrix Block(const YMatrix& a, int firstRow, int lastRow, int firstCol, int lastCol) {
    // Swap before clamping: with 4 rows, 5..1 becomes 1..5 and then 1..3, whereas clamping first
    // would let the 5 through.
    if (firstRow > lastRow)
        std::swap(firstRow, lastRow);
    if (firstCol > lastCol)
        std::swap(firstCol, lastCol);
    firstRow = std::max(firstRow, 0);
    firstCol = std::max(firstCol, 0);
    lastRow = std::min(lastRow, a.Rows() - 1);
    lastCol = std::min(lastCol, a.Cols() - 1);
    // Rows 6..8 of a 4-row matrix clamp to 6..3, which shows here as an empty range.
    if (firstRow > lastRow || firstCol > lastCol)
        return YMatrix();
    YMatrix b(lastRow - firstRow + 1, lastCol - firstCol + 1);
    for (int r = 0; r < b.Rows(); ++r)
        for (int c = 0; c < b.Cols(); ++c)
            b(r, c) = a(firstRow + r, firstCol + c);
    return b;
}

// The squares are not scaled, so a value above about 1.3e154 makes the result infinite; count 0
// gives 0 without reading values.
double Norm(const double* values, int count) {
    double sum = 0.0;
    for (int i = 0; i < count; ++i)
        sum += values[i] * values[i];
    return std::sqrt(sum);
}

double Norm(const YMatrix& a) {
    const std::int64_t count = a.ElementCount();
    const double* data = a.Data();
    double sum = 0.0;
    for (std::int64_t i = 0; i < count; ++i)
        sum += data[i] * data[i];
    return std::sqrt(sum);
}

}  // namespace MT
