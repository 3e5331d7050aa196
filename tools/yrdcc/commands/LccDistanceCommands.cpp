// lcc and distance: the driver's Lambert conformal conic grid and its geodetic distances.

#include <cmath>
#include <string>

#include "driver/Ycc.h"
#include "driver/geodesy/GeodesyDomain.h"
#include "driver/sref/YCoordinateTransformation.h"
#include "tools/yrdcc/commands/YArguments.h"
#include "tools/yrdcc/commands/YBatchRunner.h"
#include "tools/yrdcc/commands/YCommand.h"
#include "tools/yrdcc/commands/YGeodesyInput.h"
#include "tools/yrdcc/commands/YNumbers.h"
#include "tools/yrdcc/commands/YOutput.h"
#include "tools/yrdcc/commands/YToolError.h"

namespace yrdcc {

namespace {

using CCPlugIns::YCoordinateTransformation;
using CCPlugIns::Ycc;
namespace geodesy = CCPlugIns::geodesy;

// Implements two commands that share one shape: the options are read and range-checked once, then
// YBatchRunner gets a lambda that turns the words of one point or point pair into one output
// string. Each converter reports through `used` how many leading words it consumed, which lets a
// batch line carry further text. Bad options are thrown as usage errors, while values the driver
// cannot map or measure are thrown as data errors. The driver signals failure by value, with
// not-a-number for the grid and 0 for the geodesic, so its results are tested before they are
// formatted. The two YCommand objects at the end tie each name and help text to its run function
// and option table.
constexpr int kCellDecimals = 4;
constexpr int kDegreeDecimals = 8;
constexpr int kMetreDecimals = 3;
// Pi / 180. Needed just for the default cone constant, since std::sin takes radians while the
// options are in degrees.
constexpr double kRadiansPerDegree = 0.017453292519943295;

// The ellipsoids the driver's distances take.
constexpr double kMinSemiMajorAxis = geodesy::kDistanceMinSemiMajorAxis;
// The limits are taken from the driver's own constants instead of being repeated here, so the
// check in ReadEllipsoid follows the driver when its range changes.
constexpr double kMaxSemiMajorAxis = geodesy::kDistanceMaxSemiMajorAxis;
constexpr double kMinFlattening = geodesy::kDistanceMinFlattening;
constexpr double kMaxFlattening = geodesy::kDistanceMaxFlattening;

// WGS 84, the default ellipsoid of the distances.
constexpr double kWgs84SemiMajor = 6378137.0;
// About 0.00335281. Kept as a quotient because the ellipsoid is defined by its inverse flattening.
constexpr double kWgs84Flattening = 1.0 / 298.257223563;

// ---- lcc ------------------------------------------------------------------------------------

// The grid: spacing in km per cell, origin point (cell 43, 109), standard parallel and cone
// constant.
struct LambertGrid {
    // The zeros are placeholders and not a usable grid; ReadGrid fills in every field before the
    // struct is passed on.
    double spacing = 0.0;
    double originLat = 0.0;
    double originLon = 0.0;
    double parallel = 0.0;
    double cone = 0.0;
    // The pole opposite the cone's apex (+90 or -90): it has no image on the grid.
    double oppositePole = -90.0;
};

// "A,B" into two numbers.
void SplitPair(const std::string& text, const std::string& what, const std::string& form,
               std::string& first, std::string& second) {
    // Splits at the first comma, so "1,2,3" gives "1" and "2,3". The halves are neither trimmed
    // nor checked here; the callers' number parsing decides whether they are valid.
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos)
        throw YToolError::Usage(what + " '" + YOutput::Excerpt(text) +
                                "' needs two values; write it " + form);
    first = text.substr(0, comma);
    second = text.substr(comma + 1);
}

// Has is asked before Value so that an absent option is reported by name, together with what it
// means, instead of surfacing later as a failed number.
std::string Required(const YArguments& args, const std::string& name, const std::string& what) {
    if (!args.Has(name))
        throw YToolError::Usage("missing --" + name + " (" + what + "); see 'yrdcc lcc --help'");
    return args.Value(name);
}

// "0.01...0.99" and the like, for messages.
std::string Range(double lo, double hi) {
    return YNumbers::Shortest(lo) + "..." + YNumbers::Shortest(hi);
}

// Builds the grid from the options and throws a usage error at the first one that is missing or
// out of range. `latFirst` affects just the order inside --origin.
LambertGrid ReadGrid(const YArguments& args, bool latFirst) {
    LambertGrid grid;
    grid.spacing = YGeodesyInput::Number(Required(args, "spacing", "the cell size in km"),
                                         "--spacing", kExitUsage);
    // Written as a negated "inside the range" test so that not-a-number is refused too:
    // comparisons with it are false, and the negation turns that into an error. The other range
    // checks in this file use the same form.
    if (!(grid.spacing >= geodesy::kLambertMinGridSpacingKm &&
          grid.spacing <= geodesy::kLambertMaxGridSpacingKm))
        throw YToolError::Usage(
            "--spacing " + YNumbers::Shortest(grid.spacing) +
            " is out of range: give km per cell, " +
            Range(geodesy::kLambertMinGridSpacingKm, geodesy::kLambertMaxGridSpacingKm));
    std::string lat, lon;
    const char* form = latFirst ? "LAT,LON" : "LON,LAT";
    // The output targets are swapped instead of the text: "126,38" fills lon then lat, and with
    // --latlon "38,126" fills lat then lon. Both end as latitude 38, longitude 126.
    SplitPair(Required(args, "origin", std::string("the origin point ") + form), "--origin", form,
              latFirst ? lat : lon, latFirst ? lon : lat);
    grid.originLat = YGeodesyInput::Latitude(lat, kExitUsage);
    grid.originLon = YGeodesyInput::Longitude(lon, kExitUsage);
    grid.parallel =
        YGeodesyInput::Latitude(Required(args, "parallel", "the standard parallel"), kExitUsage);
    // The limit applies to both signs, so a southern standard parallel is accepted.
    const double maxParallel = geodesy::kLambertMaxStandardParallelDeg;
    if (!(std::fabs(grid.parallel) <= maxParallel))
        throw YToolError::Usage("--parallel " + YNumbers::Shortest(grid.parallel) +
                                " is out of range " + Range(-maxParallel, maxParallel));
    // A cone tangent to the standard parallel unless told otherwise.
    const bool given = args.Has("cone");
    // The absolute value makes the default the same for 45 and -45, about 0.7071 in both cases.
    grid.cone = given ? YGeodesyInput::Number(args.Value("cone"), "--cone", kExitUsage)
                      : std::sin(std::fabs(grid.parallel) * kRadiansPerDegree);
    // Checks a given and a derived cone alike. A legal --parallel can still yield an unusable
    // default: 0 gives a constant of 0, and with the upper limit of 0.99 a parallel beyond about
    // 81.9 degrees gives too large a one. The message therefore depends on `given`, and asks for
    // --cone when the user never supplied it.
    if (!(grid.cone >= geodesy::kLambertMinConeConstant &&
          grid.cone <= geodesy::kLambertMaxConeConstant)) {
        const std::string range =
            Range(geodesy::kLambertMinConeConstant, geodesy::kLambertMaxConeConstant);
        throw YToolError::Usage(
            given ? "--cone " + YNumbers::Shortest(grid.cone) + " is out of range " + range
                  : "the cone tangent to --parallel " + YNumbers::Shortest(grid.parallel) +
                        " has the constant " + YNumbers::Significant(grid.cone, 6) + ", outside " +
                        range + "; give --cone");
    }
    // The cone's apex is the pole of the origin's hemisphere.
    grid.oppositePole = grid.originLat >= 0.0 ? -90.0 : 90.0;
    return grid;
}

// The latitudes the grid maps, for messages: all but those next to the opposite pole.
std::string MappedLatitudes(const LambertGrid& g) {
    // With a margin of 1 degree, a grid whose apex is the north pole reports -89...90, and one
    // whose apex is the south pole -90...89.
    const double margin = geodesy::kLambertOppositePoleMarginDeg;
    return g.oppositePole < 0 ? Range(-90.0 + margin, 90.0) : Range(-90.0, 90.0 - margin);
}

// Converts one point to "column row". Throws a data error where the driver has no image for the
// latitude.
std::string LccForward(const LambertGrid& g, const std::vector<std::string_view>& words,
                       std::size_t& used, const YGeodesyInput::GeoFormat& geo, int decimals) {
    double lon = 0.0, lat = 0.0;
    YGeodesyInput::ReadLonLat(words, 0, geo, lon, lat);
    used = 2;
    double x = 0.0, y = 0.0;
    // The driver takes latitude before longitude, the reverse of ReadLonLat. The grid arguments,
    // zeros included, must stay identical to those in LccInverse, or converting there and back no
    // longer returns the same point.
    YCoordinateTransformation::WGP_TO_LCCPXY(g.spacing, 0, 0, 0, 0, g.originLat, g.originLon, 0.0,
                                             g.parallel, g.cone, lat, lon, x, y);
    // The driver refuses with not-a-number; within -90...90 only the latitudes next to the
    // pole opposite the apex are refused.
    if (std::isnan(x) || std::isnan(y))
        throw YToolError::Data("latitude " + YNumbers::Shortest(lat) +
                               " lies too near the pole opposite the cone's apex (" +
                               YNumbers::Shortest(g.oppositePole) +
                               "), which has no image on this grid; the grid takes latitudes " +
                               MappedLatitudes(g));
    std::string out;
    // Column first, then row, separated by one space: at 4 decimals the cell 43, 109 reads
    // "43.0000 109.0000", the order LccInverse reads back.
    YNumbers::AppendFixed(out, x, decimals);
    out += " ";
    YNumbers::AppendFixed(out, y, decimals);
    return out;
}

// Converts one cell to a geographic point. The input is X Y whatever --latlon says; `geo` shapes
// the output alone.
std::string LccInverse(const LambertGrid& g, const std::vector<std::string_view>& words,
                       std::size_t& used, const YGeodesyInput::GeoFormat& geo) {
    // Must come before words[0] and words[1] are read, because indexing a vector does not check
    // its bounds.
    YGeodesyInput::RequireCount(words, 2, "X Y");
    used = 2;
    const double x = YGeodesyInput::Number(words[0], "column");
    const double y = YGeodesyInput::Number(words[1], "row");
    double lat = 0.0, lon = 0.0;
    YCoordinateTransformation::LCCPXY_TO_WGP(g.spacing, 0, 0, 0, 0, g.originLat, g.originLon, 0.0,
                                             g.parallel, g.cone, x, y, lat, lon);
    // The cell is quoted as it was typed. The words are string_views and are turned into
    // std::string first so they can be joined with +.
    if (std::isnan(lat) || std::isnan(lon))
        throw YToolError::Data("the cell " + std::string(words[0]) + " " + std::string(words[1]) +
                               " lies outside the grid's image of the globe (behind the cone's "
                               "apex, or beyond latitudes " +
                               MappedLatitudes(g) + ")");
    std::string out;
    // Takes longitude before latitude, the reverse of the driver call above; `geo` then settles
    // the order written.
    YGeodesyInput::AppendLonLat(out, lon, lat, geo);
    return out;
}

// The number beside each name is how many values the option takes. kLccCommand keeps the address
// of this table, so it has to live as long as the program.
const std::vector<YOptionSpec> kLccOptions = {{"inverse", 0, 'I'}, {"spacing", 1}, {"origin", 1},
                                              {"parallel", 1},     {"cone", 1},    {"precision", 1},
                                              {"latlon", 0},       {"dms", 0}};

// Reads all options before the runner starts, so a bad grid ends the command before the first
// point is converted.
int RunLcc(const std::vector<std::string>& words) {
    const YArguments args(words, kLccOptions);
    const bool inverse = args.Has("inverse");
    const bool latFirst = args.Has("latlon");
    const LambertGrid grid = ReadGrid(args, latFirst);
    if (!inverse && args.Has("dms"))
        throw YToolError::Usage("--dms applies to --inverse only");
    // --precision serves one of two formats, depending on direction: degrees with --inverse
    // (default 8), cells otherwise (default 4). The format for the other direction is built as
    // well but not used by the chosen converter.
    const auto geo = YGeodesyInput::ReadGeoFormat(
        latFirst, args.Has("dms"), inverse ? args.Value("precision") : "", kDegreeDecimals);
    const int decimals =
        YGeodesyInput::Decimals(inverse ? "" : args.Value("precision"), kCellDecimals);
    // Accepts either no coordinates, which means batch input, or exactly one point of two words.
    args.RequireNoneOr(2, 2,
                       inverse    ? "yrdcc lcc --inverse GRID-OPTIONS X Y"
                       : latFirst ? "yrdcc lcc --latlon GRID-OPTIONS LAT LON"
                                  : "yrdcc lcc GRID-OPTIONS LON LAT");
    // The lambda captures by reference, so `grid`, `geo` and `decimals` must outlive it. That
    // holds as long as the runner does not keep the lambda after Run returns.
    return YBatchRunner::Run("lcc", args.Positionals(), [&](const auto& w, std::size_t& used) {
        return inverse ? LccInverse(grid, w, used, geo) : LccForward(grid, w, used, geo, decimals);
    });
}

// ---- distance -------------------------------------------------------------------------------

struct Ellipsoid {
    // The unit of `a` is also the unit of the distances, which is why the defaults give metres.
    double a = kWgs84SemiMajor;
    double f = kWgs84Flattening;
};

// A flattening given as a number or a fraction such as 1/298.257223563.
double Flattening(const std::string& text) {
    // Without a slash the whole text is one number. With one, "1/298.257" becomes 1 divided by
    // 298.257, about 0.0033528.
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos)
        return YNumbers::RequireDouble(text, "flattening", "give it as 0.00335 or 1/298.257");
    const double numerator =
        YNumbers::RequireDouble(text.substr(0, slash), "flattening", "give it as 1/298.257");
    const double denominator =
        YNumbers::RequireDouble(text.substr(slash + 1), "flattening", "give it as 1/298.257");
    // Floating-point division would not stop here but give infinity or not-a-number; this names
    // the real cause.
    if (denominator == 0.0)
        throw YToolError::Usage("flattening " + text + " divides by zero");
    return numerator / denominator;
}

