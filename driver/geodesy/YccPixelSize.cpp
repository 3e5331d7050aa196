#include <cmath>
#include <memory>

#include "driver/Ycc.h"
#include "driver/geodesy/Longitude.h"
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
// The largest projected coordinate (in the target's unit) taken as a location: a million km
// in metres, beyond any projection of the globe.
constexpr double kMaxProjectedCoordinate = 1e12;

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

// The WGS 84 longitude and latitude of the location (y, x) of `target`. Where no
// transformation to WGS 84 can be made, a geographic target's location is taken as it is; a
// projected location that cannot be transformed has none.
bool WgsLocation(YSpatialReference* target, double y, double x, double& lat, double& lon) {
    // GDAL's transformation brings a far longitude back by whole turns one at a time, for
    // seconds or for ever: a location beyond any on the globe is not handed to it.
    const double limit =
        target->IsGeographic() ? geodesy::kReducibleLongitudeLimit : kMaxProjectedCoordinate;
    if (!(std::fabs(x) <= limit && std::fabs(y) <= limit))
        return false;
    YSpatialReference wgs84;
    std::unique_ptr<YCoordinateTransformation> transformation;
    if (wgs84.importFromEPSG(kWgs84) == OGRERR_NONE)
        transformation.reset(Ycc::CreateCoordTrans(target, &wgs84));
    if (!transformation) {
        if (!target->IsGeographic())
            return false;
        lat = y;
        lon = x;
        return true;
    }
    double tx = x;
    double ty = y;
    if (!transformation->Transform(1, &tx, &ty, nullptr))
        return false;
    lat = ty;
    lon = tx;
    return true;
}

// Lengths of one arc-second north-south and east-west at the location (y, x) of `target`,
// taken to WGS 84 longitude and latitude. Within an arc-second of a pole or of the
// antimeridian the arc-second is measured inward, so that it stays on the globe and on one
// side. False where the location has no such lengths: off the globe, not transformable, or on
// a pole, where meridians meet and an arc-second of longitude has no length.
bool ArcSecondLengths(YSpatialReference* target, double y, double x, double& lengthNS,
                      double& lengthEW) {
    double lat = 0.0, lon = 0.0;
    if (!WgsLocation(target, y, x, lat, lon) || !(std::fabs(lat) <= 90.0) ||
        !geodesy::ReduceLongitude(lon, lon))
        return false;
    const double northward = lat + kArcSecond <= 90.0 ? kArcSecond : -kArcSecond;
    const double eastward = lon + kArcSecond < 180.0 ? kArcSecond : -kArcSecond;
    lengthNS =
        Ycc::CalcGeodeticDistance(lat, lon, lat + northward, lon, kSemiMajorAxis, kFlattening);
    lengthEW =
        Ycc::CalcGeodeticDistance(lat, lon, lat, lon + eastward, kSemiMajorAxis, kFlattening);
    // 0 is the distances' failure value, and the east-west length on a pole.
    return lengthNS > 0.0 && lengthEW > 0.0;
}

void Refuse(double& sizeX, double& sizeY) {
    sizeX = 0.0;
    sizeY = 0.0;
}

}  // namespace

void Ycc::ConvPixelSize(YSpatialReference* source, YSpatialReference* target, double y, double x,
                        double& sizeX, double& sizeY) {
    if (source == nullptr || target == nullptr)
        return;
    if (!std::isfinite(sizeX) || !std::isfinite(sizeY))
        return Refuse(sizeX, sizeY);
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
            if (!ArcSecondLengths(target, y, x, lengthNS, lengthEW))
                return Refuse(sizeX, sizeY);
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
        } else {
            double lengthNS, lengthEW;
            if (!ArcSecondLengths(target, y, x, lengthNS, lengthEW))
                return Refuse(sizeX, sizeY);
            const double toTargetUnits = kDegreePixelSizeKept / target->GetAngularUnits();
            sizeX = sizeX / lengthEW / kSecondsPerDegree * toTargetUnits;
            sizeY = sizeY / lengthNS / kSecondsPerDegree * toTargetUnits;
        }
    }
    if (targetPacked) {
        sizeX = DegreesToPacked(sizeX);
        sizeY = DegreesToPacked(sizeY);
    }
    // Unit factors that GDAL reports as 0 or not a number give no size either.
    if (!std::isfinite(sizeX) || !std::isfinite(sizeY))
        return Refuse(sizeX, sizeY);
}

}  // namespace CCPlugIns
