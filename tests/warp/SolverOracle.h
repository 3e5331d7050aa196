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
    std::snprintf(text, sizeof text, "%.3g", value);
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

// What the oracle knows of a system: whether it lies in the declared domain, and for one that
// does, the solution y of the column-equilibrated system A D^-1 y = b / beta (x = beta D^-1 y),
// its 2-norm condition number and relative residual.
struct YReference {
    bool inDomain = false;
    std::vector<long double> norms;  // D: the column 2-norms
    long double beta = 1;            // the largest |b_i|, or 1 for b = 0
    std::vector<long double> y;
    double kappa = INFINITY;
    double rho = 0;  // ||b / beta - A D^-1 y|| / (||A D^-1|| ||y||)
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
    if (largestB != 0 && (largestB < MT::kMinColumnNorm || largestB > MT::kMaxColumnNorm))
        return ref;
    ref.norms.assign(s.n, 0);
    for (int j = 0; j < s.n; ++j) {
        long double sum = 0;  // long double: no overflow or underflow for any double
        for (int i = 0; i < s.m; ++i)
            sum += static_cast<long double>(s.a[i * s.n + j]) * s.a[i * s.n + j];
        ref.norms[j] = std::sqrt(sum);
        if (ref.norms[j] < MT::kMinColumnNorm || ref.norms[j] > MT::kMaxColumnNorm)
            return ref;
    }
    ref.inDomain = true;
    ref.beta = largestB != 0 ? largestB : 1;

    const int m = s.m, n = s.n, nrhs = 1, ldb = std::max(m, n);
    std::vector<double> columns(static_cast<std::size_t>(m) * n);
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j)
            columns[static_cast<std::size_t>(j) * m + i] =
                static_cast<double>(s.a[i * n + j] / ref.norms[j]);
    std::vector<double> rhs(ldb, 0.0);
    for (int i = 0; i < m; ++i)
        rhs[i] = static_cast<double>(s.b[i] / ref.beta);
    const std::vector<double> scaledA = columns, scaledB = rhs;
    std::vector<double> singular(n);
    const double rcond = -1.0;  // machine precision
    int rank = 0, info = 0, lwork = -1;
    double query = 0;
    int iquery = 0;
    dgelsd_(&m, &n, &nrhs, columns.data(), &m, rhs.data(), &ldb, singular.data(), &rcond, &rank,
            &query, &lwork, &iquery, &info);
    lwork = static_cast<int>(query);
    std::vector<double> work(std::max(lwork, 1));
    std::vector<int> iwork(std::max(iquery, 1));
    dgelsd_(&m, &n, &nrhs, columns.data(), &m, rhs.data(), &ldb, singular.data(), &rcond, &rank,
            work.data(), &lwork, iwork.data(), &info);
    if (info != 0)
        return ref;
    ref.y.assign(rhs.begin(), rhs.begin() + n);
    ref.kappa = singular[n - 1] > 0 ? singular[0] / singular[n - 1] : INFINITY;
    long double residual = 0, yNorm = 0;
    for (int i = 0; i < m; ++i) {
        long double r = scaledB[i];
        for (int j = 0; j < n; ++j)
            r -= static_cast<long double>(scaledA[static_cast<std::size_t>(j) * m + i]) * ref.y[j];
        residual += r * r;
    }
    for (const long double v : ref.y)
        yNorm += v * v;
    ref.rho = yNorm > 0 ? static_cast<double>(std::sqrt(residual) / (singular[0] * std::sqrt(yNorm)))
                        : 0.0;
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
        if (regular && ref.kappa * kConditionSlack * s.n < 1.0 / tolerance)
            return "refused a regular system (condition " + Shortest(ref.kappa) + ")";
        return std::string();
    }
    if (singular)
        return "solved an exactly singular system";
    if (!regular)
        return "solved a system outside the declared domain";
    if (ref.kappa > kConditionSlack * s.n / tolerance)
        return "solved a system singular to working precision (condition " +
               Shortest(ref.kappa) + ")";
    if (x.Size() != s.n)
        return "x has " + std::to_string(x.Size()) + " entries";
    long double error = 0, yNorm = 0;
    for (int j = 0; j < s.n; ++j) {
        const long double scaled = x[j] * ref.norms[j] / ref.beta;
        error += (scaled - ref.y[j]) * (scaled - ref.y[j]);
        yNorm += ref.y[j] * ref.y[j];
    }
    const double bound = MT::kSolveAccuracy * std::max(s.m, s.n) * s.n * DBL_EPSILON *
                         (ref.kappa + ref.kappa * ref.kappa * ref.rho) * GrowthFactor(a) *
                         static_cast<double>(std::sqrt(yNorm));
    if (!(std::sqrt(error) <= bound))
        return "error " + Shortest(static_cast<double>(std::sqrt(error))) +
               " beyond the bound " + Shortest(bound) + " (condition " +
               Shortest(ref.kappa) + ")";
    return std::string();
}

}  // namespace solver_oracle
