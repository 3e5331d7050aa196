// Spatial references built from the current and the old KVT code sets.

#include <cpl_conv.h>
#include <cpl_error.h>
#include <gtest/gtest.h>
#include <ogr_spatialref.h>
#include <ogr_srs_api.h>

#include <cmath>
#include <string>
#include <vector>

#include "driver/Ycc.h"
#include "driver/kvt/KVTPCSInfo.h"
#include "driver/sref/YSpatialReference.h"
#include "tests/kvt/KvtTestSupport.h"

using CCPlugIns::YSpatialReference;
using kvttest::KvtResource;

namespace {

// Radians per degree to 15 significant digits, the precision GDAL keeps in the definition's text.
constexpr double kDegree = 0.0174532925199433;

// Each test starts by selecting the full tables again, so a test that switches to an empty folder
// cannot affect the next one.
class KVTImport : public ::testing::Test {
protected:
    void SetUp() override { KvtResource::Use(); }
};

// Building a std::string from a null pointer is undefined, and GDAL returns null for an absent
// attribute or authority. The placeholder lets a test state the absence as an ordinary expected
// value.
std::string Text(const char* value) { return value ? value : "(none)"; }

// The key may be a path: "GEOGCS|UNIT" and "PROJCS|UNIT" address the angular and the linear unit
// separately.
std::string Authority(const OGRSpatialReference& srs, const char* key) {
    return Text(srs.GetAuthorityCode(key));
}

// GetNormProjParm converts to degrees and metres whatever the definition's units are, so expected
// values are written in those. A missing parameter is reported through `error`; the default of
// -12345 then also fails the caller's comparison.
double Param(const OGRSpatialReference& srs, const char* name) {
    OGRErr error = OGRERR_NONE;
    const double value = srs.GetNormProjParm(name, -12345.0, &error);
    EXPECT_EQ(error, OGRERR_NONE) << "no parameter " << name;
    return value;
}

// The seven values of the datum's TOWGS84 node, empty without one.
std::vector<double> TOWGS84Node(const OGRSpatialReference& srs) {
    std::vector<double> values;
    const OGR_SRSNode* datum = srs.GetAttrNode("DATUM");
    // An empty definition has no DATUM node, so the search is made only when there is one, and
    // both absences end in the same empty result.
    const int index = datum ? datum->FindChild("TOWGS84") : -1;
    if (index < 0)
        return values;
    const OGR_SRSNode* node = datum->GetChild(index);
    for (int i = 0; i < node->GetChildCount(); ++i)
        values.push_back(std::stod(node->GetChild(i)->GetValue()));
    return values;
}

// A geographic system is imported by passing its code in the place of the projected code and
// leaving the geographic code 0. A unit of 0 keeps the unit the tables give for the system.
int ImportGeographic(YSpatialReference& srs, int code, int unit) {
    return srs.importFromKVT(code, unit, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

}  // namespace

// --- The current code set: geographic systems ------------------------------------------------

TEST_F(KVTImport, GeographicSystemCarriesTheAuthoritiesOfItsParts) {
    YSpatialReference srs;
    ASSERT_EQ(ImportGeographic(srs, 4326, 0), OGRERR_NONE);
    const OGRSpatialReference& ogr = srs;
    EXPECT_TRUE(ogr.IsGeographic());
    EXPECT_STREQ(ogr.GetAttrValue("GEOGCS"), "WGS 84");
    EXPECT_STREQ(ogr.GetAttrValue("DATUM"), "WGS_1984");
    EXPECT_EQ(Authority(ogr, "GEOGCS"), "4326");
    EXPECT_EQ(Authority(ogr, "DATUM"), "6326");
    EXPECT_EQ(Authority(ogr, "SPHEROID"), "7030");
    EXPECT_EQ(Authority(ogr, "PRIMEM"), "8901");
    EXPECT_EQ(Authority(ogr, "GEOGCS|UNIT"), "9122");
    EXPECT_DOUBLE_EQ(ogr.GetAngularUnits(), kDegree);
    EXPECT_TRUE(TOWGS84Node(ogr).empty());
    // Importing by the current codes leaves the coordinate type as it was; importing by the old
    // codes is what sets it.
    EXPECT_EQ(srs.CoordType(), YSpatialReference::kCoordTypeNotSet);
}

// The caller's unit replaces both factor and authority: 9105 gives 0.9 of a degree and the code
// 9105. An unknown angular unit does not fail the import but falls back to the degree without a
// code, so not even the table's 9122 remains. An unknown linear unit, in contrast, makes a
// projected import fail.
TEST_F(KVTImport, AngularUnitOfTheCallerReplacesTheTablesOwn) {
    struct Case {
        int unit;
        const char* name;
        double factor;
        const char* authority;
    };
    const Case cases[] = {
        {9101, "radian", kDegree * 57.29577951308232, "9101"},
        {9105, "grad", kDegree * 0.9, "9105"},
        {12345, "degree", kDegree, "(none)"},  // not in the unit table
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        YSpatialReference srs;
        ASSERT_EQ(ImportGeographic(srs, 4326, c.unit), OGRERR_NONE);
        const OGRSpatialReference& ogr = srs;
        const char* name = nullptr;
        // GDAL keeps the factor as printed text, to 15 significant digits.
        EXPECT_NEAR(ogr.GetAngularUnits(&name), c.factor, 1e-14 * c.factor);
        EXPECT_STREQ(name, c.name);
        EXPECT_EQ(Authority(ogr, "GEOGCS|UNIT"), c.authority);
    }
}

// A shift with translations only is still stored as seven values, the rotations and the scale
// being 0.
TEST_F(KVTImport, DatumShiftOfTheTablesIsTheLastChildOfTheDatum) {
    struct Case {
        int code;
        std::vector<double> shift;
    };
    const Case cases[] = {
        {4230, {-87, -98, -121, 0, 0, 0, 0}},                              // translations only
        {4277, {446.448, -125.157, 542.06, 0.15, 0.247, 0.842, -20.489}},  // position vector
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        YSpatialReference srs;
        ASSERT_EQ(ImportGeographic(srs, c.code, 0), OGRERR_NONE);
        EXPECT_EQ(TOWGS84Node(srs), c.shift);
        // Counting back from the end makes the check independent of how many children come first;
        // with AUTHORITY last, the shift sits at the count minus 2.
        const OGR_SRSNode* datum = static_cast<OGRSpatialReference&>(srs).GetAttrNode("DATUM");
        ASSERT_NE(datum, nullptr);
        // SPHEROID, TOWGS84, AUTHORITY after the ordering fix-up.
        EXPECT_STREQ(datum->GetChild(datum->GetChildCount() - 2)->GetValue(), "TOWGS84");
    }
}

// The system belongs to no EPSG table, yet it must come out as complete as a coded one: names,
// authorities, ellipsoid and datum shift. Spheroid 7022 goes with the inverse flattening of 297.
TEST_F(KVTImport, MakersGeographicSystemComesFromTheOverrideTable) {
    YSpatialReference srs;
    ASSERT_EQ(ImportGeographic(srs, 5000, 0), OGRERR_NONE);
    const OGRSpatialReference& ogr = srs;
    EXPECT_STREQ(ogr.GetAttrValue("GEOGCS"), "Maker Lat/Lon 5000");
    EXPECT_STREQ(ogr.GetAttrValue("DATUM"), "Maker_Datum_5000");
    EXPECT_EQ(Authority(ogr, "GEOGCS"), "5000");
    EXPECT_EQ(Authority(ogr, "SPHEROID"), "7022");
    EXPECT_DOUBLE_EQ(ogr.GetInvFlattening(), 297.0);
    EXPECT_EQ(TOWGS84Node(ogr), (std::vector<double>{-87, -98, -121, 0, 0, 0, 0}));
}

// --- The current code set: projected systems -------------------------------------------------

TEST_F(KVTImport, UnnamedProjectedSystemHasNoProjectedAuthority) {
    // A projected code of 0 means that the caller describes the system by its parts. PROJCS then
    // has no authority, while the geographic system and the unit keep theirs.
    YSpatialReference srs;
    ASSERT_EQ(srs.importFromKVT(0, 9001, 4326, 9807, 0, 15, 0.9996, 500000, 0, 0, 0), OGRERR_NONE);
    const OGRSpatialReference& ogr = srs;
    EXPECT_STREQ(ogr.GetAttrValue("PROJCS"), "unnamed");
    EXPECT_STREQ(ogr.GetAttrValue("PROJECTION"), "Transverse_Mercator");
    EXPECT_EQ(Authority(ogr, "PROJCS"), "(none)");
    EXPECT_EQ(Authority(ogr, "GEOGCS"), "4326");
    EXPECT_EQ(Authority(ogr, "PROJCS|UNIT"), "9001");
    EXPECT_DOUBLE_EQ(ogr.GetLinearUnits(), 1.0);
    EXPECT_DOUBLE_EQ(Param(ogr, "central_meridian"), 15);
    EXPECT_DOUBLE_EQ(Param(ogr, "scale_factor"), 0.9996);
    EXPECT_DOUBLE_EQ(Param(ogr, "false_easting"), 500000);
    // No zone was passed in, so it is worked out from the parameters: a central meridian of 15 is
    // the middle of zone 33, which runs from 12 to 18 degrees east.
    EXPECT_EQ(srs.GetUTMZone(), 33);
}

TEST_F(KVTImport, CodedProjectedSystemTakesItsNameAndAuthorityFromTheTables) {
    struct Case {
        int code, unit, geog, method;
        double p[7];
        const char* name;
        double unitInMetres;
    };
    // Elements of `p` that a row leaves out are 0. System 40017 is recorded with unit 9001, so
    // passing 9003 shows that the caller's unit wins, in the authority as well as in the factor of
    // 1200/3937, about 0.3048 metres.
    const Case cases[] = {
        {32633, 9001, 4326, 9807, {0, 15, 0.9996, 500000, 0}, "WGS 84 / UTM zone 33N", 1.0},
        // The maker's own system, known only to the override table; the caller's unit wins.
        {40017,
         9003,
         5000,
         9802,
         {46.5, 3, 44, 49, 700000, 6600000},
         "Maker Datum 5000 / Lambert 40017",
         1200.0 / 3937.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        YSpatialReference srs;
        ASSERT_EQ(srs.importFromKVT(c.code, c.unit, c.geog, c.method, c.p[0], c.p[1], c.p[2],
                                    c.p[3], c.p[4], c.p[5], c.p[6]),
                  OGRERR_NONE);
        const OGRSpatialReference& ogr = srs;
        EXPECT_STREQ(ogr.GetAttrValue("PROJCS"), c.name);
        EXPECT_EQ(Authority(ogr, "PROJCS"), std::to_string(c.code));
        EXPECT_EQ(Authority(ogr, "GEOGCS"), std::to_string(c.geog));
        EXPECT_EQ(Authority(ogr, "PROJCS|UNIT"), std::to_string(c.unit));
        EXPECT_NEAR(ogr.GetLinearUnits(), c.unitInMetres, 1e-12);
    }
}

// Each case breaks one piece and keeps the others valid, so the result can be put down to that
// piece alone. None of them may leave a usable projection behind.
TEST_F(KVTImport, UnresolvedPiecesFailWithUnsupported) {
    struct Case {
        const char* what;
        int code, unit, geog, method;
    };
    const Case cases[] = {
        {"projected code in no table", 999999, 9001, 4326, 9807},
        {"geographic code in no table", 0, 9001, 999999, 9807},
        {"unit in no table", 0, 1234567, 4326, 9807},
        {"method without support", 0, 9001, 4326, 9999},
    };
    kvttest::QuietGdal quiet;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        YSpatialReference srs;
        EXPECT_EQ(srs.importFromKVT(c.code, c.unit, c.geog, c.method, 0, 0, 1, 0, 0, 0, 0),
                  OGRERR_UNSUPPORTED_SRS);
        // GDAL may hold a placeholder projection named "unnamed" in a partial definition.
        const std::string projection =
            Text(static_cast<OGRSpatialReference&>(srs).GetAttrValue("PROJECTION"));
        EXPECT_TRUE(projection == "(none)" || projection == "unnamed") << projection;
    }
}

// The name, the geographic system and the unit are set before the method is looked at, so they
// remain after this failure. A caller must go by the result and not by whether the definition is
// empty.
TEST_F(KVTImport, UnsupportedMethodLeavesTheSystemBuiltSoFar) {
    kvttest::QuietGdal quiet;
    YSpatialReference srs;
    ASSERT_EQ(srs.importFromKVT(0, 9001, 4326, 9999, 0, 0, 0, 0, 0, 0, 0), OGRERR_UNSUPPORTED_SRS);
    const OGRSpatialReference& ogr = srs;
    EXPECT_STREQ(ogr.GetAttrValue("PROJCS"), "unnamed");
    EXPECT_EQ(Authority(ogr, "GEOGCS"), "4326");
    EXPECT_EQ(Authority(ogr, "PROJCS|UNIT"), "9001");
}

TEST_F(KVTImport, MissingTablesAreReportedAndTheDefinitionIsCleared) {
    YSpatialReference srs;
    // The definition is filled first, so that the null root checked below shows it was cleared and
    // not merely never built.
    ASSERT_EQ(ImportGeographic(srs, 4326, 0), OGRERR_NONE);

    // The folder's path is kept because the expected message contains it.
    const std::string folder = KvtResource::UseEmpty();
    struct Reported {
        CPLErr cls = CE_None;
        CPLErrorNum number = CPLE_None;
        std::string message;
    } reported;
    // The handler is a plain C function pointer, so the lambda cannot capture anything; `reported`
    // reaches it as user data instead. If several errors were raised, the last one would be kept.
    CPLPushErrorHandlerEx(
        [](CPLErr cls, CPLErrorNum number, const char* message) {
            auto* out = static_cast<Reported*>(CPLGetErrorHandlerUserData());
            out->cls = cls;
            out->number = number;
            out->message = message;
        },
        &reported);
    const int result = ImportGeographic(srs, 4326, 0);
    // The handler holds a pointer to a local variable and must be removed before that goes out of
    // scope. The handler and the tables are both restored ahead of the checks, and nothing between
    // the switch and here can return early.
    CPLPopErrorHandler();
    KvtResource::Use();

    // Missing tables give a plain failure, distinct from OGRERR_UNSUPPORTED_SRS, which stands for
    // a code that the tables were searched for without success.
    EXPECT_EQ(result, OGRERR_FAILURE);
    EXPECT_EQ(static_cast<OGRSpatialReference&>(srs).GetRoot(), nullptr);
    EXPECT_EQ(reported.cls, CE_Failure);
    EXPECT_EQ(reported.number, CPLE_OpenFailed);
    EXPECT_EQ(reported.message,
              "Unable to open EPSG support file " + folder +
                  "/gcs.csv.\nTry setting the GDAL_DATA environment variable to point to the\n"
                  "directory containing EPSG csv files.");
}

// --- Pieces of a projected system -------------------------------------------------------------

TEST_F(KVTImport, PCSInfoReadsUnitMethodBaseSystemAndItsEllipsoid) {
    // The result here is 1 for found and 0 for not found, the reverse of the OGRErr convention,
    // where 0 is success.
    struct Case {
        int code;
        int result, unit, geog, ellipsoid, method;
    };
    const Case cases[] = {
        {32633, 1, 9001, 4326, 7030, 9807},
        {26783, 1, 9003, 4267, 7008, 9807},
        {40017, 1, 9001, 5000, 7022, 9802},  // override records for both systems
        {999999, 0, -1, -1, -1, -1},         // nothing written
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Starting from -1 shows that an unknown code, 999999, writes nothing at all.
        int unit = -1, geog = -1, ellipsoid = -1, method = -1;
        double params[7] = {-1, -1, -1, -1, -1, -1, -1};
        EXPECT_EQ(CCPlugIns::GetKVTPCSInfo(c.code, &unit, &geog, &ellipsoid, &method, params),
                  c.result);
        EXPECT_EQ(unit, c.unit);
        EXPECT_EQ(geog, c.geog);
        EXPECT_EQ(ellipsoid, c.ellipsoid);
        EXPECT_EQ(method, c.method);
        EXPECT_EQ(params[0], -1) << "the parameter buffer is not written";
    }
}

// Outputs may be null and are then skipped, with the result still 1. The ellipsoid is reached
// through the geographic system, so a caller who wants it must also pass a pointer for the
// geographic code.
TEST_F(KVTImport, PCSInfoWritesOnlyWhatItIsGiven) {
    int unit = -1, ellipsoid = -1;
    EXPECT_EQ(CCPlugIns::Ycc::KVTGetPCSInfo(32633, &unit, nullptr, &ellipsoid, nullptr, nullptr),
              1);
    EXPECT_EQ(unit, 9001);
    EXPECT_EQ(ellipsoid, -1) << "no ellipsoid without the geographic code";
}

// --- The old code set --------------------------------------------------------------------------

TEST_F(KVTImport, OldCodesWithoutSystemEmptyTheDefinition) {
    // Both codes succeed although they leave no definition. The coordinate type is then the only
    // thing that tells them apart: -1 is not georeferenced, 92 is unknown.
    struct Case {
        int projection;
        int type;
    };
    const Case cases[] = {{-1, YSpatialReference::kCoordTypeNotGeoreferenced},
                          {92, YSpatialReference::kCoordTypeUnknown}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.projection);
        YSpatialReference srs;
        // The definition starts out filled, so the null root afterwards proves that the import
        // emptied it.
        ASSERT_EQ(ImportGeographic(srs, 4326, 0), OGRERR_NONE);
        EXPECT_EQ(srs.importFromOldKVT(c.projection, 118, 0, 0, 0), OGRERR_NONE);
        EXPECT_EQ(static_cast<OGRSpatialReference&>(srs).GetRoot(), nullptr);
        EXPECT_EQ(srs.CoordType(), c.type);
    }
}

TEST_F(KVTImport, OldGeographicAndUTMCodesUseTheDatumsSystem) {
    struct Case {
        int projection, datum, zone, hemisphere;
        const char* geog;
        int utmZone, north;
    };
    // Projection 0 is geographic and ignores the zone: the second case passes 7 and still has UTM
    // zone 0. Projection 1 is UTM and takes its zone and hemisphere from the caller, 1 for north
    // and 0 for south.
    const Case cases[] = {
        {0, 118, 0, 0, "4326", 0, 0},   {0, 0, 7, 1, "4201", 0, 0},
        {0, 112, 0, 0, "5000", 0, 0},  // the maker's system of the override table
        {1, 118, 33, 1, "4326", 33, 1}, {1, 118, 33, 0, "4326", 33, 0},
        {1, 81, 17, 1, "4267", 17, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.projection << "/" << c.datum);
        YSpatialReference srs;
        EXPECT_EQ(srs.importFromOldKVT(c.projection, c.datum, c.zone, c.hemisphere, 0),
                  OGRERR_NONE);
        EXPECT_EQ(srs.CoordType(), YSpatialReference::kCoordTypeGeoreferenced);
        EXPECT_EQ(Authority(srs, "GEOGCS"), c.geog);
        int north = -1;
        EXPECT_EQ(srs.GetUTMZone(&north), c.utmZone);
        // Without a zone the hemisphere has no meaning, so it is compared only for the UTM cases.
        if (c.utmZone != 0) {
            EXPECT_EQ(north, c.north);
        }
    }
}

TEST_F(KVTImport, OldCodesThatTheTablesDoNotResolve) {
    struct Case {
        int projection, datum, unit;
        int type;  // expected, from a start of kCoordTypeNotGeoreferenced
    };
    // The start value differs from both Unknown and Georeferenced, so a type that was kept can be
    // told from one that was set. Geographic and UTM codes with an unresolved datum keep it; the
    // table projections set it to Unknown, whether the projection or the datum is at fault.
    const int start = YSpatialReference::kCoordTypeNotGeoreferenced;
    const Case cases[] = {
        {0, 106, 0, start},  // datum without a system: type kept
        {0, 127, 0, start},  // datum beyond the table
        {1, 121, 0, start},
        {360, 0, 9001, YSpatialReference::kCoordTypeUnknown},   // projection mapped to 0
        {416, 0, 9001, YSpatialReference::kCoordTypeUnknown},   // projection beyond the table
        {91, 106, 9001, YSpatialReference::kCoordTypeUnknown},  // coded projection, no datum
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.projection << "/" << c.datum);
        YSpatialReference srs;
        srs.SetCoordType(start);
        EXPECT_EQ(srs.importFromOldKVT(c.projection, c.datum, 0, 0, c.unit),
                  OGRERR_UNSUPPORTED_SRS);
        EXPECT_EQ(srs.CoordType(), c.type);
    }
}

