#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "PairedBench.h"
#include "driver/matrix/MTMatrix.h"
#include "driver/matrix/MTSolve.h"
#include "driver/matrix/MTVector.h"

namespace {

using YDgels = void(const char* trans, const int* m, const int* n, const int* nrhs, double* a,
                    const int* lda, double* b, const int* ldb, double* work, const int* lwork,
                    int* info, std::size_t transLength);

// A LAPACK whose dgels_ the solver is paired with; dgels is null, and `problem` says why, when
// the library is not on this machine.
struct YPeer {
    YDgels* dgels = nullptr;
    std::string label;
    std::string problem;
};

constexpr const char* kLibraries = "/usr/lib/x86_64-linux-gnu/";

// The file that defines `symbol` of `handle` (to show which BLAS a LAPACK really runs on).
std::string FileOf(void* handle, const char* symbol) {
    Dl_info info{};
    void* address = dlsym(handle, symbol);
    if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fname == nullptr)
        return "?";
    return info.dli_fname;
}

YPeer Resolve(void* handle, const std::string& path) {
    YPeer peer;
    if (handle == nullptr) {
        peer.problem = "cannot load " + path + ": " + dlerror();
        return peer;
    }
    peer.dgels = reinterpret_cast<YDgels*>(dlsym(handle, "dgels_"));
    if (peer.dgels == nullptr)
        peer.problem = path + " has no dgels_";
    peer.label = "dgels " + FileOf(handle, "dgels_") + ", dgemv " + FileOf(handle, "dgemv_");
    return peer;
}

// Netlib's reference LAPACK on the reference BLAS. The BLAS is loaded first, by path, so that
// the LAPACK's need of libblas.so.3 is met by it and not by the alternative the system selects
// (OpenBLAS once that is installed).
const YPeer& ReferenceLapack() {
    static const YPeer peer = [] {
        const std::string blas = std::string(kLibraries) + "blas/libblas.so.3";
        const std::string lapack = std::string(kLibraries) + "lapack/liblapack.so.3";
        if (dlopen(blas.c_str(), RTLD_NOW | RTLD_LOCAL) == nullptr) {
            YPeer missing;
            missing.problem = "cannot load " + blas + " (Debian package libblas3): " + dlerror();
            return missing;
        }
        return Resolve(dlopen(lapack.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND), lapack);
    }();
    return peer;
}

// OpenBLAS from its own folder, on one thread whichever threading variant is installed.
const YPeer& OpenBlas() {
    static const YPeer peer = [] {
        setenv("OPENBLAS_NUM_THREADS", "1", 1);
        setenv("OMP_NUM_THREADS", "1", 1);
        std::string tried;
        for (const char* variant : {"openblas-serial", "openblas-pthread", "openblas-openmp"}) {
            const std::string path = std::string(kLibraries) + variant + "/libopenblas.so.0";
            if (void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND))
                return Resolve(handle, path);
            tried += (tried.empty() ? "" : ", ") + path;
        }
        YPeer missing;
        missing.problem =
            "OpenBLAS not found (" + tried + "); install libopenblas0-serial (scripts/setup.sh)";
        return missing;
    }();
    return peer;
}

// A random m x n system and one right-hand side.
struct YSystem {
    MT::YMatrix a;
    MT::YVector b;
    YSystem(int m, int n) : a(m, n), b(m) {
        std::mt19937 random(7);
        std::uniform_real_distribution<double> uniform(-1.0, 1.0);
        for (int r = 0; r < m; ++r) {
            for (int c = 0; c < n; ++c)
                a(r, c) = uniform(random);
            b[r] = uniform(random);
        }
    }
};

