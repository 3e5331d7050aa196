// eYSRCT_Transform, called through the driver opened with dlopen as an SDK module calls it,
// against GDAL's own transformation in the same run: one million points per call, and one
// point per call.

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <ogr_spatialref.h>

#include "abi/YRDccEntryPoints.h"

namespace {

// Times one WGS 84 to UTM 33N conversion two ways: through function pointers looked up in the
// driver, and by direct GDAL calls. Whichever benchmark runs first builds the shared
// transformations, and the others reuse them, so loading and set-up stay outside the timed loops.
// The large batches are converted in place and refilled from saved inputs before each call.
constexpr int kManyPoints = 1000000;

std::string DriverPath() {
    char buffer[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    // readlink writes no terminating null, so the length comes from n. An executable /opt/b/run
    // gives /opt/b/CCDrivers/YRDccGDALDriver.so.
    std::string path(buffer, n > 0 ? static_cast<size_t>(n) : 0);
    return path.substr(0, path.find_last_of('/')) + "/CCDrivers/YRDccGDALDriver.so";
}

template <class Fn>
Fn Resolve(const char* name) {
    // A static in a template exists once per Fn, so each distinct pointer type makes its own
    // dlopen call; opening a loaded library again returns the same handle. The handle is kept
    // open, because closing it could invalidate the resolved pointers.
    static void* const module = dlopen(DriverPath().c_str(), RTLD_NOW);
    if (module == nullptr) {
        std::fprintf(stderr, "cannot open the driver: %s\n", dlerror());
        std::abort();
    }
    return reinterpret_cast<Fn>(dlsym(module, name));
}

// Geographic WGS 84 to UTM zone 33N, made through the driver's entry points; GDAL's own
// transformation between plain GDAL references of the same systems.
struct Transformations {
    Transformations() {
        const auto create = Resolve<PFN_eYSRef_Create>("eYSRef_Create");
        const auto importFromEPSG = Resolve<PFN_eYSRef_importFromEPSG>("eYSRef_importFromEPSG");
        const auto createCoordTrans = Resolve<PFN_eYRDccCreateCoordTrans>("eYRDccCreateCoordTrans");
        transform = Resolve<PFN_eYSRCT_Transform>("eYSRCT_Transform");

        geog = create(nullptr);
        utm = create(nullptr);
        importFromEPSG(geog, 4326);
        importFromEPSG(utm, 32633);
        driverCT = createCoordTrans(geog, utm);

        gdalGeog.importFromEPSG(4326);
        gdalUtm.importFromEPSG(32633);
        // GDAL 3 reads EPSG:4326 as latitude first by default; the traditional order makes x the
        // longitude. This has to precede the creation below, which works from copies of both
        // references.
        gdalGeog.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
        gdalUtm.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
        gdalCT = OGRCreateCoordinateTransformation(&gdalGeog, &gdalUtm);
    }

    OGRSpatialReference* geog = nullptr;
    OGRSpatialReference* utm = nullptr;
    OGRCoordinateTransformation* driverCT = nullptr;
    PFN_eYSRCT_Transform transform = nullptr;

    OGRSpatialReference gdalGeog, gdalUtm;
    OGRCoordinateTransformation* gdalCT = nullptr;
};

Transformations& Fixture() {
    static Transformations* const fixture = new Transformations();  // lives to process exit
    return *fixture;
}

struct Points {
    explicit Points(int count) : x(count), y(count), x0(count), y0(count) {
        for (int i = 0; i < count; ++i) {
            // 6.0 * i is already a double, so the division keeps its fraction. With a million
            // points, index 500000 gives longitude 15 and latitude 10; longitudes stay below 18,
            // within zone 33.
            x0[i] = 12.0 + 6.0 * i / count;
            y0[i] = -60.0 + 140.0 * i / count;
        }
    }
    // The transformation overwrites x and y, so without this the next call would take metres for
    // degrees.
    void Reset() {
        x = x0;
        y = y0;
    }
    std::vector<double> x, y, x0, y0;
};

void BM_ManyPoints_EntryPoint(benchmark::State& state) {
    Transformations& f = Fixture();
    Points points(kManyPoints);
    for (auto _ : state) {
        state.PauseTiming();
        points.Reset();
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            f.transform(f.driverCT, kManyPoints, points.x.data(), points.y.data(), nullptr));
    }
    state.SetItemsProcessed(state.iterations() * kManyPoints);
}

void BM_ManyPoints_Gdal(benchmark::State& state) {
    Transformations& f = Fixture();
    Points points(kManyPoints);
    for (auto _ : state) {
        state.PauseTiming();
        points.Reset();
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            f.gdalCT->Transform(kManyPoints, points.x.data(), points.y.data(), nullptr));
    }
    state.SetItemsProcessed(state.iterations() * kManyPoints);
}

void BM_OnePoint_EntryPoint(benchmark::State& state) {
    Transformations& f = Fixture();
    for (auto _ : state) {
        // Setting two doubles is cheap enough to stay inside the timing, whereas pausing the timer
        // would swamp the cost of a single point.
        double x = 15.0, y = 45.0;
        benchmark::DoNotOptimize(f.transform(f.driverCT, 1, &x, &y, nullptr));
        benchmark::DoNotOptimize(x);
    }
}

void BM_OnePoint_Gdal(benchmark::State& state) {
    Transformations& f = Fixture();
    for (auto _ : state) {
        double x = 15.0, y = 45.0;
        benchmark::DoNotOptimize(f.gdalCT->Transform(1, &x, &y, nullptr));
        benchmark::DoNotOptimize(x);
    }
}

// Interleaved, so that both sides of each pair see the same machine load.
BENCHMARK(BM_ManyPoints_Gdal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManyPoints_EntryPoint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OnePoint_Gdal);
BENCHMARK(BM_OnePoint_EntryPoint);

}  // namespace
