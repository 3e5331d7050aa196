// The driver's initialisation entry points and the CSV file-name hook they install.

#include <cpl_conv.h>
#include <cpl_csv.h>
#include <cpl_multiproc.h>
#include <ogr_srs_api.h>

#include <cstring>
#include <mutex>
#include <string>

#include <unistd.h>

#include "driver/Ycc.h"
#include "driver/tables/EpsgTableNames.h"
#include "driver/tables/ResourceFile.h"
#include "abi/YRDccEntryPoints.h"

YRD_CC_DECLARE_ENTRY_POINTS()

namespace CCPlugIns {

namespace {

constexpr const char kFilenameIsUtf8Option[] = "GDAL_FILENAME_IS_UTF8";

// Sets GDAL's option to "NO" unless GDAL already reads it so: setting it takes GDAL's global
// lock and rebuilds the option, on every table look-up. GDAL hands out the option's stored value
// and frees it when the option is set again, so the look-ups of other threads, which may be
// setting it at the same moment, must not read it meanwhile: the check and the set happen under
// one lock.
void KeepFileNamesNotUtf8() {
    static std::mutex optionLock;
    const std::lock_guard<std::mutex> lock(optionLock);
    if (CPLGetThreadLocalConfigOption(kFilenameIsUtf8Option, nullptr) == nullptr) {
        const char* current = CPLGetConfigOption(kFilenameIsUtf8Option, nullptr);
        if (current != nullptr && std::strcmp(current, "NO") == 0)
            return;
    }
    CPLSetConfigOption(kFilenameIsUtf8Option, "NO");
}

// GDAL's CSV look-up calls this for every table name: the table is looked for in the resource
// folder. The resource folder's own EPSG tables always resolve there (a missing one is then
// reported under its resource path); GDAL's support files (such as ozi_datum.csv), which the
// SDK's resource folder no longer carries, are taken from GDAL's data folder when the resource
// folder lacks them. The result lives in per-thread storage that grows with the path, so long
// folders are never cut; it stays valid until the next call on the same thread.
const char* ResourceFileNameHook(const char* pszBasename) {
    KeepFileNamesNotUtf8();
    CPLPushFinderLocation(Ycc::m_ResourcePath.c_str());

    const char* name = pszBasename != nullptr ? pszBasename : "";
    thread_local std::string path;
    epsg::SetResourceFolderFile(path, Ycc::m_ResourcePath.c_str(), name);
    if (!epsg::IsResourceTable(name) && access(path.c_str(), F_OK) != 0) {
        if (const char* gdalPath = CPLFindFile("gdal", name))
            path.assign(gdalPath);
    }
    return path.c_str();
}

}  // namespace

}  // namespace CCPlugIns

bool eYRDccHandleInitialize(YString resourceFolder, YString* /*pError: not used*/) {
    SetCSVFilenameHook(&CCPlugIns::ResourceFileNameHook);
    try {
        CCPlugIns::Ycc::m_ResourcePath = resourceFolder;
    } catch (...) {
        // Out of memory: the hook then resolves against the previous folder.
    }
    return true;
}

bool eYRDccHandleUnInitialize() {
    OSRCleanup();
    CPLFinderClean();
    CPLCleanupTLS();
    return true;
}
