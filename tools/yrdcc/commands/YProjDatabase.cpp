/*
 * Answers questions about coordinate systems by querying PROJ's C API and copying each answer into
 * plain records and strings, so no PROJ object outlives the call that fetched it. The constructor
 * sets up one context, which the query methods share; if it could not be created they return empty
 * results or "unknown". UserSystems stands apart: it reads the resource folder's table and
 * subtracts the EPSG codes of a list the caller has already fetched. Canonical also decides which
 * names FindByName considers worth searching.
 */
#include "tools/yrdcc/commands/YProjDatabase.h"

#include <cctype>
#include <set>

#include <cpl_string.h>
#include <ogr_srs_api.h>
#include <proj.h>

#include "driver/Ycc.h"
#include "driver/tables/EpsgTableNames.h"
#include "runtime/YArray.h"

namespace yrdcc {

namespace {

// Several PROJ types share a word: both the general geodetic and the general geographic type give
// "geodetic". Types without a case, such as derived projected systems in newer PROJ releases, fall
// to "other", so the result is never null.
const char* TypeName(PJ_TYPE type) {
    switch (type) {
    case PJ_TYPE_GEOGRAPHIC_2D_CRS:
        return "geographic 2D";
    case PJ_TYPE_GEOGRAPHIC_3D_CRS:
        return "geographic 3D";
    case PJ_TYPE_GEOCENTRIC_CRS:
        return "geocentric";
    case PJ_TYPE_GEODETIC_CRS:
    case PJ_TYPE_GEOGRAPHIC_CRS:
        return "geodetic";
    case PJ_TYPE_PROJECTED_CRS:
        return "projected";
    case PJ_TYPE_VERTICAL_CRS:
        return "vertical";
    case PJ_TYPE_COMPOUND_CRS:
        return "compound";
    case PJ_TYPE_ENGINEERING_CRS:
        return "engineering";
    case PJ_TYPE_BOUND_CRS:
        return "bound";
    case PJ_TYPE_TEMPORAL_CRS:
        return "temporal";
    default:
        return "other";
    }
}

// PROJ returns null for a missing text, and building a std::string from null is undefined, so its
// strings pass through here.
std::string OrEmpty(const char* text) { return text != nullptr ? text : ""; }

constexpr const char kCrsNameColumn[] = "COORD_REF_SYS_NAME";

// PROJ reports an unknown bounding box as -1000 in every field.
constexpr double kUnknownBound = -1000.0;

}  // namespace

// A failed context creation leaves m_pContext null, which each query method tests before it calls
// PROJ.
YProjDatabase::YProjDatabase() : m_pContext(proj_context_create()) {
    if (m_pContext == nullptr)
        return;
    // Without this, PROJ would print its own messages to standard error, for instance when a code
    // is not found.
    proj_log_level(m_pContext, PJ_LOG_NONE);
    char** paths = OSRGetPROJSearchPaths();
    // An empty list is not passed on, so PROJ then keeps its default search folders.
    if (paths != nullptr && paths[0] != nullptr)
        proj_context_set_search_paths(m_pContext, CSLCount(paths), paths);
    // The list belongs to the caller and PROJ keeps its own copy of the paths, so it can be freed
    // here; CSLDestroy accepts null.
    CSLDestroy(paths);
}

YProjDatabase::~YProjDatabase() {
    if (m_pContext != nullptr)
        proj_context_destroy(m_pContext);
}

// PROJ does the filtering by authority and deprecation; the loop only copies. The order of the
// records is the one PROJ returns.
std::vector<YCrsRecord> YProjDatabase::List(const std::string& authority,
                                            bool withDeprecated) const {
    std::vector<YCrsRecord> records;
    if (m_pContext == nullptr)
        return records;
    PROJ_CRS_LIST_PARAMETERS* parameters = proj_get_crs_list_parameters_create();
    parameters->allow_deprecated = withDeprecated ? 1 : 0;
    // Starts at 0 so that a failed query, which returns a null list, reserves nothing and skips
    // the loop.
    int count = 0;
    // A null authority means all of them to PROJ, whereas an empty string would be taken as a
    // name, hence the conversion.
    PROJ_CRS_INFO** infos = proj_get_crs_info_list_from_database(
        m_pContext, authority.empty() ? nullptr : authority.c_str(), parameters, &count);
    proj_get_crs_list_parameters_destroy(parameters);
    records.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const PROJ_CRS_INFO& info = *infos[i];
        YCrsRecord record;
        record.authority = OrEmpty(info.auth_name);
        record.code = OrEmpty(info.code);
        record.name = OrEmpty(info.name);
        record.type = TypeName(info.type);
        record.area = OrEmpty(info.area_name);
        record.deprecated = info.deprecated != 0;
        // The four bounds below are copied either way and mean something only when hasArea is
        // true.
        record.hasArea = info.bbox_valid != 0;
        record.west = info.west_lon_degree;
        record.south = info.south_lat_degree;
        record.east = info.east_lon_degree;
        record.north = info.north_lat_degree;
        records.push_back(std::move(record));
    }
    // Frees the array and the strings its entries point to, which is why the records hold copies.
    proj_crs_info_list_destroy(infos);
    return records;
}

