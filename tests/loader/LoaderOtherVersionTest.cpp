// The loader against a driver library with every entry point that belongs to another major
// version of the SDK.

#include <gtest/gtest.h>

#include <string>

#include "LoaderTestSupport.h"
#include "facade/CCDiagnostics.h"
#include "facade/CCSpatialReference.h"
#include "facade/YRDccLoadStatus.h"

namespace {

using namespace LoaderTest;

TEST(LoaderOtherVersion, IsNotInitialisedAndTheStatusNamesBothVersions) {
    YRDccGlobal* table = GetYRDccGlobal();
    ASSERT_NE(table, nullptr);
    EXPECT_FALSE(table->m_bInitialized);
    EXPECT_EQ(FilledEntryCount(*table), kYRDccEntryPointCount);
    EXPECT_EQ(StubCalls(*table, kInitializeSlot), 0);

    const YRDccLoadStatus status = GetYRDccLoadStatus();
    EXPECT_EQ(status.m_nProblem, YRDccLoadProblem::kOtherVersion);
    EXPECT_STREQ(status.m_Name.c_str(), "2.0");
    EXPECT_EQ(std::string(status.m_File.c_str()),
              std::string(GetModuleFolder().c_str()) + kYRDccDriverFolder + kYRDccDriverFileName);
    const std::string text = status.Describe().c_str();
    EXPECT_NE(text.find("version 2.0, the program to version 1.1"), std::string::npos) << text;

    // A facade call says the same.
    CC::YSpatialReference sr;
    EXPECT_EQ(sr.importFromEPSG(4326), -1);
    EXPECT_EQ(std::string(CC::GetLastErrorText()), text);
}

}  // namespace
