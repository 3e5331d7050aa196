// The yrdcc executable: checks that the driver library and the commands module sit where the
// installation puts them, then loads the module and runs the subcommand. Loading the module
// also loads the driver library it links, so every later failure is the module's to report.

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/yrdcc/YExitCode.h"

namespace {

using RunProc = int (*)(int, char**);

// Folder of the running executable, with its trailing '/'; empty when it cannot be read.
std::string ExecutableFolder() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (n <= 0)
        return std::string();
    const std::string full(path, static_cast<std::size_t>(n));
    const std::size_t slash = full.rfind('/');
    return slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
}

bool IsReadableFile(const std::string& path) { return access(path.c_str(), R_OK) == 0; }

int Fail(const std::string& message) {
    std::fprintf(stderr, "yrdcc: %s\n", message.c_str());
    return yrdcc::kExitInstallation;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = ExecutableFolder();
    const std::string driver = folder + yrdcc::kDriverLibrary;
    const std::string module = folder + yrdcc::kCommandsModule;

    if (!IsReadableFile(driver))
        return Fail("the driver library " + driver +
                    " is missing; build the tree (scripts/build.sh) or reinstall the SDK so "
                    "that CCDrivers/ sits beside yrdcc");
    if (!IsReadableFile(module))
        return Fail("the commands module " + module +
                    " is missing; build the tree (scripts/build.sh) or reinstall yrdcc");

    // Lazy binding: the libraries behind GDAL bind on first call what a run uses, instead of
    // every function of every one of them at start-up. The module itself is linked to bind
    // all of its own references now, so an incomplete driver library still fails here.
    void* handle = dlopen(module.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        const std::string why = reason != nullptr ? reason : "unknown reason";
        if (why.find("YRDccGDALDriver") != std::string::npos)
            return Fail("the driver library " + driver + " cannot be loaded (" + why +
                        "); rebuild it (scripts/build.sh)");
        return Fail("the commands module " + module + " cannot be loaded (" + why +
                    "); rebuild the tree (scripts/build.sh) and check that GDAL is installed "
                    "(scripts/setup.sh)");
    }
    const auto run = reinterpret_cast<RunProc>(dlsym(handle, yrdcc::kRunEntryPoint));
    if (run == nullptr)
        return Fail("the commands module " + module + " has no entry point " +
                    yrdcc::kRunEntryPoint + "; rebuild the tree (scripts/build.sh)");
    // The module stays loaded until the process ends: GDAL and the driver keep process-wide
    // state that is released at exit.
    return run(argc, argv);
}
