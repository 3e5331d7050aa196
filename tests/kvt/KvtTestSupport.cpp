#include "tests/kvt/KvtTestSupport.h"

#include <cpl_error.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "driver/Ycc.h"
#include "facade/YRDccEntryPoints.h"

YRD_CC_DECLARE_ENTRY_POINTS()

namespace kvttest {

namespace fs = std::filesystem;

namespace {

std::string g_current;

// A fresh folder under the temporary folder, removed at program exit.
class TempFolder {
public:
    explicit TempFolder(const char* tag) {
        std::string pattern = (fs::temp_directory_path() / (std::string("yrd-kvt-") + tag + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr)
            ADD_FAILURE() << "cannot create a folder from " << pattern;
        m_path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

std::string FixtureFolder() {
    const char* data = std::getenv("YRD_TEST_DATA");
    return std::string(data ? data : "tests/data") + "/kvt/resource";
}

void MakeCurrent(const std::string& folder) {
    g_current = folder;
    ASSERT_TRUE(eYRDccHandleInitialize(YString(folder.c_str()), nullptr));
    CCPlugIns::Ycc::CleanupCoord();
}

}  // namespace

const std::string& KvtResource::Use() {
    static TempFolder folder("resource");
    static bool filled = false;
    if (!filled) {
        filled = true;
        for (const auto& entry : fs::directory_iterator(YRD_TEST_RESOURCE_DIR))
            if (entry.path().extension() == ".csv")
                fs::create_symlink(entry.path(), fs::path(folder.Path()) / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(FixtureFolder())) {
            const fs::path target = fs::path(folder.Path()) / entry.path().filename();
            fs::remove(target);
            fs::copy_file(entry.path(), target);
        }
    }
    MakeCurrent(folder.Path());
    return folder.Path();
}

const std::string& KvtResource::UseEmpty() {
    static TempFolder folder("empty");
    MakeCurrent(folder.Path());
    return folder.Path();
}

std::string KvtResource::File(const std::string& name) { return g_current + "/" + name; }

QuietGdal::QuietGdal() { CPLPushErrorHandler(CPLQuietErrorHandler); }

QuietGdal::~QuietGdal() { CPLPopErrorHandler(); }

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    ASSERT_TRUE(out.good()) << path;
}

}  // namespace kvttest
