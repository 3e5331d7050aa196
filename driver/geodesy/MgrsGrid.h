#pragma once

// The MGRS grid-zone and lettering rules behind the private members sgn, utmset, utmlim and
// milref of CCPlugIns::YCoordinateTransformation. Private to driver/geodesy (and its tests).

#include "runtime/YString.h"

namespace CCPlugIns {
namespace mgrs {

constexpr double kSquareSize = 100000.0;            // side of a 100 km square, metres
constexpr double kRowCycle = 2000000.0;             // northing of one cycle of 20 row letters
constexpr double kEvenSetRowOffset = 1500000.0;     // row shift of the even column sets
constexpr double kSouthFalseNorthing = 10000000.0;  // applied only inside MGRS

// The latitude bands C...X (index 0...19), and the 100 km squares of each that a reference
// may name: by grid northing / 100 000 (the southern false northing added south of the
// equator), the squares first...last meet the band within a column of squares, for the
// column's distance from the central meridian (columns 4 and 5, 3 and 6, 2 and 7, 1 and 8).
// The band's extreme northings are those of its edges (C from -80.5 degrees, X to 84.5) at
// the column's near side (southern band edges: far side) or far side (northern edges: near
// side), by the transverse Mercator series; a metre of slack is added except on the equator,
// which the sign of the northing divides exactly. The rows end at 1 000 000 in the south and
// 9 500 000 in the north; beyond lie only points tens of degrees off their central meridian.
// No band spans the 20 squares of a cycle of rows, so a row letter names one square at most.
constexpr int kBandCount = 20;
constexpr int kColumnDistances = 4;
struct YSquareRange {
    int first, last;
};
constexpr YSquareRange kBandSquares[kBandCount][kColumnDistances] = {
    {{10, 20}, {10, 20}, {10, 20}, {10, 19}},  // C
    {{20, 29}, {20, 29}, {19, 28}, {19, 28}},  // D
    {{29, 37}, {28, 37}, {28, 37}, {28, 37}},  // E
    {{37, 46}, {37, 46}, {37, 46}, {37, 46}},  // F
    {{46, 55}, {46, 55}, {46, 55}, {46, 55}},  // G
    {{55, 64}, {55, 64}, {55, 64}, {55, 64}},  // H
    {{64, 73}, {64, 73}, {64, 73}, {64, 73}},  // J
    {{73, 82}, {73, 82}, {73, 82}, {73, 82}},  // K
    {{82, 91}, {82, 91}, {82, 91}, {82, 91}},  // L
    {{91, 99}, {91, 99}, {91, 99}, {91, 99}},  // M
    {{0, 8}, {0, 8}, {0, 8}, {0, 8}},          // N
    {{8, 17}, {8, 17}, {8, 17}, {8, 17}},      // P
    {{17, 26}, {17, 26}, {17, 26}, {17, 26}},  // Q
    {{26, 35}, {26, 35}, {26, 35}, {26, 35}},  // R
    {{35, 44}, {35, 44}, {35, 44}, {35, 44}},  // S
    {{44, 53}, {44, 53}, {44, 53}, {44, 53}},  // T
    {{53, 62}, {53, 62}, {53, 62}, {53, 62}},  // U
    {{62, 70}, {62, 71}, {62, 71}, {62, 71}},  // V
    {{70, 79}, {70, 79}, {71, 80}, {71, 80}},  // W
    {{79, 93}, {79, 94}, {79, 94}, {80, 94}},  // X
};

// 1 for x > 0, -1 for x < 0, 0 otherwise (not-a-number included).
int Sign(double x);
// Half away from zero: trunc(x + 0.5 sgn(x)), kept in floating point.
double RoundHalfAway(double x);
// Half to even on the positive side; negative values are truncated toward zero.
double RoundHalfEven(double x);

// Column letters (A = 1) and row offset of the zone's column set, set = zone mod 6 taken in
// 1...6 (zone 0 is set 6, zone -1 set 5).
void ColumnSet(int zone, int& firstColumn, int& lastColumn, double& rowOffset);

// The latitude band (A = 1, C = 3 ... X = 24; derived from lat in radians only when band is
// 0 on entry) and the limits of its grid zone cell in radians, with the cells of 31V, 32V and
// 31X...37X widened or narrowed. A latitude that is not a number leaves a band of 0.
void BandLimits(double lat, int zone, int& band, double& southLat, double& northLat,
                double& eastLon, double& westLon);

// A 15-character reference built from the band and zone limits (lat in radians). False,
// mgrs untouched, when a letter or a digit field falls outside what a reference can hold.
bool LegacyReference(double lat, double easting, double northing, int zone, YString& mgrs);

}  // namespace mgrs
}  // namespace CCPlugIns
