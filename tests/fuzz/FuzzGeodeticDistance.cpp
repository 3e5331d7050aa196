// Geodetic distances on ellipsoids and pairs of points taken from the input's bytes, checked
// against GeographicLib's exact solution (tests/geodesy/GeodeticDistanceOracle.h): the
// fuzzer aborts on a length that is not right to the declared accuracy, negative or not a
// number, and on a length where the domain asks for the failure value.

#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/FuzzValues.h"
#include "tests/geodesy/GeodeticDistanceOracle.h"

using namespace distanceoracle;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    yrdfuzz::YFuzzValues v(data, size);
    // WGS 84 unless the first byte asks for another ellipsoid.
    double a = kWgs84A, f = 1 / 298.257223563;
    if (v.Byte() % 2) {
        a = v.Value(1e-3, 1e9, {1e-100, 1e100, 0, -kWgs84A});
        f = v.Value(-1, 0.99, {0, kDriverMaxFlattening, 0.01, 0.99, -1});
    }
    const auto exact = Oracle(a, f);
    while (!v.Empty()) {
        const double lat1 = v.Value(-90, 90, {90, -90, 0, 1e-300});
        const double lon1 = v.Value(-540, 540, {180, -180, 0});
        const double dLat = v.Value(-180, 180, {0, 1e-9});
        const double dLon = v.Value(-360, 360, {0, 180, 360, 1e-9});
        const std::uint8_t shape = v.Byte();
        // Points apart, nearly antipodal, or a step apart.
        double lat2 = lat1 + dLat, lon2 = lon1 + dLon;
        if (shape % 3 == 1)
            lat2 = -lat1 + dLat * 1e-3, lon2 = lon1 + 180 + dLon * 1e-3;
        else if (shape % 3 == 2)
            lat2 = lat1 + dLat * 1e-6, lon2 = lon1 + dLon * 1e-6;
        const std::string failure = CheckDistance(lat1, lon1, lat2, lon2, a, f, exact.get());
        if (!failure.empty()) {
            std::fprintf(stderr, "distance: %s\n", failure.c_str());
            std::abort();
        }
    }
    return 0;
}
