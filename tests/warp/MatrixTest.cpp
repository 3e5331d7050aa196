/*
 * Pins down the contract of a small dense matrix library: when storage may grow, what mismatched
 * or out-of-range arguments return, and which linear systems the solver accepts. Two helpers turn
 * literal lists into row-major matrices and vectors, which the tests pass to the library and
 * compare with values worked out by hand. The solver tests follow the path from choosing a method
 * by structure, through the Cholesky and LU factors, to the solution and the refusals. Tests share
 * no state, so they can run in any order. ASSERT is used where later lines would index a result of
 * the wrong size.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "driver/matrix/MTMatrix.h"
#include "driver/matrix/MTOperations.h"
#include "driver/matrix/MTSolve.h"
#include "driver/matrix/MTVector.h"

namespace {

using MT::YIndexVector;
using MT::YMatrix;
using MT::YSolveMethod;
using MT::YVector;

// Element (r, c) comes from values[r * cols + c]. The list must hold at least rows * cols entries,
// because the loop indexes it unchecked.
YMatrix MakeMatrix(int rows, int cols, std::vector<double> values) {
    YMatrix a(rows, cols);
    for (int i = 0; i < rows * cols; ++i)
        a.Data()[i] = values[i];
    return a;
}

YVector MakeVector(std::vector<double> values) {
    YVector v(static_cast<int>(values.size()));
    for (int i = 0; i < v.Size(); ++i)
        v[i] = values[i];
    return v;
}

TEST(MatrixStorage, OwningMatrixReallocatesOnlyToGrow) {
    YMatrix a;
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(a.Capacity(), 0);
    ASSERT_TRUE(a.Resize(3, 4));
    EXPECT_EQ(a.Capacity(), 12);
    const double* storage = a.Data();
    // 2 x 5 needs 10 elements and 12 are allocated, so the block and the reported capacity both
    // stay. 4 x 4 below needs 16 and forces a new block of exactly that size, with no spare room.
    ASSERT_TRUE(a.Resize(2, 5));
    EXPECT_EQ(a.Data(), storage);
    EXPECT_EQ(a.Capacity(), 12);
    ASSERT_TRUE(a.Resize(4, 4));
    EXPECT_EQ(a.Capacity(), 16);
    EXPECT_EQ(a.Rows(), 4);
    EXPECT_EQ(a.Cols(), 4);
}

TEST(MatrixStorage, ViewMayShrinkButNotGrow) {
    double storage[6] = {1, 2, 3, 4, 5, 6};
    YMatrix view(storage, 2, 3);
    EXPECT_FALSE(view.OwnsStorage());
    EXPECT_DOUBLE_EQ(view(1, 2), 6.0);
    // Reshaping a view is allowed while the element count fits the borrowed buffer: 3 x 2 needs
    // the same 6. The 2 x 4 request needs 8 and fails, leaving the shape at 3 x 2.
    EXPECT_TRUE(view.Resize(3, 2));
    EXPECT_EQ(view.Data(), storage);
    EXPECT_FALSE(view.Resize(2, 4));
    EXPECT_EQ(view.Rows(), 3);

    YMatrix copy(view);  // a copy owns its storage
    EXPECT_TRUE(copy.OwnsStorage());
    EXPECT_NE(copy.Data(), storage);
    // Row 2, column 1 of the 3 x 2 shape is offset 2 * 2 + 1 = 5, the last of the six values, so
    // the copy took the reshaped view and not the original 2 x 3 one.
    EXPECT_DOUBLE_EQ(copy(2, 1), 6.0);

    YVector vectorView(storage, 6);
    EXPECT_TRUE(vectorView.Resize(4));
    // The buffer has room for 6, but after shrinking to 4 the view refuses 5: a vector view cannot
    // win back length it gave up.
    EXPECT_FALSE(vectorView.Resize(5));
    EXPECT_EQ(vectorView.Data(), storage);
}

TEST(MatrixStorage, ElementLimitsAndBadDimensionsFail) {
    YMatrix a(2, 2);
    EXPECT_FALSE(a.Resize(1 << 15, 1 << 14));  // exactly 2^29 elements
    // The product is 2^40, whose low 32 bits are all zero. A count computed in 32 bits would look
    // like an empty matrix and be accepted.
    EXPECT_FALSE(a.Resize(1 << 20, 1 << 20));  // would overflow 32 bits
    EXPECT_FALSE(a.Resize(-1, 3));
    YVector v;
    EXPECT_FALSE(v.Resize(1 << 29));
    EXPECT_FALSE(v.Resize(-2));
    YIndexVector index;
    EXPECT_FALSE(index.Resize(1 << 30));
    EXPECT_TRUE(index.Resize(5));
}

TEST(MatrixOperations, ProductsTransposeAndNorm) {
    const YMatrix a = MakeMatrix(2, 3, {1, 2, 3, 4, 5, 6});
    const YMatrix b = MakeMatrix(3, 2, {7, 8, 9, 10, 11, 12});
    const YMatrix p = MT::Multiply(a, b);
    ASSERT_EQ(p.Rows(), 2);
    ASSERT_EQ(p.Cols(), 2);
    EXPECT_DOUBLE_EQ(p(0, 0), 58);
    EXPECT_DOUBLE_EQ(p(0, 1), 64);
    EXPECT_DOUBLE_EQ(p(1, 0), 139);
    EXPECT_DOUBLE_EQ(p(1, 1), 154);

    const YVector ax = MT::Multiply(a, MakeVector({1, 0, -1}));
    ASSERT_EQ(ax.Size(), 2);
    EXPECT_DOUBLE_EQ(ax[0], -2);
    EXPECT_DOUBLE_EQ(ax[1], -2);

    // A product whose inner dimensions disagree still returns a 2 x 3 matrix here, so callers
    // cannot detect the mismatch with IsEmpty. Subtract, further down, does return an empty matrix
    // for unequal shapes.
    const YMatrix mismatched = MT::Multiply(a, a);
    EXPECT_EQ(mismatched.Rows(), 2);
    EXPECT_EQ(mismatched.Cols(), 3);

    YMatrix t = a;
    MT::Transpose(t);
    ASSERT_EQ(t.Rows(), 3);
    EXPECT_DOUBLE_EQ(t(2, 1), 6);
    EXPECT_DOUBLE_EQ(t(0, 1), 4);
    const YMatrix back = MT::Transposed(t);
    // The norm is exactly 0 only if no element changed, so one comparison checks the whole round
    // trip through both transpose functions.
    EXPECT_DOUBLE_EQ(MT::Norm(MT::Subtract(back, a)), 0.0);
    EXPECT_TRUE(MT::Subtract(a, b).IsEmpty());

    EXPECT_DOUBLE_EQ(MT::Norm(MakeMatrix(1, 2, {3, 4})), 5.0);
    EXPECT_DOUBLE_EQ(MT::Scale(a, -2)(1, 2), -12);

    YMatrix square(2, 2);
    MT::SetIdentity(square);
    EXPECT_DOUBLE_EQ(square(0, 0), 1);
    EXPECT_DOUBLE_EQ(square(0, 1), 0);
    YMatrix wide = a;
    MT::SetIdentity(wide);  // not square: untouched
    EXPECT_DOUBLE_EQ(wide(0, 0), 1);
    EXPECT_DOUBLE_EQ(wide(1, 2), 6);
}

TEST(MatrixOperations, BlockClampsAndSwapsRanges) {
    const YMatrix a = MakeMatrix(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    struct Case {
        int r0, r1, c0, c1;
        int rows, cols;
        double first;
    };
    const Case cases[] = {
        {1, 2, 0, 1, 2, 2, 4},   // plain
        {2, 1, 1, 0, 2, 2, 4},   // reversed ranges are swapped
        {-5, 0, 1, 9, 1, 2, 2},  // clamped to the matrix
        {2, 2, 2, 2, 1, 1, 9},
    };
    for (const Case& c : cases) {
        // Both ends of a range are inclusive. Rows -5..0 clamp to the single row 0 and columns
        // 1..9 to columns 1..2, giving a 1 x 2 block that starts with a(0, 1) = 2.
        const YMatrix b = MT::Block(a, c.r0, c.r1, c.c0, c.c1);
        EXPECT_EQ(b.Rows(), c.rows) << c.r0 << "," << c.r1;
        EXPECT_EQ(b.Cols(), c.cols) << c.c0 << "," << c.c1;
        if (!b.IsEmpty()) {
            EXPECT_DOUBLE_EQ(b(0, 0), c.first);
        }
    }
    // A range wholly outside the matrix gives an empty block; it is not pulled back to the last
    // row.
    EXPECT_TRUE(MT::Block(a, 5, 7, 0, 1).IsEmpty());
}

TEST(Solve, ChoosesMethodByExactStructure) {
    struct Case {
        const char* name;
        YMatrix a;
        YSolveMethod method;
    };
    // A diagonal matrix passes both triangular tests, and forward substitution takes precedence.
    // Symmetry alone selects Cholesky, even for {0, 1, 1, 0}, which has no Cholesky factor. The
    // comparison is exact: 1 + 1e-15 is a different double from 1, so that matrix goes to LU.
    const Case cases[] = {
        {"diagonal", MakeMatrix(3, 3, {2, 0, 0, 0, 3, 0, 0, 0, 4}),
         YSolveMethod::kForwardSubstitution},
        {"lower", MakeMatrix(2, 2, {2, 0, 1, 3}), YSolveMethod::kForwardSubstitution},
        {"upper", MakeMatrix(2, 2, {2, 1, 0, 3}), YSolveMethod::kBackSubstitution},
        {"symmetric", MakeMatrix(2, 2, {0, 1, 1, 0}), YSolveMethod::kCholesky},
        {"general", MakeMatrix(2, 2, {1, 2, 3, 4}), YSolveMethod::kLU},
        {"nearly symmetric", MakeMatrix(2, 2, {4, 1, 1 + 1e-15, 3}), YSolveMethod::kLU},
        {"tall", MakeMatrix(3, 2, {1, 1, 2, 1, 3, 1}), YSolveMethod::kLeastSquares},
        {"wide", MakeMatrix(1, 2, {1, 1}), YSolveMethod::kLeastSquares},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MT::ChooseSolveMethod(c.a), c.method) << c.name;
}

TEST(Solve, SolvesSquareAndTallSystems) {
    struct Case {
        const char* name;
        YMatrix a;
        std::vector<double> b;
        std::vector<double> x;
    };
    // In the negative pivot case the second Cholesky pivot is 1 - 3 * 3 = -8, so the solution has
    // to come from LU. In the last case the points (0, 1), (1, 0), (2, 3), (3, 2) have means 1.5
    // and 1.5, giving slope 3 / 5 = 0.6 and intercept 1.5 - 0.6 * 1.5 = 0.6.
    const Case cases[] = {
        {"diagonal", MakeMatrix(3, 3, {2, 0, 0, 0, 4, 0, 0, 0, -5}), {2, 2, 10}, {1, 0.5, -2}},
        {"lower", MakeMatrix(3, 3, {1, 0, 0, 2, 1, 0, 3, 4, 2}), {1, 4, 13}, {1, 2, 1}},
        {"upper", MakeMatrix(3, 3, {2, 1, 1, 0, 1, 3, 0, 0, 4}), {4, 4, 4}, {1, 1, 1}},
        {"positive definite", MakeMatrix(3, 3, {4, 2, 0, 2, 5, 1, 0, 1, 3}), {6, 8, 4}, {1, 1, 1}},
        {"indefinite falls through to LU", MakeMatrix(2, 2, {0, 1, 1, 0}), {3, 7}, {7, 3}},
        {"symmetric, negative pivot", MakeMatrix(2, 2, {1, 3, 3, 1}), {4, 4}, {1, 1}},
        {"general needing a row swap",
         MakeMatrix(3, 3, {0, 2, 1, 1, 1, 1, 2, 1, 0}),
         {3, 3, 3},
         {1, 1, 1}},
        {"collinear points, x and 1", MakeMatrix(3, 2, {1, 1, 2, 1, 4, 1}), {5, 7, 11}, {2, 3}},
        {"least squares", MakeMatrix(4, 2, {0, 1, 1, 1, 2, 1, 3, 1}), {1, 0, 3, 2}, {0.6, 0.6}},
    };
    for (const Case& c : cases) {
        // x starts empty, and Solve must size it to the number of columns: the 4 x 2 system yields
        // 2 entries.
        YVector x;
        ASSERT_TRUE(MT::Solve(c.a, MakeVector(c.b), x)) << c.name;
        ASSERT_EQ(x.Size(), static_cast<int>(c.x.size())) << c.name;
        for (int i = 0; i < x.Size(); ++i)
            EXPECT_NEAR(x[i], c.x[i], 1e-12) << c.name << " x" << i;
    }
}

TEST(Solve, CholeskyAndLUAgreeOnPositiveDefiniteSystem) {
    const YMatrix a = MakeMatrix(3, 3, {6, 2, 1, 2, 5, 2, 1, 2, 4});
    const YVector b = MakeVector({1, -2, 3});
    YMatrix l;
    // The factor itself is not used again. Its existence shows that Solve can stay on the Cholesky
    // path; a fall through to LU would make the comparison below LU against LU.
    ASSERT_TRUE(MT::CholeskyDecompose(a, l));
    YVector viaCholesky;
    ASSERT_TRUE(MT::Solve(a, b, viaCholesky));

    YMatrix lower, upper;
    YIndexVector perm;
    ASSERT_TRUE(MT::LUDecompose(a, lower, upper, perm));
    YVector y(3), viaLU(3);
    // Row i of the product of the factors is row perm[i] of a, so b has to be reordered the same
    // way before substitution.
    for (int i = 0; i < 3; ++i)
        y[i] = b[perm[i]];
    // y is both right-hand side and result, so ForwardSubstitution must keep working when its
    // input and output are the same array.
    MT::ForwardSubstitution(lower, y.Data(), y.Data());
    MT::BackSubstitution(upper, y.Data(), viaLU.Data());
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(viaCholesky[i], viaLU[i], 1e-14);
}

TEST(Solve, LUReconstructsPermutedMatrix) {
    const YMatrix a = MakeMatrix(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 10});
    YMatrix l, u;
    YIndexVector perm;
    ASSERT_TRUE(MT::LUDecompose(a, l, u, perm));
    EXPECT_EQ(perm[0], 2);  // largest first pivot
    const YMatrix lu = MT::Multiply(l, u);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(lu(r, c), a(perm[r], c), 1e-12);
    YMatrix indefiniteL;
    // The matrix is symmetric and invertible, but its first pivot is 0, so Cholesky must report
    // failure.
    EXPECT_FALSE(MT::CholeskyDecompose(MakeMatrix(2, 2, {0, 1, 1, 0}), indefiniteL));
}

// Solve's result for a, b, and whether x was left as it was.
struct YOutcome {
    bool solved;
    bool untouched;
};

YOutcome SolveKeeping(const YMatrix& a, const YVector& b) {
    // The systems passed in have at least two unknowns, so a premature resize of this one-entry
    // vector shows up as clearly as an overwritten 42.
    YVector x = MakeVector({42});
    const bool solved = MT::Solve(a, b, x);
    return {solved, x.Size() == 1 && x[0] == 42};
}

TEST(Solve, RefusesSystemsOutsideItsDomainWithXUntouched) {
    // Rank deficient to working precision, through every method, and when tall enough to be
    // solved a block of rows at a time or too wide for the fixed-width loops.
    YMatrix tall(1000, 2), wide(1000, 21), dependent(40, 3);
    YVector tallB(1000), dependentB(40);
    for (int r = 0; r < tall.Rows(); ++r) {
        tall(r, 0) = 0.0;
        tall(r, 1) = 1.0;
        tallB[r] = r;
        for (int c = 0; c < wide.Cols(); ++c)  // column 5 is zero in every row
            wide(r, c) = c == 5 ? 0.0 : std::cos(r * (c + 1.0));
    }
    for (int r = 0; r < dependent.Rows(); ++r) {
        // The third column is the sum of the first two, to rounding.
        dependent(r, 0) = 0.1 * r + 0.3;
        dependent(r, 1) = std::sin(0.7 * r);
        dependent(r, 2) = dependent(r, 0) + dependent(r, 1);
        dependentB[r] = std::cos(r * 1.3);
    }
    // The second pivot is 4 + 4e-15 - 2 * 2, tiny but positive. The factorisation goes through,
    // and the refusal has to come from the rank test.
    const YMatrix nearlySingular = MakeMatrix(2, 2, {1, 2, 2, 4 + 4e-15});  // Cholesky succeeds
    struct Case {
        const char* name;
        YMatrix a;
        YVector b;
    };
    // The underflow case squares 1e-200 to 1e-400 and the overflow case squares 1e300 to 1e600,
    // both beyond the range of a double, so a plain sum of squares would become 0 or infinity.
    const Case cases[] = {
        {"singular, by LU", MakeMatrix(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}), MakeVector({1, 0, 0})},
        {"singular, symmetric", MakeMatrix(2, 2, {1, 2, 2, 4}), MakeVector({1, 2})},
        {"singular to working precision", nearlySingular, MakeVector({1, 2})},
        {"zero on the diagonal, lower", MakeMatrix(2, 2, {1, 0, 1, 0}), MakeVector({1, 1})},
        {"tiny diagonal, upper", MakeMatrix(2, 2, {1, 1, 0, 1e-17}), MakeVector({1, 1})},
        {"dependent column, 40 x 3", dependent, dependentB},
        {"zero column, tall", MakeMatrix(3, 2, {0, 1, 0, 1, 0, 1}), MakeVector({1, 2, 3})},
        {"zero column, streamed", tall, tallB},
        {"zero column, wide stream", wide, tallB},
        // Entries outside the domain.
        {"NaN in A", MakeMatrix(2, 2, {1, NAN, 0, 1}), MakeVector({1, 1})},
        {"infinity in b", MakeMatrix(2, 2, {2, 1, 1, 3}), MakeVector({1, INFINITY})},
        {"NaN in b, least squares", MakeMatrix(3, 2, {1, 1, 2, 1, 3, 1}), MakeVector({1, NAN, 1})},
        {"column norms underflow", MakeMatrix(3, 2, {1e-200, 1, 2e-200, 1, 4e-200, 1}),
         MakeVector({1, 2, 3})},
        {"column norms overflow", MakeMatrix(2, 2, {1e300, 1, 1, 1e300}), MakeVector({1, 1})},
        {"b too small", MakeMatrix(2, 2, {2, 1, 1, 3}), MakeVector({1e-300, 0})},
        // Shapes.
        {"fewer rows than unknowns", MakeMatrix(1, 2, {1, 1}), MakeVector({2})},
        {"b too short", MakeMatrix(2, 2, {1, 2, 3, 4}), MakeVector({1})},
    };
    for (const Case& c : cases) {
        const YOutcome outcome = SolveKeeping(c.a, c.b);
        EXPECT_FALSE(outcome.solved) << c.name;
        EXPECT_TRUE(outcome.untouched) << c.name;
    }
}

TEST(Solve, AcceptsBadlyScaledButRegularSystems) {
    // The rank test is blind to the units of the columns: a well-conditioned system whose
    // columns differ by 10^12 in scale, and the same system scaled as a whole, are solved.
    struct Case {
        const char* name;
        double scaleX, scaleOne, scaleB;
    };
    const Case cases[] = {
        {"columns 1e12 apart", 1e12, 1.0, 1.0},
        {"tiny", 1e-120, 1e-120, 1e-120},
        {"huge", 1e120, 1e120, 1e120},
    };
    for (const Case& c : cases) {
        // u = 2 x + 3 at x = 0..3, with x scaled by scaleX and the constant by scaleOne.
        YMatrix a(4, 2);
        YVector b(4);
        for (int r = 0; r < 4; ++r) {
            a(r, 0) = r * c.scaleX;
            a(r, 1) = c.scaleOne;
            b[r] = (2.0 * r + 3.0) * c.scaleB;
        }
        YVector x;
        ASSERT_TRUE(MT::Solve(a, b, x)) << c.name;
        // The raw solution is 2 * scaleB / scaleX, for example 2e-12 in the first case. Undoing
        // the scale first gives the absolute tolerance the same meaning in each case.
        EXPECT_NEAR(x[0] * c.scaleX / c.scaleB, 2.0, 1e-13) << c.name;
        EXPECT_NEAR(x[1] * c.scaleOne / c.scaleB, 3.0, 1e-13) << c.name;
    }
}

TEST(Solve, SeveralRightHandSidesShareOneFactorisation) {
    const YMatrix a = MakeMatrix(4, 2, {1, 1, 2, 1, 3, 1, 4, 1});
    const YVector b[2] = {MakeVector({3, 5, 7, 9}), MakeVector({-1, -2, -3, -4})};
    YVector x[2];
    ASSERT_TRUE(MT::Solve(a, b, x, 2));
    EXPECT_NEAR(x[0][0], 2, 1e-13);
    EXPECT_NEAR(x[0][1], 1, 1e-13);
    EXPECT_NEAR(x[1][0], -1, 1e-13);
    EXPECT_NEAR(x[1][1], 0, 1e-13);
}

}  // namespace
