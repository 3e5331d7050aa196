/*
 * Turns the outcome of loading the driver into a status record that a program can show to its
 * users. GetYRDccLoadStatus asks for the process handle first, which may create and load it, and
 * then works out the obstacle from what is left: no handle, a handle without a module, or a module
 * with an unfilled slot. The helpers look at files and symbols again, because the facade keeps
 * only a failed handle and the last loader message. Describe then turns the record into one line
 * of text.
 */
#include "facade/YRDccLoadStatus.h"

#include "facade/YRDccGlobal.h"
#include "runtime/YPlatform.h"
#include "runtime/YRDGlobal.h"
#include "runtime/YRegistry.h"

namespace {

constexpr const char kNoSuchFile[] = "no such file";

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

YRDccLoadStatus DriverProblem(const YRDccGlobal& table) {
    // Read from the registry slot, so that asking for a diagnosis does not build a new global
    // object. Without one, the file name stays empty.
    auto* global = static_cast<YRDGlobal*>(GetGlobalSlot(YRegistrySlot::YRD));
    const YString file = global != nullptr ? FindDriverLibrary(*global) : YString();
    // This test must come first: a table without a module has empty slots too and would otherwise
    // be reported as lacking an entry point.
    if (table.m_hDriver == nullptr) {
        YString reason = YPlatform::FileExists(file) ? LastDriverLoadError() : YString(kNoSuchFile);
        return Problem(YRDccLoadProblem::kNoDriverLibrary, file, YString(), reason);
    }
    // LoadDriver stops at the first name it cannot resolve and leaves the later slots null, so the
    // same walk over the table finds that name again.
    const char* missing = FirstUnresolvedEntryPoint(table);
    return Problem(YRDccLoadProblem::kMissingEntryPoint, file, missing, YString());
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
               "; put YGlobal.so beside the program or on its library search path";
    case YRDccLoadProblem::kRegistryFunction:
        return "the module registry " + m_File + " has no function " + m_Name +
               "; reinstall the SDK";
    case YRDccLoadProblem::kNoGlobalObject:
        return WithReason(YString("the SDK global object cannot be made"), m_Reason);
    case YRDccLoadProblem::kNoDriverLibrary:
        return WithReason("the driver library " + m_File + " cannot be loaded", m_Reason) +
               "; run the program from the installation's bin/, or set YRD_HOME to the "
               "installation (the folder holding bin/CCDrivers/ and "
               "Config/YRDConfiguration.xml)";
    case YRDccLoadProblem::kMissingEntryPoint:
        return "the driver library " + m_File + " has no entry point " + m_Name +
               "; the driver and the program come from different SDK versions";
    }
    // Reached only by a value outside the enumeration, since each named problem returns above.
    return YString();
}
