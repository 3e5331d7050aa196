// WGP_TO_UTM and UTM_TO_WGP on inputs decoded from raw bytes, against GeographicLib's exact
// transverse Mercator in the same zone. Aborts on a success that disagrees with it beyond the
// declared accuracy, on a refusal that writes an output, and on a refusal of a point the
// conversions accept by their declarations.
//
// Byte 0 chooses the direction and how the values are read; the rest holds two doubles (and
// an int zone): raw bit patterns (not-a-number, infinities, huge and tiny values) or 32-bit
// fractions scaled onto the accepted range and a little beyond.

#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "driver/sref/YCoordinateTransformation.h"
#include "tests/geodesy/UtmOracle.h"

namespace {

using CCPlugIns::YCoordinateTransformation;

constexpr double kUntouched = -12345.0;
constexpr double kPi = 3.141592653589793;

void Check(bool condition) {
    if (!condition)
        std::abort();
}

struct YBytes {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    template <typename T>
    bool Take(T& value) {
        if (size - at < sizeof value)
            return false;
        std::memcpy(&value, data + at, sizeof value);
        at += sizeof value;
        return true;
    }
    // A raw double, or a 32-bit fraction scaled onto -limit...limit.
    bool Value(bool raw, double limit, double& value) {
        if (raw)
            return Take(value);
        std::uint32_t fraction;
        if (!Take(fraction))
            return false;
        value = limit * (fraction / 2147483648.0 - 1.0);
        return true;
    }
};

int ZoneOf(double lon, double& reduced) {
    reduced = std::remainder(lon, 360.0);
    if (reduced >= 180.0)
        reduced -= 360.0;
    if (reduced == -180.0 && lon > 0.0)
        reduced = 180.0;
    const int zone = static_cast<int>(std::floor(reduced / 6.0 + 31.0));
    return zone < 1 ? 1 : zone > 60 ? 60 : zone;
}

void FuzzForward(double lon, double lat, bool radians) {
    double easting = kUntouched, northing = kUntouched;
    int zone = -1;
    const int unit = radians ? 1 : 2;
    const double lonDeg = radians ? lon / kPi * 180.0 : lon;
    const double latDeg = radians ? lat / kPi * 180.0 : lat;
    const bool ok = YCoordinateTransformation::WGP_TO_UTM(lon, lat, unit, easting, northing, zone);
    // The limits hold in the unit given.
    const bool named = std::fabs(lonDeg) <= 540.0 && std::fabs(lat) <= (radians ? kPi / 2 : 90.0);
    if (!ok) {
        Check(easting == kUntouched && northing == kUntouched && zone == -1);
        Check(!named);
        return;
    }
    Check(named);
    double reduced;
    const int expectedZone = ZoneOf(lonDeg, reduced);
    Check(zone == expectedZone);
    double e, n;
    utmoracle::Forward(reduced, std::fmax(-90.0, std::fmin(90.0, latDeg)), expectedZone, e, n);
    Check(std::hypot(easting - e, northing - n) <= utmoracle::kForwardTolerance);
}

void FuzzInverse(double easting, double northing, int zone) {
    double lon = kUntouched, lat = kUntouched;
    const bool ok = YCoordinateTransformation::UTM_TO_WGP(easting, northing, zone, lon, lat);
    const bool valid = zone >= 1 && zone <= 60 && std::isfinite(easting) && std::isfinite(northing);
    double lonExact = 0.0, latExact = 0.0;
    if (!ok) {
        Check(lon == kUntouched && lat == kUntouched);
        // Refused: no point there, or the very edge of the image.
        Check(!valid || !utmoracle::Inverse(easting, northing, zone, lonExact, latExact, 1e-7) ||
              std::fabs(northing) >= 19995929.886);
        return;
    }
    Check(valid && utmoracle::Inverse(easting, northing, zone, lonExact, latExact, 1e-5));
    Check(std::fabs(lon) <= 180.0);
    Check(utmoracle::Apart(lon, lat, lonExact, latExact) <= utmoracle::kInverseTolerance);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    YBytes bytes{data, size, 1};
    const int mode = data[0] & 7;
    const bool raw = (data[0] & 8) != 0;
    double a, b;
    switch (mode) {
    case 0:
    case 1:  // degrees, a little beyond the longitudes taken
        if (bytes.Value(raw, 600.0, a) && bytes.Value(raw, 100.0, b))
            FuzzForward(a, b, false);
        break;
    case 2:  // radians
        if (bytes.Value(raw, 10.5, a) && bytes.Value(raw, 1.75, b))
            FuzzForward(a, b, true);
        break;
    default: {  // UTM positions: near the zone, and out to the image's edge and past it
        const double eastLimit = mode == 3 ? 1.5e6 : 3e7;
        const double northLimit = mode == 3 ? 1.01e7 : 2.1e7;
        std::int32_t zone = 0;
        if (bytes.Value(raw, eastLimit, a) && bytes.Value(raw, northLimit, b) && bytes.Take(zone)) {
            // Mostly zones 1...60, with the raw int now and then.
            const int z =
                (data[0] & 16) ? zone : static_cast<int>(static_cast<unsigned>(zone) % 60u) + 1;
            FuzzInverse(a + (raw ? 0.0 : 500000.0), b, z);
        }
        break;
    }
    }
    return 0;
}
