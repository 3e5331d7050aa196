// Plain entry points of the spatial reference family (eYSRef_*) that set a map projection
// and its parameters, plus the state-plane importers. Each calls GDAL's setter of the same
// name with the same arguments in the same order and passes GDAL's code through.

#include "abi/YRDccEntryPoints.h"

#include "ogr_core.h"
#include "ogr_spatialref.h"

#include "driver/exports/EntryPointGuard.h"

// Offers GDAL's projection setters as plain functions taking a spatial reference pointer, so a
// caller needs neither the C++ class nor exception handling. A call goes from the entry point
// through Guarded into the GDAL method on hSRS, and the int that comes back is GDAL's code or,
// after an exception, the fallback. The one projection that bypasses this path is eYSRef_SetOM,
// which answers at once. Nothing is kept here between calls: the definition being built lives in
// the object behind hSRS, which must be a valid pointer, since Guarded turns C++ exceptions into
// codes and does not check arguments.
YRD_CC_DECLARE_ENTRY_POINTS()

using CCPlugIns::EntryPoints::Guarded;

namespace {

// Guarded deduces its result type from this argument, so the int type here is what makes the entry
// points yield int. GDAL can return the same value itself; an exception differs in that it also
// leaves a CPLError message starting with the entry point's name.
constexpr int kFailure = OGRERR_FAILURE;
// GetUTMZone needs its own fallback because its result is a zone and not an error code.
// OGRERR_FAILURE is 6, which a caller would read as UTM zone 6, while 0 lies outside the valid
// zones 1 to 60.
constexpr int kNotUTM = 0;

}  // namespace

// The numeric arguments are all doubles, so the compiler accepts them in any order. Keep the
// sequence of standard parallels, centre latitude, centre longitude, false easting and false
// northing in step with GDAL's; a swap would show up only as wrong coordinates.
int eYSRef_SetACEA(OGRSpatialReference* hSRS, double dfStdP1, double dfStdP2, double dfCenterLat,
                   double dfCenterLong, double dfFalseEasting, double dfFalseNorthing) {
    // __func__ is evaluated here, outside the lambda, so the error report carries the entry
    // point's name; inside the lambda it would name the call operator. Capturing by reference is
    // fine because Guarded runs the body before it returns and does not store it.
    return Guarded(__func__, kFailure, [&] {
        // Guarded has no rollback: if GDAL throws partway through, the caller gets the failure
        // code, and whatever had already been changed in the definition stays changed.
        return hSRS->SetACEA(dfStdP1, dfStdP2, dfCenterLat, dfCenterLong, dfFalseEasting,
                             dfFalseNorthing);
    });
}

int eYSRef_SetAE(OGRSpatialReference* hSRS, double dfCenterLat, double dfCenterLong,
                 double dfFalseEasting, double dfFalseNorthing) {
    return Guarded(__func__, kFailure, [&] {
        return hSRS->SetAE(dfCenterLat, dfCenterLong, dfFalseEasting, dfFalseNorthing);
    });
}

// Bonne is defined by one standard parallel and a central meridian, so the first double is a
// parallel and not a centre latitude as in eYSRef_SetAE, although the two signatures have the same
// types.
int eYSRef_SetBonne(OGRSpatialReference* hSRS, double dfStdP1, double dfCentralMeridian,
                    double dfFalseEasting, double dfFalseNorthing) {
    return Guarded(__func__, kFailure, [&] {
        return hSRS->SetBonne(dfStdP1, dfCentralMeridian, dfFalseEasting, dfFalseNorthing);
    });
}

int eYSRef_SetCEA(OGRSpatialReference* hSRS, double dfStdP1, double dfCentralMeridian,
                  double dfFalseEasting, double dfFalseNorthing) {
    return Guarded(__func__, kFailure, [&] {
        return hSRS->SetCEA(dfStdP1, dfCentralMeridian, dfFalseEasting, dfFalseNorthing);
    });
}

int eYSRef_SetCS(OGRSpatialReference* hSRS, double dfCenterLat, double dfCenterLong,
                 double dfFalseEasting, double dfFalseNorthing) {
    return Guarded(__func__, kFailure, [&] {
        return hSRS->SetCS(dfCenterLat, dfCenterLong, dfFalseEasting, dfFalseNorthing);
    });
}