// Returns WGS 84 untouched when --ellipsoid is absent; the range checks below apply to values the
// user gave.
Ellipsoid ReadEllipsoid(const YArguments& args) {
    Ellipsoid e;
    if (!args.Has("ellipsoid"))
        return e;
    std::string a, f;
    SplitPair(args.Value("ellipsoid"), "--ellipsoid", "A,F (metres, flattening)", a, f);
    e.a = YGeodesyInput::Number(a, "semi-major axis", kExitUsage);
    e.f = Flattening(f);
    if (!(e.a >= kMinSemiMajorAxis && e.a <= kMaxSemiMajorAxis))
        throw YToolError::Usage("the semi-major axis " + YNumbers::Shortest(e.a) +
                                " is out of range: it must be positive, " +
                                Range(kMinSemiMajorAxis, kMaxSemiMajorAxis));
    // Catches the common slip of giving the inverse flattening, such as 298.257, as the flattening
    // itself; the message shows how to write it.
    if (!(e.f >= kMinFlattening && e.f <= kMaxFlattening))
        throw YToolError::Usage(
            "the flattening " + YNumbers::Shortest(e.f) + " is out of range: it must lie in " +
            Range(kMinFlattening, kMaxFlattening) + " (write 1/298.257 for an inverse flattening)");
    return e;
}

