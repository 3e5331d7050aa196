#pragma once

#include <string>

struct YRDccGlobal;

namespace yrdcc {

// The tool's view of the installation: the driver table the facade loads, the resource
// folder with the EPSG tables, and GDAL's error messages, which the tool folds into its own
// one-line messages instead of letting GDAL print them.
class YDriverSession {
public:
    // Keeps GDAL quiet for the rest of the process; its last message is kept for LastGdalError.
    static void CaptureGdalErrors();
    // GDAL's last error message on the calling thread since its previous call (empty when
    // none), then forgets it.
    static std::string TakeGdalError();

    // The loaded driver table. An installation error naming the missing piece (module
    // registry, driver library, entry point) and how to mend it otherwise.
    static YRDccGlobal& RequireDriver();
    // The resource folder once the driver is loaded; an installation error naming the folder,
    // or the first of its EPSG tables that is missing or cannot be read (the override tables
    // may be missing, but when present must be readable).
    static std::string RequireResources();

    // Releases the SDK global object and with it the driver handle; called once at the end.
    static void Shutdown();

    // The EPSG tables that the resource folder may lack: their rows come first when present.
    static bool IsOptionalTable(const char* table);
};

}  // namespace yrdcc
