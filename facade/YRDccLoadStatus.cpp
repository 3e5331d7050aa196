#include "facade/YRDccLoadStatus.h"

#include <cstdlib>
#include <initializer_list>

#include "facade/YRDccDiagnostics.h"
#include "facade/YRDccGlobal.h"
#include "runtime/YPlatform.h"
#include "runtime/YRDGlobal.h"
#include "runtime/YRegistry.h"

namespace {

YRDccLoadStatus Problem(YRDccLoadProblem nProblem, const YString& file, const YString& name,
                        const YString& reason) {
    YRDccLoadStatus status;
    status.m_nProblem = nProblem;
    status.m_File = file;
    status.m_Name = name;
    status.m_Reason = reason;
    return status;
}

// The registry library as the runtime opens it: beside the executable when it is there, else
// by name on the library search path.
YString RegistryLibraryLookedFor() {
    // The same test picks the name that RegistryProblem opens, so the status reports the file that
    // was really tried.
    YString beside = GetModuleFolder() + kRegistryLibraryName;
    return YPlatform::FileExists(beside) ? beside : YString(kRegistryLibraryName);
}

// The first of the registry's 22 functions that `module` lacks, in the runtime's order, or
// null.
const char* FirstMissingRegistryFunction(YPlatform::ModuleHandle module) {
    // Getters are checked before setters, so a library lacking one of each is reported by the
    // getter's name.
    for (int i = 0; i < kRegistrySlotCount; ++i) {
        const char* name = GetGlobalSlotGetterName(static_cast<YRegistrySlot>(i));
        if (YPlatform::FindSymbol(module, name) == nullptr) {
            return name;
        }
    }
    for (int i = 0; i < kRegistrySlotCount; ++i) {
        const char* name = GetGlobalSlotSetterName(static_cast<YRegistrySlot>(i));
        if (YPlatform::FindSymbol(module, name) == nullptr) {
            return name;
        }
    }
    return nullptr;
}

// Why the registry did not load: the runtime released it again, so it is opened once more
// here to name what is wrong with it, and released at once.
YRDccLoadStatus RegistryProblem() {
    const YString file = RegistryLibraryLookedFor();
    YPlatform::ModuleHandle module = YPlatform::LoadModule(file);
    if (module == nullptr) {
        return Problem(YRDccLoadProblem::kNoRegistry, file, YString(),
                       YPlatform::LastModuleError());
    }
    const char* missing = FirstMissingRegistryFunction(module);
    // The module is released before the result is examined, so both returns below leave it closed.
    // The missing name stays usable because it comes from the runtime's name functions, not from
    // the module.
    YPlatform::FreeModule(module);
    if (missing != nullptr) {
        return Problem(YRDccLoadProblem::kRegistryFunction, file, missing, YString());
    }
    // Complete now, so it was missing or incomplete when the facade asked.
    return Problem(YRDccLoadProblem::kNoRegistry, file, YString(), YString());
}

// What the loader tried: this module's own record when it loaded the table, else the same
// search again (the table was made by another module), where only missing files have a reason.
YRDccDriverAttempts DriverAttempts() {
    YRDccDriverAttempts attempts = LastDriverAttempts();
    if (attempts.m_Tried.m_nCount > 0) {
        return attempts;
    }
    auto* global = static_cast<YRDGlobal*>(GetGlobalSlot(YRegistrySlot::YRD));
    if (global == nullptr) {
        return attempts;
    }
    const YRDccDriverCandidates candidates = FindDriverCandidates(*global);
    for (int i = 0; i < candidates.m_nCount; ++i) {
        attempts.m_Tried.m_Path[i] = candidates.m_Path[i];
        attempts.m_Tried.m_nCount = i + 1;
        if (YPlatform::FileExists(candidates.m_Path[i])) {
            break;
        }
        attempts.m_Reason[i] = kYRDccNoSuchFile;
    }
    return attempts;
}

// Why `path` does not load, asked of the dynamic loader now: another module made the handle and
// kept the loader's words.
YString LoaderReasonNow(const YString& path) {
    // A driver that loads stays loaded: the driver hands PROJ hooks of its own when it loads,
    // which must not outlive its code.
    if (YPlatform::LoadModule(path) == nullptr) {
        return YPlatform::LastModuleError();
    }
    return YString("it loads now, but did not when the program first asked");
}

YString TriedText(const YRDccDriverAttempts& attempts) {
    YString text;
    for (int i = 0; i < attempts.m_Tried.m_nCount; ++i) {
        if (i > 0) {
            text += "; ";
        }
        text += attempts.m_Tried.m_Path[i];
        if (!attempts.m_Reason[i].IsEmpty()) {
            text += " (";
            text += attempts.m_Reason[i];
            text += ")";
        }
    }
    return text;
}

YRDccLoadStatus DriverProblem(const YRDccGlobal& table) {
    const YRDccDriverAttempts attempts = DriverAttempts();
    const int nLast = attempts.m_Tried.m_nCount - 1;
    YString file = nLast >= 0 ? attempts.m_Tried.m_Path[nLast] : YString();
    if (table.m_hDriver == nullptr) {
        // None of them exists: the one beside the executable is the one that belongs there.
        YString reason = nLast >= 0 ? attempts.m_Reason[nLast] : YString();
        if (reason.Compare(kYRDccNoSuchFile) == 0) {
            file = attempts.m_Tried.m_Path[0];
        }
        if (reason.IsEmpty() && !file.IsEmpty()) {
            reason = LoaderReasonNow(file);
        }
        YRDccLoadStatus status =
            Problem(YRDccLoadProblem::kNoDriverLibrary, file, YString(), reason);
        status.m_Tried = TriedText(attempts);
        return status;
    }
    if (file.IsEmpty()) {
        file =
            YPlatform::GetModulePath(reinterpret_cast<const void*>(table.eYRDccHandleInitialize));
    }
    if (const char* missing = FirstUnresolvedEntryPoint(table)) {
        return Problem(YRDccLoadProblem::kMissingEntryPoint, file, missing, YString());
    }
    const YRDccServices* services = CC::detail::DriverServices(&table);
    YString version;
    if (services != nullptr) {
        version.Format("%d.%d", services->m_nSdkVersionMajor, services->m_nSdkVersionMinor);
    }
    return Problem(YRDccLoadProblem::kOtherVersion, file, version, YString());
}

// The install-folder variable that names no installation and was therefore passed over, as
// "NAME=value", or the empty text.
YString IgnoredInstallVariable() {
    for (const char* name : {"YRD_HOME", "KORVALTYRD_1_1"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            YString folder = YString(value) + "/";
            return IsInstallFolder(folder) ? YString() : YString(name) + "=" + value;
        }
    }
    return YString();
}

YString DescribeMissingDriver(const YRDccLoadStatus& status) {
    YString text = "the driver library " + status.m_File + " cannot be loaded";
    if (status.m_Reason.Compare(kYRDccNoSuchFile) != 0) {
        text += " (" + status.m_Reason +
                "); replace it with the driver of this SDK version "
                "(reinstall the SDK)";
        if (!status.m_Tried.IsEmpty()) {
            text += "; tried " + status.m_Tried;
        }
        return text;
    }
    text += ": no driver was found; tried " + status.m_Tried;
    YString ignored = IgnoredInstallVariable();
    if (!ignored.IsEmpty()) {
        return text + "; " + ignored +
               " is ignored because that folder holds no Config/YRDConfiguration.xml: point it "
               "at the installation (the folder holding bin/CCDrivers/ and "
               "Config/YRDConfiguration.xml)";
    }
    return text +
           "; reinstall the SDK, or set YRD_HOME to the installation (the folder "
           "holding bin/CCDrivers/ and Config/YRDConfiguration.xml)";
}

YString ProgramVersion() {
    YString version;
    version.Format("%d.%d", kYRDSdkVersionMajor, kYRDSdkVersionMinor);
    return version;
}

// Appends the reason in brackets, for example "X cannot be loaded (no such file)", and leaves the
// text unchanged when there is no reason.
YString WithReason(YString text, const YString& reason) {
    if (!reason.IsEmpty()) {
        text += " (";
        text += reason;
        text += ")";
    }
    return text;
}

}  // namespace