// The heights H1 H2 of a batch line after its two points, when both words are numbers.
bool LineHeights(const std::vector<std::string_view>& words, double& h1, double& h2) {
    // Leaves h1 and h2 unchanged whenever it returns false, so the caller can still fill them from
    // --chord.
    if (words.size() < 6)
        return false;
    // Both words must parse, or neither counts: after two points, "34 52 Berlin" gives heights 34
    // and 52, while "34 Berlin" is treated as trailing text. The test is whether parsing
    // succeeded, so a height of 0 is valid.
    const auto a = YNumbers::ParseDouble(words[4]);
    const auto b = YNumbers::ParseDouble(words[5]);
    if (!a || !b)
        return false;
    h1 = *a, h2 = *b;
    return true;
}

// Measures one pair of points. Heights on the line win over those of --chord, and either makes the
// result a straight line; with neither it is the geodesic.
std::string Distance(const Ellipsoid& e, const std::vector<std::string_view>& words,
                     std::size_t& used, const std::vector<std::string>& heights,
                     const YGeodesyInput::GeoFormat& geo, int decimals) {
    YGeodesyInput::RequireCount(
        words, 4, geo.latFirst ? "LAT1 LON1 LAT2 LON2 [H1 H2]" : "LON1 LAT1 LON2 LAT2 [H1 H2]");
    double lon1 = 0.0, lat1 = 0.0, lon2 = 0.0, lat2 = 0.0;
    // The index is where a point starts in the line: words 0 and 1 hold the first point, words 2
    // and 3 the second.
    YGeodesyInput::ReadLonLat(words, 0, geo, lon1, lat1);
    YGeodesyInput::ReadLonLat(words, 2, geo, lon2, lat2);
    used = 4;
    double length = 0.0;
    double h1 = 0.0, h2 = 0.0;
    // A batch line may carry its own heights: a straight-line distance.
    const bool lineHeights = LineHeights(words, h1, h2);
    if (lineHeights || !heights.empty()) {
        // The comma makes both assignments one statement under the else. Splitting them with a
        // semicolon and no braces would run the second one every time and read heights[1] even
        // when --chord is absent.
        if (lineHeights)
            used = 6;
        else
            h1 = YGeodesyInput::Number(heights[0], "height", kExitUsage),
            h2 = YGeodesyInput::Number(heights[1], "height", kExitUsage);
        // A result of 0 is accepted here, unlike in the geodesic branch: equal points at equal
        // heights are simply no distance apart.
        length = Ycc::CalcMark2MarkDistance(lat1, lon1, h1, lat2, lon2, h2, e.a, e.f);
    } else {
        length = Ycc::CalcGeodeticDistance(lat1, lon1, lat2, lon2, e.a, e.f);
        // 0 is the driver's failure value, and the length of a point to itself.
        const bool samePoint = lat1 == lat2 && (lon1 == lon2 || std::fabs(lat1) == 90.0 ||
                                                std::fabs(lon1 - lon2) == 360.0);
        // Equal latitudes with different longitudes can still be one point: at latitude 90,
        // longitudes 10 and 50 are both the pole, and -180 and 180 are the same meridian. A length
        // of 0 is an error in the remaining cases.
        if (length == 0.0 && !samePoint)
            throw YToolError::Data("no distance between these points on this ellipsoid");
    }
    // Covers both branches. The heights have no range check, so very large ones can overflow the
    // straight-line calculation.
    if (!std::isfinite(length))
        throw YToolError::Data(
            "the distance is not a finite number (the heights or the "
            "ellipsoid are too large to measure with)");
    return YNumbers::Fixed(length, decimals);
}

