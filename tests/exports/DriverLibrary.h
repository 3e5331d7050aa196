#pragma once

// Opens the driver the way an SDK module does: CCDrivers/YRDccGDALDriver.so beside the running
// executable, loaded with dlopen and each entry point resolved by name with dlsym. The
// function-pointer types come from the one list of entry points, so a call through them is
// checked against the declared signature.

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "abi/YRDccEntryPoints.h"

namespace yrdtest {

inline std::string ExecutableFolder() {
    char buffer[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    std::string path(buffer, n > 0 ? static_cast<size_t>(n) : 0);
    return path.substr(0, path.find_last_of('/'));
}

inline std::string DriverPath() { return ExecutableFolder() + "/CCDrivers/YRDccGDALDriver.so"; }

// The driver module, opened once for the whole test program and never closed (as the SDK
// never unloads it).
inline void* DriverModule() {
    static void* const module = dlopen(DriverPath().c_str(), RTLD_NOW);
    return module;
}

inline void* ResolveSymbol(const char* name) {
    void* module = DriverModule();
    return module != nullptr ? dlsym(module, name) : nullptr;
}

// The entry point `name` as its declared function-pointer type; fails the test when absent.
template <class Fn>
Fn Resolve(const char* name) {
    void* address = ResolveSymbol(name);
    EXPECT_NE(address, nullptr) << name << ": " << (DriverModule() ? "" : dlerror());
    return reinterpret_cast<Fn>(address);
}

}  // namespace yrdtest

// YRD_FN(eYSRef_Create) gives the driver's eYSRef_Create as a PFN_eYSRef_Create.
#define YRD_FN(name) (::yrdtest::Resolve<PFN_##name>(#name))
