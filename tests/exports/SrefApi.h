/*
 * Resolves the driver's exported functions once into a table of typed pointers and wraps the parts
 * that tests would otherwise repeat. Calls go through Sref(), which builds the table on first use;
 * the handle holder, the WKT helpers and the tests all share that one table. A SrefHandle creates
 * or adopts an object and gives it back to the driver when its scope ends, while
 * LiveSpatialReferences reads the driver's own counter so that a test can see that this happened.
 * QuietErrors swaps GDAL's error handler for the length of a scope and then puts the old one back.
 */
#pragma once

// The entry points the tests of this folder call, resolved once from the driver, and a handle
// holder that destroys through eYSRef_Destory as an SDK module would.

#include <string>

#include <cpl_error.h>
#include <ogr_spatialref.h>

#include "runtime/YString.h"
#include "tests/exports/DriverLibrary.h"

namespace yrdtest {

// Each member is resolved by its initializer, so constructing the struct does all the lookups. A
// new entry point needs only one more line here.
struct SrefApi {
    PFN_eYSRef_Create create = YRD_FN(eYSRef_Create);
    PFN_eYSRef_Create2 create2 = YRD_FN(eYSRef_Create2);
    PFN_eYSRef_Clone clone = YRD_FN(eYSRef_Clone);
    PFN_eYSRef_CloneGeogCS cloneGeogCS = YRD_FN(eYSRef_CloneGeogCS);
    PFN_eYSRef_Destory destory = YRD_FN(eYSRef_Destory);
    PFN_eYSRef_DestroySpatialReference destroySpatialReference =
        YRD_FN(eYSRef_DestroySpatialReference);
    PFN_eYSRef_Release release = YRD_FN(eYSRef_Release);
    PFN_eYSRef_Reference reference = YRD_FN(eYSRef_Reference);
    PFN_eYSRef_Dereference dereference = YRD_FN(eYSRef_Dereference);
    PFN_eYSRef_GetReferenceCount getReferenceCount = YRD_FN(eYSRef_GetReferenceCount);
    PFN_eYSRef_Clear clear = YRD_FN(eYSRef_Clear);
    PFN_eYSRef_GetCoordType getCoordType = YRD_FN(eYSRef_GetCoordType);
    PFN_eYSRef_SetCoordType setCoordType = YRD_FN(eYSRef_SetCoordType);
    PFN_eYSRef_exportToWkt exportToWkt = YRD_FN(eYSRef_exportToWkt);
    PFN_eYSRef_exportToPrettyWkt exportToPrettyWkt = YRD_FN(eYSRef_exportToPrettyWkt);
    PFN_eYSRef_exportToProj4 exportToProj4 = YRD_FN(eYSRef_exportToProj4);
    PFN_eYSRef_importFromWkt importFromWkt = YRD_FN(eYSRef_importFromWkt);
    PFN_eYSRef_importFromESRI importFromESRI = YRD_FN(eYSRef_importFromESRI);
    PFN_eYSRef_importFromEPSG importFromEPSG = YRD_FN(eYSRef_importFromEPSG);
    PFN_eYSRef_GetRoot getRoot = YRD_FN(eYSRef_GetRoot);
    PFN_eYSRef_IsProjected isProjected = YRD_FN(eYSRef_IsProjected);
    PFN_eYSRef_IsGeographic isGeographic = YRD_FN(eYSRef_IsGeographic);
    PFN_eYSRef_IsSame isSame = YRD_FN(eYSRef_IsSame);
    PFN_eYSRef_GetUTMZone getUTMZone = YRD_FN(eYSRef_GetUTMZone);
    PFN_eYSRef_SetUTM setUTM = YRD_FN(eYSRef_SetUTM);
    PFN_eYSRef_SetWellKnownGeogCS setWellKnownGeogCS = YRD_FN(eYSRef_SetWellKnownGeogCS);
    PFN_eYRDccCreateCoordTrans createCoordTrans = YRD_FN(eYRDccCreateCoordTrans);
    PFN_eYSRCT_Destory ctDestory = YRD_FN(eYSRCT_Destory);
    PFN_eYSRCT_Transform transform = YRD_FN(eYSRCT_Transform);
};

// The local static is built on the first call, and C++ guarantees a single initialization even
// when several threads arrive together.
inline const SrefApi& Sref() {
    static const SrefApi api;
    return api;
}

// The driver's count of live spatial references (an exported static member of its class).
inline int LiveSpatialReferences() {
    // The address is looked up once, but the value is read through it on each call, so later
    // changes in the driver are seen.
    static const int* const count =
        static_cast<const int*>(ResolveSymbol("_ZN9CCPlugIns17YSpatialReference10m_nSRCountE"));
    // With a null address the result is a constant -1, so a test that expects the count to rise by
    // one fails instead of reading through null.
    return count != nullptr ? *count : -1;
}

// Owns a spatial reference handle; destroys it with eYSRef_Destory.
class SrefHandle {
public:
    // The default argument is evaluated for each construction, so every handle declared without an
    // argument gets a new empty object of its own. A pointer passed in is owned from then on and
    // must not be destroyed elsewhere.
    explicit SrefHandle(OGRSpatialReference* handle = Sref().create(nullptr)) : m_handle(handle) {}
    ~SrefHandle() { Sref().destory(m_handle); }
    SrefHandle(const SrefHandle&) = delete;
    SrefHandle& operator=(const SrefHandle&) = delete;

