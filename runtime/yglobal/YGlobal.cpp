// The SDK's module registry library: one pointer per SDK module, shared by every module of the
// process. Each slot has a getter "GetGlobal<slot>" that returns the pointer most recently
// stored by its setter "SetGlobal<slot>", or null when nothing has been stored.
//
// The library is loaded at run time (dlopen) by every module that needs it; the loader shares
// one copy, so its slots are process-wide.

#include "runtime/YExport.h"
#include "runtime/YRegistry.h"

namespace {

void* g_Slots[kRegistrySlotCount] = {};

}  // namespace

#define YGLOBAL_DEFINE_SLOT(name, meaning)                        \
    YRD_EXTERN_C void* GetGlobal##name() {                        \
        return g_Slots[static_cast<int>(YRegistrySlot::name)];    \
    }                                                             \
    YRD_EXTERN_C void SetGlobal##name(void* pointer) {            \
        g_Slots[static_cast<int>(YRegistrySlot::name)] = pointer; \
    }

YRD_REGISTRY_SLOTS(YGLOBAL_DEFINE_SLOT)

#undef YGLOBAL_DEFINE_SLOT