const std::vector<YOptionSpec> kDistanceOptions = {
    {"chord", 2}, {"ellipsoid", 1}, {"precision", 1}, {"latlon", 0}};

// Like RunLcc, settles every option before the runner starts, so option mistakes are usage errors
// and not failures of single lines.
int RunDistance(const std::vector<std::string>& words) {
    const YArguments args(words, kDistanceOptions);
    const Ellipsoid ellipsoid = ReadEllipsoid(args);
    const std::vector<std::string>& heights = args.Values("chord");
    // The parsed values are dropped; the loop is there to refuse a bad --chord up front. Distance
    // parses the same strings again for each pair that needs them.
    for (const std::string& height : heights)
        YGeodesyInput::Number(height, "--chord height", kExitUsage);
    const int decimals = YGeodesyInput::Decimals(args.Value("precision"), kMetreDecimals);
    // The output is a length and not coordinates, so just the input order is set and the other
    // format fields keep their defaults.
    YGeodesyInput::GeoFormat geo;
    geo.latFirst = args.Has("latlon");
    // On the command line heights come through --chord alone, so six plain numbers are refused
    // here although a batch line may hold them.
    args.RequireNoneOr(4, 4,
                       geo.latFirst ? "yrdcc distance --latlon LAT1 LON1 LAT2 LON2 [--chord H1 H2]"
                                    : "yrdcc distance LON1 LAT1 LON2 LAT2 [--chord H1 H2]");
    return YBatchRunner::Run("distance", args.Positionals(), [&](const auto& w, std::size_t& used) {
        return Distance(ellipsoid, w, used, heights, geo, decimals);
    });
}

}  // namespace

