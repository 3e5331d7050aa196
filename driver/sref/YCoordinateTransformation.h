#pragma once

#include "runtime/YExport.h"
#include "runtime/YString.h"

namespace CCPlugIns {

// The driver's coordinate transformation. Its static members include the driver's own
// conversions between geographic coordinates and UTM, MGRS and the Lambert grid, declared in
// driver/geodesy/.
class YRD_EXPORT YCoordinateTransformation {
public:
#include "driver/geodesy/YCoordinateTransformation_geodesy.inc"
};

}  // namespace CCPlugIns
