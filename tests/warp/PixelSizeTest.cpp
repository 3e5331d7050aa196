#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include <cpl_error.h>
#include <ogr_spatialref.h>

#include "driver/Ycc.h"
#include "driver/sref/YSpatialReference.h"

namespace {

using CCPlugIns::Ycc;
using CCPlugIns::YSpatialReference;

// Takes text starting with GEOGCS or PROJCS as WKT and anything else as an EPSG number, which
// std::stoi must be able to parse or it throws. A failed import is recorded with EXPECT because
// ASSERT cannot be used in a function that returns a value.
std::unique_ptr<YSpatialReference> Srs(const std::string& definition) {
    auto srs = std::make_unique<YSpatialReference>();
    const bool wkt = definition.rfind("GEOGCS", 0) == 0 || definition.rfind("PROJCS", 0) == 0;
    const int code =
        wkt ? srs->importFromWkt(definition.c_str()) : srs->importFromEPSG(std::stoi(definition));
    EXPECT_EQ(code, OGRERR_NONE) << definition;
    return srs;
}

// WGS 84 with its angles in packed degrees, minutes and seconds.
const char* kPackedWgs84 =
    "GEOGCS[\"WGS 84 (DMS)\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,298.257223563]],"
    "PRIMEM[\"Greenwich\",0],UNIT[\"Degree Minute Second\",0.0174532925199433,"
    "AUTHORITY[\"EPSG\",\"9108\"]]]";

// UTM zone 33 north in international feet.
const char* kUtmFeet =
    "PROJCS[\"UTM 33N (ft)\",GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,"
    "298.257223563]],PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433]],"
    "PROJECTION[\"Transverse_Mercator\"],PARAMETER[\"latitude_of_origin\",0],"
    "PARAMETER[\"central_meridian\",15],PARAMETER[\"scale_factor\",0.9996],"
    "PARAMETER[\"false_easting\",1640416.666666667],PARAMETER[\"false_northing\",0],"
    "UNIT[\"foot\",0.3048]]";

TEST(ConvPixelSize, ConvertsBetweenUnitsAndPackedAngles) {
    constexpr double kSecond = 0.0002777777777777778;
    struct Case {
        const char* name;
        std::string source, target;
        double y, x;  // location in target coordinates
        double sizeX, sizeY;
        double expectedX, expectedY, tolerance;
    };
    // Packed angles hold minutes and seconds as decimal digit pairs: 0.5 degrees is 30 minutes,
    // written 0.3, and one second is 0.0001. Unpacked, 45.3015 is 45 + 30/60 + 15/3600 =
    // 45.504166..., and the sign carries over, so -1.3 becomes -1.5. For feet, 3.048 / 0.3048 =
    // 10.
    const Case cases[] = {
        {"metres to metres", "32633", "32632", 0, 500000, 10, 20, 10, 20, 1e-12},
        {"metres to feet", "32633", kUtmFeet, 0, 1640416.7, 3.048, 30.48, 10, 100, 1e-9},
        {"degrees to degrees", "4326", "4258", 45, 10, 0.5, 0.25, 0.5, 0.25, 1e-15},
        {"degrees to packed", "4326", kPackedWgs84, 45, 10, 0.5, kSecond, 0.3, 0.0001, 1e-12},
        {"packed to degrees", kPackedWgs84, "4326", 45, 10, 0.0001, -0.0001, kSecond, -kSecond,
         1e-15},
        {"packed, negative", kPackedWgs84, "4326", 45, 10, -1.3, 45.3015, -1.5, 45.50416666666667,
         1e-12},
        {"packed, 59 minutes", kPackedWgs84, "4326", 45, 10, 2.59, 0.0059, 2.98333333333333,
         59 * kSecond, 1e-12},
        {"degrees to UTM metres on the equator", "4326", "32633", 0, 500000, kSecond, kSecond,
         30.92, 30.72, 0.01},
        {"UTM metres to degrees on the equator", "32633", "4326", 0, 15, 30.92, 30.72, kSecond,
         kSecond, 1e-7},
    };
    for (const Case& c : cases) {
        auto source = Srs(c.source);
        auto target = Srs(c.target);
        // The conversion overwrites its last two arguments, so it works on copies of the constant
        // table entries. The location goes in as y first, then x.
        double sizeX = c.sizeX, sizeY = c.sizeY;
        Ycc::ConvPixelSize(source.get(), target.get(), c.y, c.x, sizeX, sizeY);
        EXPECT_NEAR(sizeX, c.expectedX, c.tolerance) << c.name;
        EXPECT_NEAR(sizeY, c.expectedY, c.tolerance) << c.name;
    }
}

// One arc-second east is measured along the geodesic, which differs from the arc of the
// parallel by far less than a micrometre: the pixel sizes are those of the parallel's arc.
TEST(ConvPixelSize, ArcSecondEastIsTheArcOfTheParallel) {
    const double pi = std::acos(-1.0);
    const double a = 6378137.0, f = 0.003352810665, e2 = (f + f) - f * f;
    auto utm = Srs("32633");
    auto wgs84 = Srs("4326");
    // Stops short of the poles, where the parallel shrinks to a point and the division by its arc
    // below would lose its meaning.
    for (double lat : {0.0, 0.5, 30.0, 45.0, 60.0, 80.0, 89.5, -45.0}) {
        const double phi = pi * lat / 180.0;
        const double radius =
            a * std::cos(phi) / std::sqrt(1.0 - e2 * std::sin(phi) * std::sin(phi));
        // The second point lies one arc-second east of longitude 15, as a double.
        const double span = (15.0 + 0.0002777777777777778) - 15.0;
        // Rounding the sum near 15 can change the span by about 3 parts in 10^12, more than the
        // tolerance below, so the rounded span is used instead of the nominal second.
        const double parallelArc = radius * 2.0 * pi * span / 360.0;
        double sizeX = 10.0, sizeY = 10.0;
        Ycc::ConvPixelSize(utm.get(), wgs84.get(), lat, 15.0, sizeX, sizeY);
        // 10 m divided by the metres in one second gives seconds, and 3600 turns them into
        // degrees. On the equator that is 10 / 30.92 / 3600, about 0.0000898.
        EXPECT_NEAR(sizeX, 10.0 / parallelArc / 3600.0, 1e-12 * sizeX) << lat;
    }
}

// Within an arc-second of the antimeridian or of a pole the arc-second is measured inward: a
// size, never 0. On the pole itself an arc-second of longitude has no length: the failure
// value, both sizes 0, in either direction.
TEST(ConvPixelSize, AntimeridianAndPoles) {
    constexpr double kSecond = 0.0002777777777777778;
    auto wgs84 = Srs("4326");
    auto mercator = Srs("3857");
    auto utm = Srs("32633");
    double sizeX = kSecond, sizeY = kSecond;
    // Longitude 180 at latitude 10 on the Mercator projection.
    Ycc::ConvPixelSize(wgs84.get(), mercator.get(), 1118889.974858, 20037508.342789, sizeX, sizeY);
    EXPECT_NEAR(30.455, sizeX, 5e-4);
    EXPECT_NEAR(30.724, sizeY, 5e-4);
    const struct {
        double lat, lon;
    } edges[] = {{10, 180},
                 {10, -180},
                 {10, 180 - kSecond / 2},
                 {90 - kSecond / 2, 15},
                 {-90 + kSecond / 4, 15}};
    for (const auto& e : edges) {
        sizeX = 30, sizeY = 30;
        Ycc::ConvPixelSize(utm.get(), wgs84.get(), e.lat, e.lon, sizeX, sizeY);
        EXPECT_TRUE(sizeX > 0 && std::isfinite(sizeX)) << e.lat << " " << e.lon << " " << sizeX;
        EXPECT_NEAR(sizeY, 30 / 30.87 * kSecond, 0.01 * kSecond) << e.lat << " " << e.lon;
    }
    // The poles as latitudes, and as the centres of polar stereographic projections.
    for (double pole : {90.0, -90.0}) {
        sizeX = 30, sizeY = 30;
        Ycc::ConvPixelSize(utm.get(), wgs84.get(), pole, 15, sizeX, sizeY);
        EXPECT_EQ(0.0, sizeX);
        EXPECT_EQ(0.0, sizeY);
        auto polar = Srs(pole > 0 ? "3413" : "3031");
        sizeX = kSecond, sizeY = kSecond;
        Ycc::ConvPixelSize(wgs84.get(), polar.get(), 0, 0, sizeX, sizeY);
        EXPECT_EQ(0.0, sizeX);
        EXPECT_EQ(0.0, sizeY);
    }
}

TEST(ConvPixelSize, LocationOutsideTheEllipsoidGivesZeroFromDegrees) {
    CPLPushErrorHandler(CPLQuietErrorHandler);
    auto wgs84 = Srs("4326");
    auto utm = Srs("32633");
    double sizeX = 0.001, sizeY = 0.001;
    // Not a UTM location: the transformation fails and the values, used as latitude and
    // longitude, are out of range.
    Ycc::ConvPixelSize(wgs84.get(), utm.get(), 1e9, 1e9, sizeX, sizeY);
    EXPECT_EQ(sizeX, 0.0);
    EXPECT_EQ(sizeY, 0.0);
    // So do locations that GDAL would take seconds to reject, and sizes that are no numbers.
    auto mercator = Srs("3857");
    const struct {
        double y, x, sizeX;
    } cases[] = {{1000, 1e300, 0.001}, {1000, 1e20, 0.001}, {0, 0, std::nan("")}};
    for (const auto& c : cases) {
        sizeX = c.sizeX, sizeY = 0.001;
        Ycc::ConvPixelSize(wgs84.get(), mercator.get(), c.y, c.x, sizeX, sizeY);
        EXPECT_EQ(sizeX, 0.0) << c.x;
        EXPECT_EQ(sizeY, 0.0) << c.x;
    }
    CPLPopErrorHandler();
}

}  // namespace
