// Test-only bodies for the entry points whose real behaviour other parts of the driver supply
// (CSV utilities, projection parameters, names and KVT codes). They are weak: wherever the
// driver's own definition exists, it is the one linked. They only let the loader resolve all
// 201 names, so the facade can be tested through a loaded table.

#include "facade/YRDccEntryPoints.h"

YRD_CC_DECLARE_ENTRY_POINTS()

#define YRD_TEST_ONLY extern "C" __attribute__((weak, visibility("default")))

namespace {
constexpr int kUnsupported = 4;  // GDAL's code for an unsupported operation
constexpr int kNoUnitCode = -1;
}  // namespace

YRD_TEST_ONLY void eYRDccGetColomnCSV(const char*, const char*, YArray<YString>&) {}
YRD_TEST_ONLY void eYRDccGetRecordCSV(const char*, const char*, const char*, YArray<YString>&) {}
YRD_TEST_ONLY int eYRDccGetIndexCSV(const char*, const char*, int) { return 0; }
YRD_TEST_ONLY int eYRDccGetProjTRFInfo(int, double*) { return 0; }

YRD_TEST_ONLY int eYSRef_exportToGcsKVT(OGRSpatialReference*, int*, int*, int*) {
    return kUnsupported;
}
YRD_TEST_ONLY int eYSRef_exportToPcsKVT(OGRSpatialReference*, int*, int*, int*, int*, double*) {
    return kUnsupported;
}
YRD_TEST_ONLY int eYSRef_importFromKVT(OGRSpatialReference*, int, int, int, int, double, double,
                                       double, double, double, double, double) {
    return kUnsupported;
}
YRD_TEST_ONLY int eYSRef_importFromOldKVT(OGRSpatialReference*, int, int, int, int, int) {
    return kUnsupported;
}
YRD_TEST_ONLY int eYSRef_GetRefSysCode(OGRSpatialReference*, int*) { return kUnsupported; }
YRD_TEST_ONLY YString eYSRef_GetProjectionName(OGRSpatialReference*) { return YString(); }
YRD_TEST_ONLY YString eYSRef_GetDatumName(OGRSpatialReference*) { return YString(); }
YRD_TEST_ONLY YString eYSRef_GetUnitName(OGRSpatialReference*) { return YString(); }
YRD_TEST_ONLY int eYSRef_GetUnitCode(OGRSpatialReference*) { return kNoUnitCode; }
