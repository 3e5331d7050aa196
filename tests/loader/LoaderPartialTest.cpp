// The loader against a driver library that lacks the last entry point, eYSRCT_TransformEx.

#include <gtest/gtest.h>

#include <string>

#include "LoaderTestSupport.h"
#include "facade/CCSpatialReference.h"
#include "facade/YRDccLoadStatus.h"

namespace {

using namespace LoaderTest;

// A load that fails midway still registers its table and keeps what it found. The false flag, not
// a null handle, tells such a table from a usable one.
TEST(LoaderPartial, RegistersTheTableUnloadedWithEveryEarlierSlotFilled) {
    YRDccGlobal* table = GetYRDccGlobal();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(RegisteredHandle(), table);
    EXPECT_FALSE(table->m_bInitialized);
    // The handle is kept, which also lets StubCalls read the counters below.
    EXPECT_NE(table->m_hDriver, nullptr);
    EXPECT_EQ(table->eYSRCT_TransformEx, nullptr);
    EXPECT_EQ(FilledEntryCount(*table), kYRDccEntryPointCount - 1);
    // The resource folder is never handed over.
    EXPECT_EQ(StubCalls(*table, kInitializeSlot), 0);
}

TEST(LoaderPartial, StatusNamesTheMissingEntryPoint) {
    const YRDccLoadStatus status = GetYRDccLoadStatus();
    EXPECT_EQ(status.m_nProblem, YRDccLoadProblem::kMissingEntryPoint);
    // The name is that of the one entry point that could not be found.
    EXPECT_STREQ(status.m_Name.c_str(), "eYSRCT_TransformEx");
    const std::string file = status.m_File.c_str();
    EXPECT_EQ(file, std::string(GetModuleFolder().c_str()) + "CCDrivers/YRDccGDALDriver.so");
    const std::string text = status.Describe().c_str();
    EXPECT_NE(text.find(file), std::string::npos) << text;
    EXPECT_NE(text.find("eYSRCT_TransformEx"), std::string::npos) << text;
    // Asking neither loads again nor hands the resource folder over.
    YRDccGlobal* table = GetYRDccGlobal();
    ASSERT_NE(table, nullptr);
    EXPECT_FALSE(table->m_bInitialized);
    EXPECT_EQ(StubCalls(*table, kInitializeSlot), 0);
}

TEST(LoaderPartial, LaterRequestsDoNotRetry) {
    YRDccGlobal* table = GetYRDccGlobal();
    ASSERT_NE(table, nullptr);
    // Creating a facade object must not start another load either.
    CC::YSpatialReference facade;
    EXPECT_EQ(GetYRDccGlobal(), table);
    EXPECT_FALSE(table->m_bInitialized);
    EXPECT_EQ(StubCalls(*table, kInitializeSlot), 0);
}

TEST(LoaderPartial, ReleaseOfAnUnloadedTableDoesNotUninitialise) {
    YRDccGlobal* table = GetYRDccGlobal();
    ASSERT_NE(table, nullptr);
    // Taken before the release, because the counter is read after the table is gone.
    void* module = table->m_hDriver;
    ReleaseYRDccGlobal();
    // The slot is emptied whether or not the table was loaded.
    EXPECT_EQ(RegisteredHandle(), nullptr);
    using CountFn = int (*)(int);
    auto count = YPlatform::FindFunction<CountFn>(module, "YRDStubCallCount");
    ASSERT_NE(count, nullptr);
    // Release skips the uninitialise call because the driver was never initialised. A plain zero
    // can be expected here, since no test of this program completes a load.
    EXPECT_EQ(count(kUnInitializeSlot), 0);
}

}  // namespace
