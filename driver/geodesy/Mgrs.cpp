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
// From 2^52 on every double is whole (and infinities and not-a-number pass through).
constexpr double kWholeFrom = 4503599627370496.0;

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
    if (!(std::fabs(x) < kWholeFrom))
        return x;
    const long long whole = static_cast<long long>(x);  // toward zero
    const double fraction = x - static_cast<double>(whole);
    // Without branches: which way the fraction goes is as good as random.
    const long long up = (fraction > 0.5) | ((fraction == 0.5) & (whole & 1));
    return static_cast<double>(whole + up);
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

// The first column letter (A = 0) and the row offset of the column set of zone % 6; zone % 6
// = 0 is set 6. Sets 1 and 4 start at A, 2 and 5 at J, 3 and 6 at S; even sets shift the rows.
constexpr int kFirstColumnOfSet[6] = {18, 0, 9, 18, 0, 9};
constexpr int kEvenSetRowShift = 1500000;
constexpr int kColumnJ = 9;  // position of J, the first column of sets 2 and 5

// The 100 km square of a UTM position and the position within it, in whole metres.
struct YSquare {
    int column;       // letter position (A = 0), before the 31V adjustment
    int row;          // letter position (A = 0)
    int eastDigits;   // easting mod 100 000
    int northDigits;  // grid northing mod 100 000
    bool onMeridian;  // easting exactly 500 000 (the east edge of 31V)
};

// The square of (easting, signed northing) in the zone's column set; false when the position
// has no square: a negative rounded easting or grid northing, or a column beyond A...Z.
// Branch-free where the outcome follows the data, as the rows and column sets do.
bool SquareOf(double easting, double northing, int zone, YSquare& square)
{
    constexpr long long kCycle = 2000000;
    constexpr long long kSquare = 100000;
    constexpr long long kSouthEdge = 10000000;

    const double grid = northing >= 0.0 ? northing : northing + kSouthFalseNorthing;
    const double E = RoundHalfEven(easting);
    const double N = RoundHalfEven(grid);
    // Five digits cannot carry a negative offset into the square; from 2^52 on no easting
    // lies in a column.
    if (!(E >= 0.0 && N >= 0.0 && E < kWholeFrom))
        return false;
    const long long e = static_cast<long long>(E);
    long long cycleNorthing, squareNorthing;
    if (N < kWholeFrom) {
        // 10 000 000 itself belongs to the square below.
        const long long n = static_cast<long long>(N);
        cycleNorthing = (n == kSouthEdge ? kSouthEdge - 1 : n) % kCycle;
        squareNorthing = n % kSquare;
    } else {
        // Beyond 2^52 every double is even, so 10 000 000 cannot occur; fmod is exact.
        cycleNorthing = static_cast<long long>(std::fmod(N, kRowCycle));
        squareNorthing = static_cast<long long>(std::fmod(N, kSquareSize));
    }

    const int set = zone % 6;
    const int firstPosition = kFirstColumnOfSet[set];
    const long long rowShift = set % 2 == 0 ? kEvenSetRowShift : 0;

    // Row letter, skipping I and O.
    long long g = cycleNorthing - rowShift;
    g += (g < 0) * kCycle;
    int row = static_cast<int>(g / kSquare);
    row += row > 7;
    row += row > 13;

    // Column letter; the J...R set skips O.
    long long column = firstPosition + e / kSquare - 1;
    column += (firstPosition == kColumnJ) & (column > 13);
    if (!(column >= 0 && column < kLetterCount))
        return false;

    square.column = static_cast<int>(column);
    square.row = row;
    square.eastDigits = static_cast<int>(e % kSquare);
    square.northDigits = static_cast<int>(squareNorthing);
    square.onMeridian = e == static_cast<long long>(utm::kFalseEasting);
    return true;
}

