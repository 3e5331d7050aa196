// Plain entry points of the transformation family (eYSRCT_*) and eYRDccCreateCoordTrans. A
// transformation handle is the address of a GDAL OGRCoordinateTransformation: one GDAL built
// for a pair of spatial references, or the driver's own CCPlugIns::YCoordinateTransformation.
// Only GDAL's virtual interface is used, so both kinds are accepted.

#include "abi/YRDccEntryPoints.h"

#include "ogr_spatialref.h"

#include "driver/exports/EntryPointGuard.h"
#include "driver/sref/YCoordinateTransformation.h"

YRD_CC_DECLARE_ENTRY_POINTS()

using CCPlugIns::EntryPoints::Guarded;
using CCPlugIns::EntryPoints::GuardedVoid;

namespace {

constexpr int kTransformFailed = 0;

}  // namespace

OGRCoordinateTransformation* eYRDccCreateCoordTrans(OGRSpatialReference* hSource,
                                                    OGRSpatialReference* hTarget) {
    return Guarded(__func__, static_cast<OGRCoordinateTransformation*>(nullptr),
                   [&] { return CCPlugIns::CreateGdalTransformation(hSource, hTarget); });
}

OGRCoordinateTransformation* eYSRCT_Create() {
    return Guarded(__func__, static_cast<OGRCoordinateTransformation*>(nullptr), [] {
        return static_cast<OGRCoordinateTransformation*>(
            new CCPlugIns::YCoordinateTransformation());
    });
}

bool eYSRCT_Destory(OGRCoordinateTransformation* hCT) {
    GuardedVoid(__func__, [&] { delete hCT; });
    return true;
}

void eYSRCT_DestroyCT(OGRCoordinateTransformation* hCT) {
    GuardedVoid(__func__, [&] { OGRCoordinateTransformation::DestroyCT(hCT); });
}

OGRSpatialReference* eYSRCT_GetSourceCS(OGRCoordinateTransformation* hCT) {
    return Guarded(__func__, static_cast<OGRSpatialReference*>(nullptr),
                   [&] { return hCT->GetSourceCS(); });
}

OGRSpatialReference* eYSRCT_GetTargetCS(OGRCoordinateTransformation* hCT) {
    return Guarded(__func__, static_cast<OGRSpatialReference*>(nullptr),
                   [&] { return hCT->GetTargetCS(); });
}

// GDAL's five-argument Transform answers TRUE only when every point was transformed (its
// virtual six-argument form answers TRUE when any point was), which is the answer both entry
// points give.
int eYSRCT_Transform(OGRCoordinateTransformation* hCT, int nCount, double* x, double* y,
                     double* z) {
    return Guarded(__func__, kTransformFailed,
                   [&] { return hCT->Transform(nCount, x, y, z, nullptr); });
}

int eYSRCT_TransformEx(OGRCoordinateTransformation* hCT, int nCount, double* x, double* y,
                       double* z, int* pabSuccess) {
    return Guarded(__func__, kTransformFailed,
                   [&] { return hCT->Transform(nCount, x, y, z, pabSuccess); });
}
