#include "runtime/YRDGlobal.h"

#include <cstdlib>
#include <new>

#include "runtime/YPlatform.h"
#include "runtime/YRegistry.h"
#include "runtime/YRuntimeClass.h"

namespace {

// Environment variables naming the install folder; the second wins when both are set.
constexpr const char kInstallVariable[] = "KORVALTYRD_1_1";
constexpr const char kInstallVariableOverride[] = "YRD_HOME";
// The file whose presence marks a folder as an install folder.
constexpr const char kConfigurationFile[] = "Config/YRDConfiguration.xml";
// Where an installation keeps its executables and libraries, below its install folder.
constexpr const char kBinFolder[] = "bin/";
#ifndef YRD_RECORDED_INSTALL_PREFIX
#define YRD_RECORDED_INSTALL_PREFIX "/opt/yrdcc"
#endif
constexpr const char kResourceName[] = "Resource";
constexpr const char kTempName[] = "Temp";
constexpr const char kConfigName[] = "Config";

// The optional log driver beside the executable and its two entry points.
constexpr const char kLogDriverName[] = "YLogDriver.so";
constexpr const char kLogProcName[] = "__Log";
constexpr const char kLogDestroyProcName[] = "__Destory";

// The order in which the module teardown callbacks run, as 1-based positions.
constexpr int kTeardownOrder[YRDGlobal::kTeardownCount] = {4, 3, 8, 10, 5, 6, 9, 7, 2, 1};

YRDGlobal* RegisteredGlobal() { return static_cast<YRDGlobal*>(GetGlobalSlot(YRegistrySlot::YRD)); }

void LoadLogDriver(YRDGlobal& global) {
    YString path = GetModuleFolder() + kLogDriverName;
    if (GetModuleFolder().IsEmpty() || !YPlatform::FileExists(path)) {
        return;
    }
    YPlatform::ModuleHandle module = YPlatform::LoadModule(path);
    if (module == nullptr) {
        return;  // a broken log driver is ignored
    }
    global.m_hLogDriver = module;
    global.m_pfnLog = YPlatform::FindFunction<YRDGlobal::LogProc>(module, kLogProcName);
    global.m_pfnLogDestory =
        YPlatform::FindFunction<YRDGlobal::LogDestroyProc>(module, kLogDestroyProcName);
}

void ReleaseLogDriver(YRDGlobal& global) {
    if (global.m_hLogDriver == nullptr) {
        return;
    }
    if (global.m_pfnLogDestory != nullptr) {
        global.m_pfnLogDestory();
    }
    YPlatform::FreeModule(global.m_hLogDriver);
    global.m_hLogDriver = nullptr;
    global.m_pfnLog = nullptr;
    global.m_pfnLogDestory = nullptr;
}

void FreeClassRecords(YRDGlobal& global) {
    YMap<YString, void*>& classes = global.m_ClassMap;
    void* position = classes.StartIteration();
    while (position != nullptr) {
        YString name;
        void* record = nullptr;
        classes.NextEntry(position, name, record);
        FreeRuntimeClass(static_cast<YRuntimeClass*>(record));
    }
    classes.RemoveAll();
}

// Calls each registered teardown callback once, reading each position just before its turn so
// that a callback may clear positions that have not run yet.
void RunModuleTeardowns(YRDGlobal& global) {
    for (int position : kTeardownOrder) {
        YRDGlobal::TeardownProc callback = global.m_ModuleTeardown[position - 1];
        if (callback != nullptr) {
            callback();
        }
    }
    for (YRDGlobal::TeardownProc& callback : global.m_ModuleTeardown) {
        callback = nullptr;
    }
}

YRDGlobal* AllocateGlobal() {
    void* block = YAllocate(sizeof(YRDGlobal));
    return block != nullptr ? new (block) YRDGlobal() : nullptr;
}

void FreeGlobal(YRDGlobal* global) {
    global->~YRDGlobal();
    YRelease(global);
}

}  // namespace

YRDGlobal::YRDGlobal()
    : m_ClassMap(kClassMapBuckets, kClassMapBlockSize),
      m_Reserved(),
      m_ModuleTeardown(),
      m_pfnLog(nullptr),
      m_pfnLogDestory(nullptr),
      m_hLogDriver(nullptr) {}

