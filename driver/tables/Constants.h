#pragma once

// The driver's numeric constants, said once. The first group holds the exact values (each the
// double nearest the true value). The second holds the truncated or rounded values that some
// conversions have always used: their results, which tests compare bit for bit, depend on
// them. They are kept on purpose; do not replace them with the exact ones.

namespace CCPlugIns {
namespace constants {

// Exact values.
constexpr double kPi = 3.141592653589793;
// One degree in radians, 0.017453292519943295.
constexpr double kDegree = kPi / 180.0;
// One radian in degrees, 57.29577951308232.
constexpr double kDegreesPerRadian = 180.0 / kPi;
constexpr double kSecondsPerDegree = 3600.0;
// One arc-second in degrees.
constexpr double kArcSecond = 1.0 / kSecondsPerDegree;
// WGS 84: semi-major axis a (metres) and flattening f.
constexpr double kWgs84SemiMajorAxis = 6378137.0;
constexpr double kWgs84InverseFlattening = 298.257223563;
constexpr double kWgs84Flattening = 1.0 / kWgs84InverseFlattening;

// Kept on purpose: the conversions' results depend on these values; do not replace them with
// the exact ones above.
//
// The degree as WKT writes it, 16 significant digits (GDAL's SRS_UA_DEGREE_CONV), the angular
// unit of the geographic systems built from EPSG and KVT codes.
constexpr double kDegreeWktKept = 0.0174532925199433;
// The ten-digit degree of the geodetic distances.
constexpr double kDegreeTenDigitsKept = 0.01745329252;
// The degree of the pixel sizes, one unit low in the sixteenth significant digit.
constexpr double kDegreePixelSizeKept = 0.01745329251994328;
// The radian in degrees of the Lambert grid, six units high in the sixteenth significant digit.
constexpr double kDegreesPerRadianLambertKept = 57.29577951308238;
// The WGS 84 flattening to ten significant digits, the ellipsoid of the pixel sizes'
// arc-second lengths.
constexpr double kWgs84FlatteningTenDigitsKept = 0.003352810665;

}  // namespace constants
}  // namespace CCPlugIns
