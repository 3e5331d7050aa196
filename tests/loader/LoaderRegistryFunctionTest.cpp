// The loader when the module registry beside the executable lacks one of its functions
// (SetGlobalCC).

#include <gtest/gtest.h>

#include <string>

#include "LoaderTestSupport.h"
#include "facade/CCSpatialReference.h"
#include "facade/YRDccLoadStatus.h"

namespace {

TEST(LoaderRegistryFunction, StatusNamesTheMissingFunction) {
    const YRDccLoadStatus status = GetYRDccLoadStatus();
    EXPECT_EQ(status.m_nProblem, YRDccLoadProblem::kRegistryFunction);
    EXPECT_STREQ(status.m_Name.c_str(), "SetGlobalCC");
    const std::string file = status.m_File.c_str();
    EXPECT_EQ(file, std::string(GetModuleFolder().c_str()) + "YGlobal.so");
    const std::string text = status.Describe().c_str();
    EXPECT_NE(text.find("SetGlobalCC"), std::string::npos) << text;
    // The diagnosis leaves the registry as the runtime left it: released.
    EXPECT_FALSE(IsGlobalRegistryLoaded());
}

TEST(LoaderRegistryFunction, FacadeStillAnswersWithFailureValues) {
    CC::YSpatialReference sr;
    EXPECT_EQ(sr.GetDriver(), nullptr);
    EXPECT_EQ(sr.importFromEPSG(4326), -1);
    EXPECT_STREQ(sr.GetProjectionName().c_str(), "Error: YRDcc Ext driver not loaded");
}

}  // namespace
