#include "EpsgTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <cpl_error.h>
#include <gtest/gtest.h>

#include "driver/Ycc.h"
#include "facade/YRDccEntryPoints.h"

YRD_CC_DECLARE_ENTRY_POINTS()

namespace epsgtest {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "yrd-epsg-XXXXXX").string();
    if (mkdtemp(pattern.data()))
        m_path = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    if (!m_path.empty())
        fs::remove_all(m_path, ignored);
}

std::string FixtureFolder(const std::string& name) {
    const char* data = std::getenv("YRD_TEST_DATA");
    return std::string(data ? data : "tests/data") + "/epsg/" + name;
}

void CopyFolder(const std::string& from, const std::string& to) {
    for (const auto& entry : fs::directory_iterator(from))
        fs::copy_file(entry.path(), fs::path(to) / entry.path().filename(),
                      fs::copy_options::overwrite_existing);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

void AppendToFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::app) << text;
}

void UseResourceFolder(const std::string& folder) {
    ASSERT_TRUE(eYRDccHandleInitialize(YString(folder.c_str()), nullptr));
    CCPlugIns::Ycc::CleanupCoord();
}

std::vector<std::string> ToVector(const YArray<YString>& values) {
    std::vector<std::string> out;
    for (int i = 0; i < values.GetSize(); ++i)
        out.push_back(values[i].c_str());
    return out;
}

QuietGdal::QuietGdal() {
    CPLPushErrorHandler(CPLQuietErrorHandler);
}

QuietGdal::~QuietGdal() {
    CPLPopErrorHandler();
}

}  // namespace epsgtest
