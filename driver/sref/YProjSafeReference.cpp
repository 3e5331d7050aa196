#include "driver/sref/YProjSafeReference.h"

#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_string.h>
#include <ogr_srs_api.h>
#include <proj.h>

#include "driver/sref/YThreadOption.h"

namespace CCPlugIns {

namespace {

constexpr const char* kGeographicNode = "GEOGCS";
constexpr const char* kAuthorityNode = "AUTHORITY";

// Remembered answers stay few in practice; the cap bounds what arbitrary input can add.
constexpr std::size_t kMaxRememberedCodes = 4096;

struct ContextDeleter {
    void operator()(PJ_CONTEXT* context) const { proj_context_destroy(context); }
};

// A PROJ context of the driver's own, for database look-ups only, used under the lock.
// GDAL's EPSG importer looks codes from this one on up among ESRI's as well.
constexpr int kFirstCodeGdalReadsAsEsri = 53001;

// The value of an EPSG code written as the database writes its codes (digits, no leading zero)
// that GDAL's importer looks up under EPSG alone; 0 for any other text, which takes the general
// way (the database reads "04978" as 4978, for one).
int PlainEpsgCode(const char* authority, const char* code) {
    if (!EQUAL(authority, "EPSG") || code[0] < '1' || code[0] > '9')
        return 0;
    int value = 0;
    for (const char* digit = code; *digit != '\0'; ++digit) {
        if (*digit < '0' || *digit > '9' || value >= kFirstCodeGdalReadsAsEsri)
            return 0;
        value = value * 10 + (*digit - '0');
    }
    return value < kFirstCodeGdalReadsAsEsri ? value : 0;
}

// What the database GDAL has open on this thread holds under the EPSG code: the system itself,
// with the importer's replacement of deprecated codes and its added TOWGS84 turned off, so
// that it is the database's own. GDAL's error state and handlers are left as they were.
bool EpsgNamesNonGeographicGeodetic(int code) {
    const YThreadOption keepDeprecated(kUseNonDeprecatedOption, "NO");
    const YThreadOption noTowgs84("OSR_ADD_TOWGS84_ON_IMPORT_FROM_EPSG", "NO");
    const CPLErrorStateBackuper errorState;
    const CPLErrorHandlerPusher quiet(CPLQuietErrorHandler);
    OGRSpatialReference system;
    if (system.importFromEPSGA(code) != OGRERR_NONE)
        return false;
    if (system.IsGeocentric())
        return true;
    if (system.IsGeographic() || system.IsProjected() || system.IsCompound() ||
        system.IsVertical() || system.IsLocal())
        return false;
    // A geodetic system of another kind (on spherical axes, say) is written GEODCRS in WKT2.
    const char* const options[] = {"FORMAT=WKT2_2019", nullptr};
    char* wkt = nullptr;
    const bool geodetic = system.exportToWkt(&wkt, options) == OGRERR_NONE && wkt != nullptr &&
                          STARTS_WITH_CI(wkt, "GEODCRS[");
    CPLFree(wkt);
    return geodetic;
}

class YCodeTypes {
public:
    bool IsNonGeographicGeodetic(const char* authority, const char* code) {
        const std::string key = std::string(authority) + '\n' + code;
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_answers.find(key);
        if (found != m_answers.end())
            return found->second;
        const bool answer = LookUp(authority, code);
        if (m_answers.size() >= kMaxRememberedCodes)
            m_answers.clear();
        m_answers.emplace(key, answer);
        return answer;
    }

private:
    // PROJ matches authority names without regard to case, and a definition's node tree may
    // carry a shortened name ("IAU" where the database says "IAU_2015"), so the database's
    // versioned names of the authority count as well.
    bool LookUp(const char* authority, const char* code) {
        // EPSG's codes, nearly every code met, are asked of the database GDAL has open already:
        // opening one of the driver's own and listing its authorities takes some 18 ms.
        // Versioned forms of EPSG's name are not looked for: PROJ's databases have none.
        if (const int epsg = PlainEpsgCode(authority, code))
            return EpsgNamesNonGeographicGeodetic(epsg);
        if (!Open())
            return false;
        const std::size_t length = std::strlen(authority);
        for (const std::string& known : m_authorities) {
            const bool same = EQUAL(known.c_str(), authority);
            const bool versioned = known.size() > length + 1 && known[length] == '_' &&
                                   EQUALN(known.c_str(), authority, length);
            if ((same || versioned) && DatabaseSaysNonGeographic(known, code))
                return true;
        }
        return false;
    }