// Takes the same argument list as eYSRef_SetACEA but selects the equidistant conic instead of the
// equal-area one. Exchanging the two calls would compile and give a different map.
int eYSRef_SetEC(OGRSpatialReference* hSRS, double dfStdP1, double dfStdP2, double dfCenterLat,
                 double dfCenterLong, double dfFalseEasting, double dfFalseNorthing) {
    return Guarded(__func__, kFailure, [&] {
        return hSRS->SetEC(dfStdP1, dfStdP2, dfCenterLat, dfCenterLong, dfFalseEasting,
                           dfFalseNorthing);
    });
}

// nVariation picks the Eckert projection from 1 to 6. GDAL answers another number with
// OGRERR_UNSUPPORTED_SRS (7), which passes through unchanged, so callers should test for nonzero
// and not just for kFailure.
int eYSRef_SetEckert(OGRSpatialReference* hSRS, int nVariation, double dfCentralMeridian,
                     double dfFalseEasting, double dfFalseNorthing) {
    return Guarded(__func__, kFailure, [&] {
        return hSRS->SetEckert(nVariation, dfCentralMeridian, dfFalseEasting, dfFalseNorthing);
    });
}

// Equivalent to eYSRef_SetEckert with variation 4, without the possibility of an unsupported
// variation number.
int eYSRef_SetEckertIV(OGRSpatialReference* hSRS, double dfCentralMeridian, double dfFalseEasting,
                       double dfFalseNorthing) {
    return Guarded(__func__, kFailure, [&] {
        return hSRS->SetEckertIV(dfCentralMeridian, dfFalseEasting, dfFalseNorthing);
    });
}

int eYSRef_SetEckertVI(OGRSpatialReference* hSRS, double dfCentralMeridian, double dfFalseEasting,
                       double dfFalseNorthing) {
    return Guarded(__func__, kFailure, [&] {
        return hSRS->SetEckertVI(dfCentralMeridian, dfFalseEasting, dfFalseNorthing);
    });
}

int eYSRef_SetEquirectangular(OGRSpatialReference* hSRS, double dfCenterLat, double dfCenterLong,
                              double dfFalseEasting, double dfFalseNorthing) {
    return Guarded(__func__, kFailure, [&] {
        return hSRS->SetEquirectangular(dfCenterLat, dfCenterLong, dfFalseEasting, dfFalseNorthing);
    });
}

// Adds a standard parallel to eYSRef_SetEquirectangular. It sits third, between the centre and the
// false offsets, so moving a caller from one form to the other means inserting a value and not
// appending it.
int eYSRef_SetEquirectangular2(OGRSpatialReference* hSRS, double dfCenterLat, double dfCenterLong,
                               double dfPseudoStdParallel1, double dfFalseEasting,
                               double dfFalseNorthing) {
    return Guarded(__func__, kFailure, [&] {
        return hSRS->SetEquirectangular2(dfCenterLat, dfCenterLong, dfPseudoStdParallel1,
                                         dfFalseEasting, dfFalseNorthing);
    });
}

// There is no latitude argument because a geostationary satellite stands over the equator. The
// second double is the satellite's height, a length, where many neighbouring setters expect an
// angle.
int eYSRef_SetGEOS(OGRSpatialReference* hSRS, double dfCentralMeridian, double dfSatelliteHeight,
                   double dfFalseEasting, double dfFalseNorthing) {
    return Guarded(__func__, kFailure, [&] {
        return hSRS->SetGEOS(dfCentralMeridian, dfSatelliteHeight, dfFalseEasting, dfFalseNorthing);
    });
}

int eYSRef_SetGH(OGRSpatialReference* hSRS, double dfCentralMeridian, double dfFalseEasting,
                 double dfFalseNorthing) {
    return Guarded(__func__, kFailure,
                   [&] { return hSRS->SetGH(dfCentralMeridian, dfFalseEasting, dfFalseNorthing); });
}

// Takes no parameters because the interrupted Goode homolosine has fixed lobes, each with its own
// central meridian; the uninterrupted form in eYSRef_SetGH lets the caller choose one.
int eYSRef_SetIGH(OGRSpatialReference* hSRS) {
    return Guarded(__func__, kFailure, [&] { return hSRS->SetIGH(); });
}

int eYSRef_SetGS(OGRSpatialReference* hSRS, double dfCentralMeridian, double dfFalseEasting,
                 double dfFalseNorthing) {
    return Guarded(__func__, kFailure,
                   [&] { return hSRS->SetGS(dfCentralMeridian, dfFalseEasting, dfFalseNorthing); });
}

