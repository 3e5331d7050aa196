#pragma once

#include "runtime/YExport.h"

// A point of the plane: x, then y.
struct YRD_EXPORT YPoint2D {
    double x;
    double y;
};
