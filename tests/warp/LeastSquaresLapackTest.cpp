#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

#include "driver/matrix/MTLeastSquares.h"
#include "driver/matrix/MTLeastSquaresStream.h"
#include "driver/matrix/MTMatrix.h"
#include "driver/matrix/MTSolve.h"
#include "driver/matrix/MTVector.h"

extern "C" void dgels_(const char* trans, const int* m, const int* n, const int* nrhs, double* a,
                       const int* lda, double* b, const int* ldb, double* work, const int* lwork,
                       int* info, std::size_t transLength);

namespace {

// Least squares through LAPACK (column-major copies of the row-major system): solution t in
// entries t * n .. t * n + n - 1.
std::vector<double> LapackSolve(const MT::YMatrix& a, const MT::YVector* b, int count) {
    const int m = a.Rows(), n = a.Cols(), nrhs = count;
    std::vector<double> columns(static_cast<std::size_t>(m) * n);
    for (int r = 0; r < m; ++r)
        for (int c = 0; c < n; ++c)
            columns[static_cast<std::size_t>(c) * m + r] = a(r, c);
    std::vector<double> rhs(static_cast<std::size_t>(m) * count);
    for (int t = 0; t < count; ++t)
        for (int r = 0; r < m; ++r)
            rhs[static_cast<std::size_t>(t) * m + r] = b[t][r];
    int info = 0, lwork = -1;
    double query = 0;
    dgels_("N", &m, &n, &nrhs, columns.data(), &m, rhs.data(), &m, &query, &lwork, &info, 1);
    lwork = static_cast<int>(query);
    std::vector<double> work(lwork);
    dgels_("N", &m, &n, &nrhs, columns.data(), &m, rhs.data(), &m, work.data(), &lwork, &info, 1);
    EXPECT_EQ(info, 0);
    std::vector<double> solutions(static_cast<std::size_t>(n) * count);
    for (int t = 0; t < count; ++t)
        for (int k = 0; k < n; ++k)
            solutions[static_cast<std::size_t>(t) * n + k] =
                rhs[static_cast<std::size_t>(t) * m + k];
    return solutions;
}

// Rows in one block of the wide stream for rows of `width` doubles.
constexpr int BlockRows(int width) {
    return MT::YLeastSquaresWideStream::kBlockBytes / (8 * width);
}

// Shapes of the fixed width (n + count up to 12) and wider, in place and block by block; the
// wide ones also end on and just past whole blocks of rows (rows of 24 and 32 doubles). With
// `graded`, column c is scaled by 10^(c % 5 - 2) on top of `scale`.
TEST(LeastSquares, MatchesLapackOnRandomTallSystems) {
    std::mt19937 random(20240611);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    const struct {
        int m, n, count;
        double scale;
        bool graded;
    } shapes[] = {
        {3, 1, 1, 1, false},
        {7, 6, 1, 1, false},
        {50, 3, 1, 1e3, false},
        {127, 10, 1, 1, false},
        {128, 10, 1, 1, false},
        {349, 11, 1, 1e2, false},
        {400, 10, 1, 1, false},
        {1600, 10, 1, 1e-4, false},
        {5000, 6, 1, 1, false},
        {2000, 10, 2, 1, true},
        {300, 12, 1, 1, false},
        {40, 13, 1, 1, false},
        {500, 13, 1, 1, true},
        {127, 21, 1, 1, false},
        {128, 21, 1, 1, false},
        {3 * BlockRows(24), 21, 1, 1e3, false},
        {3 * BlockRows(24) + 1, 21, 1, 1, true},
        {20000, 21, 3, 1, false},
        {100, 31, 1, 1, false},
        {4 * BlockRows(32), 31, 1, 1, false},
        {4 * BlockRows(32) + 1, 31, 1, 1e-4, true},
        {30000, 31, 1, 1, false},
        {2000, 31, 2, 1, true},
        {3000, 60, 1, 1, false},
    };
    for (const auto& shape : shapes) {
        MT::YMatrix a(shape.m, shape.n);
        std::vector<MT::YVector> b(shape.count, MT::YVector(shape.m));
        for (int r = 0; r < shape.m; ++r) {
            for (int c = 0; c < shape.n; ++c)
                a(r, c) = shape.scale * uniform(random) *
                          (shape.graded ? std::pow(10.0, c % 5 - 2) : 1.0);
            for (MT::YVector& rhs : b)
                rhs[r] = uniform(random) * 100.0;
        }
        std::vector<MT::YVector> x(shape.count);
        ASSERT_TRUE(MT::Solve(a, b.data(), x.data(), shape.count));
        const std::vector<double> expected = LapackSolve(a, b.data(), shape.count);
        for (int t = 0; t < shape.count; ++t) {
            ASSERT_EQ(x[t].Size(), shape.n);
            for (int k = 0; k < shape.n; ++k) {
                const double want = expected[static_cast<std::size_t>(t) * shape.n + k];
                EXPECT_NEAR(x[t][k], want, 1e-9 * std::fabs(want))
                    << shape.m << "x" << shape.n << " solution " << t << " coefficient " << k;
            }
        }
    }
}

// A system too wide for the fixed-width loops gives the same solutions from Solve and from
// SolveLeastSquaresInPlace at any row stride, and leaves an in-place system streamed as it was.
TEST(LeastSquares, WideSystemsAgreeAcrossEntries) {
    std::mt19937 random(99);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    const int m = 700, n = 21;
    MT::YMatrix a(m, n);
    MT::YVector b(m);
    for (int r = 0; r < m; ++r) {
        for (int c = 0; c < n; ++c)
            a(r, c) = uniform(random);
        b[r] = uniform(random);
    }
    MT::YVector x;
    ASSERT_TRUE(MT::Solve(a, b, x));
    for (const int stride : {n + 1, n + 5}) {
        MT::YMatrix system(m, stride);
        for (int r = 0; r < m; ++r)
            for (int c = 0; c < stride; ++c)
                system(r, c) = c < n ? a(r, c) : (c == n ? b[r] : 0.0);
        const MT::YMatrix before = system;
        std::vector<double> inPlace(n);
        ASSERT_TRUE(MT::SolveLeastSquaresInPlace(system, n, 1, inPlace.data()));
        for (int k = 0; k < n; ++k)
            EXPECT_EQ(inPlace[k], x[k]) << stride << " " << k;
        for (int r = 0; r < m; ++r)
            for (int c = 0; c < stride; ++c)
                ASSERT_EQ(system(r, c), before(r, c)) << r << " " << c;
    }
}

// The fixed-width loops on the widest vectors and on SSE2 pairs, in place and block by block:
// the same numbers to the bit.
// Wider systems (blocks of 24 and 32 doubles per row, 20 and 60 unknowns) likewise.
TEST(LeastSquares, VectorWidthsAgreeToTheBit) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    for (const int m : {36, 1000}) {
        for (const int n : {10, 7, 20, 30, 60}) {
            if (m < n)
                continue;
            const int width = std::max(n + 2, MT::kLeastSquaresFastWidth);
            MT::YMatrix system(m, width);
            for (int r = 0; r < m; ++r)
                for (int c = 0; c < width; ++c)
                    system(r, c) = c < n + 2 ? uniform(random) * 1e3 : 0.0;
            MT::YMatrix copy = system;
            std::vector<double> widest(2 * n), pairs(2 * n);
            ASSERT_TRUE(MT::SolveLeastSquaresInPlace(system, n, 2, widest.data()));
            ASSERT_TRUE(MT::SolveLeastSquaresInPlace(copy, n, 2, pairs.data(),
                                                     MT::YLeastSquaresLanes::kPairs));
            for (int k = 0; k < 2 * n; ++k)
                EXPECT_EQ(widest[k], pairs[k]) << m << " " << n << " " << k;
        }
    }
}

}  // namespace
