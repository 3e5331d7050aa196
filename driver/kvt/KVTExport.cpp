// KVT codes and EPSG codes derived from a spatial reference's definition.

#include <cpl_conv.h>
#include <cpl_string.h>
#include <ogr_srs_api.h>
#include <ogr_spatialref.h>
#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "driver/Ycc.h"
#include "driver/catalogue/YCSFileManager.h"
#include "driver/tables/EpsgTableNames.h"
#include "driver/tables/KVTTables.h"
#include "driver/sref/YProjSafeReference.h"
#include "driver/sref/YSpatialReference.h"
#include "runtime/YArray.h"

namespace CCPlugIns {

namespace {

namespace method = kvt::method;

// Geographic system and ellipsoid written for a definition whose GEOGCS has no code (WGS 84).
constexpr int kDefaultGeogCode = 4326;
constexpr int kDefaultEllipsoidCode = 7030;
// Field of a gcs.csv record holding the ellipsoid code.
constexpr int kGcsEllipsoidField = 6;
// Old KVT datum code of WGS 84, the answer when no other is found.
constexpr int kKVTDatumWGS84 = 118;
// GetOldDatumID tries the codes from here to kLastKVTDatum, both included, in rising order, so
// when two codes share an EPSG code the lower one is the answer.
constexpr int kFirstKVTDatum = 0;
constexpr int kLastKVTDatum = 126;
// GetOldProjID scans this range with both ends included, which makes 415 - 2 + 1 = 414 candidates
// at most.
constexpr int kFirstKVTTableProjection = 2;
constexpr int kLastKVTTableProjection = 415;
// Old projection identifiers beyond the table.
constexpr int kOldProjNone = -1;
// Tells a projected system for which no EPSG code can be found from one whose code is known but
// belongs to no projection of the table; the latter gives kOldProjNone.
constexpr int kOldProjUncoded = -2;

// A unit name and the EPSG code it stands for. Names are compared with case, which is why the list
// below holds both "Foot" and "foot".
struct NamedUnit {
    const char* name;
    int code;
};

// Linear units recognised by name when the unit carries no code; exact names, first wins.
const NamedUnit kLinearUnits[] = {
    {"Meter", 9001},
    {"metre", 9001},
    {"Foot", 9002},
    {"foot", 9002},
    {"Foot_US", 9003},
    {"US survey foot", 9003},
    {"Clarke's foot", 9005},
    {"fathom", 9014},
    {"nautical mile", 9030},
    {"German legal metre", 9031},
    {"US survey chain", 9033},
    {"US survey link", 9034},
    {"US survey mile", 9035},
    {"kilometre", 9036},
    {"Clarke's yard", 9037},
    {"Clarke's chain", 9038},
    {"Clarke's link", 9039},
    {"British yard (Sears 1922)", 9040},
    {"British foot (Sears 1922)", 9041},
    {"British chain (Sears 1922)", 9042},
    {"British link (Sears 1922)", 9043},
    {"British yard (Benoit 1895 A)", 9050},
    {"British foot (Benoit 1895 A)", 9051},
    {"British chain (Benoit 1895 A)", 9052},
    {"British link (Benoit 1895 A)", 9053},
    {"British yard (Benoit 1895 B)", 9060},
    {"British foot (Benoit 1895 B)", 9061},
    {"British chain (Benoit 1895 B)", 9062},
    {"British link (Benoit 1895 B)", 9063},
    {"British foot (1865)", 9070},
    {"Indian foot", 9080},
    {"Indian foot (1937)", 9081},
    {"Indian foot (1962)", 9082},
    {"Indian foot (1975)", 9083},
    {"Indian yard", 9084},
    {"Indian yard (1937)", 9085},
    {"Indian yard (1962)", 9086},
    {"Indian yard (1975)", 9087},
    {"Statute mile", 9093},
    {"Cold Coast foot", 9094},
    {"British foot (1936)", 9095},
};

// How the seven parameters of a method are read from the definition.
enum class Layout {
    // Latitude of origin, central meridian, false easting, false northing.
    FourOrigin,
    // As FourOrigin, with the scale factor in third place, before the easting.
    FiveScale,
    PolarStereographic,  // five-scale with a latitude of origin of +-90 when absent
    // The origin comes first and the two standard parallels follow, whereas GDAL's SetLCC and
    // SetACEA take the parallels first; SetProjCSFromKVT swaps them back.
    SixConic,
    // The central meridian comes first and the standard parallel second; there is no latitude of
    // origin.
    FourParallel,
    // False easting and northing lead, then centre, azimuth, rectified grid angle and scale: the
    // order that SetProjCSFromKVT expects for this method.
    Hotine,
    // The same seven positions as Hotine, but the centre is looked up under the centre names
    // instead of the origin names.
    Laborde,
    // Uses all seven positions, with easting and northing in the middle, at the fourth and fifth.
    Krovak,
    // False easting and northing come before the latitude and longitude of the centre.
    Swiss,
};

// Ties a projection name to the method code reported for it and to the layout by which its
// parameters are read. Several names may share one method, as the MapInfo variants of Transverse
// Mercator do.
struct ProjectionRow {
    const char* name;
    int method;
    Layout layout;
};

// GDAL projection names, tested in order ignoring case.
const ProjectionRow kProjections[] = {
    {"Cylindrical_Equal_Area", method::kCylindricalEqualArea, Layout::FourParallel},
    {"Bonne", method::kBonne, Layout::FourParallel},
    {"Cassini_Soldner", method::kCassiniSoldner, Layout::FourOrigin},
    {"New_Zealand_Map_Grid", method::kNewZealandMapGrid, Layout::FourOrigin},
    {"Transverse_Mercator", method::kTransverseMercator, Layout::FiveScale},
    {"Transverse_Mercator_MapInfo_21", method::kTransverseMercator, Layout::FiveScale},
    {"Transverse_Mercator_MapInfo_22", method::kTransverseMercator, Layout::FiveScale},
    {"Transverse_Mercator_MapInfo_23", method::kTransverseMercator, Layout::FiveScale},
    {"Transverse_Mercator_MapInfo_24", method::kTransverseMercator, Layout::FiveScale},
    {"Transverse_Mercator_MapInfo_25", method::kTransverseMercator, Layout::FiveScale},
    {"Mercator_1SP", method::kMercator1SP, Layout::FiveScale},
    {"Oblique_Stereographic", method::kObliqueStereographic, Layout::FiveScale},
    {"Polar_Stereographic", method::kPolarStereographicA, Layout::PolarStereographic},
    {"Lambert_Azimuthal_Equal_Area", method::kLambertAzimuthalEqualArea, Layout::FourOrigin},
    {"Azimuthal_Equidistant", method::kAzimuthalEquidistant, Layout::FourOrigin},
    {"Albers_Conic_Equal_Area", method::kAlbersEqualArea, Layout::SixConic},
    {"Lambert_Conformal_Conic_2SP", method::kLambertConic2SP, Layout::SixConic},
    {"Lambert_Conformal_Conic_2SP_Belgium", method::kLambertConic2SPBelgium, Layout::SixConic},
    {"Lambert_Conformal_Conic_1SP", method::kLambertConic1SP, Layout::FiveScale},
    {"Hotine_Oblique_Mercator", method::kHotineObliqueMercator, Layout::Hotine},
    {"Krovak", method::kKrovak, Layout::Krovak},
    {"Swiss_Oblique_Cylindrical", method::kSwissObliqueCylindrical, Layout::Swiss},
    {"Equirectangular", method::kEquirectangular, Layout::FourOrigin},
    {"Laborde_Oblique_Mercator", method::kLabordeObliqueMercator, Layout::Laborde},
    {"Transverse_Mercator_South_Orientated", method::kTransverseMercatorSouth, Layout::FiveScale},
    {"Polyconic", method::kPolyconic, Layout::FourOrigin},
    {"Tunisia_Mining_Grid", method::kTunisiaMiningGrid, Layout::FourOrigin},
    // PROJ's name of the same projection, the one GDAL writes.
    {"Tunisia_Mapping_Grid", method::kTunisiaMiningGrid, Layout::FourOrigin},
};

// GDAL writes the Swiss oblique cylindrical projection as an oblique Mercator about its
// centre with both angles 90 degrees and scale 1.
const char* const kHotineAzimuthCenter = "Hotine_Oblique_Mercator_Azimuth_Center";
// Compared for exact equality in FindProjection, so an angle that is off by rounding does not
// count as Swiss.
constexpr double kSwissAngle = 90.0;
constexpr double kSwissScale = 1.0;
// Kept out of kProjections because the name alone does not decide: FindProjection returns this row
// only after it has checked both angles and the scale.
const ProjectionRow kSwissRow = {"Swiss_Oblique_Cylindrical", method::kSwissObliqueCylindrical,
                                 Layout::Swiss};

// One position of a layout: a parameter name and its default; no name is the constant 0.
struct LayoutEntry {
    // A null name marks an unused position, for which exportToPcsKVT leaves the 0 it wrote
    // beforehand.
    const char* name;
    // Used when the definition lacks the parameter; it is 1 for scale factors, since a scale of 0
    // would collapse the projection.
    double defaultValue;
};

// Every layout has this many positions. Those that an initialiser below does not list are
// zero-initialised, so their name is null.
constexpr int kParamCount = tabProjection::kMaxParams;
using LayoutEntries = LayoutEntry[kParamCount];

// Gives the parameter names of a layout in the order in which they are written to padfParams. The
// arrays are static, so the returned reference stays valid. Their order is a contract with
// SetProjCSFromKVT, which takes the same positions apart again; change both sides together.
const LayoutEntries& EntriesOf(Layout layout) {
    static const LayoutEntries kFourOrigin = {{"latitude_of_origin", 0},
                                              {"central_meridian", 0},
                                              {"false_easting", 0},
                                              {"false_northing", 0}};
    // For a Transverse Mercator with latitude 0, meridian 9, scale 0.9996, easting 500000 and
    // northing 0, the parameters become 0, 9, 0.9996, 500000, 0, 0, 0.
    static const LayoutEntries kFiveScale = {{"latitude_of_origin", 0},
                                             {"central_meridian", 0},
                                             {"scale_factor", 1},
                                             {"false_easting", 0},
                                             {"false_northing", 0}};
    static const LayoutEntries kSixConic = {{"latitude_of_origin", 0},  {"central_meridian", 0},
                                            {"standard_parallel_1", 0}, {"standard_parallel_2", 0},
                                            {"false_easting", 0},       {"false_northing", 0}};
    static const LayoutEntries kFourParallel = {{"central_meridian", 0},
                                                {"standard_parallel_1", 0},
                                                {"false_easting", 0},
                                                {"false_northing", 0}};
    // GDAL finds the centre parameters of a Hotine definition under the origin names too.
    static const LayoutEntries kHotine = {
        {"false_easting", 0},    {"false_northing", 0}, {"latitude_of_origin", 0},
        {"central_meridian", 0}, {"azimuth", 0},        {"rectified_grid_angle", 0},
        {"scale_factor", 1}};
    // SetProjCSFromKVT builds this method through SetHOM with the same argument order as Hotine,
    // so the positions of the two arrays must stay alike.
    static const LayoutEntries kLaborde = {
        {"false_easting", 0},       {"false_northing", 0}, {"latitude_of_center", 0},
        {"longitude_of_center", 0}, {"azimuth", 0},        {"rectified_grid_angle", 0},
        {"scale_factor", 1}};
    // The pseudo standard parallel sits where importFromKVT takes it back.
    static const LayoutEntries kKrovak = {
        {"latitude_of_center", 0}, {"longitude_of_center", 0}, {"azimuth", 0},
        {"false_easting", 0},      {"false_northing", 0},      {"pseudo_standard_parallel_1", 0},
        {"scale_factor", 1}};
    static const LayoutEntries kSwiss = {{"false_easting", 0},
                                         {"false_northing", 0},
                                         {"latitude_of_origin", 0},
                                         {"central_meridian", 0}};
    // The polar layout shares the five-scale names; what differs is the default latitude, which
    // exportToPcsKVT handles after the general loop.
    switch (layout) {
    case Layout::FourOrigin:
        return kFourOrigin;
    case Layout::FiveScale:
    case Layout::PolarStereographic:
        return kFiveScale;
    case Layout::SixConic:
        return kSixConic;
    case Layout::FourParallel:
        return kFourParallel;
    case Layout::Hotine:
        return kHotine;
    case Layout::Laborde:
        return kLaborde;
    case Layout::Krovak:
        return kKrovak;
    case Layout::Swiss:
        return kSwiss;
    }
    // Each enumerator returns above, so this is reached only with a value outside the enumeration.
    return kFourOrigin;
}

// Finds the row for a projection name, first by name alone and then by the special form of the
// Swiss projection. The result points into static tables and is not to be freed; null means that
// no method code is known. The name must not be null.
const ProjectionRow* FindProjection(const OGRSpatialReference& srs, const char* name) {
    for (const ProjectionRow& row : kProjections)
        if (strcasecmp(row.name, name) == 0)
            return &row;
    // The defaults of 0 differ from the wanted 90, 90 and 1, so a definition that lacks one of the
    // three parameters does not match. An azimuth-centre Mercator with an azimuth of 30 degrees
    // ends up with no row at all.
    if (strcasecmp(name, kHotineAzimuthCenter) == 0 &&
        srs.GetNormProjParm("azimuth", 0.0) == kSwissAngle &&
        srs.GetNormProjParm("rectified_grid_angle", 0.0) == kSwissAngle &&
        srs.GetNormProjParm("scale_factor", 0.0) == kSwissScale)
        return &kSwissRow;
    return nullptr;
}

// Looks the name up in kLinearUnits with an exact comparison. A null or unlisted name gives the
// fallback, so "Foot_US" gives 9003 while "FOOT" gives whatever the caller passed.
int LinearUnitByName(const char* name, int fallback) {
    if (name)
        for (const NamedUnit& unit : kLinearUnits)
            if (std::strcmp(unit.name, name) == 0)
                return unit.code;
    return fallback;
}

// The ellipsoid code of a geographic system's gcs.csv record (override first), 0 without one.
int EllipsoidOfGeogCS(const char* geogCode) {
    // The field index counts from 0, so the record must have at least seven fields; a shorter or
    // empty one gives 0.
    YArray<YString> record;
    Ycc::GetRecordCSV(epsg::kGcsTable, epsg::kCrsCodeColumn, geogCode, record);
    return record.GetSize() > kGcsEllipsoidField ? std::atoi(record[kGcsEllipsoidField].c_str())
                                                 : 0;
}

// Lets callers of the export methods pass null for a result they do not want.
template <typename T>
void Store(T* target, T value) {
    if (target)
        *target = value;
}

}  // namespace

// --- Helpers of the class --------------------------------------------------------------------

namespace {

// The definition's PROJ.4 text, empty when it has none.
std::string Proj4Of(const OGRSpatialReference& srs) {
    // The wrapper may hold no reference, which is treated like a definition without PROJ.4 text.
    const YProjSafeReference safe(&srs);
    if (safe.Get() == nullptr)
        return std::string();
    // GDAL allocates the text and the caller owns it, so it is copied into a string and then
    // released with CPLFree. A null text becomes the empty string.
    char* text = nullptr;
    safe.Get()->exportToProj4(&text);
    std::string proj4 = text ? text : "";
    CPLFree(text);
    return proj4;
}

// The code that the user's catalogue gives the definition's PROJ.4 text.
bool CatalogueCode(const OGRSpatialReference& srs, int& code) {
    // The catalogue object is created anew for each look-up, and the key is the PROJ.4 text as
    // GDAL exports it, so an entry has to be written in the same form to be found.
    YCSFileManager catalogue;
    return catalogue.IsExist(YString(Proj4Of(srs).c_str()), code);
}

// The EPSG code of a well-known geographic system that `srs`'s geographic part matches, or 0.
// PROJ rates a system that matches in everything but its name and axis order at 70, and one
// that shares only the ellipsoid or the datum shift lower; only the first kind is taken.
constexpr int kWellKnownConfidence = 70;

// Takes a copy of the geographic part, lets GDAL compare it with its database and returns the
// first EPSG match that is rated high enough.
int WellKnownGeogCS(const OGRSpatialReference& srs) {
    // The clone belongs to this function. GDAL's references are counted, so it is given up through
    // Release rather than delete.
    std::unique_ptr<OGRSpatialReference, void (*)(OGRSpatialReference*)> geog(
        srs.CloneGeogCS(), [](OGRSpatialReference* clone) {
            if (clone)
                clone->Release();
        });
    if (!geog)
        return 0;
    int count = 0;
    int* confidences = nullptr;
    OGRSpatialReferenceH* matches = geog->FindMatches(nullptr, &count, &confidences);
    int code = 0;
    // Stops at the first accepted match. With ratings of 25 and 70 for two EPSG systems, the first
    // is passed over and the second supplies the code.
    for (int i = 0; i < count && code == 0; ++i) {
        const char* authority = OSRGetAuthorityName(matches[i], nullptr);
        const char* value = OSRGetAuthorityCode(matches[i], nullptr);
        if (confidences[i] >= kWellKnownConfidence && authority && value &&
            EQUAL(authority, "EPSG"))
            code = std::atoi(value);
    }
    // The authority texts belong to the matches, so the array may be freed only after atoi has
    // read the code. The ratings are a separate allocation.
    OSRFreeSRSArray(matches);
    CPLFree(confidences);
    return code;
}

// The definition's PROJ.4 text imported into `temporary`, whose geographic system is then
// named by its EPSG code when it is a well-known one.
void ReimportProj4(const OGRSpatialReference& srs, YSpatialReference& temporary) {
    // When the import fails, the function returns early and adds no code, so the callers' look-up
    // in `temporary` decides the outcome.
    const std::string proj4 = Proj4Of(srs);
    if (temporary.OGRSpatialReference::importFromProj4(proj4.c_str()) != OGRERR_NONE)
        return;
    // A code that the import brought along is kept; the search for matches runs only when there is
    // none.
    if (temporary.OGRSpatialReference::GetAuthorityCode("GEOGCS") != nullptr)
        return;
    const int known = WellKnownGeogCS(temporary);
    if (known > 0)
        temporary.OGRSpatialReference::SetAuthority("GEOGCS", "EPSG", known);
}

// PROJ.4 parameters that name grid files: a datum shift or a geoid model the codes cannot name.
const char* const kGridParameters[] = {"+nadgrids=", "+geoidgrids="};

bool HasNode(const OGR_SRSNode* node, const char* name) {
    if (node == nullptr)
        return false;
    if (EQUAL(node->GetValue(), name))
        return true;
    for (int i = 0; i < node->GetChildCount(); ++i)
        if (HasNode(node->GetChild(i), name))
            return true;
    return false;
}

// True when the definition means more than a KVT code set can say: an EXTENSION node (a PROJ.4
// text that, not the parameters, defines the system, as for the web Mercator) or a grid. Its
// codes would describe another system.
bool NeedsMoreThanCodes(const OGRSpatialReference& srs) {
    if (HasNode(srs.GetRoot(), "EXTENSION"))
        return true;
    const std::string proj4 = Proj4Of(srs);
    for (const char* parameter : kGridParameters)
        if (proj4.find(parameter) != std::string::npos)
            return true;
    return false;
}

// Reads the authority code found under `key` as an integer. On false, `code` is left unchanged,
// which lets callers chain several sources with || and && and keep the value of the one that
// succeeded.
bool AuthorityCode(const OGRSpatialReference& srs, const char* key, int& code) {
    const char* text = srs.GetAuthorityCode(key);
    if (!text)
        return false;
    code = std::atoi(text);
    return true;
}

// The geographic system's EPSG code, from the definition or else from its PROJ.4 re-import.
bool GeogCSCode(const OGRSpatialReference& srs, int& code) {
    // The definition's own code wins; exporting and importing again, with a database search, is
    // the costlier way and runs only without one.
    if (AuthorityCode(srs, "GEOGCS", code))
        return true;
    YSpatialReference temporary;
    ReimportProj4(srs, temporary);
    return AuthorityCode(temporary, "GEOGCS", code);
}

}  // namespace

// --- KVT code sets ---------------------------------------------------------------------------

namespace {

// The projected code set of a definition that has a root, as exportToPcsKVT writes it.
int WritePcsCodes(const OGRSpatialReference& ogr, int* pnGeogCode, int* pnEllipsoidCode,
                  int* pnUnitCode, int* pnMethod, double* padfParams) {
    const char* projectionValue = ogr.GetAttrValue("PROJECTION", 0);
    const std::string projection = projectionValue ? projectionValue : "";

    if (const char* geogCode = ogr.GetAuthorityCode("GEOGCS")) {
        const std::string code = geogCode;
        Store(pnGeogCode, std::atoi(code.c_str()));
        Store(pnEllipsoidCode, EllipsoidOfGeogCS(code.c_str()));
    } else {
        Store(pnGeogCode, kDefaultGeogCode);
        Store(pnEllipsoidCode, kDefaultEllipsoidCode);
    }

    int unit = 0;
    if (AuthorityCode(ogr, "PROJCS|UNIT", unit))
        Store(pnUnitCode, unit);
    else if (pnUnitCode)
        *pnUnitCode = LinearUnitByName(ogr.GetAttrValue("PROJCS|UNIT", 0), *pnUnitCode);

    if (padfParams)
        for (int i = 0; i < kParamCount; ++i)
            padfParams[i] = 0.0;
    if (projection.empty())
        return OGRERR_FAILURE;

    const ProjectionRow* row = FindProjection(ogr, projection.c_str());
    if (!row)
        return OGRERR_NONE;
    Store(pnMethod, row->method);
    if (!padfParams)
        return OGRERR_NONE;

    const LayoutEntries& entries = EntriesOf(row->layout);
    for (int i = 0; i < kParamCount; ++i)
        if (entries[i].name)
            padfParams[i] = ogr.GetNormProjParm(entries[i].name, entries[i].defaultValue);
    if (row->layout == Layout::PolarStereographic) {
        // Without a latitude of origin, the pole on the side of the given one.
        padfParams[0] = ogr.GetNormProjParm("latitude_of_origin", padfParams[0] >= 0 ? 90 : -90);
    }
    return OGRERR_NONE;
}

// The orientations of the projected axes, (east, north) when the definition names none.
struct YAxes {
    OGRAxisOrientation first = OAO_East;
    OGRAxisOrientation second = OAO_North;

