// Definitions whose authority code names, in PROJ's database, a geodetic system that is not
// geographic, while the definition itself is geographic. PROJ crashes when it searches
// operations for them as they are; the driver hands it copies without the contradicting code.

#include <cctype>
#include <memory>
#include <string>

#include <cpl_conv.h>
#include <gtest/gtest.h>
#include <ogr_spatialref.h>

#include "SrefTestSupport.h"
#include "driver/Ycc.h"
#include "driver/sref/YCoordinateTransformation.h"
#include "driver/sref/YSpatialReference.h"
#include "abi/YRDccEntryPoints.h"

YRD_CC_DECLARE_ENTRY_POINTS()

using CCPlugIns::Ycc;
using CCPlugIns::YCoordinateTransformation;
using CCPlugIns::YSpatialReference;
using sreftest::QuietErrors;

namespace {

// WGS 84's ellipse with a slightly different flattening, so the definition is not the system
// its code names.
const std::string kDatum =
    R"(DATUM["WGS_1984",SPHEROID["WGS 84",6378137,298.257223126]],PRIMEM["Greenwich",0])";
// The factor is the number of radians in one degree, pi / 180.
const std::string kDegree = R"(UNIT["degree",0.0174532925199433])";

// The authority text is spliced in directly behind the unit, so it has to bring its own leading
// comma, as in ,AUTHORITY["EPSG","4978"].
std::string Geographic(const std::string& authority) {
    return R"(GEOGCS["g",)" + kDatum + "," + kDegree + authority + "]";
}

struct ContradictingCase {
    // The label is turned into the test name below, so labels must stay distinct after their
    // punctuation and spaces become underscores.
    const char* label;
    std::string wkt;
    const char* proj4;
};

// Building this table calls Geographic, which reads kDatum and kDegree. Namespace-scope objects
// are initialised in the order they are defined, so both strings have to stay above it. The
// expected exports spell out the axis and flattening because the ellipse matches no named datum,
// and the compound rows add the vertical unit.
const ContradictingCase kCases[] = {
    {"geocentric EPSG code", Geographic(R"(,AUTHORITY["EPSG","4978"])"),
     "+proj=longlat +a=6378137 +rf=298.257223126 +no_defs"},
    {"lower-case authority name", Geographic(R"(,AUTHORITY["epsg","4978"])"),
     "+proj=longlat +a=6378137 +rf=298.257223126 +no_defs"},
    {"deprecated geocentric EPSG code", Geographic(R"(,AUTHORITY["EPSG","4328"])"),
     "+proj=longlat +a=6378137 +rf=298.257223126 +no_defs"},
    // The database compares codes as numbers: "04978" is 4978.
    {"geocentric EPSG code with a leading zero", Geographic(R"(,AUTHORITY["EPSG","04978"])"),
     "+proj=longlat +a=6378137 +rf=298.257223126 +no_defs"},
    {"geocentric code of another authority", Geographic(R"(,AUTHORITY["IGNF","AMANU49"])"),
     "+proj=longlat +a=6378137 +rf=298.257223126 +no_defs"},
    {"geodetic code of another kind", Geographic(R"(,AUTHORITY["IAU_2015","19902"])"),
     "+proj=longlat +a=6378137 +rf=298.257223126 +no_defs"},
    {"inside a compound system",
     R"(COMPD_CS["c",)" + Geographic(R"(,AUTHORITY["EPSG","4978"])") +
         R"(,VERT_CS["v",VERT_DATUM["d",2005],UNIT["metre",1]]])",
     "+proj=longlat +a=6378137 +rf=298.257223126 +vunits=m +no_defs"},
    {"versioned authority inside a compound system",
     R"(COMPD_CS["c",)" + Geographic(R"(,AUTHORITY["IAU_2015","19902"])") +
         R"(,VERT_CS["v",VERT_DATUM["d",2005],UNIT["metre",1]]])",
     "+proj=longlat +a=6378137 +rf=298.257223126 +vunits=m +no_defs"},
    {"WKT2 identifier",
     R"(GEOGCRS["g",DATUM["World Geodetic System 1984",ELLIPSOID["WGS 84",6378137,)"
     R"(298.257223126]],CS[ellipsoidal,2],AXIS["lat",north],AXIS["lon",east],)"
     R"(ANGLEUNIT["degree",0.0174532925199433],ID["EPSG",4978]])",
     "+proj=longlat +a=6378137 +rf=298.257223126 +no_defs"},
};

class ContradictingCode : public testing::TestWithParam<ContradictingCase> {};

TEST_P(ContradictingCode, ExportsAndTransformsWithoutTheCode) {
    const QuietErrors quiet;
    YSpatialReference source;
    ASSERT_EQ(OGRERR_NONE, source.importFromWkt(GetParam().wkt.c_str()));
    // Taken before any export or transformation, so that the comparison at the end catches a
    // change made by any of the calls in between.
    const std::string before = sreftest::ExportWkt(source);

    YString proj4;
    EXPECT_EQ(OGRERR_NONE, source.exportToProj4(proj4));
    EXPECT_STREQ(GetParam().proj4, proj4.c_str());

    YSpatialReference utm;
    ASSERT_EQ(OGRERR_NONE, utm.importFromEPSG(32633));
    const std::unique_ptr<YCoordinateTransformation> ct(Ycc::CreateCoordTrans(&source, &utm));
    ASSERT_NE(nullptr, ct);
    // 15 degrees east is the central meridian of UTM zone 33, so on the equator the easting is the
    // false easting of 500000 and the northing is 0. This does not depend on the flattening, so
    // the altered ellipse leaves the expected numbers exact.
    double x = 15.0, y = 0.0;
    ASSERT_TRUE(ct->Transform(1, &x, &y));
    EXPECT_NEAR(500000.0, x, 1e-6);
    EXPECT_NEAR(0.0, y, 1e-6);

    // The same pair goes through the exported entry point in reverse, so the contradicting
    // definition is now the target and both argument positions are covered.
    OGRCoordinateTransformation* handle = eYRDccCreateCoordTrans(&utm, &source);
    ASSERT_NE(nullptr, handle);
    x = 500000.0, y = 0.0;
    EXPECT_TRUE(handle->Transform(1, &x, &y, nullptr, nullptr));
    // The tolerance of 1e-9 degrees is about a tenth of a millimetre on the ground.
    EXPECT_NEAR(15.0, x, 1e-9);
    // The entry point returned a raw pointer that no smart pointer holds, so it is released here
    // through GDAL.
    OGRCoordinateTransformation::DestroyCT(handle);

    // The user's definition keeps its code.
    EXPECT_EQ(before, sreftest::ExportWkt(source));
}

INSTANTIATE_TEST_SUITE_P(Definitions, ContradictingCode, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ContradictingCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in
                             // parameter names, so "WKT2 identifier" becomes "WKT2_identifier".
                             std::string name;
                             // isalnum is undefined for negative values, hence the cast from a
                             // possibly signed char.
                             for (const char* c = info.param.label; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// The instantiated cases run under the prefix Definitions/, so this plain test can share their
// suite name without using their fixture.
TEST(ContradictingCode, CodesThatFitTheirDefinitionStayInTheExport) {
    YSpatialReference wgs84;
    ASSERT_EQ(OGRERR_NONE, wgs84.importFromEPSG(4326));
    YString proj4;
    EXPECT_EQ(OGRERR_NONE, wgs84.exportToProj4(proj4));
    EXPECT_STREQ("+proj=longlat +datum=WGS84 +no_defs", proj4.c_str());

    // A geographic code on a slightly different ellipse is no contradiction: the export is
    // GDAL's own.
    const std::string odd = Geographic(R"(,AUTHORITY["EPSG","4326"])");
    // Both objects read the same text, so any difference between the two exports would come from
    // the driver's own handling.
    YSpatialReference driver;
    OGRSpatialReference gdal;
    ASSERT_EQ(OGRERR_NONE, driver.importFromWkt(odd.c_str()));
    ASSERT_EQ(OGRERR_NONE, gdal.importFromWkt(odd.c_str()));
    char* expected = nullptr;
    ASSERT_EQ(OGRERR_NONE, gdal.exportToProj4(&expected));
    // proj4 still holds the export of the first definition, so a call that succeeded without
    // writing anything would fail the comparison.
    EXPECT_EQ(OGRERR_NONE, driver.exportToProj4(proj4));
    EXPECT_STREQ(expected, proj4.c_str());
    // GDAL allocated this string and leaves it to the caller, who must free it with CPLFree.
    CPLFree(expected);
}

}  // namespace
