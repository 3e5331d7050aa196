#include "driver/geodesy/MTLeastSquares.h"

#include <cmath>
#include <cstddef>
#include <new>
#include <vector>

namespace MT {

namespace {

// The passes below run over the rows of a row-major matrix `stride` doubles wide. Rows of the
// fast width are handled as pairs of doubles in vector registers (GCC vector extensions; the
// compiler falls back to scalar code where the target has no vector unit), any other width by
// plain loops. Every sum still runs over the rows in ascending order.
using YPair = double __attribute__((vector_size(16), aligned(8), may_alias));
constexpr int kPairs = kLeastSquaresFastWidth / 2;

// The pairs kFirst..kPairs-1 of a row of the fast width. Columns before those of pair kFirst
// are finished (they take no further part), so each reflection skips them.
template <int kFirst>
struct YWideRow {
    YPair p[kPairs];

    static YWideRow Load(const double* row) {
        YWideRow r;
#pragma GCC unroll 8
        for (int q = kFirst; q < kPairs; ++q) r.p[q] = *reinterpret_cast<const YPair*>(row + 2 * q);
        return r;
    }
    void Store(double* row) const {
#pragma GCC unroll 8
        for (int q = kFirst; q < kPairs; ++q) *reinterpret_cast<YPair*>(row + 2 * q) = p[q];
    }
    static YWideRow Zero() {
        YWideRow r;
#pragma GCC unroll 8
        for (int q = 0; q < kPairs; ++q) r.p[q] = YPair{0.0, 0.0};
        return r;
    }
    // this += s * other
    void AddScaled(double s, const YWideRow& other) {
        const YPair sp = {s, s};
#pragma GCC unroll 8
        for (int q = kFirst; q < kPairs; ++q) p[q] += sp * other.p[q];
    }
    // this -= s * other
    void SubtractScaled(double s, const YWideRow& other) {
        const YPair sp = {s, s};
#pragma GCC unroll 8
        for (int q = kFirst; q < kPairs; ++q) p[q] -= sp * other.p[q];
    }
    // All pairs, those before kFirst as 0.
    void StoreAll(double* row) const {
        for (int q = 0; q < kPairs; ++q) {
            const YPair value = q < kFirst ? YPair{0.0, 0.0} : p[q];
            *reinterpret_cast<YPair*>(row + 2 * q) = value;
        }
    }
};

// The sums a reflection of column c needs, over rows c..m-1: the square of the column's norm
// (rows c and below) and its products with every column (rows below c only).
void ColumnSums(const double* a, int m, int stride, int c, double& norm2, double* gram) {
    double sum = 0.0;
    if (stride == kLeastSquaresFastWidth) {
        YWideRow<0> acc = YWideRow<0>::Zero();
        for (int k = c; k < m; ++k) {
            const double* row = a + static_cast<std::ptrdiff_t>(k) * stride;
            sum += row[c] * row[c];
            if (k > c) acc.AddScaled(row[c], YWideRow<0>::Load(row));
        }
        acc.StoreAll(gram);
    } else {
        for (int j = 0; j < stride; ++j) gram[j] = 0.0;
        for (int k = c; k < m; ++k) {
            const double* row = a + static_cast<std::ptrdiff_t>(k) * stride;
            sum += row[c] * row[c];
            if (k > c)
                for (int j = 0; j < stride; ++j) gram[j] += row[c] * row[j];
        }
    }
    norm2 = sum;
}

// The parameters of one reflection pass: the reflection of column i (v[i] = 1 and
// v[k] = a[k][i] / divisor below, w its products with the columns), and the column `next`
// whose sums the same pass gathers when gather is set.
struct YReflection {
    int i;
    double beta;
    double divisor;
    const double* w;
    int next;
    bool gather;
};

// ReflectRows for the fast width, starting at pair kFirst.
template <int kFirst>
double ReflectWideRows(double* a, int m, const YReflection& r, double* gram) {
    double sum = 0.0;
    const YWideRow<kFirst> wr = YWideRow<kFirst>::Load(r.w);
    YWideRow<kFirst> acc = YWideRow<kFirst>::Zero();
    for (int k = r.i + 1; k < m; ++k) {
        double* row = a + static_cast<std::ptrdiff_t>(k) * kLeastSquaresFastWidth;
        YWideRow<kFirst> values = YWideRow<kFirst>::Load(row);
        values.SubtractScaled(r.beta * (row[r.i] / r.divisor), wr);
        values.Store(row);
        if (!r.gather) continue;
        const double s = row[r.next];
        sum += s * s;
        if (k > r.next) acc.AddScaled(s, values);
    }
    acc.StoreAll(gram);
    return sum;
}

// Applies a reflection to rows i+1..m-1 and, when asked, gathers the sums of column `next`
// (its norm squared into norm2, its products into gram) from the reflected rows.
void ReflectRows(double* a, int m, int stride, const YReflection& r, double& norm2,
                 double* gram) {
    if (stride == kLeastSquaresFastWidth) {
        // Pairs before the one holding column i + 1 only hold finished columns.
        switch ((r.i + 1) / 2) {
        case 0: norm2 = ReflectWideRows<0>(a, m, r, gram); return;
        case 1: norm2 = ReflectWideRows<1>(a, m, r, gram); return;
        case 2: norm2 = ReflectWideRows<2>(a, m, r, gram); return;
        case 3: norm2 = ReflectWideRows<3>(a, m, r, gram); return;
        case 4: norm2 = ReflectWideRows<4>(a, m, r, gram); return;
        default: norm2 = ReflectWideRows<5>(a, m, r, gram); return;
        }
    }
    double sum = 0.0;
    for (int j = 0; j < stride; ++j) gram[j] = 0.0;
    for (int k = r.i + 1; k < m; ++k) {
        double* row = a + static_cast<std::ptrdiff_t>(k) * stride;
        const double scale = r.beta * (row[r.i] / r.divisor);
        for (int j = 0; j < stride; ++j) row[j] -= scale * r.w[j];
        if (!r.gather) continue;
        const double s = row[r.next];
        sum += s * s;
        if (k > r.next)
            for (int j = 0; j < stride; ++j) gram[j] += s * row[j];
    }
    norm2 = sum;
}

// Reduces columns 0..n-1 to upper triangular form, applying every reflection to all columns.
void Triangulate(double* a, int m, int stride, int n, double* gram, double* w) {
    double norm2 = 0.0;
    if (n > 0) ColumnSums(a, m, stride, 0, norm2, gram);

    for (int i = 0; i < n; ++i) {
        const int next = i + 1;
        const double h = std::sqrt(norm2);
        if (h <= 0.0) {  // nothing left to eliminate in this column
            if (next < n) ColumnSums(a, m, stride, next, norm2, gram);
            continue;
        }
        double* pivotRow = a + static_cast<std::ptrdiff_t>(i) * stride;
        const double lead = pivotRow[i];
        const double divisor = lead >= 0.0 ? h + lead : lead - h;
        const double beta = (h + std::fabs(lead)) / h;

        // The reflection vector is v = (1, a[i+1][i] / divisor, ...), so its product with column
        // j is a[i][j] plus the gathered sum over the rows below, divided once. Columns up to i
        // get 0 and so are left as they are.
        for (int j = 0; j < stride; ++j) w[j] = j > i ? pivotRow[j] + gram[j] / divisor : 0.0;
        for (int j = 0; j < stride; ++j) pivotRow[j] -= beta * w[j];
        pivotRow[i] = lead >= 0.0 ? -h : h;  // the reflected column: only R(i, i) is read later

        ReflectRows(a, m, stride, YReflection{i, beta, divisor, w, next, next < n}, norm2, gram);
    }
}

// x[t * n + i] from R (the upper triangle of columns 0..n-1) and the reflected right-hand sides.
void BackSubstitute(const double* a, int stride, int n, int count, double* x) {
    for (int t = 0; t < count; ++t) {
        double* solution = x + static_cast<std::ptrdiff_t>(t) * n;
        for (int i = n - 1; i >= 0; --i) {
            const double* row = a + static_cast<std::ptrdiff_t>(i) * stride;
            double sum = 0.0;
            for (int k = i + 1; k < n; ++k) sum += row[k] * solution[k];
            solution[i] = (row[n + t] - sum) / row[i];
        }
    }
}

}  // namespace

bool SolveLeastSquaresInPlace(YMatrix& system, int n, int count, double* x) {
    const int m = system.Rows();
    const int stride = system.Cols();
    if (n < 0 || count < 0 || m < n || stride < n + count) return false;
    double* a = system.Data();

    if (stride == kLeastSquaresFastWidth) {
        double gram[kLeastSquaresFastWidth];
        double w[kLeastSquaresFastWidth];
        Triangulate(a, m, stride, n, gram, w);
    } else {
        std::vector<double> gram;
        std::vector<double> w;
        try {
            gram.resize(stride);
            w.resize(stride);
        } catch (const std::bad_alloc&) {
            return false;
        }
        Triangulate(a, m, stride, n, gram.data(), w.data());
    }
    BackSubstitute(a, stride, n, count, x);
    return true;
}

}  // namespace MT