    explicit YAxes(const OGRSpatialReference& srs) {
        OGRAxisOrientation orientation = OAO_Other;
        if (srs.GetAxis("PROJCS", 0, &orientation) != nullptr)
            first = orientation;
        if (srs.GetAxis("PROJCS", 1, &orientation) != nullptr)
            second = orientation;
    }
    bool operator==(const YAxes& other) const {
        return first == other.first && second == other.second;
    }
    bool IsEastNorth() const { return first == OAO_East && second == OAO_North; }
};

// False when the system the codes rebuild has other axes than the definition (a Krovak grid
// whose axes point south and west, say): the codes carry no axes, and the same numbers would
// then mean other places. Axes pointing east and north always come back; others are checked by
// rebuilding.
bool AxesComeBack(const OGRSpatialReference& srs) {
    const YAxes axes(srs);
    if (axes.IsEastNorth())
        return true;
    constexpr int kUnset = -1;
    int geog = kUnset, ellipsoid = kUnset, unit = kUnset, method = kUnset;
    double p[tabProjection::kMaxParams] = {};
    if (WritePcsCodes(srs, &geog, &ellipsoid, &unit, &method, p) != OGRERR_NONE || method == kUnset)
        return true;  // no code set to misread
    YSpatialReference rebuilt;
    if (rebuilt.importFromKVT(0, unit, geog, method, p[0], p[1], p[2], p[3], p[4], p[5], p[6]) !=
        OGRERR_NONE)
        return true;  // the codes rebuild nothing
    return YAxes(rebuilt) == axes;
}

}  // namespace

int YSpatialReference::exportToPcsKVT(int* pnGeogCode, int* pnEllipsoidCode, int* pnUnitCode,
                                      int* pnMethod, double* padfParams) {
    const OGRSpatialReference& ogr = *this;
    if (ogr.GetRoot() == nullptr) {
        Store(pnGeogCode, 0);
        Store(pnEllipsoidCode, 0);
        Store(pnUnitCode, 0);
        Store(pnMethod, 0);
        return OGRERR_FAILURE;
    }
    // Refused before anything is written: the codes would stand for another system.
    if (NeedsMoreThanCodes(ogr) || !AxesComeBack(ogr))
        return OGRERR_FAILURE;

    return WritePcsCodes(ogr, pnGeogCode, pnEllipsoidCode, pnUnitCode, pnMethod, padfParams);
}

// Gives the codes of the geographic part alone, falling back on the PROJ.4 re-import, and fails
// where exportToPcsKVT would write defaults.
int YSpatialReference::exportToGcsKVT(int* pnGeogCode, int* pnEllipsoidCode, int* pnUnitCode) {
    const OGRSpatialReference& ogr = *this;
    YSpatialReference temporary;
    // `found` may point into `temporary`, which is therefore declared first and lives until the
    // end of the method.
    const char* found = ogr.GetAuthorityCode("GEOGCS");
    if (!found) {
        ReimportProj4(ogr, temporary);
        found = temporary.OGRSpatialReference::GetAuthorityCode("GEOGCS");
        if (!found)
            return OGRERR_FAILURE;
    }
    const std::string code = found;
    Store(pnGeogCode, std::atoi(code.c_str()));
    Store(pnEllipsoidCode, EllipsoidOfGeogCS(code.c_str()));

    int unit = 0;
    // `temporary` holds a unit only if it was filled above. Without a unit code the method fails,
    // although the geographic system and ellipsoid codes have already been stored.
    if (!AuthorityCode(ogr, "GEOGCS|UNIT", unit) && !AuthorityCode(temporary, "GEOGCS|UNIT", unit))
        return OGRERR_FAILURE;
    Store(pnUnitCode, unit);
    return OGRERR_NONE;
}

// --- EPSG codes ------------------------------------------------------------------------------

int YSpatialReference::GetRefSysCode(int* pnCode) {
    // A projected system is named by its PROJCS code or else by the user's catalogue; everything
    // else is treated as geographic. *pnCode is written only on success.
    const OGRSpatialReference& ogr = *this;
    int code = 0;
    if (ogr.IsProjected()) {
        if (!AuthorityCode(ogr, "PROJCS", code) && !CatalogueCode(ogr, code))
            return OGRERR_FAILURE;
    } else if (!GeogCSCode(ogr, code)) {
        return OGRERR_FAILURE;
    }
    Store(pnCode, code);
    return OGRERR_NONE;
}

int YSpatialReference::GetGeoRefSysCode(int* pnCode) {
    const OGRSpatialReference& ogr = *this;
    // For a definition that is neither geographic nor projected this reports success without
    // writing *pnCode, so callers should initialise it.
    if (!ogr.IsGeographic() && !ogr.IsProjected())
        return OGRERR_NONE;
    int code = 0;
    if (!GeogCSCode(ogr, code))
        return OGRERR_FAILURE;
    Store(pnCode, code);
    return OGRERR_NONE;
}

int YSpatialReference::GetDatumCode(int* pnCode) {
    const OGRSpatialReference& ogr = *this;
    int code = 0;
    // Only codes in the definition itself count; there is no fallback on the PROJ.4 text, so a
    // datum without a code fails.
    if (!AuthorityCode(ogr, "GEOGCS|DATUM", code) &&
        !AuthorityCode(ogr, "PROJCS|GEOGCS|DATUM", code))
        return OGRERR_FAILURE;
    Store(pnCode, code);
    return OGRERR_NONE;
}

// --- Old KVT codes ---------------------------------------------------------------------------

int YSpatialReference::GetOldProjID() {
    const OGRSpatialReference& ogr = *this;
    // The order of the tests matters: each geographic system gets the one geographic identifier,
    // and UTM must be recognised before the table scan because it has an identifier of its own.
    if (ogr.IsGeographic())
        return kvt::kProjGeographicWGS84;
    if (IsUTM())
        return kvt::kProjUTM;
    if (!ogr.IsProjected())
        return kOldProjNone;
    int code = 0;
    if (!AuthorityCode(ogr, "PROJCS", code) && !CatalogueCode(ogr, code))
        return kOldProjUncoded;
    // Translates each old code to EPSG and compares, since only that direction is available here.
    // The lowest matching projection wins.
    for (int projection = kFirstKVTTableProjection; projection <= kLastKVTTableProjection;
         ++projection)
        if (Ycc::KVTProjToEpsg(projection, 0, kvt::kHemisphereNorth) == code)
            return projection;
    return kOldProjNone;
}

int YSpatialReference::GetOldDatumID() {
    const OGRSpatialReference& ogr = *this;
    // Systems that are not projected get the WGS 84 code without a look at their datum.
    if (ogr.IsGeographic() || !ogr.IsProjected())
        return kKVTDatumWGS84;
    int geogCode = 0;
    if (GetGeoRefSysCode(&geogCode) != OGRERR_NONE) {
        // The catalogue's code names the whole projected system, not its geographic part. It is
        // therefore imported into a temporary definition, which is then asked for its geographic
        // code.
        if (!CatalogueCode(ogr, geogCode))
            return kKVTDatumWGS84;
        YSpatialReference temporary;
        temporary.importFromEPSG(geogCode);
        temporary.GetGeoRefSysCode(&geogCode);
    }
    // Codes 0 to 126 are translated to EPSG one by one; a geographic system that none of them
    // stands for is reported as WGS 84.
    for (int datum = kFirstKVTDatum; datum <= kLastKVTDatum; ++datum)
        if (Ycc::KVTDatumToEpsg(datum) == geogCode)
            return datum;
    return kKVTDatumWGS84;
}

}  // namespace CCPlugIns
