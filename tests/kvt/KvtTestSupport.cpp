#include "tests/kvt/KvtTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/DriverResource.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

namespace kvttest {

namespace fs = std::filesystem;

namespace {

std::string g_current;

void MakeCurrent(const std::string& folder) {
    g_current = folder;
    testsupport::UseResourceFolder(folder);
}

}  // namespace

const std::string& KvtResource::Use() {
    static testsupport::TempFolder folder("yrd-kvt-resource");
    static bool filled = false;
    if (!filled) {
        filled = true;
        for (const auto& entry : fs::directory_iterator(YRD_TEST_RESOURCE_DIR))
            if (entry.path().extension() == ".csv")
                fs::create_symlink(entry.path(), fs::path(folder.Path()) / entry.path().filename());
        const std::string fixture = testsupport::TestDataPath("kvt/resource");
        for (const auto& entry : fs::directory_iterator(fixture)) {
            const fs::path target = fs::path(folder.Path()) / entry.path().filename();
            fs::remove(target);
            fs::copy_file(entry.path(), target);
        }
    }
    MakeCurrent(folder.Path());
    return folder.Path();
}

const std::string& KvtResource::UseEmpty() {
    static testsupport::TempFolder folder("yrd-kvt-empty");
    MakeCurrent(folder.Path());
    return folder.Path();
}

std::string KvtResource::File(const std::string& name) { return g_current + "/" + name; }

void WriteFile(const std::string& path, const std::string& text) {
    ASSERT_TRUE(testsupport::WriteFile(path, text)) << path;
}

}  // namespace kvttest
