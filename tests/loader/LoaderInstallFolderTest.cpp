// A program outside the installation's bin/ pointed at the installation with YRD_HOME: the
// loader finds the driver in the install folder's bin/CCDrivers/ when there is none beside
// the executable, and the resource folder is the installation's.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "LoaderTestSupport.h"
#include "tests/support/TempFolder.h"
#include "facade/YRDccLoadStatus.h"

namespace {

using namespace LoaderTest;
namespace fs = std::filesystem;

// An installation holding the stand-in driver and the file that marks an install folder.
class InstallFolder {
public:
    InstallFolder() : m_Root("yrd install \xc3\xa9t\xc3\xa9") {
        fs::create_directories(m_Root.File("bin/CCDrivers"));
        fs::create_directories(m_Root.File("Config"));
        std::ofstream(m_Root.File("Config/YRDConfiguration.xml")).put('\n');
        fs::copy_file(YRD_STUB_DRIVER_PATH, m_Root.File("bin/CCDrivers/YRDccGDALDriver.so"));
    }
    const std::string& Path() const { return m_Root.Path(); }

private:
    testsupport::TempFolder m_Root;
};

TEST(LoaderInstallFolder, FindsTheDriverAndResourcesOfTheInstallation) {
    ASSERT_FALSE(fs::exists(fs::path(GetModuleFolder().c_str()) / "CCDrivers"));
    InstallFolder install;
    ASSERT_EQ(setenv("YRD_HOME", install.Path().c_str(), 1), 0);

    YRDccGlobal* table = GetYRDccGlobal();
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->m_bInitialized);
    EXPECT_EQ(StubCalls(*table, kInitializeSlot), 1);
    EXPECT_TRUE(GetYRDccLoadStatus().IsLoaded());
    EXPECT_EQ(std::string(GetYRDGlobal()->m_ResourceFolder.c_str()), install.Path() + "/Resource");
    EXPECT_EQ(std::string(FindDriverLibrary(*GetYRDGlobal()).c_str()),
              install.Path() + "/bin/CCDrivers/YRDccGDALDriver.so");

    // A driver beside the executable would come first.
    const fs::path beside = fs::path(GetModuleFolder().c_str()) / "CCDrivers";
    fs::create_directories(beside);
    fs::copy_file(YRD_STUB_DRIVER_PATH, beside / kYRDccDriverFileName);
    EXPECT_EQ(std::string(FindDriverLibrary(*GetYRDGlobal()).c_str()),
              (beside / kYRDccDriverFileName).string());
    fs::remove_all(beside);

    ReleaseYRDccGlobal();
    DestroyYRDGlobal();
    unsetenv("YRD_HOME");
}

}  // namespace
