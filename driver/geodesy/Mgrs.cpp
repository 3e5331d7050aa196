// UTM and geographic coordinates <-> MGRS references (WGS 84 lettering; written at 1 m, read
// at any precision; no polar UPS form).

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "cpl_error.h"
#include "driver/geodesy/Longitude.h"
#include "driver/geodesy/MgrsGrid.h"
#include "driver/geodesy/UtmConstants.h"
#include "driver/sref/YCoordinateTransformation.h"
#include "driver/tables/Constants.h"

namespace CCPlugIns {

namespace mgrs {

namespace {

constexpr double kBandSouthEdge = 1.3962634015954636;   // 80 degrees
constexpr double kBandHeight = 0.13962634015954636;     // 8 degrees
constexpr double kBandXHeight = 0.20943951023931956;    // 12 degrees
constexpr double kHalfZoneWidth = 0.05235987755982989;  // 3 degrees
constexpr double k9Degrees = 0.15707963267948966;
constexpr double k21Degrees = 0.3665191429188092;
constexpr double k33Degrees = 0.5759586531581288;

// Band numbers with A = 1.
constexpr int kBandV = 22;
constexpr int kBandX = 24;
// Letter number with A = 1.
constexpr int kLetterJ = 10;

// Integer values beyond this are not handled as ints.
constexpr double kIntLimit = 1.0e9;
// From 2^52 on every double is whole (and infinities and not-a-number pass through).
constexpr double kWholeFrom = 4503599627370496.0;

}  // namespace

int Sign(double x) {
    if (x > 0.0)
        return 1;
    if (x < 0.0)
        return -1;
    return 0;
}

double RoundHalfAway(double x) { return std::trunc(x + 0.5 * Sign(x)); }

double RoundHalfEven(double x) {
    if (!(std::fabs(x) < kWholeFrom))
        return x;
    const long long whole = static_cast<long long>(x);  // toward zero
    const double fraction = x - static_cast<double>(whole);
    // Without branches: which way the fraction goes is as good as random.
    const long long up = (fraction > 0.5) | ((fraction == 0.5) & (whole & 1));
    return static_cast<double>(whole + up);
}

void ColumnSet(int zone, int& firstColumn, int& lastColumn, double& rowOffset) {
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
                double& eastLon, double& westLon) {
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
    southLat = southDeg * constants::kDegree;
    northLat = southLat + (band == kBandX ? kBandXHeight : kBandHeight);

    const double lambda0 = utm::CentralMeridianDeg(zone) * constants::kDegree;
    eastLon = lambda0 + kHalfZoneWidth;
    westLon = lambda0 - kHalfZoneWidth;

    // Southwest Norway and Svalbard.
    if (band == kBandV) {
        if (zone == 31)
            eastLon = 3.0 * constants::kDegree;
        else if (zone == 32)
            westLon = 3.0 * constants::kDegree;
    } else if (band >= kBandX) {
        switch (zone) {
        case 31:
            eastLon = k9Degrees;
            break;
        case 33:
            westLon = k9Degrees;
            eastLon = k21Degrees;
            break;
        case 35:
            westLon = k21Degrees;
            eastLon = k33Degrees;
            break;
        case 37:
            westLon = k33Degrees;
            break;
        default:
            break;
        }
    }
}

bool LegacyReference(double lat, double easting, double northing, int zone, YString& mgrs) {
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
    text.Format("%s%c%c%c", zoneText.c_str(), kAlphabet[band], kAlphabet[static_cast<int>(column)],
                kAlphabet[static_cast<int>(row)]);
    text += eastText.Right(5);
    text += northText.Right(5);
    mgrs = text;
    return true;
}

}  // namespace mgrs

namespace {

using namespace mgrs;

constexpr int kFirstZone = 1;
constexpr int kLastZone = 60;

// Band letters from C (south edge -80 degrees) to X (72 degrees), 8 degrees each.
constexpr char kBandLetters[] = "CDEFGHJKLMNPQRSTUVWX";
constexpr int kBandIndexM = 9;  // the last band south of the equator
constexpr int kBandIndexV = 17;
constexpr int kBandIndexX = 19;
constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr double kBandXNorthDeg = 84.5;
constexpr double kBandCSouthDeg = -80.5;
constexpr double kBandXSouthDeg = 72.0;

// The first column letter (A = 0) and the row offset of the column set of zone % 6; zone % 6
// = 0 is set 6. Sets 1 and 4 start at A, 2 and 5 at J, 3 and 6 at S; even sets shift the rows.
constexpr int kFirstColumnOfSet[6] = {18, 0, 9, 18, 0, 9};
constexpr int kEvenSetRowShift = 1500000;
constexpr int kColumnJ = 9;  // position of J, the first column of sets 2 and 5
constexpr int kColumnsPerSet = 8;
// Row letters in the order of the rows, I and O left out.
constexpr char kRowLetters[] = "ABCDEFGHJKLMNPQRSTUV";
constexpr int kRowCount = 20;
// Digits of a reference at 1 m, for each of easting and northing.
constexpr int kMaxDigitsPerAxis = 5;

// The grid zones of band X between 0 and 42 degrees east are 31X (0-9), 33X (9-21), 35X
// (21-33) and 37X (33-42); there are no 32X, 34X or 36X.
bool IsMissingSvalbardZone(int bandIndex, int zone) {
    return (bandIndex == kBandIndexX) & ((zone == 32) | (zone == 34) | (zone == 36));
}

int SvalbardZone(double lonDeg) {
    return lonDeg < 9.0 ? 31 : lonDeg < 21.0 ? 33 : lonDeg < 33.0 ? 35 : 37;
}

// Columns 1 and 8 give 3, 4 and 5 give 0; without a branch, which would follow the data.
int ColumnDistanceClass(int columnNumber) { return std::abs(2 * columnNumber - 9) / 2; }

// The square of a band and column (1...8) whose row starts rowInCycle squares into the
// 2 000 000 m cycle of the rows (rows A...V in order, with the set's shift): the one square of
// that row that meets the band, as grid northing / 100 000. False when none meets it (no band
// spans the 20 squares of a cycle). rowInCycle lies in 0...19.
bool SquareInBand(int bandIndex, int columnNumber, int rowInCycle, int& square) {
    const YSquareRange& range = kBandSquares[bandIndex][ColumnDistanceClass(columnNumber)];
    int rise = rowInCycle - range.first % kRowCount;  // -19...19
    rise += rise < 0 ? kRowCount : 0;
    square = range.first + rise;
    return square <= range.last;
}

// The position (A = 0) of the row letter of a grid northing that lies cycleNorthing into the
// 2 000 000 m cycle, in a column set whose rows are shifted by rowShift; I and O are skipped.
int RowPosition(long long cycleNorthing, long long rowShift) {
    constexpr long long kCycle = 2000000;
    constexpr long long kSquare = 100000;
    long long g = cycleNorthing - rowShift;
    g += (g < 0) * kCycle;
    int row = static_cast<int>(g / kSquare);
    row += row > 7;
    row += row > 13;
    return row;
}

// The 100 km square of a UTM position and the position within it, in whole metres.
struct YSquare {
    int column;             // letter position (A = 0), before the 31V adjustment
    int columnNumber;       // 1...8, the easting's hundreds of kilometres
    int row;                // letter position (A = 0)
    int eastDigits;         // easting mod 100 000
    int northDigits;        // grid northing mod 100 000
    bool onMeridian;        // easting exactly 500 000 (the east edge of 31V)
    long long squareIndex;  // grid northing of the square's south edge / 100 000
};

// The square of (easting, signed northing) in the zone's column set; false when the position
// has no square: a negative rounded grid northing, or an easting outside the eight columns
// from 100 000 to 900 000.
// Branch-free where the outcome follows the data, as the rows and column sets do. Both
// coordinates are finite.
bool SquareOf(double easting, double northing, int zone, YSquare& square) {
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
    long long cycleNorthing, squareNorthing, squareIndex;
    if (N < kWholeFrom) {
        // 10 000 000 itself is written as 9 999 999, in the square below the equator, so that
        // the letters and the digits name the same square.
        long long n = static_cast<long long>(N);
        n -= n == kSouthEdge;
        cycleNorthing = n % kCycle;
        squareNorthing = n % kSquare;
        squareIndex = n / kSquare;
    } else {
        // Beyond 2^52 every double is even, so 10 000 000 cannot occur; fmod is exact.
        cycleNorthing = static_cast<long long>(std::fmod(N, kRowCycle));
        squareNorthing = static_cast<long long>(std::fmod(N, kSquareSize));
        squareIndex = -1;  // beyond every band
    }

    const int set = zone % 6;
    const int firstPosition = kFirstColumnOfSet[set];
    const long long rowShift = set % 2 == 0 ? kEvenSetRowShift : 0;

    const int row = RowPosition(cycleNorthing, rowShift);

    // Column letter; the J...R set skips O.
    const long long columnNumber = e / kSquare;
    if (!(columnNumber >= 1 && columnNumber <= kColumnsPerSet))
        return false;
    long long column = firstPosition + columnNumber - 1;
    column += (firstPosition == kColumnJ) & (column > 13);

    square.column = static_cast<int>(column);
    square.columnNumber = static_cast<int>(columnNumber);
    square.row = row;
    square.eastDigits = static_cast<int>(e % kSquare);
    square.northDigits = static_cast<int>(squareNorthing);
    square.onMeridian = e == static_cast<long long>(utm::kFalseEasting);
    square.squareIndex = squareIndex;
    return true;
}

// Index into kBandLetters of a latitude in radians, or -1 outside the bands. Without branches:
// band X and the bands' limits come up as often as the points ask for them.
int BandIndex(double phi) {
    const double latDeg = phi * constants::kDegreesPerRadian;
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
int BandOfLatitude(double latDeg) {
    constexpr double kEdgeMargin = 1e-9;       // in band heights (8e-9 degrees)
    constexpr double kBandCSouth = -0.0625;    // -80.5 degrees, in band heights from -80
    constexpr double kBandXNorth = 20.5625;    // 84.5 degrees
    const double u = (latDeg + 80.0) * 0.125;  // band heights north of -80 degrees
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
    return BandIndex(latDeg / 180.0 * constants::kPi);
}

// "00" ... "99", two characters each.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes v (0 <= v < 100000) as five digits with leading zeros.
char* WriteFiveDigits(char* out, int v) {
    const int high = v / 100;
    const int low = v % 100;
    out[0] = static_cast<char>('0' + high / 100);
    std::memcpy(out + 1, kDigitPairs + 2 * (high % 100), 2);
    std::memcpy(out + 3, kDigitPairs + 2 * low, 2);
    return out + 5;
}

// The square and the band (index into kBandLetters) of a finite UTM position; false when it
// lies outside the bands or the lettering.
bool LocateSquare(double easting, double northing, int zone, YSquare& square, int& band) {
    // The square depends on the position alone. It is worked out before the latitude, whose
    // long chain of dependent steps it then overlaps.
    const bool inGrid = SquareOf(easting, northing, zone, square);
    double latDeg;
    if (!utm::Inverse(easting, northing, zone, nullptr, latDeg))
        return false;
    band = BandOfLatitude(latDeg);
    return band >= 0 && inGrid;
}

// The band edge on the equator allows a northing up to a micrometre below it into band N;
// such a point lies on the equator to the metre, and its square is the one north of it (grid
// northing 0), not the one below the southern false northing.
bool MoveOntoEquator(double northing, int zone, int band, YSquare& square) {
    if (!(band > kBandIndexM && northing < 0.0))
        return false;
    square.row = RowPosition(0, zone % 2 == 0 ? kEvenSetRowShift : 0);
    square.northDigits = 0;
    square.squareIndex = 0;
    return true;
}

// How far from its zone's central meridian, in degrees, a point of band X in zone 32, 34 or 36
// may lie to be moved into a grid zone of Svalbard. Within it the UTM series agree with an
// exact transverse Mercator to better than a millimetre both ways (measured against PROJ at
// 72 to 84 degrees north: 0.01 m at 9 degrees, 0.5 m at 15, 1.3 km at 33).
constexpr double kSvalbardMoveLimitDeg = 6.0;

// The position of a UTM point of band X in zone 32, 34 or 36 in the grid zone of Svalbard
// that holds it. False, nothing changed, for a point too far from its zone for the series.
bool MoveToSvalbardZone(double& easting, double& northing, int& zone) {
    double lonDeg, latDeg;
    if (!utm::Inverse(easting, northing, zone, &lonDeg, latDeg))
        return false;
    if (!(std::fabs(lonDeg - utm::CentralMeridianDeg(zone)) <= kSvalbardMoveLimitDeg))
        return false;
    zone = SvalbardZone(lonDeg);
    utm::Forward(latDeg * constants::kDegree,
                 (lonDeg - utm::CentralMeridianDeg(zone)) * constants::kDegree, easting, northing);
    return true;
}

// The reference of a UTM position; see UTM_TO_MGRS. A position of band X in zone 32, 34 or
// 36 is written in the grid zone that holds it (when moveFromMissingZone is set).
bool WriteReference(double easting, double northing, int zone, bool moveFromMissingZone,
                    YString& mgrs) {
    // Not-a-number and infinities would reach the integer arithmetic of the lettering.
    if (!std::isfinite(easting) || !std::isfinite(northing))
        return false;
    if (zone < kFirstZone || zone > kLastZone)
        return false;

    YSquare square{};
    int band;
    if (!LocateSquare(easting, northing, zone, square, band))
        return false;
    if (IsMissingSvalbardZone(band, zone)) {
        if (!moveFromMissingZone || !MoveToSvalbardZone(easting, northing, zone))
            return false;
        return WriteReference(easting, northing, zone, false, mgrs);
    }

    // 31V ends at 3 degrees east, on its central meridian: 500 000 is written as 499 999, in
    // the column before (zone 31 has the A...H set).
    int column = square.column;
    int columnNumber = square.columnNumber;
    int eastDigits = square.eastDigits;
    if (band == kBandIndexV && zone == 31 && square.onMeridian) {
        --column;
        --columnNumber;
        eastDigits = static_cast<int>(kSquareSize) - 1;
    }

    // The row letter must name the square of the point within its band, or the reference
    // would be read as another square of the same letters.
    const YSquareRange& range = kBandSquares[band][ColumnDistanceClass(columnNumber)];
    if (!(square.squareIndex >= range.first && square.squareIndex <= range.last) &&
        !MoveOntoEquator(northing, zone, band, square))
        return false;

    constexpr int kLength = 15;
    if (!mgrs.AllocBuffer(kLength))
        return false;
    char* out = mgrs.GetBuffer();
    *out++ = static_cast<char>('0' + zone / 10);
    *out++ = static_cast<char>('0' + zone % 10);
    *out++ = kBandLetters[band];
    *out++ = kLetters[column];
    *out++ = kLetters[square.row];
    out = WriteFiveDigits(out, eastDigits);
    WriteFiveDigits(out, square.northDigits);
    return true;
}

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// For every byte, its position in a list of upper-case letters, the letter read in either
// case; -1 for any other byte. A look-up instead of a search of the list: the parser reads
// four letters of each reference.
struct YLetterIndex {
    signed char of[256];
    int operator()(char ch) const { return of[static_cast<unsigned char>(ch)]; }
};

// '*' in letters holds a position that no byte takes.
constexpr YLetterIndex IndexOfLetters(const char* letters) {
    YLetterIndex index{};
    for (signed char& position : index.of)
        position = -1;
    for (int i = 0; letters[i] != '\0'; ++i) {
        if (letters[i] == '*')
            continue;
        index.of[static_cast<unsigned char>(letters[i])] = static_cast<signed char>(i);
        index.of[static_cast<unsigned char>(letters[i] - 'A' + 'a')] = static_cast<signed char>(i);
    }
    return index;
}

constexpr YLetterIndex kPolarBandOf = IndexOfLetters("ABYZ");
constexpr YLetterIndex kBandOf = IndexOfLetters(kBandLetters);
constexpr YLetterIndex kRowOf = IndexOfLetters(kRowLetters);
// The column (0...7) of a column letter in the sets of zone % 3 = 0, 1 and 2 (S...Z, A...H,
// J...R without O).
constexpr YLetterIndex kColumnOf[3] = {IndexOfLetters("STUVWXYZ"), IndexOfLetters("ABCDEFGH"),
                                       IndexOfLetters("JKLMNPQR")};

// A reference as written: the grid zone, the square's letters and the digits within it.
struct YReference {
    int zone;
    int band;        // index into kBandLetters
    int column;      // 0...7 within the zone's column set
    int row;         // index into kRowLetters
    int eastDigits;  // in metres: the digits scaled to the reference's precision
    int northDigits;
};

enum class YSyntax { kValid, kPolar, kMalformed };

// Reads "ZZBCRdd...": a zone of one or two digits (1-60), the band letter, the column and row
// letters of the 100 km square, and 0, 2, 4, 6, 8 or 10 digits, the first half the easting
// and the second half the northing within the square. Lower-case letters are read as upper
// case; nothing else (no spaces, signs or other characters) is allowed. A text that starts
// with the letter of a polar band is a UPS reference.
// The text ends at its first null character or after `size` characters, whichever comes
// first; no character past either is read. A null character is neither a digit nor a letter,
// so each step below stops at the end without measuring the text first.
YSyntax ReadReference(const char* text, int size, YReference& ref) {
    int i = 0;
    int zone = 0;
    while (i < size && i < 2 && IsDigit(text[i]))
        zone = 10 * zone + (text[i++] - '0');
    // A polar band letter and two square letters (or any other characters).
    if (i == 0 && size >= 3 && kPolarBandOf(text[0]) >= 0 && text[1] != '\0' && text[2] != '\0')
        return YSyntax::kPolar;
    if (i == 0 || zone < kFirstZone || zone > kLastZone || size - i < 3)
        return YSyntax::kMalformed;

    ref.zone = zone;
    ref.band = kBandOf(text[i]);
    if (ref.band < 0)
        return YSyntax::kMalformed;
    ref.column = kColumnOf[zone % 3](text[i + 1]);
    if (ref.column < 0)
        return YSyntax::kMalformed;
    ref.row = kRowOf(text[i + 2]);
    if (ref.row < 0)
        return YSyntax::kMalformed;
    i += 3;

    // The digits run to the end of the text; one more than a reference holds is refused.
    const int limit = std::min(size, i + 2 * kMaxDigitsPerAxis + 1);
    int end = i;
    while (end < limit && IsDigit(text[end]))
        ++end;
    const int digits = end - i;
    if ((end < size && text[end] != '\0') || digits % 2 != 0 || digits > 2 * kMaxDigitsPerAxis)
        return YSyntax::kMalformed;
    const int perAxis = digits / 2;
    int east = 0, north = 0;
    for (int k = 0; k < perAxis; ++k) {
        east = 10 * east + (text[i + k] - '0');
        north = 10 * north + (text[i + perAxis + k] - '0');
    }
    // A shorter reference names the south-west corner of its smaller square.
    for (int k = perAxis; k < kMaxDigitsPerAxis; ++k) {
        east *= 10;
        north *= 10;
    }
    ref.eastDigits = east;
    ref.northDigits = north;
    return YSyntax::kValid;
}

// MGRS_TO_UTM on a text its caller holds: MGRS_TO_WGP passes on the copy it was given instead of
// copying it once more.
bool DecodeReference(const YString& mgrs, double& easting, double& northing, int& zone,
                     int& rejected) {
    rejected = 1;
    YReference ref{};
    switch (ReadReference(mgrs.c_str(), mgrs.GetLength(), ref)) {
    case YSyntax::kPolar:
        CPLError(CE_Failure, CPLE_NotSupported, "Polar (UPS) MGRS references are not supported");
        return false;
    case YSyntax::kMalformed:
        return false;
    case YSyntax::kValid:
        break;
    }
    if (IsMissingSvalbardZone(ref.band, ref.zone)) {
        // Svalbard has no such grid zones.
        zone = ref.zone;
        easting = northing = 0.0;
        return false;
    }

    // Even column sets start their rows 1 500 000 m (15 squares) into the cycle.
    const int rowShift = ref.zone % 2 == 0 ? kEvenSetRowShift / static_cast<int>(kSquareSize) : 0;
    int rowInCycle = ref.row + rowShift;  // 0...34
    rowInCycle -= rowInCycle >= kRowCount ? kRowCount : 0;
    int square;
    if (!SquareInBand(ref.band, ref.column + 1, rowInCycle, square))
        return false;  // no square of that row lies in the band

    rejected = 0;
    zone = ref.zone;
    easting = (ref.column + 1) * kSquareSize + ref.eastDigits;
    // South of the equator; without a branch, since the hemisphere follows the data.
    northing =
        square * kSquareSize + ref.northDigits - (ref.band <= kBandIndexM) * kSouthFalseNorthing;
    return true;
}

}  // namespace

int YCoordinateTransformation::sgn(double x) { return Sign(x); }

bool YCoordinateTransformation::utmset(int zone, int& firstColumn, int& lastColumn,
                                       double& rowOffset, int& flag) {
    ColumnSet(zone, firstColumn, lastColumn, rowOffset);
    flag = 0;
    return true;
}

bool YCoordinateTransformation::utmlim(double lat, int zone, int& band, double& southLat,
                                       double& northLat, double& eastLon, double& westLon) {
    BandLimits(lat, zone, band, southLat, northLat, eastLon, westLon);
    return true;
}

bool YCoordinateTransformation::milref(int, double, double lat, double easting, double northing,
                                       int zone, YString& mgrs) {
    return LegacyReference(lat, easting, northing, zone, mgrs);
}

bool YCoordinateTransformation::UTM_TO_MGRS(double easting, double northing, int zone,
                                            YString& mgrs) {
    return WriteReference(easting, northing, zone, true, mgrs);
}

bool YCoordinateTransformation::WGP_TO_MGRS(double lon, double lat, YString& mgrs) {
    // The bands' limits are those of the latitude given; the one that comes back from UTM
    // may lie a rounding error inside them.
    if (!(lat > kBandCSouthDeg && lat < kBandXNorthDeg))
        return false;
    double easting, northing;
    int zone;
    if (!WGP_TO_UTM(lon, lat, 2, easting, northing, zone))
        return false;
    // Band X has its own grid zones between 0 and 42 degrees east; the point is projected in
    // the one that holds it.
    if (lat >= kBandXSouthDeg && lat < kBandXNorthDeg && (zone == 32 || zone == 34 || zone == 36)) {
        double reduced = lon;  // WGP_TO_UTM took it, so it reduces
        geodesy::ReduceLongitude(lon, reduced);
        zone = SvalbardZone(reduced);
        utm::Forward(lat * constants::kDegree,
                     (reduced - utm::CentralMeridianDeg(zone)) * constants::kDegree, easting,
                     northing);
    }
    return UTM_TO_MGRS(easting, northing, zone, mgrs);
}

bool YCoordinateTransformation::MGRS_TO_UTM(YString mgrs, double& easting, double& northing,
                                            int& zone, int& rejected) {
    return DecodeReference(mgrs, easting, northing, zone, rejected);
}

bool YCoordinateTransformation::MGRS_TO_WGP(YString mgrs, double& lon, double& lat) {
    double easting, northing;
    int zone, rejected;
    if (!DecodeReference(mgrs, easting, northing, zone, rejected))
        return false;
    return UTM_TO_WGP(easting, northing, zone, lon, lat);
}

}  // namespace CCPlugIns
