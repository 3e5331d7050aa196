#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

#include "driver/geodesy/MTMatrix.h"
#include "driver/geodesy/MTSolve.h"
#include "driver/geodesy/MTVector.h"
#include "driver/geodesy/WarpFit.h"
#include "driver/geodesy/YWarp2D.h"

extern "C" void dgels_(const char* trans, const int* m, const int* n, const int* nrhs, double* a,
                       const int* lda, double* b, const int* ldb, double* work, const int* lwork,
                       int* info, std::size_t transLength);

namespace {

// The global fit of nx = ny = 100 at order 5: 160 000 equations, 10 unknowns.
constexpr int kRows = 160000;
constexpr int kCols = 10;

struct TallSystem {
    MT::YMatrix a{kRows, kCols};
    MT::YVector b{kRows};
    TallSystem() {
        std::mt19937 random(7);
        std::uniform_real_distribution<double> uniform(-1.0, 1.0);
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) a(r, c) = uniform(random);
            b[r] = uniform(random);
        }
    }
};

const TallSystem& System() {
    static const TallSystem system;
    return system;
}

void BM_LeastSquaresQR(benchmark::State& state) {
    const TallSystem& s = System();
    for (auto _ : state) {
        MT::YVector x;
        benchmark::DoNotOptimize(MT::Solve(s.a, s.b, x));
        benchmark::DoNotOptimize(x.Data());
    }
}
BENCHMARK(BM_LeastSquaresQR)->Unit(benchmark::kMillisecond);

// dgels on the same system, including the column-major copy it needs (the copy the solver
// above makes of A is timed as well).
void BM_LapackDgels(benchmark::State& state) {
    const TallSystem& s = System();
    const int m = kRows, n = kCols, nrhs = 1;
    int info = 0, lwork = -1;
    double query = 0;
    std::vector<double> columns(static_cast<std::size_t>(m) * n), rhs(m);
    dgels_("N", &m, &n, &nrhs, columns.data(), &m, rhs.data(), &m, &query, &lwork, &info, 1);
    lwork = static_cast<int>(query);
    std::vector<double> work(lwork);
    for (auto _ : state) {
        for (int r = 0; r < m; ++r)
            for (int c = 0; c < n; ++c) columns[static_cast<std::size_t>(c) * m + r] = s.a(r, c);
        for (int r = 0; r < m; ++r) rhs[r] = s.b[r];
        dgels_("N", &m, &n, &nrhs, columns.data(), &m, rhs.data(), &m, work.data(), &lwork, &info,
               1);
        benchmark::DoNotOptimize(rhs.data());
    }
}
BENCHMARK(BM_LapackDgels)->Unit(benchmark::kMillisecond);

// The 4 x 4 per-cell lattice of an n x n grid over the unit square and a smooth map of it.
struct Lattice {
    std::vector<double> x, y, u, v;
    explicit Lattice(int cells) {
        const double step = 1.0 / cells;
        for (int i = 0; i < cells; ++i)
            for (int j = 0; j < cells; ++j)
                for (int k = 0; k < 4; ++k)
                    for (int l = 0; l < 4; ++l) {
                        const double px = j * step + l * step / 3, py = i * step + k * step / 3;
                        x.push_back(px), y.push_back(py);
                        u.push_back(std::sin(px) * 1e5 + py * 3e3);
                        v.push_back(std::cos(py) * 1e5 - px * 2e3);
                    }
    }
    int Count() const { return static_cast<int>(x.size()); }
};

// The global fit alone of the lattice of an n x n grid at order 5.
void BM_FitWarpCoeff(benchmark::State& state) {
    const Lattice s(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        YWarpCoeff w;
        MT::FitWarpCoeff(w, 5, s.Count(), s.x.data(), s.y.data(), s.u.data(), s.v.data(), nullptr);
        benchmark::DoNotOptimize(w.m_dRmsX);
    }
}
BENCHMARK(BM_FitWarpCoeff)->Arg(100)->Unit(benchmark::kMillisecond);

// FitWarp2D on the lattice of an n x n grid with n x n cells, order 5.
void BM_FitWarp2D(benchmark::State& state) {
    const int cells = static_cast<int>(state.range(0));
    const Lattice s(cells);
    const std::vector<double>&x = s.x, &y = s.y, &u = s.u, &v = s.v;
    for (auto _ : state) {
        MT::YWarp2D w;
        MT::FitWarp2D(w, 5, static_cast<int>(x.size()), x.data(), y.data(), u.data(), v.data(),
                      cells, cells);
        benchmark::DoNotOptimize(w.m_dRmsX);
    }
}
BENCHMARK(BM_FitWarp2D)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