    OGRSpatialReference* get() const { return m_handle; }
    // Hands ownership to the caller. The member is set to null first, so the destructor no longer
    // touches the object.
    OGRSpatialReference* release() {
        OGRSpatialReference* handle = m_handle;
        m_handle = nullptr;
        return handle;
    }

private:
    OGRSpatialReference* m_handle;
};

inline std::string Wkt(OGRSpatialReference* handle) {
    YString out;
    Sref().exportToWkt(handle, out);
    // The text is copied into the returned string before the local YString is destroyed.
    return out.c_str();
}

// Imports WKT through the driver class, as a facade does.
inline int ImportWkt(OGRSpatialReference* handle, const char* wkt) {
    // The import takes the address of a text pointer and may move it. A local cursor keeps the
    // caller's pointer where it was, and the cast only fits the parameter type.
    char* cursor = const_cast<char*>(wkt);
    return Sref().importFromWkt(handle, &cursor);
}

// Keeps GDAL's expected error reports of a test off stderr, through the process-wide handler.
class QuietErrors {
public:
    // CPLSetErrorHandler returns the handler it replaces, which is kept for the destructor. Nested
    // objects must end in reverse order, as scopes do, or an outdated handler is restored.
    QuietErrors() : m_previous(CPLSetErrorHandler(CPLQuietErrorHandler)) {}
    ~QuietErrors() { CPLSetErrorHandler(m_previous); }
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;

private:
    CPLErrorHandler m_previous;
};

// Fixtures: WGS 84 geographic and WGS 84 / UTM zone 33N, in WKT 1.
constexpr const char* kWgs84Wkt =
    "GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,298.257223563,"
    "AUTHORITY[\"EPSG\",\"7030\"]],AUTHORITY[\"EPSG\",\"6326\"]],PRIMEM[\"Greenwich\",0],"
    "UNIT[\"degree\",0.0174532925199433],AUTHORITY[\"EPSG\",\"4326\"]]";

// Zone 33 has its central meridian at 33 * 6 - 183 = 15 degrees. With the false easting of 500000,
// the point at longitude 15 and latitude 0 falls on easting 500000 and northing 0.
constexpr const char* kUtm33Wkt =
    "PROJCS[\"WGS 84 / UTM zone 33N\",GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS "
    "84\",6378137,298.257223563,AUTHORITY[\"EPSG\",\"7030\"]],AUTHORITY[\"EPSG\",\"6326\"]],"
    "PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433],AUTHORITY[\"EPSG\",\"4326\"]],"
    "PROJECTION[\"Transverse_Mercator\"],PARAMETER[\"latitude_of_origin\",0],"
    "PARAMETER[\"central_meridian\",15],PARAMETER[\"scale_factor\",0.9996],"
    "PARAMETER[\"false_easting\",500000],PARAMETER[\"false_northing\",0],"
    "UNIT[\"metre\",1,AUTHORITY[\"EPSG\",\"9001\"]],AXIS[\"Easting\",EAST],"
    "AXIS[\"Northing\",NORTH],AUTHORITY[\"EPSG\",\"32633\"]]";

}  // namespace yrdtest
