// A program that belongs to no installation of its own (no registry, no driver and no install
// folder beside it) and reaches the module registry of an installation elsewhere, as a program
// built against an installation does through its run path. The installation is made in a
// scratch folder whose name holds a space and non-ASCII letters; its registry is opened first
// by full path, so the runtime's by-name load of YGlobal.so finds that one (also under the
// sanitizers, whose dlopen does not read the program's run path).

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "LoaderTestSupport.h"
#include "facade/YRDccLoadStatus.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace LoaderTest;
namespace fs = std::filesystem;

const std::string kDriverInBin = std::string("bin/") + kYRDccDriverFolder + kYRDccDriverFileName;

class Installation {
public:
    // `driverContent` replaces the stand-in driver's bytes when not null.
    explicit Installation(bool withDriver, const char* driverContent = nullptr)
        : m_Root("yrd sdk \xc3\xa9t\xc3\xa9") {
        fs::create_directories(m_Root.File("bin/CCDrivers"));
        fs::create_directories(m_Root.File("Config"));
        std::ofstream(m_Root.File("Config/YRDConfiguration.xml")).put('\n');
        fs::copy_file(YRD_REGISTRY_PATH, m_Root.File("bin/YGlobal.so"));
        if (driverContent != nullptr) {
            std::ofstream(m_Root.File(kDriverInBin)) << driverContent;
        } else if (withDriver) {
            fs::copy_file(YRD_STUB_DRIVER_PATH, m_Root.File(kDriverInBin));
        }
        m_hRegistry = dlopen(m_Root.File("bin/YGlobal.so").c_str(), RTLD_NOW | RTLD_GLOBAL);
    }
    ~Installation() {
        ReleaseYRDccGlobal();
        DestroyYRDGlobal();
        if (m_hRegistry != nullptr) {
            dlclose(m_hRegistry);
        }
    }
    std::string File(const std::string& name) const { return m_Root.File(name); }
    bool RegistryOpened() const { return m_hRegistry != nullptr; }

private:
    testsupport::TempFolder m_Root;
    void* m_hRegistry = nullptr;
};

std::string Text(const YString& text) { return text.c_str(); }

// The recorded install prefix is the last place looked in; a real installation there would be
// found by the cases that expect none.
bool RecordedPrefixHoldsADriver() {
    return YPlatform::FileExists(GetRecordedInstallFolder() + kDriverInBin.c_str());
}

class LoaderFromRegistry : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv("YRD_HOME");
        unsetenv("KORVALTYRD_1_1");
        ASSERT_FALSE(fs::exists(fs::path(GetModuleFolder().c_str()) / "YGlobal.so"));
        ASSERT_FALSE(fs::exists(fs::path(GetModuleFolder().c_str()) / "CCDrivers"));
    }
};

TEST_F(LoaderFromRegistry, FindsTheDriverAndResourcesOfTheRegistrysInstallation) {
    Installation sdk(true);
    ASSERT_TRUE(sdk.RegistryOpened());

    YRDccGlobal* table = GetYRDccGlobal();
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->m_bInitialized);
    EXPECT_EQ(Text(GetGlobalRegistryPath()), sdk.File("bin/YGlobal.so"));
    // The program's own code is reported under its full path.
    EXPECT_EQ(Text(YPlatform::GetModulePath(reinterpret_cast<const void*>(&Text))),
              Text(YPlatform::GetExecutablePath()));
    EXPECT_EQ(Text(FindDriverLibrary(*GetYRDGlobal())), sdk.File(kDriverInBin));
    EXPECT_EQ(Text(GetYRDGlobal()->m_ResourceFolder), sdk.File("Resource"));
    EXPECT_TRUE(GetYRDccLoadStatus().IsLoaded()) << GetYRDccLoadStatus().Describe().c_str();
}

TEST_F(LoaderFromRegistry, NamesEveryPathTriedWhenNoneHoldsADriver) {
    if (RecordedPrefixHoldsADriver()) {
        GTEST_SKIP() << "an installation in the recorded prefix would be found";
    }
    Installation sdk(false);
    ASSERT_TRUE(sdk.RegistryOpened());
    // A YRD_HOME that names no installation is passed over, and the message says so.
    testsupport::TempFolder stray("yrd home");
    ASSERT_EQ(setenv("YRD_HOME", stray.Path().c_str(), 1), 0);

    const YRDccLoadStatus status = GetYRDccLoadStatus();
    const std::string text = Text(status.Describe());
    unsetenv("YRD_HOME");
    EXPECT_EQ(status.m_nProblem, YRDccLoadProblem::kNoDriverLibrary);
    EXPECT_EQ(Text(status.m_Reason), kYRDccNoSuchFile);
    const std::string beside = Text(GetModuleFolder()) + kYRDccDriverFolder + kYRDccDriverFileName;
    EXPECT_EQ(Text(status.m_File), beside);
    const std::string tried = Text(status.m_Tried);
    const std::size_t besidePosition = tried.find(beside + " (no such file)");
    const std::size_t installedPosition = tried.find(sdk.File(kDriverInBin) + " (no such file)");
    EXPECT_EQ(besidePosition, 0u) << tried;
    EXPECT_NE(installedPosition, std::string::npos) << tried;
    EXPECT_LT(besidePosition, installedPosition);
    EXPECT_NE(text.find(tried), std::string::npos) << text;
    EXPECT_NE(text.find("YRD_HOME=" + stray.Path() + " is ignored"), std::string::npos) << text;
}

TEST_F(LoaderFromRegistry, ATruncatedDriverIsReportedWithTheLoadersReason) {
    Installation sdk(false,
                     "\x7f"
                     "ELF");
    ASSERT_TRUE(sdk.RegistryOpened());

    YRDccGlobal* table = GetYRDccGlobal();
    ASSERT_NE(table, nullptr);
    EXPECT_FALSE(table->m_bInitialized);
    const YRDccLoadStatus status = GetYRDccLoadStatus();
    EXPECT_EQ(status.m_nProblem, YRDccLoadProblem::kNoDriverLibrary);
    EXPECT_EQ(Text(status.m_File), sdk.File(kDriverInBin));
    EXPECT_FALSE(status.m_Reason.IsEmpty());
    EXPECT_NE(Text(status.m_Reason), kYRDccNoSuchFile);
    const std::string text = Text(status.Describe());
    EXPECT_NE(text.find(sdk.File(kDriverInBin) + " cannot be loaded (" + Text(status.m_Reason)),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("reinstall"), std::string::npos) << text;
}

}  // namespace
