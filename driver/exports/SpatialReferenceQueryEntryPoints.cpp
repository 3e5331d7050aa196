// Plain entry points of the spatial reference family (eYSRef_*): units, kind and comparison,
// building a definition, datum shift and ellipsoid, authorities and extensions, projection
// parameters. Each calls GDAL's operation of the same name on the handle and passes GDAL's
// result through; texts returned as const char* are borrowed from the definition.

#include "abi/YRDccEntryPoints.h"

#include "ogr_core.h"
#include "ogr_spatialref.h"

#include "driver/exports/EntryPointGuard.h"
#include "driver/sref/YDefinitionAccess.h"

// Answers questions about a definition and edits it piece by piece on a handle owned by the
// caller. The setters return a GDAL status, the predicates return TRUE or FALSE, and the value
// queries return the number or text itself, so their fallbacks are picked to match: 0.0, -1, null
// or the caller's own default. Nothing is kept between calls except what the setters store in the
// object, and an edit can end the life of text borrowed earlier. Three name tests at the end need
// no handle.
YRD_CC_DECLARE_ENTRY_POINTS()

using CCPlugIns::EntryPoints::Guarded;
using CCPlugIns::EntryPoints::TextOrEmpty;

namespace {

// Shared by the setters and by eYSRef_GetTOWGS84, which reports through a status as well.
constexpr int kFailure = OGRERR_FAILURE;
// For unit sizes and axis lengths 0.0 is no usable value, so it stands out there. A prime meridian
// offset or an inverse flattening can really be 0.
constexpr double kNoValue = 0.0;

// GDAL's unit queries take a const char** for the borrowed name; the entry points hand the
// caller a char** as the system always has. The text still belongs to the definition.
template <class Query>
double QueryWithName(char** ppszName, Query&& query) {
    // A local is needed because C++ does not convert char** to const char**. Starting from null
    // means the caller receives null when the query sets no name.
    const char* pszName = nullptr;
    // The conditional has type const char** on both branches, so a caller who wants no name still
    // reaches GDAL as a typed null pointer.
    const double dfValue = query(ppszName != nullptr ? &pszName : nullptr);
    // Done after the query has returned; if the query throws, the caller's pointer keeps its old
    // value. The const is dropped for the signature alone: the caller must neither write to the
    // text nor free it.
    if (ppszName != nullptr)
        *ppszName = const_cast<char*>(pszName);
    return dfValue;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Units
// ---------------------------------------------------------------------------------------------

int eYSRef_SetLinearUnitsAndUpdateParameters(OGRSpatialReference* hSRS, const char* pszName,
                                             double dfInMeters) {
    // Changes the unit and rescales the linear projection parameters, so the system stays in the
    // same place. A false easting of 500000 metres becomes about 1640419.95 with dfInMeters
    // 0.3048.
    return Guarded(__func__, kFailure,
                   [&] { return hSRS->SetLinearUnitsAndUpdateParameters(pszName, dfInMeters); });
}

int eYSRef_SetLinearUnits(OGRSpatialReference* hSRS, const char* pszName, double dfInMeters) {
    // Changes the unit alone and leaves the parameter numbers as they are: a false easting of
    // 500000 metres then reads as 500000 feet. Suited to a definition whose parameters are set
    // afterwards.
    return Guarded(__func__, kFailure, [&] { return hSRS->SetLinearUnits(pszName, dfInMeters); });
}

int eYSRef_SetTargetLinearUnits(OGRSpatialReference* hSRS, const char* pszTargetKey,
                                const char* pszName, double dfInMeters) {
    // Like eYSRef_SetLinearUnits, but on the node named by pszTargetKey, for instance the vertical
    // part of a compound system.
    return Guarded(__func__, kFailure,
                   [&] { return hSRS->SetTargetLinearUnits(pszTargetKey, pszName, dfInMeters); });
}

double eYSRef_GetLinearUnits(OGRSpatialReference* hSRS, char** ppszName) {
    // The result is metres per unit, so a length in the system's units is multiplied by it: 100
    // feet at 0.3048 are 30.48 metres.
    return Guarded(__func__, kNoValue, [&] {
        return QueryWithName(ppszName,
                             [&](const char** ppsz) { return hSRS->GetLinearUnits(ppsz); });
    });
}

double eYSRef_GetTargetLinearUnits(OGRSpatialReference* hSRS, const char* pszTargetKey,
                                   char** ppszName) {
    return Guarded(__func__, kNoValue, [&] {
        return QueryWithName(ppszName, [&](const char** ppsz) {
            return hSRS->GetTargetLinearUnits(pszTargetKey, ppsz);
        });
    });
}

int eYSRef_SetAngularUnits(OGRSpatialReference* hSRS, const char* pszName, double dfInRadians) {
    // The factor is radians per unit, about 0.0174533 for degrees; passing 1 would declare the
    // unit to be the radian.
    return Guarded(__func__, kFailure, [&] { return hSRS->SetAngularUnits(pszName, dfInRadians); });
}

double eYSRef_GetAngularUnits(OGRSpatialReference* hSRS, char** ppszName) {
    return Guarded(__func__, kNoValue, [&] {
        return QueryWithName(ppszName,
                             [&](const char** ppsz) { return hSRS->GetAngularUnits(ppsz); });
    });
}

double eYSRef_GetPrimeMeridian(OGRSpatialReference* hSRS, char** ppszName) {
    // The number is an offset from Greenwich, not a unit size. For Greenwich itself it is 0.0, the
    // same as kNoValue, so the name is the better thing to test.
    return Guarded(__func__, kNoValue, [&] {
        return QueryWithName(ppszName,
                             [&](const char** ppsz) { return hSRS->GetPrimeMeridian(ppsz); });
    });
}

// ---------------------------------------------------------------------------------------------
// Kind and comparison
// ---------------------------------------------------------------------------------------------

int eYSRef_IsGeographic(OGRSpatialReference* hSRS) {
    // A compound system answers by its horizontal part, here and in eYSRef_IsProjected. Code that
    // treats compound systems separately has to ask eYSRef_IsCompound first.
    return Guarded(__func__, FALSE, [&] { return hSRS->IsGeographic(); });
}

int eYSRef_IsProjected(OGRSpatialReference* hSRS) {
    return Guarded(__func__, FALSE, [&] { return hSRS->IsProjected(); });
}

int eYSRef_IsGeocentric(OGRSpatialReference* hSRS) {
    return Guarded(__func__, FALSE, [&] { return hSRS->IsGeocentric(); });
}

int eYSRef_IsLocal(OGRSpatialReference* hSRS) {
    return Guarded(__func__, FALSE, [&] { return hSRS->IsLocal(); });
}

int eYSRef_IsVertical(OGRSpatialReference* hSRS) {
    return Guarded(__func__, FALSE, [&] { return hSRS->IsVertical(); });
}

int eYSRef_IsCompound(OGRSpatialReference* hSRS) {
    return Guarded(__func__, FALSE, [&] { return hSRS->IsCompound(); });
}

int eYSRef_IsSameGeogCS(OGRSpatialReference* hSRS, OGRSpatialReference* hOther) {
    // Compares the geographic parts alone, so two projected systems on the same datum can match
    // here and still differ in eYSRef_IsSame.
    return Guarded(__func__, FALSE, [&] { return hSRS->IsSameGeogCS(hOther); });
}

int eYSRef_IsSameVertCS(OGRSpatialReference* hSRS, OGRSpatialReference* hOther) {
    return Guarded(__func__, FALSE, [&] { return hSRS->IsSameVertCS(hOther); });
}

int eYSRef_IsSame(OGRSpatialReference* hSRS, OGRSpatialReference* hOther) {
    return Guarded(__func__, FALSE, [&] { return hSRS->IsSame(hOther); });
}

// ---------------------------------------------------------------------------------------------
// Building a definition
// ---------------------------------------------------------------------------------------------

int eYSRef_SetLocalCS(OGRSpatialReference* hSRS, const char* pszName) {
    return Guarded(__func__, kFailure, [&] { return hSRS->SetLocalCS(pszName); });
}

int eYSRef_SetProjCS(OGRSpatialReference* hSRS, const char* pszName) {
    return Guarded(__func__, kFailure, [&] { return hSRS->SetProjCS(pszName); });
}

int eYSRef_SetProjection(OGRSpatialReference* hSRS, const char* pszProjection) {
    // Expects the projection's WKT name, such as Transverse_Mercator. The parameters are separate
    // and follow through eYSRef_SetProjParm or eYSRef_SetNormProjParm.
    return Guarded(__func__, kFailure, [&] { return hSRS->SetProjection(pszProjection); });
}

int eYSRef_SetGeocCS(OGRSpatialReference* hSRS, const char* pszGeocName) {
    return Guarded(__func__, kFailure, [&] { return hSRS->SetGeocCS(pszGeocName); });
}

int eYSRef_SetGeogCS(OGRSpatialReference* hSRS, const char* pszGeogName, const char* pszDatumName,
                     const char* pszEllipsoidName, double dfSemiMajor, double dfInvFlattening,
                     const char* pszPMName, double dfPMOffset, const char* pszUnits,
                     double dfConvertToRadians) {
    // dfInvFlattening is the inverse, such as 298.257223563, not the flattening of about 0.00335;
    // 0 describes a sphere. dfConvertToRadians is the size of pszUnits in radians.
    return Guarded(__func__, kFailure, [&] {
        return hSRS->SetGeogCS(pszGeogName, pszDatumName, pszEllipsoidName, dfSemiMajor,
                               dfInvFlattening, pszPMName, dfPMOffset, pszUnits,
                               dfConvertToRadians);
    });
}

int eYSRef_SetWellKnownGeogCS(OGRSpatialReference* hSRS, const char* pszName) {
    return Guarded(__func__, kFailure, [&] { return hSRS->SetWellKnownGeogCS(pszName); });
}

int eYSRef_CopyGeogCSFrom(OGRSpatialReference* hSRS, OGRSpatialReference* hSource) {
    // Replaces this handle's geographic part with one taken from the source. The source is left
    // unchanged and remains the caller's to release.
    return Guarded(__func__, kFailure, [&] { return hSRS->CopyGeogCSFrom(hSource); });
}

int eYSRef_SetVertCS(OGRSpatialReference* hSRS, const char* pszVertCSName,
                     const char* pszVertDatumName, int nVertDatumClass) {
    return Guarded(__func__, kFailure, [&] {
        return hSRS->SetVertCS(pszVertCSName, pszVertDatumName, nVertDatumClass);
    });
}

int eYSRef_SetCompoundCS(OGRSpatialReference* hSRS, const char* pszName,
                         OGRSpatialReference* hHorizSRS, OGRSpatialReference* hVertSRS) {
    // GDAL builds the compound from copies of the two parts, so the caller still owns both handles
    // and must release them.
    return Guarded(__func__, kFailure,
                   [&] { return hSRS->SetCompoundCS(pszName, hHorizSRS, hVertSRS); });
}

int eYSRef_SetFromUserInput(OGRSpatialReference* hSRS, const char* pszDefinition) {
    // Goes through YDefinitionAccess instead of GDAL's member of the same name, so changes to what
    // input is accepted belong there. A null definition arrives as empty text.
    return Guarded(__func__, kFailure, [&] {
        return CCPlugIns::YDefinitionAccess::SetFromUserInput(*hSRS, TextOrEmpty(pszDefinition));
    });
}

// ---------------------------------------------------------------------------------------------
// Datum shift and ellipsoid
// ---------------------------------------------------------------------------------------------

int eYSRef_SetTOWGS84(OGRSpatialReference* hSRS, double dfDX, double dfDY, double dfDZ, double dfEX,
                      double dfEY, double dfEZ, double dfPPM) {
    // The order is three shifts in metres, three rotations in arc-seconds and the scale difference
    // in parts per million. A pure shift passes 0 for the last four.
    return Guarded(__func__, kFailure,
                   [&] { return hSRS->SetTOWGS84(dfDX, dfDY, dfDZ, dfEX, dfEY, dfEZ, dfPPM); });
}

int eYSRef_GetTOWGS84(OGRSpatialReference* hSRS, double* padfCoef, int nCoeff) {
    // padfCoef must have room for nCoeff doubles: 3 asks for the shifts alone, 7 adds rotations
    // and scale. A failure status can simply mean that the definition holds no shift.
    return Guarded(__func__, kFailure, [&] { return hSRS->GetTOWGS84(padfCoef, nCoeff); });
}

double eYSRef_GetSemiMajor(OGRSpatialReference* hSRS, int* pnErr) {
    // GDAL returns a default axis when the definition has no ellipsoid and reports that through
    // pnErr alone, so a plausible length is no proof of success.
    return Guarded(__func__, kNoValue, [&] { return hSRS->GetSemiMajor(pnErr); });
}

double eYSRef_GetSemiMinor(OGRSpatialReference* hSRS, int* pnErr) {
    // Not stored but derived as a - a / f from the semi-major axis a and inverse flattening f:
    // 6378137 and 298.257223563 give about 6356752.314. With an inverse flattening of 0 it equals
    // a.
    return Guarded(__func__, kNoValue, [&] { return hSRS->GetSemiMinor(pnErr); });
}

double eYSRef_GetInvFlattening(OGRSpatialReference* hSRS, int* pnErr) {
    // A result of 0.0 does not by itself mean failure, since a sphere is described by an inverse
    // flattening of 0.
    return Guarded(__func__, kNoValue, [&] { return hSRS->GetInvFlattening(pnErr); });
}

// ---------------------------------------------------------------------------------------------
// Authorities and extensions
// ---------------------------------------------------------------------------------------------

int eYSRef_SetAuthority(OGRSpatialReference* hSRS, const char* pszTargetKey,
                        const char* pszAuthority, int nCode) {
    // The code goes in as a number, while eYSRef_GetAuthorityCode gives it back as text: 4326 is
    // read back as the string 4326.
    return Guarded(__func__, kFailure,
                   [&] { return hSRS->SetAuthority(pszTargetKey, pszAuthority, nCode); });
}

int eYSRef_AutoIdentifyEPSG(OGRSpatialReference* hSRS) {
    // Adds the authority codes it can work out to the definition itself. An error status can mean
    // just that no match was found.
    return Guarded(__func__, kFailure, [&] { return hSRS->AutoIdentifyEPSG(); });
}

int eYSRef_GetEPSGGeogCS(OGRSpatialReference* hSRS) {
    // -1 matches GDAL's own answer for a geographic system it cannot identify, so callers have one
    // value to test.
    return Guarded(__func__, -1, [&] { return hSRS->GetEPSGGeogCS(); });
}

const char* eYSRef_GetAuthorityCode(OGRSpatialReference* hSRS, const char* pszTargetKey) {
    return Guarded(__func__, static_cast<const char*>(nullptr),
                   [&] { return hSRS->GetAuthorityCode(pszTargetKey); });
}

const char* eYSRef_GetAuthorityName(OGRSpatialReference* hSRS, const char* pszTargetKey) {
    return Guarded(__func__, static_cast<const char*>(nullptr),
                   [&] { return hSRS->GetAuthorityName(pszTargetKey); });
}

const char* eYSRef_GetExtension(OGRSpatialReference* hSRS, const char* pszTargetKey,
                                const char* pszName, const char* pszDefault) {
    // With the caller's default as fallback, the returned pointer may be the caller's own
    // pszDefault rather than text from the definition. Do not free it, and keep the default alive
    // while the result is used.
    return Guarded(__func__, pszDefault,
                   [&] { return hSRS->GetExtension(pszTargetKey, pszName, pszDefault); });
}

int eYSRef_SetExtension(OGRSpatialReference* hSRS, const char* pszTargetKey, const char* pszName,
                        const char* pszValue) {
    return Guarded(__func__, kFailure,
                   [&] { return hSRS->SetExtension(pszTargetKey, pszName, pszValue); });
}

// ---------------------------------------------------------------------------------------------
// Projection parameters
// ---------------------------------------------------------------------------------------------

int eYSRef_FindProjParm(OGRSpatialReference* hSRS, const char* pszParameter, OGR_SRSNode* hPROJCS) {
    // The result is a child position, for which 0 is a possible value, so -1 marks not found. A
    // null hPROJCS makes GDAL use the definition's own PROJCS node.
    return Guarded(__func__, -1, [&] { return hSRS->FindProjParm(pszParameter, hPROJCS); });
}

int eYSRef_SetProjParm(OGRSpatialReference* hSRS, const char* pszName, double dfValue) {
    // The value is stored as given, in the units of the definition. Set the units first, or use
    // eYSRef_SetNormProjParm for metres and degrees.
    return Guarded(__func__, kFailure, [&] { return hSRS->SetProjParm(pszName, dfValue); });
}

double eYSRef_GetProjParm(OGRSpatialReference* hSRS, const char* pszName, double dfDefault,
                          int* pnErr) {
    // A missing parameter also yields dfDefault, so pnErr is what separates a stored value from
    // the default.
    return Guarded(__func__, dfDefault,
                   [&] { return hSRS->GetProjParm(pszName, dfDefault, pnErr); });
}

int eYSRef_SetNormProjParm(OGRSpatialReference* hSRS, const char* pszName, double dfValue) {
    // Takes metres and degrees and converts them to the definition's units before storing: 500000
    // in a system of 0.3048 metre feet is stored as about 1640419.95. The units must therefore be
    // set before this call.
    return Guarded(__func__, kFailure, [&] { return hSRS->SetNormProjParm(pszName, dfValue); });
}

double eYSRef_GetNormProjParm(OGRSpatialReference* hSRS, const char* pszName, double dfDefault,
                              int* pnErr) {
    // The reverse conversion: that stored 1640419.95 comes back as about 500000 metres. Read with
    // the same form that was used to write, or the values differ by the unit factor.
    return Guarded(__func__, dfDefault,
                   [&] { return hSRS->GetNormProjParm(pszName, dfDefault, pnErr); });
}

int eYSRef_IsAngularParameter(const char* pszParameterName) {
    // Judges the name alone and looks at no definition. These tests tell which unit applies to a
    // parameter: central_meridian is angular, false_easting is not.
    return Guarded(__func__, FALSE,
                   [&] { return OGRSpatialReference::IsAngularParameter(pszParameterName); });
}

int eYSRef_IsLongitudeParameter(const char* pszParameterName) {
    // Narrower than the angular test: central_meridian passes both, while latitude_of_origin is
    // angular but no longitude.
    return Guarded(__func__, FALSE,
                   [&] { return OGRSpatialReference::IsLongitudeParameter(pszParameterName); });
}

int eYSRef_IsLinearParameter(const char* pszParameterName) {
    // Names that pass here, such as false_easting, are the ones that depend on the linear unit. A
    // scale factor passes none of the three tests.
    return Guarded(__func__, FALSE,
                   [&] { return OGRSpatialReference::IsLinearParameter(pszParameterName); });
}