int eYSRef_SetGaussSchreiberTMercator(OGRSpatialReference* hSRS, double dfCenterLat,
                                      double dfCenterLong, double dfScale, double dfFalseEasting,
                                      double dfFalseNorthing) {
    return Guarded(__func__, kFailure, [&] {
        return hSRS->SetGaussSchreiberTMercator(dfCenterLat, dfCenterLong, dfScale, dfFalseEasting,
                                                dfFalseNorthing);
    });
}

int eYSRef_SetGnomonic(OGRSpatialReference* hSRS, double dfCenterLat, double dfCenterLong,
                       double dfFalseEasting, double dfFalseNorthing) {
    return Guarded(__func__, kFailure, [&] {
        return hSRS->SetGnomonic(dfCenterLat, dfCenterLong, dfFalseEasting, dfFalseNorthing);
    });
}

// dfAzimuth is the direction of the central line at the projection centre, and dfRectToSkew the
// angle that turns the skewed grid to the rectified one. Both are angles and adjacent, so they are
// easily exchanged.
int eYSRef_SetHOM(OGRSpatialReference* hSRS, double dfCenterLat, double dfCenterLong,
                  double dfAzimuth, double dfRectToSkew, double dfScale, double dfFalseEasting,
                  double dfFalseNorthing) {
    return Guarded(__func__, kFailure, [&] {
        return hSRS->SetHOM(dfCenterLat, dfCenterLong, dfAzimuth, dfRectToSkew, dfScale,
                            dfFalseEasting, dfFalseNorthing);
    });
}

// Defines the oblique line by two points instead of an azimuth, so there is no azimuth or
// rectified angle to pass. Each point is given latitude first, then longitude, after the centre
// latitude.
int eYSRef_SetHOM2PNO(OGRSpatialReference* hSRS, double dfCenterLat, double dfLat1, double dfLong1,
                      double dfLat2, double dfLong2, double dfScale, double dfFalseEasting,
                      double dfFalseNorthing) {
    return Guarded(__func__, kFailure, [&] {
        return hSRS->SetHOM2PNO(dfCenterLat, dfLat1, dfLong1, dfLat2, dfLong2, dfScale,
                                dfFalseEasting, dfFalseNorthing);
    });
}

// The oblique Mercator in this form is not supported: the definition is left as it is and the
// answer is GDAL's code for an unsupported operation.
int eYSRef_SetOM(OGRSpatialReference* /*hSRS*/, double /*dfCenterLat*/, double /*dfCenterLong*/,
                 double /*dfAzimuth*/, double /*dfRectToSkew*/, double /*dfScale*/,
                 double /*dfFalseEasting*/, double /*dfFalseNorthing*/) {
    // No GDAL method is called and nothing here can throw, so Guarded is not needed. The code is
    // 4, distinct from kFailure (6), which lets a caller tell an unsupported form from a failed
    // call.
    return OGRERR_UNSUPPORTED_OPERATION;
}

// Same arguments as eYSRef_SetHOM, but the false easting and northing apply at the projection
// centre and not at the natural origin. The same numbers therefore describe shifted grids in the
// two variants.
int eYSRef_SetHOMAC(OGRSpatialReference* hSRS, double dfCenterLat, double dfCenterLong,
                    double dfAzimuth, double dfRectToSkew, double dfScale, double dfFalseEasting,
                    double dfFalseNorthing) {
    return Guarded(__func__, kFailure, [&] {
        return hSRS->SetHOMAC(dfCenterLat, dfCenterLong, dfAzimuth, dfRectToSkew, dfScale,
                              dfFalseEasting, dfFalseNorthing);
    });
}

// The two leading latitudes are the sheet's standard parallels, and only a longitude follows as
// centre; there is no centre latitude between them and the false offsets.
int eYSRef_SetIWMPolyconic(OGRSpatialReference* hSRS, double dfLat1, double dfLat2,
                           double dfCenterLong, double dfFalseEasting, double dfFalseNorthing) {
    return Guarded(__func__, kFailure, [&] {
        return hSRS->SetIWMPolyconic(dfLat1, dfLat2, dfCenterLong, dfFalseEasting, dfFalseNorthing);
    });
}

