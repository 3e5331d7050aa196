/*
 * Gives access by slot to pointers held in a shared library, and opens that library on demand. A
 * call checks the slot number, makes sure the library is open with its functions resolved by
 * exported name into one table, and then goes through that slot's table entry. The slot enum, the
 * name arrays and the table all follow the same slot list, so one index fits them all. Once
 * loading or unloading has returned, a non-null module handle means a full table, and the
 * accessors rely on that.
 */
#include "runtime/YRegistry.h"

#include "runtime/YPlatform.h"
#include "runtime/YString.h"

namespace {

using GetterProc = void* (*)();
using SetterProc = void (*)(void*);

// The # operator turns the slot name into text that joins the prefix, so YRD gives "GetGlobalYRD"
// at index 0. The result must equal the exported name exactly.
constexpr const char* kGetterNames[kRegistrySlotCount] = {
#define YRD_REGISTRY_GETTER_NAME(name, meaning) "GetGlobal" #name,
    YRD_REGISTRY_SLOTS(YRD_REGISTRY_GETTER_NAME)
#undef YRD_REGISTRY_GETTER_NAME
};

constexpr const char* kSetterNames[kRegistrySlotCount] = {
#define YRD_REGISTRY_SETTER_NAME(name, meaning) "SetGlobal" #name,
    YRD_REGISTRY_SLOTS(YRD_REGISTRY_SETTER_NAME)
#undef YRD_REGISTRY_SETTER_NAME
};

// This module's view of the registry: complete (library and all functions) or empty.
struct RegistryState {
    YPlatform::ModuleHandle module = nullptr;
    GetterProc getters[kRegistrySlotCount] = {};
    SetterProc setters[kRegistrySlotCount] = {};
};

RegistryState g_Registry;

int SlotIndex(YRegistrySlot slot) { return static_cast<int>(slot); }

bool IsValidSlot(YRegistrySlot slot) {
    return SlotIndex(slot) >= 0 && SlotIndex(slot) < kRegistrySlotCount;
}

YPlatform::ModuleHandle OpenRegistryLibrary() {
    YString executableFolder = GetPathDirectory(YPlatform::GetExecutablePath());
    YString besideExecutable = executableFolder + kRegistryLibraryName;
    // With an empty folder the joined path would be the bare library name, so this branch is left
    // to the normal search below.
    if (!executableFolder.IsEmpty() && YPlatform::FileExists(besideExecutable)) {
        if (YPlatform::ModuleHandle module = YPlatform::LoadModule(besideExecutable)) {
            return module;
        }
    }
    // Also reached when a copy beside the executable exists but fails to load.
    return YPlatform::LoadModule(kRegistryLibraryName);
}

// Resolves every function into `state`; false at the first missing one.
bool ResolveFunctions(RegistryState& state) {
    for (int i = 0; i < kRegistrySlotCount; ++i) {
        state.getters[i] = YPlatform::FindFunction<GetterProc>(state.module, kGetterNames[i]);
        if (state.getters[i] == nullptr) {
            return false;
        }
    }
    for (int i = 0; i < kRegistrySlotCount; ++i) {
        state.setters[i] = YPlatform::FindFunction<SetterProc>(state.module, kSetterNames[i]);
        if (state.setters[i] == nullptr) {
            return false;
        }
    }
    return true;
}

// Makes sure the registry is loaded before a use; a failed load is retried on the next use.
bool EnsureLoaded() { return g_Registry.module != nullptr || LoadGlobalRegistry(); }

}  // namespace

bool LoadGlobalRegistry() {
    if (g_Registry.module != nullptr) {
        return true;
    }
    g_Registry.module = OpenRegistryLibrary();
    if (g_Registry.module == nullptr) {
        return false;
    }
    if (!ResolveFunctions(g_Registry)) {
        // The handle is already set and the table may be half filled; resetting both keeps a later
        // call from taking the registry for loaded.
        UnloadGlobalRegistry();
        return false;
    }
    return true;
}

bool UnloadGlobalRegistry() {
    if (g_Registry.module != nullptr) {
        YPlatform::FreeModule(g_Registry.module);
    }
    // The function pointers go together with the handle, since they may point into code that is no
    // longer mapped.
    g_Registry = RegistryState();
    return true;
}

bool IsGlobalRegistryLoaded() { return g_Registry.module != nullptr; }

void* GetGlobalSlot(YRegistrySlot slot) {
    // The slot is tested first, so an invalid one does not cause a load.
    if (!IsValidSlot(slot) || !EnsureLoaded()) {
        return nullptr;
    }
    GetterProc getter = g_Registry.getters[SlotIndex(slot)];
    return getter != nullptr ? getter() : nullptr;
}

bool SetGlobalSlot(YRegistrySlot slot, void* pointer) {
    if (!IsValidSlot(slot) || !EnsureLoaded()) {
        return false;
    }
    SetterProc setter = g_Registry.setters[SlotIndex(slot)];
    if (setter == nullptr) {
        return false;
    }
    setter(pointer);
    return true;
}

YString GetGlobalRegistryPath() {
    if (!IsGlobalRegistryLoaded()) {
        return YString();
    }
    // An address inside the library identifies it, and the first getter is non-null whenever the
    // registry is loaded.
    return YPlatform::GetModulePath(reinterpret_cast<const void*>(g_Registry.getters[0]));
}

const char* GetGlobalSlotGetterName(YRegistrySlot slot) {
    return IsValidSlot(slot) ? kGetterNames[SlotIndex(slot)] : nullptr;
}

const char* GetGlobalSlotSetterName(YRegistrySlot slot) {
    return IsValidSlot(slot) ? kSetterNames[SlotIndex(slot)] : nullptr;
}
