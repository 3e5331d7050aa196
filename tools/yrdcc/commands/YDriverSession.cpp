#include "tools/yrdcc/commands/YDriverSession.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cpl_error.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "driver/tables/EpsgTableNames.h"
#include "facade/YRDccGlobal.h"
#include "facade/YRDccLoadStatus.h"
#include "runtime/YRDGlobal.h"
#include "tools/yrdcc/YExitCode.h"
#include "tools/yrdcc/YInstallation.h"
#include "tools/yrdcc/commands/YToolError.h"
#include "tools/yrdcc/commands/YUserFolder.h"

namespace yrdcc {

namespace {

// The resource folder below an installation's folder.
constexpr const char kResourcePiece[] = "Resource/";

// GDAL calls the handler on the thread that raised the error: each thread keeps its own last
// message, so that threads transforming at the same time each learn their own reasons.
thread_local std::string g_LastGdalError;

void CaptureHandler(CPLErr level, CPLErrorNum, const char* message) {
    if (level < CE_Failure || message == nullptr)
        return;
    g_LastGdalError = message;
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

// The installation-folder variable in force, or null when it is unset or empty. YRD_HOME wins
// when it is set at all, even empty (the SDK then falls back to the tool's installation).
const char* InstallFolderVariable() {
    const char* variable = std::getenv("YRD_HOME") != nullptr ? "YRD_HOME" : "KORVALTYRD_1_1";
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0' ? variable : nullptr;
}

// The SDK passes over an install-folder variable that names no install folder without a word
// and uses the installation beside the executable; the tool refuses instead, since a person
// who set it expects that installation's tables and catalogue to be the ones used and changed.
// The empty text when no variable is set or it names an installation.
std::string NamedInstallFolderProblem() {
    const char* variable = InstallFolderVariable();
    if (variable == nullptr)
        return std::string();
    const std::string value = std::getenv(variable);
    const std::string folder = value.back() == '/' ? value : value + "/";
    if (IsInstallFolder(folder.c_str()))
        return std::string();
    const std::string used = FindInstallFolder().c_str();
    return variable + ("=" + value) + " names no installation: " + folder +
           "Config/YRDConfiguration.xml, which marks one, does not exist; point " + variable +
           " at an installation (the folder holding bin/CCDrivers/ and "
           "Config/YRDConfiguration.xml), or unset it to use the installation in " +
           used;
}

// The installation whose files the tool uses: the one the install folder names, or the one
// the tool belongs to.
YInstallation UsedInstallation() {
    const std::string folder = FindInstallFolder().c_str();
    return IsInstallFolder(folder.c_str()) ? YInstallation::OfFolder(folder)
                                           : YInstallation::OfTool(GetModuleFolder().c_str());
}

// What mends a piece of the resource folder: for the per-user copy of a read-only
// installation, making the copy again; otherwise what mends the installation.
std::string ResourceRemedy(const std::string& piece, bool missing) {
    const std::string folder = FindInstallFolder().c_str();
    const std::string user = YUserFolder::Path();
    if (!folder.empty() && !user.empty() && WithoutSlash(folder) == WithoutSlash(user))
        return "this is your copy of a read-only installation: remove " + user +
               " to have it made again from the installation";
    return UsedInstallation().Remedy(piece, missing);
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
    // Asked once: the environment does not change during a run, and this is called per request.
    static const std::string installFolderProblem = NamedInstallFolderProblem();
    if (!installFolderProblem.empty())
        throw YToolError::Installation(installFolderProblem);
    YRDccGlobal* table = GetYRDccGlobal();
    if (table != nullptr && table->m_bInitialized)
        return *table;
    // The facade names the registry or the driver library it looked for, every path it tried
    // and why it failed; the tool adds what mends the installation it belongs to.
    const YInstallation installation = YInstallation::OfTool(GetModuleFolder().c_str());
    throw YToolError::Installation(installation.DescribeLoadProblem(GetYRDccLoadStatus()));
}

std::string YDriverSession::RequireResources() {
    RequireDriver();
    const YRDGlobal* global = GetYRDGlobal();
    const std::string folder = global != nullptr ? global->m_ResourceFolder.c_str() : "";
    if (folder.empty() || access(folder.c_str(), F_OK) != 0)
        throw YToolError::Installation("the resource folder " + folder + " does not exist; " +
                                       ResourceRemedy(kResourcePiece, true));
    for (const char* table : CCPlugIns::epsg::kResourceTables) {
        const std::string path = folder + "/" + table;
        const int error = TableError(path);
        if (error == ENOENT && IsOptionalTable(table))
            continue;
        const std::string piece = std::string(kResourcePiece) + table;
        if (error == ENOENT)
            throw YToolError::Installation("the resource folder " + folder + " holds no " + table +
                                           "; " + ResourceRemedy(piece, true));
        if (error != 0)
            throw YToolError::Installation("cannot read the EPSG table " + path + " (" +
                                           std::strerror(error) + "); " +
                                           ResourceRemedy(piece, false));
    }
    return folder;
}

bool YDriverSession::IsOptionalTable(const char* table) {
    return std::strcmp(table, CCPlugIns::epsg::kGcsOverrideTable) == 0 ||
           std::strcmp(table, CCPlugIns::epsg::kPcsOverrideTable) == 0;
}

void YDriverSession::Shutdown() { DestroyYRDGlobal(); }

}  // namespace yrdcc
