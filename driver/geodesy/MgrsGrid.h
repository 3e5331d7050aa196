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
