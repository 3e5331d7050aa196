// Projection, datum and unit names, unit codes and sameness of the driver's spatial reference.

#include <cstdio>
#include <string>
#include <vector>

#include <cpl_conv.h>
#include <gtest/gtest.h>

#include "driver/sref/YSpatialReference.h"
#include "tests/names/NamesTestSupport.h"

namespace {

using CCPlugIns::YSpatialReference;
using namestest::Define;
using namestest::ResourceFolder;

// Definitions GDAL builds without any EPSG authority.
const char* const kProjectedWithoutAuthorities =
    "PROJCS[\"Local TM\",GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\","
    "SPHEROID[\"WGS 84\",6378137,298.257223563]],PRIMEM[\"Greenwich\",0],"
    "UNIT[\"degree\",0.0174532925199433]],PROJECTION[\"Transverse_Mercator\"],"
    "PARAMETER[\"latitude_of_origin\",0],PARAMETER[\"central_meridian\",15],"
    "PARAMETER[\"scale_factor\",0.9996],PARAMETER[\"false_easting\",500000],"
    "PARAMETER[\"false_northing\",0],UNIT[\"metre\",1]]";
// The degree has no code here, yet the unit cases below expect 9122 for it, the same as for the
// coded form.
const char* const kGeographicWithoutUnitAuthority =
    "GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,298.257223563]],"
    "PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433]]";
// Differs from the definition above only by the unit's authority, so comparing the two tests the
// unit lookup alone.
const char* const kGeographicWithUnitAuthority =
    "GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,298.257223563]],"
    "PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433,AUTHORITY[\"EPSG\",\"9122\"]]]";
// An angular unit other than the degree, to show that the unit is really read and not assumed.
const char* const kGeographicInRadians =
    "GEOGCS[\"WGS 84 radians\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,298.257223563]],"
    "PRIMEM[\"Greenwich\",0],UNIT[\"radian\",1,AUTHORITY[\"EPSG\",\"9101\"]]]";
// The factor is that of a degree but the code is 9999. The code wins: the lookup fails and gives
// an empty name and -1, with no fallback to the factor.
const char* const kGeographicWithUnknownUnitCode =
    "GEOGCS[\"WGS 84 odd unit\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,298.257223563]],"
    "PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433,AUTHORITY[\"EPSG\",\"9999\"]]]";
// The name "unnamed" counts as no name, so the datum name has to come from the DATUM node, here
// Maker_Datum.
const char* const kUnnamedGeographic =
    "GEOGCS[\"unnamed\",DATUM[\"Maker_Datum\",SPHEROID[\"WGS 84\",6378137,298.257223563]],"
    "PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433]]";
// The same fallback one level deeper: the unnamed geographic system sits inside a projected one
// that has a name of its own.
const char* const kProjectedOnUnnamedGeographic =
    "PROJCS[\"Maker TM\",GEOGCS[\"unnamed\",DATUM[\"Maker_Datum\","
    "SPHEROID[\"WGS 84\",6378137,298.257223563]],PRIMEM[\"Greenwich\",0],"
    "UNIT[\"degree\",0.0174532925199433]],PROJECTION[\"Transverse_Mercator\"],"
    "PARAMETER[\"central_meridian\",15],UNIT[\"metre\",1]]";

// GoogleTest builds a new fixture for each test, so each one starts with its own resource folder
// in place and no test sees another's tables.
class DescriptiveNames : public ::testing::Test {
protected:
    ResourceFolder m_resource;
};

struct CoordTypeCase {
    int coordType;
    const char* name;
};

// For these three types the projection and datum names are fixed texts, and the definition is not
// consulted. Running each type with a projected and a geographic system shows that the definition
// makes no difference.
TEST_F(DescriptiveNames, CoordinateTypeDecidesBeforeTheDefinition) {
    const CoordTypeCase cases[] = {
        {YSpatialReference::kCoordTypeNotSet, ""},
        {YSpatialReference::kCoordTypeNotGeoreferenced, "Not Georeferenced"},
        {YSpatialReference::kCoordTypeUnknown, "Unknown"},
    };
    for (const CoordTypeCase& c : cases) {
        for (const char* definition : {"EPSG:32633", "EPSG:4326"}) {
            SCOPED_TRACE(std::to_string(c.coordType) + " " + definition);
            YSpatialReference srs;
            Define(srs, definition);
            // Set after the definition, so that the type under test is the one in force.
            srs.SetCoordType(c.coordType);
            EXPECT_STREQ(srs.GetProjectionName(), c.name);
            EXPECT_STREQ(srs.GetDatumName(), c.name);
        }
    }
    // The unit name looks at the definition only.
    YSpatialReference fresh;
    // With no definition there is no unit: an empty name and the code -1.
    EXPECT_STREQ(fresh.GetUnitName(), "");
    EXPECT_EQ(fresh.GetUnitCode(), -1);
    Define(fresh, "EPSG:32633");
    // This type empties the projection and datum names in the loop above, but the unit is still
    // metre with code 9001.
    fresh.SetCoordType(YSpatialReference::kCoordTypeNotSet);
    EXPECT_STREQ(fresh.GetUnitName(), "metre");
    EXPECT_EQ(fresh.GetUnitCode(), 9001);
}

struct NameCase {
    const char* definition;
    const char* projection;
    const char* datum;
};

// A projected system gives its own name and a geographic one a fixed text. The datum name is first
// the name of the geographic system, so EPSG:32633 gives "WGS 84" and not "WGS_1984"; the DATUM
// node is used when that name is missing or "unnamed".
TEST_F(DescriptiveNames, NamesOfGeoreferencedDefinitions) {
    namestest::QuietGdal quiet;  // GDAL grumbles about the local system it still imports
    const NameCase cases[] = {
        {"EPSG:4326", "Geographic Lat/Lon", "WGS 84"},
        {"EPSG:32633", "WGS 84 / UTM zone 33N", "WGS 84"},
        {"EPSG:4978", "[NONE]", "WGS_1984"},  // geocentric: no GEOGCS, the DATUM names it
        {kUnnamedGeographic, "Geographic Lat/Lon", "Maker_Datum"},
        {kProjectedOnUnnamedGeographic, "Maker TM", "Maker_Datum"},
        {"LOCAL_CS[\"Site grid\",UNIT[\"metre\",1]]", "Site grid", ""},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.definition);
        YSpatialReference srs;
        Define(srs, c.definition);
        EXPECT_STREQ(srs.GetProjectionName(), c.projection);
        EXPECT_STREQ(srs.GetDatumName(), c.datum);
    }
}

