#include "driver/sref/EpsgBeyondProj.h"

#include <cstdlib>
#include <string>

#include <cpl_conv.h>
#include <cpl_csv.h>
#include <cpl_error.h>

#include "driver/Ycc.h"
#include "driver/tables/EpsgTableNames.h"
#include "driver/tables/YCsvAccess.h"
#include "driver/epsg/Yogr_fromepsg.h"
#include "driver/tables/KVTTables.h"
#include "driver/sref/YSpatialReference.h"
#include "driver/sref/YThreadOption.h"

namespace CCPlugIns {

namespace {

using epsg::kGcsTable;
using epsg::kGcsOverrideTable;
using epsg::kPcsTable;
using epsg::kPcsOverrideTable;
using epsg::kBaseGeogCodeColumn;
using epsg::kCrsCodeColumn;
using epsg::kMethodCodeColumn;
using epsg::kUnitCodeColumn;

// The kind of system a table holds.
enum class SystemKind { kGeographic, kProjected };

// A table of the resource folder that may define the code.
struct CodeTable {
    const char* name;
    SystemKind kind;
};

const CodeTable kOverrideTables[] = {
    {kGcsOverrideTable, SystemKind::kGeographic},
    {kPcsOverrideTable, SystemKind::kProjected},
};
const CodeTable kMainTables[] = {
    {kGcsTable, SystemKind::kGeographic},
    {kPcsTable, SystemKind::kProjected},
};

// One field of the table's record keyed by code; "" when there is none, or when GDAL may not
// read the table.
std::string FieldOf(const char* table, int code, const char* column) {
    const std::string path = CSVFilename(table);
    if (!GdalMayReadTable(path.c_str()))
        return std::string();
    const std::string key = std::to_string(code);
    return CSVGetField(path.c_str(), kCrsCodeColumn, key.c_str(), CC_Integer, column);
}

// Whether the table defines code; false with `readable` cleared when GDAL may not read it.
bool TableDefines(const char* table, int code, bool& readable) {
    const std::string path = CSVFilename(table);
    if (!GdalMayReadTable(path.c_str())) {
        readable = false;
        return false;
    }
    const std::string key = std::to_string(code);
    return CSVScanFileByName(path.c_str(), kCrsCodeColumn, key.c_str(), CC_Integer) != nullptr;
}

// The first of the tables that defines code, or null. Null with `readable` cleared when a
// table searched cannot be read whole: its unread part may define the code.
template <size_t N>
const CodeTable* FirstDefining(const CodeTable (&tables)[N], int code, bool& readable) {
    for (const CodeTable& table : tables) {
        if (TableDefines(table.name, code, readable))
            return &table;
        if (!readable)
            return nullptr;
    }
    return nullptr;
}

// The record's parameter values arranged in the order of the method's tabProjection row;
// positions the row does not name, or that the record lacks, are 0.
void ArrangeForMethod(int method, const int* codes, const double* values,
                      double (&arranged)[tabProjection::kMaxParams]) {
    for (double& value : arranged)
        value = 0.0;
    const tabProjection* methods = Ycc::GetProjectionTable();
    for (int row = 0; row < kvt::kProjectionMethodSearchRows; ++row) {
        if (methods[row].nMethodCode != method)
            continue;
        for (int i = 0; i < methods[row].nParamCount; ++i)
            for (int j = 0; j < kEPSGProjParameterCount; ++j)
                if (codes[j] == methods[row].anParamCodes[i]) {
                    arranged[i] = values[j];
                    break;
                }
        return;
    }
}

OGRErr BuildGeographic(YSpatialReference& srs, int code) {
    srs.Clear();
    return SetGeogCSFromEPSG(&srs, code);
}

// A projected system from the record `table` holds for code: its own linear unit, base
// geographic system and method, and its parameters.
OGRErr BuildProjected(YSpatialReference& srs, const char* table, int code) {
    const int unit = std::atoi(FieldOf(table, code, kUnitCodeColumn).c_str());
    const int geogCode = std::atoi(FieldOf(table, code, kBaseGeogCodeColumn).c_str());
    int method = std::atoi(FieldOf(table, code, kMethodCodeColumn).c_str());

    int parameterCodes[kEPSGProjParameterCount] = {};
    double values[kEPSGProjParameterCount] = {};
    EPSGGetProjParameters(code, parameterCodes, nullptr, values);
    double p[tabProjection::kMaxParams];
    ArrangeForMethod(method, parameterCodes, values, p);

    srs.Clear();
    const OGRErr built = srs.SetProjCSFromKVT(code, unit, geogCode, method, p[0], p[1], p[2], p[3],
                                              p[4], p[5], p[6]);
    if (built != OGRERR_NONE)
        return built;
    return srs.FixupOrdering();
}

OGRErr BuildFromTable(YSpatialReference& srs, const CodeTable& table, int code) {
    return table.kind == SystemKind::kGeographic ? BuildGeographic(srs, code)
                                                 : BuildProjected(srs, table.name, code);
}

// GDAL's import of the code asked for, with its error report held back: it is passed on only
// when the tables do not know the code either. A code that GDAL replaces by its successor is
// imported once more with the replacement turned off for this thread.
class GdalImport {
public:
    GdalImport(YSpatialReference& srs, int code, EPSGImporter importer) {
        CPLErrorReset();
        CPLPushErrorHandler(CPLQuietErrorHandler);
        OGRSpatialReference& gdal = srs;
        m_result = Import(gdal, code, importer);
        if (m_result == OGRERR_NONE && ReplacedBySuccessor(gdal, code)) {
            const YThreadOption keepCode(kUseNonDeprecatedOption, "NO");
            m_result = Import(gdal, code, importer);
        }
        CPLPopErrorHandler();
        m_errorClass = CPLGetLastErrorType();
        m_errorNumber = CPLGetLastErrorNo();
        m_message = CPLGetLastErrorMsg();
        CPLErrorReset();
    }

