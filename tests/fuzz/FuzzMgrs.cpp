// The MGRS parser on arbitrary text. Besides memory and undefined-behaviour faults, the
// fuzzer checks the parser's contract and that a point inside its own grid zone survives the
// trip back through the generator.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "driver/sref/YCoordinateTransformation.h"

namespace {

using CCPlugIns::YCoordinateTransformation;

// The generator writes whole metres; a round trip may move a point by the rounding only.
constexpr double kRoundTripTolerance = 1.0;
constexpr int kLastZone = 60;
constexpr double kZoneHalfWidthDeg = 3.0;
constexpr double kSouthmostLatDeg = -80.0;
constexpr double kNorthmostLatDeg = 84.0;
constexpr int kDecimalDegrees = 2;  // unit code of WGP_TO_UTM

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// True when (easting, northing) lies inside the 6-degree strip and the latitude span of zone,
// where the projection is one to one.
bool InsideItsZone(double easting, double northing, int zone)
{
    if (zone < 1 || zone > kLastZone || !std::isfinite(easting) || !std::isfinite(northing))
        return false;
    double lon = 0.0, lat = 0.0;
    YCoordinateTransformation::UTM_TO_WGP(easting, northing, zone, lon, lat);
    const double centralMeridian = 6.0 * zone - 183.0;
    if (!(std::isfinite(lon) && std::isfinite(lat) &&
          std::fabs(lon - centralMeridian) < kZoneHalfWidthDeg && lat > kSouthmostLatDeg &&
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

// Grid zone 31V ends at 3 degrees east, on its central meridian: the generator letters
// easting 500 000 there as 499 999 but keeps its digits, so that point does not come back.
bool IsEastEdgeOf31V(const YString& mgrs, double easting)
{
    return std::strncmp(mgrs.c_str(), "31V", 3) == 0 && std::nearbyint(easting) == 500000.0;
}

void CheckRoundTrip(double easting, double northing, int zone)
{
    YString again;
    if (!YCoordinateTransformation::UTM_TO_MGRS(easting, northing, zone, again))
        return;
    Check(again.GetLength() == 15);
    if (IsEastEdgeOf31V(again, easting))
        return;
    double easting2 = 0.0, northing2 = 0.0;
    int zone2 = 0, rejected2 = 0;
    if (!YCoordinateTransformation::MGRS_TO_UTM(again, easting2, northing2, zone2, rejected2))
        return;  // 32X, 34X and 36X do not exist
    Check(zone2 == zone);
    Check(std::fabs(easting2 - easting) <= kRoundTripTolerance);
    Check(std::fabs(northing2 - northing) <= kRoundTripTolerance);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The text ends at the first NUL, as it would for a caller's C string.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const YString text(bytes.c_str());

    double easting = -1.0, northing = -1.0;
    int zone = -1, rejected = -1;
    const bool parsed =
        YCoordinateTransformation::MGRS_TO_UTM(text, easting, northing, zone, rejected);
    Check(rejected == (parsed ? 0 : 1));
    if (!parsed)
        Check(easting == 0.0 && northing == 0.0);

    // The geographic form fails exactly when the UTM form does.
    double lon = 0.0, lat = 0.0;
    Check(YCoordinateTransformation::MGRS_TO_WGP(text, lon, lat) == parsed);

    if (parsed && InsideItsZone(easting, northing, zone))
        CheckRoundTrip(easting, northing, zone);
    return 0;
}
