#pragma once

#include "facade/CCCoordinateTransformation.h"

namespace CC {
class YSpatialReference;
}

namespace yrdcc {

// A facade transformation between two facade spatial references. It asks the driver table
// for the transformation (eYRDccCreateCoordTrans) and stands for it; the facade part releases
// it through the table when the object goes.
class YFacadeTransformation : public CC::YCoordinateTransformation {
public:
    // A data error naming GDAL's reason when the driver cannot build one.
    YFacadeTransformation(const CC::YSpatialReference& source, const CC::YSpatialReference& target);
};

}  // namespace yrdcc
