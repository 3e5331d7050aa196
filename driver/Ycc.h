#pragma once

#include "runtime/YExport.h"
#include "runtime/YString.h"

// Forward declarations of the types the static members below name.
#include "driver/YccTypes.h"

namespace CCPlugIns {

// Ycc: static members only (CSV access, EPSG queries, code tables, distances, warp fitting,
// pixel sizes, the resource path), grouped by the part of driver/ that defines them.
class YRD_EXPORT Ycc {
public:
    // Assignment does nothing: the class has no per-object state.
    Ycc& operator=(const Ycc&) { return *this; }

    // ---- Resource folder (defined in tables/) ----
    // The SDK resource folder handed over by eYRDccHandleInitialize (a folder path without a
    // trailing separator); empty until then. GDAL's CSV tables are looked for in it once the
    // driver is initialised.
    static YString m_ResourcePath;

    // ---- Coordinate transformations (defined in sref/) ----
    // A new transformation wrapping GDAL's transformation from `source` to `target` (none when
    // GDAL cannot build one; the object is returned all the same). Null only when memory runs
    // out. The caller owns the result; source and target stay the caller's.
    static YCoordinateTransformation* CreateCoordTrans(YSpatialReference* source,
                                                       YSpatialReference* target);

    // ---- CSV tables (defined in tables/) ----
    // CSV tables by bare name, resolved with GDAL's CSVFilename. For "gcs.csv" and "pcs.csv"
    // the rows of their override files come first.
    // Appends the column's value of every data row (comment rows skipped); appends nothing
    // when the table or the column is missing.
    static void GetColomnCSV(YString name, YString column, YArray<YString>& values);
    // Index of the first row whose column reads as code; 0 when none.
    static int GetIndexCSV(YString name, YString column, int code);
    // Appends the fields of the first row whose column equals value (override record first,
    // given the main table's column numbering) after the record's entries; appends nothing when
    // the table, the column or the row is missing.
    static void GetRecordCSV(YString name, YString column, YString value, YArray<YString>& record);
    // The same without copies of the texts (null is the empty text).
    static void GetRecordCSV(const char* name, const char* column, const char* value,
                             YArray<YString>& record);
    // Releases GDAL's caches and the CSV tables of the calling thread; cannot fail.
    static void CleanupCoord();

    // ---- EPSG queries (defined in epsg/) ----
    // The seven parameter values of a projected system (degrees, metres, plain scale);
    // nothing is written when the code is not found or values is null.
    static void GetProjTRFInfo(int pcsCode, double* values);

    // Name of the projected system with that code, else of the geographic one, else empty.
    static YString GetPcsEPSGString(int code);
    // Name of the geographic system with that code, else empty.
    static YString GetDatumEPSGString(int code);
    // One name per KVT projection code 0 to 415 and, when datums is given, its KVT datum.
    static void GetProjectionArray(YArray<YString>* names, YArray<int>* datums);
    // One name per KVT datum code 0 to 127.
    static void GetDatumArray(YArray<YString>* names);
    // Appends a user projected system to the resource folder's pcs.csv: its name, EPSG linear
    // unit, geographic system and method codes, and the method's parameters p1 to p7 in the
    // order of its table row (angles in degrees, lengths in the linear unit, scales plain).
    // Returns its code (60000 upwards), or 0 when the table cannot be written. A value of
    // -999999 marks an absent parameter.
    static int SavePCSRecord(YString name, int unitCode, int geogCode, int methodCode, double p1,
                             double p2, double p3, double p4, double p5, double p6, double p7);

    // ---- KVT code tables (defined in tables/; KVTGetPCSInfo in kvt/) ----
    // The 25 projection-method records and the 4 angular-unit records; constant data that
    // lives as long as the library (never null).
    static const tabProjection* GetProjectionTable();
    static const tabAngleUnits* GetAngularTable();
    // EPSG projected (or geographic) code of a KVT projection code; 0 when there is none.
    static int KVTProjToEpsg(int nProjection, int nZone, int nHemisphere);
    // EPSG geographic code of a KVT datum code; 0 when there is none.
    static int KVTDatumToEpsg(int nDatum);
    // Pieces of the projected system `nCode` from the pcs tables: its EPSG linear unit,
    // geographic, ellipsoid and method codes (the parameters are not written); forwards to
    // CCPlugIns::GetKVTPCSInfo. 1 when the system is found, else 0 with nothing written.
    static int KVTGetPCSInfo(int nCode, int* pnUnitCode, int* pnGeogCode, int* pnEllipsoidCode,
                             int* pnMethod, double* padfParams);

