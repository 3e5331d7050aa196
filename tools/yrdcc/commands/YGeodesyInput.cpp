/*
 * Turns words of input and option values into checked numbers, and writes longitude and latitude
 * back as text. The readers parse first and test the range afterwards, and they throw YToolError
 * on failure, so a caller that gets a value back can use it without a further check. ReadGeoFormat
 * settles the layout once from the options; ReadLonLat then takes only the order from it, while
 * AppendLonLat also follows its notation, decimals and separator. Nothing is remembered between
 * calls.
 */
#include "tools/yrdcc/commands/YGeodesyInput.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "tools/yrdcc/commands/YNumbers.h"
#include "tools/yrdcc/commands/YOutput.h"
#include "tools/yrdcc/commands/YToolError.h"

namespace yrdcc {

namespace {

constexpr double kMaxLongitude = 180.0;
constexpr double kMaxLatitude = 90.0;
// Packed minutes and seconds are read back from binary fractions; allow for their rounding.
constexpr double kPackedTolerance = 1e-7;

std::string Quoted(std::string_view text) { return "'" + YOutput::Excerpt(text) + "'"; }

double RequireNumber(std::string_view text, const std::string& what, const std::string& hint,
                     YExitCode kind) {
    if (const auto value = YNumbers::ParseDouble(text))
        return *value;
    // Parsing has already failed here; this test only picks the clearer message for text such as
    // an infinity.
    if (YNumbers::IsNonFinite(text))
        throw YToolError(kind, what + " " + Quoted(text) +
                                   " is not a finite number; only finite numbers are read");
    throw YToolError(kind, what + " " + Quoted(text) + " is not a number; " + hint);
}

double InRange(std::string_view text, const std::string& what, double limit, YExitCode kind) {
    const double value = RequireNumber(text, what, "give decimal degrees such as 45.5", kind);
    // The limits themselves are accepted: a longitude of -180 or 180 passes, 180.5 does not.
    if (std::fabs(value) > limit)
        throw YToolError(kind, what + " " + std::string(text) + " is outside -" +
                                   YNumbers::Shortest(limit) + "..." + YNumbers::Shortest(limit));
    return value;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // The cast matters because tolower is undefined for negative values other than EOF, which a
    // plain char can hold for bytes outside ASCII.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// "n", "s", "north", "south" (any case); false for anything else.
bool Hemisphere(std::string_view text, bool& north) {
    const std::string word = Lower(text);
    // The comma stores the side first and then yields true; when no word matches, north keeps the
    // value it had.
    if (word == "n" || word == "north")
        return north = true, true;
    if (word == "s" || word == "south")
        return north = false, true;
    return false;
}

}  // namespace

double YGeodesyInput::Longitude(std::string_view text, YExitCode kind) {
    return InRange(text, "longitude", kMaxLongitude, kind);
}

double YGeodesyInput::Latitude(std::string_view text, YExitCode kind) {
    return InRange(text, "latitude", kMaxLatitude, kind);
}

double YGeodesyInput::Number(std::string_view text, const std::string& what, YExitCode kind) {
    return RequireNumber(text, what, "give a decimal number such as 12.5", kind);
}

int YGeodesyInput::UtmZone(std::string_view text) {
    const auto zone = YNumbers::ParseInt(text);
    if (!zone)
        throw YToolError::Data("zone " + Quoted(text) +
                               " is not a whole number; give a UTM zone number from 1 to 60");
    // This runs only once the text has parsed as a whole number, so 0 and 61 get the range message
    // and "abc" the one above.
    if (*zone < 1 || *zone > 60)
        throw YToolError::Data("zone " + std::string(text) +
                               " is not a UTM zone; give a number from 1 to 60");
    return *zone;
}

int YGeodesyInput::UtmZoneAndHemisphere(const std::vector<std::string_view>& words, bool& north,
                                        std::size_t& used) {
    RequireCount(words, 1, "ZONE+HEMISPHERE (33n, 56s)");
    const std::string_view first = words[0];
    std::size_t digits = 0;
    // Splits the first word after its leading digits: "33north" gives zone 33 and "north". A sign
    // is no digit, so "-5n" stops at the next check.
    while (digits < first.size() && std::isdigit(static_cast<unsigned char>(first[digits])))
        ++digits;
    if (digits == 0)
        throw YToolError::Data("zone " + Quoted(first) +
                               " does not start with a zone number; write the zone and its "
                               "hemisphere like 33n or 56s");
    const int zone = UtmZone(first.substr(0, digits));
    // Letters joined to the zone must be the hemisphere themselves; the second word is not
    // consulted then, so "33x n" is refused.
    if (digits < first.size()) {
        if (!Hemisphere(first.substr(digits), north))
            throw YToolError::Data("zone " + Quoted(first) +
                                   " has no hemisphere n or s; write it like 33n or 56s");
        used = 1;
        return zone;
    }
    // The zone stands alone, so the next word is taken only if it names a hemisphere. With used at
    // 2 the caller knows that the values after the zone start one word later.
    if (words.size() > 1 && Hemisphere(words[1], north)) {
        used = 2;
        return zone;
    }
    throw YToolError::Data("zone " + std::string(first) + " needs its hemisphere: write " +
                           std::string(first) + "n or " + std::string(first) +
                           "s (northings count from the equator in the north and from "
                           "10000000 m south of it in the south), or give --signed for "
                           "signed northings");
}

int YGeodesyInput::Decimals(const std::string& value, int fallback) {
    // An empty value counts as an absent option and takes the fallback, which is not range-checked
    // here.
    if (value.empty())
        return fallback;
    const int decimals = YNumbers::RequireInt(value, "--precision", "give 0 to 15 decimals");
    if (decimals < 0 || decimals > YNumbers::kMaxDecimals)
        throw YToolError::Usage("--precision " + value + " is out of range; give 0 to 15");
    return decimals;
}

// Splits the digits after the point in pairs: 12.3456 gives 12 degrees, 34 minutes and 56 seconds,
// so 12 + 34/60 + 56/3600, about 12.58222. The work is done on the magnitude and the sign is put
// back at the end, so that minutes and seconds always add to the size of the angle.
double YGeodesyInput::PackedDmsToDegrees(double packed, const std::string& what) {
    const double magnitude = std::fabs(packed);
    const double degrees = std::trunc(magnitude);
    const double minutesAndSeconds = (magnitude - degrees) * 100.0;
    // 45.3 leaves 29.9999... after the multiplication; without the tolerance it would truncate to
    // 29 minutes and nearly 100 seconds and be refused. Rounded up to 30, the seconds come out
    // slightly negative, which the max below turns into 0.
    const double minutes = std::trunc(minutesAndSeconds + kPackedTolerance);
    const double seconds = std::max(0.0, (minutesAndSeconds - minutes) * 100.0);
    if (minutes >= 60.0 || seconds >= 60.0 + kPackedTolerance)
        throw YToolError::Data(what + " " + YNumbers::Shortest(packed) +
                               " is not a packed D.MMSSsss angle (minutes and seconds stay "
                               "below 60)");
    const double value = degrees + minutes / 60.0 + seconds / 3600.0;
    return packed < 0 ? -value : value;
}

YGeodesyInput::GeoFormat YGeodesyInput::ReadGeoFormat(bool latFirst, bool dms,
                                                      const std::string& precision,
                                                      int degreeDecimals) {
    GeoFormat format;
    format.latFirst = latFirst;
    format.dms = dms;
    format.decimals = Decimals(precision, dms ? kDmsDecimals : degreeDecimals);
    // Seconds allow fewer decimals than degrees, so a precision of 12 passes Decimals and is still
    // refused with dms.
    if (dms && format.decimals > YNumbers::kMaxDmsDecimals)
        throw YToolError::Usage("--precision " + precision +
                                " with --dms is out of range; "
                                "give 0 to 9 decimals of seconds");
    return format;
}

void YGeodesyInput::ReadLonLat(const std::vector<std::string_view>& words, std::size_t at,
                               const GeoFormat& format, double& lon, double& lat) {
    // Must come before the indexing below, which is unchecked. Words beyond the pair are left to
    // the caller.
    RequireCount(words, at + 2, format.latFirst ? "LAT LON" : "LON LAT");
    lon = Longitude(words[at + (format.latFirst ? 1 : 0)]);
    lat = Latitude(words[at + (format.latFirst ? 0 : 1)]);
}

void YGeodesyInput::AppendLonLat(std::string& out, double lon, double lat,
                                 const GeoFormat& format) {
    // The flag travels with the value, so swapping the order also swaps the NS and EW letters.
    // Text is added after whatever out already holds.
    const auto append = [&](double value, bool isLat) {
        if (format.dms)
            YNumbers::AppendDms(out, value, isLat ? "NS" : "EW", format.decimals);
        else
            YNumbers::AppendFixed(out, value, format.decimals);
    };
    append(format.latFirst ? lat : lon, format.latFirst);
    out += format.separator;
    append(format.latFirst ? lon : lat, !format.latFirst);
}

void YGeodesyInput::RequireCount(const std::vector<std::string_view>& words, std::size_t count,
                                 const std::string& expected) {
    // Only a minimum is enforced; the message reports all the words given, not just those still
    // needed.
    if (words.size() < count)
        throw YToolError::Data("expected " + expected + ", got " + std::to_string(words.size()) +
                               (words.size() == 1 ? " value" : " values"));
}

}  // namespace yrdcc
