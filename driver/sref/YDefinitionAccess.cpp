#include "driver/sref/YDefinitionAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_string.h>
#include <ogr_srs_api.h>
#include <proj.h>

namespace CCPlugIns {

namespace {

// ---- The folders PROJ's own data lives in --------------------------------------------------

// A path with its symbolic links resolved, or empty when it does not exist.
std::string RealPath(const char* path) {
    char resolved[PATH_MAX];
    return realpath(path, resolved) != nullptr ? std::string(resolved) : std::string();
}

// The real path of a file that need not exist yet: its folder's real path and its own name.
std::string RealPathOfNewFile(const std::string& path) {
    std::string real = RealPath(path.c_str());
    if (!real.empty())
        return real;
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    real = RealPath(folder.c_str());
    if (real.empty() || slash == std::string::npos || slash + 1 == path.size())
        return std::string();
    const std::string name = path.substr(slash + 1);
    if (name == "." || name == "..")
        return std::string();
    return real + "/" + name;
}

bool IsInside(const std::string& path, const std::string& folder) {
    if (folder.empty() || path.size() <= folder.size() ||
        path.compare(0, folder.size(), folder) != 0)
        return false;
    return folder.back() == '/' || path[folder.size()] == '/';
}

// The search paths of PROJ (PROJ_DATA or its installation folder, and the user's folder of
// downloaded grids) and those the application gave GDAL, as real paths. PROJ's callbacks read
// the list under its own lock, which is never held while calling GDAL or PROJ.
class YDataFolders {
public:
    void SetProjDefaults() {
        const PJ_INFO info = proj_info();
        std::vector<std::string> folders;
        AddList(folders, info.searchpath != nullptr ? info.searchpath : "", ':');
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_projFolders = std::move(folders);
    }

    void SetGdalPaths() {
        char** paths = OSRGetPROJSearchPaths();
        std::string joined;
        for (char** path = paths; path != nullptr && *path != nullptr; ++path)
            joined.append(*path).push_back('\n');
        CSLDestroy(paths);
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (joined == m_gdalJoined)
                return;
        }
        std::vector<std::string> folders;
        AddList(folders, joined, '\n');
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_gdalJoined = joined;
        m_gdalFolders = std::move(folders);
    }

    bool Holds(const std::string& realPath) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto* list : {&m_projFolders, &m_gdalFolders})
            for (const std::string& folder : *list)
                if (IsInside(realPath, folder))
                    return true;
        return false;
    }

private:
    static void AddList(std::vector<std::string>& folders, const std::string& list, char sep) {
        std::size_t start = 0;
        while (start <= list.size()) {
            std::size_t end = list.find(sep, start);
            if (end == std::string::npos)
                end = list.size();
            const std::string real = RealPath(list.substr(start, end - start).c_str());
            if (!real.empty())
                folders.push_back(real);
            start = end + 1;
        }
    }

    std::mutex m_mutex;
    std::vector<std::string> m_projFolders;
    std::vector<std::string> m_gdalFolders;
    std::string m_gdalJoined;
};

YDataFolders& DataFolders() {
    static YDataFolders folders;
    return folders;
}

bool OptionIsYes(const char* name) { return CPLTestBool(CPLGetConfigOption(name, "NO")); }

// True when the path names something other than a regular file (a FIFO, a device, a folder).
bool IsNotRegularFile(const char* path) {
    struct stat info {};
    return stat(path, &info) == 0 && !S_ISREG(info.st_mode);
}

// ---- PROJ's file access, guarded ------------------------------------------------------------

bool MayOpen(const char* name, bool creates) {
    if (OptionIsYes(kAllowFilesOption))
        return true;
    const std::string real = creates ? RealPathOfNewFile(name) : RealPath(name);
    return !real.empty() && DataFolders().Holds(real);
}

// PROJ reports a file it could not open by name; this says why, for those who debug.
void ReportRefused(const char* name) {
    CPLDebug("YRDcc",
             "PROJ may not open %s: definitions reach only PROJ's data folders unless %s "
             "is YES",
             name, kAllowFilesOption);
}

