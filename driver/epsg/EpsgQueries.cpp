// Ycc's EPSG queries over the EPSG tables and the KVT code tables, and the user's own
// projected systems appended to pcs.csv.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

#include <cpl_csv.h>
#include <cpl_string.h>

#include "driver/Ycc.h"
#include "runtime/YFileLock.h"
#include "driver/tables/EpsgTableNames.h"
#include "driver/tables/ResourceFile.h"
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
    Ycc::GetRecordCSV(table, kCrsCodeColumn, key, record);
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
// added out of order by hand.
int NextUserCode(const YArray<YString>& codes) {
    int next = kFirstUserCode;
    for (int row = 0; row < codes.GetSize(); ++row) {
        const int code = std::atoi(codes[row].c_str());
        if (code >= next && code < INT_MAX)
            next = code + 1;
    }
    return next;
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

    YArray<YString> codes, systemNames, bases;
    GetColomnCSV(kPcsTable, kCrsCodeColumn, codes);
    GetColomnCSV(kPcsTable, kNameColumn, systemNames);
    GetColomnCSV(kPcsTable, kBaseGeogCodeColumn, bases);
    std::unordered_map<int, int> firstRow;
    for (int row = 0; row < codes.GetSize(); ++row)
        firstRow.emplace(std::atoi(codes[row].c_str()), row);

    for (int k = 0; k < kProjectionCodeCount; ++k) {
        if (k == kvt::kProjGeographicWGS84 || k == kvt::kProjUTM) {
            names->Add(k == kvt::kProjUTM ? kUtmName : kGeographicName);
            if (datums)
                datums->Add(kKvtDatumWgs84);
            continue;
        }
        const int epsg = KVTProjToEpsg(k, 0, 0);
        auto found = epsg != 0 ? firstRow.find(epsg) : firstRow.end();
        if (found == firstRow.end()) {
            names->Add(kUnsupportedName);
            if (datums)
                datums->Add(kKvtDatumWgs84);
            continue;
        }
        const int row = found->second;
        names->Add(row < systemNames.GetSize() ? systemNames[row] : YString());
        if (datums)
            datums->Add(row < bases.GetSize() ? KvtDatumOf(std::atoi(bases[row].c_str())) : 0);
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
        CPLError(CE_Failure, CPLE_FileIO, "%s could not be locked for a new record: %s",
                 path.c_str(),
                 errno == ETIMEDOUT ? "another program held it too long" : std::strerror(errno));
        return 0;
    }
    YArray<YString> codes;
    GetColomnCSV(kPcsTable, kCrsCodeColumn, codes);
    const int code = NextUserCode(codes);

    const int fd = open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        return 0;

    std::string line = LacksFinalLineEnd(fd) ? "\n" : "";
    line += Printed("%d,", code);
    line += CsvNameField(name.c_str());
    line += Printed(",%d,%d,%d,%d,%d,%d", unitCode, geogCode, 0, methodCode, 1, 0);
    // A table with the coordinate-system code column gets an empty field for it.
    std::shared_ptr<const YCsvTable> table = YCsvTableCache::ForThisThread().Open(path);
    if (table && table->FieldIndex(kCoordSysCodeColumn) == kCoordSysColumnIndex)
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
    if (!written && size >= 0)
        static_cast<void>(ftruncate(fd, size) == 0);
    close(fd);
    // GDAL's own copy of the table no longer matches the file.
    CSVDeaccess(path.c_str());
    return written ? code : 0;
}

}  // namespace CCPlugIns