// The pseudo standard parallel comes after the azimuth and before the scale, so three unlike
// quantities, two angles and a ratio, stand side by side as plain doubles.
int eYSRef_SetKrovak(OGRSpatialReference* hSRS, double dfCenterLat, double dfCenterLong,
                     double dfAzimuth, double dfPseudoStdParallelLat, double dfScale,
                     double dfFalseEasting, double dfFalseNorthing) {
    return Guarded(__func__, kFailure, [&] {
        return hSRS->SetKrovak(dfCenterLat, dfCenterLong, dfAzimuth, dfPseudoStdParallelLat,
                               dfScale, dfFalseEasting, dfFalseNorthing);
    });
}

int eYSRef_SetLAEA(OGRSpatialReference* hSRS, double dfCenterLat, double dfCenterLong,
                   double dfFalseEasting, double dfFalseNorthing) {
    return Guarded(__func__, kFailure, [&] {
        return hSRS->SetLAEA(dfCenterLat, dfCenterLong, dfFalseEasting, dfFalseNorthing);
    });
}

// The two-parallel form of Lambert conformal conic: the parallels fix the scale, so there is no
// scale argument. eYSRef_SetLCC1SP is the counterpart that takes one origin latitude and an
// explicit scale.
int eYSRef_SetLCC(OGRSpatialReference* hSRS, double dfStdP1, double dfStdP2, double dfCenterLat,
                  double dfCenterLong, double dfFalseEasting, double dfFalseNorthing) {
    return Guarded(__func__, kFailure, [&] {
        return hSRS->SetLCC(dfStdP1, dfStdP2, dfCenterLat, dfCenterLong, dfFalseEasting,
                            dfFalseNorthing);
    });
}

int eYSRef_SetLCC1SP(OGRSpatialReference* hSRS, double dfCenterLat, double dfCenterLong,
                     double dfScale, double dfFalseEasting, double dfFalseNorthing) {
    return Guarded(__func__, kFailure, [&] {
        return hSRS->SetLCC1SP(dfCenterLat, dfCenterLong, dfScale, dfFalseEasting, dfFalseNorthing);
    });
}

// The Belgian variant of Lambert conformal conic. Its signature matches eYSRef_SetLCC exactly, but
// it records a different projection method, so the two are not interchangeable.
int eYSRef_SetLCCB(OGRSpatialReference* hSRS, double dfStdP1, double dfStdP2, double dfCenterLat,
                   double dfCenterLong, double dfFalseEasting, double dfFalseNorthing) {
    return Guarded(__func__, kFailure, [&] {
        return hSRS->SetLCCB(dfStdP1, dfStdP2, dfCenterLat, dfCenterLong, dfFalseEasting,
                             dfFalseNorthing);
    });
}

int eYSRef_SetMC(OGRSpatialReference* hSRS, double dfCenterLat, double dfCenterLong,
                 double dfFalseEasting, double dfFalseNorthing) {
    return Guarded(__func__, kFailure, [&] {
        return hSRS->SetMC(dfCenterLat, dfCenterLong, dfFalseEasting, dfFalseNorthing);
    });
}

int eYSRef_SetMercator(OGRSpatialReference* hSRS, double dfCenterLat, double dfCenterLong,
                       double dfScale, double dfFalseEasting, double dfFalseNorthing) {
    return Guarded(__func__, kFailure, [&] {
        return hSRS->SetMercator(dfCenterLat, dfCenterLong, dfScale, dfFalseEasting,
                                 dfFalseNorthing);
    });
}

// Here a standard parallel fixes the scale and comes first, whereas eYSRef_SetMercator takes the
// scale factor itself in third place. Both have five doubles, so a mixed-up call still compiles.
int eYSRef_SetMercator2SP(OGRSpatialReference* hSRS, double dfStdP1, double dfCenterLat,
                          double dfCenterLong, double dfFalseEasting, double dfFalseNorthing) {
    return Guarded(__func__, kFailure, [&] {
        return hSRS->SetMercator2SP(dfStdP1, dfCenterLat, dfCenterLong, dfFalseEasting,
                                    dfFalseNorthing);
    });
}

int eYSRef_SetMollweide(OGRSpatialReference* hSRS, double dfCentralMeridian, double dfFalseEasting,
                        double dfFalseNorthing) {
    return Guarded(__func__, kFailure, [&] {
        return hSRS->SetMollweide(dfCentralMeridian, dfFalseEasting, dfFalseNorthing);
    });
}

int eYSRef_SetNZMG(OGRSpatialReference* hSRS, double dfCenterLat, double dfCenterLong,
                   double dfFalseEasting, double dfFalseNorthing) {
    return Guarded(__func__, kFailure, [&] {
        return hSRS->SetNZMG(dfCenterLat, dfCenterLong, dfFalseEasting, dfFalseNorthing);
    });
}