// The projection parameters come from the coded system, while datum and unit come from the caller.
// PROJCS keeps the authority of the coded system even where the datum differs from its base, as
// with 27700 on 4326.
TEST_F(KVTImport, OldTableCodesTakeTheSystemsParametersWithTheCallersDatumAndUnit) {
    struct Case {
        int projection, datum, unit;
        const char* pcs;
        const char* geog;
        double latitude, meridian, scale, easting, northing;
    };
    const Case cases[] = {
        // British National Grid on its own OSGB36.
        {91, 89, 9001, "27700", "4277", 49, -2, 0.9996012717, 400000, -100000},
        // The datum of the old set wins over the system's own base.
        {91, 118, 9001, "27700", "4326", 49, -2, 0.9996012717, 400000, -100000},
        // NAD27 / Alabama East, defined in US survey feet: its false easting of 500000 US feet
        // stays where it is in either unit of the caller (parameters read back in metres).
        {93, 81, 9003, "26729", "4267", 30.5, -85.5 - 1.0 / 3, 0.99996, 500000 * 1200.0 / 3937.0,
         0},
        {93, 81, 9001, "26729", "4267", 30.5, -85.5 - 1.0 / 3, 0.99996, 500000 * 1200.0 / 3937.0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.projection << "/" << c.datum << "/" << c.unit);
        YSpatialReference srs;
        ASSERT_EQ(srs.importFromOldKVT(c.projection, c.datum, 0, 0, c.unit), OGRERR_NONE);
        EXPECT_EQ(srs.CoordType(), YSpatialReference::kCoordTypeGeoreferenced);
        const OGRSpatialReference& ogr = srs;
        EXPECT_EQ(Authority(ogr, "PROJCS"), c.pcs);
        EXPECT_EQ(Authority(ogr, "GEOGCS"), c.geog);
        EXPECT_EQ(Authority(ogr, "PROJCS|UNIT"), std::to_string(c.unit));
        EXPECT_NEAR(Param(ogr, "latitude_of_origin"), c.latitude, 1e-9);
        EXPECT_NEAR(Param(ogr, "central_meridian"), c.meridian, 1e-9);
        EXPECT_NEAR(Param(ogr, "scale_factor"), c.scale, 1e-12);
        // Read back in metres, the false easting of Alabama East is 500000 * 1200 / 3937, about
        // 152400.305, for both units. Were the number 500000 carried over unscaled into a
        // definition in metres, the grid would shift by some 350 km.
        EXPECT_NEAR(Param(ogr, "false_easting"), c.easting, 1e-6);
        EXPECT_NEAR(Param(ogr, "false_northing"), c.northing, 1e-6);
    }
}

