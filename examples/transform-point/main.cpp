// A module's first use of the driver: one point from WGS 84 to UTM zone 33N.
#include <cstdio>

#include "facade/CCCoordinateTransformation.h"
#include "facade/CCSpatialReference.h"
#include "facade/YRDccLoadStatus.h"

int main() {
    CC::YSpatialReference wgs84, utm;  // each owns an empty definition inside the driver
    if (wgs84.importFromEPSG(4326) != 0 || utm.importFromEPSG(32633) != 0) {
        std::fprintf(stderr, "transform-point: %s\n", GetYRDccLoadStatus().Describe().c_str());
        return 1;
    }
    CC::YCoordinateTransformation toUtm(wgs84, utm);
    double x = 15.0, y = 52.0;  // longitude, latitude in degrees
    if (toUtm.Transform(1, &x, &y) != 1) {
        std::fprintf(stderr, "transform-point: the point could not be transformed\n");
        return 1;
    }
    YString name = utm.GetProjectionName();  // a string of our own; freed with it
    std::printf("%s: %.3f %.3f\n", name.c_str(), x, y);
    return 0;
}
