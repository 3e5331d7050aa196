// utm and mgrs: the driver's own conversions between WGS 84 geographic coordinates, UTM and
// MGRS.

#include <cctype>
#include <cmath>
#include <string>

#include "driver/sref/YCoordinateTransformation.h"
#include "tools/yrdcc/commands/YArguments.h"
#include "tools/yrdcc/commands/YBatchRunner.h"
#include "tools/yrdcc/commands/YCommand.h"
#include "tools/yrdcc/commands/YGeodesyInput.h"
#include "tools/yrdcc/commands/YNumbers.h"
#include "tools/yrdcc/commands/YToolError.h"

namespace yrdcc {

namespace {

using CCPlugIns::YCoordinateTransformation;

constexpr int kMetreDecimals = 3;
constexpr int kDegreeDecimals = 8;

// Unit codes of WGP_TO_UTM.
constexpr int kUnitRadians = 1;
constexpr int kUnitDegrees = 2;
constexpr int kUnitPackedDms = 3;

constexpr double kDegreesPerRadian = 57.29577951308232;

// MGRS letters: bands C...X, 100 km columns A...Z and rows A...V, never I or O.
constexpr int kMgrsZoneDigits = 2;
constexpr std::size_t kMgrsLetters = 3;
constexpr std::size_t kMgrsDigitsPerAxis = 5;

bool IsMgrsLetter(char c) { return c >= 'A' && c <= 'Z' && c != 'I' && c != 'O'; }

// The column letters of a zone's 100 km squares (zone mod 6: 1 and 4 A-H, 2 and 5 J-R,
// 3 and 6 S-Z).
void ColumnLetters(int zone, char& first, char& last) {
    switch (zone % 3) {
    case 1: first = 'A', last = 'H'; break;
    case 2: first = 'J', last = 'R'; break;
    default: first = 'S', last = 'Z'; break;
    }
}

// The reference in the driver's one form: two zone digits, three letters, five easting and
// five northing digits. Accepts a one-digit zone, lower case, and shorter digit groups (which
// name the south-west corner of their square, as at one metre). Usage error for anything
// that is not an MGRS reference.
std::string NormalizeMgrs(std::string_view text) {
    const std::string quoted = "'" + std::string(text) + "'";
    std::string upper;
    for (char c : text)
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::size_t digits = 0;
    while (digits < upper.size() && std::isdigit(static_cast<unsigned char>(upper[digits])))
        ++digits;
    if (digits < 1 || digits > 2)
        throw YToolError::Usage("MGRS reference " + quoted +
                                " does not start with a zone number 1-60; write it like "
                                "33TWN0000000000");
    const int zone = std::stoi(upper.substr(0, digits));
    if (zone < 1 || zone > 60)
        throw YToolError::Usage("MGRS reference " + quoted + " has zone " +
                                std::to_string(zone) + "; zones run from 1 to 60");
    if (upper.size() < digits + kMgrsLetters)
        throw YToolError::Usage("MGRS reference " + quoted +
                                " lacks its band and square letters; write it like "
                                "33TWN0000000000");
    const char band = upper[digits];
    const char column = upper[digits + 1];
    const char row = upper[digits + 2];
    if (!IsMgrsLetter(band) || band < 'C' || band > 'X')
        throw YToolError::Usage("MGRS reference " + quoted + " has band '" +
                                std::string(1, band) +
                                "'; bands are C to X without I and O (no polar UPS zones)");
    char first = 0, last = 0;
    ColumnLetters(zone, first, last);
    if (!IsMgrsLetter(column) || column < first || column > last)
        throw YToolError::Usage("MGRS reference " + quoted + " has column letter '" +
                                std::string(1, column) + "', which zone " +
                                std::to_string(zone) + " does not use (its columns are " +
                                std::string(1, first) + " to " + std::string(1, last) + ")");
    if (!IsMgrsLetter(row) || row > 'V')
        throw YToolError::Usage("MGRS reference " + quoted + " has row letter '" +
                                std::string(1, row) + "'; rows are A to V without I and O");
    const std::string numbers = upper.substr(digits + kMgrsLetters);
    const bool allDigits = numbers.find_first_not_of("0123456789") == std::string::npos;
    if (!allDigits || numbers.size() % 2 != 0 || numbers.size() > 2 * kMgrsDigitsPerAxis)
        throw YToolError::Usage("MGRS reference " + quoted +
                                " must end in an even number of digits, at most 10 (easting "
                                "then northing)");
    const std::size_t half = numbers.size() / 2;
    std::string easting = numbers.substr(0, half);
    std::string northing = numbers.substr(half);
    easting.append(kMgrsDigitsPerAxis - half, '0');
    northing.append(kMgrsDigitsPerAxis - half, '0');
    std::string zoneText = std::to_string(zone);
    zoneText.insert(0, kMgrsZoneDigits - zoneText.size(), '0');
    return zoneText + band + column + row + easting + northing;
}

// ---- utm ------------------------------------------------------------------------------------

int UnitCode(const std::string& unit) {
    if (unit.empty() || unit == "deg")
        return kUnitDegrees;
    if (unit == "rad")
        return kUnitRadians;
    if (unit == "dms")
        return kUnitPackedDms;
    throw YToolError::Usage("--unit " + unit + " is unknown; give deg, rad or dms");
}

double InDegrees(double value, int unit, const std::string& what) {
    if (unit == kUnitRadians)
        return value * kDegreesPerRadian;
    if (unit == kUnitPackedDms)
        return YGeodesyInput::PackedDmsToDegrees(value, what);
    return value;
}

std::string UtmForward(const std::vector<std::string_view>& words, int unit, int decimals) {
    YGeodesyInput::RequireCount(words, 2, "LON LAT");
    const double lon = YGeodesyInput::Number(words[0], "longitude");
    const double lat = YGeodesyInput::Number(words[1], "latitude");
    const double lonDegrees = InDegrees(lon, unit, "longitude");
    const double latDegrees = InDegrees(lat, unit, "latitude");
    if (std::fabs(lonDegrees) > 180.0)
        throw YToolError::Usage("longitude " + std::string(words[0]) + " is outside -180...180");
    if (latDegrees < YGeodesyInput::kUtmSouthLimit || latDegrees > YGeodesyInput::kUtmNorthLimit)
        throw YToolError::Usage("latitude " + std::string(words[1]) +
                                " is outside the UTM zones, which run from 80S to 84N");
    double easting = 0.0, northing = 0.0;
    int zone = 0;
    // Packed angles go in as the degrees they stand for: read back from their binary
    // fractions, 45.3 has 29 minutes and 99.99... seconds unless the reading allows for that.
    const bool packed = unit == kUnitPackedDms;
    if (!YCoordinateTransformation::WGP_TO_UTM(packed ? lonDegrees : lon,
                                               packed ? latDegrees : lat,
                                               packed ? kUnitDegrees : unit, easting, northing,
                                               zone))
        throw YToolError::Data("the point " + std::string(words[0]) + " " +
                               std::string(words[1]) + " could not be converted");
    std::string out = std::to_string(zone) + " ";
    YNumbers::AppendFixed(out, easting, decimals);
    out += " ";
    YNumbers::AppendFixed(out, northing, decimals);
    return out;
}

std::string UtmInverse(const std::vector<std::string_view>& words, int decimals) {
    YGeodesyInput::RequireCount(words, 3, "ZONE EASTING NORTHING");
    const int zone = YGeodesyInput::UtmZone(words[0]);
    const double easting = YGeodesyInput::Number(words[1], "easting");
    const double northing = YGeodesyInput::Number(words[2], "northing");
    // A UTM easting stays well within 0...1000 km; a northing within one hemisphere's extent.
    if (easting <= 0.0 || easting >= 1.0e6)
        throw YToolError::Usage("easting " + std::string(words[1]) +
                                " lies outside a UTM zone (0 to 1000000 m, 500000 on the "
                                "central meridian)");
    if (std::fabs(northing) > 1.0e7)
        throw YToolError::Usage("northing " + std::string(words[2]) +
                                " lies outside -10000000...10000000 m (signed, negative in "
                                "the south)");
    double lon = 0.0, lat = 0.0;
    YCoordinateTransformation::UTM_TO_WGP(easting, northing, zone, lon, lat);
    std::string out;
    YNumbers::AppendFixed(out, lon, decimals);
    out += " ";
    YNumbers::AppendFixed(out, lat, decimals);
    return out;
}

int RunUtm(const std::vector<std::string>& words) {
    const YArguments args(words, {{"inverse", 0}, {"unit", 1}, {"precision", 1}});
    const bool inverse = args.Has("inverse");
    if (inverse && args.Has("unit"))
        throw YToolError::Usage("--unit applies to the forward conversion only");
    const int unit = UnitCode(args.Value("unit"));
    const int decimals =
        YGeodesyInput::Decimals(args.Value("precision"), inverse ? kDegreeDecimals : kMetreDecimals);
    if (inverse) {
        args.RequirePositionals(0, 3, "yrdcc utm --inverse ZONE EASTING NORTHING");
        return YBatchRunner::Run("utm", args.Positionals(), [&](const auto& w) {
            return UtmInverse(w, decimals);
        });
    }
    args.RequirePositionals(0, 2, "yrdcc utm LON LAT");
    return YBatchRunner::Run("utm", args.Positionals(), [&](const auto& w) {
        return UtmForward(w, unit, decimals);
    });
}

// ---- mgrs -----------------------------------------------------------------------------------

std::string MgrsForward(const std::vector<std::string_view>& words) {
    YGeodesyInput::RequireCount(words, 2, "LON LAT");
    const double lon = YGeodesyInput::Longitude(words[0]);
    const double lat = YGeodesyInput::Latitude(words[1]);
    YString reference;
    if (!YCoordinateTransformation::WGP_TO_MGRS(lon, lat, reference))
        throw YToolError::Usage("latitude " + std::string(words[1]) +
                                " lies outside the MGRS latitude bands (80.5S to 84.5N; the "
                                "polar UPS form is not supported)");
    return std::string(reference.c_str());
}

std::string MgrsInverse(const std::vector<std::string_view>& words, bool toUtm, int decimals) {
    YGeodesyInput::RequireCount(words, 1, "REFERENCE");
    const std::string reference = NormalizeMgrs(words[0]);
    double easting = 0.0, northing = 0.0;
    int zone = 0, rejected = 0;
    if (!YCoordinateTransformation::MGRS_TO_UTM(YString(reference.c_str()), easting, northing,
                                                zone, rejected))
        throw YToolError::Usage("MGRS grid zone " + reference.substr(0, 3) +
                                " does not exist (32X, 34X and 36X are not used)");
    std::string out;
    if (toUtm) {
        out = std::to_string(zone) + " ";
        YNumbers::AppendFixed(out, easting, decimals);
        out += " ";
        YNumbers::AppendFixed(out, northing, decimals);
        return out;
    }
    double lon = 0.0, lat = 0.0;
    YCoordinateTransformation::UTM_TO_WGP(easting, northing, zone, lon, lat);
    YNumbers::AppendFixed(out, lon, decimals);
    out += " ";
    YNumbers::AppendFixed(out, lat, decimals);
    return out;
}

int RunMgrs(const std::vector<std::string>& words) {
    const YArguments args(words, {{"inverse", 0}, {"utm", 0}, {"precision", 1}});
    const bool inverse = args.Has("inverse");
    if (!inverse && args.Has("utm"))
        throw YToolError::Usage("--utm applies to --inverse only");
    if (!inverse && args.Has("precision"))
        throw YToolError::Usage("--precision applies to --inverse only (references are "
                                "written at 1 m)");
    const bool toUtm = args.Has("utm");
    const int decimals =
        YGeodesyInput::Decimals(args.Value("precision"), toUtm ? kMetreDecimals : kDegreeDecimals);
    if (inverse) {
        args.RequirePositionals(0, 1, "yrdcc mgrs --inverse REFERENCE");
        return YBatchRunner::Run("mgrs", args.Positionals(), [&](const auto& w) {
            return MgrsInverse(w, toUtm, decimals);
        });
    }
    args.RequirePositionals(0, 2, "yrdcc mgrs LON LAT");
    return YBatchRunner::Run("mgrs", args.Positionals(),
                             [&](const auto& w) { return MgrsForward(w); });
}

}  // namespace

const YCommand kUtmCommand = {
    "utm", "geographic WGS 84 coordinates to UTM and back",
    "usage: yrdcc utm [--unit deg|rad|dms] [--precision N] [LON LAT]\n"
    "       yrdcc utm --inverse [--precision N] [ZONE EASTING NORTHING]\n"
    "\n"
    "Converts a WGS 84 longitude and latitude to UTM (6-degree zones chosen from the\n"
    "longitude alone, scale 0.9996, false easting 500000 m) or, with --inverse, a UTM\n"
    "position back to longitude and latitude. Northings are signed: negative south of the\n"
    "equator, without the 10000000 m southern false northing.\n"
    "\n"
    "  LON LAT          the point; latitudes from 80S to 84N\n"
    "  --unit U         unit of LON LAT: deg (decimal degrees, the default), rad, or dms\n"
    "                   (packed D.MMSSsss: 45.3015 is 45 degrees 30 minutes 15 seconds)\n"
    "  --inverse        ZONE (1-60) EASTING NORTHING in metres to LON LAT in degrees\n"
    "  --precision N    decimals written (default 3 for metres, 8 for degrees)\n"
    "\n"
    "Output: ZONE EASTING NORTHING, or LON LAT with --inverse. Without coordinates on the\n"
    "command line, each line of standard input holds one point; blank and '#' lines are\n"
    "copied, a line that cannot be converted is written as '*'.\n"
    "\n"
    "example: yrdcc utm 15 45\n",
    RunUtm};

const YCommand kMgrsCommand = {
    "mgrs", "geographic WGS 84 coordinates to MGRS references and back",
    "usage: yrdcc mgrs [LON LAT]\n"
    "       yrdcc mgrs --inverse [--utm] [--precision N] [REFERENCE]\n"
    "\n"
    "Converts a WGS 84 longitude and latitude to a Military Grid Reference System reference\n"
    "at 1 m (zone, band, 100 km square, five easting and five northing digits), or, with\n"
    "--inverse, a reference back to longitude and latitude. Latitudes from 80.5S to 84.5N;\n"
    "the polar UPS form is not supported.\n"
    "\n"
    "  --inverse        REFERENCE to LON LAT; lower case, a one-digit zone and shorter digit\n"
    "                   groups (the south-west corner of their square) are accepted\n"
    "  --utm            with --inverse: write ZONE EASTING NORTHING instead\n"
    "  --precision N    decimals written with --inverse (default 8 for degrees, 3 for metres)\n"
    "\n"
    "Without coordinates on the command line, each line of standard input holds one point\n"
    "or reference; blank and '#' lines are copied, a line that cannot be converted is\n"
    "written as '*'.\n"
    "\n"
    "example: yrdcc mgrs --inverse 33TWN0000000000\n",
    RunMgrs};

}  // namespace yrdcc
