#pragma once

#include <cstring>

namespace CCPlugIns {
namespace epsg {

// The EPSG tables of the SDK's resource folder, by file name.
inline constexpr const char kGcsTable[] = "gcs.csv";
inline constexpr const char kGcsOverrideTable[] = "gcs.override.csv";
inline constexpr const char kPcsTable[] = "pcs.csv";
inline constexpr const char kPcsOverrideTable[] = "pcs.override.csv";
inline constexpr const char kUnitTable[] = "unit_of_measure.csv";
inline constexpr const char kEllipsoidTable[] = "ellipsoid.csv";
inline constexpr const char kPrimeMeridianTable[] = "prime_meridian.csv";
inline constexpr const char kAxisTable[] = "coordinate_axis.csv";

// Code columns the look-ups read, by header name.
inline constexpr const char kCrsCodeColumn[] = "COORD_REF_SYS_CODE";
inline constexpr const char kUnitCodeColumn[] = "UOM_CODE";
inline constexpr const char kMethodCodeColumn[] = "COORD_OP_METHOD_CODE";
inline constexpr const char kBaseGeogCodeColumn[] = "SOURCE_GEOGCRS_CODE";
inline constexpr const char kEllipsoidCodeColumn[] = "ELLIPSOID_CODE";
inline constexpr const char kPrimeMeridianCodeColumn[] = "PRIME_MERIDIAN_CODE";
inline constexpr const char kCoordSysCodeColumn[] = "COORD_SYS_CODE";

inline constexpr const char* kResourceTables[] = {
    kGcsTable,  kGcsOverrideTable, kPcsTable,           kPcsOverrideTable,
    kUnitTable, kEllipsoidTable,   kPrimeMeridianTable, kAxisTable,
};

// True for the name of one of the resource folder's EPSG tables.
inline bool IsResourceTable(const char* name) {
    for (const char* table : kResourceTables) {
        if (std::strcmp(table, name) == 0)
            return true;
    }
    return false;
}

}  // namespace epsg
}  // namespace CCPlugIns
