#pragma once

// The parameters and latitudes the Lambert grid conversions accept (see
// YCoordinateTransformation::WGP_TO_LCCPXY); yrdcc names them in its messages.

namespace CCPlugIns {
namespace geodesy {

// Beyond the largest spacing a cell no longer resolves the ground to a micrometre; below the
// smallest cone constant the cone's radii grow so large (Re / n) that their difference, the
// distance from the origin, loses its micrometres too. Towards a cone constant of 1 the cone
// flattens into a plane about its pole, the projection of polar grids.
constexpr double kLambertMaxGridSpacingKm = 10000.0;
constexpr double kLambertMinConeConstant = 0.01;
constexpr double kLambertMaxConeConstant = 0.99;
// Latitudes closer than this (degrees) to the pole opposite the cone's apex are refused: that
// pole lies at infinity on the grid, and near it a rounding of the latitude moves its cell by
// more than the stated accuracy.
constexpr double kLambertOppositePoleMarginDeg = 1.0;

}  // namespace geodesy
}  // namespace CCPlugIns