// The parameters expected here are those the test of coded systems passes to importFromKVT by hand
// for 40017; this time they have to be read from the tables.
TEST_F(KVTImport, OldTableCodeOfTheMakersOwnProjectedSystem) {
    YSpatialReference srs;
    // KVT 16 is the maker's system 40017, KVT datum 112 its geographic system 5000.
    ASSERT_EQ(srs.importFromOldKVT(16, 112, 0, 0, 9001), OGRERR_NONE);
    const OGRSpatialReference& ogr = srs;
    EXPECT_EQ(Authority(ogr, "PROJCS"), "40017");
    EXPECT_EQ(Authority(ogr, "GEOGCS"), "5000");
    EXPECT_STREQ(ogr.GetAttrValue("PROJECTION"), "Lambert_Conformal_Conic_2SP");
    EXPECT_NEAR(Param(ogr, "latitude_of_origin"), 46.5, 1e-9);  // 46.3 in D.MMSS
    EXPECT_NEAR(Param(ogr, "central_meridian"), 3, 1e-9);
    EXPECT_NEAR(Param(ogr, "standard_parallel_1"), 44, 1e-9);
    EXPECT_NEAR(Param(ogr, "standard_parallel_2"), 49, 1e-9);
    EXPECT_NEAR(Param(ogr, "false_easting"), 700000, 1e-6);
    EXPECT_NEAR(Param(ogr, "false_northing"), 6600000, 1e-6);
}

