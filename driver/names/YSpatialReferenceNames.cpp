// Descriptive names of a spatial reference: projection, datum and unit names, the unit code,
// and sameness including the unit names.
//
// The deprecation flags come from the EPSG code and DEPRECATED columns of pcs.csv and gcs.csv
// (their override files' rows first), and unit names from unit_of_measure.csv. Both are held
// in process-wide caches that are checked against the files on every call (FileChangeWatch): a
// cache is refilled when it is empty, when a table name resolves to another path, or when a
// file may have changed since the cache was filled. What this process saves is seen by the next
// call, an edit by another process within FileChangeWatch::kSeenWithin; an unchanged table
// costs a clock read and a hash look-up.

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include <cpl_csv.h>

#include "driver/Ycc.h"
#include "driver/tables/EpsgTableNames.h"
#include "driver/tables/ResourceFile.h"
#include "driver/tables/KVTTables.h"
#include "driver/tables/FileChangeWatch.h"
#include "driver/sref/YSpatialReference.h"
#include "runtime/YArray.h"

namespace CCPlugIns {

namespace {

using epsg::kPcsTable;
using epsg::kPcsOverrideTable;
using epsg::kGcsTable;
using epsg::kGcsOverrideTable;
using epsg::kUnitTable;
using epsg::kCrsCodeColumn;

// Names for coordinate types without a usable definition, and fallbacks.
const char* const kNotGeoreferencedName = "Not Georeferenced";
const char* const kUnknownName = "Unknown";
const char* const kGeographicProjectionName = "Geographic Lat/Lon";
const char* const kNoProjectionName = "[NONE]";
const char* const kUncodedLinearUnitName = "meter";
const char* const kUncodedAngularUnitName = "Degree";
const char* const kUnnamed = "unnamed";

// Values of a DEPRECATED cell.
constexpr int kFlagCurrent = 0;
constexpr int kFlagDeprecated = 1;
constexpr int kFlagCustomized = 2;

const char* const kFlagColumn = "DEPRECATED";
const char* const kUnitCodeColumn = "uom_code";
const char* const kUnitNameColumn = "unit_of_meas_name";
constexpr int kUnitCodeField = 0;
constexpr int kUnitNameField = 1;
constexpr int kNoUnitCode = -1;

// Remembered unit look-ups; the memo starts afresh beyond this.
constexpr size_t kMaxRememberedRecords = 1024;

// A table file a cache was filled from: the path the table name resolved to, and the file's
// mark taken before it was read.
//
// Resolving a name costs a file-system look-up, so a name that resolved to the file of that
// name in the resource folder is not resolved again while the resource folder stays the same:
// it keeps resolving there until that file is removed or replaced, which its mark reports.
// Any other resolution is repeated on every check.
class WatchedTable {
public:
    // Marks the file the table name resolves to now.
    void Watch(const char* table) {
        m_folder = Ycc::m_ResourcePath.c_str();
        m_path = CSVFilename(table);
        m_bInFolder = m_path == InFolder(m_folder, table);
        m_mark = FileChangeWatch::ForProcess().MarkNow(m_path);
        m_bWatched = true;
    }

    // True when the table name still resolves to the marked file and it has not changed (as of
    // the last FileChangeWatch::Poll).
    bool Unchanged(const char* table) const {
        if (!m_bWatched)
            return false;
        // The resolved name lives in a buffer that the next resolution reuses: compare at once.
        const bool samePath =
            m_bInFolder ? SameFolder(Ycc::m_ResourcePath) : m_path == CSVFilename(table);
        return samePath && !FileChangeWatch::ForProcess().ChangedSince(m_mark);
    }

private:
    bool SameFolder(const YString& folder) const {
        const size_t length = static_cast<size_t>(folder.GetLength());
        return m_folder.size() == length &&
               std::memcmp(m_folder.data(), folder.c_str(), length) == 0;
    }

    // The path of the table in the folder, as the resource folder's resolution forms it.
    static std::string InFolder(const std::string& folder, const char* table) {
        return epsg::ResourceFolderFile(folder, table);
    }

    std::string m_folder;
    std::string m_path;
    bool m_bInFolder = false;
    FileChangeWatch::Mark m_mark;
    bool m_bWatched = false;
};

// The code and flag columns of pcs.csv or gcs.csv (override rows first), with the flag of the
// first row of each code.
class CodeFlagColumns {
public:
    CodeFlagColumns(const char* table, const char* overrideTable)
        : m_table(table), m_overrideTable(overrideTable) {}

    // Flag of the first row whose code reads as `code`; 0 when no row does.
    int FlagOf(int code) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        FileChangeWatch::ForProcess().Poll();
        if (m_codes.GetSize() < 1 || !m_override.Unchanged(m_overrideTable) ||
            !m_main.Unchanged(m_table))
            Reload();
        const auto found = m_firstFlag.find(code);
        return found != m_firstFlag.end() ? found->second : kFlagCurrent;
    }

private:
    void Reload() {
        m_override.Watch(m_overrideTable);
        m_main.Watch(m_table);
        m_codes.RemoveAll();
        m_flags.RemoveAll();
        m_firstFlag.clear();
        Ycc::GetColomnCSV(m_table, kCrsCodeColumn, m_codes);
        Ycc::GetColomnCSV(m_table, kFlagColumn, m_flags);
        m_firstFlag.reserve(static_cast<size_t>(m_codes.GetSize()));
        for (int row = 0; row < m_codes.GetSize(); ++row) {
            const int flag = row < m_flags.GetSize() ? std::atoi(m_flags[row]) : kFlagCurrent;
            m_firstFlag.emplace(std::atoi(m_codes[row]), flag);  // keeps the first row's
        }
    }

