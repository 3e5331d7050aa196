// Ycc's CSV table access by bare table name: override rows first, override records given the
// main table's column numbering.

#include <cpl_conv.h>
#include <cpl_csv.h>
#include <cpl_multiproc.h>
#include <ogr_srs_api.h>

#include <cstring>
#include <string>
#include <string_view>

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
    MissingColumn missing;
};

constexpr OverriddenTable kOverriddenTables[] = {
    {epsg::kGcsTable, epsg::kGcsOverrideTable, {10, 18}},
    {epsg::kPcsTable, epsg::kPcsOverrideTable, {8, 29}},
};

const OverriddenTable* FindOverridden(const char* name) {
    for (const OverriddenTable& table : kOverriddenTables)
        if (std::strcmp(name, table.name) == 0)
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
    if (const OverriddenTable* table = FindOverridden(name.c_str()))
        CSVGetColomn(TablePath(table->overrideName), column, values);
    CSVGetColomn(TablePath(name.c_str()), column, values);
}

int Ycc::GetIndexCSV(YString name, YString column, int code) {
    return CSVGetIndex(TablePath(name.c_str()), column, code);
}

void Ycc::GetRecordCSV(YString name, YString column, YString value, YArray<YString>& record) {
    GetRecordCSV(name.c_str(), column.c_str(), value.c_str(), record);
}

void Ycc::GetRecordCSV(const char* name, const char* column, const char* value,
                       YArray<YString>& record) {
    name = name != nullptr ? name : "";
    column = column != nullptr ? column : "";
    const std::string_view key = value != nullptr ? value : "";
    if (const OverriddenTable* table = FindOverridden(name)) {
        const int start = record.GetSize();
        AppendCsvRecord(ResolvedPath(table->overrideName), column, key, record, &table->missing);
        if (record.GetSize() > start)
            return;
    }
    AppendCsvRecord(ResolvedPath(name), column, key, record);
}

void Ycc::CleanupCoord() {
    OSRCleanup();
    CPLFinderClean();
    CPLCleanupTLS();
    YCsvTableCache::ForThisThread().Clear();
}

}  // namespace CCPlugIns