YString GetModuleFolder() { return GetPathDirectory(YPlatform::GetExecutablePath()); }

YString GetModuleParentFolder() {
    YString folder = GetModuleFolder();
    return GetPathDirectory(folder.Left(folder.GetLength() - 1));
}

namespace {

// The parent folder of `folder` (which ends with its separator), with its trailing separator.
YString ParentFolder(const YString& folder) {
    return folder.IsEmpty() ? YString() : GetPathDirectory(folder.Left(folder.GetLength() - 1));
}

void AddLibraryFolder(YLibraryFolders& folders, const YString& folder) {
    if (folder.IsEmpty() || folders.m_nCount == YLibraryFolders::kMaxCount) {
        return;
    }
    for (int i = 0; i < folders.m_nCount; ++i) {
        if (folders.m_Folder[i].Compare(folder) == 0) {
            return;
        }
    }
    folders.m_Folder[folders.m_nCount++] = folder;
}

}  // namespace

YString GetRecordedInstallFolder() {
    YString folder(YRD_RECORDED_INSTALL_PREFIX);
    if (!folder.IsEmpty() && folder.c_str()[folder.GetLength() - 1] != '/') {
        folder += '/';
    }
    return folder;
}

YLibraryFolders GetLibraryFolders() {
    YLibraryFolders folders;
    AddLibraryFolder(folders, GetModuleFolder());
    AddLibraryFolder(folders, GetPathDirectory(GetGlobalRegistryPath()));
    AddLibraryFolder(folders, GetPathDirectory(YPlatform::GetModulePath(
                                  reinterpret_cast<const void*>(&GetLibraryFolders))));
    YString recorded = GetRecordedInstallFolder();
    if (!recorded.IsEmpty()) {
        AddLibraryFolder(folders, recorded + kBinFolder);
    }
    return folders;
}

bool IsInstallFolder(const YString& folder) {
    return !folder.IsEmpty() && YPlatform::FileExists(folder + kConfigurationFile);
}

YString FindInstallFolder() {
    YString folder;
    if (const char* value = std::getenv(kInstallVariable)) {
        folder = value;
    }
    if (const char* value = std::getenv(kInstallVariableOverride)) {
        folder = value;
    }
    if (!folder.IsEmpty()) {
        // A value that already ends with a separator keeps it and gets a second one.
        folder += '/';
        if (IsInstallFolder(folder)) {
            return folder;
        }
    }
    // Without a usable setting: the first installation the program belongs to, the one beside
    // its own folder first.
    const YLibraryFolders libraries = GetLibraryFolders();
    for (int i = 0; i < libraries.m_nCount; ++i) {
        YString parent = ParentFolder(libraries.m_Folder[i]);
        if (IsInstallFolder(parent)) {
            return parent;
        }
    }
    return GetModuleParentFolder();
}

YRDGlobal* GetYRDGlobal() {
    if (YRDGlobal* global = RegisteredGlobal()) {
        return global;
    }
    if (!IsGlobalRegistryLoaded()) {
        return nullptr;  // without the registry no global object is created
    }
    CreateYRDGlobal();
    return RegisteredGlobal();
}

void CreateYRDGlobal() {
    if (RegisteredGlobal() != nullptr) {
        DestroyYRDGlobal();
    }
    YRDGlobal* global = AllocateGlobal();
    if (global == nullptr) {
        return;
    }
    YString installFolder = FindInstallFolder();
    global->m_ResourceFolder = installFolder + kResourceName;
    global->m_TempFolder = installFolder + kTempName;
    global->m_ConfigFolder = installFolder + kConfigName;
    global->m_ModuleFolder = GetModuleFolder();
    LoadLogDriver(*global);
    if (!SetGlobalSlot(YRegistrySlot::YRD, global)) {
        // Nobody could ever find or free an object the registry does not hold.
        ReleaseLogDriver(*global);
        FreeGlobal(global);
    }
}

void DestroyYRDGlobal() {
    YRDGlobal* global = RegisteredGlobal();
    if (global == nullptr) {
        return;
    }
    FreeClassRecords(*global);
    RunModuleTeardowns(*global);
    ReleaseLogDriver(*global);
    SetGlobalSlot(YRegistrySlot::YRD, nullptr);
    FreeGlobal(global);
    UnloadGlobalRegistry();
}
