#include "driver/tables/YCsvAccess.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <cpl_csv.h>

#include "driver/tables/EpsgTableNames.h"
#include "driver/tables/YCsvTableCache.h"

namespace CCPlugIns {

namespace {

using epsg::kGcsTable;
using epsg::kPcsTable;
using epsg::kGcsOverrideTable;
using epsg::kPcsOverrideTable;

YString FieldText(std::string_view field) {
    YString text;
    if (!field.empty() && text.AllocBuffer(static_cast<int>(field.size())))
        std::memcpy(text.GetBuffer(), field.data(), field.size());
    return text;
}

}  // namespace

void CSVGetColomn(YString path, YString column, YArray<YString>& values) {
    std::shared_ptr<const YCsvTable> table = YCsvTableCache::ForThisThread().Open(path.c_str());
    if (!table)
        return;
    const int field = table->FieldIndex(column.c_str());
    if (field < 0)
        return;
    for (int row = 0; row < table->RowCount(); ++row)
        if (!table->IsComment(row))
            values.Add(FieldText(table->Field(row, field)));
}

int CSVGetIndex(YString path, YString column, int code) {
    const YString name = GetPathFileName(path);
    const YString directory = GetPathDirectory(path);
    YArray<YString> values;
    if (name == kGcsTable)
        CSVGetColomn(directory + kGcsOverrideTable, column, values);
    else if (name == kPcsTable)
        CSVGetColomn(directory + kPcsOverrideTable, column, values);
    CSVGetColomn(path, column, values);
    for (int i = 0; i < values.GetSize(); ++i)
        if (std::atoi(values[i].c_str()) == code)
            return i;
    return 0;
}

void CSVGetRecord(YString path, YString column, YString value, YArray<YString>& record) {
    std::shared_ptr<const YCsvTable> table = YCsvTableCache::ForThisThread().Open(path.c_str());
    if (!table)
        return;
    const int field = table->FieldIndex(column.c_str());
    const int row = table->FindRow(field, value.c_str());
    if (row < 0)
        return;
    for (int i = 0; i < table->FieldCount(row); ++i)
        record.Add(FieldText(table->Field(row, i)));
    CSVDeaccess(path.c_str());
}

}  // namespace CCPlugIns
