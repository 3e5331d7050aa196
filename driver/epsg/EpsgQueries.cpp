// Ycc's EPSG queries over the EPSG tables and the KVT code tables, and the user's own
// projected systems appended to pcs.csv.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <cpl_csv.h>
#include <cpl_string.h>

#include "driver/Ycc.h"
#include "runtime/YFileLock.h"
#include "driver/tables/EpsgTableNames.h"
#include "driver/tables/ResourceFile.h"
#include "driver/tables/YCsvAccess.h"
#include "driver/tables/YCsvTableCache.h"
#include "driver/tables/KVTTables.h"
#include "runtime/YArray.h"

namespace CCPlugIns {

namespace {

using epsg::kPcsTable;
using epsg::kGcsTable;
using epsg::kBaseGeogCodeColumn;
using epsg::kCoordSysCodeColumn;
using epsg::kCrsCodeColumn;

const char* const kNameColumn = "COORD_REF_SYS_NAME";
// Where the main table's coordinate-system code column sits in a 30-column pcs.csv.
constexpr int kCoordSysColumnIndex = 8;
// A record needs the code, the name and one more field to count as found.
constexpr int kMinRecordFields = 3;
constexpr int kNameField = 1;

constexpr int kProjectionCodeCount = 416;  // KVT projection codes 0 to 415
constexpr int kDatumCodeCount = 128;       // KVT datum codes 0 to 127
constexpr int kKvtDatumWgs84 = 118;
const char* const kGeographicName = "Geographic Lat/Lon";
const char* const kUtmName = "UTM";
const char* const kUnsupportedName = "unsupported";

constexpr int kFirstUserCode = 60000;
constexpr double kAbsentParameter = -999999.0;
constexpr int kUnitSexagesimalDMS = 9110;
constexpr int kParameterCount = 7;

// Field 1 of the table's record with this code; false when there is no record of at least
// three fields.
bool NameFromTable(const char* table, int code, YString& name) {
    YArray<YString> record;
    YString key;
    key.Format("%d", code);
    Ycc::GetRecordCSV(table, kCrsCodeColumn, key.c_str(), record);
    if (record.GetSize() < kMinRecordFields)
        return false;
    name = record[kNameField];
    return true;
}

// The first KVT datum code standing for the EPSG geographic code, or 0.
int KvtDatumOf(int epsgCode) {
    if (epsgCode <= 0)
        return 0;
    for (const KVTCodePair& row : kvt::kDatumTable)
        if (row.nEPSGCode == epsgCode)
            return row.nKVTCode;
    return 0;
}

// The method row of the projection-method table, or the geographic row when the method is
// not among the searchable rows.
const tabProjection& MethodRow(int methodCode) {
    const tabProjection* rows = Ycc::GetProjectionTable();
    for (int i = 0; i < kvt::kProjectionMethodSearchRows; ++i)
        if (rows[i].nMethodCode == methodCode)
            return rows[i];
    return rows[kvt::kProjectionMethodSearchRows];
}

// An angle in decimal degrees in the packed form D.MMSSss, rounded to the hundredth of a
// second that six decimals keep.
double ToPackedDMS(double degrees) {
    constexpr double kHundredthsPerDegree = 360000.0;
    const double total = std::round(std::fabs(degrees) * kHundredthsPerDegree);
    const double whole = std::floor(total / kHundredthsPerDegree);
    const double rest = total - whole * kHundredthsPerDegree;
    const double minutes = std::floor(rest / 6000.0);
    const double seconds = (rest - minutes * 6000.0) / 100.0;
    const double packed = whole + minutes / 100.0 + seconds / 10000.0;
    return degrees < 0 ? -packed : packed;
}

// A name as one CSV field: line breaks become spaces, and a name holding a comma or a quote
// is quoted with its quotes doubled, so it cannot break the table.
std::string CsvNameField(const char* name) {
    std::string text = name ? name : "";
    for (char& c : text)
        if (c == '\r' || c == '\n')
            c = ' ';
    if (text.find_first_of(",\"") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string Printed(const char* format, ...) CPL_PRINT_FUNC_FORMAT(1, 2);
std::string Printed(const char* format, ...) {
    // Wide enough for "%f" of the largest double.
    char buffer[512];
    va_list args;
    va_start(args, format);
    CPLvsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    return buffer;
}

// The resource folder's file, spelt as GDAL's table look-ups spell it.
std::string ResourceFile(const char* name) {
    return epsg::ResourceFolderFile(Ycc::m_ResourcePath.c_str(), name);
}

// The first user code after every user code of the column: codes are handed out in order,
// so this is the last one plus one, and a code is never given twice even when rows were
// added out of order by hand. 0 when the column holds the largest code there is.
int NextUserCode(const YArray<YString>& codes) {
    long long next = kFirstUserCode;
    for (int row = 0; row < codes.GetSize(); ++row) {
        // Numbers beyond the range of codes cannot be one.
        const long long code = std::atoll(codes[row].c_str());
        if (code >= next && code <= INT_MAX)
            next = code + 1;
    }
    return next <= INT_MAX ? static_cast<int>(next) : 0;
}

// True when the table's last byte is not a line end, so an appended line must start one.
bool LacksFinalLineEnd(int fd) {
    const off_t size = lseek(fd, 0, SEEK_END);
    char last = '\n';
    return size > 0 && pread(fd, &last, 1, size - 1) == 1 && last != '\n';
}

bool WriteAll(int fd, const std::string& text) {
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n <= 0)
            return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

// ---- The projection list ------------------------------------------------------------------

// The field's value as atoi reads it.
int IntegerOf(std::string_view field) {
    char small[32];
    if (field.empty())
        return 0;
    if (field.size() < sizeof(small)) {
        std::memcpy(small, field.data(), field.size());
        small[field.size()] = '\0';
        return std::atoi(small);
    }
    return std::atoi(std::string(field).c_str());
}

// A table the projection list reads, with its data rows (comment rows left out).
struct ListTable {
    std::shared_ptr<const YCsvTable> table;
    std::vector<int> dataRows;
};

// One column of pcs.csv as GetColomnCSV lists it: the column's value in each data row of the
// override file, then of pcs.csv; a table without the column adds no values. The columns of
// one list can thus differ in length, and a position names the same row in all of them only
// while every table has every column.
class ListedColumn {
public:
    ListedColumn(const std::vector<ListTable>& tables, const char* column) {
        for (const ListTable& table : tables) {
            const int field = table.table->FieldIndex(column);
            if (field < 0)
                continue;
            m_parts.push_back(Part{&table, field, m_size});
            m_size += static_cast<int>(table.dataRows.size());
        }
    }
    int Size() const { return m_size; }
    // The value at position, which is below Size().
    std::string_view At(int position) const {
        const Part* part = &m_parts.front();
        for (const Part& candidate : m_parts)
            if (candidate.first <= position)
                part = &candidate;
        const int row = part->table->dataRows[static_cast<std::size_t>(position - part->first)];
        return part->table->table->Field(row, part->field);
    }

private:
    struct Part {
        const ListTable* table;
        int field;
        int first;  // the position of the part's first value
    };
    std::vector<Part> m_parts;
    int m_size = 0;
};

// The tables the projection list reads: the override file, then pcs.csv (null: a table that
// could not be read).
using ListSources = std::array<std::shared_ptr<const YCsvTable>, 2>;

// The projection list of one state of the tables: for each KVT projection code, the name of
// the first row of its EPSG code (override rows first) and the KVT datum of its base system.
struct ProjectionList {
    // The tables it was made from, and which of them could be read.
    std::array<std::weak_ptr<const YCsvTable>, 2> sources;
    std::array<bool, 2> read = {false, false};
    std::vector<std::string> names;
    std::vector<int> datums;

    bool MadeFrom(const ListSources& tables) const {
        for (std::size_t i = 0; i < tables.size(); ++i)
            if (read[i] != (tables[i] != nullptr) || (tables[i] && sources[i].lock() != tables[i]))
                return false;
        return true;
    }
};

ProjectionList MakeProjectionList(const ListSources& tables) {
    ProjectionList list;
    std::vector<ListTable> read;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        list.sources[i] = tables[i];
        list.read[i] = tables[i] != nullptr;
        if (!tables[i])
            continue;
        ListTable table{tables[i], {}};
        for (int row = 0; row < tables[i]->RowCount(); ++row)
            if (!tables[i]->IsComment(row))
                table.dataRows.push_back(row);
        read.push_back(std::move(table));
    }
    const ListedColumn codes(read, kCrsCodeColumn);
    const ListedColumn systemNames(read, kNameColumn);
    const ListedColumn bases(read, kBaseGeogCodeColumn);

    // The first position of each EPSG code the list asks for; -1 while none is found.
    std::unordered_map<int, int> firstPosition;
    for (int k = 0; k < kProjectionCodeCount; ++k)
        if (k != kvt::kProjGeographicWGS84 && k != kvt::kProjUTM)
            if (const int epsg = Ycc::KVTProjToEpsg(k, 0, 0))
                firstPosition.emplace(epsg, -1);
    for (int position = 0; position < codes.Size(); ++position) {
        const auto wanted = firstPosition.find(IntegerOf(codes.At(position)));
        if (wanted != firstPosition.end() && wanted->second < 0)
            wanted->second = position;
    }

    for (int k = 0; k < kProjectionCodeCount; ++k) {
        if (k == kvt::kProjGeographicWGS84 || k == kvt::kProjUTM) {
            list.names.emplace_back(k == kvt::kProjUTM ? kUtmName : kGeographicName);
            list.datums.push_back(kKvtDatumWgs84);
            continue;
        }
        const int epsg = Ycc::KVTProjToEpsg(k, 0, 0);
        const auto found = epsg != 0 ? firstPosition.find(epsg) : firstPosition.end();
        if (found == firstPosition.end() || found->second < 0) {
            list.names.emplace_back(kUnsupportedName);
            list.datums.push_back(kKvtDatumWgs84);
            continue;
        }
        const int position = found->second;
        list.names.emplace_back(position < systemNames.Size() ? systemNames.At(position)
                                                              : std::string_view());
        list.datums.push_back(position < bases.Size() ? KvtDatumOf(IntegerOf(bases.At(position)))
                                                      : 0);
    }
    return list;
}

// How many projection lists a thread keeps: those of the last few states of the tables (or
// of resource folders), most recently made first.
constexpr std::size_t kKeptProjectionLists = 4;

// The projection list of the tables as they are now. A list is made only when the tables are
// in a state none of the kept lists was made from (the table cache gives another table when
// the file changed), so a query costs the same whatever the number of rows.
const ProjectionList& ProjectionListNow() {
    static thread_local std::vector<ProjectionList> kept;
    YCsvTableCache& cache = YCsvTableCache::ForThisThread();
    const ListSources tables = {
        cache.Open(std::string(CSVFilename(epsg::kPcsOverrideTable))),
        cache.Open(std::string(CSVFilename(kPcsTable))),
    };
    for (const ProjectionList& list : kept)
        if (list.MadeFrom(tables))
            return list;
    ProjectionList list = MakeProjectionList(tables);
    if (kept.size() >= kKeptProjectionLists)
        kept.pop_back();
    kept.insert(kept.begin(), std::move(list));
    return kept.front();
}

}  // namespace

YString Ycc::GetPcsEPSGString(int code) {
    YString name;
    if (!NameFromTable(kPcsTable, code, name))
        NameFromTable(kGcsTable, code, name);
    return name;
}

YString Ycc::GetDatumEPSGString(int code) {
    YString name;
    NameFromTable(kGcsTable, code, name);
    return name;
}

void Ycc::GetProjectionArray(YArray<YString>* names, YArray<int>* datums) {
    if (!names)
        return;
    names->RemoveAll();
    if (datums)
        datums->RemoveAll();

    const ProjectionList& list = ProjectionListNow();
    for (std::size_t k = 0; k < list.names.size(); ++k) {
        names->Add(FieldText(list.names[k]));
        if (datums)
            datums->Add(list.datums[k]);
    }
}

void Ycc::GetDatumArray(YArray<YString>* names) {
    if (!names)
        return;
    names->RemoveAll();
    for (int d = 0; d < kDatumCodeCount; ++d)
        names->Add(GetDatumEPSGString(KVTDatumToEpsg(d)));
}

int Ycc::SavePCSRecord(YString name, int unitCode, int geogCode, int methodCode, double p1,
                       double p2, double p3, double p4, double p5, double p6, double p7) {
    // The table must exist already: a missing one is not created.
    const std::string path = ResourceFile(kPcsTable);
    // One writer at a time, from reading the codes to the end of the append: the lock holds
    // off the other threads of this process and the other processes that save records.
    const std::unique_ptr<YFileLock> lock = YFileLock::Acquire(path, false);
    if (!lock) {
        CPLError(
            CE_Failure, CPLE_FileIO, "%s could not be locked for a new record: %s", path.c_str(),
            errno == ETIMEDOUT ? "another program held its lock too long" : std::strerror(errno));
        return 0;
    }
    // The new code must follow every code of the tables, so both must be read to their ends.
    YCsvTableCache& cache = YCsvTableCache::ForThisThread();
    std::shared_ptr<const YCsvTable> table = cache.Open(path);
    if (!table) {
        CPLError(CE_Failure, CPLE_FileIO, "%s is not a readable regular file; no record is added",
                 path.c_str());
        return 0;
    }
    for (const std::shared_ptr<const YCsvTable>& read :
         {cache.Open(std::string(CSVFilename(epsg::kPcsOverrideTable))), table}) {
        if (read && read->UnreadFromLine() > 0) {
            CPLError(CE_Failure, CPLE_AppDefined,
                     "%s: the row at line %d (%s) opens a quoted field that no later line "
                     "closes, so the table's codes cannot all be read; no record is added "
                     "until the row is mended",
                     read->Path().c_str(), read->UnreadFromLine(), read->UnreadRow().c_str());
            return 0;
        }
    }
    // Without the code column no record could be found again, and every save would give the
    // first user code; a record, which starts with its code, is written only under a first line
    // that starts with the code column too.
    if (table->FieldIndex(kCrsCodeColumn) != 0) {
        CPLError(CE_Failure, CPLE_AppDefined,
                 table->FieldIndex(kCrsCodeColumn) < 0
                     ? "%s has no %s column in its first line; no record is added"
                     : "%s does not start its first line with the %s column; no record is added",
                 path.c_str(), kCrsCodeColumn);
        return 0;
    }
    YArray<YString> codes;
    GetColomnCSV(kPcsTable, kCrsCodeColumn, codes);
    const int code = NextUserCode(codes);
    if (code == 0) {
        CPLError(CE_Failure, CPLE_AppDefined, "%s holds the last user code; no record is added",
                 path.c_str());
        return 0;
    }

    // Not blocking, and only a regular file: a FIFO or a device in the table's place would
    // swallow the record or hold the writer for ever.
    const int fd = open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        CPLError(CE_Failure, CPLE_FileIO, "%s cannot be opened for a new record: %s", path.c_str(),
                 fd < 0 ? std::strerror(errno) : "it is not a regular file");
        if (fd >= 0)
            close(fd);
        return 0;
    }