int eYSRef_SetOS(OGRSpatialReference* hSRS, double dfOriginLat, double dfCMeridian, double dfScale,
                 double dfFalseEasting, double dfFalseNorthing) {
    return Guarded(__func__, kFailure, [&] {
        return hSRS->SetOS(dfOriginLat, dfCMeridian, dfScale, dfFalseEasting, dfFalseNorthing);
    });
}

int eYSRef_SetOrthographic(OGRSpatialReference* hSRS, double dfCenterLat, double dfCenterLong,
                           double dfFalseEasting, double dfFalseNorthing) {
    return Guarded(__func__, kFailure, [&] {
        return hSRS->SetOrthographic(dfCenterLat, dfCenterLong, dfFalseEasting, dfFalseNorthing);
    });
}

int eYSRef_SetPolyconic(OGRSpatialReference* hSRS, double dfCenterLat, double dfCenterLong,
                        double dfFalseEasting, double dfFalseNorthing) {
    return Guarded(__func__, kFailure, [&] {
        return hSRS->SetPolyconic(dfCenterLat, dfCenterLong, dfFalseEasting, dfFalseNorthing);
    });
}

int eYSRef_SetPS(OGRSpatialReference* hSRS, double dfCenterLat, double dfCenterLong, double dfScale,
                 double dfFalseEasting, double dfFalseNorthing) {
    return Guarded(__func__, kFailure, [&] {
        return hSRS->SetPS(dfCenterLat, dfCenterLong, dfScale, dfFalseEasting, dfFalseNorthing);
    });
}

int eYSRef_SetRobinson(OGRSpatialReference* hSRS, double dfCenterLong, double dfFalseEasting,
                       double dfFalseNorthing) {
    return Guarded(__func__, kFailure, [&] {
        return hSRS->SetRobinson(dfCenterLong, dfFalseEasting, dfFalseNorthing);
    });
}

int eYSRef_SetSinusoidal(OGRSpatialReference* hSRS, double dfCenterLong, double dfFalseEasting,
                         double dfFalseNorthing) {
    return Guarded(__func__, kFailure, [&] {
        return hSRS->SetSinusoidal(dfCenterLong, dfFalseEasting, dfFalseNorthing);
    });
}

int eYSRef_SetStereographic(OGRSpatialReference* hSRS, double dfCenterLat, double dfCenterLong,
                            double dfScale, double dfFalseEasting, double dfFalseNorthing) {
    return Guarded(__func__, kFailure, [&] {
        return hSRS->SetStereographic(dfCenterLat, dfCenterLong, dfScale, dfFalseEasting,
                                      dfFalseNorthing);
    });
}

int eYSRef_SetSOC(OGRSpatialReference* hSRS, double dfLatitudeOfOrigin, double dfCentralMeridian,
                  double dfFalseEasting, double dfFalseNorthing) {
    return Guarded(__func__, kFailure, [&] {
        return hSRS->SetSOC(dfLatitudeOfOrigin, dfCentralMeridian, dfFalseEasting, dfFalseNorthing);
    });
}

int eYSRef_SetTM(OGRSpatialReference* hSRS, double dfCenterLat, double dfCenterLong, double dfScale,
                 double dfFalseEasting, double dfFalseNorthing) {
    return Guarded(__func__, kFailure, [&] {
        return hSRS->SetTM(dfCenterLat, dfCenterLong, dfScale, dfFalseEasting, dfFalseNorthing);
    });
}

// The variant name is handed over as received; TextOrEmpty is not applied, so a null pointer
// reaches GDAL as null and not as empty text.
int eYSRef_SetTMVariant(OGRSpatialReference* hSRS, const char* pszVariantName, double dfCenterLat,
                        double dfCenterLong, double dfScale, double dfFalseEasting,
                        double dfFalseNorthing) {
    return Guarded(__func__, kFailure, [&] {
        return hSRS->SetTMVariant(pszVariantName, dfCenterLat, dfCenterLong, dfScale,
                                  dfFalseEasting, dfFalseNorthing);
    });
}

int eYSRef_SetTMG(OGRSpatialReference* hSRS, double dfCenterLat, double dfCenterLong,
                  double dfFalseEasting, double dfFalseNorthing) {
    return Guarded(__func__, kFailure, [&] {
        return hSRS->SetTMG(dfCenterLat, dfCenterLong, dfFalseEasting, dfFalseNorthing);
    });
}