    const char* const m_table;
    const char* const m_overrideTable;
    std::mutex m_mutex;
    YArray<YString> m_codes;
    YArray<YString> m_flags;
    std::unordered_map<int, int> m_firstFlag;
    WatchedTable m_override;
    WatchedTable m_main;
};

// Records of a table found with Ycc::GetRecordCSV, remembered while the file is unchanged.
class RememberedRecords {
public:
    explicit RememberedRecords(const char* table) : m_table(table) {}

    // Field `index` of the first record whose `column` equals `value`; false when there is no
    // such record or it is shorter.
    bool FieldOf(const char* column, const char* value, int index, YString& field) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        FileChangeWatch::ForProcess().Poll();
        if (!m_file.Unchanged(m_table)) {
            m_records.clear();
            m_file.Watch(m_table);
        }
        std::string key(column);
        key += '\n';
        key += value;
        auto found = m_records.find(key);
        if (found == m_records.end()) {
            if (m_records.size() >= kMaxRememberedRecords)
                m_records.clear();
            found = m_records.emplace(std::move(key), Lookup(column, value)).first;
        }
        const std::vector<std::string>& record = found->second;
        if (index < 0 || static_cast<size_t>(index) >= record.size())
            return false;
        field = record[static_cast<size_t>(index)].c_str();
        return true;
    }

private:
    std::vector<std::string> Lookup(const char* column, const char* value) const {
        YArray<YString> record;
        Ycc::GetRecordCSV(m_table, column, value, record);
        std::vector<std::string> fields;
        fields.reserve(static_cast<size_t>(record.GetSize()));
        for (int i = 0; i < record.GetSize(); ++i)
            fields.emplace_back(record[i].c_str());
        return fields;
    }

    const char* const m_table;
    std::mutex m_mutex;
    WatchedTable m_file;
    std::unordered_map<std::string, std::vector<std::string>> m_records;
};

CodeFlagColumns& ProjectedFlags() {
    static CodeFlagColumns columns(kPcsTable, kPcsOverrideTable);
    return columns;
}

CodeFlagColumns& GeographicFlags() {
    static CodeFlagColumns columns(kGcsTable, kGcsOverrideTable);
    return columns;
}

RememberedRecords& UnitRecords() {
    static RememberedRecords records(kUnitTable);
    return records;
}

// True for the coordinate types without a usable definition, whose names are fixed.
bool HasFixedName(int coordType) {
    return coordType == YSpatialReference::kCoordTypeNotSet ||
           coordType == YSpatialReference::kCoordTypeNotGeoreferenced ||
           coordType == YSpatialReference::kCoordTypeUnknown;
}

// The fixed name of such a coordinate type.
YString FixedName(int coordType) {
    switch (coordType) {
    case YSpatialReference::kCoordTypeNotGeoreferenced:
        return kNotGeoreferencedName;
    case YSpatialReference::kCoordTypeUnknown:
        return kUnknownName;
    default:
        return "";
    }
}

// The integer value of an authority code, as std::atoi reads it; plain digits are read here.
int CodeValue(const char* text) {
    constexpr int kMostPlainDigits = 9;  // any nine digits fit an int
    int value = 0;
    int digits = 0;
    for (; text[digits] >= '0' && text[digits] <= '9'; ++digits) {
        if (digits == kMostPlainDigits)
            return std::atoi(text);
        value = value * 10 + (text[digits] - '0');
    }
    return digits > 0 && text[digits] == '\0' ? value : std::atoi(text);
}

// The code of a node's AUTHORITY child, as OGRSpatialReference::GetAuthorityCode reads it for
// a node path; null when the node is null or has no such child.
const char* AuthorityCodeOf(const OGR_SRSNode* node) {
    if (node == nullptr)
        return nullptr;
    const int child = node->FindChild("AUTHORITY");
    if (child < 0)
        return nullptr;
    const OGR_SRSNode* authority = node->GetChild(child);
    return authority->GetChildCount() >= 2 ? authority->GetChild(1)->GetValue() : nullptr;
}

bool IsKnownFlag(int flag) {
    return flag == kFlagCurrent || flag == kFlagDeprecated || flag == kFlagCustomized;
}

YString Marked(const char* name, int flag) {
    YString marked(name);
    if (flag == kFlagDeprecated)
        marked += "(DEPRECATED)";
    else if (flag == kFlagCustomized)
        marked += "(CUSTOMIZED)";
    return marked;
}

// The name a node carries as its first child; null when it has no children.
const char* NameOf(const OGR_SRSNode* node) {
    return node->GetChildCount() > 0 ? node->GetChild(0)->GetValue() : nullptr;
}

