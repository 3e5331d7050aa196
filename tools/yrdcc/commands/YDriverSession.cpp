#include "tools/yrdcc/commands/YDriverSession.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cpl_error.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "driver/tables/EpsgTableNames.h"
#include "facade/YRDccGlobal.h"
#include "facade/YRDccLoadStatus.h"
#include "runtime/YRDGlobal.h"
#include "tools/yrdcc/YExitCode.h"
#include "tools/yrdcc/commands/YToolError.h"

namespace yrdcc {

namespace {

constexpr const char kRebuildHint[] = "rebuild the tree (scripts/build.sh) or reinstall the SDK";

// GDAL calls the handler on the thread that raised the error: each thread keeps its own last
// message, so that threads transforming at the same time each learn their own reasons.
thread_local std::string g_LastGdalError;

void CaptureHandler(CPLErr level, CPLErrorNum, const char* message) {
    if (level < CE_Failure || message == nullptr)
        return;
    g_LastGdalError = message;
}

// Where the install folder came from, for the resource folder's message.
std::string InstallFolderHint() {
    for (const char* variable : {"YRD_HOME", "KORVALTYRD_1_1"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            return std::string("; ") + variable + "=" + value +
                   " is used only when that folder holds Config/YRDConfiguration.xml";
    }
    return "";
}

// Why the table at path cannot be read: 0 when it is a readable regular file, else the
// system's error (EISDIR or EINVAL for what is no regular file).
int TableError(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return errno;
    struct stat st;
    char byte = 0;
    int error = 0;
    if (fstat(fd, &st) != 0)
        error = errno;
    else if (!S_ISREG(st.st_mode))
        error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    else if (read(fd, &byte, 1) < 0)
        error = errno;
    close(fd);
    return error;
}

// The SDK passes over an install-folder variable that names no install folder without a word
// and uses the installation beside the executable; a person must know whose files change.
void WarnAboutIgnoredInstallFolder() {
    const char* variable = std::getenv("YRD_HOME") != nullptr ? "YRD_HOME" : "KORVALTYRD_1_1";
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0')
        return;
    const std::string used = FindInstallFolder().c_str();
    if (used == std::string(value) + "/")
        return;
    std::fprintf(stderr,
                 "yrdcc: warning: %s=%s is ignored because that folder holds no "
                 "Config/YRDConfiguration.xml; using the installation in %s\n",
                 variable, value, used.c_str());
}

}  // namespace

void YDriverSession::CaptureGdalErrors() {
    // Process-wide, so that it survives the driver's release of GDAL's per-thread state.
    CPLSetErrorHandler(CaptureHandler);
}

std::string YDriverSession::TakeGdalError() {
    std::string message;
    message.swap(g_LastGdalError);
    return message;
}

YRDccGlobal& YDriverSession::RequireDriver() {
    static std::once_flag warned;
    std::call_once(warned, WarnAboutIgnoredInstallFolder);
    YRDccGlobal* table = GetYRDccGlobal();
    const std::string folder = GetModuleFolder().c_str();
    if (table == nullptr)
        throw YToolError::Installation("the module registry YGlobal.so was found neither in " +
                                       folder + " nor on the library search path; " + kRebuildHint);
    if (table->m_bInitialized)
        return *table;
    // The facade names the library it looked for (beside the executable or in the install
    // folder) and the first entry point that library lacks.
    const YRDccLoadStatus status = GetYRDccLoadStatus();
    const std::string library = status.m_File.IsEmpty()
                                    ? folder + kYRDccDriverFolder + kYRDccDriverFileName
                                    : std::string(status.m_File.c_str());
    if (status.m_nProblem == YRDccLoadProblem::kMissingEntryPoint)
        throw YToolError::Installation("the driver library " + library + " lacks the entry point " +
                                       status.m_Name.c_str() + " (an incomplete build); " +
                                       kRebuildHint);
    const std::string reason =
        status.m_Reason.IsEmpty() ? "" : std::string(" (") + status.m_Reason.c_str() + ")";
    throw YToolError::Installation("the driver library " + library + " could not be loaded" +
                                   reason + "; " + kRebuildHint);
}

std::string YDriverSession::RequireResources() {
    RequireDriver();
    const YRDGlobal* global = GetYRDGlobal();
    const std::string folder = global != nullptr ? global->m_ResourceFolder.c_str() : "";
    if (folder.empty() || access(folder.c_str(), F_OK) != 0)
        throw YToolError::Installation("the resource folder " + folder +
                                       " does not exist; set YRD_HOME to the SDK install "
                                       "folder that holds Resource/, or rebuild the tree, "
                                       "which writes the EPSG tables" +
                                       InstallFolderHint());
    for (const char* table : CCPlugIns::epsg::kResourceTables) {
        const std::string path = folder + "/" + table;
        const int error = TableError(path);
        if (error == ENOENT && IsOptionalTable(table))
            continue;
        if (error == ENOENT)
            throw YToolError::Installation("the resource folder " + folder + " holds no " + table +
                                           "; rebuild the tree (scripts/build.sh), which "
                                           "writes the EPSG tables" +
                                           InstallFolderHint());
        if (error != 0)
            throw YToolError::Installation("cannot read the EPSG table " + path + " (" +
                                           std::strerror(error) +
                                           "); make it a readable file, or rebuild the tree "
                                           "(scripts/build.sh), which writes the EPSG tables");
    }
    return folder;
}

bool YDriverSession::IsOptionalTable(const char* table) {
    return std::strcmp(table, CCPlugIns::epsg::kGcsOverrideTable) == 0 ||
           std::strcmp(table, CCPlugIns::epsg::kPcsOverrideTable) == 0;
}

void YDriverSession::Shutdown() { DestroyYRDGlobal(); }

}  // namespace yrdcc