TEST_F(DescriptiveNames, CodesTheMainTableFlagsAsDeprecatedAreMarked) {
    // GDAL replaces a deprecated code by its successor unless told otherwise.
    CPLSetThreadLocalConfigOption("OSR_USE_NON_DEPRECATED", "NO");
    YSpatialReference srs;
    Define(srs, "EPSG:2037");
    // A null value unsets the option for this thread, so later tests import with GDAL's default
    // again. The name checked below comes from the definition already imported.
    CPLSetThreadLocalConfigOption("OSR_USE_NON_DEPRECATED", nullptr);
    // GDAL's own name of a deprecated system already says so; the mark follows it.
    EXPECT_STREQ(srs.GetProjectionName(), "NAD83(CSRS98) / UTM zone 19N (deprecated)(DEPRECATED)");
}

// The answer "[NONE]" differs from the empty text of an object whose type is not set, so clearing
// removes the definition without putting the type back to not set.
TEST_F(DescriptiveNames, ClearedGeoreferencedObjectHasNoNames) {
    YSpatialReference srs;
    Define(srs, "EPSG:32633");
    srs.Clear();
    EXPECT_STREQ(srs.GetProjectionName(), "[NONE]");
    EXPECT_STREQ(srs.GetDatumName(), "");
}

TEST_F(DescriptiveNames, UnnamedGeographicSystemWithoutDatumHasNoDatumName) {
    namestest::QuietGdal quiet;  // GDAL cannot make a system of the bare tree
    YSpatialReference srs;
    // The tree is built by hand to get a GEOGCS with a name node and nothing else. Parent and
    // spatial reference take over the nodes, so the test deletes none of them.
    auto* root = new OGR_SRSNode("GEOGCS");
    root->AddChild(new OGR_SRSNode("unnamed"));
    srs.SetRoot(root);
    // Without this type the lookup could stop at the coordinate type and never reach the tree.
    srs.SetCoordType(YSpatialReference::kCoordTypeGeoreferenced);
    // Makes sure the empty name below comes from the missing datum and not from a missing GEOGCS.
    ASSERT_NE(srs.GetAttrNode("GEOGCS"), nullptr);
    EXPECT_STREQ(srs.GetDatumName(), "");
}

