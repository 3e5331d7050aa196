#pragma once

// Importing an EPSG code, also when PROJ's database does not know it.
//
// GDAL resolves EPSG codes from PROJ's database only. The resource folder's tables also hold
// the maker's own systems (the override files' records) and the user's projected systems
// appended to pcs.csv, and those must import by code as well:
//   - a code that gcs.override.csv or pcs.override.csv defines is built from the tables, so an
//     override record wins over GDAL's definition of the same code;
//   - any other code goes to GDAL first; only when GDAL does not know it is it built from a
//     gcs.csv or pcs.csv record. GDAL is told to keep a deprecated code rather than replace
//     it by its successor, so the definition always carries the code asked for.
// Geographic systems are built with SetGeogCSFromEPSG; projected ones with SetProjCSFromKVT
// from the record's own linear unit, base geographic system, method and parameters (arranged
// in the order of the method's tabProjection row). A code that neither GDAL nor the tables
// know fails with GDAL's code and error message.

#include <ogr_core.h>

namespace CCPlugIns {

class YSpatialReference;

// Which of GDAL's importers serves the codes GDAL knows.
enum class EPSGImporter {
    kEPSG,   // importFromEPSG
    kEPSGA,  // importFromEPSGA
};

// Replaces the definition of srs with the EPSG system `code`. Returns GDAL's code: 0 on
// success, GDAL's failure code (7 for an unknown code) otherwise, or the builder's code when a
// table record cannot be built. The coordinate type of srs is left alone; the callers apply
// their own rules.
OGRErr ImportEPSGCode(YSpatialReference& srs, int code, EPSGImporter importer);

}  // namespace CCPlugIns