// The limits and defaults in the help are plain text, while the checks use the driver's constants
// and the decimals constants above. When one of those changes, this text has to be changed by
// hand.
const YCommand kLccCommand = {
    "lcc", "geographic coordinates to a Lambert conformal conic grid and back",
    "usage: yrdcc lcc --spacing KM --origin LON,LAT --parallel DEG [--cone N] [--latlon]\n"
    "                 [--inverse [--dms]] [--precision N] [LON LAT | X Y]\n"
    "\n"
    "Converts a longitude and latitude (degrees) to the column and row of a regular grid on\n"
    "a Lambert conformal conic projection of a sphere of radius 6371.00877 km, or, with\n"
    "--inverse, grid cells back to longitude and latitude. The origin point lies at\n"
    "column 43, row 109; columns grow eastward and rows northward. The cone's apex is the\n"
    "pole of the origin's hemisphere; latitudes within 1 degree of the opposite pole have no\n"
    "cell, and cells behind the apex or beyond those latitudes no point: both are errors.\n"
    "\n"
    "  --spacing KM     grid spacing in km per cell, 1e-06...10000\n"
    "  --origin LON,LAT the origin point in degrees (LAT,LON with --latlon)\n"
    "  --parallel DEG   the standard parallel in degrees, -89...89\n"
    "  --cone N         the cone constant, 0.01...0.99 (default: sin of the standard\n"
    "                   parallel, the cone tangent to it)\n"
    "  --latlon         latitude first, in the points and in --origin\n"
    "  --inverse, -I    X Y to LON LAT\n"
    "  --dms            with --inverse: write degrees, minutes and seconds\n"
    "  --precision N    decimals written (default 4 for cells, 8 for degrees)\n"
    "\n"
    "Without coordinates on the command line, each line of standard input holds one point,\n"
    "optionally followed by text that is copied; blank and '#' lines are copied, a line that\n"
    "cannot be converted is written as '*'.\n"
    "\n"
    "example: yrdcc lcc --spacing 5 --origin 126,38 --parallel 45 127 38\n",
    RunLcc, &kLccOptions};

