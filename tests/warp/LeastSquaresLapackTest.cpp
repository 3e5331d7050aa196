#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

// Entries of a system from a fixed integer sequence, exact in binary on every platform: integers
// below 2^20 scaled by powers of two, graded by column.
class YExactEntries {
public:
    double Next(int column) {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        const auto value =
            static_cast<double>(static_cast<std::int64_t>(m_state >> 44) - (1 << 19));
        return std::ldexp(value, -20 + 3 * (column % 4));
    }

private:
    std::uint64_t m_state = 12345;
};

// FNV-1a over the bits of the values.
std::uint64_t DigestOf(const std::vector<double>& values) {
    std::uint64_t digest = 14695981039346656037ULL;
    for (const double value : values) {
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        for (int b = 0; b < 64; b += 8) {
            digest ^= (bits >> b) & 0xff;
            digest *= 1099511628211ULL;
        }
    }
    return digest;
}

TEST(LeastSquares, SmallSystemsOfTheFastWidthStayTheSameToTheBit) {
    // Digests of the solutions of in-place systems of the fast width, recorded from a reference
    // build: the shapes a fit solves per cell (10 unknowns, two right-hand sides, tens of rows),
    // square ones, every unknown count up to the width, one and two right-hand sides, a
    // rank-deficient one, and tall ones that are streamed. Both vector widths give these.
    struct Case {
        int m, n, count;
        bool deficient;
        std::uint64_t solution;   // the solutions
        std::uint64_t reflected;  // the system as left, when not streamed
    };
    const Case cases[] = {
        {36, 10, 2, false, 0x25c4a06dc3cbcdc0, 0xee52247302a7f450},
        {10, 10, 2, false, 0x2dacfd55f3635f40, 0x1e0d2a6cf16e3189},
        {33, 10, 2, false, 0x19a55d1409234713, 0xc6c191bcd91c5199},
        {127, 10, 2, false, 0xc22a436d47ed4de9, 0xac1b77bb1c9be7c6},
        {20, 6, 2, false, 0x3aa5cd17757c9f5a, 0xb450a85115beadb5},
        {12, 4, 2, false, 0xd9cc9a57fa58aa76, 0xae3096b2b7e8eb53},
        {40, 3, 1, false, 0xfc792a6582a1bb18, 0x3ca9b2f9b70a0f35},
        {25, 2, 1, false, 0x04606d3c9ef13eeb, 0x738a53d2e3426971},
        {16, 11, 1, false, 0x12f14e0d521316a2, 0x0816ba66a089dc24},
        {13, 12, 0, false, 0xcbf29ce484222325, 0x6d25fae1ed62d8db},
        {30, 1, 2, false, 0xb42acc396ed9a5c3, 0x111891e76cc20224},
        {36, 10, 2, true, 0, 0xfb1870da2091b2ed},
        {200, 10, 2, false, 0xa448f363bad217ea, 0x0000000000000000},
        {1000, 6, 2, false, 0x2b97ecbf9029d617, 0x0000000000000000},
    };
    for (const Case& c : cases) {
        for (const auto lanes : {MT::YLeastSquaresLanes::kWidest, MT::YLeastSquaresLanes::kPairs}) {
            YExactEntries entries;
            MT::YMatrix system(c.m, MT::kLeastSquaresFastWidth);
            for (int r = 0; r < c.m; ++r)
                for (int col = 0; col < MT::kLeastSquaresFastWidth; ++col)
                    system(r, col) = col < c.n + c.count ? entries.Next(col) : 0.0;
            if (c.deficient)
                for (int r = 0; r < c.m; ++r)
                    system(r, 3) = 2.0 * system(r, 1);
            std::vector<double> x(static_cast<std::size_t>(c.n) * c.count);
            // The rank-deficient system is refused once reflected, its solutions untouched.
            ASSERT_EQ(MT::SolveLeastSquaresInPlace(system, c.n, c.count, x.data(), lanes),
                      !c.deficient);
            // The triangle and reflected right-hand sides too, where the system is left reflected.
            std::vector<double> left(system.Data(), system.Data() + system.ElementCount());
            if (!c.deficient) {
                EXPECT_EQ(DigestOf(x), c.solution) << c.m << " x " << c.n << " + " << c.count;
            }
            if (c.m < MT::kLeastSquaresStreamFrom) {
                EXPECT_EQ(DigestOf(left), c.reflected) << c.m << " x " << c.n << " + " << c.count;
            }
        }
    }
}

}  // namespace
