#pragma once

// The parameters the Lambert grid conversions (YCoordinateTransformation::WGP_TO_LCCPXY) and
// the geodetic distances (Ycc::CalcGeodeticDistance) accept; yrdcc names them in its messages.

namespace CCPlugIns {
namespace geodesy {

// Below the smallest spacing (a millimetre) the cells of far points overflow; beyond the
// largest a cell no longer resolves the ground to a micrometre.
constexpr double kLambertMinGridSpacingKm = 1e-6;
constexpr double kLambertMaxGridSpacingKm = 10000.0;
// Below the smallest cone constant the cone's radii grow so large (Re / n) that their
// difference, the distance from the origin, loses its micrometres; towards 1 the cone
// flattens into a plane about its pole, the projection of polar grids.
constexpr double kLambertMinConeConstant = 0.01;
constexpr double kLambertMaxConeConstant = 0.99;
// A standard parallel nearer a pole than this makes a polar projection of the cone, which
// crowds the whole globe into a few km about the apex.
constexpr double kLambertMaxStandardParallelDeg = 89.0;
// Latitudes closer than this (degrees) to the pole opposite the cone's apex are refused: that
// pole lies at infinity on the grid, and near it a rounding of the latitude moves its cell by
// more than the stated accuracy.
constexpr double kLambertOppositePoleMarginDeg = 1.0;

// The ellipsoids of the distances: any unit of length from far below a millimetre to far
// beyond a light year, so that no square of a length overflows; flattenings over the range in
// which GeographicLib's exact solution keeps its accuracy (prolate ellipsoids included).
constexpr double kDistanceMinSemiMajorAxis = 1e-100;
constexpr double kDistanceMaxSemiMajorAxis = 1e100;
constexpr double kDistanceMinFlattening = -1.0;
constexpr double kDistanceMaxFlattening = 0.99;

}  // namespace geodesy
}  // namespace CCPlugIns
