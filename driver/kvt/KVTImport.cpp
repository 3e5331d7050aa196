// Spatial references built from KVT codes: the current code set (importFromKVT with its
// geographic and projected builders), the old code set (importFromOldKVT) and the pieces of a
// projected system that the old set needs (GetKVTPCSInfo).

#include <cpl_conv.h>
#include <cpl_csv.h>
#include <cpl_error.h>
#include <cpl_string.h>
#include <ogr_spatialref.h>

#include <array>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "driver/Ycc.h"
#include "driver/tables/EpsgTableNames.h"
#include "driver/tables/YCsvAccess.h"
#include "driver/epsg/Yogr_fromepsg.h"
#include "driver/kvt/KVTPCSInfo.h"
#include "driver/tables/Constants.h"
#include "driver/tables/KVTTables.h"
#include "driver/sref/YSpatialReference.h"
#include "runtime/YArray.h"

namespace CCPlugIns {

namespace {

using epsg::kGcsTable;
using epsg::kGcsOverrideTable;
using epsg::kPcsTable;
using epsg::kPcsOverrideTable;
using epsg::kBaseGeogCodeColumn;
using epsg::kCrsCodeColumn;
using epsg::kEllipsoidCodeColumn;
using epsg::kMethodCodeColumn;
using epsg::kUnitCodeColumn;

// The geographic system whose presence shows that the EPSG tables can be read (NAD83).
const char* const kProbeCode = "4269";

// Negative, so that the test for unit > 0 at the end of SetGeogCSFromKVT leaves the unit without
// an EPSG code.
constexpr int kUnknownUnit = -1;

// importFromOldKVT answers this value with an empty definition and success, not with an error.
constexpr int kKVTProjectionUnknown = 92;

// Name of an unnamed projected system (EPSG code 0).
const char* const kUnnamed = "unnamed";
// Written over the name that SetHOM gives, and the same name by which KVTExport.cpp recognises the
// method.
const char* const kLabordeProjection = "Laborde_Oblique_Mercator";

// CPLStrdup'ed text freed with the holder.
class GdalText {
public:
    // The pointer starts as null and CPLFree accepts null, so a holder that was never filled is
    // harmless.
    GdalText() = default;
    ~GdalText() { CPLFree(m_text); }
    // Not copyable, since two holders of one text would free it twice.
    GdalText(const GdalText&) = delete;
    GdalText& operator=(const GdalText&) = delete;

