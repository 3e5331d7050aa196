// EPSG codes that PROJ's database does not hold: the maker's own systems in the override files,
// the user's records appended to pcs.csv, and the rules of each importer.

#include <memory>
#include <string>

#include <cpl_error.h>
#include <gtest/gtest.h>
#include <ogr_spatialref.h>

#include "driver/Ycc.h"
#include "driver/sref/YSpatialReference.h"
#include "abi/YRDccEntryPoints.h"
#include "tests/names/NamesTestSupport.h"

// Imports codes from prepared EPSG tables and checks the resulting definitions node by node. A
// fixture member puts the resource folder in place before the test body runs, so imports belong
// inside the body, after any row the test adds. MakerCodes works on tables with override files,
// MainTableCodes on the generated tables with records added by the test. The last test compares
// the class's two importers with the two plain entry points on the same codes, using GDAL's own
// failure code as the reference.
YRD_CC_DECLARE_ENTRY_POINTS()

namespace {

using CCPlugIns::YSpatialReference;
using namestest::ResourceFolder;

// Must stay unknown both to the tables and to GDAL, since the last test needs the import of this
// code to fail.
constexpr int kUnknownCode = 999999;
constexpr double kAbsent = -999999.0;  // an absent parameter of a user record

// GetAuthorityCode returns null for a node without an authority, and a std::string must not be
// built from null. The empty string makes the comparison fail with a readable message.
std::string Authority(const OGRSpatialReference& srs, const char* key) {
    const char* code = srs.GetAuthorityCode(key);
    return code != nullptr ? code : "";
}

// Child 0 of a node is its first value, which for GEOGCS or PROJCS is the name of the system. A
// missing node gives an empty string.
std::string Value(const OGRSpatialReference& srs, const char* path) {
    const char* value = srs.GetAttrValue(path, 0);
    return value != nullptr ? value : "";
}

// The override files of "maker" define geographic 5010 (ED50 datum, with a shift) and 4326
// (under another name), and projected 40010 (TM on 5010, parameters out of order) and 40020
// (LCC on 4326, one standard parallel in packed degrees-minutes-seconds).
class MakerCodes : public ::testing::Test {
protected:
    ResourceFolder m_resource{"maker"};
};

struct GeographicCase {
    int code;
    const char* name;
    const char* datum;
};

TEST_F(MakerCodes, GeographicOverrideRecordsAreBuiltFromTheTables) {
    const GeographicCase cases[] = {
        {5010, "Maker ED50", "6230"},
        {4326, "WGS 84 (maker)", "6326"},  // the override wins over PROJ's definition
    };
    for (const GeographicCase& c : cases) {
        SCOPED_TRACE(c.code);
        // A new object for each code, so nothing from the previous import can satisfy the checks.
        YSpatialReference srs;
        ASSERT_EQ(srs.importFromEPSG(c.code), OGRERR_NONE);
        EXPECT_EQ(srs.GetCoordType(), YSpatialReference::kCoordTypeGeoreferenced);
        EXPECT_TRUE(srs.IsGeographic());
        EXPECT_EQ(Value(srs, "GEOGCS"), c.name);
        EXPECT_EQ(Authority(srs, "GEOGCS"), std::to_string(c.code));
        EXPECT_EQ(Authority(srs, "DATUM"), c.datum);
    }
    YSpatialReference ed50;
    ASSERT_EQ(ed50.importFromEPSG(5010), OGRERR_NONE);
    double shift[7] = {};
    // The qualified call reaches GDAL's own method even if the derived class declares one of the
    // same name. Positions 0 and 2 of the seven values are the shifts along x and z.
    ASSERT_EQ(ed50.OGRSpatialReference::GetTOWGS84(shift, 7), OGRERR_NONE);
    EXPECT_DOUBLE_EQ(shift[0], -87.0);
    EXPECT_DOUBLE_EQ(shift[2], -121.0);
}

struct ParameterCase {
    const char* name;
    double value;
};

TEST_F(MakerCodes, ProjectedOverrideRecordsTakeTheirOwnUnitBaseMethodAndParameters) {
    YSpatialReference tm;
    ASSERT_EQ(tm.importFromEPSG(40010), OGRERR_NONE);
    EXPECT_TRUE(tm.IsProjected());
    EXPECT_EQ(Value(tm, "PROJCS"), "Maker ED50 / TM 21");
    EXPECT_EQ(Value(tm, "PROJECTION"), "Transverse_Mercator");
    EXPECT_EQ(Authority(tm, "PROJCS"), "40010");
    // The bar leads from the root to its child, so this reads the code of the base system, 5010,
    // and not the 40010 of the root. The next line picks the linear unit in the same way, not the
    // degree inside GEOGCS.
    EXPECT_EQ(Authority(tm, "PROJCS|GEOGCS"), "5010");
    EXPECT_EQ(Authority(tm, "PROJCS|UNIT"), "9001");
    const ParameterCase tmParameters[] = {
        {"latitude_of_origin", 0.0}, {"central_meridian", 21.0},    {"scale_factor", 0.9999},
        {"false_easting", 500000.0}, {"false_northing", -100000.0},
    };
    // The default of -1.0 is not among the expected values, so a missing parameter cannot pass for
    // one that is 0.0.
    for (const ParameterCase& p : tmParameters)
        EXPECT_DOUBLE_EQ(tm.GetNormProjParm(p.name, -1.0), p.value) << p.name;

    YSpatialReference lcc;
    ASSERT_EQ(lcc.importFromEPSG(40020), OGRERR_NONE);
    EXPECT_EQ(Value(lcc, "PROJECTION"), "Lambert_Conformal_Conic_2SP");
    // Expected angles are in decimal degrees: 45 degrees 30 minutes is 45 + 30/60 = 45.5. The
    // small tolerance below leaves room for rounding when packed values are converted.
    const ParameterCase lccParameters[] = {
        {"latitude_of_origin", 40.0},  {"central_meridian", 10.0},  {"standard_parallel_1", 45.5},
        {"standard_parallel_2", 35.0}, {"false_easting", 200000.0}, {"false_northing", 0.0},
    };
    for (const ParameterCase& p : lccParameters)
        EXPECT_NEAR(lcc.GetNormProjParm(p.name, -1.0), p.value, 1e-9) << p.name;
}

TEST_F(MakerCodes, ProjectedOverrideSystemTransformsFromItsBase) {
    YSpatialReference base, projected;
    ASSERT_EQ(base.importFromEPSG(5010), OGRERR_NONE);
    ASSERT_EQ(projected.importFromEPSG(40010), OGRERR_NONE);
    std::unique_ptr<OGRCoordinateTransformation> transform(
        OGRCreateCoordinateTransformation(&base, &projected));
    ASSERT_NE(transform, nullptr);
    // The point lies on the central meridian, 21, and at the latitude of origin, 0. The projection
    // itself then adds nothing, and the result is just the false easting, 500000, and the false
    // northing, -100000.
    double x = 21.0, y = 0.0;
    ASSERT_TRUE(transform->Transform(1, &x, &y));
    EXPECT_NEAR(x, 500000.0, 1e-3);
    EXPECT_NEAR(y, -100000.0, 1e-3);
}

TEST_F(MakerCodes, CodesOutsideTheOverridesStillComeFromGdal) {
    YSpatialReference utm;
    ASSERT_EQ(utm.importFromEPSG(32633), OGRERR_NONE);
    EXPECT_EQ(Value(utm, "PROJCS"), "WGS 84 / UTM zone 33N");
    EXPECT_EQ(Authority(utm, "PROJCS"), "32633");
}

class MainTableCodes : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so a row added to gcs.csv in one
    // test's folder does not reach the next test.
    ResourceFolder m_resource;
};