// Names that shrink to fewer than two bytes in canonical form give no result: "/ 4" becomes "4"
// and is turned away, which also keeps a partial search from matching nearly everything.
std::vector<YCrsRecord> YProjDatabase::FindByName(const std::string& name, bool partial,
                                                  std::size_t limit) const {
    std::vector<YCrsRecord> records;
    if (m_pContext == nullptr || Canonical(name).size() < 2)
        return records;
    // The general CRS type admits every kind of coordinate system but keeps out datums, ellipsoids
    // and operations that bear a similar name.
    const PJ_TYPE types[] = {PJ_TYPE_CRS};
    PJ_OBJ_LIST* list = proj_create_from_name(m_pContext, nullptr, name.c_str(), types, 1,
                                              partial ? 1 : 0, limit, nullptr);
    const int count = list != nullptr ? proj_list_get_count(list) : 0;
    for (int i = 0; i < count; ++i) {
        // Each object taken from the list is a new one owned by this loop, separate from the list,
        // so it needs its own proj_destroy.
        PJ* crs = proj_list_get(m_pContext, list, i);
        if (crs == nullptr)
            continue;
        YCrsRecord record;
        record.authority = OrEmpty(proj_get_id_auth_name(crs, 0));
        record.code = OrEmpty(proj_get_id_code(crs, 0));
        record.name = OrEmpty(proj_get_name(crs));
        record.type = TypeName(proj_get_type(crs));
        record.deprecated = proj_is_deprecated(crs) != 0;
        // When PROJ has no area of use, the record keeps its defaults: an empty area, zero bounds
        // and hasArea false.
        const char* area = nullptr;
        if (proj_get_area_of_use(m_pContext, crs, &record.west, &record.south, &record.east,
                                 &record.north, &area) != 0) {
            // An area can have a name but no box, so the name is kept even where the bounds are
            // unknown; testing west is enough because all four are then set alike.
            record.area = OrEmpty(area);
            record.hasArea = record.west != kUnknownBound;
        }
        // The id, name and area texts live inside this object, so it may go only after they are
        // copied.
        proj_destroy(crs);
        records.push_back(std::move(record));
    }
    proj_list_destroy(list);
    return records;
}

std::vector<std::string> YProjDatabase::Authorities() const {
    std::vector<std::string> names;
    if (m_pContext == nullptr)
        return names;
    PROJ_STRING_LIST list = proj_get_authorities_from_database(m_pContext);
    // The list ends with a null pointer; a null list, returned on failure, gives no names.
    for (PROJ_STRING_LIST it = list; it != nullptr && *it != nullptr; ++it)
        names.emplace_back(*it);
    proj_string_list_destroy(list);
    return names;
}

// Version and path fall back separately, so a database without the metadata entry still shows as
// "unknown" followed by its path in brackets.
std::string YProjDatabase::EpsgVersion() const {
    if (m_pContext == nullptr)
        return "unknown";
    const char* version = proj_context_get_database_metadata(m_pContext, "EPSG.VERSION");
    const char* path = proj_context_get_database_path(m_pContext);
    std::string text = version != nullptr ? version : "unknown";
    if (path != nullptr)
        text += std::string(" (") + path + ")";
    return text;
}

std::string YProjDatabase::NameOf(const std::string& authority, const std::string& code) const {
    if (m_pContext == nullptr)
        return std::string();
    PJ* crs = proj_create_from_database(m_pContext, authority.c_str(), code.c_str(),
                                        PJ_CATEGORY_CRS, 0, nullptr);
    // The name belongs to the object and must be copied before the destroy below, which accepts
    // null when the code was not found.
    const std::string name = crs != nullptr ? OrEmpty(proj_get_name(crs)) : std::string();
    proj_destroy(crs);
    return name;
}

// A row counts as a user's when its code is not among the EPSG codes in `known`. A list fetched
// without deprecated systems therefore lets their codes through if the table has them.
std::vector<YCrsRecord> YProjDatabase::UserSystems(const std::vector<YCrsRecord>& known) {
    std::set<std::string> knownCodes;
    // Codes are unique only within an authority, so an ESRI record with the same number must not
    // hide a user's row.
    for (const YCrsRecord& record : known)
        if (record.authority == "EPSG")
            knownCodes.insert(record.code);
    YArray<YString> codes, names;
    CCPlugIns::Ycc::GetColomnCSV(CCPlugIns::epsg::kPcsTable, CCPlugIns::epsg::kCrsCodeColumn,
                                 codes);
    CCPlugIns::Ycc::GetColomnCSV(CCPlugIns::epsg::kPcsTable, kCrsNameColumn, names);
    std::vector<YCrsRecord> records;
    // The two columns are read separately and paired by row, so the loop stops at the shorter one.
    for (int i = 0; i < codes.GetSize() && i < names.GetSize(); ++i) {
        const std::string code = codes[i].c_str();
        if (code.empty() || knownCodes.count(code) != 0)
            continue;
        YCrsRecord record;
        record.authority = "EPSG";
        record.code = code;
        record.name = names[i].c_str();
        record.type = "projected";
        records.push_back(std::move(record));
    }
    return records;
}

// For example, "WGS 84 / UTM zone 33N" becomes "wgs84utmzone33n".
std::string YProjDatabase::Canonical(const std::string& name) {
    std::string out;
    out.reserve(name.size());
    for (const char c : name) {
        // The character functions are undefined for negative values, which a plain char above 0x7F
        // can be.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0)
            out += static_cast<char>(std::tolower(byte));
        else if (byte >= 0x80)
            out += c;  // letters outside ASCII are kept as they are
    }
    return out;
}

}  // namespace yrdcc
