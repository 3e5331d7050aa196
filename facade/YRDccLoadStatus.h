#pragma once

#include "runtime/YString.h"

// Why the driver is not loaded, for programs that want to tell their users. The facade itself
// never says: without the driver every facade operation answers with its failure value and
// nothing is printed or logged. Asking changes none of that.

// What stands in the way, in the order the pieces are needed.
enum class YRDccLoadProblem : int {
    kLoaded = 0,             // nothing: the driver is loaded and initialised
    kNoRegistry = 1,         // the module registry YGlobal.so cannot be loaded
    kRegistryFunction = 2,   // the module registry lacks one of its 22 functions
    kNoGlobalObject = 3,     // the SDK global object or the driver handle cannot be made
    kNoDriverLibrary = 4,    // the driver library is missing or cannot be loaded
    kMissingEntryPoint = 5,  // the driver library lacks one of the 201 entry points
    kOtherVersion = 6,       // the driver library belongs to another major version of the SDK
};

struct YRDccLoadStatus {
    YRDccLoadProblem m_nProblem = YRDccLoadProblem::kLoaded;
    // The library concerned: the registry or driver file that was looked for (a bare file
    // name when it was looked for on the library search path); empty when loaded.
    YString m_File;
    // The missing registry function or driver entry point, or the SDK version ("2.0") of a
    // driver of another major version; empty for the other problems.
    YString m_Name;
    // The system's own words (the dynamic loader's message, "no such file") where there are
    // any; empty otherwise.
    YString m_Reason;
    // For a driver library that is missing or cannot be loaded: every path the loader tried,
    // in order, each followed by why it failed in parentheses, separated by "; ".
    YString m_Tried;

    bool IsLoaded() const { return m_nProblem == YRDccLoadProblem::kLoaded; }
    // One line for people: what is wrong, with the file, name and reason, and how to mend it.
    YString Describe() const;
};

// The state of this process's driver handle. Makes and loads the handle first when no facade
// object has done so yet (exactly as the first facade object would); a handle that failed to
// load is not loaded again. Prints nothing.
YRDccLoadStatus GetYRDccLoadStatus();
