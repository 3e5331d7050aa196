// Ycc's CSV table access by bare table name: override rows first, override records given the
// main table's column numbering.

#include <cpl_conv.h>
#include <cpl_csv.h>
#include <cpl_multiproc.h>
#include <ogr_srs_api.h>

#include <string>

#include "driver/Ycc.h"
#include "driver/tables/EpsgTableNames.h"
#include "driver/tables/YCsvAccess.h"
#include "driver/tables/YCsvTableCache.h"

namespace CCPlugIns {

YString Ycc::m_ResourcePath;

namespace {

// A main table, its override file, and where the override records lack the main table's
// coordinate-system code column.
struct OverriddenTable {
    const char* name;
    const char* overrideName;
    int missingColumn;
    int overrideFieldCount;
};

constexpr OverriddenTable kOverriddenTables[] = {
    {epsg::kGcsTable, epsg::kGcsOverrideTable, 10, 18},
    {epsg::kPcsTable, epsg::kPcsOverrideTable, 8, 29},
};

const OverriddenTable* FindOverridden(const YString& name) {
    for (const OverriddenTable& table : kOverriddenTables)
        if (name == table.name)
            return &table;
    return nullptr;
}

// The path GDAL resolves a table name to, copied at once (the resolver may reuse its buffer).
YString TablePath(const char* name) { return YString(CSVFilename(name)); }

// The same, into the calling thread's buffer: valid until the next call on the thread, and free
// of allocations once the buffer is big enough.
const char* ResolvedPath(const char* name) {
    thread_local std::string path;
    path.assign(CSVFilename(name));
    return path.c_str();
}

}  // namespace

void Ycc::GetColomnCSV(YString name, YString column, YArray<YString>& values) {
    if (const OverriddenTable* table = FindOverridden(name))
        CSVGetColomn(TablePath(table->overrideName), column, values);
    CSVGetColomn(TablePath(name.c_str()), column, values);
}

int Ycc::GetIndexCSV(YString name, YString column, int code) {
    return CSVGetIndex(TablePath(name.c_str()), column, code);
}

void Ycc::GetRecordCSV(YString name, YString column, YString value, YArray<YString>& record) {
    const int start = record.GetSize();
    if (const OverriddenTable* table = FindOverridden(name)) {
        AppendCsvRecord(ResolvedPath(table->overrideName), column, value.c_str(), record);
        const int found = record.GetSize() - start;
        if (found >= table->overrideFieldCount)
            record.InsertAt(start + table->missingColumn, YString());
        if (found > 0)
            return;
    }
    AppendCsvRecord(ResolvedPath(name.c_str()), column, value.c_str(), record);
}

void Ycc::CleanupCoord() {
    OSRCleanup();
    CPLFinderClean();
    CPLCleanupTLS();
    YCsvTableCache::ForThisThread().Clear();
}

}  // namespace CCPlugIns
