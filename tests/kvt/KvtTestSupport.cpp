/*
 * Keeps up to two resource folders for the whole test program, one with tables and one empty, each
 * built at its first request and reused afterwards. Requesting either one also makes it current,
 * so the paths built for single files follow the latest request. Before the first request the
 * current folder is an empty string and such a path starts at "/".
 */
#include "tests/kvt/KvtTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/support/ResourceFolder.h"
#include "tests/support/TestFiles.h"

namespace kvttest {

namespace {

std::unique_ptr<testsupport::ResourceFolder> g_tables;
std::unique_ptr<testsupport::ResourceFolder> g_empty;
std::string g_current;

const std::string& MakeCurrent(const testsupport::ResourceFolder& folder) {
    g_current = folder.Path();
    folder.Use();
    return folder.Path();
}

// The folders go when the last test has run, while the driver and GDAL are still whole.
class FoldersRemoved : public ::testing::Environment {
public:
    void TearDown() override {
        g_empty.reset();
        g_tables.reset();
    }
};

// GoogleTest owns the registered environment and deletes it, so no code here does.
[[maybe_unused]] ::testing::Environment* const kFoldersRemoved =
    ::testing::AddGlobalTestEnvironment(new FoldersRemoved);

}  // namespace

const std::string& KvtResource::Use() {
    if (!g_tables)
        g_tables = std::make_unique<testsupport::ResourceFolder>(
            "yrd-kvt-resource",
            std::vector<std::string>{YRD_TEST_RESOURCE_DIR,
                                     testsupport::TestDataPath("kvt/resource")});
    return MakeCurrent(*g_tables);
}

const std::string& KvtResource::UseEmpty() {
    if (!g_empty)
        g_empty = std::make_unique<testsupport::ResourceFolder>("yrd-kvt-empty");
    return MakeCurrent(*g_empty);
}

std::string KvtResource::File(const std::string& name) { return g_current + "/" + name; }

// A failed assertion leaves only this function; the calling test runs on.
void WriteFile(const std::string& path, const std::string& text) {
    ASSERT_TRUE(testsupport::WriteFile(path, text)) << path;
}

}  // namespace kvttest