// The help states the default of 3 decimals and the order of the words, so it must be kept in step
// with kMetreDecimals, Distance and LineHeights.
const YCommand kDistanceCommand = {
    "distance", "geodesic or straight-line distance between two points",
    "usage: yrdcc distance [--latlon] [--chord H1 H2] [--ellipsoid A,F] [--precision N]\n"
    "                      [LON1 LAT1 LON2 LAT2]\n"
    "\n"
    "Writes the length of the shortest path on the ellipsoid between two points given as\n"
    "longitude and latitude in decimal degrees, in the unit of the semi-major axis (metres\n"
    "by default). A result that is not finite is an error.\n"
    "\n"
    "  --latlon         the points are LAT LON (latitude first)\n"
    "  --chord H1 H2    the straight-line distance between the points at ellipsoidal\n"
    "                   heights H1 and H2 instead\n"
    "  --ellipsoid A,F  semi-major axis and flattening (a number or a fraction such as\n"
    "                   1/298.257222101); default WGS 84\n"
    "  --precision N    decimals written (default 3)\n"
    "\n"
    "Without coordinates on the command line, each line of standard input holds\n"
    "LON1 LAT1 LON2 LAT2, or LON1 LAT1 LON2 LAT2 H1 H2 for a straight-line distance,\n"
    "optionally followed by text that is copied; blank and '#' lines are copied, a line that\n"
    "cannot be measured is written as '*'.\n"
    "\n"
    "example: yrdcc distance 13.4 52.5 2.35 48.85\n",
    RunDistance, &kDistanceOptions};

}  // namespace yrdcc
