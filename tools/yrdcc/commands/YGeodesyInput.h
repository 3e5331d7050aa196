#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace yrdcc {

// Reading and checking the inputs of the geodesy subcommands. Every failure is a usage error
// that names the value and the accepted range.
class YGeodesyInput {
public:
    // Degrees within -180...180 / -90...90.
    static double Longitude(std::string_view text);
    static double Latitude(std::string_view text);
    // Any finite number, named `what` in messages.
    static double Number(std::string_view text, const std::string& what);
    // A UTM zone, 1 to 60.
    static int UtmZone(std::string_view text);
    // The --precision option: decimals 0 to 15, `fallback` when absent.
    static int Decimals(const std::string& value, int fallback);
    // A packed D.MMSSsss angle turned into decimal degrees; usage error when its minutes or
    // seconds reach 60.
    static double PackedDmsToDegrees(double packed, const std::string& what);

    // Usage error unless `words` holds exactly `count` values.
    static void RequireCount(const std::vector<std::string_view>& words, std::size_t count,
                             const std::string& expected);

    // The valid UTM latitudes (the zones end at the polar regions).
    static constexpr double kUtmSouthLimit = -80.0;
    static constexpr double kUtmNorthLimit = 84.0;
};

}  // namespace yrdcc