// Copies row-major A into the column-major array dgels overwrites, in tiles of rows so that
// both sides stay in the cache.
void ToColumns(const MT::YMatrix& a, double* columns) {
    const int m = a.Rows(), n = a.Cols();
    constexpr int kTile = 64;
    for (int r0 = 0; r0 < m; r0 += kTile) {
        const int r1 = r0 + kTile < m ? r0 + kTile : m;
        for (int c = 0; c < n; ++c) {
            double* column = columns + static_cast<std::size_t>(c) * m;
            for (int r = r0; r < r1; ++r)
                column[r] = a(r, c);
        }
    }
}

// MT::Solve against dgels on the same system of state.range(1) rows and state.range(0)
// unknowns, one right-hand side. Solve takes the row-major system as it stands and leaves it
// so; dgels overwrites a column-major one. Its caller, holding the system Solve is given, has
// to copy it into that layout for every solve, so the peer's time includes that copy (a tiled
// transposition); copy_ns shows what it costs per row, speedup_dgels_only the ratio without it.
void SolveAgainst(benchmark::State& state, const YPeer& peer) {
    if (peer.dgels == nullptr) {
        state.SkipWithError(peer.problem.c_str());
        return;
    }
    const int n = static_cast<int>(state.range(0));
    const int m = static_cast<int>(state.range(1));
    const YSystem s(m, n);
    MT::YVector x;
    const int nrhs = 1;
    int info = 0, lwork = -1;
    double query = 0.0;
    std::vector<double> rhs(m), columns(static_cast<std::size_t>(m) * n);
    peer.dgels("N", &m, &n, &nrhs, columns.data(), &m, rhs.data(), &m, &query, &lwork, &info, 1);
    lwork = static_cast<int>(query);
    std::vector<double> work(lwork > 1 ? lwork : 1);
    double copySeconds = 0.0;
    const auto ours = [&] {
        benchmark::DoNotOptimize(MT::Solve(s.a, s.b, x));
        benchmark::DoNotOptimize(x.Data());
    };
    const auto theirs = [&] {
        const auto start = std::chrono::steady_clock::now();
        ToColumns(s.a, columns.data());
        for (int r = 0; r < m; ++r)
            rhs[r] = s.b[r];
        copySeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        peer.dgels("N", &m, &n, &nrhs, columns.data(), &m, rhs.data(), &m, work.data(), &lwork,
                   &info, 1);
        benchmark::DoNotOptimize(rhs.data());
    };
    yrdbench::RunPaired(state, ours, theirs, m);

    // Both must have solved the system, and alike.
    if (info != 0 || x.Size() != n) {
        state.SkipWithError("a solve failed");
        return;
    }
    for (int k = 0; k < n; ++k)
        if (!(std::fabs(x[k] - rhs[k]) <= 1e-9 * std::fabs(rhs[k]) + 1e-12)) {
            state.SkipWithError("the solutions differ from dgels'");
            return;
        }
    // The copy per row, and the speedup over dgels alone, without it.
    const double copyNs = copySeconds * 1e9 / (static_cast<double>(state.iterations()) * m);
    state.counters["copy_ns"] = copyNs;
    const double oursNs = state.counters["ours_ns"];
    if (oursNs > 0)
        state.counters["speedup_dgels_only"] = (state.counters["peer_ns"] - copyNs) / oursNs;
    state.SetLabel(peer.label);
}

void BM_SolveVsOpenBlas(benchmark::State& state) { SolveAgainst(state, OpenBlas()); }
void BM_SolveVsReferenceLapack(benchmark::State& state) { SolveAgainst(state, ReferenceLapack()); }

// Unknowns 10 (the fixed-width loops), 21 and 31 (the wide stream); 10^4 to 10^6 rows, so that
// ours_ns per row shows whether the cost per row stays flat once the system leaves the cache.
void Shapes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"n", "rows"});
    b->ArgsProduct({{10, 21, 31}, {10000, 160000, 1000000}});
    b->UseManualTime()->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_SolveVsOpenBlas)->Apply(Shapes);
BENCHMARK(BM_SolveVsReferenceLapack)->Apply(Shapes);

}  // namespace