TEST_F(MainTableCodes, UserRecordsAppendedToPcsImportByCode) {
    // The values after the name are unit, base system and method, followed by seven parameters,
    // the last two of them absent.
    const int code = CCPlugIns::Ycc::SavePCSRecord("User TM 9", 9001, 4326, 9807, 0.0, 9.0, 0.9996,
                                                   500000.0, 0.0, kAbsent, kAbsent);
    // The code is chosen by the call, so the test fixes just its lower bound and uses the returned
    // value from here on.
    ASSERT_GE(code, 60000);
    YSpatialReference srs;
    {
        namestest::QuietGdal quiet;
        ASSERT_EQ(srs.importFromEPSG(code), OGRERR_NONE);
    }
    EXPECT_EQ(CPLGetLastErrorType(), CE_None);  // GDAL's own failure is not left behind
    EXPECT_EQ(Value(srs, "PROJCS"), "User TM 9");
    EXPECT_EQ(Authority(srs, "PROJCS"), std::to_string(code));
    EXPECT_DOUBLE_EQ(srs.GetNormProjParm("central_meridian", -1.0), 9.0);
    EXPECT_STREQ(srs.GetProjectionName(), "User TM 9");
}

TEST_F(MainTableCodes, GeographicRecordsOnlyGcsHoldsImportByCode) {
    // The row must be in the file before the import below looks for code 5020. It points by code
    // to datum 6326, unit 9122 and ellipsoid 7030.
    namestest::AppendToFile(m_resource.File("gcs.csv"),
                            "5020,Main Table Geographic,6326,World Geodetic System 1984,6326,"
                            "9122,7030,8901,1,0,6422,,,,,,,,\n");
    YSpatialReference srs;
    namestest::QuietGdal quiet;
    ASSERT_EQ(srs.importFromEPSG(5020), OGRERR_NONE);
    EXPECT_EQ(Value(srs, "GEOGCS"), "Main Table Geographic");
    EXPECT_EQ(Authority(srs, "GEOGCS"), "5020");
}

