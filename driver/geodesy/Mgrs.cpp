// UTM and geographic coordinates <-> MGRS references (WGS 84 lettering, 1 m precision, no
// polar UPS form).

#include <climits>
#include <cmath>
#include <cstring>

#include "driver/geodesy/MgrsGrid.h"
#include "driver/geodesy/UtmConstants.h"
#include "driver/sref/YCoordinateTransformation.h"

namespace CCPlugIns {

namespace mgrs {

namespace {

constexpr double kDegree = 0.017453292519943295;  // radians
constexpr double kBandSouthEdge = 1.3962634015954636;  // 80 degrees
constexpr double kBandHeight = 0.13962634015954636;    // 8 degrees
constexpr double kBandXHeight = 0.20943951023931956;   // 12 degrees
constexpr double kHalfZoneWidth = 0.05235987755982989; // 3 degrees
constexpr double k9Degrees = 0.15707963267948966;
constexpr double k21Degrees = 0.3665191429188092;
constexpr double k33Degrees = 0.5759586531581288;

// Band numbers with A = 1.
constexpr int kBandN = 14;
constexpr int kBandV = 22;
constexpr int kBandX = 24;
// Letter numbers with A = 1 of the letters the lettering skips.
constexpr int kLetterI = 9;
constexpr int kLetterO = 15;
constexpr int kLetterJ = 10;

// Integer values beyond this are not handled as ints.
constexpr double kIntLimit = 1.0e9;

}  // namespace

int Sign(double x)
{
    if (x > 0.0)
        return 1;
    if (x < 0.0)
        return -1;
    return 0;
}

double RoundHalfAway(double x) { return std::trunc(x + 0.5 * Sign(x)); }

double RoundHalfEven(double x)
{
    // From 2^52 on every double is whole (and infinities and not-a-number pass through).
    constexpr double kWholeFrom = 4503599627370496.0;
    if (!(std::fabs(x) < kWholeFrom))
        return x;
    const long long whole = static_cast<long long>(x);  // toward zero
    const double fraction = x - static_cast<double>(whole);
    if (fraction > 0.5 || (fraction == 0.5 && (whole & 1) != 0))
        return static_cast<double>(whole + 1);
    return static_cast<double>(whole);
}

void ColumnSet(int zone, int& firstColumn, int& lastColumn, double& rowOffset)
{
    int set = zone % 6;
    if (set <= 0)
        set += 6;
    switch (set) {
    case 1:
    case 4:
        firstColumn = 1;  // A...H
        lastColumn = 8;
        break;
    case 2:
    case 5:
        firstColumn = 10;  // J...R
        lastColumn = 18;
        break;
    default:
        firstColumn = 19;  // S...Z
        lastColumn = 26;
        break;
    }
    rowOffset = set % 2 == 0 ? kEvenSetRowOffset : 0.0;
}

void BandLimits(double lat, int zone, int& band, double& southLat, double& northLat,
                double& eastLon, double& westLon)
{
    if (band == 0) {
        const double derived = 3.0 + std::trunc((lat + kBandSouthEdge) / kBandHeight);
        if (derived == derived) {  // not a number leaves no band
            band = static_cast<int>(std::fmax(-kIntLimit, std::fmin(kIntLimit, derived)));
            if (band > 8)
                ++band;
            if (band > 14)
                ++band;
            if (band >= 25)
                band = kBandX;
        }
    }
    double southDeg = 8.0 * band - 104.0;
    if (band > 8)
        southDeg -= 8.0;
    if (band > 14)
        southDeg -= 8.0;
    southLat = southDeg * kDegree;
    northLat = southLat + (band == kBandX ? kBandXHeight : kBandHeight);

    const double lambda0 = utm::CentralMeridianDeg(zone) * kDegree;
    eastLon = lambda0 + kHalfZoneWidth;
    westLon = lambda0 - kHalfZoneWidth;

    // Southwest Norway and Svalbard.
    if (band == kBandV) {
        if (zone == 31)
            eastLon = 3.0 * kDegree;
        else if (zone == 32)
            westLon = 3.0 * kDegree;
    } else if (band >= kBandX) {
        switch (zone) {
        case 31: eastLon = k9Degrees; break;
        case 33: westLon = k9Degrees; eastLon = k21Degrees; break;
        case 35: westLon = k21Degrees; eastLon = k33Degrees; break;
        case 37: westLon = k33Degrees; break;
        default: break;
        }
    }
}

bool LegacyReference(double lat, double easting, double northing, int zone, YString& mgrs)
{
    static const char kAlphabet[] = "*ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    constexpr int kLastLetter = 26;

    int firstColumn = 0, lastColumn = 0;
    double rowOffset = 0.0;
    ColumnSet(zone, firstColumn, lastColumn, rowOffset);
    int band = 0;
    double southLat, northLat, eastLon, westLon;
    BandLimits(lat, zone, band, southLat, northLat, eastLon, westLon);

    // Row letter from the northing, the southern false northing added.
    double n = RoundHalfAway(northing);
    if (RoundHalfAway(n) == kSouthFalseNorthing)
        n = std::trunc(n - 1.0);
    if (n < 0.0)
        n += kSouthFalseNorthing;
    double g = n >= kRowCycle ? std::fmod(n, kRowCycle) : n;
    g -= rowOffset;
    if (g < 0.0)
        g += kRowCycle;
    double row = 1.0 + std::trunc((g + 0.1) / kSquareSize);
    if (row > 8)
        ++row;
    if (row > 14)
        ++row;

    // Column letter; 31V ends at 3 degrees east, which lies on its central meridian.
    const bool cell31V = band == kBandV && zone == 31;
    double e = RoundHalfAway(easting);
    if (cell31V && RoundHalfAway(e) == utm::kFalseEasting)
        e -= 1.0;
    double column = firstColumn + std::trunc((e + 0.1) / kSquareSize) - 1.0;
    if (firstColumn == kLetterJ && column > 14)
        ++column;

    double e5 = RoundHalfAway(easting);
    if (cell31V && e5 == utm::kFalseEasting)
        e5 -= 1.0;
    double n5 = RoundHalfAway(northing);
    if (n5 == kSouthFalseNorthing)
        n5 -= 1.0;

    // Adding 10 000 000 supplies the leading zeros (and, for a negative northing, the
    // digits of the southern false northing); the last five digits are kept.
    const double eDigits = std::trunc(e5 + kSouthFalseNorthing);
    const double nDigits = std::trunc(n5 + kSouthFalseNorthing);
    const auto isLetter = [](double v) { return v >= 1.0 && v <= kLastLetter; };
    const auto fitsInt = [](double v) { return v >= INT_MIN && v <= INT_MAX; };
    if (band < 1 || band > kLastLetter || !isLetter(column) || !isLetter(row) ||
        !fitsInt(eDigits) || !fitsInt(nDigits))
        return false;

    YString zoneText;
    zoneText.Format(zone >= 10 ? "%d" : "0%d", zone);
    zoneText = zoneText.Mid(zoneText.GetLength() - 2);
    YString eastText, northText;
    eastText.Format("%d", static_cast<int>(eDigits));
    northText.Format("%d", static_cast<int>(nDigits));

    YString text;
    text.Format("%s%c%c%c", zoneText.c_str(), kAlphabet[band],
                kAlphabet[static_cast<int>(column)], kAlphabet[static_cast<int>(row)]);
    text += eastText.Right(5);
    text += northText.Right(5);
    mgrs = text;
    return true;
}

}  // namespace mgrs

namespace {

using namespace mgrs;

constexpr double kUtmDegree = 0.017453292519943295;  // radians, for the band's south edge
constexpr int kMaxZoneDigits = 99;                   // the reference has two zone digits

// Band letters from C (south edge -80 degrees) to X (72 degrees), 8 degrees each.
constexpr char kBandLetters[] = "CDEFGHJKLMNPQRSTUVWX";
constexpr int kBandCount = 20;
constexpr int kBandIndexX = 19;
constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int kLetterCount = 26;
constexpr double kLatDegPerRad = 57.29577951308232;
constexpr double kBandXNorthDeg = 84.5;
constexpr double kBandCSouthDeg = -80.5;
constexpr double kBandXSouthDeg = 72.0;

// v mod M for a whole v >= 0, in integers where they are exact.
template <long long M>
double WholeRemainder(double v)
{
    constexpr double kExactBelow = 9.0e18;
    if (v < kExactBelow)
        return static_cast<double>(static_cast<long long>(v) % M);
    return std::fmod(v, static_cast<double>(M));
}

// Index into kBandLetters of a latitude in radians, or -1 outside the bands.
int BandIndex(double phi)
{
    const double latDeg = phi * kLatDegPerRad;
    if (latDeg >= kBandXSouthDeg && latDeg < kBandXNorthDeg)
        return kBandIndexX;
    if (!(latDeg > kBandCSouthDeg && latDeg < kBandXSouthDeg))
        return -1;
    // Within the limits above the quotient lies in (-0.07, 19.1); the cast truncates.
    const int index = static_cast<int>((phi + 1.3962634015954636) / 0.13962634015954636 + 1e-12);
    return index < 0 ? 0 : index >= kBandCount ? kBandCount - 1 : index;
}

// Writes v (0 <= v < 100000, integral) as five digits with leading zeros.
char* WriteFiveDigits(char* out, double v)
{
    long digits = static_cast<long>(v);
    for (int i = 4; i >= 0; --i) {
        out[i] = static_cast<char>('0' + digits % 10);
        digits /= 10;
    }
    return out + 5;
}

char UpperAscii(unsigned char ch)
{
    return static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - ('a' - 'A') : ch);
}

// atoi/atol of text[first, last) in C conventions, saturated to the int range.
int ParseInteger(const char* text, int first, int last)
{
    int i = first;
    while (i < last && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < last && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < last && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (value <= INT_MAX)
            value = value * 10 + (text[i] - '0');
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

int YCoordinateTransformation::sgn(double x) { return Sign(x); }

bool YCoordinateTransformation::utmset(int zone, int& firstColumn, int& lastColumn,
                                       double& rowOffset, int& flag)
{
    ColumnSet(zone, firstColumn, lastColumn, rowOffset);
    flag = 0;
    return true;
}

bool YCoordinateTransformation::utmlim(double lat, int zone, int& band, double& southLat,
                                       double& northLat, double& eastLon, double& westLon)
{
    BandLimits(lat, zone, band, southLat, northLat, eastLon, westLon);
    return true;
}

bool YCoordinateTransformation::milref(int, double, double lat, double easting,
                                       double northing, int zone, YString& mgrs)
{
    return LegacyReference(lat, easting, northing, zone, mgrs);
}

bool YCoordinateTransformation::UTM_TO_MGRS(double easting, double northing, int zone,
                                            YString& mgrs)
{
    if (zone < 0 || zone > kMaxZoneDigits)
        return false;

    double latDeg;
    utm::Inverse(easting, northing, zone, nullptr, latDeg);
    const int band = BandIndex(latDeg / 180.0 * utm::kPi);
    if (band < 0)
        return false;

    const double grid = northing >= 0.0 ? northing : northing + kSouthFalseNorthing;
    const double E = RoundHalfEven(easting);
    const double N = RoundHalfEven(grid);
    // Five digits cannot carry a negative offset into the square.
    if (!(E >= 0.0 && N >= 0.0))
        return false;

    int firstColumn, lastColumn;
    double rowOffset;
    ColumnSet(zone, firstColumn, lastColumn, rowOffset);

    // Row letter (A = 0); 10 000 000 itself belongs to the square below.
    double g = N == kSouthFalseNorthing ? kSouthFalseNorthing - 1.0 : N;
    if (g >= kRowCycle)
        g = WholeRemainder<2000000>(g);
    g -= rowOffset;
    if (g < 0.0)
        g += kRowCycle;
    int row = static_cast<int>(g) / static_cast<int>(kSquareSize);
    if (row > 7)
        ++row;
    if (row > 13)
        ++row;

    // Column letter (A = 0); 31V ends at 3 degrees east, on its central meridian.
    const double ge = (kBandLetters[band] == 'V' && zone == 31 && E == utm::kFalseEasting)
                          ? E - 1.0
                          : E;
    const int firstPosition = firstColumn - 1;
    double column = firstPosition + std::trunc(ge / kSquareSize) - 1.0;
    if (firstPosition == 9 && column > 13)
        ++column;
    if (!(column >= 0 && column < kLetterCount))
        return false;

    char text[16];
    char* out = text;
    if (zone != 0) {
        *out++ = static_cast<char>('0' + zone / 10);
        *out++ = static_cast<char>('0' + zone % 10);
    }
    *out++ = kBandLetters[band];
    *out++ = kLetters[static_cast<int>(column)];
    *out++ = kLetters[row];
    out = WriteFiveDigits(out, WholeRemainder<100000>(E));
    out = WriteFiveDigits(out, WholeRemainder<100000>(N));
    *out = '\0';
    mgrs = text;
    return true;
}

bool YCoordinateTransformation::WGP_TO_MGRS(double lon, double lat, YString& mgrs)
{
    double easting, northing;
    int zone;
    WGP_TO_UTM(lon, lat, 2, easting, northing, zone);
    return UTM_TO_MGRS(easting, northing, zone, mgrs);
}

bool YCoordinateTransformation::MGRS_TO_UTM(YString mgrs, double& easting, double& northing,
                                            int& zone, int& rejected)
{
    rejected = 0;
    const char* text = mgrs.c_str();
    const int length = static_cast<int>(strnlen(text, static_cast<size_t>(mgrs.GetLength())));
    const auto letter = [&](int i) {
        return static_cast<int>(static_cast<unsigned char>(UpperAscii(text[i]))) - ('A' - 1);
    };

    zone = ParseInteger(text, 0, length);
    constexpr int kLettersEnd = 5;
    if (length < kLettersEnd) {
        // No grid letters to read.
        easting = northing = 0.0;
        rejected = 1;
        return false;
    }
    int band = letter(2);
    const int column = letter(3);
    const int row = letter(4);
    const bool south = band < kBandN;
    if ((zone == 32 || zone == 34 || zone == 36) && band == kBandX) {
        // Svalbard has no such grid zones.
        easting = northing = 0.0;
        rejected = 1;
        return false;
    }

    int firstColumn, lastColumn, flag;
    double rowOffset;
    utmset(zone, firstColumn, lastColumn, rowOffset, flag);
    double southLat, northLat, eastLon, westLon;
    utmlim(0.0, zone, band, southLat, northLat, eastLon, westLon);

    // Northing of the band's south edge on the central meridian.
    double bandEasting, bandNorthing;
    WGP_TO_UTM(utm::CentralMeridianDeg(zone) * kUtmDegree, southLat, 1, bandEasting,
               bandNorthing, zone);
    if (south)
        bandNorthing += kSouthFalseNorthing;

    // Northing of the square's south edge: the first square at or above the band's edge
    // whose row letter matches.
    const double n100 = RoundHalfAway(std::trunc(bandNorthing / kSquareSize) * kSquareSize);
    const double bandRow =
        RoundHalfAway(n100 >= kRowCycle ? std::fmod(n100, kRowCycle) : n100);
    double rowNorthing = (row - 1) * kSquareSize + rowOffset;
    if (row > kLetterO)
        rowNorthing -= kSquareSize;
    if (row > kLetterI)
        rowNorthing -= kSquareSize;
    rowNorthing = RoundHalfAway(rowNorthing);
    if (rowNorthing >= kRowCycle)
        rowNorthing -= kRowCycle;
    rowNorthing = RoundHalfAway(rowNorthing);
    double rise = rowNorthing - bandRow;
    if (rise < 0.0)
        rise += kRowCycle;
    const double squareNorthing = RoundHalfAway(rise + n100);

    double columnEasting = (column - firstColumn + 1) * kSquareSize;
    if (firstColumn == kLetterJ && column > kLetterO)
        columnEasting -= kSquareSize;

    const int eastDigits = ParseInteger(text, 5, length < 10 ? length : 10);
    const int northDigits = ParseInteger(text, 10, length < 15 ? length : 15);
    easting = eastDigits + columnEasting;
    northing = northDigits + squareNorthing;
    if (south)
        northing -= kSouthFalseNorthing;
    return true;
}

bool YCoordinateTransformation::MGRS_TO_WGP(YString mgrs, double& lon, double& lat)
{
    double easting, northing;
    int zone, rejected;
    if (!MGRS_TO_UTM(mgrs, easting, northing, zone, rejected))
        return false;
    return UTM_TO_WGP(easting, northing, zone, lon, lat);
}

}  // namespace CCPlugIns
