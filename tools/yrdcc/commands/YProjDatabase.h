#pragma once

#include <string>
#include <vector>

struct pj_ctx;

namespace yrdcc {

// One coordinate system of PROJ's database, or a user record of the resource folder's tables.
struct YCrsRecord {
    std::string authority, code;  // "EPSG", "4326"
    std::string name;
    std::string type;  // "projected", "geographic 2D", ...
    std::string area;  // the area of use's name, empty when unknown
    double west = 0, south = 0, east = 0, north = 0;
    bool hasArea = false;
    bool deprecated = false;

    std::string Id() const { return authority + ":" + code; }
};

// The coordinate systems of PROJ's database, read through a PROJ context of its own that
// searches the folders GDAL searches (so that both read the same proj.db).
class YProjDatabase {
public:
    YProjDatabase();
    ~YProjDatabase();
    YProjDatabase(const YProjDatabase&) = delete;
    YProjDatabase& operator=(const YProjDatabase&) = delete;

    // Every system of the database, of one authority when `authority` is not empty.
    std::vector<YCrsRecord> List(const std::string& authority, bool withDeprecated) const;
    // The systems named `name` by PROJ's comparison of names (case, blanks and punctuation
    // do not count, and the database's aliases are names too); with `partial`, also those
    // whose names contain it. At most `limit` of them.
    std::vector<YCrsRecord> FindByName(const std::string& name, bool partial,
                                       std::size_t limit) const;
    // The authorities the database holds (EPSG, ESRI, IGNF, ...).
    std::vector<std::string> Authorities() const;
    // The database's EPSG version and path, "unknown" for what it does not say.
    std::string EpsgVersion() const;
    // The name of the system AUTHORITY:CODE, empty when the database has none.
    std::string NameOf(const std::string& authority, const std::string& code) const;
    // The records of the resource folder's pcs.csv that PROJ's database does not hold (the
    // systems users saved), given the database's EPSG records.
    static std::vector<YCrsRecord> UserSystems(const std::vector<YCrsRecord>& known);

    // The name as names are compared: letters and digits only, in lower case.
    static std::string Canonical(const std::string& name);

private:
    pj_ctx* m_pContext = nullptr;
};

}  // namespace yrdcc
