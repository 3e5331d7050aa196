/*
 * Holds the constant tables of projection methods and angle units, which Ycc returns as bare
 * pointers, so readers must take the lengths from the row-count constants. Within a method row the
 * parameter codes, units and names are parallel: entry i of each describes the same parameter, and
 * entries past the count are zero or empty. The geographic row stays last, outside the 24 rows of
 * kProjectionMethodSearchRows. The header must be included here: its extern declarations give
 * these const arrays external linkage. A name too long for its char array, terminator included,
 * does not compile.
 */
#include "driver/tables/KVTTables.h"

namespace CCPlugIns {
namespace kvt {
namespace {

// EPSG unit-of-measure codes the method table uses.
constexpr int kMetre = 9001;
// EPSG 9003 is the US survey foot, 12/39.37 m or about 0.3048006 m, not the international foot,
// 9002. Only the Albers row uses it, for parameters 8826 and 8827, which row 9802 gives in metres.
constexpr int kFoot = 9003;
// Used only by row 9816 for its false easting and northing, so a value of 500 there means 500000
// m. Code that assumes metres for these parameters would be wrong by a factor of 1000.
constexpr int kKilometre = 9036;
constexpr int kClarkeLink = 9039;
// Plain decimal degrees. The unit has to be read from each row, not inferred from the parameter:
// latitude of origin, 8801, is in this unit in row 9804 but in packed form in row 9801. This code
// is not among those in kAngleUnits, whose degree entry is 9122.
constexpr int kDegree = 9102;
// A full circle is 400 grads, so 50 grads are 45 degrees. Only row 9816 uses it, for its latitude
// of origin and central meridian. It is the one angular unit of the method table that kAngleUnits
// lists too.
constexpr int kGrad = 9105;
// The digits after the point are minutes and seconds, not a fraction: 30.1530 is 30 degrees 15
// minutes 30 seconds, or 30 + 15/60 + 30/3600 = 30.258333 decimal degrees. Such a value must be
// unpacked before any arithmetic.
constexpr int kPackedDMS = 9110;  // sexagesimal degrees D.MMSSsss
constexpr int kUnity = 9201;

}  // namespace

// The 24 projection methods, then the geographic row. Fields: method code, name, parameter
// count, parameter codes, unit codes, parameter display names.
// clang-format off
const tabProjection kProjectionMethods[kProjectionMethodRows] = {
    {9801, "Lambert Conformal Conic 1SP", 5,
     {8801, 8802, 8805, 8806, 8807}, {kPackedDMS, kPackedDMS, kUnity, kMetre, kMetre},
     {"latitude of origin", "central meridian", "scale factor", "false easting", "false northing"}},
    {9802, "Lambert Conformal Conic", 6,
     {8821, 8822, 8823, 8824, 8826, 8827},
     {kPackedDMS, kPackedDMS, kPackedDMS, kPackedDMS, kMetre, kMetre},
     {"latitude of origin", "central meridian", "standard parallel 1", "standard parallel 2",
      "false easting", "false northing"}},
    {9803, "Lambert Conformal Conic (Belgium)", 6,
     {8821, 8822, 8823, 8824, 8826, 8827},
     {kPackedDMS, kPackedDMS, kPackedDMS, kPackedDMS, kMetre, kMetre},
     {"latitude of origin", "central meridian", "standard parallel 1", "standard parallel 2",
      "false easting", "false northing"}},
    {9804, "Mercator", 5,
     {8801, 8802, 8805, 8806, 8807}, {kDegree, kDegree, kUnity, kMetre, kMetre},
     {"latitude of origin", "central meridian", "scale factor", "false easting", "false northing"}},
    {9805, "Mercator", 5,
     {8801, 8802, 8805, 8806, 8807}, {kDegree, kDegree, kUnity, kMetre, kMetre},
     {"latitude of origin", "central meridian", "scale factor", "false easting", "false northing"}},
    {9806, "Cassini-Soldner", 4,
     {8801, 8802, 8806, 8807}, {kPackedDMS, kPackedDMS, kClarkeLink, kClarkeLink},
     {"latitude of origin", "central meridian", "false easting", "false northing"}},
    {9807, "Transverse Mercator", 5,
     {8801, 8802, 8805, 8806, 8807}, {kDegree, kDegree, kUnity, kMetre, kMetre},
     {"latitude of origin", "central meridian", "scale factor", "false easting", "false northing"}},
    {9808, "Transverse Mercator (South Oriented)", 5,
     {8801, 8802, 8805, 8806, 8807}, {kDegree, kDegree, kUnity, kMetre, kMetre},
     {"latitude of origin", "central meridian", "scale factor", "false easting", "false northing"}},
    {9809, "Oblique Stereographic", 5,
     {8801, 8802, 8805, 8806, 8807}, {kPackedDMS, kPackedDMS, kUnity, kMetre, kMetre},
     {"latitude of origin", "central meridian", "scale factor", "false easting", "false northing"}},
    {9810, "Polar Stereographic", 5,
     {8801, 8802, 8805, 8806, 8807}, {kDegree, kDegree, kUnity, kMetre, kMetre},
     {"latitude of origin", "central meridian", "scale factor", "false easting", "false northing"}},
    {9811, "New Zealand Map Grid", 4,
     {8801, 8802, 8806, 8807}, {kDegree, kDegree, kMetre, kMetre},
     {"latitude of origin", "central meridian", "false easting", "false northing"}},
    {9812, "Hotine Oblique Mercator projection", 7,
     {8806, 8807, 8811, 8812, 8813, 8814, 8815},
     {kMetre, kMetre, kPackedDMS, kPackedDMS, kDegree, kDegree, kUnity},
     {"false easting", "false northing", "latitude of center", "longitude of center", "Azimuth",
      "rectified grid angle", "scale factor"}},
    {9813, "Laborde Oblique Mercator projection", 7,
     {8806, 8807, 8811, 8812, 8813, 8814, 8815},
     {kMetre, kMetre, kPackedDMS, kPackedDMS, kDegree, kDegree, kUnity},
     {"false easting", "false northing", "latitude of center", "longitude of center", "Azimuth",
      "rectified grid angle", "scale factor"}},
    {9814, "Swiss Oblique Cylindrical", 4,
     {8806, 8807, 8811, 8812}, {kMetre, kMetre, kPackedDMS, kPackedDMS},
     {"false easting", "false northing", "latitude of center", "longitude of center"}},
    {9815, "Oblique Mercator", 7,
     {8811, 8812, 8813, 8814, 8815, 8816, 8817},
     {kPackedDMS, kPackedDMS, kPackedDMS, kPackedDMS, kDegree, kDegree, kUnity},
     {"latitude of center", "longitude of center", "Azimuth", "rectified grid angle",
      "scale factor", "false easting", "false northing"}},
    {9816, "Tunesia Mining Grid", 4,
     {8821, 8822, 8826, 8827}, {kGrad, kGrad, kKilometre, kKilometre},
     {"latitude of origin", "central meridian", "false easting", "false northing"}},
    {9817, "Lambert Conic Near-Conformal", 5,
     {8801, 8802, 8805, 8806, 8807}, {kPackedDMS, kPackedDMS, kUnity, kMetre, kMetre},
     {"latitude of origin", "central meridian", "scale factor", "false easting", "false northing"}},
    {9818, "Polyconic", 4,
     {8801, 8802, 8806, 8807}, {kDegree, kDegree, kMetre, kMetre},
     {"latitude of origin", "central meridian", "false easting", "false northing"}},
    {9819, "Krovak Oblique Conic Conformal", 7,
     {8811, 8812, 8813, 8816, 8817, 8818, 8819},
     {kPackedDMS, kPackedDMS, kPackedDMS, kMetre, kMetre, kPackedDMS, kUnity},
     {"latitude of center", "longitude of center", "Azimuth", "false easting", "false northing",
      "pseudo standard parallel 1", "scale factor"}},
    {9820, "Lambert Azimuthal Equal Area", 4,
     {8801, 8802, 8806, 8807}, {kDegree, kDegree, kMetre, kMetre},
     {"latitude of origin", "central meridian", "false easting", "false northing"}},
    {9821, "Lambert Azimuthal Equal Area (Spherical)", 4,
     {8806, 8807, 8828, 8829}, {kMetre, kMetre, kDegree, kDegree},
     {"false easting", "false northing", "SphericalOriginLat", "SphericalOriginLong"}},
    {9822, "Albers Conic Equal Area", 6,
     {8821, 8822, 8823, 8824, 8826, 8827}, {kDegree, kDegree, kDegree, kDegree, kFoot, kFoot},
     {"latitude of origin", "central meridian", "standard parallel 1", "standard parallel 2",
      "false easting", "false northing"}},
    {9823, "Equirectangular", 2,
     {8801, 8802}, {kDegree, kDegree},
     {"latitude of origin", "central meridian"}},
    {9829, "Polar Stereographic (variant B)", 4,
     {8806, 8807, 8832, 8833}, {kMetre, kMetre, kDegree, kDegree},
     {"false easting", "false northing", "PolarLatStdParallel", "PolarLongOrigin"}},
    {0, "Geographic(Long/Lat)", 0, {}, {}, {}},
};
// clang-format on

const tabAngleUnits kAngleUnits[kAngleUnitRows] = {
    {9122, "Degree"},
    {9101, "Radian"},
    {9105, "Grad"},
    {9108, "Degree Minute Second"},
};

}  // namespace kvt
}  // namespace CCPlugIns