// Takes the same values as eYSRef_SetTM, but in the south-orientated method coordinates increase
// westward and southward, so using one for the other flips the signs of the grid.
int eYSRef_SetTMSO(OGRSpatialReference* hSRS, double dfCenterLat, double dfCenterLong,
                   double dfScale, double dfFalseEasting, double dfFalseNorthing) {
    return Guarded(__func__, kFailure, [&] {
        return hSRS->SetTMSO(dfCenterLat, dfCenterLong, dfScale, dfFalseEasting, dfFalseNorthing);
    });
}

// Two points, each latitude then longitude, define this projection; there is no centre and no
// scale.
int eYSRef_SetTPED(OGRSpatialReference* hSRS, double dfLat1, double dfLong1, double dfLat2,
                   double dfLong2, double dfFalseEasting, double dfFalseNorthing) {
    return Guarded(__func__, kFailure, [&] {
        return hSRS->SetTPED(dfLat1, dfLong1, dfLat2, dfLong2, dfFalseEasting, dfFalseNorthing);
    });
}

int eYSRef_SetVDG(OGRSpatialReference* hSRS, double dfCenterLong, double dfFalseEasting,
                  double dfFalseNorthing) {
    return Guarded(__func__, kFailure,
                   [&] { return hSRS->SetVDG(dfCenterLong, dfFalseEasting, dfFalseNorthing); });
}

int eYSRef_SetUTM(OGRSpatialReference* hSRS, int nZone, int bNorth) {
    return Guarded(__func__, kFailure, [&] { return hSRS->SetUTM(nZone, bNorth); });
}

// The zone, 0 when the definition is not UTM.
int eYSRef_GetUTMZone(OGRSpatialReference* hSRS, int* pbNorth) {
    // pbNorth is an output that GDAL fills. After an exception the fallback 0 is returned and
    // *pbNorth may be untouched, so read it only when the zone is nonzero.
    return Guarded(__func__, kNotUTM, [&] { return hSRS->GetUTMZone(pbNorth); });
}

// nVariation runs from 1 to 7, and GDAL rejects other values with OGRERR_UNSUPPORTED_SRS. The
// first double is a latitude, although eYSRef_SetEckert, with the same parameter types, takes a
// central meridian there.
int eYSRef_SetWagner(OGRSpatialReference* hSRS, int nVariation, double dfCenterLat,
                     double dfFalseEasting, double dfFalseNorthing) {
    return Guarded(__func__, kFailure, [&] {
        return hSRS->SetWagner(nVariation, dfCenterLat, dfFalseEasting, dfFalseNorthing);
    });
}

// bNAD83 chooses between the NAD83 and NAD27 form of the zone. The override name and its size in
// metres belong together; a null name with 0.0 equals GDAL's own defaults and keeps the zone's
// usual unit.
int eYSRef_SetStatePlane(OGRSpatialReference* hSRS, int nZone, int bNAD83,
                         const char* pszOverrideUnitName, double dfOverrideUnit) {
    return Guarded(__func__, kFailure, [&] {
        return hSRS->SetStatePlane(nZone, bNAD83, pszOverrideUnitName, dfOverrideUnit);
    });
}

// Takes two separate integers, the state plane code first and the PCS code fourth, with the datum
// and unit names between them. The text pointers are forwarded unaltered, null included.
int eYSRef_ImportFromESRIStatePlaneWKT(OGRSpatialReference* hSRS, int nCode,
                                       const char* pszDatumName, const char* pszUnitsName,
                                       int nPCSCode, const char* pszCSName) {
    return Guarded(__func__, kFailure, [&] {
        return hSRS->ImportFromESRIStatePlaneWKT(nCode, pszDatumName, pszUnitsName, nPCSCode,
                                                 pszCSName);
    });
}

// The central meridian precedes the latitude of origin here, the reverse of the latitude-first
// order used by setters such as eYSRef_SetTM.
int eYSRef_ImportFromESRIWisconsinWKT(OGRSpatialReference* hSRS, const char* pszPrjName,
                                      double dfCentralMeridian, double dfLatOfOrigin,
                                      const char* pszUnitsName, const char* pszCSName) {
    return Guarded(__func__, kFailure, [&] {
        return hSRS->ImportFromESRIWisconsinWKT(pszPrjName, dfCentralMeridian, dfLatOfOrigin,
                                                pszUnitsName, pszCSName);
    });
}
