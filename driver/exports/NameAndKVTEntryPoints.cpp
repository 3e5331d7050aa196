// Plain entry points of the spatial reference family that reach the driver class's own
// operations: descriptive names and the unit code, and the KVT codes in both directions.
//
// Each member calls the driver object's virtual operation of the same name and passes its
// result through. The names are returned by value: the string is built into the caller's
// return storage and belongs to the caller, whose module may free it (the character block
// comes from the SDK's shared allocator).

#include "abi/YRDccEntryPoints.h"

#include "ogr_core.h"

#include "driver/exports/EntryPointGuard.h"
#include "driver/sref/YSpatialReference.h"

YRD_CC_DECLARE_ENTRY_POINTS()

using CCPlugIns::YSpatialReference;
using CCPlugIns::EntryPoints::Guarded;

namespace {

constexpr int kFailure = OGRERR_FAILURE;
constexpr int kNoUnitCode = -1;

YSpatialReference* DriverObject(OGRSpatialReference* hSRS) {
    return static_cast<YSpatialReference*>(hSRS);
}

}  // namespace

YString eYSRef_GetProjectionName(OGRSpatialReference* hSRS) {
    return Guarded(__func__, YString(), [&] { return DriverObject(hSRS)->GetProjectionName(); });
}

YString eYSRef_GetDatumName(OGRSpatialReference* hSRS) {
    return Guarded(__func__, YString(), [&] { return DriverObject(hSRS)->GetDatumName(); });
}

YString eYSRef_GetUnitName(OGRSpatialReference* hSRS) {
    return Guarded(__func__, YString(), [&] { return DriverObject(hSRS)->GetUnitName(); });
}

int eYSRef_GetUnitCode(OGRSpatialReference* hSRS) {
    return Guarded(__func__, kNoUnitCode, [&] { return DriverObject(hSRS)->GetUnitCode(); });
}

int eYSRef_importFromKVT(OGRSpatialReference* hSRS, int nCode, int nUnitCode, int nGeogCode,
                         int nMethod, double dfParam1, double dfParam2, double dfParam3,
                         double dfParam4, double dfParam5, double dfParam6, double dfParam7) {
    return Guarded(__func__, kFailure, [&] {
        return DriverObject(hSRS)->importFromKVT(nCode, nUnitCode, nGeogCode, nMethod, dfParam1,
                                                 dfParam2, dfParam3, dfParam4, dfParam5, dfParam6,
                                                 dfParam7);
    });
}

int eYSRef_importFromOldKVT(OGRSpatialReference* hSRS, int nProjection, int nDatum, int nZone,
                            int nHemisphere, int nUnitCode) {
    return Guarded(__func__, kFailure, [&] {
        return DriverObject(hSRS)->importFromOldKVT(nProjection, nDatum, nZone, nHemisphere,
                                                    nUnitCode);
    });
}

int eYSRef_exportToGcsKVT(OGRSpatialReference* hSRS, int* pnGeogCode, int* pnEllipsoidCode,
                          int* pnUnitCode) {
    return Guarded(__func__, kFailure, [&] {
        return DriverObject(hSRS)->exportToGcsKVT(pnGeogCode, pnEllipsoidCode, pnUnitCode);
    });
}

int eYSRef_exportToPcsKVT(OGRSpatialReference* hSRS, int* pnGeogCode, int* pnEllipsoidCode,
                          int* pnUnitCode, int* pnMethod, double* padfParams) {
    return Guarded(__func__, kFailure, [&] {
        return DriverObject(hSRS)->exportToPcsKVT(pnGeogCode, pnEllipsoidCode, pnUnitCode, pnMethod,
                                                  padfParams);
    });
}

int eYSRef_GetRefSysCode(OGRSpatialReference* hSRS, int* pnCode) {
    return Guarded(__func__, kFailure, [&] { return DriverObject(hSRS)->GetRefSysCode(pnCode); });
}
