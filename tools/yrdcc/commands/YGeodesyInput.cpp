#include "tools/yrdcc/commands/YGeodesyInput.h"

#include <algorithm>
#include <cmath>

#include "tools/yrdcc/commands/YNumbers.h"
#include "tools/yrdcc/commands/YToolError.h"

namespace yrdcc {

namespace {

constexpr double kMaxLongitude = 180.0;
constexpr double kMaxLatitude = 90.0;
// Packed minutes and seconds are read back from binary fractions; allow for their rounding.
constexpr double kPackedTolerance = 1e-7;

double InRange(std::string_view text, const std::string& what, double limit) {
    const double value =
        YNumbers::RequireDouble(text, what, "give decimal degrees such as 45.5");
    if (std::fabs(value) > limit)
        throw YToolError::Usage(what + " " + std::string(text) + " is outside -" +
                                YNumbers::Shortest(limit) + "..." + YNumbers::Shortest(limit));
    return value;
}

}  // namespace

double YGeodesyInput::Longitude(std::string_view text) {
    return InRange(text, "longitude", kMaxLongitude);
}

double YGeodesyInput::Latitude(std::string_view text) {
    return InRange(text, "latitude", kMaxLatitude);
}

double YGeodesyInput::Number(std::string_view text, const std::string& what) {
    return YNumbers::RequireDouble(text, what, "give a decimal number such as 12.5");
}

int YGeodesyInput::UtmZone(std::string_view text) {
    const int zone =
        YNumbers::RequireInt(text, "zone", "give a UTM zone number from 1 to 60");
    if (zone < 1 || zone > 60)
        throw YToolError::Usage("zone " + std::string(text) +
                                " is not a UTM zone; give a number from 1 to 60");
    return zone;
}

int YGeodesyInput::Decimals(const std::string& value, int fallback) {
    if (value.empty())
        return fallback;
    const int decimals = YNumbers::RequireInt(value, "--precision", "give 0 to 15 decimals");
    if (decimals < 0 || decimals > YNumbers::kMaxDecimals)
        throw YToolError::Usage("--precision " + value + " is out of range; give 0 to 15");
    return decimals;
}

double YGeodesyInput::PackedDmsToDegrees(double packed, const std::string& what) {
    const double magnitude = std::fabs(packed);
    const double degrees = std::trunc(magnitude);
    const double minutesAndSeconds = (magnitude - degrees) * 100.0;
    const double minutes = std::trunc(minutesAndSeconds + kPackedTolerance);
    const double seconds = std::max(0.0, (minutesAndSeconds - minutes) * 100.0);
    if (minutes >= 60.0 || seconds >= 60.0 + kPackedTolerance)
        throw YToolError::Usage(what + " " + YNumbers::Shortest(packed) +
                                " is not a packed D.MMSSsss angle (minutes and seconds stay "
                                "below 60)");
    const double value = degrees + minutes / 60.0 + seconds / 3600.0;
    return packed < 0 ? -value : value;
}

void YGeodesyInput::RequireCount(const std::vector<std::string_view>& words, std::size_t count,
                                 const std::string& expected) {
    if (words.size() != count)
        throw YToolError::Usage("expected " + expected + ", got " +
                                std::to_string(words.size()) +
                                (words.size() == 1 ? " value" : " values"));
}

}  // namespace yrdcc
