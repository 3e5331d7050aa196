#include "driver/matrix/MTCondition.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace MT {

double ScaledNorm(const double* values, int n, std::int64_t stride) {
    double largest = 0.0;
    for (int i = 0; i < n; ++i) {
        const double v = std::fabs(values[i * stride]);
        if (!std::isfinite(v))
            return std::numeric_limits<double>::quiet_NaN();
        largest = std::max(largest, v);
    }
    if (largest == 0.0)
        return 0.0;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const double v = values[i * stride] / largest;
        sum += v * v;
    }
    return largest * std::sqrt(sum);
}

YRightHandSideRange::YRightHandSideRange(int count) : m_nCount(count > 0 ? count : 0) {
    if (m_nCount > kInline)
        m_Heap.assign(static_cast<std::size_t>(m_nCount), 0.0);
}

void YRightHandSideRange::Track(const double* rows, int m, std::int64_t rowStride,
                                int firstColumn) {
    double* largest = Largest();
    for (int t = 0; t < m_nCount; ++t) {
        const double* column = rows + firstColumn + t;
        double top = largest[t];
        // v * 0 is NaN exactly when v is not finite; the sum of them shows any such value.
        double probe = 0.0;
        for (int r = 0; r < m; ++r) {
            const double v = column[r * rowStride];
            top = std::max(top, std::fabs(v));
            probe += v * 0.0;
        }
        largest[t] = top;
        m_bNotFinite = m_bNotFinite || std::isnan(probe);
    }
}

bool YRightHandSideRange::InDomain() const {
    if (m_bNotFinite)
        return false;
    const double* largest = m_nCount > kInline ? m_Heap.data() : m_Inline;
    for (int t = 0; t < m_nCount; ++t)
        if (largest[t] != 0.0 && !(largest[t] >= kMinColumnNorm && largest[t] <= kMaxColumnNorm))
            return false;
    return true;
}

namespace {

// Sums of squares within these bounds lost nothing to underflow or overflow; the others are
// summed again with scaling.
constexpr double kSafeSquareSumMin = 0x1p-900;
constexpr double kSafeSquareSumMax = 0x1p900;

// ScaledNorm without its divisions where the plain sum of squares is safe: the columns of the
// factors the solvers accept always are.
double ColumnNorm(const double* values, int n, std::int64_t stride) {
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += values[i * stride] * values[i * stride];
    if (sum >= kSafeSquareSumMin && sum <= kSafeSquareSumMax)
        return std::sqrt(sum);
    return ScaledNorm(values, n, stride);
}

}  // namespace

double UpperReciprocalCondition(const double* r, int stride, int n) {
    if (n <= 0)
        return 1.0;
    // R^-1 whole, row by row from the bottom, each row a vector operation over the columns;
    // small factors (the warp's) keep it on the stack.
    constexpr int kOnStack = 16;
    const auto size = static_cast<std::size_t>(n);
    double stackStorage[kOnStack * kOnStack + 3 * kOnStack];
    std::vector<double> heap;
    double* storage = stackStorage;
    if (n > kOnStack) {
        heap.resize(size * size + 3 * size);
        storage = heap.data();
    }
    double* inverse = storage;  // row-major n x n, upper triangular
    double* norms = storage + size * size;
    double* inverseDiagonal = norms + n;
    double* columnSums = inverseDiagonal + n;
    const auto at = [&](int i, int j) { return r[static_cast<std::int64_t>(i) * stride + j]; };

    double normScaled = 0.0;  // ||R D^-1||_1
    for (int j = 0; j < n; ++j) {
        norms[j] = ColumnNorm(r + j, j + 1, stride);
        if (!(norms[j] >= kMinColumnNorm && norms[j] <= kMaxColumnNorm))
            return 0.0;
        double sum = 0.0;
        for (int i = 0; i <= j; ++i)
            sum += std::fabs(at(i, j));
        normScaled = std::max(normScaled, sum / norms[j]);
        inverseDiagonal[j] = 1.0 / at(j, j);
        columnSums[j] = 0.0;
    }
    // Row i of R^-1: (e_i - sum over k > i of r[i][k] * row k) / r[i][i], zero left of i.
    for (int i = n - 1; i >= 0; --i) {
        double* row = inverse + static_cast<std::size_t>(i) * size;
        for (int j = 0; j < n; ++j)
            row[j] = j == i ? 1.0 : 0.0;
        for (int k = i + 1; k < n; ++k) {
            const double factor = at(i, k);
            const double* below = inverse + static_cast<std::size_t>(k) * size;
            for (int j = k; j < n; ++j)
                row[j] -= factor * below[j];
        }
        for (int j = i; j < n; ++j) {
            row[j] *= inverseDiagonal[i];
            columnSums[j] += norms[i] * std::fabs(row[j]);  // D R^-1, column by column
        }
    }
    double normInverse = 0.0;  // ||D R^-1||_1
    for (int j = 0; j < n; ++j) {
        if (!std::isfinite(columnSums[j]))
            return 0.0;
        normInverse = std::max(normInverse, columnSums[j]);
    }
    const double product = normScaled * normInverse;
    return product > 0.0 && std::isfinite(product) ? 1.0 / product : 0.0;
}

bool AllFinite(const double* values, std::int64_t n) {
    for (std::int64_t i = 0; i < n; ++i)
        if (!std::isfinite(values[i]))
            return false;
    return true;
}

}  // namespace MT
