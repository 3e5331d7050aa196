#include "facade/YRDccGlobal.h"

#include <cstdio>

#include "facade/YRDccDiagnostics.h"
#include "runtime/YPlatform.h"
#include "runtime/YRDGlobal.h"
#include "runtime/YRegistry.h"

namespace {

constexpr const char kNoGlobalWhenCreating[] = "Failed to get YRDGlobal";
constexpr const char kNoMemory[] = "Failed to new YRDccGlobal";
constexpr const char kAlreadyLoaded[] = "YRDccHandle had been Initialized";
constexpr const char kNoGlobalWhenLoading[] = "Error : Can't get YRDGlobal";

// What this module's loader last tried, in plain buffers: no static constructor or destructor
// in every module that carries the facade. Paths longer than a buffer are cut.
constexpr std::size_t kAttemptTextSize = 1024;
struct DriverAttempt {
    char path[kAttemptTextSize];
    char reason[kAttemptTextSize];
};
DriverAttempt g_DriverAttempts[YRDccDriverCandidates::kMaxCount];
int g_nDriverAttempts;

void ForgetDriverAttempts() { g_nDriverAttempts = 0; }

void RememberDriverAttempt(const YString& path, const YString& reason) {
    if (g_nDriverAttempts == YRDccDriverCandidates::kMaxCount) {
        return;
    }
    DriverAttempt& attempt = g_DriverAttempts[g_nDriverAttempts++];
    std::snprintf(attempt.path, sizeof attempt.path, "%s", path.c_str());
    std::snprintf(attempt.reason, sizeof attempt.reason, "%s", reason.c_str());
}

void AddCandidate(YRDccDriverCandidates& candidates, const YString& path) {
    for (int i = 0; i < candidates.m_nCount; ++i) {
        if (candidates.m_Path[i].Compare(path) == 0) {
            return;
        }
    }
    if (candidates.m_nCount < YRDccDriverCandidates::kMaxCount) {
        candidates.m_Path[candidates.m_nCount++] = path;
    }
}

// Opens the first candidate that exists; the ones before it are remembered as missing.
YPlatform::ModuleHandle OpenDriverLibrary(const YRDGlobal& global) {
    ForgetDriverAttempts();
    const YRDccDriverCandidates candidates = FindDriverCandidates(global);
    for (int i = 0; i < candidates.m_nCount; ++i) {
        const YString& path = candidates.m_Path[i];
        if (!YPlatform::FileExists(path)) {
            RememberDriverAttempt(path, YString(kYRDccNoSuchFile));
            continue;
        }
        // The first library found is the installation's driver: one that does not load is
        // reported rather than passed over for another installation's.
        YPlatform::ModuleHandle module = YPlatform::LoadModule(path);
        RememberDriverAttempt(path, module == nullptr ? YPlatform::LastModuleError() : YString());
        return module;
    }
    return nullptr;
}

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

YRDccDriverCandidates FindDriverCandidates(const YRDGlobal& global) {
    YRDccDriverCandidates candidates;
    const YString driverInFolder = YString(kYRDccDriverFolder) + kYRDccDriverFileName;
    AddCandidate(candidates, global.m_ModuleFolder + driverInFolder);
    YString install = InstallFolderOf(global);
    if (!install.IsEmpty()) {
        AddCandidate(candidates, install + kYRDccInstallBinFolder + driverInFolder);
    }
    const YLibraryFolders libraries = GetLibraryFolders();
    for (int i = 0; i < libraries.m_nCount; ++i) {
        AddCandidate(candidates, libraries.m_Folder[i] + driverInFolder);
    }
    return candidates;
}

YString FindDriverLibrary(const YRDGlobal& global) {
    const YRDccDriverCandidates candidates = FindDriverCandidates(global);
    for (int i = 0; i < candidates.m_nCount; ++i) {
        if (YPlatform::FileExists(candidates.m_Path[i])) {
            return candidates.m_Path[i];
        }
    }
    return candidates.m_Path[0];
}

YRDccDriverAttempts LastDriverAttempts() {
    YRDccDriverAttempts attempts;
    for (int i = 0; i < g_nDriverAttempts; ++i) {
        attempts.m_Tried.m_Path[i] = g_DriverAttempts[i].path;
        attempts.m_Reason[i] = g_DriverAttempts[i].reason;
    }
    attempts.m_Tried.m_nCount = g_nDriverAttempts;
    return attempts;
}

bool IsDriverOfThisVersion(const YRDccGlobal& table) {
    // A driver that does not say is one of this major version from before it said.
    const YRDccServices* services = CC::detail::DriverServices(&table);
    return services == nullptr || services->m_nSdkVersionMajor == kYRDSdkVersionMajor;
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

YString LastDriverLoadError() {
    return g_nDriverAttempts > 0 ? YString(g_DriverAttempts[g_nDriverAttempts - 1].reason)
                                 : YString();
}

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
    table->m_hDriver = OpenDriverLibrary(*global);
    if (table->m_hDriver == nullptr) {
        return false;
    }
    if (!ResolveEntryPoints(*table)) {
        return false;
    }
    if (!IsDriverOfThisVersion(*table)) {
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
