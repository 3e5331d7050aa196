/*
 * Reads EPSG definitions from the database m_db and writes them as rows of CSV tables. The header
 * functions give the column names, and the Write methods push values in that same order, so a
 * column must be changed in both places. WriteGcs needs the most preparation: it first gets the
 * chosen datum shifts from LoadShiftsToWgs84 and asks GreenwichDatum about each row's datum. A
 * Write method returns false when its main query is not valid; errors while writing stay in the
 * CsvTableWriter until its Commit.
 */
#include "tools/epsg-tables/EpsgTableBuilder.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace epsgtables {

namespace {

const char* const kEnsembleSuffix = " ensemble";
// Unit and meridian codes are kept as text because they are compared with text read from query
// columns.
const char* const kGreenwichCode = "8901";
const char* const kMetreCode = "9001";
const char* const kArcSecondCode = "9104";
const char* const kPartsPerMillionCode = "9202";
constexpr double kPartsPerMillion = 1e-6;
constexpr double kDegreesToRadians = 3.14159265358979323846 / 180.0;
// Number of parameter triples (code, value, unit) in a projected system's row. PcsHeader, the SQL
// built in WritePcs and its row loop all count up to this, which keeps names and values aligned.
constexpr int kParameterCount = 7;

// Turns "World Geodetic System 1984 ensemble" into "World Geodetic System 1984". The space belongs
// to the suffix, so no trailing blank remains, and a name that is nothing but the suffix is left
// alone.
std::string StripEnsembleWord(std::string name) {
    const std::string suffix = kEnsembleSuffix;
    if (name.size() > suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        name.erase(name.size() - suffix.size());
    return name;
}

// A REAL column formatted as a number, or empty for NULL.
std::string NumberOrEmpty(const Query& q, int column) {
    // Testing for NULL first keeps a missing value distinct from a real zero in the table.
    return q.IsNull(column) ? std::string() : FormatNumber(q.Real(column));
}

// The area on the unit sphere of a latitude/longitude box; a box whose west edge is east of its
// east edge crosses the antimeridian.
double SphericalArea(double south, double north, double west, double east) {
    double width = east - west;
    // A box from 170 to -170 gives -340, which becomes the true width of 20 degrees.
    if (width < 0)
        width += 360.0;
    // The result is in steradians: the whole globe gives 2 pi times 2, about 12.57. The earth's
    // radius is left out because areas are only compared with one another.
    return width * kDegreesToRadians *
           (std::sin(north * kDegreesToRadians) - std::sin(south * kDegreesToRadians));
}

// A value converted from a unit of the given size to a target unit of the given size; a value
// already in the target unit is passed through untouched, so it keeps its exact digits.
std::string Converted(const Query& q, int valueColumn, int unitColumn, int factorColumn,
                      const char* targetCode, double targetFactor) {
    // A missing value still yields an empty string, so the caller's list keeps its length and
    // later values stay in their columns.
    if (q.IsNull(valueColumn))
        return std::string();
    const double value = q.Real(valueColumn);
    // Multiplying and dividing by the same factor could change the last digit, so a value already
    // in the target unit skips the arithmetic.
    if (q.Text(unitColumn) == targetCode || q.IsNull(factorColumn))
        return FormatNumber(value);
    // Both factors are sizes in the same base unit. For example, a rotation of 1 in a unit of
    // 0.000001 radian, with an arc-second of about 0.00000484814 radian, becomes about 0.206.
    return FormatNumber(value * q.Real(factorColumn) / targetFactor);
}

}  // namespace

const std::vector<std::string>& GcsHeader() {
    // Nineteen columns: WriteGcs fills the first eleven from its query, and the last eight hold
    // the shift method and its seven values. The list is built on the first call and the returned
    // reference stays valid afterwards.
    static const std::vector<std::string> header = {"COORD_REF_SYS_CODE",
                                                    "COORD_REF_SYS_NAME",
                                                    "DATUM_CODE",
                                                    "DATUM_NAME",
                                                    "GREENWICH_DATUM",
                                                    "UOM_CODE",
                                                    "ELLIPSOID_CODE",
                                                    "PRIME_MERIDIAN_CODE",
                                                    "SHOW_CRS",
                                                    "DEPRECATED",
                                                    "COORD_SYS_CODE",
                                                    "COORD_OP_METHOD_CODE",
                                                    "DX",
                                                    "DY",
                                                    "DZ",
                                                    "RX",
                                                    "RY",
                                                    "RZ",
                                                    "DS"};
    return header;
}

const std::vector<std::string>& GcsOverrideHeader() {
    static const std::vector<std::string> header = [] {
        std::vector<std::string> h = GcsHeader();
        // Erased by zero-based position, so adding or removing a column before this one in
        // GcsHeader means changing the index too.
        h.erase(h.begin() + 10);  // no COORD_SYS_CODE
        return h;
    }();
    return header;
}

const std::vector<std::string>& PcsHeader() {
    static const std::vector<std::string> header = [] {
        std::vector<std::string> h = {
            "COORD_REF_SYS_CODE", "COORD_REF_SYS_NAME",   "UOM_CODE", "SOURCE_GEOGCRS_CODE",
            "COORD_OP_CODE",      "COORD_OP_METHOD_CODE", "SHOW_CRS", "DEPRECATED",
            "COORD_SYS_CODE"};
        // Nine fixed columns followed by seven triples make thirty columns, numbered from 1 in the
        // names.
        for (int i = 1; i <= kParameterCount; ++i) {
            const std::string n = std::to_string(i);
            h.push_back("PARAMETER_CODE_" + n);
            h.push_back("PARAMETER_VALUE_" + n);
            h.push_back("PARAMETER_UOM_" + n);
        }
        return h;
    }();
    return header;
}

const std::vector<std::string>& PcsOverrideHeader() {
    static const std::vector<std::string> header = [] {
        std::vector<std::string> h = PcsHeader();
        // Position 8 is the last fixed column, just before PARAMETER_CODE_1; it has to follow any
        // change to the fixed part of PcsHeader.
        h.erase(h.begin() + 8);  // no COORD_SYS_CODE
        return h;
    }();
    return header;
}

const std::vector<std::string>& UnitOfMeasureHeader() {
    static const std::vector<std::string> header = {
        "UOM_CODE", "UNIT_OF_MEAS_NAME", "UNIT_OF_MEAS_TYPE", "TARGET_UOM_CODE",
        "FACTOR_B", "FACTOR_C",          "DEPRECATED"};
    return header;
}

const std::vector<std::string>& EllipsoidHeader() {
    static const std::vector<std::string> header = {
        "ELLIPSOID_CODE", "ELLIPSOID_NAME",  "SEMI_MAJOR_AXIS", "UOM_CODE",
        "INV_FLATTENING", "SEMI_MINOR_AXIS", "DEPRECATED"};
    return header;
}

const std::vector<std::string>& PrimeMeridianHeader() {
    static const std::vector<std::string> header = {"PRIME_MERIDIAN_CODE", "PRIME_MERIDIAN_NAME",
                                                    "GREENWICH_LONGITUDE", "UOM_CODE",
                                                    "DEPRECATED"};
    return header;
}

const std::vector<std::string>& CoordinateAxisHeader() {
    static const std::vector<std::string> header = {"COORD_SYS_CODE",
                                                    "COORD_AXIS_NAME_CODE",
                                                    "COORD_AXIS_ORIENTATION",
                                                    "COORD_AXIS_ABBREVIATION",
                                                    "UOM_CODE",
                                                    "COORD_AXIS_ORDER"};
    return header;
}

// For every EPSG geographic system with a usable Helmert transformation to WGS 84 (EPSG 4326):
// the non-deprecated one (position vector, coordinate frame or geocentric translations) with
// the largest area of use, then the best accuracy, then the lowest code.
std::map<std::string, EpsgTableBuilder::DatumShift> EpsgTableBuilder::LoadShiftsToWgs84() {
    // The three ranking keys travel with the shift while candidates are compared and are dropped
    // once the winners are known.
    struct Candidate {
        double area;
        double accuracy;
        long code;
        DatumShift shift;
    };
    // Keyed by the code of the source system, holding the best candidate seen so far.
    std::map<std::string, Candidate> best;

    Query arcSecond(m_db,
                    "SELECT conv_factor FROM unit_of_measure "
                    "WHERE auth_name = 'EPSG' AND code = 9104");
    // Without the database row the factor is computed as pi / 180 / 3600, about 0.00000484814
    // radian.
    const double arcSecondFactor =
        arcSecond.Next() ? arcSecond.Real(0) : kDegreesToRadians / 3600.0;

    // The loop reads columns by position, so the select list and the indexes below must change
    // together. The joins to usage and extent drop transformations with no known area, and one
    // with several usages comes back once for each, competing with each extent separately. The
    // unit joins are LEFT JOINs because a translation-only transformation may have no rotation or
    // scale unit and must still be kept.
    Query q(m_db,
            "SELECT h.code, h.source_crs_code, h.method_code, h.accuracy, "
            "       h.tx, h.ty, h.tz, h.translation_uom_code, tu.conv_factor, "
            "       h.rx, h.ry, h.rz, h.rotation_uom_code, ru.conv_factor, "
            "       h.scale_difference, h.scale_difference_uom_code, su.conv_factor, "
            "       e.south_lat, e.north_lat, e.west_lon, e.east_lon "
            "FROM helmert_transformation_table h "
            "JOIN usage u ON u.object_table_name = 'helmert_transformation' "
            "     AND u.object_auth_name = h.auth_name AND u.object_code = h.code "
            "JOIN extent e ON e.auth_name = u.extent_auth_name AND e.code = u.extent_code "
            "LEFT JOIN unit_of_measure tu ON tu.auth_name = h.translation_uom_auth_name "
            "     AND tu.code = h.translation_uom_code "
            "LEFT JOIN unit_of_measure ru ON ru.auth_name = h.rotation_uom_auth_name "
            "     AND ru.code = h.rotation_uom_code "
            "LEFT JOIN unit_of_measure su ON su.auth_name = h.scale_difference_uom_auth_name "
            "     AND su.code = h.scale_difference_uom_code "
            "WHERE h.auth_name = 'EPSG' AND h.deprecated = 0 "
            "  AND h.method_auth_name = 'EPSG' AND h.method_code IN (9603, 9606, 9607) "
            "  AND h.source_crs_auth_name = 'EPSG' "
            "  AND h.target_crs_auth_name = 'EPSG' AND h.target_crs_code = 4326 "
            "  AND e.south_lat IS NOT NULL AND e.north_lat IS NOT NULL "
            "  AND e.west_lon IS NOT NULL AND e.east_lon IS NOT NULL");
    while (q.Next()) {
        Candidate c;
        c.code = std::atol(q.Text(0).c_str());
        // Infinity ranks an unknown accuracy behind any stated one. Two unknown accuracies compare
        // equal, so the lower code then decides.
        c.accuracy = q.IsNull(3) ? std::numeric_limits<double>::infinity() : q.Real(3);
        c.area = SphericalArea(q.Real(17), q.Real(18), q.Real(19), q.Real(20));
        // The method code has to stay with the values: position vector (9606) and coordinate frame
        // (9607) use opposite rotation signs, and the signs are not unified here.
        c.shift.method = q.Text(2);
        // Values are appended in the order DX, DY, DZ, RX, RY, RZ, DS, which is the order of the
        // last seven columns in GcsHeader.
        for (int i = 4; i <= 6; ++i)
            c.shift.values.push_back(Converted(q, i, 7, 8, kMetreCode, 1.0));
        for (int i = 9; i <= 11; ++i)
            c.shift.values.push_back(Converted(q, i, 12, 13, kArcSecondCode, arcSecondFactor));
        // A scale difference of 25 in a unit of 0.000000001 is stored as about 0.025 parts per
        // million.
        c.shift.values.push_back(Converted(q, 14, 15, 16, kPartsPerMillionCode, kPartsPerMillion));

        const std::string source = q.Text(1);
        auto it = best.find(source);
        // The query has no ORDER BY, so this comparison must settle ties by itself to give the
        // same winner on every run. With equal areas, accuracy 2 beats accuracy 5; if both are 5,
        // code 1133 beats 1134. Exact comparison of areas works because equal extents go through
        // identical arithmetic.
        const bool better = it == best.end() || c.area > it->second.area ||
                            (c.area == it->second.area &&
                             (c.accuracy < it->second.accuracy ||
                              (c.accuracy == it->second.accuracy && c.code < it->second.code)));
        if (better)
            best[source] = c;
    }

    std::map<std::string, DatumShift> shifts;
    for (auto& entry : best)
        shifts[entry.first] = entry.second.shift;
    return shifts;
}

// The Greenwich-based datum that a datum on another prime meridian is a variant of, found by
// name ("X (Paris)" -> "X") and ellipsoid; a Greenwich datum is its own.
std::string EpsgTableBuilder::GreenwichDatum(const std::string& datumCode,
                                             const std::string& datumName,
                                             const std::string& meridianCode,
                                             const std::string& meridianName,
                                             const std::string& ellipsoidCode) {
    // The name is not examined here, so a Greenwich datum with a bracketed ending in its name
    // still maps to itself.
    if (meridianCode == kGreenwichCode)
        return datumCode;
    const std::string suffix = " (" + meridianName + ")";
    // The length test must come first: it keeps the unsigned subtraction from wrapping around on a
    // short name, and it also rejects a name with nothing before the suffix.
    if (datumName.size() <= suffix.size() ||
        datumName.compare(datumName.size() - suffix.size(), suffix.size(), suffix) != 0)
        return std::string();
    // Requiring the same ellipsoid stops a datum that merely shares the name from matching. Among
    // several matches a non-deprecated one comes first, then the lowest code; the cast compares
    // codes as numbers, since as text "10000" would sort before "9999".
    Query q(m_db,
            "SELECT code FROM geodetic_datum WHERE auth_name = 'EPSG' AND name = ?1 "
            "AND prime_meridian_code = 8901 AND ellipsoid_code = ?2 "
            "ORDER BY deprecated, CAST(code AS INTEGER) LIMIT 1");
    q.Bind(1, datumName.substr(0, datumName.size() - suffix.size()));
    q.Bind(2, ellipsoidCode);
    // An empty result leaves GREENWICH_DATUM blank, meaning that no counterpart was found.
    return q.Next() ? q.Text(0) : std::string();
}

bool EpsgTableBuilder::WriteGcs(CsvTableWriter& out) {
    // Loaded once before the loop, so each row needs only a map lookup for its shift.
    const std::map<std::string, DatumShift> shifts = LoadShiftsToWgs84();
    // The subquery takes the unit of the first axis as the unit of the whole system. The inner
    // joins leave out a system whose datum or prime meridian has no row.
    Query q(m_db,
            "SELECT g.code, g.name, g.datum_code, d.name, d.prime_meridian_code, pm.name, "
            "       d.ellipsoid_code, g.coordinate_system_code, g.deprecated, "
            "       (SELECT a.uom_code FROM axis a "
            "        WHERE a.coordinate_system_auth_name = g.coordinate_system_auth_name "
            "          AND a.coordinate_system_code = g.coordinate_system_code "
            "        ORDER BY a.coordinate_system_order LIMIT 1) "
            "FROM geodetic_crs g "
            "JOIN geodetic_datum d ON d.auth_name = g.datum_auth_name AND d.code = g.datum_code "
            "JOIN prime_meridian pm ON pm.auth_name = d.prime_meridian_auth_name "
            "     AND pm.code = d.prime_meridian_code "
            "WHERE g.auth_name = 'EPSG' AND g.type = 'geographic 2D' "
            "ORDER BY CAST(g.code AS INTEGER)");
    // Separates a query that could not run from one that merely found nothing; the latter returns
    // true with no rows written.
    if (!q.IsValid())
        return false;
    while (q.Next()) {
        const std::string code = q.Text(0);
        // Stripped before the call to GreenwichDatum, which matches on the end of the name and
        // would otherwise meet the ensemble word there.
        const std::string datumName = StripEnsembleWord(q.Text(3));
        std::vector<std::string> row = {
            code,
            q.Text(1),
            q.Text(2),
            datumName,
            GreenwichDatum(q.Text(2), datumName, q.Text(4), q.Text(5), q.Text(6)),
            q.Text(9),
            q.Text(6),
            q.Text(4),
            "1",
            q.Text(8),
            q.Text(7)};
        auto shift = shifts.find(code);
        if (shift != shifts.end()) {
            row.push_back(shift->second.method);
            row.insert(row.end(), shift->second.values.begin(), shift->second.values.end());
        } else {
            // Pads the eleven values with eight empty ones. WriteRow does not check the field
            // count, so without this the line would be shorter than the header.
            row.resize(GcsHeader().size());
        }
        out.WriteRow(row);
    }
    return true;
}

bool EpsgTableBuilder::WritePcs(CsvTableWriter& out) {
    std::string sql =
        "SELECT p.code, p.name, "
        "       (SELECT a.uom_code FROM axis a "
        "        WHERE a.coordinate_system_auth_name = p.coordinate_system_auth_name "
        "          AND a.coordinate_system_code = p.coordinate_system_code "
        "        ORDER BY a.coordinate_system_order LIMIT 1), "
        "       p.geodetic_crs_code, p.conversion_code, c.method_code, p.deprecated, "
        "       p.coordinate_system_code";
    // Each pass adds three columns in the order code, value, unit, which the row loop below relies
    // on.
    for (int i = 1; i <= kParameterCount; ++i) {
        const std::string n = std::to_string(i);
        sql += ", c.param" + n + "_code, c.param" + n + "_value, c.param" + n + "_uom_code";
    }
    // Only systems based on a 2D geographic system are taken, the same kind that WriteGcs writes.
    // Codes from kFirstUserCode upwards are left out.
    sql +=
        " FROM projected_crs p "
        "JOIN geodetic_crs g ON g.auth_name = p.geodetic_crs_auth_name "
        "     AND g.code = p.geodetic_crs_code "
        "JOIN conversion_table c ON c.auth_name = p.conversion_auth_name "
        "     AND c.code = p.conversion_code "
        "WHERE p.auth_name = 'EPSG' AND g.type = 'geographic 2D' "
        "  AND CAST(p.code AS INTEGER) < " +
        std::to_string(kFirstUserCode) + " ORDER BY CAST(p.code AS INTEGER)";
    Query q(m_db, sql.c_str());
    if (!q.IsValid())
        return false;
    // Index of the first parameter column, equal to the number of columns selected before the loop
    // above; it must grow with them.
    constexpr int kFirstParameterColumn = 8;
    while (q.Next()) {
        std::vector<std::string> row = {q.Text(0), q.Text(1), q.Text(2), q.Text(3), q.Text(4),
                                        q.Text(5), "1",       q.Text(6), q.Text(7)};
        for (int i = 0; i < kParameterCount; ++i) {
            // For i = 2 this is 8 + 6 = 14, so columns 14, 15 and 16 hold the code, value and unit
            // of the third parameter.
            const int column = kFirstParameterColumn + 3 * i;
            row.push_back(q.Text(column));
            // The value is not converted; it stays in the unit named by the column after it.
            row.push_back(NumberOrEmpty(q, column + 1));
            row.push_back(q.Text(column + 2));
        }
        out.WriteRow(row);
    }
    return true;
}

bool EpsgTableBuilder::WriteUnitsOfMeasure(CsvTableWriter& out) {
    Query q(m_db,
            "SELECT code, name, type, conv_factor, deprecated FROM unit_of_measure "
            "WHERE auth_name = 'EPSG' ORDER BY CAST(code AS INTEGER)");
    if (!q.IsValid())
        return false;
    // The SI unit that FACTOR_B / FACTOR_C measure each kind of unit in.
    const std::map<std::string, std::string> targets = {
        {"length", "9001"}, {"angle", "9101"}, {"scale", "9201"}, {"time", "1040"}};
    while (q.Next()) {
        const std::string type = q.Text(2);
        // A type not in the map gets an empty TARGET_UOM_CODE, and its row is still written.
        auto target = targets.find(type);
        const bool hasFactor = !q.IsNull(3);
        // The database holds one ready factor, so it becomes FACTOR_B over a FACTOR_C of 1: a foot
        // of 0.3048 metre gives 0.3048 and 1. Without a factor both fields are empty, so that the
        // unit does not look convertible.
        out.WriteRow(
            {q.Text(0), q.Text(1), type, target != targets.end() ? target->second : std::string(),
             hasFactor ? FormatNumber(q.Real(3)) : std::string(), hasFactor ? "1" : "", q.Text(4)});
    }
    return true;
}

bool EpsgTableBuilder::WriteEllipsoids(CsvTableWriter& out) {
    Query q(m_db,
            "SELECT code, name, semi_major_axis, uom_code, inv_flattening, "
            "       semi_minor_axis, deprecated FROM ellipsoid "
            "WHERE auth_name = 'EPSG' ORDER BY CAST(code AS INTEGER)");
    if (!q.IsValid())
        return false;
    // Axes keep the unit given in UOM_CODE. A NULL inverse flattening or semi-minor axis becomes
    // an empty field rather than 0, so a reader can tell which of the two defines the shape.
    while (q.Next())
        out.WriteRow({q.Text(0), q.Text(1), NumberOrEmpty(q, 2), q.Text(3), NumberOrEmpty(q, 4),
                      NumberOrEmpty(q, 5), q.Text(6)});
    return true;
}

bool EpsgTableBuilder::WritePrimeMeridians(CsvTableWriter& out) {
    Query q(m_db,
            "SELECT code, name, longitude, uom_code, deprecated FROM prime_meridian "
            "WHERE auth_name = 'EPSG' ORDER BY CAST(code AS INTEGER)");
    if (!q.IsValid())
        return false;
    // The longitude is written in the meridian's own unit, not always degrees: Paris is 2.5969213
    // in grads, so the number means nothing without the UOM_CODE beside it.
    while (q.Next())
        out.WriteRow({q.Text(0), q.Text(1), NumberOrEmpty(q, 2), q.Text(3), q.Text(4)});
    return true;
}

// proj.db keeps no axis-name codes, so COORD_AXIS_NAME_CODE stays empty. Rows are grouped by
// coordinate system and ordered by axis order, so a system's axes are neighbouring lines.
bool EpsgTableBuilder::WriteCoordinateAxes(CsvTableWriter& out) {
    // Casting the system code gives numeric order, and the second sort key puts axis 1 before axis
    // 2 within a system.
    Query q(m_db,
            "SELECT coordinate_system_code, orientation, abbrev, uom_code, "
            "       coordinate_system_order FROM axis "
            "WHERE auth_name = 'EPSG' AND coordinate_system_auth_name = 'EPSG' "
            "ORDER BY CAST(coordinate_system_code AS INTEGER), coordinate_system_order");
    if (!q.IsValid())
        return false;
    // The empty second field holds the place of COORD_AXIS_NAME_CODE; leaving it out would move
    // the orientation and everything after it one column to the left.
    while (q.Next())
        out.WriteRow({q.Text(0), "", q.Text(1), q.Text(2), q.Text(3), q.Text(4)});
    return true;
}

}  // namespace epsgtables
