// The loader against a driver library that lacks the last entry point, eYSRCT_TransformEx.

#include <gtest/gtest.h>

#include "LoaderTestSupport.h"
#include "facade/CCSpatialReference.h"

namespace {

using namespace LoaderTest;

TEST(LoaderPartial, RegistersTheTableUnloadedWithEveryEarlierSlotFilled) {
    YRDccGlobal* table = GetYRDccGlobal();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(RegisteredHandle(), table);
    EXPECT_FALSE(table->m_bInitialized);
    EXPECT_NE(table->m_hDriver, nullptr);
    EXPECT_EQ(table->eYSRCT_TransformEx, nullptr);
    EXPECT_EQ(FilledEntryCount(*table), kYRDccEntryPointCount - 1);
    // The resource folder is never handed over.
    EXPECT_EQ(StubCalls(*table, kInitializeSlot), 0);
}

TEST(LoaderPartial, LaterRequestsDoNotRetry) {
    YRDccGlobal* table = GetYRDccGlobal();
    ASSERT_NE(table, nullptr);
    CC::YSpatialReference facade;
    EXPECT_EQ(GetYRDccGlobal(), table);
    EXPECT_FALSE(table->m_bInitialized);
    EXPECT_EQ(StubCalls(*table, kInitializeSlot), 0);
}

TEST(LoaderPartial, ReleaseOfAnUnloadedTableDoesNotUninitialise) {
    YRDccGlobal* table = GetYRDccGlobal();
    ASSERT_NE(table, nullptr);
    void* module = table->m_hDriver;
    ReleaseYRDccGlobal();
    EXPECT_EQ(RegisteredHandle(), nullptr);
    using CountFn = int (*)(int);
    auto count = YPlatform::FindFunction<CountFn>(module, "YRDStubCallCount");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count(kUnInitializeSlot), 0);
}

}  // namespace
