#include "runtime/YPlatform.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "runtime/YLibraryFile.h"

namespace YPlatform {

namespace {

// The first buffer size tried for the executable's path; doubled until the path fits.
constexpr std::size_t kInitialPathBuffer = 260;
// Paths longer than this are not believed (the kernel's own limit is far below it).
constexpr std::size_t kMaximumPathBuffer = 1 << 20;

// Room for the text of the last failure; longer texts are cut.
constexpr std::size_t kErrorTextSize = 512;

// Per-thread text of the last failure, kept because dlerror() clears itself once read.
thread_local char t_LastError[kErrorTextSize];

void RememberText(const char* text) {
    std::snprintf(t_LastError, sizeof t_LastError, "%s", text != nullptr ? text : "");
}

void RememberError() { RememberText(dlerror()); }

}  // namespace

ModuleHandle LoadModule(const char* path) {
    if (path == nullptr || *path == '\0') {
        RememberText("no library path given");
        return nullptr;
    }
    // The file the loader would map is checked first: mapping one cut short kills the process.
    const YString file = LibraryFileToOpen(path);
    const YString fault = LibraryFileFault(file);
    if (!fault.IsEmpty()) {
        RememberText((file + ": " + fault).c_str());
        return nullptr;
    }
    ModuleHandle module = dlopen(path, RTLD_NOW);
    if (module == nullptr) {
        RememberError();
    }
    return module;
}

bool IsModuleResident(const char* path) {
    if (path == nullptr || *path == '\0') {
        return false;
    }
    ModuleHandle module = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    if (module == nullptr) {
        dlerror();  // a miss is the expected answer, not an error worth keeping
        return false;
    }
    dlclose(module);  // RTLD_NOLOAD still took a reference
    return true;
}

void* FindSymbol(ModuleHandle module, const char* name) {
    if (module == nullptr || name == nullptr) {
        return nullptr;
    }
    dlerror();
    void* symbol = dlsym(module, name);
    if (symbol == nullptr) {
        RememberError();
    }
    return symbol;
}

bool FreeModule(ModuleHandle module) {
    if (module == nullptr) {
        return false;
    }
    if (dlclose(module) != 0) {
        RememberError();
        return false;
    }
    return true;
}

YString LastModuleError() { return YString(t_LastError); }

YString GetExecutablePath() {
    // readlink does not terminate the text and silently truncates, so a result that fills the
    // buffer is retried with a larger one.
    for (std::size_t size = kInitialPathBuffer; size <= kMaximumPathBuffer; size *= 2) {
        std::vector<char> buffer(size);
        ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            return YString();
        }
        if (static_cast<std::size_t>(length) < buffer.size()) {
            buffer[static_cast<std::size_t>(length)] = '\0';
            return YString(buffer.data());
        }
    }
    return YString();
}

bool FileExists(const char* path) {
    return path != nullptr && *path != '\0' && access(path, F_OK) == 0;
}

YString GetModulePath(const void* address) {
    Dl_info info{};
    link_map* module = nullptr;
    if (address == nullptr ||
        dladdr1(address, &info, reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP) == 0 ||
        module == nullptr) {
        return YString();
    }
    // The main program's entry has no name of its own (the loader reports the command as it
    // was typed): the kernel's record is its full path.
    if (module->l_name == nullptr || module->l_name[0] == '\0') {
        return GetExecutablePath();
    }
    return YString(module->l_name);
}

}  // namespace YPlatform
