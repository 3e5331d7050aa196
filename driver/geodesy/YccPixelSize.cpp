#include <cmath>
#include <memory>

#include "driver/Ycc.h"
#include "driver/sref/YCoordinateTransformation.h"
#include "driver/sref/YSpatialReference.h"
#include "driver/tables/Constants.h"

namespace CCPlugIns {

namespace {

using constants::kArcSecond;
using constants::kSecondsPerDegree;
// Degrees to radians.
using constants::kDegreePixelSizeKept;
// The ellipsoid on which arc-second lengths are measured: WGS 84, its flattening to ten digits.
constexpr double kSemiMajorAxis = constants::kWgs84SemiMajorAxis;
constexpr double kFlattening = constants::kWgs84FlatteningTenDigitsKept;
// EPSG code of WGS 84 geographic coordinates, where arc-seconds are measured.
constexpr int kWgs84 = 4326;
// The unit name of systems whose angles are packed as D.MMSSsss.
constexpr const char* kPackedDmsUnit = "Degree Minute Second";
// Minutes within this of the next whole minute are that minute: the decimal fraction of a
// packed value is rarely exact in binary (2.59 is 2.58999...), and truncating it would turn
// 59 minutes into 58 minutes and 99.99 seconds.
constexpr double kMinuteTolerance = 1e-9;

bool IsPackedDms(YSpatialReference* srs) { return srs->GetUnitName() == kPackedDmsUnit; }

// Splits a magnitude into whole units, whole minutes (the first digit group of the fraction in
// base `base`) and the rest, in units of 1 / base of a minute.
void SplitWhole(double magnitude, double base, double& whole, double& minutes, double& rest) {
    whole = std::floor(magnitude);
    const double scaled = (magnitude - whole) * base;
    minutes = std::floor(scaled + kMinuteTolerance);
    rest = std::fmax(0.0, (scaled - minutes) * base);
}

// D.MMSSsss to decimal degrees.
double PackedToDegrees(double packed) {
    double degrees, minutes, seconds;
    SplitWhole(std::fabs(packed), 100.0, degrees, minutes, seconds);
    return std::copysign(degrees + minutes / 60.0 + seconds / 3600.0, packed);
}

// Decimal degrees to D.MMSSsss.
double DegreesToPacked(double value) {
    double degrees, minutes, seconds;
    SplitWhole(std::fabs(value), 60.0, degrees, minutes, seconds);
    return std::copysign(degrees + minutes / 100.0 + seconds / 10000.0, value);
}

// Lengths of one arc-second north-south and east-west at the location (y, x) of `target`,
// taken to WGS 84 longitude and latitude (the location itself when that fails).
void ArcSecondLengths(YSpatialReference* target, double y, double x, double& lengthNS,
                      double& lengthEW) {
    double lon = x;
    double lat = y;
    YSpatialReference wgs84;
    if (wgs84.importFromEPSG(kWgs84) == OGRERR_NONE) {
        const std::unique_ptr<YCoordinateTransformation> transformation(
            Ycc::CreateCoordTrans(target, &wgs84));
        double tx = x;
        double ty = y;
        if (transformation && transformation->Transform(1, &tx, &ty, nullptr)) {
            lon = tx;
            lat = ty;
        }
    }
    lengthNS =
        Ycc::CalcGeodeticDistance(lat, lon, lat + kArcSecond, lon, kSemiMajorAxis, kFlattening);
    lengthEW =
        Ycc::CalcGeodeticDistance(lat, lon, lat, lon + kArcSecond, kSemiMajorAxis, kFlattening);
}

}  // namespace

void Ycc::ConvPixelSize(YSpatialReference* source, YSpatialReference* target, double y, double x,
                        double& sizeX, double& sizeY) {
    if (source == nullptr || target == nullptr)
        return;
    const bool targetGeographic = target->IsGeographic() != 0;
    const bool targetPacked = targetGeographic && IsPackedDms(target);

    if (source->IsGeographic()) {
        if (IsPackedDms(source)) {
            sizeX = PackedToDegrees(sizeX);
            sizeY = PackedToDegrees(sizeY);
        }
        const double toRadians = source->GetAngularUnits();
        if (targetGeographic) {
            const double factor = toRadians / target->GetAngularUnits();
            sizeX *= factor;
            sizeY *= factor;
        } else {
            const double secondsX = sizeX * toRadians / kDegreePixelSizeKept * kSecondsPerDegree;
            const double secondsY = sizeY * toRadians / kDegreePixelSizeKept * kSecondsPerDegree;
            double lengthNS, lengthEW;
            ArcSecondLengths(target, y, x, lengthNS, lengthEW);
            const double metresPerUnit = target->GetLinearUnits();
            sizeX = secondsX * lengthEW / metresPerUnit;
            sizeY = secondsY * lengthNS / metresPerUnit;
        }
    } else {
        const double metres = source->GetLinearUnits();
        sizeX *= metres;
        sizeY *= metres;
        if (!targetGeographic) {
            const double metresPerUnit = target->GetLinearUnits();
            sizeX /= metresPerUnit;
            sizeY /= metresPerUnit;
            return;
        }
        double lengthNS, lengthEW;
        ArcSecondLengths(target, y, x, lengthNS, lengthEW);
        const double toTargetUnits = kDegreePixelSizeKept / target->GetAngularUnits();
        sizeX = sizeX / lengthEW / kSecondsPerDegree * toTargetUnits;
        sizeY = sizeY / lengthNS / kSecondsPerDegree * toTargetUnits;
    }
    if (targetPacked) {
        sizeX = DegreesToPacked(sizeX);
        sizeY = DegreesToPacked(sizeY);
    }
}

}  // namespace CCPlugIns