PROJ_FILE_HANDLE* OpenFile(PJ_CONTEXT* /*context*/, const char* name, PROJ_OPEN_ACCESS access,
                           void* /*userData*/) {
    const bool creates = access == PROJ_OPEN_ACCESS_CREATE;
    if (!MayOpen(name, creates)) {
        ReportRefused(name);
        return nullptr;
    }
    // A FIFO would block the open or the first read, a device never end: neither is a file.
    if (IsNotRegularFile(name))
        return nullptr;
    int flags = O_RDONLY;
    const char* mode = "rb";
    if (access == PROJ_OPEN_ACCESS_READ_UPDATE) {
        flags = O_RDWR;
        mode = "r+b";
    } else if (creates) {
        flags = O_RDWR | O_CREAT | O_TRUNC;
        mode = "w+b";
    }
    const int fd = open(name, flags | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0)
        return nullptr;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        close(fd);
        return nullptr;
    }
    std::FILE* file = fdopen(fd, mode);
    if (file == nullptr) {
        close(fd);
        return nullptr;
    }
    return reinterpret_cast<PROJ_FILE_HANDLE*>(file);
}

std::FILE* AsFile(PROJ_FILE_HANDLE* handle) { return reinterpret_cast<std::FILE*>(handle); }

size_t ReadFile(PJ_CONTEXT*, PROJ_FILE_HANDLE* handle, void* buffer, size_t size, void*) {
    return std::fread(buffer, 1, size, AsFile(handle));
}

size_t WriteFile(PJ_CONTEXT*, PROJ_FILE_HANDLE* handle, const void* buffer, size_t size, void*) {
    return std::fwrite(buffer, 1, size, AsFile(handle));
}

int SeekFile(PJ_CONTEXT*, PROJ_FILE_HANDLE* handle, long long offset, int whence, void*) {
    return fseeko(AsFile(handle), static_cast<off_t>(offset), whence) == 0 ? TRUE : FALSE;
}

unsigned long long TellFile(PJ_CONTEXT*, PROJ_FILE_HANDLE* handle, void*) {
    return static_cast<unsigned long long>(ftello(AsFile(handle)));
}

void CloseFile(PJ_CONTEXT*, PROJ_FILE_HANDLE* handle, void*) { std::fclose(AsFile(handle)); }

int FileExists(PJ_CONTEXT*, const char* name, void*) {
    struct stat info {};
    return MayOpen(name, false) && stat(name, &info) == 0 ? TRUE : FALSE;
}

int MakeFolder(PJ_CONTEXT*, const char* name, void*) {
    return MayOpen(name, true) && (mkdir(name, 0755) == 0 || errno == EEXIST) ? TRUE : FALSE;
}

int UnlinkFile(PJ_CONTEXT*, const char* name, void*) {
    return MayOpen(name, false) && unlink(name) == 0 ? TRUE : FALSE;
}

int RenameFile(PJ_CONTEXT*, const char* from, const char* to, void*) {
    return MayOpen(from, false) && MayOpen(to, true) && std::rename(from, to) == 0 ? TRUE : FALSE;
}

const PROJ_FILE_API kGuardedFileApi = {1,          OpenFile,   ReadFile,  WriteFile,
                                       SeekFile,   TellFile,   CloseFile, FileExists,
                                       MakeFolder, UnlinkFile, RenameFile};

// PROJ copies the default context's file finder, not its file access, into every context it
// creates, and asks the finder before it opens anything of its own data (proj.ini, proj.db),
// which every context does first. The finder so hands each new context the guarded file
// access; it finds nothing itself.
const char* GuardingFileFinder(PJ_CONTEXT* context, const char* /*name*/, void* /*userData*/) {
    proj_context_set_fileapi(context, &kGuardedFileApi, nullptr);
    return nullptr;
}

// ---- Network ----------------------------------------------------------------------------------

// What PROJ's own configuration says of network access, asked of a context of its own (GDAL's
// contexts follow GDAL's switch, which the driver sets).
bool ProjConfigurationEnablesNetwork() {
    PJ_CONTEXT* context = proj_context_create();
    if (context == nullptr)
        return false;
    proj_log_level(context, PJ_LOG_NONE);
    const bool enabled = proj_context_is_network_enabled(context) != 0;
    proj_context_destroy(context);
    return enabled;
}

std::once_flag g_installed;
std::atomic<int> g_networkAllowedBefore{-1};

void Install() {
    // The folders first: proj_info() looks for them through the file access being replaced.
    DataFolders().SetProjDefaults();
    proj_context_set_fileapi(nullptr, &kGuardedFileApi, nullptr);
    proj_context_set_file_finder(nullptr, GuardingFileFinder, nullptr);
}