const char* AngularUnitName(int code) {
    const tabAngleUnits* units = Ycc::GetAngularTable();
    for (int row = 0; row < kvt::kAngleUnitRows; ++row)
        if (units[row].nCode == code)
            return units[row].szName;
    return nullptr;
}

int AngularUnitCode(const YString& name) {
    const tabAngleUnits* units = Ycc::GetAngularTable();
    for (int row = 0; row < kvt::kAngleUnitRows; ++row)
        if (name == units[row].szName)
            return units[row].nCode;
    return 0;
}

}  // namespace

YString YSpatialReference::GetProjectionName() {
    if (HasFixedName(m_nCoordType))
        return FixedName(m_nCoordType);
    // A projected system is never geographic: asking that first spares the second question.
    const bool projected = IsProjected();
    if (!projected && IsGeographic())
        return kGeographicProjectionName;

    const char* nodeName = projected ? "PROJCS" : IsLocal() ? "LOCAL_CS" : nullptr;
    const OGR_SRSNode* node = nodeName != nullptr ? GetAttrNode(nodeName) : nullptr;
    if (node == nullptr)
        return kNoProjectionName;
    const char* own = NameOf(node);
    if (own == nullptr)
        return "";

    // The reference-system code: for a projected system, GetRefSysCode's first source is the
    // PROJCS authority, asked here directly; it looks further only where that is missing.
    // GDAL answers it from its PROJ object. The PROJCS node's own AUTHORITY, where it has one,
    // gives the same code, but searching the node's dozen children for it costs more than that
    // answer (the DATUM node searched in GetDatumName has a few).
    int flag = kFlagCurrent;
    int code = 0;
    const char* authority = projected ? OGRSpatialReference::GetAuthorityCode("PROJCS") : nullptr;
    if (authority != nullptr)
        flag = ProjectedFlags().FlagOf(CodeValue(authority));
    else if (GetRefSysCode(&code) == OGRERR_NONE)
        flag = ProjectedFlags().FlagOf(code);
    return Marked(own, flag);
}

YString YSpatialReference::GetDatumName() {
    if (HasFixedName(m_nCoordType))
        return FixedName(m_nCoordType);

    const OGR_SRSNode* geogcs = GetAttrNode("GEOGCS");
    const OGR_SRSNode* node = geogcs != nullptr ? geogcs : GetAttrNode("DATUM");
    if (node == nullptr)
        return "";
    const char* own = NameOf(node);
    if (own == nullptr)
        return "";

    // The datum's own code is looked up among the geographic systems' codes. GetDatumCode's
    // first source is the authority of "GEOGCS|DATUM", the DATUM below the GEOGCS node at hand:
    // read here from that node; it looks further only where that is missing.
    int flag = kFlagCurrent;
    int code = 0;
    const char* authority = geogcs != nullptr ? AuthorityCodeOf(geogcs->GetNode("DATUM")) : nullptr;
    if (authority != nullptr)
        flag = GeographicFlags().FlagOf(CodeValue(authority));
    else if (GetDatumCode(&code) == OGRERR_NONE)
        flag = GeographicFlags().FlagOf(code);
    YString name = Marked(own, flag);

    if (name == kUnnamed) {
        const OGR_SRSNode* datum = GetAttrNode("DATUM");
        if (datum == nullptr)
            return "";
        if (!IsKnownFlag(flag))
            return name;
        const char* datumName = NameOf(datum);
        return datumName != nullptr ? Marked(datumName, flag) : YString();
    }
    return name;
}

YString YSpatialReference::UnitNameOfDefinition() const {
    if (IsProjected()) {
        const char* code = GetAuthorityCode("PROJCS|UNIT");
        if (code == nullptr)
            return kUncodedLinearUnitName;
        YString name;
        UnitRecords().FieldOf(kUnitCodeColumn, code, kUnitNameField, name);
        return name;
    }
    if (IsGeographic()) {
        const char* code = GetAuthorityCode("GEOGCS|UNIT");
        if (code == nullptr)
            return kUncodedAngularUnitName;
        return AngularUnitName(std::atoi(code));
    }
    return "";
}

YString YSpatialReference::GetUnitName() { return UnitNameOfDefinition(); }

int YSpatialReference::GetUnitCode() {
    const YString name = GetUnitName();
    if (name.IsEmpty())
        return kNoUnitCode;
    if (const int angular = AngularUnitCode(name))
        return angular;
    YString code;
    if (UnitRecords().FieldOf(kUnitNameColumn, name, kUnitCodeField, code))
        return std::atoi(code);
    return kNoUnitCode;
}

int YSpatialReference::IsSame(const YSpatialReference* other) const {
    if (other == nullptr)
        return 0;
    const int same = OGRSpatialReference::IsSame(other);
    if (same <= 0)
        return same;
    if (m_nCoordType != other->m_nCoordType)
        return 0;
    const YString otherUnit = other->UnitNameOfDefinition();
    return otherUnit == UnitNameOfDefinition() ? 1 : 0;
}

}  // namespace CCPlugIns