struct UnitCase {
    const char* definition;
    const char* name;
    int code;
};

// The kind of system picks the source. Projected systems look their unit code up, so 9001 gives
// "metre" and 9003 "US survey foot"; without a code the answer is "meter" and -1. Geographic
// systems use the angular names, and a degree without a code still gets 9122. Geocentric and local
// systems have no unit here, even when the definition names one.
TEST_F(DescriptiveNames, UnitNamesAndCodes) {
    const UnitCase cases[] = {
        {"EPSG:4326", "Degree", 9122},  // the angular table's name, not the EPSG one
        {"EPSG:32633", "metre", 9001},
        {"EPSG:2227", "US survey foot", 9003},
        {kProjectedWithoutAuthorities, "meter", -1},  // the fallback is not an EPSG name
        {kGeographicWithoutUnitAuthority, "Degree", 9122},
        {kGeographicInRadians, "Radian", 9101},
        {kGeographicWithUnknownUnitCode, "", -1},
        {"EPSG:4978", "", -1},
        {"LOCAL_CS[\"Site grid\",UNIT[\"metre\",1]]", "", -1},
    };
    for (const UnitCase& c : cases) {
        SCOPED_TRACE(c.definition);
        YSpatialReference srs;
        Define(srs, c.definition);
        EXPECT_STREQ(srs.GetUnitName(), c.name);
        EXPECT_EQ(srs.GetUnitCode(), c.code);
    }
}

// Override rows flag some codes: pcs 32633 deprecated, 32634 customized; the datum codes 6326
// deprecated and 6267 customized (the datum flag is looked up by the datum's own code).
class MarkedNames : public ::testing::Test {
protected:
    ResourceFolder m_resource{"marked"};
};

// The two marks are looked up independently. EPSG:32634 is customized by its own code while its
// datum 6326 is deprecated, so one object shows both marks. A geographic system has its fixed
// projection text left unmarked. The last case has no codes to look up and stays unmarked,
// although its datum is also WGS 84.
TEST_F(MarkedNames, OverrideRowsMarkProjectionsAndDatums) {
    const NameCase cases[] = {
        {"EPSG:32633", "WGS 84 / UTM zone 33N(DEPRECATED)", "WGS 84(DEPRECATED)"},
        {"EPSG:32634", "WGS 84 / UTM zone 34N(CUSTOMIZED)", "WGS 84(DEPRECATED)"},
        {"EPSG:32635", "WGS 84 / UTM zone 35N", "WGS 84(DEPRECATED)"},
        {"EPSG:4326", "Geographic Lat/Lon", "WGS 84(DEPRECATED)"},
        {"EPSG:4267", "Geographic Lat/Lon", "NAD27(CUSTOMIZED)"},
        {"EPSG:26717", "NAD27 / UTM zone 17N", "NAD27(CUSTOMIZED)"},
        {kProjectedWithoutAuthorities, "Local TM", "WGS 84"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.definition);
        YSpatialReference srs;
        Define(srs, c.definition);
        EXPECT_STREQ(srs.GetProjectionName(), c.projection);
        EXPECT_STREQ(srs.GetDatumName(), c.datum);
    }
}

