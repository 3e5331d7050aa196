#pragma once

#include <memory>

#include <ogr_spatialref.h>

#include "facade/CCCoordinateTransformation.h"
#include "runtime/YExport.h"
#include "runtime/YString.h"

namespace CCPlugIns {

// The driver's coordinate transformation: a GDAL OGRCoordinateTransformation (first base, so
// the object's address is its GDAL part's) that wraps and owns the GDAL transformation made for
// a pair of spatial references (Ycc::CreateCoordTrans), or nothing. It is also a facade
// transformation whose facade part stands for the wrapped transformation, or for this object
// when there is none; the object itself releases the wrapped transformation, once.
//
// Coordinates are in GDAL's traditional order: x easting/longitude, y northing/latitude.
// Transform and TransformEx return non-zero only when every point was transformed; without a
// wrapped transformation they return 0 and leave the arrays untouched.
//
// Its static members include the driver's own conversions between geographic coordinates and
// UTM, MGRS and the Lambert grid, declared in driver/geodesy/.
class YRD_EXPORT YCoordinateTransformation : public OGRCoordinateTransformation,
                                             public CC::YCoordinateTransformation {
public:
    // No wrapped transformation.
    YCoordinateTransformation();
    // Takes ownership of `wrapped` (may be null).
    explicit YCoordinateTransformation(std::unique_ptr<OGRCoordinateTransformation> wrapped);
    // Destroys the wrapped transformation, if any, exactly once.
    ~YCoordinateTransformation() override;

    YCoordinateTransformation(const YCoordinateTransformation&) = delete;
    YCoordinateTransformation& operator=(const YCoordinateTransformation&) = delete;

    // Always null: the spatial references live inside the wrapped transformation.
    OGRSpatialReference* GetSourceCS() override;
    OGRSpatialReference* GetTargetCS() override;

    // In place on the arrays; z may be null.
    int Transform(int count, double* x, double* y, double* z = nullptr) override;
    // As Transform, also filling the per-point flags (may be null); without a wrapped
    // transformation every flag is set to FALSE.
    int TransformEx(int count, double* x, double* y, double* z = nullptr,
                    int* success = nullptr) override;
    // Copies (x, y) to the outputs and transforms those; the result is not reported.
    void TransformPt(double x, double y, double& outX, double& outY) override;
    // Transforms (x, y) in place; the result is not reported.
    void TransformPt(double& x, double& y) override;

    // GDAL's interface: TRUE when some point was transformed (GDAL's own convention).
    int Transform(int count, double* x, double* y, double* z, double* t, int* success) override;
    bool GetEmitErrors() const override;
    void SetEmitErrors(bool emitErrors) override;
    // A new object wrapping a copy (or the inverse) of the wrapped transformation; a plain
    // object clones to a plain object and has no inverse (null).
    OGRCoordinateTransformation* Clone() const override;
    OGRCoordinateTransformation* GetInverse() const override;

    // The wrapped GDAL transformation, or null; owned by this object.
    OGRCoordinateTransformation* GetWrapped() const { return m_poWrapped.get(); }

    // The facade's view of the object (its GetDriverObject is the wrapped transformation, or
    // this object's GDAL part).
    using CC::YCoordinateTransformation::GetDriverObject;

    // ---- UTM, MGRS and the Lambert grid (defined in geodesy/) ----
    //
    // Geographic coordinates come longitude first, latitude second. UTM is fixed to WGS 84 and
    // the central scale factor 0.9996; eastings carry the 500 000 m false easting, northings are
    // signed (negative south of the equator) and carry no false northing.
    // Geographic (WGS 84) to UTM. unit: 1 radians, 2 decimal degrees, 3 packed D.MMSSsss.
    // Accepts any latitude of -90...90 and any longitude within one turn beyond the
    // antimeridian (|lon| <= 540 degrees, in the unit given), which is taken as the same
    // meridian in -180...180. The zone is chosen from that longitude alone, trunc(lon / 6 + 31)
    // limited to 1...60 (180 itself in zone 60; no Norway or Svalbard exceptions), and is
    // output only. Returns false, writing nothing, for anything else (not finite, beyond those
    // limits, a packed value that cannot be unpacked, another unit code).
    // The eighth-order transverse Mercator series in powers of the longitude offset, the
    // meridian arc in the third flattening (Thomas 1952; DMA TM 8358.2, 1989). Every accepted
    // point lies within 3 degrees of its zone's central meridian, where the series agree with
    // GeographicLib's TransverseMercatorExact to 0.005 mm at every latitude up to the poles
    // (0.0032 mm measured, on the equator at a zone's edge). Packed seconds are read in single
    // precision: the point then lies within 0.5 mm of the angle its digits name.
    static bool WGP_TO_UTM(double lon, double lat, int unit, double& easting, double& northing,
                           int& zone);
    // UTM to geographic decimal degrees, the longitude in -180...180. Accepts a zone of 1...60
    // and any finite easting and northing that the exact transverse Mercator maps onto the
    // globe: |northing| <= 19 995 929.886 m (k0 times the meridian from pole to pole; past
    // 9 997 964.943 m lies the far side of the pole) and an easting offset from 500 000 up to
    // the image's edge (18 380 953 m at the equator, 25 953 593 m at the poles' northing).
    // False, writing nothing, for anything else.
    // Within about 3.5 degrees of the central meridian (|x| / cos phi_f <= tan 3.5 degrees, x
    // the easting offset over nu k0 and phi_f the footpoint latitude: 390 km at the equator,
    // narrowing towards the poles) the inverse series of the same order about the footpoint
    // latitude, which Newton steps find; beyond, up to 3 900 km from the central meridian and
    // short of the poles' northing, Krueger's series to sixth order in the third flattening
    // (GeographicLib's TransverseMercator, 5 nm from the exact projection there); beyond that,
    // GeographicLib's TransverseMercatorExact (Lee 1976; Karney 2011). Agrees with
    // TransverseMercatorExact to 0.005 mm on the ground over the whole accepted range (the
    // series 0.003 mm at the edge of their domain).
    static bool UTM_TO_WGP(double easting, double northing, int zone, double& lon, double& lat);
    // Degrees, minutes and seconds to decimal degrees; a negative sign on any part makes the
    // whole angle negative.
    static double DMS_TO_DEG(int degrees, int minutes, double seconds);

    // UTM to a 15-character MGRS reference at 1 m ("33TWN0000000000") whose letters and
    // digits name the square of the rounded position. A point of band X in zone 32, 34 or 36
    // is written in the grid zone of Svalbard that holds it (31X, 33X, 35X or 37X). False,
    // mgrs untouched, when a coordinate is not finite, the zone lies outside 1...60, the
    // point lies outside the latitude bands (at or below -80.5 or at or above 84.5 degrees)
    // or the lettering, or a point of band X in zone 32, 34 or 36 lies more than 6 degrees
    // from its zone's central meridian, where the UTM series cannot move it exactly.
    // The band follows from the latitude UTM_TO_WGP gives (exact beyond the series).
    // The MGRS lettering of DMA TM 8358.1 on WGS 84 (column and row sets of six zones).
    // Agrees with GeographicLib's MGRS on the grid zone, and on the square to 1 m (rounded
    // here, truncated there), in all bands away from their edges.
    static bool UTM_TO_MGRS(double easting, double northing, int zone, YString& mgrs);
    // Geographic decimal degrees to MGRS through WGP_TO_UTM, in the grid zones of Svalbard
    // between 72 and 84.5 degrees north; as UTM_TO_MGRS. Accepts the longitudes WGP_TO_UTM
    // accepts and latitudes strictly between -80.5 and 84.5 degrees; false, mgrs untouched,
    // for anything else. The reference names the square of the point's position rounded to
    // the metre (the series' 0.005 mm aside).
    // Agrees with GeographicLib as UTM_TO_MGRS does, except in southwest Norway (56...64
    // north, 3...6 east), which GeographicLib puts into zone 32 and WGP_TO_UTM does not.
    static bool WGP_TO_MGRS(double lon, double lat, YString& mgrs);
    // MGRS reference to UTM: a zone of one or two digits (1...60), the band letter, the two
    // letters of the 100 km square (any case) and 0, 2, 4, 6, 8 or 10 digits; a shorter
    // reference gives the south-west corner of its square. False with rejected = 1 for
    // anything else, the coordinates untouched: other characters, letters outside the zone's
    // sets, a row letter whose square lies outside the band, and polar (UPS) references,
    // which are reported as not supported. The grid zones 32X, 34X and 36X, which do not
    // exist, give the zone, zero easting and northing and rejected = 1.
    // Every 100 km square it accepts in zones 1...60 decodes to the same south-west corner as
    // GeographicLib's MGRS::Reverse, exactly (all square letters of every grid zone checked).
    static bool MGRS_TO_UTM(YString mgrs, double& easting, double& northing, int& zone,
                            int& rejected);
    // MGRS reference to geographic decimal degrees; false (outputs untouched) when
    // MGRS_TO_UTM or UTM_TO_WGP fails.
    // Through MGRS_TO_UTM (the corners exact) and UTM_TO_WGP: within 0.005 mm of the point
    // the exact transverse Mercator gives for the position, for every square it accepts,
    // those far from the central meridian in the high bands included.
    static bool MGRS_TO_WGP(YString mgrs, double& lon, double& lat);

    // Geographic degrees to cell coordinates of a grid on a Lambert conformal conic
    // projection of a sphere of radius 6371.00877 km; the origin point is cell (43, 109).
    // gridSpacing in km per cell; the int and the eighth arguments are accepted and unused.
    // The cone's apex is the pole of the origin's hemisphere (the south pole for an origin
    // south of the equator).
    // Domain (driver/geodesy/GeodesyDomain.h): gridSpacing 1e-6...10000 km, originLat
    // -90...90, standardParallel -89...89, coneConstant 0.01...0.99, lat -90...90 but more
    // than 1 degree from the pole opposite the apex; lon and originLon by the driver's one
    // rule (finite, |lon| <= 540, the same meridian as their reduction to -180...180).
    // Outside it both x and y are set to not-a-number.
    // Lambert's conformal conic projection of a sphere with one standard parallel and the
    // given cone constant (Snyder, Map Projections: A Working Manual, 1987, ch. 15). Agrees
    // with PROJ's lcc on the same sphere to 0.005 mm on the grid plane, or 1e-13 of the
    // point's distance from the apex where that is more, over the whole domain; near the
    // poles PROJ's own rounding of radians moves its images by more.
    static void WGP_TO_LCCPXY(double gridSpacing, int, int, int, int, double originLat,
                              double originLon, double, double standardParallel,
                              double coneConstant, double lat, double lon, double& x, double& y);
    // Grid cell coordinates back to geographic degrees (lon in [-180, 180)), measured from
    // the same apex as WGP_TO_LCCPXY; the apex itself gives its pole and the origin's
    // longitude.
    // Domain: the grid's, finite x and y, and the cells that are images of the domain's
    // points: not the wedge behind the apex that the unrolled cone leaves open, nor within
    // 1 degree of the opposite pole. Elsewhere both lat and lon are set to not-a-number.
    // The inverse of the same projection, the cone angle by atan2. Agrees with PROJ's
    // inverse to 0.005 mm on the ground over the whole domain, save where PROJ's rounding of
    // radians near the poles, or the last digit of the cell, divided by the grid's scale, is
    // more.
    static void LCCPXY_TO_WGP(double gridSpacing, int, int, int, int, double originLat,
                              double originLon, double, double standardParallel,
                              double coneConstant, double x, double y, double& lat, double& lon);

private:
    // MGRS lettering rules.
    static int sgn(double x);
    // Column letters (A = 1) and row offset of the zone's column set; flag is cleared.
    static bool utmset(int zone, int& firstColumn, int& lastColumn, double& rowOffset, int& flag);
    // Latitude band (A = 1; derived from lat when 0 on entry) and the limits of the grid
    // zone cell, all in radians.
    static bool utmlim(double lat, int zone, int& band, double& southLat, double& northLat,
                       double& eastLon, double& westLon);
    // The older reference generator built on utmset and utmlim; lat in radians.
    static bool milref(int, double, double lat, double easting, double northing, int zone,
                       YString& mgrs);

    std::unique_ptr<OGRCoordinateTransformation> m_poWrapped;
};

// GDAL's transformation between two spatial references (either may be null), made from copies
// that PROJ can take where a definition carries a code contradicting it (YProjSafeReference).
// Null when GDAL cannot make one.
OGRCoordinateTransformation* CreateGdalTransformation(const OGRSpatialReference* source,
                                                      const OGRSpatialReference* target);

}  // namespace CCPlugIns
