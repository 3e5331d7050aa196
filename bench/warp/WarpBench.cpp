#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include <cpl_error.h>

#include "driver/matrix/MTMatrix.h"
#include "driver/matrix/MTSolve.h"
#include "driver/matrix/MTVector.h"
#include "driver/warp/WarpFit.h"
#include "driver/warp/YWarp2D.h"
#include "driver/Ycc.h"
#include "driver/sref/YCoordinateTransformation.h"
#include "driver/sref/YSpatialReference.h"

// Bytes currently held through operator new, and their peak.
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
// 40..46 N, and the transformation of its samples alone.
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

// Peak of the bytes held through operator new while `work` runs, in MB. Every module of the
// process allocates through the replaced operators below.
double PeakMegabytesOf(const std::function<void()>& work) {
    HeapMeter::peak = HeapMeter::current;
    const std::size_t start = HeapMeter::current;
    work();
    return static_cast<double>(HeapMeter::peak - start) / (1024.0 * 1024.0);
}

void BM_CalcWarpCoeffInterProj(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    InterProj p;  // not static: spatial references must not outlive main()
    for (auto _ : state) {
        MT::YWarp2D w = p.Fit(n);
        benchmark::DoNotOptimize(w.m_dRmsX);
    }
    state.counters["peak_MB"] = PeakMegabytesOf([&] { p.Fit(n); });
}
BENCHMARK(BM_CalcWarpCoeffInterProj)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// Transforming the 16 * n * n samples of the fit above, nothing else.
void BM_TransformSamplesOnly(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    InterProj p;
    std::unique_ptr<CCPlugIns::YCoordinateTransformation> ct(
        CCPlugIns::Ycc::CreateCoordTrans(&p.wgs84, &p.utm));
    const int count = 16 * n * n;
    std::vector<double> sx(count), sy(count), x(count), y(count);
    for (int i = 0; i < count; ++i) {
        sx[i] = 12 + 6.0 * (i % (4 * n)) / (4 * n);
        sy[i] = 40 + 6.0 * (i / (4 * n)) / (4 * n);
    }
    for (auto _ : state) {
        x = sx;
        y = sy;
        benchmark::DoNotOptimize(ct->Transform(count, x.data(), y.data(), nullptr));
    }
}
BENCHMARK(BM_TransformSamplesOnly)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

// Replaced allocation functions: each block carries its size in front of it.
namespace {
constexpr std::size_t kHeader = alignof(std::max_align_t);

__attribute__((noinline)) void* CountedAllocate(std::size_t size) {
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (block == nullptr)
        return nullptr;
    *reinterpret_cast<std::size_t*>(block) = size;
    HeapMeter::current += size;
    if (HeapMeter::current > HeapMeter::peak)
        HeapMeter::peak = HeapMeter::current;
    return block + kHeader;
}

__attribute__((noinline)) void CountedRelease(void* pointer) {
    if (pointer == nullptr)
        return;
    unsigned char* block = static_cast<unsigned char*>(pointer) - kHeader;
    HeapMeter::current -= *reinterpret_cast<std::size_t*>(block);
    std::free(block);
}
}  // namespace

void* operator new(std::size_t size) {
    void* p = CountedAllocate(size);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAllocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAllocate(size);
}
void operator delete(void* p) noexcept { CountedRelease(p); }
void operator delete[](void* p) noexcept { CountedRelease(p); }
void operator delete(void* p, std::size_t) noexcept { CountedRelease(p); }
void operator delete[](void* p, std::size_t) noexcept { CountedRelease(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { CountedRelease(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { CountedRelease(p); }
