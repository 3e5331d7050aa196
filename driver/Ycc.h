#pragma once

#include "runtime/YExport.h"
#include "runtime/YString.h"

// Declarations the static members below need; each subsystem's fragment may include more.
#include "driver/YccTypes.h"

namespace CCPlugIns {

// Ycc: static members only (CSV access, EPSG queries, code tables, distances, warp fitting,
// pixel sizes, the resource path). Each subsystem declares its members in the fragment kept in
// its own folder, so the whole class reads as one list grouped by subsystem.
class YRD_EXPORT Ycc {
public:
    // Assignment does nothing: the class has no per-object state.
    Ycc& operator=(const Ycc&) { return *this; }

    // Driver handle and resource folder (exports/).
#include "driver/exports/Ycc_exports.inc"
    // Coordinate transformations (sref/).
#include "driver/sref/Ycc_sref.inc"
    // CSV access, EPSG definitions and catalogue queries (epsg/).
#include "driver/epsg/Ycc_epsg.inc"
    // KVT code tables (kvt/).
#include "driver/kvt/Ycc_kvt.inc"
    // Distances (geodesy/).
#include "driver/geodesy/Ycc_geodesy.inc"
    // Pixel sizes and warp fitting (geodesy/).
#include "driver/geodesy/Ycc_warp.inc"
};

}  // namespace CCPlugIns
