#pragma once

#include "abi/YRDccHandle.h"
#include "runtime/YString.h"

struct YRDGlobal;

// File name of the driver library and its folder beside the running executable.
constexpr const char kYRDccDriverFolder[] = "CCDrivers/";
constexpr const char kYRDccDriverFileName[] = "YRDccGDALDriver.so";
// Where an installation keeps the executables, below its install folder.
constexpr const char kYRDccInstallBinFolder[] = "bin/";
// The reason given for a candidate driver path that names no file.
constexpr const char kYRDccNoSuchFile[] = "no such file";

// The driver handle of the process, created, loaded and registered on first use. Null when
// the module registry is unavailable. A handle whose driver failed to load stays registered
// and is not loaded again.
YRDccGlobal* GetYRDccGlobal();

// Creates a handle, loads the driver into it (whatever the outcome) and registers it. Also
// leaves ReleaseYRDccGlobal as the driver's teardown callback in the SDK global object. False,
// with the reason in `error`, when there is no SDK global object or no memory.
bool CreateYRDccGlobal(YString& error);

// Where the loader looks for the driver library, in order: CCDrivers/ beside the running
// executable; bin/CCDrivers/ of the install folder the global object names (YRD_HOME, or the
// installation the program belongs to); then CCDrivers/ beside each further folder of
// GetLibraryFolders(): the loaded module registry's, this code's own module's, and the install
// prefix's bin/. Repeated paths are left out.
struct YRDccDriverCandidates {
    static constexpr int kMaxCount = 6;
    YString m_Path[kMaxCount];
    int m_nCount = 0;
};
YRDccDriverCandidates FindDriverCandidates(const YRDGlobal& global);

// The driver library the loader opens: the first candidate that exists, or the one beside
// the executable when none does.
YString FindDriverLibrary(const YRDGlobal& global);

// What this module's loader tried when it last loaded a driver: each path in order, with why
// it failed ("no such file", the dynamic loader's words); the last one tried is the one that
// loaded, with an empty reason, when loading succeeded. Empty before the first attempt.
struct YRDccDriverAttempts {
    YRDccDriverCandidates m_Tried;
    YString m_Reason[YRDccDriverCandidates::kMaxCount];
};
YRDccDriverAttempts LastDriverAttempts();

// False when the driver loaded into `table` says it belongs to another major version of the
// SDK than this module's; the loader then leaves the table uninitialised.
bool IsDriverOfThisVersion(const YRDccGlobal& table);

// The first entry point that `table` lacks, in the loader's resolution order, or null when
// every slot is filled.
const char* FirstUnresolvedEntryPoint(const YRDccGlobal& table);

// The dynamic loader's message for the last failed attempt of this module to load the driver
// library, or the empty text.
YString LastDriverLoadError();

// Loads the first driver library of FindDriverCandidates that exists into `table`, resolves all
// entry points and hands the SDK resource folder to the driver. False when the table is already
// loaded (the table is then unchanged, with the reason in `error`), when there is no SDK global
// object (reason in `error`), or silently when the library or one entry point is missing or the
// library is of another major SDK version.
bool LoadDriver(YRDccGlobal* table, YString& error);

// Empties the table: no module (the library stays loaded), flag cleared, every entry point null.
void ResetDriverTable(YRDccGlobal* table);

// The teardown callback: releases the driver and frees the registered handle, then empties the
// driver's teardown position in the SDK global object.
void ReleaseYRDccGlobal();
