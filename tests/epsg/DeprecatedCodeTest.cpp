// Deprecated EPSG codes import as the code asked for, not as their successors, and GDAL's
// configuration is as it was after the import.

#include <string>

#include <cpl_conv.h>
#include <gtest/gtest.h>
#include <ogr_spatialref.h>

#include "EpsgTestSupport.h"
#include "driver/sref/YSpatialReference.h"

using CCPlugIns::YSpatialReference;

namespace {

constexpr const char kNonDeprecatedOption[] = "OSR_USE_NON_DEPRECATED";

std::string Text(const char* text) { return text ? text : "(none)"; }

class DeprecatedCode : public ::testing::Test {
protected:
    void SetUp() override { epsgtest::UseResourceFolder(YRD_TEST_RESOURCE_DIR); }
};

struct DeprecatedCase {
    int code;
    const char* key;  // the node that carries the code
    int successor;    // what GDAL alone makes of it
};

// Both marked deprecated in the tables: NAD83(CSRS98) / UTM zone 19N (GDAL alone gives 2960)
// and Samboja (4613).
const DeprecatedCase kCases[] = {{2037, "PROJCS", 2960}, {4125, "GEOGCS", 4613}};

}  // namespace

TEST_F(DeprecatedCode, ImportsAsTheCodeAskedFor) {
    for (const DeprecatedCase& c : kCases) {
        SCOPED_TRACE(c.code);
        OGRSpatialReference gdal;
        ASSERT_EQ(gdal.importFromEPSG(c.code), OGRERR_NONE);
        ASSERT_EQ(Text(gdal.GetAuthorityCode(c.key)), std::to_string(c.successor))
            << "GDAL no longer replaces the code; this test shows nothing";

        YSpatialReference epsg, epsgA;
        ASSERT_EQ(epsg.importFromEPSG(c.code), OGRERR_NONE);
        ASSERT_EQ(epsgA.importFromEPSGA(c.code), OGRERR_NONE);
        int code = 0;
        for (YSpatialReference* srs : {&epsg, &epsgA}) {
            const OGRSpatialReference& ogr = *srs;
            EXPECT_EQ(Text(ogr.GetAuthorityCode(c.key)), std::to_string(c.code));
            EXPECT_EQ(srs->GetRefSysCode(&code), OGRERR_NONE);
            EXPECT_EQ(code, c.code);
        }
    }
}

TEST_F(DeprecatedCode, ProjectionNameShowsTheTablesMark) {
    YSpatialReference srs;
    ASSERT_EQ(srs.importFromEPSG(2037), OGRERR_NONE);
    const std::string name = srs.GetProjectionName().c_str();
    EXPECT_EQ(name.rfind("NAD83(CSRS98) / UTM zone 19N", 0), 0u) << name;
    EXPECT_EQ(name.substr(name.size() - 12), "(DEPRECATED)") << name;
}

TEST_F(DeprecatedCode, ConfigurationIsAsItWasAfterTheImport) {
    YSpatialReference srs;
    ASSERT_EQ(srs.importFromEPSG(2037), OGRERR_NONE);
    EXPECT_EQ(CPLGetConfigOption(kNonDeprecatedOption, nullptr), nullptr)
        << "the option outlived the import";

    // A caller that asks this thread for successors gets its setting back, and the driver's
    // import still keeps the code.
    CPLSetThreadLocalConfigOption(kNonDeprecatedOption, "YES");
    EXPECT_EQ(srs.importFromEPSG(2037), OGRERR_NONE);
    EXPECT_EQ(Text(srs.OGRSpatialReference::GetAuthorityCode("PROJCS")), "2037");
    EXPECT_EQ(Text(CPLGetThreadLocalConfigOption(kNonDeprecatedOption, nullptr)), "YES");
    CPLSetThreadLocalConfigOption(kNonDeprecatedOption, nullptr);
}
