// Pixel sizes between angular and linear units at locations taken from the input's bytes,
// checked against their oracle (tests/geodesy/PixelSizeOracle.h): the fuzzer aborts on sizes
// that are not right to the declared accuracy and on anything but the failure value where
// the location has no arc-second lengths.

#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzValues.h"
#include "tests/geodesy/PixelSizeOracle.h"

using namespace pixeloracle;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    yrdfuzz::InitializeDriverOnce();
    static const Systems systems;
    if (!systems.Complete()) {
        std::fprintf(stderr, "pixel size: the oracle's systems are missing\n");
        std::abort();
    }
    yrdfuzz::YFuzzValues v(data, size);
    // A pair of systems of which one is angular and the other linear (4326 is the angular one).
    const std::uint8_t pair = v.Byte();
    const System& angular = systems[0];
    const System& linear = systems[1 + pair % (systems.size() - 1)];
    const bool toLinear = pair & 0x80;
    const System& source = toLinear ? angular : linear;
    const System& target = toLinear ? linear : angular;
    double x, y;
    if (target.srs->IsGeographic()) {
        x = v.Value(-540, 540, {180, -180, 180 - kSecond / 3, 540});
        y = v.Value(-90, 90, {90, -90, 90 - kSecond / 2, -90 + 1e-9});
    } else {
        x = v.Value(-2.1e7, 2.1e7, {0, 20037508.342789, 1e12, 1e20});
        y = v.Value(-2.1e7, 2.1e7, {0, 1e-9, 1e12});
    }
    const double sizeX = v.Value(-1e4, 1e4, {0, 1e-300});
    const double sizeY = v.Value(-1e4, 1e4, {0});
    const std::string failure = CheckPixelSize(source, target, y, x, sizeX, sizeY);
    if (!failure.empty()) {
        std::fprintf(stderr, "pixel size: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
