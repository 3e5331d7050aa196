#include "facade/YRDccGlobal.h"

#include <cstdio>

#include "runtime/YPlatform.h"
#include "runtime/YRDGlobal.h"
#include "runtime/YRegistry.h"

namespace {

constexpr const char kNoGlobalWhenCreating[] = "Failed to get YRDGlobal";
constexpr const char kNoMemory[] = "Failed to new YRDccGlobal";
constexpr const char kAlreadyLoaded[] = "YRDccHandle had been Initialized";
constexpr const char kNoGlobalWhenLoading[] = "Error : Can't get YRDGlobal";

// The loader's message when this module last failed to open the driver library (a plain
// buffer: no static constructor or destructor in every module that carries the facade).
constexpr std::size_t kLoadErrorSize = 512;
char g_LastDriverLoadError[kLoadErrorSize];

YRDccGlobal* RegisteredHandle() {
    return static_cast<YRDccGlobal*>(GetGlobalSlot(YRegistrySlot::CC));
}

// Looks `name` up in `module` into `entry`; false when it is missing.
template <typename Fn>
bool ResolveEntryPoint(YPlatform::ModuleHandle module, const char* name, Fn& entry) {
    entry = YPlatform::FindFunction<Fn>(module, name);
    return entry != nullptr;
}

// Calls visit(name, slot) for every entry point of `table` in the loader's order, the
// initialisation pair first and then the others in slot order, until visit returns false.
// False when it stopped early.
template <typename Table, typename Visit>
bool VisitInLoaderOrder(Table& table, Visit visit) {
#define YRD_CC_VISIT_IF(initialization, slot, name)                                         \
    if (IsYRDccInitializationSlot(slot) == (initialization) && !visit(#name, table.name)) { \
        return false;                                                                       \
    }
#define YRD_CC_VISIT_INITIALIZATION(slot, name, result, params) YRD_CC_VISIT_IF(true, slot, name)
#define YRD_CC_VISIT_OTHER(slot, name, result, params) YRD_CC_VISIT_IF(false, slot, name)
    YRD_CC_ENTRY_POINTS(YRD_CC_VISIT_INITIALIZATION)
    YRD_CC_ENTRY_POINTS(YRD_CC_VISIT_OTHER)
#undef YRD_CC_VISIT_OTHER
#undef YRD_CC_VISIT_INITIALIZATION
#undef YRD_CC_VISIT_IF
    return true;
}

// Resolves the entry points in the loader's order, stopping at the first missing name (the
// slots resolved so far stay filled).
bool ResolveEntryPoints(YRDccGlobal& table) {
    void* module = table.m_hDriver;
    return VisitInLoaderOrder(table, [module](const char* name, auto& entry) {
        return ResolveEntryPoint(module, name, entry);
    });
}

// The install folder the global object was made for: its resource folder, which is the install
// folder followed by "Resource", without that name.
YString InstallFolderOf(const YRDGlobal& global) {
    static constexpr char kResourceName[] = "Resource";
    static constexpr int kResourceNameLength = sizeof kResourceName - 1;
    const YString& resource = global.m_ResourceFolder;
    if (resource.GetLength() < kResourceNameLength ||
        resource.Right(kResourceNameLength).Compare(kResourceName) != 0) {
        return YString();
    }
    return resource.Left(resource.GetLength() - kResourceNameLength);
}

}  // namespace

YString FindDriverLibrary(const YRDGlobal& global) {
    YString beside = global.m_ModuleFolder + kYRDccDriverFolder + kYRDccDriverFileName;
    if (YPlatform::FileExists(beside)) {
        return beside;
    }
    YString install = InstallFolderOf(global);
    if (!install.IsEmpty()) {
        YString installed =
            install + kYRDccInstallBinFolder + kYRDccDriverFolder + kYRDccDriverFileName;
        if (YPlatform::FileExists(installed)) {
            return installed;
        }
    }
    return beside;
}

const char* FirstUnresolvedEntryPoint(const YRDccGlobal& table) {
    const char* missing = nullptr;
    VisitInLoaderOrder(table, [&missing](const char* name, const auto& entry) {
        if (entry != nullptr)
            return true;
        missing = name;
        return false;
    });
    return missing;
}

YString LastDriverLoadError() { return YString(g_LastDriverLoadError); }

YRDccGlobal* GetYRDccGlobal() {
    if (!LoadGlobalRegistry()) {
        return nullptr;
    }
    if (RegisteredHandle() == nullptr) {
        YString error;
        CreateYRDccGlobal(error);
    }
    return RegisteredHandle();
}

bool CreateYRDccGlobal(YString& error) {
    YRDGlobal* global = GetYRDGlobal();
    if (global == nullptr) {
        error = kNoGlobalWhenCreating;
        return false;
    }
    global->m_ModuleTeardown[YRDGlobal::kTeardownCC] = &ReleaseYRDccGlobal;

    auto* table = static_cast<YRDccGlobal*>(YAllocate(sizeof(YRDccGlobal)));
    if (table == nullptr) {
        error = kNoMemory;
        return false;
    }
    ResetDriverTable(table);
    // A table whose driver did not load is registered all the same, so the process never
    // tries the library again.
    LoadDriver(table, error);
    if (IsGlobalRegistryLoaded()) {
        SetGlobalSlot(YRegistrySlot::CC, table);
    }
    return true;
}

bool LoadDriver(YRDccGlobal* table, YString& error) {
    if (table->m_bInitialized) {
        error = kAlreadyLoaded;
        return false;
    }
    ResetDriverTable(table);
    YRDGlobal* global = GetYRDGlobal();
    if (global == nullptr) {
        error = kNoGlobalWhenLoading;
        return false;
    }
    table->m_hDriver = YPlatform::LoadModule(FindDriverLibrary(*global));
    if (table->m_hDriver == nullptr) {
        std::snprintf(g_LastDriverLoadError, sizeof g_LastDriverLoadError, "%s",
                      YPlatform::LastModuleError().c_str());
        return false;
    }
    if (!ResolveEntryPoints(*table)) {
        return false;
    }
    table->eYRDccHandleInitialize(global->m_ResourceFolder, &error);
    table->m_bInitialized = true;
    return true;
}

void ResetDriverTable(YRDccGlobal* table) {
    table->m_bInitialized = false;
    table->m_hDriver = nullptr;
#define YRD_CC_CLEAR_SLOT(slot, name, result, params) table->name = nullptr;
    YRD_CC_ENTRY_POINTS(YRD_CC_CLEAR_SLOT)
#undef YRD_CC_CLEAR_SLOT
}

void ReleaseYRDccGlobal() {
    // The registered handle only: a teardown must not create and load a new one.
    if (YRDccGlobal* table = RegisteredHandle()) {
        if (table->m_bInitialized) {
            table->eYRDccHandleUnInitialize();
            ResetDriverTable(table);
        }
        YRelease(table);
        if (IsGlobalRegistryLoaded()) {
            SetGlobalSlot(YRegistrySlot::CC, nullptr);
        }
    }
    // Read from the registry rather than GetYRDGlobal(), which would build a new global
    // object while the old one is being torn down.
    if (auto* global = static_cast<YRDGlobal*>(GetGlobalSlot(YRegistrySlot::YRD))) {
        global->m_ModuleTeardown[YRDGlobal::kTeardownCC] = nullptr;
    }
}
