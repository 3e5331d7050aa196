#include "driver/Ycc.h"
#include "driver/kvt/KVTPCSInfo.h"
#include "driver/sref/YSpatialReference.h"

namespace CCPlugIns {

int GetKVTPCSInfo(int, int*, int*, int*, int*, double*) { return 0; }

int Ycc::KVTGetPCSInfo(int nCode, int* pnUnitCode, int* pnGeogCode, int* pnEllipsoidCode,
                       int* pnMethod, double* padfParams) {
    return GetKVTPCSInfo(nCode, pnUnitCode, pnGeogCode, pnEllipsoidCode, pnMethod, padfParams);
}

int YSpatialReference::importFromKVT(int, int, int, int, double, double, double, double, double,
                                     double, double) {
    return OGRERR_UNSUPPORTED_SRS;
}

int YSpatialReference::importFromOldKVT(int, int, int, int, int) { return OGRERR_UNSUPPORTED_SRS; }

int YSpatialReference::SetGeogCSFromKVT(int, int) { return OGRERR_UNSUPPORTED_SRS; }

int YSpatialReference::SetProjCSFromKVT(int, int, int, int, double, double, double, double,
                                        double, double, double) {
    return OGRERR_UNSUPPORTED_SRS;
}

}  // namespace CCPlugIns