// Index into kBandLetters of a latitude in radians, or -1 outside the bands. Without branches:
// band X and the bands' limits come up as often as the points ask for them.
int BandIndex(double phi)
{
    const double latDeg = phi * kLatDegPerRad;
    const bool inX = (latDeg >= kBandXSouthDeg) & (latDeg < kBandXNorthDeg);
    const bool belowX = (latDeg > kBandCSouthDeg) & (latDeg < kBandXSouthDeg);
    // Below X the quotient lies in (-0.07, 19.1); truncated and limited to the table.
    const double quotient = (phi + 1.3962634015954636) / 0.13962634015954636 + 1e-12;
    constexpr double kLastIndex = kBandCount - 1;
    const double limited = quotient > 0.0 ? (quotient < kLastIndex ? quotient : kLastIndex) : 0.0;
    const int index = static_cast<int>(limited);
    return inX ? kBandIndexX : belowX ? index : -1;
}

// BandIndex of a latitude in degrees as the inverse series gives it. The band is defined on
// the latitude taken to radians (latDeg / 180 pi) and back to degrees, with two divisions on
// the way; those roundings move it by a few units in the last place, so away from every band
// edge the same band follows from latDeg itself. Only a latitude within kEdgeMargin band
// heights of an edge, or outside -80.5...84.5 by a wide margin, goes the full way.
int BandOfLatitude(double latDeg)
{
    constexpr double kEdgeMargin = 1e-9;                 // in band heights (8e-9 degrees)
    constexpr double kBandCSouth = -0.0625;              // -80.5 degrees, in band heights from -80
    constexpr double kBandXNorth = 20.5625;              // 84.5 degrees
    const double u = (latDeg + 80.0) * 0.125;            // band heights north of -80 degrees
    if (u > -1.0 && u < 22.0) {
        const int below = static_cast<int>(u + 1.0) - 1;  // floor(u)
        const double fraction = u - below;
        const bool clear = fraction > kEdgeMargin && fraction < 1.0 - kEdgeMargin &&
                           std::fabs(u - kBandCSouth) > kEdgeMargin &&
                           std::fabs(u - kBandXNorth) > kEdgeMargin;
        if (clear) {
            if (!(u > kBandCSouth && u < kBandXNorth))
                return -1;
            // X runs from 72 degrees (19 band heights) to 84.5; -80.5...-80 belongs to C.
            return below < 0 ? 0 : below > kBandIndexX ? kBandIndexX : below;
        }
    }
    return BandIndex(latDeg / 180.0 * utm::kPi);
}

// "00" ... "99", two characters each.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes v (0 <= v < 100000) as five digits with leading zeros.
char* WriteFiveDigits(char* out, int v)
{
    const int high = v / 100;
    const int low = v % 100;
    out[0] = static_cast<char>('0' + high / 100);
    std::memcpy(out + 1, kDigitPairs + 2 * (high % 100), 2);
    std::memcpy(out + 3, kDigitPairs + 2 * low, 2);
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

    // The square depends on the position alone. It is worked out before the latitude, whose
    // long chain of dependent steps it then overlaps.
    YSquare square{};
    const bool inGrid = SquareOf(easting, northing, zone, square);

    double latDeg;
    utm::Inverse(easting, northing, zone, nullptr, latDeg);
    const int band = BandOfLatitude(latDeg);
    if (band < 0 || !inGrid)
        return false;

    // 31V ends at 3 degrees east, on its central meridian: 500 000 takes the column of
    // 499 999 (zone 31 has the A...H set, so that is the letter before).
    const int column =
        square.column - (kBandLetters[band] == 'V' && zone == 31 && square.onMeridian);

    // Zone 0 is written without digits.
    const int length = zone != 0 ? 15 : 13;
    if (!mgrs.AllocBuffer(length))
        return false;
    char* out = mgrs.GetBuffer();
    if (zone != 0) {
        *out++ = static_cast<char>('0' + zone / 10);
        *out++ = static_cast<char>('0' + zone % 10);
    }
    *out++ = kBandLetters[band];
    *out++ = kLetters[column];
    *out++ = kLetters[square.row];
    out = WriteFiveDigits(out, square.eastDigits);
    WriteFiveDigits(out, square.northDigits);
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
