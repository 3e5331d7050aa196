#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <vector>

#include <cpl_error.h>

#include "PairedBench.h"
#include "driver/warp/WarpFit.h"
#include "driver/warp/YCellLattice.h"
#include "driver/warp/YWarp2D.h"
#include "driver/Ycc.h"
#include "driver/sref/YCoordinateTransformation.h"
#include "driver/sref/YSpatialReference.h"

// Bytes of heap the process holds (every allocation of every library, C and C++ alike, counted
// by the replaced allocation functions at the end of this file), and their peak.
struct HeapMeter {
    static inline std::size_t current = 0;
    static inline std::size_t peak = 0;
};

namespace {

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

// The inter-projection fit at order 5 from WGS 84 degrees to UTM zone 33 over 12..18 E,
// 40..46 N on an n x n grid.
struct InterProj {
    CCPlugIns::YSpatialReference wgs84;
    CCPlugIns::YSpatialReference utm;
    InterProj() {
        wgs84.importFromEPSG(4326);
        utm.importFromEPSG(32633);
    }
    MT::YWarp2D Fit(int n) {
        return CCPlugIns::Ycc::CalcWarpCoeffInterProj(5, 12, 40, 18, 46, &wgs84, &utm, false, n, n);
    }
};

// Peak of the heap held while `work` runs beyond what was held before, in bytes.
template <typename Work>
double PeakBytesOf(Work&& work) {
    HeapMeter::peak = HeapMeter::current;
    const std::size_t start = HeapMeter::current;
    work();
    return static_cast<double>(HeapMeter::peak - start);
}

// The samples of an inter-projection fit on an n x n grid, copied into place and transformed in
// one call: all 16 n^2 of them, or only the lattice's distinct points.
struct InterProjTransform {
    InterProj p;  // not static: spatial references must not outlive main()
    std::unique_ptr<CCPlugIns::YCoordinateTransformation> ct;
    MT::YCellLattice lattice;
    std::vector<double> sx, sy, x, y;
    InterProjTransform(int n, bool distinct)
        : ct(CCPlugIns::Ycc::CreateCoordTrans(&p.wgs84, &p.utm)), lattice(12, 40, 18, 46, n, n) {
        const int count = distinct ? lattice.DistinctCount() : lattice.Count();
        sx.resize(count), sy.resize(count), x.resize(count), y.resize(count);
        if (distinct)
            lattice.FillDistinct(0, count, sx.data(), sy.data());
        else
            lattice.Fill(0, count, sx.data(), sy.data());
    }
    void operator()() {
        x = sx;
        y = sy;
        benchmark::DoNotOptimize(
            ct->Transform(static_cast<int>(x.size()), x.data(), y.data(), nullptr));
    }
};

// The fit against a transformation of its samples: every sample (distinct false), or only the
// lattice's distinct points, the transformation the fit cannot avoid (distinct true).
// bytes_per_sample: the peak heap of one fit, all of it (the transformed points, GDAL's and
// PROJ's working storage, the returned warp), per sample; distinct_share: the distinct points
// per sample.
void InterProjFitVs(benchmark::State& state, bool distinct) {
    const int n = static_cast<int>(state.range(0));
    InterProjTransform transform(n, distinct);
    const int count = transform.lattice.Count();
    const auto fit = [&] {
        MT::YWarp2D w = transform.p.Fit(n);
        benchmark::DoNotOptimize(w.m_dRmsX);
    };
    yrdbench::RunPaired(state, fit, transform, count);
    state.counters["bytes_per_sample"] = PeakBytesOf(fit) / count;
    state.counters["distinct_share"] =
        static_cast<double>(transform.lattice.DistinctCount()) / count;
}

void BM_InterProjFitVsTransform(benchmark::State& state) { InterProjFitVs(state, false); }
BENCHMARK(BM_InterProjFitVsTransform)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_InterProjFitVsDistinctTransform(benchmark::State& state) { InterProjFitVs(state, true); }
BENCHMARK(BM_InterProjFitVsDistinctTransform)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The fit alone of the inter-projection samples of an n x n grid, already transformed.
void BM_FitWarp2DToLattice(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    InterProj p;
    const std::unique_ptr<CCPlugIns::YCoordinateTransformation> ct(
        CCPlugIns::Ycc::CreateCoordTrans(&p.wgs84, &p.utm));
    const MT::YCellLattice lattice(12, 40, 18, 46, n, n);
    const int distinct = lattice.DistinctCount();
    std::vector<double> tx(distinct), ty(distinct);
    lattice.FillDistinct(0, distinct, tx.data(), ty.data());
    ct->Transform(distinct, tx.data(), ty.data(), nullptr);
    const int count = lattice.Count();
    for (auto _ : state) {
        MT::YWarp2D w;
        MT::FitWarp2DToLattice(w, 5, lattice, tx.data(), ty.data(), false);
        benchmark::DoNotOptimize(w.m_dRmsX);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FitWarp2DToLattice)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

// Replaced allocation functions: glibc's own, with the bytes each block holds counted. The C++
// operators allocate through malloc, so every module of the process is counted.
// NOLINTBEGIN(bugprone-reserved-identifier): glibc's names for its own allocator
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* pointer);
}
// NOLINTEND(bugprone-reserved-identifier)

namespace {
void* Counted(void* block) {
    if (block != nullptr) {
        HeapMeter::current += malloc_usable_size(block);
        if (HeapMeter::current > HeapMeter::peak)
            HeapMeter::peak = HeapMeter::current;
    }
    return block;
}

void Uncount(void* block) {
    if (block != nullptr)
        HeapMeter::current -= malloc_usable_size(block);
}
}  // namespace

extern "C" {
void* malloc(std::size_t size) { return Counted(__libc_malloc(size)); }
void* calloc(std::size_t count, std::size_t size) { return Counted(__libc_calloc(count, size)); }
void free(void* pointer) {
    Uncount(pointer);
    __libc_free(pointer);
}
void* realloc(void* pointer, std::size_t size) {
    const std::size_t before = pointer != nullptr ? malloc_usable_size(pointer) : 0;
    void* block = __libc_realloc(pointer, size);
    if (block == nullptr && size != 0)
        return nullptr;  // the old block stays
    HeapMeter::current -= before;
    return Counted(block);
}
void* memalign(std::size_t alignment, std::size_t size) {
    return Counted(__libc_memalign(alignment, size));
}
void* aligned_alloc(std::size_t alignment, std::size_t size) { return memalign(alignment, size); }
void* valloc(std::size_t size) {
    return memalign(static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), size);
}
void* pvalloc(std::size_t size) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return memalign(page, (size + page - 1) / page * page);
}
int posix_memalign(void** pointer, std::size_t alignment, std::size_t size) {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void* block = memalign(alignment, size);
    if (block == nullptr && size != 0)
        return ENOMEM;
    *pointer = block;
    return 0;
}
}
