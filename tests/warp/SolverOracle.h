#pragma once

// LAPACK's dgelsd (SVD least squares) as the oracle of MT::Solve, and the judgement of one
// answer against the domain and accuracy that Solve's declaration states (MTSolve.h).

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "driver/matrix/MTCondition.h"
#include "driver/matrix/MTMatrix.h"
#include "driver/matrix/MTSolve.h"
#include "driver/matrix/MTVector.h"

extern "C" void dgelsd_(const int* m, const int* n, const int* nrhs, double* a, const int* lda,
                        double* b, const int* ldb, double* s, const double* rcond, int* rank,
                        double* work, const int* lwork, int* iwork, int* info);

namespace solver_oracle {

// Slack between the declared rank test and the oracle's condition number: the declaration
// measures the reciprocal condition in the 1-norm of the computed factor, the oracle in the
// 2-norm of the exact matrix (the two differ by up to n, and by the factor's rounding).
constexpr double kConditionSlack = 10.0;

inline std::string Shortest(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

// A system with one right-hand side, A row-major.
struct YSystem {
    int m = 0;
    int n = 0;
    std::vector<double> a;
    std::vector<double> b;

    MT::YMatrix Matrix() const {
        MT::YMatrix matrix(m, n);
        std::copy(a.begin(), a.end(), matrix.Data());
        return matrix;
    }
    MT::YVector Vector() const {
        MT::YVector vector(m);
        std::copy(b.begin(), b.end(), vector.Data());
        return vector;
    }
};

// Whether v lies within the declared range of column norms widened (slack > 1) or narrowed
// (slack < 1) by a factor of slack at both ends: the oracle's norms and Solve's differ in the
// last digits, so only values clearly inside or outside are judged.
inline bool WithinRange(long double v, long double slack) {
    return v >= MT::kMinColumnNorm / slack && v <= MT::kMaxColumnNorm * slack;
}

// What the oracle knows of a system: whether it lies in the declared domain (clearly, or near
// its edges), and for one that does, the solution y of the column-equilibrated system
// A D^-1 y = b / beta (x = beta D^-1 y), its 2-norm condition number and its residual relative
// to the matrix.
struct YReference {
    bool inDomain = false;           // finite, and no norm clearly outside the range
    bool wellInside = false;         // and every norm clearly inside it
    std::vector<long double> norms;  // D: the column 2-norms
    long double beta = 1;            // the largest |b_i|, or 1 for b = 0
    std::vector<long double> y;
    double kappa = INFINITY;
    double residual = 0;  // ||b / beta - A D^-1 y|| / ||A D^-1||
};

inline YReference Reference(const YSystem& s) {
    YReference ref;
    if (s.m < s.n || s.n <= 0)
        return ref;
    for (const double v : s.a)
        if (!std::isfinite(v))
            return ref;
    long double largestB = 0;
    for (const double v : s.b) {
        if (!std::isfinite(v))
            return ref;
        largestB = std::max(largestB, std::fabs(static_cast<long double>(v)));
    }
    if (largestB != 0 && !WithinRange(largestB, 2))
        return ref;
    bool wellInside = largestB == 0 || WithinRange(largestB, 0.5);
    ref.norms.assign(s.n, 0);
    for (int j = 0; j < s.n; ++j) {
        long double sum = 0;  // long double: no overflow or underflow for any double
        for (int i = 0; i < s.m; ++i)
            sum += static_cast<long double>(s.a[i * s.n + j]) * s.a[i * s.n + j];
        ref.norms[j] = std::sqrt(sum);
        if (!WithinRange(ref.norms[j], 2))
            return ref;
        wellInside = wellInside && WithinRange(ref.norms[j], 0.5);
    }
    ref.inDomain = true;
    ref.wellInside = wellInside;
    ref.beta = largestB != 0 ? largestB : 1;

    const int m = s.m, n = s.n;
    // A D^-1 and b / beta, exactly enough in long double for the residuals.
    std::vector<long double> scaledA(static_cast<std::size_t>(m) * n), scaledB(m);
    for (int i = 0; i < m; ++i) {
        for (int j = 0; j < n; ++j)
            scaledA[static_cast<std::size_t>(i) * n + j] = s.a[i * n + j] / ref.norms[j];
        scaledB[i] = s.b[i] / ref.beta;
    }
    const auto residuals = [&](const std::vector<long double>& y) {
        std::vector<long double> r(scaledB);
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < n; ++j)
                r[i] -= scaledA[static_cast<std::size_t>(i) * n + j] * y[j];
        return r;
    };
    std::vector<double> singular(n);
    // The least-squares solution of A D^-1 d = r through dgelsd, in d.
    const auto solve = [&](const std::vector<long double>& r, std::vector<long double>& d) {
        const int nrhs = 1, ldb = std::max(m, n);
        std::vector<double> columns(static_cast<std::size_t>(m) * n), rhs(ldb, 0.0);
        for (int i = 0; i < m; ++i) {
            for (int j = 0; j < n; ++j)
                columns[static_cast<std::size_t>(j) * m + i] =
                    static_cast<double>(scaledA[static_cast<std::size_t>(i) * n + j]);
            rhs[i] = static_cast<double>(r[i]);
        }
        const double rcond = -1.0;  // machine precision
        int rank = 0, info = 0, lwork = -1, iquery = 0;
        double query = 0;
        dgelsd_(&m, &n, &nrhs, columns.data(), &m, rhs.data(), &ldb, singular.data(), &rcond, &rank,
                &query, &lwork, &iquery, &info);
        lwork = static_cast<int>(query);
        std::vector<double> work(std::max(lwork, 1));
        std::vector<int> iwork(std::max(iquery, 1));
        dgelsd_(&m, &n, &nrhs, columns.data(), &m, rhs.data(), &ldb, singular.data(), &rcond, &rank,
                work.data(), &lwork, iwork.data(), &info);
        d.assign(rhs.begin(), rhs.begin() + n);
        return info == 0;
    };
    // dgelsd's own error is of the order of the bound judged; two steps of refinement on
    // residuals in long double make it small beside it.
    std::vector<long double> y(n, 0), correction;
    for (int step = 0; step < 3; ++step) {
        if (!solve(residuals(y), correction))
            return ref;
        for (int j = 0; j < n; ++j)
            y[j] += correction[j];
    }
    ref.y = y;
    ref.kappa = singular[n - 1] > 0 ? singular[0] / singular[n - 1] : INFINITY;
    long double residual = 0;
    for (const long double r : residuals(y))
        residual += r * r;
    ref.residual = static_cast<double>(std::sqrt(residual) / singular[0]);
    return ref;
}

// LU's growth factor max |u_ij| / max |a_ij| when Solve takes the LU path for square A, else 1.
inline double GrowthFactor(const MT::YMatrix& a) {
    const MT::YSolveMethod method = MT::ChooseSolveMethod(a);
    MT::YMatrix l, u;
    MT::YIndexVector perm;
    if (method == MT::YSolveMethod::kLeastSquares ||
        method == MT::YSolveMethod::kForwardSubstitution ||
        method == MT::YSolveMethod::kBackSubstitution ||
        (method == MT::YSolveMethod::kCholesky && MT::CholeskyDecompose(a, l)))
        return 1.0;
    if (!MT::LUDecompose(a, l, u, perm))
        return 1.0;
    double largestA = 0, largestU = 0;
    for (std::int64_t i = 0; i < a.ElementCount(); ++i) {
        largestA = std::max(largestA, std::fabs(a.Data()[i]));
        largestU = std::max(largestU, std::fabs(u.Data()[i]));
    }
    return largestA > 0 ? std::max(1.0, largestU / largestA) : 1.0;
}

// Solves s with MT::Solve and judges the answer: empty when it keeps the declaration, else what
// it broke. `singular` marks a system built exactly singular, which must be refused. A system
// in the domain whose condition lies well within the rank test must be solved.
inline std::string Judge(const YSystem& s, bool singular = false) {
    const MT::YMatrix a = s.Matrix();
    MT::YVector x(1);
    x[0] = 42.0;
    const bool solved = MT::Solve(a, s.Vector(), x);
    const YReference ref = Reference(s);
    const double tolerance = MT::RankTolerance(s.m, s.n);
    const bool regular = ref.inDomain && !ref.y.empty() && !singular;
    if (!solved) {
        if (x.Size() != 1 || x[0] != 42.0)
            return "refused, but x was written";
        if (regular && ref.wellInside && ref.kappa * kConditionSlack * s.n < 1.0 / tolerance)
            return "refused a regular system (condition " + Shortest(ref.kappa) + ")";
        return std::string();
    }
    if (singular)
        return "solved an exactly singular system";
    if (!regular)
        return "solved a system outside the declared domain";
    if (ref.kappa > kConditionSlack * s.n / tolerance)
        return "solved a system singular to working precision (condition " + Shortest(ref.kappa) +
               ")";
    if (x.Size() != s.n)
        return "x has " + std::to_string(x.Size()) + " entries";
    long double error = 0, yNorm = 0;
    for (int j = 0; j < s.n; ++j) {
        const long double scaled = x[j] * ref.norms[j] / ref.beta;
        error += (scaled - ref.y[j]) * (scaled - ref.y[j]);
        yNorm += ref.y[j] * ref.y[j];
    }
    const double bound =
        MT::kSolveAccuracy * std::max(s.m, s.n) * s.n * DBL_EPSILON * GrowthFactor(a) *
        (ref.kappa * static_cast<double>(std::sqrt(yNorm)) + ref.kappa * ref.kappa * ref.residual);
    if (!(std::sqrt(error) <= bound))
        return "error " + Shortest(static_cast<double>(std::sqrt(error))) + " beyond the bound " +
               Shortest(bound) + " (condition " + Shortest(ref.kappa) + ")";
    return std::string();
}

}  // namespace solver_oracle
