#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>

#include <cpl_error.h>

#include "abi/YRDccEntryPoints.h"
#include "tests/support/TempFolder.h"

YRD_CC_DECLARE_ENTRY_POINTS()

namespace yrdfuzz {

void InitializeDriverOnce() {
    static const bool initialized = [] {
        CPLSetErrorHandler(CPLQuietErrorHandler);
        // One spatial reference lives for the whole run, as in a host that holds one: without
        // it every input would end with the last instance and release GDAL's caches.
        static OGRSpatialReference* const keeper = eYSRef_Create(nullptr);
        (void)keeper;
        const std::string resource = ExecutableFolder() + "/../Resource";
        return eYRDccHandleInitialize(YString(resource.c_str()), nullptr);
    }();
    (void)initialized;
}

const std::string& ScratchResourceFolder() {
    InitializeDriverOnce();
    static const testsupport::TempFolder folder("yrd-fuzz");
    static const bool handed = eYRDccHandleInitialize(YString(folder.Path().c_str()), nullptr);
    (void)handed;
    return folder.Path();
}

void RemoveFile(const std::string& path) { std::remove(path.c_str()); }

std::string TextOf(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    return bytes.substr(0, bytes.find('\0'));
}

bool CouldNameAFile(const std::string& text) {
    return text.find_first_of("/\\") != std::string::npos;
}

void Check(bool condition) {
    if (!condition)
        std::abort();
}

}  // namespace yrdfuzz