    std::string line = LacksFinalLineEnd(fd) ? "\n" : "";
    line += Printed("%d,", code);
    line += CsvNameField(name.c_str());
    line += Printed(",%d,%d,%d,%d,%d,%d", unitCode, geogCode, 0, methodCode, 1, 0);
    // A table with the coordinate-system code column gets an empty field for it.
    if (table->FieldIndex(kCoordSysCodeColumn) == kCoordSysColumnIndex)
        line += ",";

    const tabProjection& method = MethodRow(methodCode);
    const double values[kParameterCount] = {p1, p2, p3, p4, p5, p6, p7};
    for (int i = 0; i < kParameterCount; ++i) {
        if (values[i] == kAbsentParameter) {
            line += ",,,";
            continue;
        }
        const int unit = method.anUnitCodes[i];
        const double value = unit == kUnitSexagesimalDMS ? ToPackedDMS(values[i]) : values[i];
        line += Printed(",%d,%f,%d", method.anParamCodes[i], value, unit);
    }
    line += "\n";

    // A record cut short (a full disk) is taken back: a half record could leave an open quote
    // that swallows every record appended after it.
    const off_t size = lseek(fd, 0, SEEK_END);
    const bool written = WriteAll(fd, line);
    const int writeError = errno;
    if (!written && size >= 0)
        static_cast<void>(ftruncate(fd, size) == 0);
    close(fd);
    if (!written)
        CPLError(CE_Failure, CPLE_FileIO, "%s: the new record could not be written: %s",
                 path.c_str(), std::strerror(writeError));
    // GDAL's own copy of the table no longer matches the file.
    CSVDeaccess(path.c_str());
    return written ? code : 0;
}

}  // namespace CCPlugIns
