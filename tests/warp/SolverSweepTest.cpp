// MT::Solve swept over its input range against LAPACK's dgelsd: every answer is right to the
// accuracy its declaration states, or a refusal with x untouched (SolverOracle.h judges).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "tests/warp/SolverOracle.h"

namespace {

using solver_oracle::Judge;
using solver_oracle::YSystem;

class YSweep {
public:
    explicit YSweep(unsigned seed) : m_random(seed) {}

    double Uniform(double low = -1.0, double high = 1.0) {
        return std::uniform_real_distribution<double>(low, high)(m_random);
    }
    int Integer(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(m_random);
    }

    YSystem Random(int m, int n) {
        YSystem s;
        s.m = m, s.n = n;
        s.a.resize(static_cast<std::size_t>(m) * n);
        s.b.resize(m);
        for (double& v : s.a)
            v = Uniform();
        for (double& v : s.b)
            v = Uniform();
        return s;
    }

    // Square systems of each structure Solve tells apart.
    YSystem Structured(int n, int kind) {
        YSystem s = Random(n, n);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                double& v = s.a[i * n + j];
                switch (kind) {
                case 0:  // diagonal
                    v = i == j ? Uniform(0.5, 2.0) * (Integer(0, 1) ? 1 : -1) : 0.0;
                    break;
                case 1:  // lower
                    v = j > i ? 0.0 : (i == j ? 2.0 + Uniform() : v);
                    break;
                case 2:  // upper
                    v = j < i ? 0.0 : (i == j ? 2.0 + Uniform() : v);
                    break;
                default:
                    break;
                }
            }
        if (kind == 3 || kind == 4) {  // symmetric: positive definite, or indefinite
            std::vector<double> sym(s.a.size());
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j)
                    sym[i * n + j] =
                        s.a[i * n + j] + s.a[j * n + i] + (kind == 3 && i == j ? 2.0 * n : 0.0);
            s.a = sym;
        }
        return s;
    }

    // A = U S V^T with singular values from 1 down to 1 / condition, geometrically spaced, U
    // and V products of random Householder reflections: generic systems on both sides of the
    // rank test.
    YSystem WithCondition(int m, int n, double condition) {
        YSystem s = Random(m, n);
        std::vector<double> a(static_cast<std::size_t>(m) * n, 0.0);
        for (int k = 0; k < n; ++k)
            a[k * n + k] = std::pow(condition, -static_cast<double>(k) / std::max(1, n - 1));
        Reflect(a, m, n, true);
        Reflect(a, m, n, false);
        s.a = a;
        return s;
    }

private:
    // Applies two random reflections from the left (rows) or the right (columns).
    void Reflect(std::vector<double>& a, int m, int n, bool left) {
        const int size = left ? m : n;
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<double> v(size);
            double norm2 = 0;
            for (double& e : v)
                e = Uniform(), norm2 += e * e;
            for (int other = 0; other < (left ? n : m); ++other) {
                double dot = 0;
                for (int k = 0; k < size; ++k)
                    dot += v[k] * (left ? a[k * n + other] : a[other * n + k]);
                for (int k = 0; k < size; ++k)
                    (left ? a[k * n + other] : a[other * n + k]) -= 2 * dot / norm2 * v[k];
            }
        }
    }

    std::mt19937_64 m_random;
};

// The design system of a polynomial warp of `order` (the terms of orders 2 to 5) over a side
// x side lattice of points in the box [x0, x0 + width] x [y0, y0 + width]: badly conditioned
// when the box is small beside its offset, as the fits of small cells are.
YSystem Design(int order, int side, double x0, double y0, double width, YSweep& sweep) {
    static const int kTerms[] = {0, 0, 3, 4, 6, 10};
    YSystem s;
    s.n = kTerms[order];
    s.m = side * side;
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j) {
            const double x = x0 + width * j / (side - 1), y = y0 + width * i / (side - 1);
            const double all[10] = {x * x * x, y * y * y, x * x * y, x * y * y, x * x,
                                    y * y,     x * y,     x,         y,         1};
            const double* terms = order == 5   ? all
                                  : order == 4 ? all + 4
                                  : order == 3 ? nullptr
                                               : all + 7;
            if (order == 3) {
                const double t[4] = {x, y, x * y, 1};
                s.a.insert(s.a.end(), t, t + 4);
            } else {
                s.a.insert(s.a.end(), terms, terms + s.n);
            }
            s.b.push_back(std::sin(x - x0) + std::cos(y - y0) + 1e-3 * sweep.Uniform());
        }
    return s;
}

TEST(SolverSweep, WellConditionedSystemsOfEveryShapeAndMethod) {
    YSweep sweep(20270104);
    for (int trial = 0; trial < 4; ++trial) {
        for (int n = 1; n <= 12; ++n)
            for (int kind = 0; kind <= 5; ++kind) {
                const YSystem s = sweep.Structured(n, kind);
                EXPECT_EQ(Judge(s), "") << "square " << n << ", kind " << kind;
            }
        // Tall: in place, and streamed (128 rows or more), fixed width and wide.
        for (const int n : {1, 2, 3, 6, 10, 11, 13, 21})
            for (const int m : {n + 1, 2 * n + 3, 40, 127, 128, 1000}) {
                if (m < n)
                    continue;
                const YSystem s = sweep.Random(m, n);
                EXPECT_EQ(Judge(s), "") << m << " x " << n;
            }
    }
}

