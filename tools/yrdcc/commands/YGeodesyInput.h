#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/yrdcc/YExitCode.h"

namespace yrdcc {

// Reading and checking coordinates and the options of the geodesy subcommands. Every failure
// names the value and the accepted range; it is a data error for a coordinate (status 1) and a
// usage error for an option's value (`kind` kExitUsage).
class YGeodesyInput {
public:
    // Degrees within -180...180 / -90...90.
    static double Longitude(std::string_view text, YExitCode kind = kExitDataError);
    static double Latitude(std::string_view text, YExitCode kind = kExitDataError);
    // Any finite number, named `what` in messages.
    static double Number(std::string_view text, const std::string& what,
                         YExitCode kind = kExitDataError);
    // A UTM zone, 1 to 60.
    static int UtmZone(std::string_view text);
    // A UTM zone with its hemisphere, as people write it: "33n", "56S", "33north"; the zone
    // and the hemisphere may also be two words ("56 s"), in which case `used` is 2, else 1.
    // A data error when the hemisphere is missing.
    static int UtmZoneAndHemisphere(const std::vector<std::string_view>& words, bool& north,
                                    std::size_t& used);
    // The --precision option: decimals 0 to 15, `fallback` when absent.
    static int Decimals(const std::string& value, int fallback);
    // A packed D.MMSSsss angle turned into decimal degrees; usage error when its minutes or
    // seconds reach 60.
    static double PackedDmsToDegrees(double packed, const std::string& what);

    // How geographic coordinates are read and written: longitude first unless latFirst; in
    // decimal degrees with `decimals` digits, or with dms as degrees, minutes and seconds with
    // `decimals` digits of seconds.
    struct GeoFormat {
        bool latFirst = false;
        bool dms = false;
        int decimals = 8;
        char separator = ' ';
    };
    // The options --latlon and --dms of a subcommand; `decimals` is the --precision value,
    // `degreeDecimals` its default for decimal degrees.
    static GeoFormat ReadGeoFormat(bool latFirst, bool dms, const std::string& precision,
                                   int degreeDecimals);
    // Longitude and latitude from words[at] and words[at + 1] in the format's order.
    static void ReadLonLat(const std::vector<std::string_view>& words, std::size_t at,
                           const GeoFormat& format, double& lon, double& lat);
    // Longitude and latitude in the format's order, separated by its separator.
    static void AppendLonLat(std::string& out, double lon, double lat, const GeoFormat& format);
    // The default number of decimals of seconds.
    static constexpr int kDmsDecimals = 3;

    // Data error unless `words` holds at least `count` values.
    static void RequireCount(const std::vector<std::string_view>& words, std::size_t count,
                             const std::string& expected);

    // The valid UTM latitudes (the zones end at the polar regions).
    static constexpr double kUtmSouthLimit = -80.0;
    static constexpr double kUtmNorthLimit = 84.0;
};

}  // namespace yrdcc