    bool DatabaseSaysNonGeographic(const std::string& authority, const char* code) {
        PJ* crs = proj_create_from_database(m_context.get(), authority.c_str(), code,
                                            PJ_CATEGORY_CRS, 0, nullptr);
        if (crs == nullptr)
            return false;
        const PJ_TYPE type = proj_get_type(crs);
        proj_destroy(crs);
        return type == PJ_TYPE_GEODETIC_CRS || type == PJ_TYPE_GEOCENTRIC_CRS;
    }

    bool Open() {
        if (m_context)
            return true;
        m_context.reset(proj_context_create());
        if (!m_context)
            return false;
        proj_log_level(m_context.get(), PJ_LOG_NONE);
        // The database GDAL uses, when the host has pointed GDAL at one of its own.
        char** paths = OSRGetPROJSearchPaths();
        if (paths != nullptr && paths[0] != nullptr)
            proj_context_set_search_paths(m_context.get(), CSLCount(paths), paths);
        CSLDestroy(paths);
        PROJ_STRING_LIST names = proj_get_authorities_from_database(m_context.get());
        for (PROJ_STRING_LIST name = names; name != nullptr && *name != nullptr; ++name)
            m_authorities.emplace_back(*name);
        proj_string_list_destroy(names);
        return true;
    }

    std::mutex m_mutex;
    std::unique_ptr<PJ_CONTEXT, ContextDeleter> m_context;
    std::vector<std::string> m_authorities;
    std::unordered_map<std::string, bool> m_answers;
};

YCodeTypes& CodeTypes() {
    static YCodeTypes types;
    return types;
}

// The AUTHORITY child of a GEOGCS node whose code contradicts it, or -1.
int ContradictingAuthority(const OGR_SRSNode& node) {
    if (!EQUAL(node.GetValue(), kGeographicNode))
        return -1;
    const int index = node.FindChild(kAuthorityNode);
    if (index < 0)
        return -1;
    const OGR_SRSNode* authority = node.GetChild(index);
    if (authority->GetChildCount() < 2)
        return -1;
    return NamesNonGeographicGeodeticSystem(authority->GetChild(0)->GetValue(),
                                            authority->GetChild(1)->GetValue())
               ? index
               : -1;
}

bool HasContradictingCode(const OGR_SRSNode& node) {
    if (ContradictingAuthority(node) >= 0)
        return true;
    for (int i = 0; i < node.GetChildCount(); ++i)
        if (HasContradictingCode(*node.GetChild(i)))
            return true;
    return false;
}

void RemoveContradictingCodes(OGR_SRSNode& node) {
    const int index = ContradictingAuthority(node);
    if (index >= 0)
        node.DestroyChild(index);
    for (int i = 0; i < node.GetChildCount(); ++i)
        RemoveContradictingCodes(*node.GetChild(i));
}

}  // namespace

bool NamesNonGeographicGeodeticSystem(const char* authority, const char* code) {
    if (authority == nullptr || code == nullptr || *authority == '\0' || *code == '\0')
        return false;
    return CodeTypes().IsNonGeographicGeodetic(authority, code);
}

YProjSafeReference::YProjSafeReference(const OGRSpatialReference* srs) : m_pSource(srs) {
    const OGR_SRSNode* root = srs != nullptr ? srs->GetRoot() : nullptr;
    if (root == nullptr || !HasContradictingCode(*root))
        return;
    m_pSource = nullptr;
    m_pCopy.reset(new (std::nothrow) OGRSpatialReference(*srs));
    if (m_pCopy && m_pCopy->GetRoot() != nullptr)
        RemoveContradictingCodes(*m_pCopy->GetRoot());
}

}  // namespace CCPlugIns