YRDccLoadStatus GetYRDccLoadStatus() {
    YRDccGlobal* table = GetYRDccGlobal();
    // With the registry loaded, a null handle means that creating it failed, for want of the
    // global object or of memory.
    if (table == nullptr && IsGlobalRegistryLoaded()) {
        return Problem(YRDccLoadProblem::kNoGlobalObject, YString(), YString(), YString());
    }
    if (table == nullptr) {
        return RegistryProblem();
    }
    if (table->m_bInitialized) {
        return YRDccLoadStatus();
    }
    return DriverProblem(*table);
}

YString YRDccLoadStatus::Describe() const {
    switch (m_nProblem) {
    case YRDccLoadProblem::kLoaded:
        return YString("the driver is loaded");
    case YRDccLoadProblem::kNoRegistry:
        return WithReason("the module registry " + m_File + " cannot be loaded", m_Reason) +
               "; the installation the program was built against may have moved or been "
               "removed: rebuild the program against the installation, or put the "
               "installation's bin/ on its library search path (LD_LIBRARY_PATH)";
    case YRDccLoadProblem::kRegistryFunction:
        return "the module registry " + m_File + " has no function " + m_Name +
               "; reinstall the SDK";
    case YRDccLoadProblem::kNoGlobalObject:
        return WithReason(YString("the SDK global object cannot be made"), m_Reason);
    case YRDccLoadProblem::kNoDriverLibrary:
        return DescribeMissingDriver(*this);
    case YRDccLoadProblem::kMissingEntryPoint:
        return "the driver library " + m_File + " has no entry point " + m_Name +
               "; the driver and the program come from different SDK versions";
    case YRDccLoadProblem::kOtherVersion:
        return "the driver library " + m_File + " belongs to SDK version " + m_Name +
               ", the program to version " + ProgramVersion() +
               "; install the driver of the program's SDK version, or rebuild the program "
               "against the installed SDK";
    }
    return YString();
}
