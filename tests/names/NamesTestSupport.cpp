#include "tests/names/NamesTestSupport.h"

#include <cpl_error.h>
#include <gtest/gtest.h>

#include <vector>

namespace namestest {

namespace {

std::vector<std::string> TablesWith(const std::string& fixture) {
    std::vector<std::string> sources = {YRD_TEST_RESOURCE_DIR};
    if (!fixture.empty())
        sources.push_back(testsupport::TestDataPath("names/" + fixture));
    return sources;
}

}  // namespace

ResourceFolder::ResourceFolder(const std::string& fixture)
    : testsupport::ResourceFolder("yrd-names", TablesWith(fixture)) {}

void RewriteFile(const std::string& path, const std::string& text) {
    testsupport::WriteFile(path, text);
}

void Define(CCPlugIns::YSpatialReference& srs, const char* definition) {
    OGRSpatialReference& gdal = srs;
    ASSERT_EQ(gdal.SetFromUserInput(definition), OGRERR_NONE) << definition;
    srs.SetCoordType(CCPlugIns::YSpatialReference::kCoordTypeGeoreferenced);
}

}  // namespace namestest

namespace {

// The first driver object of the process loads the driver handle, which hands the SDK's own
// resource folder to the driver. Doing that before any test keeps a test's folder in place.
// GDAL's reports of the failures the tests provoke are silenced process-wide: a handler pushed
// for one thread is dropped whenever the last driver object releases GDAL's per-thread data.
class DriverHandleLoaded : public ::testing::Environment {
public:
    void SetUp() override {
        CPLSetErrorHandler(CPLQuietErrorHandler);
        CCPlugIns::YSpatialReference first;
    }
};

[[maybe_unused]] ::testing::Environment* const kDriverHandleLoaded =
    ::testing::AddGlobalTestEnvironment(new DriverHandleLoaded);

}  // namespace
