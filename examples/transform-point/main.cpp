// A module's first use of the driver: one point from WGS 84 to a projected system (UTM zone
// 33N unless an EPSG code is given).
#include <cstdio>
#include <cstdlib>

#include "facade/CCCoordinateTransformation.h"
#include "facade/CCDiagnostics.h"
#include "facade/CCSpatialReference.h"

int main(int argc, char** argv) {
    CC::SetQuietDiagnostics(true);  // reasons come from GetLastErrorText, not from GDAL on stderr
    const int code = argc > 1 ? std::atoi(argv[1]) : 32633;

    CC::YSpatialReference wgs84, target;  // each owns an empty definition inside the driver
    if (wgs84.importFromEPSG(4326) != 0 || target.importFromEPSG(code) != 0) {
        std::fprintf(stderr, "transform-point: EPSG:%d: %s\n", code, CC::GetLastErrorText());
        return 1;
    }
    CC::YCoordinateTransformation transformation(wgs84, target);
    double x = 15.0, y = 52.0;  // longitude, latitude in degrees
    if (transformation.Transform(1, &x, &y) != 1) {
        std::fprintf(stderr, "transform-point: %s\n", CC::GetLastErrorText());
        return 1;
    }
    YString name = target.GetProjectionName();  // a string of our own; freed with it
    std::printf("%s: %.3f %.3f\n", name.c_str(), x, y);
    return 0;
}