    // ---- Distances (defined in geodesy/) ----
    // Length of the shortest path on the ellipsoid (a, f) between two points given as
    // latitude, longitude in decimal degrees; in the unit of a, never negative, never
    // not-a-number. 0 for identical points and, as the failure value, outside the domain.
    // Domain: latitudes -90...90; longitudes by the driver's one rule (finite, |lon| <= 540,
    // the same meridian as their reduction to -180...180); a in 1e-100...1e100 (any unit);
    // flattening f in -1...0.99 (prolate ellipsoids included).
    // Methods: for 0 <= f <= 1/290 (every ellipsoid of the Earth), closed forms on a meridian
    // and along the equator and Vincenty's formula elsewhere, with GeographicLib's solution
    // where Vincenty's iteration does not settle (nearly antipodal points); for any other f,
    // GeographicLib's: its series (Geodesic) up to |f| = 0.01, its exact solution
    // (GeodesicExact) beyond. References: Vincenty, Survey Review 23 (1975), here on the
    // ten-digit degree (constants::kDegreeTenDigitsKept); Karney, J. Geodesy 87 (2013) and
    // arXiv:2208.00492 (2022).
    // Accuracy against GeodesicExact on the same ellipsoid: 0.2 mm on WGS 84 over the whole
    // globe (2.5e-11 of a for 0 <= f <= 1/290), 0.006 mm for points within half a degree of
    // each other; 0.1 micrometre (1.6e-14 of a) for every other flattening.
    static double CalcGeodeticDistance(double lat1, double lon1, double lat2, double lon2, double a,
                                       double f);
    // Straight-line (chord) distance between two points given as latitude, longitude in decimal
    // degrees with ellipsoidal heights in the unit of a, on the ellipsoid (a, f); in the unit
    // of a. It never fails: every input gives a distance.
    // Both points to Earth-centred Cartesian coordinates by the closed formulas, on the
    // ten-digit degree, then the straight line. Agrees with GeographicLib's Geocentric::WGS84
    // to 0.13 mm anywhere on the globe, for heights from -500 to 9000 m.
    static double CalcMark2MarkDistance(double lat1, double lon1, double h1, double lat2,
                                        double lon2, double h2, double a, double f);

    // ---- Warp fitting (defined in warp/) and pixel sizes (in geodesy/) ----
    // Polynomials of the given order (1 to 5) that approximate the transformation from `source`
    // to `target` over the rectangle (x0, y0)-(x1, y1) of the source (or, when `inverse` is
    // set, from target back to source coordinates). The rectangle is sampled on a grid of
    // nx x ny cells (values below 1 count as 1), 4 x 4 points per cell including its edges;
    // with more than one cell each gets a local fit of its own besides the global one.
    // The empty warp for order 0, a reference without a definition, the same system on both
    // sides, a transformation that cannot be created, or a grid too large to sample.
    static MT::YWarp2D CalcWarpCoeffInterProj(int order, double x0, double y0, double x1, double y1,
                                              YSpatialReference* source, YSpatialReference* target,
                                              bool inverse, int nx, int ny);

    // Converts a pixel size (sizeX east-west, sizeY north-south) from the units of `source`
    // into those of `target` at the location (y, x) given in target coordinates, northing or
    // latitude first. Between angular and linear units the size goes through the length of one
    // arc-second on the WGS 84 ellipsoid at that location, measured inward within an
    // arc-second of a pole or of the antimeridian; "Degree Minute Second" systems take and
    // give packed D.MMSSsss values. Without a source or target the sizes are left as they
    // were.
    // Domain: finite sizes; between angular and linear units, a location (within 1e12 of the
    // target's unit for a projected target, |x| <= 540 and |y| <= 540 for a geographic one)
    // that the target's transformation takes to WGS 84 latitude -90...90 off the poles (where
    // an arc-second of longitude has no length) and a longitude by the driver's one rule; a
    // geographic target without a transformation to WGS 84 has its location taken as WGS 84
    // degrees. Outside it, and where GDAL's unit factors give no finite size, both sizes are
    // set to 0, the failure value.
    // The arc-second lengths come from CalcGeodeticDistance on WGS 84 with its flattening kept
    // to ten digits (constants::kWgs84FlatteningTenDigitsKept). Against the oracle of the same
    // arc-seconds by GeographicLib's Geodesic (exact to round-off for this flattening) at the
    // location PROJ gives, and GDAL's unit factors, the sizes agree to 1e-9 of their value;
    // near a pole, to what a rounding of the location by 1e-11 degrees changes there. Angles
    // go through the degree constants::kDegreePixelSizeKept.
    static void ConvPixelSize(YSpatialReference* source, YSpatialReference* target, double y,
                              double x, double& sizeX, double& sizeY);
};

}  // namespace CCPlugIns