// GDAL's code for an EPSG code it does not know.
OGRErr GdalCodeForUnknown() {
    namestest::QuietGdal quiet;
    // A plain GDAL object is used, so the driver class has no part in the reference value.
    OGRSpatialReference plain;
    return plain.importFromEPSG(kUnknownCode);
}

// A code nobody knows fails with GDAL's code; each importer keeps its own coordinate-type
// rule, and the table-built codes follow the same rules.
TEST_F(MakerCodes, EachImporterKeepsItsCoordinateTypeRule) {
    const OGRErr unknown = GdalCodeForUnknown();
    // If GDAL came to know this code, the comparisons below would no longer test a failure, so the
    // test stops here.
    ASSERT_NE(unknown, OGRERR_NONE);
    namestest::QuietGdal quiet;
    const int kNotGeo = YSpatialReference::kCoordTypeNotGeoreferenced;
    {
        YSpatialReference srs;
        // The type starts at a value that neither class importer leaves behind. A failed
        // importFromEPSG gives Unknown, a failed importFromEPSGA gives NotSet, and an untouched
        // type would still show kNotGeo.
        srs.SetCoordType(kNotGeo);
        EXPECT_EQ(srs.importFromEPSG(kUnknownCode), unknown);
        EXPECT_EQ(srs.GetCoordType(), YSpatialReference::kCoordTypeUnknown);
        EXPECT_EQ(CPLGetLastErrorType(), CE_Failure);  // GDAL's report is passed on
    }
    {
        YSpatialReference srs;
        srs.SetCoordType(kNotGeo);
        EXPECT_EQ(srs.importFromEPSGA(kUnknownCode), unknown);
        EXPECT_EQ(srs.GetCoordType(), YSpatialReference::kCoordTypeNotSet);
        // The object that has just failed is used again on purpose: a later success must move the
        // type from NotSet to Georeferenced.
        EXPECT_EQ(srs.importFromEPSGA(40010), OGRERR_NONE);
        EXPECT_EQ(srs.GetCoordType(), YSpatialReference::kCoordTypeGeoreferenced);
        EXPECT_EQ(Authority(srs, "PROJCS"), "40010");
    }
    for (auto importer : {&eYSRef_importFromEPSG, &eYSRef_importFromEPSGA}) {
        YSpatialReference srs;
        srs.SetCoordType(kNotGeo);
        EXPECT_EQ(importer(&srs, kUnknownCode), unknown);
        EXPECT_EQ(importer(&srs, 40010), OGRERR_NONE);
        EXPECT_EQ(Authority(srs, "PROJCS"), "40010");
        EXPECT_EQ(srs.GetCoordType(), kNotGeo);  // the plain entry points leave the type
    }
}

}  // namespace
