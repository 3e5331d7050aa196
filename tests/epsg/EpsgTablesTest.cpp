// The tables the generator writes, against the proj.db they come from.

#include <sys/wait.h>

#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <cpl_csv.h>
#include <cpl_string.h>
#include <gtest/gtest.h>

#include "EpsgTestSupport.h"

namespace {

using Strings = std::vector<std::string>;

std::string Table(const std::string& name) {
    return std::string(YRD_TEST_RESOURCE_DIR) + "/" + name;
}

// Every line of a table split with GDAL's CSV rules, the header first.
std::vector<Strings> ReadTable(const std::string& path) {
    // An empty result means the file could not be opened. A table with just its header gives one
    // row, so the size check on the override tables fails on a missing file as well.
    std::vector<Strings> rows;
    VSILFILE* file = VSIFOpenL(path.c_str(), "rb");
    if (!file)
        return rows;
    // CSVReadParseLineL returns null at the end of the file. Each list it returns belongs to the
    // caller, so the fields are copied into strings before CSLDestroy frees them.
    while (char** fields = CSVReadParseLineL(file)) {
        Strings row;
        for (char** f = fields; *f; ++f)
            row.push_back(*f);
        rows.push_back(row);
        CSLDestroy(fields);
    }
    VSIFCloseL(file);
    return rows;
}

// Starts at index 1 to pass over the header and returns the first match, so a duplicate code goes
// unnoticed here. An unknown code gives an empty row, which differs from the expected rows built
// by Split and so fails the comparison.
Strings RowWithCode(const std::vector<Strings>& rows, const std::string& code) {
    for (size_t i = 1; i < rows.size(); ++i)
        if (!rows[i].empty() && rows[i][0] == code)
            return rows[i];
    return {};
}

int CountInDatabase(const char* sql) {
    sqlite3* db = nullptr;
    // Stays -1 when opening, preparing or stepping fails, so a broken query cannot pass for a
    // count of zero.
    int count = -1;
    if (sqlite3_open_v2(YRD_TEST_PROJ_DB, &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            count = sqlite3_column_int(stmt, 0);
        // The statement must be finalized before the close, because sqlite3_close refuses a
        // connection that still has statements. Finalizing null, as after a failed prepare, does
        // nothing.
        sqlite3_finalize(stmt);
    }
    // Runs after a failed open too, since SQLite usually hands back a handle even then.
    sqlite3_close(db);
    return count;
}

// Runs the generator through the shell with its error output discarded, so the refusals provoked
// on purpose don't clutter the test log. The result is the exit code.
int RunGenerator(const std::string& folder) {
    const std::string command = std::string(YRD_TEST_GENERATOR) + " --proj-db " + YRD_TEST_PROJ_DB +
                                " " + folder + " 2>/dev/null";
    const int status = std::system(command.c_str());
    // WEXITSTATUS has a meaning only after a normal exit. Any other ending gives -1, which no exit
    // code from 0 to 255 can equal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Keeps empty fields, including those after trailing commas: "9110,sexagesimal DMS,angle,9101,,,0"
// gives seven fields, as many as the unit header has. Quotes get no special treatment, so an
// expected row whose name contains a comma cannot be written this way.
Strings Split(const std::string& line) {
    char** fields = CSLTokenizeString2(line.c_str(), ",", CSLT_ALLOWEMPTYTOKENS);
    Strings out;
    for (char** f = fields; f && *f; ++f)
        out.push_back(*f);
    CSLDestroy(fields);
    return out;
}

TEST(EpsgTables, HeaderLines) {
    // The override tables have the columns of their main table except COORD_SYS_CODE: 18 against
    // 19 for gcs, 29 against 30 for pcs. Code that reads columns by position must allow for that
    // shift.
    const std::pair<const char*, const char*> headers[] = {
        {"gcs.csv",
         "COORD_REF_SYS_CODE,COORD_REF_SYS_NAME,DATUM_CODE,DATUM_NAME,GREENWICH_DATUM,UOM_CODE,"
         "ELLIPSOID_CODE,PRIME_MERIDIAN_CODE,SHOW_CRS,DEPRECATED,COORD_SYS_CODE,"
         "COORD_OP_METHOD_CODE,DX,DY,DZ,RX,RY,RZ,DS"},
        {"gcs.override.csv",
         "COORD_REF_SYS_CODE,COORD_REF_SYS_NAME,DATUM_CODE,DATUM_NAME,GREENWICH_DATUM,UOM_CODE,"
         "ELLIPSOID_CODE,PRIME_MERIDIAN_CODE,SHOW_CRS,DEPRECATED,"
         "COORD_OP_METHOD_CODE,DX,DY,DZ,RX,RY,RZ,DS"},
        {"pcs.csv",
         "COORD_REF_SYS_CODE,COORD_REF_SYS_NAME,UOM_CODE,SOURCE_GEOGCRS_CODE,COORD_OP_CODE,"
         "COORD_OP_METHOD_CODE,SHOW_CRS,DEPRECATED,COORD_SYS_CODE,"
         "PARAMETER_CODE_1,PARAMETER_VALUE_1,PARAMETER_UOM_1,"
         "PARAMETER_CODE_2,PARAMETER_VALUE_2,PARAMETER_UOM_2,"
         "PARAMETER_CODE_3,PARAMETER_VALUE_3,PARAMETER_UOM_3,"
         "PARAMETER_CODE_4,PARAMETER_VALUE_4,PARAMETER_UOM_4,"
         "PARAMETER_CODE_5,PARAMETER_VALUE_5,PARAMETER_UOM_5,"
         "PARAMETER_CODE_6,PARAMETER_VALUE_6,PARAMETER_UOM_6,"
         "PARAMETER_CODE_7,PARAMETER_VALUE_7,PARAMETER_UOM_7"},
        {"pcs.override.csv",
         "COORD_REF_SYS_CODE,COORD_REF_SYS_NAME,UOM_CODE,SOURCE_GEOGCRS_CODE,COORD_OP_CODE,"
         "COORD_OP_METHOD_CODE,SHOW_CRS,DEPRECATED,"
         "PARAMETER_CODE_1,PARAMETER_VALUE_1,PARAMETER_UOM_1,"
         "PARAMETER_CODE_2,PARAMETER_VALUE_2,PARAMETER_UOM_2,"
         "PARAMETER_CODE_3,PARAMETER_VALUE_3,PARAMETER_UOM_3,"
         "PARAMETER_CODE_4,PARAMETER_VALUE_4,PARAMETER_UOM_4,"
         "PARAMETER_CODE_5,PARAMETER_VALUE_5,PARAMETER_UOM_5,"
         "PARAMETER_CODE_6,PARAMETER_VALUE_6,PARAMETER_UOM_6,"
         "PARAMETER_CODE_7,PARAMETER_VALUE_7,PARAMETER_UOM_7"},
        {"unit_of_measure.csv",
         "UOM_CODE,UNIT_OF_MEAS_NAME,UNIT_OF_MEAS_TYPE,TARGET_UOM_CODE,FACTOR_B,FACTOR_C,"
         "DEPRECATED"},
        {"ellipsoid.csv",
         "ELLIPSOID_CODE,ELLIPSOID_NAME,SEMI_MAJOR_AXIS,UOM_CODE,INV_FLATTENING,"
         "SEMI_MINOR_AXIS,DEPRECATED"},
        {"prime_meridian.csv",
         "PRIME_MERIDIAN_CODE,PRIME_MERIDIAN_NAME,GREENWICH_LONGITUDE,UOM_CODE,DEPRECATED"},
        {"coordinate_axis.csv",
         "COORD_SYS_CODE,COORD_AXIS_NAME_CODE,COORD_AXIS_ORIENTATION,"
         "COORD_AXIS_ABBREVIATION,UOM_CODE,COORD_AXIS_ORDER"},
    };
    // Compares the raw first line, so order, spelling and line ending all count: a carriage return
    // before the newline would fail. A missing file reads as an empty line and fails too.
    for (const auto& [name, header] : headers) {
        std::ifstream in(Table(name));
        std::string first;
        std::getline(in, first);
        EXPECT_EQ(first, header) << name;
    }
    // The override tables hold their header only.
    for (const char* name : {"gcs.override.csv", "pcs.override.csv"})
        EXPECT_EQ(ReadTable(Table(name)).size(), 1u) << name;
}

TEST(EpsgTables, OneRowPerDatabaseRecordEachWithTheHeadersFieldCount) {
    struct Case {
        const char* table;
        const char* sql;
    };
    // Each query must select the same records as the generator does. For pcs.csv that means
    // projected systems whose base is geographic 2D and whose code is below 60000; the cast makes
    // that comparison numeric however the column is stored.
    const Case cases[] = {
        {"gcs.csv",
         "SELECT count(*) FROM geodetic_crs WHERE auth_name = 'EPSG' "
         "AND type = 'geographic 2D'"},
        {"pcs.csv",
         "SELECT count(*) FROM projected_crs p JOIN geodetic_crs g "
         "ON g.auth_name = p.geodetic_crs_auth_name AND g.code = p.geodetic_crs_code "
         "WHERE p.auth_name = 'EPSG' AND g.type = 'geographic 2D' "
         "AND CAST(p.code AS INTEGER) < 60000"},
        {"unit_of_measure.csv", "SELECT count(*) FROM unit_of_measure WHERE auth_name = 'EPSG'"},
        {"ellipsoid.csv", "SELECT count(*) FROM ellipsoid WHERE auth_name = 'EPSG'"},
        {"prime_meridian.csv", "SELECT count(*) FROM prime_meridian WHERE auth_name = 'EPSG'"},
        {"coordinate_axis.csv",
         "SELECT count(*) FROM axis WHERE auth_name = 'EPSG' "
         "AND coordinate_system_auth_name = 'EPSG'"},
    };
    for (const Case& c : cases) {
        const std::vector<Strings> rows = ReadTable(Table(c.table));
        // Fatal, because the checks below subtract the header from the row count and read rows[0].
        ASSERT_FALSE(rows.empty()) << c.table;
        const int expected = CountInDatabase(c.sql);
        // Without this, a table holding just its header would agree with a query that matches
        // nothing.
        EXPECT_GT(expected, 0) << c.table;
        EXPECT_EQ(static_cast<int>(rows.size()) - 1, expected) << c.table;
        for (size_t i = 1; i < rows.size(); ++i)
            ASSERT_EQ(rows[i].size(), rows[0].size()) << c.table << " line " << i + 1;
    }
    // No EPSG record takes a code of the user range.
    const std::vector<Strings> pcs = ReadTable(Table("pcs.csv"));
    // Looking at the last row alone is enough only while the rows are in ascending order of code.
    EXPECT_LT(std::atoi(pcs.back()[0].c_str()), 60000);
}

// Compares whole rows, so a value that slips into a neighbouring column fails even if the value
// itself is right. The trailing commas in the expected text stand for empty columns and must be
// counted when a row is edited.
TEST(EpsgTables, KnownRowsFieldByField) {
    const std::vector<Strings> gcs = ReadTable(Table("gcs.csv"));
    // No shift is recorded here: after the eleven filled fields come eight empty ones, the method
    // and its seven parameters, which makes 19.
    EXPECT_EQ(RowWithCode(gcs, "4326"),
              Split("4326,WGS 84,6326,World Geodetic System 1984,6326,9122,7030,8901,1,0,6422,"
                    ",,,,,,,"));
    // The largest-area Helmert transformation to WGS 84.
    EXPECT_EQ(RowWithCode(gcs, "4230"),
              Split("4230,ED50,6230,European Datum 1950,6230,9122,7022,8901,1,0,6422,9603,"
                    "-87,-98,-121,,,,"));
    // A seven-parameter method fills every shift column, while 4230 above has three values and
    // leaves the last four empty.
    EXPECT_EQ(RowWithCode(gcs, "4277"),
              Split("4277,OSGB36,6277,Ordnance Survey of Great Britain 1936,6277,9122,7001,8901,"
                    "1,0,6422,9606,446.448,-125.157,542.06,0.15,0.247,0.842,-20.489"));
    // A datum on the Paris meridian names its Greenwich equivalent; angles in grads.
    EXPECT_EQ(RowWithCode(gcs, "4807"),
              Split("4807,NTF (Paris),6807,Nouvelle Triangulation Francaise (Paris),6275,9105,"
                    "7011,8903,1,0,6403,,,,,,,,"));

    const std::vector<Strings> pcs = ReadTable(Table("pcs.csv"));
    // Nine leading fields are followed by triples of parameter code, value and unit. Five triples
    // are in use, giving 24 fields, and six empty ones stand for the two unused triples, which
    // makes 30.
    EXPECT_EQ(RowWithCode(pcs, "27700"),
              Split("27700,OSGB36 / British National Grid,9001,4277,19916,9807,1,0,4400,"
                    "8801,49,9102,8802,-2,9102,8805,0.9996012717,9201,8806,400000,9001,"
                    "8807,-100000,9001,,,,,,"));
    EXPECT_EQ(RowWithCode(pcs, "32633"),
              Split("32633,WGS 84 / UTM zone 33N,9001,4326,16033,9807,1,0,4400,"
                    "8801,0,9102,8802,15,9102,8805,0.9996,9201,8806,500000,9001,"
                    "8807,0,9001,,,,,,"));

    // The two factors are empty because packed degrees, minutes and seconds cannot be converted by
    // a plain ratio. The foot below can: 10 feet are 10 * 0.3048 / 1 = 3.048 of unit 9001.
    EXPECT_EQ(RowWithCode(ReadTable(Table("unit_of_measure.csv")), "9110"),
              Split("9110,sexagesimal DMS,angle,9101,,,0"));
    EXPECT_EQ(RowWithCode(ReadTable(Table("unit_of_measure.csv")), "9002"),
              Split("9002,foot,length,9001,0.3048,1,0"));
    EXPECT_EQ(RowWithCode(ReadTable(Table("prime_meridian.csv")), "8903"),
              Split("8903,Paris,2.5969213,9105,0"));
    // Inverse flattening and semi-minor axis are alternative ways to give the shape, so the second
    // is left empty here.
    EXPECT_EQ(RowWithCode(ReadTable(Table("ellipsoid.csv")), "7030"),
              Split("7030,WGS 84,6378137,9001,298.257223563,,0"));
}

TEST(EpsgTables, NumbersArePlainDecimalsAndNamesWithCommasAreQuoted) {
    // Read as raw text, because a CSV reader would strip the very quotes being checked.
    std::ifstream in(Table("pcs.csv"));
    std::string line;
    bool sawQuoted = false;
    while (std::getline(in, line)) {
        // Matches only at the start of the line, and the comma keeps out longer codes that begin
        // with 3067.
        if (line.rfind("3067,", 0) == 0) {
            // The 29 characters are the code and its comma (5), the quoted name (23) and the comma
            // after it (1).
            EXPECT_EQ(line.substr(0, 29), "3067,\"ETRS89 / TM35FIN(E,N)\",");
            sawQuoted = true;
        }
    }
    // Fails if the loop never met 3067, in which case the quoting would have gone unchecked.
    EXPECT_TRUE(sawQuoted);

    const std::vector<Strings> pcs = ReadTable(Table("pcs.csv"));
    EXPECT_EQ(RowWithCode(pcs, "3067")[1], "ETRS89 / TM35FIN(E,N)");
    // Packed D.MMSS values keep EPSG's digits, and no value uses an exponent (the packed
    // form is read digit by digit).
    EXPECT_EQ(RowWithCode(pcs, "2008")[13], "-55.3");
    for (size_t i = 1; i < pcs.size(); ++i)
        for (int p = 0; p < 7; ++p)
            EXPECT_EQ(pcs[i][10 + 3 * p].find_first_not_of("-0123456789."), std::string::npos)
                << pcs[i][0];
}

TEST(EpsgTables, GeneratorKeepsUserRecordsAndRefusesToOverwriteOverrides) {
    epsgtest::TempFolder folder;
    // Code 60000 is the first of the user range. The line has 12 fields instead of 30 and a quoted
    // comma, so it survives unchanged only if it is copied as text and not rebuilt from parsed
    // fields.
    const std::string userLine = "60000,\"Mine, really\",9001,4326,0,9807,1,0,,8801,0,9102";
    epsgtest::WriteFile(folder.File("pcs.csv"), "HEADER\n2000,old EPSG row\n" + userLine + "\n");
    ASSERT_EQ(RunGenerator(folder.Path()), 0);
    const std::string pcs = epsgtest::ReadFile(folder.File("pcs.csv"));
    // The user's line must be the very end of the new file, after the generated rows. The extra 1
    // is its newline.
    EXPECT_EQ(pcs.substr(pcs.size() - userLine.size() - 1), userLine + "\n");
    EXPECT_EQ(pcs.find("old EPSG row"), std::string::npos);
    // A fresh run must yield as many rows as the table in the resource folder, which would expose
    // a table generated from a database with a different number of systems.
    EXPECT_EQ(ReadTable(folder.File("gcs.csv")).size(), ReadTable(Table("gcs.csv")).size());

    // Relies on the run above having written the override file. The added record gives the next
    // run something to lose.
    const std::string overrideText =
        epsgtest::ReadFile(folder.File("gcs.override.csv")) + "4999,User GCS,6230\n";
    epsgtest::WriteFile(folder.File("gcs.override.csv"), overrideText);
    // A marker in place of the table: it would vanish if the generator wrote gcs.csv before
    // noticing the filled override file.
    epsgtest::WriteFile(folder.File("gcs.csv"), "kept\n");
    EXPECT_EQ(RunGenerator(folder.Path()), 2);
    EXPECT_EQ(epsgtest::ReadFile(folder.File("gcs.override.csv")), overrideText);
    EXPECT_EQ(epsgtest::ReadFile(folder.File("gcs.csv")), "kept\n");

    // The exact code is left open here; any result but success will do, including the -1 of an
    // abnormal end.
    EXPECT_NE(RunGenerator(folder.File("no-such-folder")), 0);
}

}  // namespace
