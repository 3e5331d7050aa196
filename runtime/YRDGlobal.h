#pragma once

#include "runtime/YMap.h"
#include "runtime/YString.h"

// The SDK-wide global object: what every SDK module needs to know about its installation.
//
// One object per process, registered in the YRD slot of the module registry (YRegistry.h), so
// whichever module creates it first shares it with the others. The object, its strings and its
// map live on the SDK's shared heap (YAllocate / YRelease) because other modules read and may
// free them; its layout is part of the SDK interface, so the member order is fixed.
struct YRDGlobal {
    // Teardown callback of one SDK module; takes and returns nothing.
    using TeardownProc = void (*)();
    // The log driver's "__Log" entry point (stored only; the SDK runtime never calls it).
    using LogProc = void (*)(int nLevel, const char* pszMessage);
    // The log driver's "__Destory" entry point, called without arguments at teardown.
    using LogDestroyProc = void (*)();

    static constexpr int kReservedCount = 13;
    static constexpr int kTeardownCount = 10;
    // Position (0-based) of the coordinate-conversion driver's teardown callback.
    static constexpr int kTeardownCC = 1;
    // Class table sizing: buckets, and map nodes allocated per block.
    static constexpr int kClassMapBuckets = 17;
    static constexpr int kClassMapBlockSize = 10;

    YRDGlobal();

    YString m_ResourceFolder;  // install folder + "Resource"
    YString m_TempFolder;      // install folder + "Temp"
    YString m_ConfigFolder;    // install folder + "Config"
    YString m_ModuleFolder;    // folder of the running executable, with its trailing '/'
    // Class name to run-time class record; the map owns the records.
    YMap<YString, void*> m_ClassMap;
    void* m_Reserved[kReservedCount];
    TeardownProc m_ModuleTeardown[kTeardownCount];
    LogProc m_pfnLog;
    LogDestroyProc m_pfnLogDestory;
    void* m_hLogDriver;  // YLogDriver.so, or null
};

// The SDK global object, created and registered on first use. Null when the module registry
// (YGlobal.so) cannot be loaded.
YRDGlobal* GetYRDGlobal();

// Builds a new global object from the environment and registers it, tearing down the one the
// registry holds first. Does nothing when the registry cannot be loaded.
void CreateYRDGlobal();

// Tears down the registered global object, if any: frees its run-time class records, calls the
// module teardown callbacks, releases the log driver, clears the registry slot, frees the object
// and unloads the registry.
void DestroyYRDGlobal();

// The folder of the running executable with its trailing separator, or the empty text when the
// path has no separator after its first character.
YString GetModuleFolder();

// The parent of GetModuleFolder(), with its trailing separator.
YString GetModuleParentFolder();

// The folders that may hold an installation's executables and libraries (its bin/), each with
// its trailing '/', in the order the SDK tries them: the running executable's; the one the
// loaded module registry YGlobal.so came from (a program built against an installation finds
// the registry there through its run path); the one of the library or program that carries
// this code; the bin/ of the install prefix the SDK was built for. Unknown and repeated folders
// are left out, so the executable's always comes first.
struct YLibraryFolders {
    static constexpr int kMaxCount = 4;
    YString m_Folder[kMaxCount];
    int m_nCount = 0;
};
YLibraryFolders GetLibraryFolders();

// The install prefix the SDK was built for, with its trailing '/'.
YString GetRecordedInstallFolder();

// True when `folder` (with its trailing separator) holds "Config/YRDConfiguration.xml", the
// file that marks an install folder.
bool IsInstallFolder(const YString& folder);

// The install folder the global object uses: the value of YRD_HOME (or else KORVALTYRD_1_1)
// followed by '/', when that folder holds "Config/YRDConfiguration.xml"; otherwise the first
// parent of GetLibraryFolders() that holds that file; otherwise GetModuleParentFolder().
YString FindInstallFolder();