    // For functions that return a text through a char** argument. The slot does not free what it
    // already holds, so release the old text before storing a new one.
    char** Slot() { return &m_text; }
    const char* Get() const { return m_text; }

private:
    char* m_text = nullptr;
};

// The path of a table; copied because GDAL's file-name hook reuses its buffer.
std::string TablePath(const char* table) { return CSVFilename(table); }

// Whether every one of the tables reads whole; the first that does not is reported.
bool TablesReadWhole(std::initializer_list<const char*> tables) {
    for (const char* table : tables)
        if (!GdalMayReadTable(TablePath(table).c_str()))
            return false;
    return true;
}

// Looking up a known record tests both that the table opens and that it has usable content.
bool EPSGTablesReadable() {
    const std::string path = TablePath(kGcsTable);
    return CSVScanFileByName(path.c_str(), kCrsCodeColumn, kProbeCode, CC_Integer) != nullptr;
}

// Integer value of a record's column, or 0 when the column is missing.
int RecordInt(const std::string& path, char** record, const char* column) {
    // A missing column has the index -1, for which CSLGetField returns an empty string, and atoi
    // turns that into 0.
    return std::atoi(CSLGetField(record, CSVGetFileFieldId(path.c_str(), column)));
}

// The ellipsoid code of the geographic system `geogCode` as one table lists it, by scanning
// the table's code column; false when the table does not list the system.
bool EllipsoidOfGeogCS(const char* table, int geogCode, int* ellipsoidCode) {
    // Reads whole columns and pairs them by row number, so both columns must come from the same
    // table. The first row that lists the system decides.
    const YString path(TablePath(table).c_str());
    YArray<YString> codes;
    CSVGetColomn(path, kCrsCodeColumn, codes);
    for (int row = 0; row < codes.GetSize(); ++row) {
        if (std::atoi(codes[row].c_str()) != geogCode)
            continue;
        YArray<YString> ellipsoids;
        // The second column is read only once the system has been found. A row beyond its end
        // gives 0 but still counts as found, so the caller does not go on to the override table.
        CSVGetColomn(path, kEllipsoidCodeColumn, ellipsoids);
        *ellipsoidCode = row < ellipsoids.GetSize() ? std::atoi(ellipsoids[row].c_str()) : 0;
        return true;
    }
    // *ellipsoidCode has not been written in this case.
    return false;
}

// Linear search over the first kProjectionMethodSearchRows rows only; a method listed further down
// is not found. The result points into the static table and is null for an unknown method.
const tabProjection* FindMethodRow(int method) {
    for (int row = 0; row < kvt::kProjectionMethodSearchRows; ++row)
        if (kvt::kProjectionMethods[row].nMethodCode == method)
            return &kvt::kProjectionMethods[row];
    return nullptr;
}

// The parameters of the projected system `pcsCode` in the order of its method's row, zeros
// where the row has none. Lengths stay in metres, as the tables give them: GDAL's projection
// setters take metres whatever linear unit the system is built in.
void TableParameters(int pcsCode, int method,
                     std::array<double, tabProjection::kMaxParams>& params) {
    // Cleared first, so an unknown method or a failed look-up leaves zeros.
    params.fill(0.0);
    int codes[kEPSGProjParameterCount] = {};
    double values[kEPSGProjParameterCount] = {};
    const tabProjection* row = FindMethodRow(method);
    if (!row || !EPSGGetProjParameters(pcsCode, codes, nullptr, values))
        return;
    // Sorts by parameter code, because the table's order need not be that of the row. If the row's
    // second code stands at codes[4], values[4] becomes params[1]. A code that is not found leaves
    // its 0. The row's count must not exceed kMaxParams, the size of `params`.
    for (int i = 0; i < row->nParamCount; ++i) {
        for (int j = 0; j < kEPSGProjParameterCount; ++j) {
            if (codes[j] == row->anParamCodes[i]) {
                params[i] = values[j];
                break;
            }
        }
    }
}

// GDAL names a unit it recognises by its EPSG code on its own; a unit that the tables do not
// know stays without one.
void DropUnitAuthority(OGRSpatialReference& srs) {
    // FindChild gives -1 when there is no such child, and the same value stands for a missing unit
    // node, so one test covers both.
    OGR_SRSNode* unit = srs.GetAttrNode("GEOGCS|UNIT");
    const int authority = unit ? unit->FindChild("AUTHORITY") : -1;
    if (authority >= 0)
        unit->DestroyChild(authority);
}

}  // namespace

// --- Projected-system pieces -----------------------------------------------------------------

int GetKVTPCSInfo(int nCode, int* pnUnitCode, int* pnGeogCode, int* pnEllipsoidCode, int* pnMethod,
                  double* /*padfParams: accepted, not written*/) {
    // A table read only in part may hide the record, or the base system's ellipsoid.
    if (!TablesReadWhole({kPcsTable, kPcsOverrideTable}) ||
        (pnEllipsoidCode && !TablesReadWhole({kGcsTable, kGcsOverrideTable})))
        return 0;
    const std::string key = std::to_string(nCode);
    std::string path;
    char** record = nullptr;
    const char* const tables[] = {kPcsTable, kPcsOverrideTable};
    for (const char* table : tables) {
        path = TablePath(table);
        record = CSVScanFileByName(path.c_str(), kCrsCodeColumn, key.c_str(), CC_Integer);
        if (record)
            break;
    }
    if (!record)
        return 0;

    // The record belongs to GDAL's cache of the table: read it before any other look-up.
    const int unit = RecordInt(path, record, kUnitCodeColumn);
    const int method = RecordInt(path, record, kMethodCodeColumn);
    const int geog = RecordInt(path, record, kBaseGeogCodeColumn);
    if (pnUnitCode)
        *pnUnitCode = unit > 0 ? unit : 0;
    if (pnMethod)
        *pnMethod = method > 0 ? method : 0;
    if (!pnGeogCode)
        return 1;
    *pnGeogCode = geog >= 1 ? geog : 0;
    if (pnEllipsoidCode && !EllipsoidOfGeogCS(kGcsTable, *pnGeogCode, pnEllipsoidCode))
        EllipsoidOfGeogCS(kGcsOverrideTable, *pnGeogCode, pnEllipsoidCode);
    return 1;
}

int Ycc::KVTGetPCSInfo(int nCode, int* pnUnitCode, int* pnGeogCode, int* pnEllipsoidCode,
                       int* pnMethod, double* padfParams) {
    return GetKVTPCSInfo(nCode, pnUnitCode, pnGeogCode, pnEllipsoidCode, pnMethod, padfParams);
}

// --- The current code set --------------------------------------------------------------------

int YSpatialReference::importFromKVT(int nCode, int nUnitCode, int nGeogCode, int nMethod,
                                     double dfParam1, double dfParam2, double dfParam3,
                                     double dfParam4, double dfParam5, double dfParam6,
                                     double dfParam7) {
    OGRSpatialReference::Clear();

    // Whether the code is geographic is told by the geographic tables: they must read whole.
    if (!TablesReadWhole({kGcsOverrideTable, kGcsTable}))
        return OGRERR_FAILURE;
    if (!EPSGTablesReadable()) {
        CPLError(CE_Failure, CPLE_OpenFailed,
                 "Unable to open EPSG support file %s.\n"
                 "Try setting the GDAL_DATA environment variable to point to the\n"
                 "directory containing EPSG csv files.",
                 TablePath(kGcsTable).c_str());
        return OGRERR_FAILURE;
    }

    int result;
    if (EPSGGetGeogCSInfo(nCode, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr))
        result = SetGeogCSFromKVT(nCode, nUnitCode);
    else
        result = SetProjCSFromKVT(nCode, nUnitCode, nGeogCode, nMethod, dfParam1, dfParam2,
                                  dfParam3, dfParam4, dfParam5, dfParam6, dfParam7);
    return result == OGRERR_NONE ? FixupOrdering() : result;
}

int YSpatialReference::SetGeogCSFromKVT(int nCode, int nUnitCode) {
    GdalText name, datumName, meridianName, ellipsoidName, unitName;
    int datum = 0, meridian = 0, ellipsoid = 0, unit = 0;
    double meridianLongitude = 0.0, semiMajor = 0.0, invFlattening = 0.0;

    // The meridian code comes from the first call, so the order of the two look-ups matters; ||
    // stops before the second when the first fails.
    if (!EPSGGetGeogCSInfo(nCode, name.Slot(), &datum, datumName.Slot(), &meridian, &ellipsoid,
                           &unit, nullptr) ||
        !EPSGGetPrimeMeridian(meridian, meridianName.Slot(), &meridianLongitude))
        return OGRERR_UNSUPPORTED_SRS;
    // Passed by slot because the name is changed in place.
    NormalizeEPSGDatumName(datumName.Slot());
    if (!EPSGGetEllipsoid(ellipsoid, ellipsoidName.Slot(), &semiMajor, &invFlattening))
        return OGRERR_UNSUPPORTED_SRS;

    // A unit code from the caller replaces the table's; 0 means to keep the latter.
    if (nUnitCode != 0)
        unit = nUnitCode;
    double inDegrees = 1.0;
    // An unknown angular unit is no error: the system is built in degrees, and `unit` becomes -1
    // so that no EPSG code is claimed for it.
    if (!EPSGGetAngleUnit(unit, unitName.Slot(), &inDegrees)) {
        // The slot may already hold a name, which has to be freed before it is overwritten.
        CPLFree(*unitName.Slot());
        *unitName.Slot() = CPLStrdup("degree");
        inDegrees = 1.0;
        unit = kUnknownUnit;
    }
    // inDegrees is the size of the unit in degrees: a grad, being 0.9 degree, gives 0.9 times the
    // constant.
    const double unitInRadians =
        inDegrees == 1.0 ? constants::kDegreeWktKept : constants::kDegreeWktKept * inDegrees;

    OGRSpatialReference::SetGeogCS(name.Get(), datumName.Get(), ellipsoidName.Get(), semiMajor,
                                   invFlattening, meridianName.Get(), meridianLongitude,
                                   unitName.Get(), unitInRadians);

    // The shift to WGS 84 is optional; without one in the tables the datum simply gets no TOWGS84
    // node.
    double shift[kEPSGTOWGS84Count];
    if (EPSGGetTOWGS84(nCode, shift)) {
        if (OGR_SRSNode* datumNode = OGRSpatialReference::GetAttrNode("DATUM")) {
            auto* towgs84 = new OGR_SRSNode("TOWGS84");
            for (double value : shift) {
                // CPLsnprintf writes a decimal point whatever the locale, as WKT demands. %g keeps
                // six significant digits, so 1234.5678 becomes 1234.57.
                char text[64];
                CPLsnprintf(text, sizeof(text), "%g", value);
                towgs84->AddChild(new OGR_SRSNode(text));
            }
            // AddChild takes ownership of the node, as it does for the values above, so nothing is
            // deleted here.
            datumNode->AddChild(towgs84);
        }
    }

    // The codes can be attached only now, because SetGeogCS creates the nodes that carry them.
    OGRSpatialReference::SetAuthority("GEOGCS", "EPSG", nCode);
    OGRSpatialReference::SetAuthority("DATUM", "EPSG", datum);
    OGRSpatialReference::SetAuthority("SPHEROID", "EPSG", ellipsoid);
    OGRSpatialReference::SetAuthority("PRIMEM", "EPSG", meridian);
    if (unit > 0)
        OGRSpatialReference::SetAuthority("GEOGCS|UNIT", "EPSG", unit);
    else
        DropUnitAuthority(*this);
    return OGRERR_NONE;
}

// Builds the tree from the outside in: the PROJCS node, its geographic system, the linear unit,
// the projection and finally the codes. A failure part-way returns at once and leaves what has
// been built so far.
int YSpatialReference::SetProjCSFromKVT(int nCode, int nUnitCode, int nGeogCode, int nMethod,
                                        double dfParam1, double dfParam2, double dfParam3,
                                        double dfParam4, double dfParam5, double dfParam6,
                                        double dfParam7) {
    // Code 0 stands for a system defined by the caller: it is called "unnamed", skips the table
    // checks and gets no EPSG code. Any other code must be listed.
    GdalText tableName;
    if (nCode != 0 &&
        !EPSGGetProjCSInfo(nCode, tableName.Slot(), nullptr, nullptr, nullptr, nullptr, nullptr))
        return OGRERR_UNSUPPORTED_SRS;
    OGRSpatialReference::SetNode("PROJCS", nCode != 0 ? tableName.Get() : kUnnamed);

    // Uses the geographic system passed by the caller, not the one that the tables give for nCode.
    const OGRErr geog = SetGeogCSFromEPSG(this, nGeogCode);
    if (geog != OGRERR_NONE)
        return geog;

    GdalText unitName;
    double unitInMetres = 1.0;
    // An unknown length unit is an error here, unlike an unknown angular unit in SetGeogCSFromKVT,
    // which falls back to degrees.
    if (!EPSGGetLengthUnit(nUnitCode, unitName.Slot(), &unitInMetres))
        return OGRERR_UNSUPPORTED_SRS;
    OGRSpatialReference::SetLinearUnits(unitName.Get(), unitInMetres);
    OGRSpatialReference::SetAuthority("PROJCS|UNIT", "EPSG", nUnitCode);

    if (nCode != 0) {
        // Only checks that the tables have parameters for the code; the codes read are dropped and
        // the projection is built from the caller's values.
        int codes[kEPSGProjParameterCount];
        if (!EPSGGetProjParameters(nCode, codes, nullptr, nullptr))
            return OGRERR_UNSUPPORTED_SRS;
    }

    using namespace kvt::method;
    // What a position means depends on the method. Each case below puts the values into the order
    // of GDAL's setter, and for methods that are also exported the positions must agree with
    // EntriesOf in KVTExport.cpp.
    const double p1 = dfParam1, p2 = dfParam2, p3 = dfParam3, p4 = dfParam4, p5 = dfParam5,
                 p6 = dfParam6, p7 = dfParam7;
    switch (nMethod) {
    case kLambertConic1SP:
    case kLambertNearConformal:
        SetLCC1SP(p1, p2, p3, p4, p5);
        break;
    case kLambertConic2SP:
        SetLCC(p3, p4, p1, p2, p5, p6);
        // GDAL takes the standard parallels first, while here they are third and fourth: origin 40
        // and -96 with parallels 33 and 45 arrives as 40, -96, 33, 45 and is passed as 33, 45, 40,
        // -96.
        break;
    case kLambertConic2SPBelgium:
        SetLCCB(p3, p4, p1, p2, p5, p6);
        break;
    case kMercator1SP:
    case kMercator2SP:  // built with one standard parallel
        SetMercator(p1, p2, p3, p4, p5);
        break;
    case kCassiniSoldner:
        SetCS(p1, p2, p3, p4);
        break;
    case kTransverseMercator:
        SetTM(p1, p2, p3, p4, p5);
        break;
    case kTransverseMercatorSouth:
        SetTMSO(p1, p2, p3, p4, p5);
        break;
    case kObliqueStereographic:
        SetOS(p1, p2, p3, p4, p5);
        break;
    case kPolarStereographicA:
        SetPS(p1, p2, p3, p4, p5);
        break;
    case kNewZealandMapGrid:
        SetNZMG(p1, p2, p3, p4);
        break;
    case kHotineObliqueMercator:  // easting and northing come first
        SetHOM(p3, p4, p5, p6, p7, p1, p2);
        break;
    case kLabordeObliqueMercator:  // built as Hotine, then renamed
        SetHOM(p3, p4, p5, p6, p7, p1, p2);
        // The first child of the PROJECTION node holds the projection's name; the parameters set
        // by SetHOM stay as they are.
        if (OGR_SRSNode* projection = OGRSpatialReference::GetAttrNode("PROJECTION"))
            if (projection->GetChildCount() > 0)
                projection->GetChild(0)->SetValue(kLabordeProjection);
        break;
    case kSwissObliqueCylindrical:
        SetSOC(p3, p4, p1, p2);
        break;
    case kObliqueMercator:
        // Here the centre comes first and easting and northing last, which is GDAL's own order, so
        // nothing is rearranged.
        SetHOM(p1, p2, p3, p4, p5, p6, p7);
        break;
    case kTunisiaMiningGrid:
        SetTMG(p1, p2, p3, p4);
        break;
    case kPolyconic:
        SetPolyconic(p1, p2, p3, p4);
        break;
    case kKrovak:
        // Easting and northing are fourth and fifth, but GDAL wants them after the pseudo standard
        // parallel and the scale.
        SetKrovak(p1, p2, p3, p6, p7, p4, p5);
        break;
    case kLambertAzimuthalEqualArea:
        SetLAEA(p1, p2, p3, p4);
        break;
    case kLambertAzimuthalEqualAreaSpherical:  // easting and northing come first
        SetLAEA(p3, p4, p1, p2);
        break;
    case kAlbersEqualArea:
        SetACEA(p3, p4, p1, p2, p5, p6);
        break;
    case kEquirectangular:
        SetEquirectangular(p1, p2, 0.0, 0.0);
        break;
    case kPolarStereographicB:  // the standard parallel has scale 1
        SetPS(p3, p4, 1.0, p1, p2);
        break;
    // The name, geographic system and unit are already in the tree at this point, so the caller
    // must go by the result and not by whether the definition is empty.
    default:
        CPLDebug("EPSG", "No WKT support for projection method %d.", nMethod);
        return OGRERR_UNSUPPORTED_SRS;
    }

    // GDAL rebuilds the coordinate system of some projections (south-oriented and polar ones)
    // and drops the unit's code on the way.
    if (OGRSpatialReference::GetAuthorityCode("PROJCS|UNIT") == nullptr)
        OGRSpatialReference::SetAuthority("PROJCS|UNIT", "EPSG", nUnitCode);
    if (nCode != 0)
        OGRSpatialReference::SetAuthority("PROJCS", "EPSG", nCode);
    return OGRERR_NONE;
}

// --- The old code set ------------------------------------------------------------------------

int YSpatialReference::importFromOldKVT(int nProjection, int nDatum, int nZone, int nHemisphere,
                                        int nUnitCode) {
    // Both values succeed with an empty definition; afterwards only m_nCoordType tells them apart.
    if (nProjection == kvt::kProjNotGeoreferenced || nProjection == kKVTProjectionUnknown) {
        // GDAL rebuilds a removed tree from its own copy of the definition, so both go.
        OGRSpatialReference::Clear();
        m_nCoordType = nProjection == kvt::kProjNotGeoreferenced ? kCoordTypeNotGeoreferenced
                                                                 : kCoordTypeUnknown;
        return OGRERR_NONE;
    }

    int result;
    if (nProjection == kvt::kProjGeographicWGS84 || nProjection == kvt::kProjUTM) {
        // For these two projections the datum alone selects the geographic system, and a datum
        // without an EPSG code, given as 0, is refused.
        const int geogCode = Ycc::KVTDatumToEpsg(nDatum);
        if (geogCode == 0)
            return OGRERR_UNSUPPORTED_SRS;
        if (nProjection == kvt::kProjGeographicWGS84) {
            m_nCoordType = kCoordTypeGeoreferenced;
            // The zero unit code makes SetGeogCSFromKVT keep the table's unit; nUnitCode plays no
            // part for geographic systems or UTM.
            result = importFromKVT(geogCode, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        } else {
            result = importFromKVT(geogCode, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
            // SetUTM adds the projection on top of the geographic system, so it has to follow the
            // import, which clears the tree.
            OGRSpatialReference::SetUTM(nZone, nHemisphere);
            m_nCoordType = kCoordTypeGeoreferenced;
        }
    } else {
        const int pcsCode = Ycc::KVTProjToEpsg(nProjection, nZone, nHemisphere);
        int method = 0;
        std::array<double, tabProjection::kMaxParams> params{};
        const int geogCode = Ycc::KVTDatumToEpsg(nDatum);
        // GetKVTPCSInfo supplies the method but leaves `params` alone; TableParameters fills them
        // afterwards, once the method is known.
        if (!GetKVTPCSInfo(pcsCode, nullptr, nullptr, nullptr, &method, params.data()) ||
            geogCode == 0) {
            m_nCoordType = kCoordTypeUnknown;
            result = OGRERR_UNSUPPORTED_SRS;
        } else {
            TableParameters(pcsCode, method, params);
            m_nCoordType = kCoordTypeGeoreferenced;
            // The geographic system follows from nDatum rather than from the projected system's
            // record, so a projection can be combined with another datum.
            result = importFromKVT(pcsCode, nUnitCode, geogCode, method, params[0], params[1],
                                   params[2], params[3], params[4], params[5], params[6]);
        }
    }

    // The type is set to georeferenced before the outcome of the import is known; this takes it
    // back when the import has left an empty definition.
    if (OGRSpatialReference::GetRoot() == nullptr)
        m_nCoordType = kCoordTypeUnknown;
    return result;
}

}  // namespace CCPlugIns
