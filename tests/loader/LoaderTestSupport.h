#pragma once

#include <cstring>

#include "facade/YRDccGlobal.h"
#include "runtime/YPlatform.h"
#include "runtime/YRDGlobal.h"
#include "runtime/YRegistry.h"

// What the loader tests look at besides the handle itself.
namespace LoaderTest {

inline YRDccGlobal* RegisteredHandle() {
    return static_cast<YRDccGlobal*>(GetGlobalSlot(YRegistrySlot::CC));
}

inline YRDGlobal::TeardownProc DriverTeardown() {
    YRDGlobal* global = GetYRDGlobal();
    return global != nullptr ? global->m_ModuleTeardown[YRDGlobal::kTeardownCC] : nullptr;
}

// The entry-point slots of `table` as plain pointers, in slot order.
inline void* const* EntrySlots(const YRDccGlobal& table) {
    return reinterpret_cast<void* const*>(&table) + kYRDccFirstEntrySlot;
}

inline int FilledEntryCount(const YRDccGlobal& table) {
    int nFilled = 0;
    for (int i = 0; i < kYRDccEntryPointCount; ++i) {
        nFilled += EntrySlots(table)[i] != nullptr ? 1 : 0;
    }
    return nFilled;
}

// The stand-in driver's call counter for `nSlot`, read through the loaded library.
inline int StubCalls(const YRDccGlobal& table, int nSlot) {
    using CountFn = int (*)(int);
    auto count = YPlatform::FindFunction<CountFn>(table.m_hDriver, "YRDStubCallCount");
    return count != nullptr ? count(nSlot) : -1;
}

constexpr int kInitializeSlot = 7;
constexpr int kUnInitializeSlot = 8;

}  // namespace LoaderTest