// Tables edited behind the driver's back, as another program edits them, are seen once the
// driver's bound has passed.
TEST(NameCaches, AnEditedTableIsSeenWithinTheBound) {
    // A folder of its own, since this test rewrites, replaces and removes tables in it.
    ResourceFolder resource;
    YSpatialReference srs;
    // Defined once and not again: each later change of the name comes from the tables and not from
    // a new import.
    Define(srs, "EPSG:32633");
    // This first call reads the tables before any edit, so the later checks cannot pass merely
    // because nothing had been read yet.
    ASSERT_STREQ(srs.GetProjectionName(), "WGS 84 / UTM zone 33N");

    const std::string header = namestest::ReadFile(resource.File("pcs.override.csv"));
    // The percent sign stands where the flag goes and must be the only one in the row, because
    // only the first is replaced.
    const std::string row =
        "32633,WGS 84 / UTM zone 33N,9001,4326,16033,9807,1,%,8801,0,9102,"
        "8802,15,9102,8805,0.9996,9201,8806,500000,9001,8807,0,9001,,,,,,\n";
    // Starts from a new copy of the row each time, so the placeholder is there for each flag.
    auto withFlag = [&](const char* flag) {
        std::string text = row;
        text.replace(text.find('%'), 1, flag);
        return header + text;
    };
    // Rewritten in place, one after the other. (The sizes differ: where notifications are not
    // available, files are told apart by their stat identity.)
    namestest::RewriteFile(resource.File("pcs.override.csv"), withFlag("1"));
    // Until the bound has passed the driver may still answer from the tables it read before, so
    // each edit is followed by this wait.
    testsupport::WaitUntilEditsShow();
    EXPECT_STREQ(srs.GetProjectionName(), "WGS 84 / UTM zone 33N(DEPRECATED)");
    // The flags count as numbers: "02" marks as 2 does and "000" as 0 does. Written as "1", "02"
    // and "000" they make the file one byte longer each time.
    namestest::RewriteFile(resource.File("pcs.override.csv"), withFlag("02"));
    testsupport::WaitUntilEditsShow();
    EXPECT_STREQ(srs.GetProjectionName(), "WGS 84 / UTM zone 33N(CUSTOMIZED)");
    namestest::RewriteFile(resource.File("pcs.override.csv"), withFlag("000"));
    testsupport::WaitUntilEditsShow();
    EXPECT_STREQ(srs.GetProjectionName(), "WGS 84 / UTM zone 33N");
    // Replaced by a renamed file, as editors save.
    const std::string replacement = resource.File("pcs.override.csv.new");
    // The new text is completed under another name first; the rename then puts a different file at
    // the watched path in one step.
    namestest::RewriteFile(replacement, withFlag("1"));
    ASSERT_EQ(std::rename(replacement.c_str(), resource.File("pcs.override.csv").c_str()), 0);
    testsupport::WaitUntilEditsShow();
    EXPECT_STREQ(srs.GetProjectionName(), "WGS 84 / UTM zone 33N(DEPRECATED)");
    // Removed, then created again.
    ASSERT_EQ(std::remove(resource.File("pcs.override.csv").c_str()), 0);
    testsupport::WaitUntilEditsShow();
    // A missing override table is no error: the main table answers alone, without a mark.
    EXPECT_STREQ(srs.GetProjectionName(), "WGS 84 / UTM zone 33N");
    // The path must still be watched after its file was gone, or the new file would go unnoticed.
    namestest::RewriteFile(resource.File("pcs.override.csv"), withFlag("2"));
    testsupport::WaitUntilEditsShow();
    EXPECT_STREQ(srs.GetProjectionName(), "WGS 84 / UTM zone 33N(CUSTOMIZED)");

    const std::string units = namestest::ReadFile(resource.File("unit_of_measure.csv"));
    std::string renamed = units;
    // The leading line break ties the match to the start of a row, so a longer code ending in 9001
    // or a reference in another column is not hit.
    const std::string metre = "\n9001,metre,";
    // If the row were not found, the replace below would throw instead of failing with a clear
    // message.
    ASSERT_NE(renamed.find(metre), std::string::npos);
    // Both names have five letters, so the file keeps its size and the edit has to be noticed by
    // something else.
    renamed.replace(renamed.find(metre), metre.size(), "\n9001,metrx,");
    namestest::RewriteFile(resource.File("unit_of_measure.csv"), renamed);
    testsupport::WaitUntilEditsShow();
    // The definition still says metre. The new name shows that the text comes from the table, by
    // the code 9001, which itself is unchanged.
    EXPECT_STREQ(srs.GetUnitName(), "metrx");
    EXPECT_EQ(srs.GetUnitCode(), 9001);
}

