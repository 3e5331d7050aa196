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

YRightHandSideRange::YRightHandSideRange(int count)
    : m_Largest(static_cast<std::size_t>(count > 0 ? count : 0), 0.0) {}

void YRightHandSideRange::Track(const double* rows, int m, std::int64_t rowStride,
                                int firstColumn) {
    const int count = static_cast<int>(m_Largest.size());
    for (int r = 0; r < m; ++r) {
        const double* row = rows + r * rowStride + firstColumn;
        for (int t = 0; t < count; ++t) {
            const double v = std::fabs(row[t]);
            m_bNotFinite = m_bNotFinite || !std::isfinite(v);
            m_Largest[t] = std::max(m_Largest[t], v);
        }
    }
}

bool YRightHandSideRange::InDomain() const {
    if (m_bNotFinite)
        return false;
    for (const double largest : m_Largest)
        if (largest != 0.0 && !(largest >= kMinColumnNorm && largest <= kMaxColumnNorm))
            return false;
    return true;
}

double UpperReciprocalCondition(const double* r, int stride, int n) {
    if (n <= 0)
        return 1.0;
    // Small factors (the warp's) keep their working vectors on the stack.
    constexpr int kOnStack = 32;
    double stackNorms[kOnStack];
    double stackColumn[kOnStack];
    std::vector<double> heap;
    double* norms = stackNorms;
    double* z = stackColumn;
    if (n > kOnStack) {
        heap.resize(2 * static_cast<std::size_t>(n));
        norms = heap.data();
        z = heap.data() + n;
    }
    const auto at = [&](int i, int j) { return r[static_cast<std::int64_t>(i) * stride + j]; };

    double normScaled = 0.0;  // ||R D^-1||_1
    for (int j = 0; j < n; ++j) {
        norms[j] = ScaledNorm(r + j, j + 1, stride);
        if (!(norms[j] >= kMinColumnNorm && norms[j] <= kMaxColumnNorm))
            return 0.0;
        double sum = 0.0;
        for (int i = 0; i <= j; ++i)
            sum += std::fabs(at(i, j));
        normScaled = std::max(normScaled, sum / norms[j]);
    }
    // Column j of R^-1 is zero below row j: z[j] = 1 / r[j][j], then upwards.
    double normInverse = 0.0;  // ||D R^-1||_1
    for (int j = 0; j < n; ++j) {
        z[j] = 1.0 / at(j, j);
        double sum = norms[j] * std::fabs(z[j]);
        for (int i = j - 1; i >= 0; --i) {
            double s = 0.0;
            for (int k = i + 1; k <= j; ++k)
                s += at(i, k) * z[k];
            z[i] = -s / at(i, i);
            sum += norms[i] * std::fabs(z[i]);
        }
        if (!std::isfinite(sum))
            return 0.0;
        normInverse = std::max(normInverse, sum);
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