TEST(SolverSweep, IllConditionedSystemsAreRightToTheirConditionOrRefused) {
    YSweep sweep(7);
    // Polynomial designs from comfortable to singular to working precision.
    for (int order = 2; order <= 5; ++order)
        for (const double width : {10.0, 1.0, 0.1, 1e-2, 1e-3, 1e-4, 1e-5})
            for (const double offset : {0.0, 12.0, 5e5})
                for (const int side : {4, 6, 12}) {
                    const YSystem s = Design(order, side, offset, offset * 9, width, sweep);
                    EXPECT_EQ(Judge(s), "") << "order " << order << ", width " << width
                                            << ", offset " << offset << ", side " << side;
                }
    // Generic matrices of set condition, across the rank test's threshold.
    for (const double condition : {1e2, 1e6, 1e10, 1e12, 1e13, 1e14, 1e15, 1e16, 1e18})
        for (const int n : {2, 3, 6, 10, 12})
            for (const int m : {n, n + 5, 60, 200}) {
                const YSystem s = sweep.WithCondition(m, n, condition);
                EXPECT_EQ(Judge(s), "") << m << " x " << n << ", condition " << condition;
            }
    // Hilbert matrices (symmetric positive definite, condition up to 1e16 and beyond).
    for (int n = 2; n <= 14; ++n) {
        YSystem s;
        s.m = s.n = n;
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j)
                s.a.push_back(1.0 / (i + j + 1));
            s.b.push_back(1.0);
        }
        EXPECT_EQ(Judge(s), "") << "Hilbert " << n;
    }
    // Rows of very different weight, and columns of very different units (the latter are
    // well conditioned once the columns are equilibrated, so they must be solved).
    for (int trial = 0; trial < 20; ++trial) {
        const int n = sweep.Integer(2, 10), m = n + sweep.Integer(0, 30);
        YSystem rows = sweep.Random(m, n), columns = rows;
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < n; ++j) {
                rows.a[i * n + j] *= std::pow(10.0, 12.0 * i / m);
                columns.a[i * n + j] *= std::pow(10.0, 30.0 * j / n - 15.0);
            }
        EXPECT_EQ(Judge(rows), "") << "graded rows " << m << " x " << n;
        EXPECT_EQ(Judge(columns), "") << "graded columns " << m << " x " << n;
    }
}

TEST(SolverSweep, RankDeficientSystemsAreRefused) {
    YSweep sweep(11);
    // Exactly singular by construction: a zero column, a copied column, a column twice another.
    for (int trial = 0; trial < 30; ++trial) {
        const int n = sweep.Integer(2, 12);
        const int m = trial % 3 == 0 ? n : n + sweep.Integer(1, trial % 2 ? 200 : 30);
        YSystem s = sweep.Random(m, n);
        const int target = sweep.Integer(0, n - 1);
        const int source = (target + sweep.Integer(1, n - 1)) % n;
        const int kind = trial % 3;
        for (int i = 0; i < m; ++i)
            s.a[i * n + target] = kind == 0 ? 0.0 : (kind == 1 ? 1.0 : 2.0) * s.a[i * n + source];
        EXPECT_EQ(Judge(s, true), "") << m << " x " << n << ", kind " << kind;
    }
    // Integer matrices with exact dependencies, square and tall.
    const YSystem integers[] = {
        {3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 0, 0}},
        {3, 3, {2, 4, 6, 1, 2, 3, 0, 1, 1}, {1, 1, 1}},
        {2, 2, {1, 2, 2, 4}, {1, 2}},
        {4, 3, {1, 1, 2, 1, 2, 3, 1, 3, 4, 1, 4, 5}, {1, 2, 3, 5}},
    };
    for (const YSystem& s : integers)
        EXPECT_EQ(Judge(s, true), "") << s.m << " x " << s.n << " integers";
    // A column that is the sum of two others to rounding: the oracle's condition decides.
    for (const int m : {3, 40, 500}) {
        YSystem s = sweep.Random(m, 3);
        for (int i = 0; i < m; ++i)
            s.a[i * 3 + 2] = s.a[i * 3] + s.a[i * 3 + 1];
        EXPECT_EQ(Judge(s), "") << m << " x 3, dependent to rounding";
    }
}

TEST(SolverSweep, TinyHugeAndNonFiniteEntries) {
    YSweep sweep(3);
    for (const double exponent : {-320.0, -300.0, -200.0, -150.0, -136.0, -120.0, -50.0, 50.0,
                                  120.0, 134.0, 140.0, 150.0, 200.0, 300.0}) {
        const double scale = std::pow(10.0, exponent);
        for (const int what : {0, 1, 2, 3}) {  // A, b, both, one column of A
            const int n = sweep.Integer(1, 10), m = n + sweep.Integer(0, 200);
            YSystem s = sweep.Random(m, n);
            for (int i = 0; i < m; ++i) {
                if (what == 1 || what == 2)
                    s.b[i] *= scale;
                for (int j = 0; j < n; ++j)
                    if (what == 0 || what == 2 || (what == 3 && j == 0))
                        s.a[i * n + j] *= scale;
            }
            EXPECT_EQ(Judge(s), "") << "10^" << exponent << ", " << what << ", " << m << " x " << n;
        }
    }
    const double bads[] = {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e308};
    for (const double bad : bads)
        for (int trial = 0; trial < 8; ++trial) {
            const int n = sweep.Integer(1, 12), m = n + (trial % 2) * sweep.Integer(0, 300);
            YSystem s = sweep.Random(m, n);
            if (trial % 4 < 2)
                s.a[sweep.Integer(0, m * n - 1)] = bad;
            else
                s.b[sweep.Integer(0, m - 1)] = bad;
            EXPECT_EQ(Judge(s), "")
                << bad << " in " << (trial % 4 < 2 ? "A" : "b") << ", " << m << " x " << n;
        }
}

}  // namespace
