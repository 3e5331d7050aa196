#pragma once

#include <string_view>

#include "runtime/YArray.h"
#include "runtime/YExport.h"
#include "runtime/YString.h"

namespace CCPlugIns {

// Whole-table access to the CSV tables by full path. Results are appended to the caller's
// array. A missing table or column gives no values, no record and index 0.

// Appends the column's value of every data row; rows whose first field starts with '#' are
// comments and skipped, a row without the field gives the empty string.
YRD_EXPORT void CSVGetColomn(YString path, YString column, YArray<YString>& values);

// Index of the first row whose column value reads (as an integer) as code, counting the rows
// of the override file first when the file is gcs.csv or pcs.csv; 0 when none matches.
YRD_EXPORT int CSVGetIndex(YString path, YString column, int code);

// Appends every field of the first row (comments included) with at least column + 1 fields
// whose column equals value exactly. After a match GDAL's own cached copy of the table is
// dropped, so GDAL reads the file afresh on its next look-up.
YRD_EXPORT void CSVGetRecord(YString path, YString column, YString value, YArray<YString>& record);

// Whether GDAL's CSV look-ups (CSVScanFileByName, CSVGetField, ...) may read the table at
// path: false, with the reason reported through CPLError, when GDAL would answer from part
// of it (YCsvTableCache::ReadsWhole). Costs no file access while the file is unchanged.
bool GdalMayReadTable(const char* path);

// The last report, on the calling thread, of a resource table that could not be read to its
// end (or not at all, not being a regular file); empty when none came since the last call.
YRD_EXPORT YString TakeTableReport();

// A field's bytes as a YString, exactly (a field may hold any byte but a separator).
YString FieldText(std::string_view field);

// A column that the records of a table lack against the table whose numbering they are given
// in: records of at least fromFieldCount fields get an empty field at index column (which is
// below fromFieldCount).
struct MissingColumn {
    int column;
    int fromFieldCount;
};

// CSVGetRecord without copies of its arguments, for the driver's own look-ups; with `missing`,
// the record is given the numbering with that column. Should memory run out, the record stays
// as it was.
void AppendCsvRecord(const char* path, const char* column, std::string_view value,
                     YArray<YString>& record, const MissingColumn* missing = nullptr);

}  // namespace CCPlugIns