    OGRErr Result() const { return m_result; }

    // Reports GDAL's held-back error, if it raised one.
    void ReportError() const {
        if (m_errorClass != CE_None)
            CPLError(m_errorClass, m_errorNumber, "%s", m_message.c_str());
    }

private:
    static OGRErr Import(OGRSpatialReference& gdal, int code, EPSGImporter importer) {
        return importer == EPSGImporter::kEPSGA ? gdal.importFromEPSGA(code)
                                                : gdal.importFromEPSG(code);
    }

    // GDAL replaces a deprecated code by its successor unless told otherwise; the definition
    // then carries the successor's code.
    static bool ReplacedBySuccessor(const OGRSpatialReference& gdal, int code) {
        const char* authority = gdal.GetAuthorityCode(nullptr);
        return authority != nullptr && std::atoi(authority) != code;
    }

    OGRErr m_result = OGRERR_NONE;
    CPLErr m_errorClass = CE_None;
    CPLErrorNum m_errorNumber = CPLE_None;
    std::string m_message;
};

}  // namespace

OGRErr ImportEPSGCode(YSpatialReference& srs, int code, EPSGImporter importer) {
    // An override table that cannot be read whole may redefine the code: nothing is imported.
    bool readable = true;
    if (const CodeTable* table = FirstDefining(kOverrideTables, code, readable))
        return BuildFromTable(srs, *table, code);
    if (!readable)
        return OGRERR_UNSUPPORTED_SRS;

    const GdalImport gdal(srs, code, importer);
    if (gdal.Result() == OGRERR_NONE)
        return OGRERR_NONE;

    if (const CodeTable* table = FirstDefining(kMainTables, code, readable))
        return BuildFromTable(srs, *table, code);

    // The table's report, raised last, tells why the code was not found.
    if (readable)
        gdal.ReportError();
    return gdal.Result();
}

int YSpatialReference::importFromEPSGA(int code) {
    const int result = ImportEPSGCode(*this, code, EPSGImporter::kEPSGA);
    if (result != OGRERR_NONE)
        SetCoordType(kCoordTypeNotSet);
    else
        SetCoordType(GetRoot() != nullptr ? kCoordTypeGeoreferenced : kCoordTypeUnknown);
    return result;
}

}  // namespace CCPlugIns
