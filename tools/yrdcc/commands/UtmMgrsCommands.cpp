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
#include "tools/yrdcc/commands/YOutput.h"
#include "tools/yrdcc/commands/YToolError.h"

namespace yrdcc {

namespace {

using CCPlugIns::YCoordinateTransformation;

// Converts positions between longitude/latitude, UTM and MGRS for the two commands defined at the
// end. RunUtm and RunMgrs reject options that don't fit the chosen direction, fix the input and
// output formats, then give YBatchRunner a lambda that converts one point. The converters turn
// words into numbers or a reference, call YCoordinateTransformation and return the text to print;
// input they can't convert leaves as a YToolError. They report through `used` how many words
// belonged to the point. In between, a UtmPosition holds the signed northing, so the southern
// offset is taken off only in ReadUtm and put back only in WriteUtm.
constexpr int kMetreDecimals = 3;
constexpr int kDegreeDecimals = 8;

// Unit codes of WGP_TO_UTM.
constexpr int kUnitRadians = 1;
// Also the unit handed to the driver for packed angles, once UtmForward has turned them into
// degrees.
constexpr int kUnitDegrees = 2;
// Accepted from the user but not passed on to the driver by UtmForward, which converts such angles
// first.
constexpr int kUnitPackedDms = 3;

// 180 divided by pi. It serves the range and hemisphere tests; radians themselves reach the driver
// unconverted.
constexpr double kDegreesPerRadian = 57.29577951308232;

// MGRS letters: bands C...X, 100 km columns A...Z and rows A...V, never I or O.
constexpr int kMgrsZoneDigits = 2;
// Band, column and row, in that order right after the zone digits.
constexpr std::size_t kMgrsLetters = 3;
// Five digits count single metres within a 100000 m square.
constexpr std::size_t kMgrsDigitsPerAxis = 5;

// Expects upper case, so callers must fold the text first.
bool IsMgrsLetter(char c) { return c >= 'A' && c <= 'Z' && c != 'I' && c != 'O'; }

// The column letters of a zone's 100 km squares (zone mod 6: 1 and 4 A-H, 2 and 5 J-R,
// 3 and 6 S-Z).
void ColumnLetters(int zone, char& first, char& last) {
    // The groups repeat every three zones, so the remainder by 3 gives the same answer as by 6:
    // zone 31 leaves 1 (A to H), zone 33 leaves 0 (S to Z). The range J to R still contains O, so
    // the caller must test the letter with IsMgrsLetter as well.
    switch (zone % 3) {
    case 1:
        first = 'A', last = 'H';
        break;
    case 2:
        first = 'J', last = 'R';
        break;
    default:
        first = 'S', last = 'Z';
        break;
    }
}

// The reference in the driver's one form: two zone digits, three letters, five easting and
// five northing digits. Accepts a one-digit zone, lower case, and shorter digit groups (which
// name the south-west corner of their square, as at one metre). Data error for anything
// that is not an MGRS reference.
std::string NormalizeMgrs(std::string_view text) {
    // Taken from the text before folding, so messages show the user's own spelling.
    const std::string quoted = "'" + YOutput::Excerpt(text) + "'";
    std::string upper;
    // toupper is undefined for negative values other than EOF, hence the cast to unsigned char for
    // bytes above 127.
    for (char c : text)
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Counts all leading digits instead of stopping at two, so that 133TWN is refused for its
    // three digits rather than read as zone 13 with a stray 3.
    std::size_t digits = 0;
    while (digits < upper.size() && std::isdigit(static_cast<unsigned char>(upper[digits])))
        ++digits;
    if (digits < 1 || digits > 2)
        throw YToolError::Data("MGRS reference " + quoted +
                               " does not start with a zone number 1-60; write it like "
                               "33TWN0000000000");
    // One or two digits are certain here, so stoi can neither throw nor overflow. A leading zero
    // is harmless: 07 reads as 7.
    const int zone = std::stoi(upper.substr(0, digits));
    if (zone < 1 || zone > 60)
        throw YToolError::Data("MGRS reference " + quoted + " has zone " + std::to_string(zone) +
                               "; zones run from 1 to 60");
    // Must come before the three letters are read by index. "33T" has 3 characters where 2 + 3 are
    // needed, so it stops here.
    if (upper.size() < digits + kMgrsLetters)
        throw YToolError::Data("MGRS reference " + quoted +
                               " lacks its band and square letters; write it like "
                               "33TWN0000000000");
    const char band = upper[digits];
    const char column = upper[digits + 1];
    const char row = upper[digits + 2];
    if (!IsMgrsLetter(band) || band < 'C' || band > 'X')
        throw YToolError::Data("MGRS reference " + quoted + " has band '" +
                               YOutput::Excerpt(std::string(1, band)) +
                               "'; bands are C to X without I and O (no polar UPS zones)");
    char first = 0, last = 0;
    ColumnLetters(zone, first, last);
    // Needs the zone, since the permitted columns depend on it: W is accepted in zone 33 (S to Z)
    // but refused in zone 31 (A to H).
    if (!IsMgrsLetter(column) || column < first || column > last)
        throw YToolError::Data("MGRS reference " + quoted + " has column letter '" +
                               YOutput::Excerpt(std::string(1, column)) + "', which zone " +
                               std::to_string(zone) + " does not use (its columns are " +
                               std::string(1, first) + " to " + std::string(1, last) + ")");
    if (!IsMgrsLetter(row) || row > 'V')
        throw YToolError::Data("MGRS reference " + quoted + " has row letter '" +
                               YOutput::Excerpt(std::string(1, row)) +
                               "'; rows are A to V without I and O");
    // May be empty: "33TWN" alone names the whole 100 km square and passes the checks below with
    // zero digits.
    const std::string numbers = upper.substr(digits + kMgrsLetters);
    const bool allDigits = numbers.find_first_not_of("0123456789") == std::string::npos;
    // An odd count can't be split evenly between easting and northing. The limit of 10 also keeps
    // the padding lengths below from wrapping, as they are unsigned.
    if (!allDigits || numbers.size() % 2 != 0 || numbers.size() > 2 * kMgrsDigitsPerAxis)
        throw YToolError::Data("MGRS reference " + quoted +
                               " must end in an even number of digits, at most 10 (easting "
                               "then northing)");
    // The first half is the easting, the second the northing. "33TWN1234" splits into 12 and 34,
    // padded to 12000 and 34000, which gives 33TWN1200034000.
    const std::size_t half = numbers.size() / 2;
    std::string easting = numbers.substr(0, half);
    std::string northing = numbers.substr(half);
    // Zeros go on the right because the digits given are the leading ones; on the left they would
    // turn 12 km into 12 m.
    easting.append(kMgrsDigitsPerAxis - half, '0');
    northing.append(kMgrsDigitsPerAxis - half, '0');
    std::string zoneText = std::to_string(zone);
    // Pads zone 4 to "04", so every result has 15 characters and MgrsInverse can pick out its
    // parts at fixed positions.
    zoneText.insert(0, kMgrsZoneDigits - zoneText.size(), '0');
    return zoneText + band + column + row + easting + northing;
}

// ---- UTM notation ---------------------------------------------------------------------------

// The 10000000 m false northing of the southern hemisphere.
constexpr double kSouthFalseNorthing = 1.0e7;
// Northings of standard notation that lie within UTM's reach (80S to 84N with a margin), as
// GeoConvert accepts them.
constexpr double kNorthMaxNorthing = 9.6e6;
// As a signed northing this is 1000000 - 10000000 = -9000000.
constexpr double kSouthMinNorthing = 1.0e6;
// Exclusive, like the lower bound of 0 in CheckEasting.
constexpr double kMaxEasting = 1.0e6;

// A UTM position as the driver takes it: zone and signed northing.
struct UtmPosition {
    // The hemisphere has no field of its own, so code that writes standard notation must pass it
    // to WriteUtm separately.
    int zone = 0;
    double easting = 0.0;
    double northing = 0.0;  // signed: negative in the south
};

// Standard notation ("33n 601968 5340363") unless signed ("33 601968 -3749052").
struct UtmFormat {
    // Governs both reading and writing: with it set, the zone stands alone and the northing keeps
    // its sign.
    bool isSigned = false;
    // Used for writing only; ReadUtm ignores it.
    int decimals = kMetreDecimals;
};

// Takes the typed text beside the number so that the message repeats what the user wrote.
void CheckEasting(double easting, std::string_view text) {
    if (easting <= 0.0 || easting >= kMaxEasting)
        throw YToolError::Data("easting " + std::string(text) +
                               " lies outside a UTM zone (0 to 1000000 m, 500000 on the "
                               "central meridian)");
}

// Reads a UTM position from the first words; `used` receives the number of words taken.
UtmPosition ReadUtm(const std::vector<std::string_view>& words, const UtmFormat& format,
                    std::size_t& used) {
    UtmPosition p;
    bool north = true;
    // The signed form has a fixed layout of three words. In the standard form the hemisphere may
    // be joined to the zone or stand apart, so the place of the easting is known only after the
    // zone has been read.
    if (format.isSigned) {
        YGeodesyInput::RequireCount(words, 3, "ZONE EASTING NORTHING");
        p.zone = YGeodesyInput::UtmZone(words[0]);
        used = 1;
    } else {
        p.zone = YGeodesyInput::UtmZoneAndHemisphere(words, north, used);
    }
    // Checked again because `used` may now be 2: "33 n 601968" has three words but still lacks its
    // northing.
    YGeodesyInput::RequireCount(
        words, used + 2,
        format.isSigned ? "ZONE EASTING NORTHING" : "ZONE+HEMISPHERE EASTING NORTHING");
    const std::string_view eastingText = words[used];
    const std::string_view northingText = words[used + 1];
    p.easting = YGeodesyInput::Number(eastingText, "easting");
    const double northing = YGeodesyInput::Number(northingText, "northing");
    // From here `used` covers the whole position: 3 words, or 4 with a separate hemisphere.
    // UtmInverse counts back from it to quote the easting and northing.
    used += 2;
    CheckEasting(p.easting, eastingText);
    const std::string quoted = std::string(northingText);
    if (format.isSigned) {
        // The limit is symmetric, and the sign alone tells the hemisphere, so `north` plays no
        // part in this form.
        if (std::fabs(northing) > kSouthFalseNorthing)
            throw YToolError::Data("northing " + quoted +
                                   " lies outside -10000000...10000000 m (signed, negative in "
                                   "the south)");
        p.northing = northing;
        return p;
    }
    // A negative value here probably means signed notation, so the message then points to
    // --signed.
    if (north && (northing < 0.0 || northing > kNorthMaxNorthing))
        throw YToolError::Data(
            "northing " + quoted +
            " cannot be in the northern hemisphere (0 to 9600000 m from "
            "the equator)" +
            (northing < 0.0 ? "; for a signed northing give --signed and the zone alone" : ""));
    // The upper bound is inclusive, as 10000000 is the equator itself. WriteUtm can print that
    // value for a southern point less than half a millimetre from the equator at 3 decimals.
    if (!north && (northing < kSouthMinNorthing || northing > kSouthFalseNorthing))
        throw YToolError::Data("northing " + quoted +
                               " cannot be in the southern hemisphere (1000000 to 10000000 m, "
                               "the equator at 10000000)" +
                               (northing < 0.0 ? "; for a signed northing give --signed and "
                                                 "the zone alone"
                                               : ""));
    // Moves the origin to the equator: 56s with 6250948.345 is stored as 6250948.345 - 10000000 =
    // -3749051.655.
    p.northing = north ? northing : northing - kSouthFalseNorthing;
    return p;
}

// "33n 601968.429 5340362.983", or "33 601968.429 5340362.983" when signed.
std::string WriteUtm(const UtmPosition& p, bool north, const UtmFormat& format) {
    std::string out = std::to_string(p.zone);
    double northing = p.northing;
    // Reverses the shift made in ReadUtm: -3749051.655 is written as 6250948.345 after "56s". The
    // signed form prints the stored northing unchanged and without a letter.
    if (!format.isSigned) {
        out += north ? 'n' : 's';
        if (!north)
            northing += kSouthFalseNorthing;
    }
    out += ' ';
    YNumbers::AppendFixed(out, p.easting, format.decimals);
    out += ' ';
    YNumbers::AppendFixed(out, northing, format.decimals);
    return out;
}

// Callers pass writesMetres only when the output is UTM. Otherwise --precision isn't read here,
// because it may belong to the degrees of the output, and `decimals` keeps its default.
UtmFormat ReadUtmFormat(const YArguments& args, bool writesMetres) {
    UtmFormat format;
    format.isSigned = args.Has("signed");
    if (writesMetres)
        format.decimals = YGeodesyInput::Decimals(args.Value("precision"), kMetreDecimals);
    return format;
}

// ---- utm ------------------------------------------------------------------------------------

int UnitCode(const std::string& unit) {
    // An empty unit stands for an option that was not given, so degrees are the default. The
    // comparison is case sensitive.
    if (unit.empty() || unit == "deg")
        return kUnitDegrees;
    if (unit == "rad")
        return kUnitRadians;
    if (unit == "dms")
        return kUnitPackedDms;
    throw YToolError::Usage("--unit " + YOutput::Excerpt(unit) +
                            " is unknown; give deg, rad or dms");
}

double InDegrees(double value, int unit, const std::string& what) {
    if (unit == kUnitRadians)
        return value * kDegreesPerRadian;
    if (unit == kUnitPackedDms)
        return YGeodesyInput::PackedDmsToDegrees(value, what);
    return value;
}

// Works with two versions of each angle: the typed value in its own unit, and a copy in degrees
// for the range tests and the hemisphere.
std::string UtmForward(const std::vector<std::string_view>& words, std::size_t& used, int unit,
                       bool latFirst, const UtmFormat& format) {
    YGeodesyInput::RequireCount(words, 2, latFirst ? "LAT LON" : "LON LAT");
    used = 2;
    // The order of the words changes only here; everything below works with named longitude and
    // latitude.
    const std::string_view lonText = words[latFirst ? 1 : 0];
    const std::string_view latText = words[latFirst ? 0 : 1];
    const double lon = YGeodesyInput::Number(lonText, "longitude");
    const double lat = YGeodesyInput::Number(latText, "latitude");
    const double lonDegrees = InDegrees(lon, unit, "longitude");
    const double latDegrees = InDegrees(lat, unit, "latitude");
    // Tested in degrees, so the same limit holds for each unit: 3.2 rad is about 183.3 degrees and
    // is refused.
    if (std::fabs(lonDegrees) > 180.0)
        throw YToolError::Data("longitude " + std::string(lonText) + " is outside -180...180");
    // Both limits are inclusive, and the message quotes the typed value in the user's unit.
    if (latDegrees < YGeodesyInput::kUtmSouthLimit || latDegrees > YGeodesyInput::kUtmNorthLimit)
        throw YToolError::Data("latitude " + std::string(latText) +
                               " is outside the UTM zones, which run from 80S to 84N");
    UtmPosition p;
    // Packed angles go in as the degrees they stand for: read back from their binary
    // fractions, 45.3 has 29 minutes and 99.99... seconds unless the reading allows for that.
    const bool packed = unit == kUnitPackedDms;
    // Value and unit code must switch together. Packed 45.3015 goes in as 45 + 30/60 + 15/3600 =
    // 45.50416667 with the degrees code; plain degrees and radians go in as typed with their own
    // code.
    if (!YCoordinateTransformation::WGP_TO_UTM(packed ? lonDegrees : lon, packed ? latDegrees : lat,
                                               packed ? kUnitDegrees : unit, p.easting, p.northing,
                                               p.zone))
        throw YToolError::Data("the point " + std::string(lonText) + " " + std::string(latText) +
                               " could not be converted");
    // A point exactly on the equator counts as north and is written with n and no false northing.
    return WriteUtm(p, latDegrees >= 0.0, format);
}

// `utm` describes the input and `geo` the output, the reverse of the forward direction.
std::string UtmInverse(const std::vector<std::string_view>& words, std::size_t& used,
                       const UtmFormat& utm, const YGeodesyInput::GeoFormat& geo) {
    const UtmPosition p = ReadUtm(words, utm, used);
    double lon = 0.0, lat = 0.0;
    // ReadUtm has checked easting and northing only against broad limits, so the driver can still
    // refuse the position. Easting and northing are quoted as the last two words used, since a
    // separate hemisphere word shifts their index.
    if (!YCoordinateTransformation::UTM_TO_WGP(p.easting, p.northing, p.zone, lon, lat))
        throw YToolError::Data("the position " + std::string(words[0]) + " " +
                               std::string(words[used - 2]) + " " + std::string(words[used - 1]) +
                               " names no point on the globe");
    std::string out;
    YGeodesyInput::AppendLonLat(out, lon, lat, geo);
    return out;
}

// Each entry gives the option's name, how many values it takes and, where there is one, its short
// letter. kUtmCommand points to the same table that RunUtm parses with.
const std::vector<YOptionSpec> kUtmOptions = {{"inverse", 0, 'I'}, {"unit", 1},   {"precision", 1},
                                              {"signed", 0},       {"latlon", 0}, {"dms", 0}};

int RunUtm(const std::vector<std::string>& words) {
    const YArguments args(words, kUtmOptions);
    const bool inverse = args.Has("inverse");
    // Options without effect in the chosen direction are usage errors, so the user isn't left
    // thinking that they were applied.
    if (inverse && args.Has("unit"))
        throw YToolError::Usage("--unit applies to the forward conversion only");
    if (!inverse && args.Has("dms"))
        throw YToolError::Usage(
            "--dms applies to --inverse only (it writes the longitude and "
            "latitude as degrees, minutes and seconds)");
    // With --inverse the unit is known to be absent by now, so this gives degrees and the value
    // goes unused.
    const int unit = UnitCode(args.Value("unit"));
    const bool latFirst = args.Has("latlon");
    if (inverse) {
        // False because the output is in degrees: --precision goes to ReadGeoFormat below instead.
        const UtmFormat utm = ReadUtmFormat(args, false);
        const auto geo = YGeodesyInput::ReadGeoFormat(latFirst, args.Has("dms"),
                                                      args.Value("precision"), kDegreeDecimals);
        // Either no coordinates, which leaves the points to standard input, or a full position.
        // The fourth word allows for a hemisphere written apart, as in "33 n 601968 5340363".
        args.RequireNoneOr(3, utm.isSigned ? 3 : 4,
                           utm.isSigned ? "yrdcc utm --inverse --signed ZONE EASTING NORTHING"
                                        : "yrdcc utm --inverse ZONE+HEMISPHERE EASTING "
                                          "NORTHING (33n 601968 5340363)");
        // The lambda holds `utm` and `geo` by reference, so it may be called only while RunUtm is
        // still running.
        return YBatchRunner::Run("utm", args.Positionals(), [&](const auto& w, std::size_t& used) {
            return UtmInverse(w, used, utm, geo);
        });
    }
    // True because this direction writes metres, so --precision sets the decimals of easting and
    // northing.
    const UtmFormat utm = ReadUtmFormat(args, true);
    args.RequireNoneOr(2, 2, latFirst ? "yrdcc utm --latlon LAT LON" : "yrdcc utm LON LAT");
    return YBatchRunner::Run("utm", args.Positionals(), [&](const auto& w, std::size_t& used) {
        return UtmForward(w, used, unit, latFirst, utm);
    });
}

// ---- mgrs -----------------------------------------------------------------------------------

std::string ToMgrs(const UtmPosition& p, const std::string& what) {
    // Needs no hemisphere argument, as the sign of the northing carries it. `what` becomes the
    // subject of the error sentence.
    YString reference;
    if (!YCoordinateTransformation::UTM_TO_MGRS(p.easting, p.northing, p.zone, reference))
        throw YToolError::Data(what +
                               " lies outside the MGRS latitude bands (80.5S to 84.5N; the "
                               "polar UPS form is not supported)");
    return std::string(reference.c_str());
}

std::string MgrsForward(const std::vector<std::string_view>& words, std::size_t& used, bool fromUtm,
                        const UtmFormat& utm, const YGeodesyInput::GeoFormat& geo) {
    // Only one of the two formats matters per call: `utm` for a UTM position, `geo` for a
    // longitude and latitude.
    if (fromUtm) {
        const UtmPosition p = ReadUtm(words, utm, used);
        return ToMgrs(p, "the position");
    }
    double lon = 0.0, lat = 0.0;
    YGeodesyInput::ReadLonLat(words, 0, geo, lon, lat);
    used = 2;
    YString reference;
    // Unlike UtmForward, this function sets no latitude limits of its own; it reports the driver's
    // refusal as a latitude outside the bands, quoting the word that `latFirst` marks as the
    // latitude.
    if (!YCoordinateTransformation::WGP_TO_MGRS(lon, lat, reference))
        throw YToolError::Data("latitude " + std::string(words[geo.latFirst ? 0 : 1]) +
                               " lies outside the MGRS latitude bands (80.5S to 84.5N; the "
                               "polar UPS form is not supported)");
    return std::string(reference.c_str());
}

std::string MgrsInverse(const std::vector<std::string_view>& words, std::size_t& used, bool toUtm,
                        const UtmFormat& utm, const YGeodesyInput::GeoFormat& geo) {
    YGeodesyInput::RequireCount(words, 1, "REFERENCE");
    used = 1;
    // The driver gets the full 15-character form, while the messages below quote the user's own
    // word.
    const std::string reference = NormalizeMgrs(words[0]);
    UtmPosition p;
    int rejected = 0;
    // NormalizeMgrs checks each letter by itself, so combinations of zone, band and row are left
    // for the driver to refuse. `rejected` is only there to fill the parameter; the message is
    // worked out from the reference.
    if (!YCoordinateTransformation::MGRS_TO_UTM(YString(reference.c_str()), p.easting, p.northing,
                                                p.zone, rejected)) {
        // Two zone digits and the band, such as "33T". The row letter used further down sits at
        // index 4, after the band at 2 and the column at 3.
        const std::string gridZone = reference.substr(0, kMgrsZoneDigits + 1);
        if (gridZone == "32X" || gridZone == "34X" || gridZone == "36X")
            throw YToolError::Data("MGRS grid zone " + gridZone +
                                   " does not exist (32X, 34X and 36X are not used)");
        throw YToolError::Data("MGRS reference '" + YOutput::Excerpt(words[0]) +
                               "' names a 100 km square whose row letter " +
                               reference.substr(kMgrsZoneDigits + 2, 1) +
                               " does not meet the latitude band of grid zone " + gridZone);
    }
    std::string out;
    // UTM output stops here, since the driver's result is already a UTM position. For
    // 33TWN0000000000 the band T is not below N, so the zone is written as 33n.
    if (toUtm) {
        // The band letter tells the hemisphere: C to M lie south of the equator.
        const char band = reference[kMgrsZoneDigits];
        return WriteUtm(p, band >= 'N', utm);
    }
    double lon = 0.0, lat = 0.0;
    // The second half of the way to longitude and latitude, starting from the UTM position found
    // above.
    if (!YCoordinateTransformation::UTM_TO_WGP(p.easting, p.northing, p.zone, lon, lat))
        throw YToolError::Data("MGRS reference '" + YOutput::Excerpt(words[0]) +
                               "' names no point on the globe");
    YGeodesyInput::AppendLonLat(out, lon, lat, geo);
    return out;
}

// Has no --unit, so longitudes and latitudes for this command don't come in radians or packed
// form.
const std::vector<YOptionSpec> kMgrsOptions = {{"inverse", 0, 'I'}, {"utm", 0},    {"signed", 0},
                                               {"precision", 1},    {"latlon", 0}, {"dms", 0}};

int RunMgrs(const std::vector<std::string>& words) {
    const YArguments args(words, kMgrsOptions);
    const bool inverse = args.Has("inverse");
    // Means UTM input in the forward direction and UTM output with --inverse.
    const bool withUtm = args.Has("utm");
    if (args.Has("signed") && !withUtm)
        throw YToolError::Usage("--signed applies to --utm only");
    if (args.Has("precision") && !inverse)
        throw YToolError::Usage(
            "--precision applies to --inverse only (references are "
            "written at 1 m)");
    // Degrees, minutes and seconds can appear only where a longitude and latitude are written,
    // which is --inverse without --utm.
    if (args.Has("dms") && (!inverse || withUtm))
        throw YToolError::Usage("--dms applies to --inverse without --utm only");
    if (args.Has("latlon") && withUtm)
        throw YToolError::Usage("--latlon applies to longitudes and latitudes, not to --utm");
    // Metres are written only by --inverse --utm. In the other cases `utm` still carries the
    // signed setting, which MgrsForward needs for reading.
    const UtmFormat utm = ReadUtmFormat(args, inverse && withUtm);
    // Built for both directions, because MgrsForward takes the word order from it and MgrsInverse
    // the output style.
    const auto geo =
        YGeodesyInput::ReadGeoFormat(args.Has("latlon"), args.Has("dms"),
                                     inverse ? args.Value("precision") : "", kDegreeDecimals);
    if (inverse) {
        // A reference must be a single word, so its digit groups can't be separated by spaces on
        // the command line.
        args.RequireNoneOr(1, 1, "yrdcc mgrs --inverse REFERENCE");
        return YBatchRunner::Run("mgrs", args.Positionals(), [&](const auto& w, std::size_t& used) {
            return MgrsInverse(w, used, withUtm, utm, geo);
        });
    }
    // The word counts match what ReadUtm can take: 3 when signed, 3 or 4 in standard notation.
    if (withUtm)
        args.RequireNoneOr(3, utm.isSigned ? 3 : 4,
                           utm.isSigned ? "yrdcc mgrs --utm --signed ZONE EASTING NORTHING"
                                        : "yrdcc mgrs --utm ZONE+HEMISPHERE EASTING NORTHING");
    else
        args.RequireNoneOr(2, 2,
                           geo.latFirst ? "yrdcc mgrs --latlon LAT LON" : "yrdcc mgrs LON LAT");
    return YBatchRunner::Run("mgrs", args.Positionals(), [&](const auto& w, std::size_t& used) {
        return MgrsForward(w, used, withUtm, utm, geo);
    });
}

}  // namespace

// Ties the command's name and help to RunUtm and its options. The help repeats values set in the
// code, such as the 3 and 8 default decimals and the accepted units, so a change to either must be
// made in both.
const YCommand kUtmCommand = {
    "utm", "geographic WGS 84 coordinates to UTM and back",
    "usage: yrdcc utm [--latlon] [--unit deg|rad|dms] [--signed] [--precision N] [LON LAT]\n"
    "       yrdcc utm --inverse [--latlon] [--dms] [--signed] [--precision N]\n"
    "                 [ZONE+HEMISPHERE EASTING NORTHING]\n"
    "\n"
    "Converts a WGS 84 longitude and latitude to UTM (6-degree zones chosen from the\n"
    "longitude alone, scale 0.9996, false easting 500000 m) or, with --inverse, a UTM\n"
    "position back to longitude and latitude. A position is written as people write it:\n"
    "zone and hemisphere, easting, and a positive northing (false northing 10000000 m in\n"
    "the south): 33n 601968.429 5340362.983, 56s 334368.634 6250948.345. On input the\n"
    "hemisphere is required: n, s, north or south, joined to the zone or as a word of its\n"
    "own; a northing that cannot lie in that hemisphere is an error.\n"
    "\n"
    "  LON LAT          the point; latitudes from 80S to 84N\n"
    "  --latlon         the point is LAT LON (latitude first), in and out\n"
    "  --unit U         unit of LON LAT: deg (decimal degrees, the default), rad, or dms\n"
    "                   (packed D.MMSSsss: 45.3015 is 45 degrees 30 minutes 15 seconds)\n"
    "  --inverse, -I    UTM in metres to LON LAT in degrees\n"
    "  --signed         the driver's signed northings instead: the zone number alone and a\n"
    "                   northing that is negative south of the equator (33 601968 -3749052)\n"
    "  --dms            with --inverse: write degrees, minutes and seconds (48d12'29.880\"N)\n"
    "  --precision N    decimals written (default 3 for metres, 8 for degrees, 3 for the\n"
    "                   seconds of --dms)\n"
    "\n"
    "Without coordinates on the command line, each line of standard input holds one point,\n"
    "optionally followed by text that is copied; blank and '#' lines are copied, a line that\n"
    "cannot be converted is written as '*'.\n"
    "\n"
    "example: yrdcc utm 15 45\n",
    RunUtm, &kUtmOptions};

// The limits 80.5S to 84.5N stand here and in the messages of ToMgrs and MgrsForward as plain
// text, so they must be kept in step by hand.
const YCommand kMgrsCommand = {
    "mgrs", "geographic WGS 84 coordinates to MGRS references and back",
    "usage: yrdcc mgrs [--latlon] [LON LAT]\n"
    "       yrdcc mgrs --utm [--signed] [ZONE+HEMISPHERE EASTING NORTHING]\n"
    "       yrdcc mgrs --inverse [--latlon] [--dms | --utm [--signed]] [--precision N]\n"
    "                  [REFERENCE]\n"
    "\n"
    "Converts a WGS 84 longitude and latitude to a Military Grid Reference System reference\n"
    "at 1 m (zone, band, 100 km square, five easting and five northing digits), or, with\n"
    "--inverse, a reference back to longitude and latitude. Latitudes from 80.5S to 84.5N;\n"
    "the polar UPS form is not supported.\n"
    "\n"
    "  --latlon         longitudes and latitudes are LAT LON (latitude first)\n"
    "  --inverse, -I    REFERENCE to LON LAT; lower case, a one-digit zone and shorter digit\n"
    "                   groups (the south-west corner of their square) are accepted\n"
    "  --utm            UTM positions in place of longitude and latitude, written as\n"
    "                   'yrdcc utm' writes them (33n 601968 5340363)\n"
    "  --signed         with --utm: the zone number alone and signed northings\n"
    "  --dms            with --inverse: write degrees, minutes and seconds\n"
    "  --precision N    decimals written with --inverse (default 8 for degrees, 3 for metres)\n"
    "\n"
    "Without coordinates on the command line, each line of standard input holds one point\n"
    "or reference, optionally followed by text that is copied; blank and '#' lines are\n"
    "copied, a line that cannot be converted is written as '*'.\n"
    "\n"
    "example: yrdcc mgrs --inverse 33TWN0000000000\n",
    RunMgrs, &kMgrsOptions};

}  // namespace yrdcc
