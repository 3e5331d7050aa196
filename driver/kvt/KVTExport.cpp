#include "driver/sref/YSpatialReference.h"

namespace CCPlugIns {

int YSpatialReference::exportToPcsKVT(int*, int*, int*, int*, double*) { return OGRERR_FAILURE; }

int YSpatialReference::exportToGcsKVT(int*, int*, int*) { return OGRERR_FAILURE; }

int YSpatialReference::GetRefSysCode(int*) { return OGRERR_FAILURE; }

int YSpatialReference::GetGeoRefSysCode(int*) { return OGRERR_FAILURE; }

int YSpatialReference::GetDatumCode(int*) { return OGRERR_FAILURE; }

int YSpatialReference::GetOldProjID() { return -1; }

int YSpatialReference::GetOldDatumID() { return 118; }

}  // namespace CCPlugIns
