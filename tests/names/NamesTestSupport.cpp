#include "tests/names/NamesTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <cpl_error.h>
#include <gtest/gtest.h>

#include "driver/Ycc.h"
#include "facade/YRDccEntryPoints.h"

YRD_CC_DECLARE_ENTRY_POINTS()

namespace namestest {

namespace fs = std::filesystem;

namespace {

std::string FixtureFolder(const std::string& name)
{
    const char* data = std::getenv("YRD_TEST_DATA");
    return std::string(data != nullptr ? data : "tests/data") + "/names/" + name;
}

void CopyFiles(const fs::path& from, const fs::path& to)
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(from, error)) {
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), to / entry.path().filename(),
                          fs::copy_options::overwrite_existing, error);
        if (error)
            break;
    }
    if (error)
        ADD_FAILURE() << "copying " << from << ": " << error.message();
}

}  // namespace

ResourceFolder::ResourceFolder(const std::string& fixture)
{
    std::string pattern = (fs::temp_directory_path() / "yrd-names-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "no temporary folder";
        return;
    }
    m_path = pattern;
    CopyFiles(YRD_TEST_RESOURCE_DIR, m_path);
    if (!fixture.empty())
        CopyFiles(FixtureFolder(fixture), m_path);
    UseResourceFolder(m_path);
}

ResourceFolder::~ResourceFolder()
{
    CCPlugIns::Ycc::CleanupCoord();
    std::error_code ignored;
    if (!m_path.empty())
        fs::remove_all(m_path, ignored);
}

void UseResourceFolder(const std::string& folder)
{
    ASSERT_TRUE(eYRDccHandleInitialize(YString(folder.c_str()), nullptr));
    CCPlugIns::Ycc::CleanupCoord();
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void RewriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

void AppendToFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::app) << text;
}

void Define(CCPlugIns::YSpatialReference& srs, const char* definition)
{
    OGRSpatialReference& gdal = srs;
    ASSERT_EQ(gdal.SetFromUserInput(definition), OGRERR_NONE) << definition;
    srs.SetCoordType(CCPlugIns::YSpatialReference::kCoordTypeGeoreferenced);
}

QuietGdal::QuietGdal() { CPLPushErrorHandler(CPLQuietErrorHandler); }

QuietGdal::~QuietGdal() { CPLPopErrorHandler(); }

}  // namespace namestest

namespace {

// The first driver object of the process loads the driver handle, which hands the SDK's own
// resource folder to the driver. Doing that before any test keeps a test's folder in place.
// GDAL's reports of the failures the tests provoke are silenced process-wide: a handler pushed
// for one thread is dropped whenever the last driver object releases GDAL's per-thread data.
class DriverHandleLoaded : public ::testing::Environment {
public:
    void SetUp() override
    {
        CPLSetErrorHandler(CPLQuietErrorHandler);
        CCPlugIns::YSpatialReference first;
    }
};

[[maybe_unused]] ::testing::Environment* const kDriverHandleLoaded =
    ::testing::AddGlobalTestEnvironment(new DriverHandleLoaded);

}  // namespace
