// The yrdcc executable: checks that the commands module and the driver library sit where the
// installation puts them, then loads the module and runs the subcommand. Loading the module
// also loads the driver library it links, so every later failure is the module's to report.
// When the driver is missing or the module does not load, the facade's own loader is asked
// why, so that the tool names what any SDK program would: every path tried and the reason.

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "facade/YRDccGlobal.h"
#include "facade/YRDccLoadStatus.h"
#include "runtime/YLibraryFile.h"
#include "runtime/YRDGlobal.h"
#include "tools/yrdcc/YExitCode.h"
#include "tools/yrdcc/YInstallation.h"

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

// The facade's loader, asked for the driver: empty when it loaded one (then the module's link
// to the driver resolves to that library), else what is wrong and what to do. The library it
// would load, the first of its candidates that exists, is checked first, so that the message
// names the installation to mend.
std::string DriverProblem(const yrdcc::YInstallation& installation) {
    if (const YRDGlobal* global = GetYRDGlobal()) {
        const std::string path = FindDriverLibrary(*global).c_str();
        const std::string fault = YPlatform::LibraryFileFault(path.c_str()).c_str();
        if (!fault.empty()) {
            // Every candidate is BIN/CCDrivers/YRDccGDALDriver.so of some installation's BIN.
            const std::size_t suffix = std::strlen(yrdcc::kDriverLibrary);
            const std::string bin =
                path.size() > suffix ? path.substr(0, path.size() - suffix) : std::string("/");
            return "the driver library " + path + " is " + fault + "; for that installation, " +
                   yrdcc::YInstallation::OfTool(bin).Remedy(
                       std::string("bin/") + yrdcc::kDriverLibrary, false);
        }
    }
    const YRDccLoadStatus status = GetYRDccLoadStatus();
    return status.IsLoaded() ? std::string() : installation.DescribeLoadProblem(status);
}

// The libraries of the installation that a run loads from beside the launcher.
struct InstalledLibrary {
    const char* what;
    const char* piece;  // below the installation's folder
};
constexpr InstalledLibrary kInstalledLibraries[] = {
    {"the commands module", "bin/yrdcc-commands.so"},
    {"the driver library", "bin/CCDrivers/YRDccGDALDriver.so"},
    {"the module registry", "bin/YGlobal.so"},
};

// What is wrong with the first of those libraries that is cut short or no library of this
// machine, or the empty text.
std::string DamagedLibrary(const std::string& folder, const yrdcc::YInstallation& installation) {
    static constexpr std::size_t kBinLength = sizeof("bin/") - 1;
    for (const InstalledLibrary& library : kInstalledLibraries) {
        const std::string path = folder + (library.piece + kBinLength);
        const std::string fault = YPlatform::LibraryFileFault(path.c_str()).c_str();
        if (!fault.empty())
            return std::string(library.what) + " " + path + " is " + fault +
                   "; for this installation, " + installation.Remedy(library.piece, false);
    }
    return std::string();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = ExecutableFolder();
    const std::string module = folder + yrdcc::kCommandsModule;
    const yrdcc::YInstallation installation = yrdcc::YInstallation::OfTool(folder);
    const std::string modulePiece = std::string("bin/") + yrdcc::kCommandsModule;

    if (!IsReadableFile(module)) {
        const int error = errno;
        return Fail("the commands module " + module + " cannot be read (" + std::strerror(error) +
                    "); for this installation, " +
                    installation.Remedy(modulePiece, error == ENOENT));
    }
    const std::string damaged = DamagedLibrary(folder, installation);
    if (!damaged.empty())
        return Fail(damaged);
    if (!IsReadableFile(folder + yrdcc::kDriverLibrary)) {
        const std::string problem = DriverProblem(installation);
        if (!problem.empty())
            return Fail(problem);
    }

    // Lazy binding: the libraries behind GDAL bind on first call what a run uses, instead of
    // every function of every one of them at start-up. The module itself is linked to bind
    // all of its own references now, so an incomplete driver library still fails here.
    void* handle = dlopen(module.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        const std::string why = reason != nullptr ? reason : "unknown reason";
        const std::string problem = DriverProblem(installation);
        if (!problem.empty())
            return Fail(problem);
        return Fail("the commands module " + module + " cannot be loaded (" + why +
                    "); for this installation, " + installation.Remedy(modulePiece, false));
    }
    const auto run = reinterpret_cast<RunProc>(dlsym(handle, yrdcc::kRunEntryPoint));
    if (run == nullptr)
        return Fail("the commands module " + module + " has no entry point " +
                    yrdcc::kRunEntryPoint + "; for this installation, " +
                    installation.Remedy(modulePiece, false));
    // The module stays loaded until the process ends: GDAL and the driver keep process-wide
    // state that is released at exit.
    return run(argc, argv);
}