namespace {

// The first KVT datum code of the EPSG geographic system, or -1.
int KvtDatumOf(int geogCode) {
    // The scan goes upwards, so a geographic system shared by several datums yields the lowest:
    // 4205 gives 1 and not 3. The last datum in the table is 126.
    for (int datum = 0; datum <= 126; ++datum)
        if (CCPlugIns::Ycc::KVTDatumToEpsg(datum) == geogCode)
            return datum;
    return -1;
}

// Where the definition's own parameters put (lon, lat) of its geographic system, in its linear
// unit. The definition goes through its PROJ.4 text, so that PROJ computes with what it says
// and does not look its authority codes up.
bool Project(const OGRSpatialReference& srs, double lon, double lat, double& x, double& y) {
    // The pointer starts as null so that it can be freed even if the export fails without setting
    // it.
    char* proj4 = nullptr;
    const OGRErr exported = srs.exportToProj4(&proj4);
    OGRSpatialReference projected;
    // A failed export is carried over as the import's result, so the text is parsed only when
    // there is one. It is freed before the return below, which covers both outcomes.
    const OGRErr imported = exported == OGRERR_NONE ? projected.importFromProj4(proj4) : exported;
    CPLFree(proj4);
    if (imported != OGRERR_NONE)
        return false;
    // Both ends are set to take x first, so longitude goes in as x and easting comes out as x
    // whatever axis order the definitions would otherwise ask for.
    projected.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    // The clone is a new object owned by this function; it is released at the end, after the
    // transformation that was created from it.
    OGRSpatialReference* geographic = projected.CloneGeogCS();
    geographic->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    OGRCoordinateTransformation* transformation =
        OGRCreateCoordinateTransformation(geographic, &projected);
    // Transform works in place, so the outputs first carry the input position. After a failure
    // they hold no usable result, and the caller must check the return value.
    x = lon;
    y = lat;
    // A transformation that could not be created is null and counts as a failure; the clean-up
    // below still runs.
    const bool done = transformation && transformation->Transform(1, &x, &y);
    OGRCoordinateTransformation::DestroyCT(transformation);
    geographic->Release();
    return done;
}

}  // namespace

