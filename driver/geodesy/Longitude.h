#pragma once

// The one rule every geodesy function of the driver applies to a longitude it is given: a
// finite longitude within one turn beyond either antimeridian (|lon| <= 540 degrees, the range
// that adding or subtracting one turn to a longitude of [-180, 360] can give) names the same
// meridian as its reduction to [-180, 180); anything else (larger, NaN, infinite) is refused.
// Private to driver/geodesy.

#include <cmath>

namespace CCPlugIns {
namespace geodesy {

// The largest longitude magnitude, in degrees, that is reduced rather than refused.
constexpr double kReducibleLongitudeLimit = 540.0;

// Writes the longitude reduced to [-180, 180) to `reduced` and returns true, or returns false
// with `reduced` untouched. std::remainder is exact, so the reduced value is the same meridian
// to the bit; 180 and -180 both give -180.
inline bool ReduceLongitude(double lonDeg, double& reduced) {
    if (!(std::fabs(lonDeg) <= kReducibleLongitudeLimit))
        return false;  // NaN too
    double r = std::remainder(lonDeg, 360.0);
    if (r >= 180.0)
        r -= 360.0;
    reduced = r;
    return true;
}

}  // namespace geodesy
}  // namespace CCPlugIns
