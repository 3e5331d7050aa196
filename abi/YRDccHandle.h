#pragma once

#include <cstddef>

#include "abi/YRDccEntryPoints.h"

// The driver handle: one record per process, shared by every SDK module through the CC slot
// of the module registry. Modules index it by position, so its layout is fixed: 203
// pointer-sized slots, the initialised flag, the driver's module handle, then the 201 entry
// points of YRD_CC_ENTRY_POINTS in slot order (each null when unresolved).
struct YRDccGlobal {
    alignas(void*) bool m_bInitialized;  // true once every entry point is resolved and
                                         // eYRDccHandleInitialize has been called
    void* m_hDriver;                     // the loaded driver library, or null
#define YRD_CC_DECLARE_SLOT(slot, name, result, params) PFN_##name name;
    YRD_CC_ENTRY_POINTS(YRD_CC_DECLARE_SLOT)
#undef YRD_CC_DECLARE_SLOT
};

static_assert(sizeof(YRDccGlobal) == kYRDccSlotCount * sizeof(void*),
              "the driver handle is 203 pointer-sized slots");
#define YRD_CC_CHECK_SLOT(slot, name, result, params) \
    static_assert(offsetof(YRDccGlobal, name) == (slot) * sizeof(void*), #name " slot");
YRD_CC_ENTRY_POINTS(YRD_CC_CHECK_SLOT)
#undef YRD_CC_CHECK_SLOT
