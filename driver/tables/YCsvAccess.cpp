/*
 * Answers column, index and record look-ups on CSV tables from parsed copies held by the calling
 * thread's YCsvTableCache. Column reads walk the rows in file order and index look-ups count
 * through their output, while record look-ups go through the table's own row search. Field text is
 * copied into the caller's YString values, so results outlive the table.
 */
#include "driver/tables/YCsvAccess.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include <cpl_csv.h>

#include "driver/tables/EpsgTableNames.h"
#include "driver/tables/YCsvTableCache.h"

namespace CCPlugIns {

namespace {

using epsg::kGcsTable;
using epsg::kPcsTable;
using epsg::kGcsOverrideTable;
using epsg::kPcsOverrideTable;

}  // namespace

bool GdalMayReadTable(const char* path) { return YCsvTableCache::ForThisThread().ReadsWhole(path); }

YString TakeTableReport() {
    const std::string report = YCsvTableCache::TakeReport();
    return YString(report.c_str());
}

YString FieldText(std::string_view field) {
    return YString(field.data(), static_cast<int>(field.size()));
}

void CSVGetColomn(YString path, YString column, YArray<YString>& values) {
    std::shared_ptr<const YCsvTable> table = YCsvTableCache::ForThisThread().Open(path.c_str());
    if (!table)
        return;
    const int field = table->FieldIndex(column.c_str());
    if (field < 0)
        return;
    for (int row = 0; row < table->RowCount(); ++row) {
        if (table->IsComment(row))
            continue;
        const std::string_view text = table->Field(row, field);
        values.Emplace(text.data(), static_cast<int>(text.size()));
    }
}

// Positions count data rows only, since comment rows never reach the list. With 3 override rows, a
// match in the second data row of gcs.csv gives 3 + 1 = 4. A result of 0 can also mean a match in
// the very first row.
int CSVGetIndex(YString path, YString column, int code) {
    const YString name = GetPathFileName(path);
    const YString directory = GetPathDirectory(path);
    YArray<YString> values;
    if (name == kGcsTable)
        CSVGetColomn(directory + kGcsOverrideTable, column, values);
    else if (name == kPcsTable)
        CSVGetColomn(directory + kPcsOverrideTable, column, values);
    CSVGetColomn(path, column, values);
    // atoi reads an empty or non-numeric field as 0, so code 0 matches the first such row.
    for (int i = 0; i < values.GetSize(); ++i)
        if (std::atoi(values[i].c_str()) == code)
            return i;
    return 0;
}

void AppendCsvRecord(const char* path, const char* column, std::string_view value,
                     YArray<YString>& record, const MissingColumn* missing) {
    std::shared_ptr<const YCsvTable> table = YCsvTableCache::ForThisThread().Open(path);
    if (!table)
        return;
    // An unknown column gives -1, which FindRow returns as no match.
    const int row = table->FindRow(table->FieldIndex(column), value);
    if (row < 0)
        return;
    const int start = record.GetSize();
    const int count = table->FieldCount(row);
    // With column 2 and fromFieldCount 5, a 5-field row becomes 6 fields, its old field 2 moving
    // to 3; a 4-field row stays unchanged.
    const int blank = missing != nullptr && count >= missing->fromFieldCount ? missing->column : -1;
    if (record.Reserve(start + count + (blank >= 0 ? 1 : 0))) {
        try {
            for (int i = 0; i < count; ++i) {
                if (i == blank)
                    record.Emplace();
                const std::string_view field = table->Field(row, i);
                record.Emplace(field.data(), static_cast<int>(field.size()));
            }
        } catch (...) {
            // Drops the fields added so far, keeping what the caller already had.
            record.SetSize(start);
            throw;
        }
    }
    // GDAL's own copy of the table, if it holds one, is read afresh on its next look-up.
    CSVDeaccess(path);
}

void CSVGetRecord(YString path, YString column, YString value, YArray<YString>& record) {
    AppendCsvRecord(path.c_str(), column.c_str(), value.c_str(), record);
}

}  // namespace CCPlugIns
