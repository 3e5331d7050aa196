// The MGRS parser on arbitrary text, and the generator on arbitrary UTM positions taken from
// the same bytes. Besides memory and undefined-behaviour faults, the fuzzer checks both
// contracts: a refused text leaves the coordinates as they were, every text the parser takes
// decodes to a square the generator writes back and to the point the exact transverse Mercator
// gives for its corner, and every reference the generator writes is taken by the parser and
// decodes within a metre of its position.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cpl_error.h"
#include "driver/sref/YCoordinateTransformation.h"
#include "tests/geodesy/UtmOracle.h"

namespace {

using CCPlugIns::YCoordinateTransformation;

// The generator writes whole metres (31V's east edge and the equator's last metre move by
// one); a round trip moves a position by that at most.
constexpr double kRoundTripTolerance = 1.0;
// Two metres in degrees of latitude, for positions the generator moves into another zone.
constexpr double kTwoMetresDeg = 2.0 / 111000.0;
constexpr int kLastZone = 60;
constexpr double kZoneHalfWidthDeg = 3.0;
constexpr double kSouthmostLatDeg = -80.0;
constexpr double kNorthmostLatDeg = 84.0;
constexpr int kDecimalDegrees = 2;  // unit code of WGP_TO_UTM
constexpr double kUntouched = -1.0;

void Check(bool condition) {
    if (!condition)
        std::abort();
}

// True when (easting, northing) lies inside the 6-degree strip and the latitude span of zone,
// where the projection is one to one.
bool InsideItsZone(double easting, double northing, int zone) {
    if (zone < 1 || zone > kLastZone || !std::isfinite(easting) || !std::isfinite(northing))
        return false;
    double lon = 0.0, lat = 0.0;
    if (!YCoordinateTransformation::UTM_TO_WGP(easting, northing, zone, lon, lat))
        return false;
    const double centralMeridian = 6.0 * zone - 183.0;
    if (!(std::fabs(lon - centralMeridian) < kZoneHalfWidthDeg && lat > kSouthmostLatDeg &&
          lat < kNorthmostLatDeg))
        return false;
    // Far outside its zone the projection folds back: the point must also project to itself.
    double easting2 = 0.0, northing2 = 0.0;
    int zone2 = 0;
    return YCoordinateTransformation::WGP_TO_UTM(lon, lat, kDecimalDegrees, easting2, northing2,
                                                 zone2) &&
           zone2 == zone && std::fabs(easting2 - easting) < kRoundTripTolerance &&
           std::fabs(northing2 - northing) < kRoundTripTolerance;
}

// Writes the reference of a UTM position and reads it back: the parser must take whatever
// the generator writes, at the same position to the metre (or, where the generator moved the
// point into a grid zone of Svalbard, at the same place on the ground).
void CheckGeneratorRoundTrip(double easting, double northing, int zone) {
    YString written;
    if (!YCoordinateTransformation::UTM_TO_MGRS(easting, northing, zone, written))
        return;
    Check(written.GetLength() == 15);
    double easting2 = 0.0, northing2 = 0.0;
    int zone2 = 0, rejected2 = 0;
    Check(YCoordinateTransformation::MGRS_TO_UTM(written, easting2, northing2, zone2, rejected2));
    Check(rejected2 == 0);
    if (zone2 == zone) {
        Check(std::fabs(easting2 - easting) <= kRoundTripTolerance);
        Check(std::fabs(northing2 - northing) <= kRoundTripTolerance);
        return;
    }
    Check(zone == 32 || zone == 34 || zone == 36);
    double lon = 0.0, lat = 0.0, lon2 = 0.0, lat2 = 0.0;
    Check(YCoordinateTransformation::UTM_TO_WGP(easting, northing, zone, lon, lat));
    Check(YCoordinateTransformation::UTM_TO_WGP(easting2, northing2, zone2, lon2, lat2));
    Check(std::fabs(lat - lat2) <= kTwoMetresDeg);
    Check(std::fabs(lon - lon2) * std::cos(lat * 3.141592653589793 / 180.0) <= kTwoMetresDeg);
}

void CheckParser(const YString& text) {
    double easting = kUntouched, northing = kUntouched;
    int zone = -1, rejected = -1;
    const bool parsed =
        YCoordinateTransformation::MGRS_TO_UTM(text, easting, northing, zone, rejected);
    Check(rejected == (parsed ? 0 : 1));
    if (!parsed) {
        // Untouched, or the zeros of a grid zone that Svalbard does not have.
        const bool untouched = easting == kUntouched && northing == kUntouched && zone == -1;
        const bool missingZone =
            easting == 0.0 && northing == 0.0 && (zone == 32 || zone == 34 || zone == 36);
        Check(untouched || missingZone);
    } else {
        // A zone of 1...60, three letters and at most ten digits.
        Check(zone >= 1 && zone <= kLastZone);
        Check(text.GetLength() >= 4 && text.GetLength() <= 15);
        Check(easting >= 100000.0 && easting < 900000.0);
    }

    // The geographic form fails exactly when the UTM form does, or when the square lies off
    // the globe.
    double lon = 0.0, lat = 0.0;
    const bool geographic = YCoordinateTransformation::MGRS_TO_WGP(text, lon, lat);
    Check(!geographic || parsed);
    // The point lies where the exact transverse Mercator puts the square's corner.
    if (geographic) {
        double lonExact, latExact;
        Check(utmoracle::Inverse(easting, northing, zone, lonExact, latExact));
        Check(utmoracle::Apart(lon, lat, lonExact, latExact) <= utmoracle::kInverseTolerance);
    }

    if (parsed && InsideItsZone(easting, northing, zone))
        CheckGeneratorRoundTrip(easting, northing, zone);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        CPLSetErrorHandler(CPLQuietErrorHandler);  // polar references are reported
        return true;
    }();
    (void)quiet;

    // The text ends at the first NUL, as it would for a caller's C string.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CheckParser(YString(bytes.c_str()));

    // The same bytes as a UTM position, not-a-number and infinities included.
    double easting, northing;
    std::int32_t zone;
    if (size >= sizeof easting + sizeof northing + sizeof zone) {
        std::memcpy(&easting, data, sizeof easting);
        std::memcpy(&northing, data + sizeof easting, sizeof northing);
        std::memcpy(&zone, data + sizeof easting + sizeof northing, sizeof zone);
        CheckGeneratorRoundTrip(easting, northing, zone);
    }
    return 0;
}
