#pragma once

#include <pthread.h>

#include "runtime/YString.h"

// The few operating-system services the SDK runtime needs: run-time loading of shared
// libraries, the path of the running executable, a file-exists test and the lock member that
// every YObject carries.
namespace YPlatform {

// A loaded shared library; null stands for none.
using ModuleHandle = void*;

// Loads a shared library with every symbol bound at once (dlopen, RTLD_NOW). A path without a
// '/' is looked for on the normal library search path. A file that is no complete library of
// this machine (LibraryFileFault) is not handed to the loader. Null when it cannot be loaded;
// the reason is then available from LastModuleError(), as "<file>: <why>".
ModuleHandle LoadModule(const char* path);

// True when the library at `path` is already loaded into the process (it is not loaded by
// asking, and no reference is taken).
bool IsModuleResident(const char* path);

// The address of the exported symbol `name`, or null when the module or the symbol is absent.
void* FindSymbol(ModuleHandle module, const char* name);

// The exported function `name` as a pointer of type Fn, or null.
template <typename Fn>
Fn FindFunction(ModuleHandle module, const char* name) {
    return reinterpret_cast<Fn>(FindSymbol(module, name));
}

// Releases one reference to a library loaded by LoadModule. Null is ignored. True on success.
bool FreeModule(ModuleHandle module);

// The text of the last loading or look-up failure of this thread, or the empty text.
YString LastModuleError();

// The full path of the running executable (/proc/self/exe), or the empty text when the system
// cannot tell it.
YString GetExecutablePath();

// True when `path` names an existing file or folder. Null or empty paths never exist.
bool FileExists(const char* path);

// The path of the loaded library or executable that holds `address` (a function or object of
// it), as the dynamic loader opened it; the empty text when no loaded module holds it.
YString GetModulePath(const void* address);

}  // namespace YPlatform

// The operating-system lock carried by every YObject: initialised on construction and never
// locked, unlocked or destroyed by the SDK (other SDK modules share the object layout).
// A copy gets a lock of its own instead of copying the lock's state.
class YCriticalSection {
public:
    YCriticalSection() { pthread_mutex_init(&m_Mutex, nullptr); }
    YCriticalSection(const YCriticalSection&) : YCriticalSection() {}
    YCriticalSection& operator=(const YCriticalSection&) { return *this; }
    // Leaves the lock as it is: a default pthread mutex holds no resources to release.
    ~YCriticalSection() = default;

    pthread_mutex_t* GetNativeHandle() { return &m_Mutex; }

private:
    pthread_mutex_t m_Mutex;
};