// Changing the folder needs no wait, unlike editing a table: the very next call must use the new
// folder's tables.
TEST(NameCaches, AnotherResourceFolderIsSeenByTheNextCall) {
    YSpatialReference srs;
    Define(srs, "EPSG:32633");
    {
        // Lives only in this block, so the marked folder is gone before the plain one is made.
        ResourceFolder marked("marked");
        EXPECT_STREQ(srs.GetProjectionName(), "WGS 84 / UTM zone 33N(DEPRECATED)");
    }
    ResourceFolder plain;
    EXPECT_STREQ(srs.GetProjectionName(), "WGS 84 / UTM zone 33N");
}

struct SamenessCase {
    const char* a;
    int typeA;
    const char* b;
    int typeB;
    int same;
};

// Two objects are the same only if GDAL finds them so and their coordinate types and unit names
// agree as well. The second case differs in type alone, the third in the definition, the fourth in
// "metre" against "meter".
TEST_F(DescriptiveNames, SamenessAlsoComparesCoordinateTypesAndUnitNames) {
    const int kGeo = YSpatialReference::kCoordTypeGeoreferenced;
    const int kNotGeo = YSpatialReference::kCoordTypeNotGeoreferenced;
    const SamenessCase cases[] = {
        {"EPSG:32633", kGeo, "EPSG:32633", kGeo, 1},
        {"EPSG:32633", kGeo, "EPSG:32633", kNotGeo, 0},
        {"EPSG:32633", kGeo, "EPSG:32634", kGeo, 0},
        // GDAL finds them the same; the coded unit is "metre", the uncoded one "meter".
        {"EPSG:32633", kGeo, kProjectedWithoutAuthorities, kGeo, 0},
        // Coded and uncoded degrees are both "Degree".
        {kGeographicWithUnitAuthority, kGeo, kGeographicWithoutUnitAuthority, kGeo, 1},
    };
    for (const SamenessCase& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        YSpatialReference a, b;
        Define(a, c.a);
        Define(b, c.b);
        a.SetCoordType(c.typeA);
        b.SetCoordType(c.typeB);
        // Asked both ways round, since the answer must not depend on which object is asked.
        EXPECT_EQ(a.IsSame(&b), c.same);
        EXPECT_EQ(b.IsSame(&a), c.same);
    }
    // The unit names alone make the difference in the fourth case.
    YSpatialReference coded, uncoded;
    Define(coded, "EPSG:32633");
    Define(uncoded, kProjectedWithoutAuthorities);
    // IsSame is not virtual in GDAL, so calling it through the base class reference runs GDAL's
    // own comparison without the driver's additions.
    const OGRSpatialReference& gdalCoded = coded;
    EXPECT_GT(gdalCoded.IsSame(&uncoded), 0);

    // The cast picks the overload for the driver's own type; a null argument is answered with 0,
    // not the same.
    EXPECT_EQ(coded.IsSame(static_cast<const YSpatialReference*>(nullptr)), 0);
}

}  // namespace
