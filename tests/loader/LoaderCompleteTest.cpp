// The loader against a driver library that exports all 201 entry points.

#include <gtest/gtest.h>

#include <cstring>

#include "LoaderTestSupport.h"
#include "facade/YRDccLoadStatus.h"

namespace {

using namespace LoaderTest;

// The second request must return the same pointer, since the first one stored the table in the
// registry slot that RegisteredHandle reads.
TEST(LoaderComplete, FirstCallLoadsRegistersAndInitialisesOnce) {
    YRDccGlobal* table = GetYRDccGlobal();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(GetYRDccGlobal(), table);
    EXPECT_EQ(RegisteredHandle(), table);

    EXPECT_TRUE(table->m_bInitialized);
    EXPECT_NE(table->m_hDriver, nullptr);
    EXPECT_EQ(FilledEntryCount(*table), kYRDccEntryPointCount);
    // Each slot holds the library's function of that slot's name.
    for (const YRDccEntryPointName& entry : kYRDccEntryPointNames) {
        // EntrySlots already starts at the first entry slot, while nSlot counts from the start of
        // the table, hence the subtraction.
        EXPECT_EQ(EntrySlots(*table)[entry.nSlot - kYRDccFirstEntrySlot],
                  YPlatform::FindSymbol(table->m_hDriver, entry.pszName))
            << entry.pszName;
    }
    // Several requests were made by now, yet the driver was initialised a single time.
    EXPECT_EQ(StubCalls(*table, kInitializeSlot), 1);
    EXPECT_EQ(DriverTeardown(), &ReleaseYRDccGlobal);
}

TEST(LoaderComplete, LoadingALoadedTableChangesNothing) {
    YRDccGlobal* table = GetYRDccGlobal();
    ASSERT_NE(table, nullptr);
    // A byte copy covers the handle, the flag and the entry slots at once, so a refused load that
    // touched any of them would show up in the memcmp below.
    YRDccGlobal before;
    std::memcpy(&before, table, sizeof before);

    YString error;
    EXPECT_FALSE(LoadDriver(table, error));
    EXPECT_STREQ(error.c_str(), "YRDccHandle had been Initialized");
    EXPECT_EQ(std::memcmp(&before, table, sizeof before), 0);
    EXPECT_EQ(StubCalls(*table, kInitializeSlot), 1);
}

TEST(LoaderComplete, ResetForgetsTheModuleButKeepsItLoaded) {
    // This table is separate from the registered one. It is reset first because LoadDriver refuses
    // a table whose flag says it is initialised.
    YRDccGlobal table;
    ResetDriverTable(&table);
    YString error;
    ASSERT_TRUE(LoadDriver(&table, error));
    // Saved now because the reset clears the field, and the last check needs the handle.
    void* module = table.m_hDriver;

    ResetDriverTable(&table);
    EXPECT_FALSE(table.m_bInitialized);
    EXPECT_EQ(table.m_hDriver, nullptr);
    EXPECT_EQ(FilledEntryCount(table), 0);
    EXPECT_NE(YPlatform::FindSymbol(module, "eYSRef_Create"), nullptr);
}

TEST(LoaderComplete, ReleaseUninitialisesAndEmptiesBothSlots) {
    YRDccGlobal* table = GetYRDccGlobal();
    ASSERT_NE(table, nullptr);
    void* module = table->m_hDriver;
    // The counters live in the library and keep their values across tests of one process, so the
    // checks compare differences and not totals.
    const int nUnInitBefore = StubCalls(*table, kUnInitializeSlot);
    const int nInitBefore = StubCalls(*table, kInitializeSlot);

    ReleaseYRDccGlobal();
    EXPECT_EQ(RegisteredHandle(), nullptr);
    EXPECT_EQ(DriverTeardown(), nullptr);

    // The library stays loaded; the next request builds and loads a new record.
    using CountFn = int (*)(int);
    // StubCalls needs a table and the released one must not be touched, so the counter is fetched
    // through the saved handle.
    auto count = YPlatform::FindFunction<CountFn>(module, "YRDStubCallCount");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count(kUnInitializeSlot), nUnInitBefore + 1);

    YRDccGlobal* renewed = GetYRDccGlobal();
    ASSERT_NE(renewed, nullptr);
    EXPECT_TRUE(renewed->m_bInitialized);
    // The old function pointer sees the new initialisation because the second load reaches the
    // same library, with the same counters.
    EXPECT_EQ(count(kInitializeSlot), nInitBefore + 1);
    EXPECT_EQ(DriverTeardown(), &ReleaseYRDccGlobal);
}

TEST(LoaderComplete, TearingDownTheGlobalObjectReleasesTheHandle) {
    YRDccGlobal* table = GetYRDccGlobal();
    ASSERT_NE(table, nullptr);
    using CountFn = int (*)(int);
    // Fetched before the teardown, after which the table can no longer supply the handle.
    auto count = YPlatform::FindFunction<CountFn>(table->m_hDriver, "YRDStubCallCount");
    ASSERT_NE(count, nullptr);
    const int nUnInitBefore = count(kUnInitializeSlot);

    // No direct call of ReleaseYRDccGlobal is made here; destroying the global object alone must
    // uninitialise the driver and empty the slot.
    DestroyYRDGlobal();
    EXPECT_EQ(count(kUnInitializeSlot), nUnInitBefore + 1);
    EXPECT_EQ(RegisteredHandle(), nullptr);
}

TEST(LoaderComplete, StatusSaysLoaded) {
    const YRDccLoadStatus status = GetYRDccLoadStatus();
    EXPECT_TRUE(status.IsLoaded());
    // File and name describe a problem, so a loaded status leaves both empty.
    EXPECT_EQ(status.m_File.GetLength(), 0);
    EXPECT_EQ(status.m_Name.GetLength(), 0);
}

}  // namespace
