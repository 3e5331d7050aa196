#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/epsg-tables/CsvTableWriter.h"
#include "tools/epsg-tables/ProjDatabase.h"

namespace epsgtables {

// Codes from this value upwards belong to the user's own projected systems; EPSG records in
// that range are left out of the tables so the first user record gets this code.
constexpr int kFirstUserCode = 60000;

// The header lines of the resource folder's tables, in column order.
const std::vector<std::string>& GcsHeader();
const std::vector<std::string>& GcsOverrideHeader();
const std::vector<std::string>& PcsHeader();
const std::vector<std::string>& PcsOverrideHeader();
const std::vector<std::string>& UnitOfMeasureHeader();
const std::vector<std::string>& EllipsoidHeader();
const std::vector<std::string>& PrimeMeridianHeader();
const std::vector<std::string>& CoordinateAxisHeader();

// Builds the rows of the EPSG tables from proj.db. Each Write* call emits every data row of one
// table, ordered by code; the header is the writer's.
class EpsgTableBuilder {
public:
    explicit EpsgTableBuilder(const ProjDatabase& db) : m_db(db) {}

    bool WriteGcs(CsvTableWriter& out);
    bool WritePcs(CsvTableWriter& out);
    bool WriteUnitsOfMeasure(CsvTableWriter& out);
    bool WriteEllipsoids(CsvTableWriter& out);
    bool WritePrimeMeridians(CsvTableWriter& out);
    bool WriteCoordinateAxes(CsvTableWriter& out);

private:
    // The chosen datum shift of one geographic system to WGS 84, already formatted.
    struct DatumShift {
        std::string method;
        std::vector<std::string> values;  // DX, DY, DZ (m), RX, RY, RZ (arc-seconds), DS (ppm)
    };
    std::map<std::string, DatumShift> LoadShiftsToWgs84();
    std::string GreenwichDatum(const std::string& datumCode, const std::string& datumName,
                               const std::string& meridianCode, const std::string& meridianName,
                               const std::string& ellipsoidCode);

    const ProjDatabase& m_db;
};

}  // namespace epsgtables
