// The Lambert grid on grids, points and cells taken from the input's bytes, checked against
// PROJ's lcc (tests/geodesy/LambertGridOracle.h): the fuzzer aborts on a conversion that is
// not right to the declared accuracy, on a refusal inside the declared domain and on an
// answer outside it.

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "tests/fuzz/FuzzValues.h"
#include "tests/geodesy/LambertGridOracle.h"

using namespace lambertoracle;

namespace {

void Check(const std::string& failure) {
    if (failure.empty())
        return;
    std::fprintf(stderr, "lambert grid: %s\n", failure.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    yrdfuzz::YFuzzValues v(data, size);
    Grid g{};
    g.spacing = v.Value(1e-6, 10000, {1e-6, 10000, 1e-300, 0});
    g.originLat = v.Value(-90, 90, {90, -90, 0, -0.0});
    g.originLon = v.Value(-540, 540, {180, -180, 540, -540});
    g.parallel = v.Value(-89, 89, {0, 89, -89, 90});
    g.cone = v.Value(0.01, 0.99, {0.01, 0.99, 1});
    std::unique_ptr<ProjGrid> proj;
    if (GridInDomain(g)) {
        proj = std::make_unique<ProjGrid>(g);
        if (!proj->Valid())
            Check(Describe(g) + ": PROJ takes no such grid");
    }
    double share = 0;
    while (!v.Empty()) {
        const double opposite = g.originLat >= 0 ? -90 : 90;
        const double lat = v.Value(-90, 90, {90, -90, opposite, opposite - opposite / 90});
        const double lon = v.Value(-540, 540, {180, -180, g.originLon + 180, 540});
        Check(CheckForward(g, proj.get(), lat, lon, share));
        // A cell near the point's (when the grid has one), or anywhere.
        double x = v.Value(-1e6, 1e6, {43, 0}), y = v.Value(-1e6, 1e6, {109, 0});
        if (proj && v.Byte() % 2) {
            double px, py;
            proj->Cell(lat, lon, px, py);
            x = px + x * 1e-6;
            y = py + y * 1e-6;
        }
        Check(CheckInverse(g, proj.get(), x, y, share));
    }
    return 0;
}
