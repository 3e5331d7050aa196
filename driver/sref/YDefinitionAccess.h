#pragma once

// What a definition may reach beyond its own text.
//
// Definitions come from outside (files, command lines, other programs), and several of their
// forms name files or URLs that GDAL or PROJ would open: PROJ.4 `+init=/path:id`, grids named by
// `+nadgrids=`, `+geoidgrids=` or a pipeline's `+grids=`, WKT 2 and PROJJSON parameter files,
// a URL handed to the user-input reader. By default the driver lets them reach only the
// installation's PROJ data folders (so that the grids installed there keep working) and no
// network; two GDAL configuration options (which GDAL also reads from the environment) allow
// more:
//
//   YRDCC_ALLOW_FILES=YES    PROJ may open any file a definition names, GDAL's user-input
//                            reader may read a definition from a file, and importFromDict may
//                            read a dictionary outside GDAL's data and the resource folder.
//   YRDCC_ALLOW_NETWORK=YES  PROJ's network access is as PROJ's own configuration sets it
//                            (PROJ_NETWORK, proj.ini), and the URL importers fetch URLs.
//                            Without it PROJ's network access is off whatever PROJ_NETWORK,
//                            proj.ini or the application said.
//
// Whatever is allowed, nothing opens a FIFO or a device in its place: a definition's file is a
// regular file or nothing.
//
// The guard covers the PROJ contexts created after the driver library was loaded (GDAL makes
// one per thread on first use); a thread that used GDAL's spatial references before that keeps
// PROJ's unguarded file access.

#include <ogr_spatialref.h>

namespace CCPlugIns {

constexpr const char kAllowFilesOption[] = "YRDCC_ALLOW_FILES";
constexpr const char kAllowNetworkOption[] = "YRDCC_ALLOW_NETWORK";

class YDefinitionAccess {
public:
    static bool FilesAllowed();
    static bool NetworkAllowed();

    // Installs the guard of PROJ's file access (once) and sets PROJ's network switch as the
    // options say. Every importer of outside text and every transformation calls it, so that a
    // change of the options counts from the next call on.
    static void Apply();

    // GDAL's user-input reader with files and URLs as allowed; a file in place of the text must
    // be a regular file.
    static OGRErr SetFromUserInput(OGRSpatialReference& srs, const char* definition);
    // GDAL's URL importer: an http or https URL, fetched only when the network is allowed.
    static OGRErr ImportFromUrl(OGRSpatialReference& srs, const char* url);
    // GDAL's dictionary importer: without files allowed, a bare file name of GDAL's data folder
    // or the resource folder; always a regular file.
    static OGRErr ImportFromDict(OGRSpatialReference& srs, const char* dictFile, const char* code);
};

}  // namespace CCPlugIns