void ApplyNetwork() {
    const bool allowed = YDefinitionAccess::NetworkAllowed();
    const int before = g_networkAllowedBefore.exchange(allowed ? 1 : 0);
    if (!allowed) {
        // Checked every time: PROJ_NETWORK, proj.ini or the application may have turned it on.
        if (before != 0 || OSRGetPROJEnableNetwork() != 0)
            OSRSetPROJEnableNetwork(FALSE);
    } else if (before != 1) {
        OSRSetPROJEnableNetwork(ProjConfigurationEnablesNetwork() ? TRUE : FALSE);
    }
}

// Guards the library's PROJ contexts from the moment it is loaded.
struct InstallAtLoad {
    InstallAtLoad() { YDefinitionAccess::Apply(); }
} const g_installAtLoad;

bool StartsWithNoCase(const char* text, const char* prefix) {
    return EQUALN(text, prefix, std::strlen(prefix));
}

// True when GDAL may read the dictionary of that name: one GDAL finds in its data folder or the
// resource folder (not in the working directory, where its finder also looks), or any when
// files are allowed; a regular file either way.
bool MayReadDictionary(const char* dictFile) {
    const bool files = YDefinitionAccess::FilesAllowed();
    const bool bare = std::strpbrk(dictFile, "/\\") == nullptr && *dictFile != '\0';
    if (!bare && !files)
        return false;
    const char* found = CPLFindFile("gdal", dictFile);
    if (found == nullptr)
        return true;  // GDAL reports the missing file itself
    if (!files && STARTS_WITH(found, "./"))
        return false;
    return !IsNotRegularFile(found);
}

}  // namespace

bool YDefinitionAccess::FilesAllowed() { return OptionIsYes(kAllowFilesOption); }

bool YDefinitionAccess::NetworkAllowed() { return OptionIsYes(kAllowNetworkOption); }

// GDAL's virtual file systems (/vsicurl/, /vsis3/, and those reached through /vsizip/ and the
// like) read a "file" from the network: with files allowed and the network not, such a name
// is refused (GDAL's files in memory aside).
static bool ReachesNetworkAsFile(const char* name) {
    return !YDefinitionAccess::NetworkAllowed() && name != nullptr &&
           StartsWithNoCase(name, "/vsi") && !StartsWithNoCase(name, "/vsimem/");
}

void YDefinitionAccess::Apply() {
    std::call_once(g_installed, Install);
    DataFolders().SetGdalPaths();
    ApplyNetwork();
}

OGRErr YDefinitionAccess::SetFromUserInput(OGRSpatialReference& srs, const char* definition) {
    Apply();
    const bool files = FilesAllowed();
    if (files && IsNotRegularFile(definition)) {
        CPLError(CE_Failure, CPLE_AppDefined, "%s is not a regular file", definition);
        return OGRERR_CORRUPT_DATA;
    }
    if (files && ReachesNetworkAsFile(definition)) {
        CPLError(CE_Failure, CPLE_AppDefined,
                 "%s names a file GDAL would fetch from the network, which is off unless %s is YES",
                 definition, kAllowNetworkOption);
        return OGRERR_CORRUPT_DATA;
    }
    const char* const options[] = {
        NetworkAllowed() ? "ALLOW_NETWORK_ACCESS=YES" : "ALLOW_NETWORK_ACCESS=NO",
        files ? "ALLOW_FILE_ACCESS=YES" : "ALLOW_FILE_ACCESS=NO", nullptr};
    return srs.OGRSpatialReference::SetFromUserInput(definition, options);
}

OGRErr YDefinitionAccess::ImportFromUrl(OGRSpatialReference& srs, const char* url) {
    Apply();
    if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://")) {
        CPLError(CE_Failure, CPLE_NotSupported, "%s is no http or https URL", url);
        return OGRERR_FAILURE;
    }
    if (!NetworkAllowed()) {
        CPLError(CE_Failure, CPLE_AppDefined,
                 "%s is not fetched: network access is off unless %s is YES", url,
                 kAllowNetworkOption);
        return OGRERR_FAILURE;
    }
    return srs.OGRSpatialReference::importFromUrl(url);
}

OGRErr YDefinitionAccess::ImportFromDict(OGRSpatialReference& srs, const char* dictFile,
                                         const char* code) {
    Apply();
    if (!MayReadDictionary(dictFile) || ReachesNetworkAsFile(dictFile)) {
        CPLError(CE_Failure, CPLE_OpenFailed,
                 "the dictionary %s is no regular file of GDAL's data or the resource folder%s",
                 dictFile, FilesAllowed() ? "" : " (other files need YRDCC_ALLOW_FILES=YES)");
        return OGRERR_UNSUPPORTED_SRS;
    }
    return srs.OGRSpatialReference::importFromDict(dictFile, code);
}

}  // namespace CCPlugIns