// The old codes of systems defined in US survey feet, imported in that unit, place every point
// where PROJ's definition of their EPSG system does.
TEST_F(KVTImport, OldCodesInUSFeetPlacePointsWhereTheirEPSGSystemsDo) {
    constexpr int kUSSurveyFoot = 9003;
    // The coordinates compared are in US survey feet, so one centimetre is 0.01 * 3937 / 1200,
    // about 0.0328 feet.
    constexpr double kCentimetreInUSFeet = 0.01 * 3937.0 / 1200.0;
    constexpr int kNAD27 = 4267;
    constexpr int kNAD27Michigan = 4268;
    kvttest::QuietGdal quiet;
    // Counting the systems compared keeps the test from passing on an empty loop, should the
    // tables stop resolving codes or units.
    int feetCodes = 0;
    // Codes 0 and 1 are geographic and UTM and have no fixed system, and 416 lies beyond the
    // table.
    for (int projection = 2; projection <= 415; ++projection) {
        const int pcsCode = CCPlugIns::Ycc::KVTProjToEpsg(projection, 0, 0);
        int unit = 0, geogCode = 0;
        // Codes that map to no system, that have no record or that use another unit are passed
        // over. The order matters: `unit` is meaningful only once GetKVTPCSInfo has succeeded.
        if (pcsCode == 0 ||
            !CCPlugIns::GetKVTPCSInfo(pcsCode, &unit, &geogCode, nullptr, nullptr, nullptr) ||
            unit != kUSSurveyFoot)
            continue;
        ++feetCodes;
        SCOPED_TRACE(testing::Message() << "KVT " << projection << ", EPSG " << pcsCode);

        // The driver's import of the EPSG code is PROJ's definition of exactly that system
        // (GDAL alone would replace the deprecated ones by their successors).
        YSpatialReference epsg;
        ASSERT_EQ(epsg.importFromEPSG(pcsCode), OGRERR_NONE);
        // Makes sure that the reference is the very system asked for; a substituted successor
        // would make the comparison meaningless.
        ASSERT_EQ(Authority(epsg, "PROJCS"), std::to_string(pcsCode));
        double west = 0, south = 0, east = 0, north = 0;
        ASSERT_TRUE(epsg.GetAreaOfUse(&west, &south, &east, &north, nullptr));
        // Six Michigan systems lie on NAD27 Michigan, which no KVT datum stands for: they are
        // imported on NAD27 and compared with their EPSG system moved onto it.
        const int datum = KvtDatumOf(geogCode);
        YSpatialReference kvt;
        ASSERT_EQ(kvt.importFromOldKVT(projection, datum >= 0 ? datum : KvtDatumOf(kNAD27), 0, 0,
                                       kUSSurveyFoot),
                  OGRERR_NONE);
        // Any other geographic system without a KVT datum would be a surprise, so the exception is
        // limited to NAD27 Michigan. Replacing the base of `epsg` leaves only the projections to
        // compare. The area of use was read before this change.
        if (datum < 0) {
            ASSERT_EQ(geogCode, kNAD27Michigan);
            ASSERT_EQ(epsg.OGRSpatialReference::CopyGeogCSFrom(&kvt), OGRERR_NONE);
        }

        // The centre and two opposite corners of the area of use: an error in scale or in a
        // parallel may vanish near the centre but grows towards the edges.
        const double points[][2] = {
            {(west + east) / 2, (south + north) / 2}, {west, south}, {east, north}};
        for (const auto& point : points) {
            double ex = 0, ey = 0, kx = 0, ky = 0;
            // Both definitions get the same longitude and latitude and answer in feet, so the
            // results can be compared directly. A failed projection ends the test before unset
            // coordinates could be compared.
            ASSERT_TRUE(Project(epsg, point[0], point[1], ex, ey));
            ASSERT_TRUE(Project(kvt, point[0], point[1], kx, ky));
            EXPECT_NEAR(kx, ex, kCentimetreInUSFeet) << point[0] << ", " << point[1];
            EXPECT_NEAR(ky, ey, kCentimetreInUSFeet) << point[0] << ", " << point[1];
        }
    }
    // KVT 93 to 217: the NAD27 state planes and the Alaska zones.
    EXPECT_EQ(feetCodes, 125);
}
