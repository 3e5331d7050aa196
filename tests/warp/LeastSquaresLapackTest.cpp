#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

#include "driver/matrix/MTLeastSquares.h"
#include "driver/matrix/MTMatrix.h"
#include "driver/matrix/MTSolve.h"
#include "driver/matrix/MTVector.h"

extern "C" void dgels_(const char* trans, const int* m, const int* n, const int* nrhs, double* a,
                       const int* lda, double* b, const int* ldb, double* work, const int* lwork,
                       int* info, std::size_t transLength);

namespace {

// Least squares through LAPACK (column-major copy of the row-major system).
std::vector<double> LapackSolve(const MT::YMatrix& a, const MT::YVector& b) {
    const int m = a.Rows(), n = a.Cols(), nrhs = 1;
    std::vector<double> columns(static_cast<std::size_t>(m) * n);
    for (int r = 0; r < m; ++r)
        for (int c = 0; c < n; ++c)
            columns[static_cast<std::size_t>(c) * m + r] = a(r, c);
    std::vector<double> rhs(b.Data(), b.Data() + m);
    int info = 0, lwork = -1;
    double query = 0;
    dgels_("N", &m, &n, &nrhs, columns.data(), &m, rhs.data(), &m, &query, &lwork, &info, 1);
    lwork = static_cast<int>(query);
    std::vector<double> work(lwork);
    dgels_("N", &m, &n, &nrhs, columns.data(), &m, rhs.data(), &m, work.data(), &lwork, &info, 1);
    EXPECT_EQ(info, 0);
    rhs.resize(n);
    return rhs;
}

TEST(LeastSquares, MatchesLapackOnRandomTallSystems) {
    std::mt19937 random(20240611);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    const struct {
        int m, n;
        double scale;
    } shapes[] = {{3, 1, 1},      {7, 6, 1},    {50, 3, 1e3},     {127, 10, 1}, {128, 10, 1},
                  {349, 11, 1e2}, {400, 10, 1}, {1600, 10, 1e-4}, {5000, 6, 1}};
    for (const auto& shape : shapes) {
        MT::YMatrix a(shape.m, shape.n);
        MT::YVector b(shape.m);
        for (int r = 0; r < shape.m; ++r) {
            for (int c = 0; c < shape.n; ++c)
                a(r, c) = shape.scale * uniform(random);
            b[r] = uniform(random) * 100.0;
        }
        MT::YVector x;
        ASSERT_TRUE(MT::Solve(a, b, x));
        const std::vector<double> expected = LapackSolve(a, b);
        ASSERT_EQ(x.Size(), shape.n);
        for (int k = 0; k < shape.n; ++k)
            EXPECT_NEAR(x[k], expected[k], 1e-9 * std::fabs(expected[k]))
                << shape.m << "x" << shape.n << " coefficient " << k;
    }
}

// The fixed-width loops on the widest vectors and on SSE2 pairs, in place and block by block:
// the same numbers to the bit.
TEST(LeastSquares, VectorWidthsAgreeToTheBit) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    for (const int m : {36, 1000}) {
        for (const int n : {10, 7}) {
            MT::YMatrix system(m, MT::kLeastSquaresFastWidth);
            for (int r = 0; r < m; ++r)
                for (int c = 0; c < MT::kLeastSquaresFastWidth; ++c)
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
