// EPSG queries over the EPSG and KVT tables, and user projected systems appended to
// pcs.csv.

#include <sys/stat.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <string>
#include <vector>

#include <cpl_conv.h>
#include <cpl_error.h>
#include <gtest/gtest.h>

#include "EpsgTestSupport.h"
#include "tests/support/ResourceFolder.h"
#include "driver/Ycc.h"
#include "driver/epsg/Yogr_fromepsg.h"
#include "driver/tables/KVTTables.h"

using namespace CCPlugIns;

namespace {

constexpr double kAbsent = -999999;

class EpsgQueries : public ::testing::Test {
protected:
    std::string PcsText() const { return epsgtest::ReadFile(m_folder.File("pcs.csv")); }
    // The last line of pcs.csv, without its line end.
    std::string LastPcsLine() const {
        std::string text = PcsText();
        text.pop_back();
        return text.substr(text.rfind('\n') + 1);
    }
    epsgtest::FixtureTables m_folder;
};

// The generated tables of the build tree.
class GeneratedEpsgQueries : public ::testing::Test {
protected:
    void SetUp() override { epsgtest::UseResourceFolder(YRD_TEST_RESOURCE_DIR); }
};

TEST_F(EpsgQueries, NamesOfProjectedAndGeographicSystems) {
    EXPECT_EQ(std::string(Ycc::GetPcsEPSGString(32633)), "WGS 84 / UTM zone 33N (override)");
    EXPECT_EQ(std::string(Ycc::GetPcsEPSGString(27700)), "OSGB36 / British National Grid");
    EXPECT_EQ(std::string(Ycc::GetPcsEPSGString(4230)), "ED50");  // falls back to gcs.csv
    EXPECT_EQ(std::string(Ycc::GetPcsEPSGString(1234)), "");
    EXPECT_EQ(std::string(Ycc::GetDatumEPSGString(4326)), "WGS 84 (override)");
    EXPECT_EQ(std::string(Ycc::GetDatumEPSGString(4900)), "Frame, rotated");
    EXPECT_EQ(std::string(Ycc::GetDatumEPSGString(32633)), "");
    // A record of fewer than three fields does not count.
    epsgtest::AppendToFile(m_folder.File("gcs.csv"), "4907,Two fields\n");
    EXPECT_EQ(std::string(Ycc::GetDatumEPSGString(4907)), "");
}

TEST_F(EpsgQueries, SavedRecordsGetCodesFrom60000) {
    EXPECT_EQ(
        Ycc::SavePCSRecord("First", 9001, 4326, 9807, 0, 15, 0.9996, 500000, 0, kAbsent, kAbsent),
        60000);
    EXPECT_EQ(
        Ycc::SavePCSRecord("Second", 9001, 4326, 9807, 0, 21, 0.9996, 500000, 0, kAbsent, kAbsent),
        60001);
    EXPECT_EQ(std::string(Ycc::GetPcsEPSGString(60001)), "Second");
}

// A save reads the codes under its lock as the file is then: a record another program appended
// a moment before is counted, though the thread's copy of the table was read before it.
TEST_F(EpsgQueries, SaveCountsARecordAppendedByAnotherProgramJustBefore) {
    YArray<YString> codes;
    Ycc::GetColomnCSV("pcs.csv", "COORD_REF_SYS_CODE", codes);
    ASSERT_GT(codes.GetSize(), 0);
    epsgtest::AppendToFile(m_folder.File("pcs.csv"), "60000,Theirs,9001,4326,0,9807,1,0\n");
    EXPECT_EQ(
        Ycc::SavePCSRecord("Mine", 9001, 4326, 9807, 0, 15, 0.9996, 500000, 0, kAbsent, kAbsent),
        60001);
    EXPECT_EQ(std::string(Ycc::GetPcsEPSGString(60001)), "Mine");
}

// GDAL's look-ups see a saved system at once, whatever trailing separators the resource folder
// was given with: the table has one spelling, so saving drops GDAL's cached copy.
TEST(EpsgQueriesFolderSpelling, SavedRecordIsFoundWithOrWithoutTrailingSeparators) {
    for (const char* suffix : {"", "/", "//", "\\"}) {
        SCOPED_TRACE(testing::Message() << "folder + \"" << suffix << "\"");
        const epsgtest::FixtureTables folder;
        epsgtest::UseResourceFolder(folder.Path() + suffix);
        int codes[kEPSGProjParameterCount];
        double values[kEPSGProjParameterCount];
        ASSERT_EQ(EPSGGetProjParameters(27700, codes, nullptr, values), 1);  // GDAL caches it

        const int code = Ycc::SavePCSRecord("Saved", 9001, 4326, 9807, 0, 15, 0.9996, 500000, 0,
                                            kAbsent, kAbsent);
        ASSERT_EQ(code, 60000);
        ASSERT_EQ(EPSGGetProjParameters(code, codes, nullptr, values), 1);
        EXPECT_DOUBLE_EQ(values[1], 15);
        EXPECT_EQ(std::string(Ycc::GetPcsEPSGString(code)), "Saved");
    }
}

TEST_F(EpsgQueries, HostileNameRoundTripsThroughEveryLookUp) {
    const char* hostile = "Mine, \"quoted\"\r\nand broken";
    const char* stored = "Mine, \"quoted\"  and broken";
    const int code = Ycc::SavePCSRecord(hostile, 9001, 4230, 9807, 1.5, 15, 0.9996, 500000, -10,
                                        kAbsent, kAbsent);
    ASSERT_EQ(code, 60000);
    EXPECT_EQ(LastPcsLine(),
              "60000,\"Mine, \"\"quoted\"\"  and broken\",9001,4230,0,9807,1,0,,"
              "8801,1.500000,9102,8802,15.000000,9102,8805,0.999600,9201,"
              "8806,500000.000000,9001,8807,-10.000000,9001,,,,,,");

    EXPECT_EQ(std::string(Ycc::GetPcsEPSGString(code)), stored);
    YArray<YString> record;
    Ycc::GetRecordCSV("pcs.csv", "COORD_REF_SYS_CODE", "60000", record);
    ASSERT_EQ(record.GetSize(), 30);
    EXPECT_EQ(std::string(record[8]), "");

    // GDAL's look-ups by column name read the record in the table's layout.
    char* name = nullptr;
    int unit = 0, geog = 0, cs = -1;
    ASSERT_EQ(EPSGGetProjCSInfo(code, &name, &unit, nullptr, &geog, nullptr, &cs), 1);
    EXPECT_STREQ(name, stored);
    CPLFree(name);
    EXPECT_EQ(unit, 9001);
    EXPECT_EQ(geog, 4230);
    EXPECT_EQ(cs, 0);
    int codes[7], method = 0;
    double values[7];
    ASSERT_EQ(EPSGGetProjParameters(code, codes, &method, values), 1);
    EXPECT_EQ(method, 9807);
    EXPECT_EQ(std::vector<int>(codes, codes + 7),
              std::vector<int>({8801, 8802, 8805, 8806, 8807, 0, 0}));
    EXPECT_EQ(std::vector<double>(values, values + 7),
              std::vector<double>({1.5, 15, 0.9996, 500000, -10, 0, 0}));
}

TEST_F(EpsgQueries, PackedAnglesAndUnknownMethods) {
    // Lambert Conformal Conic 1SP keeps its angles in the packed D.MMSS unit 9110.
    ASSERT_EQ(
        Ycc::SavePCSRecord("Packed", 9001, 4326, 9801, 45.5, -73.25, 1, 0, 0, kAbsent, kAbsent),
        60000);
    EXPECT_NE(LastPcsLine().find(",8801,45.300000,9110,8802,-73.150000,9110,"), std::string::npos);
    double values[7];
    int codes[7];
    ASSERT_EQ(EPSGGetProjParameters(60000, codes, nullptr, values), 1);
    EXPECT_NEAR(values[0], 45.5, 1e-9);
    EXPECT_NEAR(values[1], -73.25, 1e-9);

    // A method outside the method table: parameter and unit codes 0.
    ASSERT_EQ(Ycc::SavePCSRecord("Unknown", 9001, 4326, 1234, 7, kAbsent, kAbsent, kAbsent, kAbsent,
                                 kAbsent, 2.5),
              60001);
    EXPECT_EQ(LastPcsLine(),
              "60001,Unknown,9001,4326,0,1234,1,0,,0,7.000000,0,,,,,,,,,,,,,,,,"
              "0,2.500000,0");
}

TEST_F(EpsgQueries, NumbersUseAPointUnderADecimalCommaLocale) {
    locale_t comma = newlocale(LC_ALL_MASK, "de_DE.UTF-8", static_cast<locale_t>(0));
    if (!comma)
        GTEST_SKIP() << "no de_DE.UTF-8 locale installed";
    const locale_t previous = uselocale(comma);
    ASSERT_EQ(std::string(localeconv()->decimal_point), ",");

    const int code = Ycc::SavePCSRecord("Komma", 9001, 4326, 9801, 45.5, 10.25, 0.9996, 1000.5, 0,
                                        kAbsent, kAbsent);
    const std::string line = LastPcsLine();
    double values[7];
    int codes[7];
    const int found = EPSGGetProjParameters(code, codes, nullptr, values);

    uselocale(previous);
    freelocale(comma);
    EXPECT_NE(line.find(",45.300000,9110,8802,10.150000,9110,8805,0.999600,9201,"
                        "8806,1000.500000,9001,"),
              std::string::npos)
        << line;
    ASSERT_EQ(found, 1);
    EXPECT_NEAR(values[0], 45.5, 1e-9);
    EXPECT_NEAR(values[2], 0.9996, 1e-12);
    EXPECT_EQ(values[3], 1000.5);
}

TEST_F(EpsgQueries, NothingIsWrittenWithoutAWritableTable) {
    std::remove(m_folder.File("pcs.csv").c_str());
    EXPECT_EQ(Ycc::SavePCSRecord("Lost", 9001, 4326, 9807, 0, 0, 1, 0, 0, kAbsent, kAbsent), 0);
    struct stat st;
    EXPECT_NE(stat(m_folder.File("pcs.csv").c_str(), &st), 0);

    epsgtest::CopyFiles(epsgtest::FixtureFolder("tables"), m_folder.Path());
    chmod(m_folder.File("pcs.csv").c_str(), 0444);
    if (geteuid() != 0) {  // the superuser may write anyway
        const std::string before = PcsText();
        EXPECT_EQ(Ycc::SavePCSRecord("Lost", 9001, 4326, 9807, 0, 0, 1, 0, 0, kAbsent, kAbsent), 0);
        EXPECT_EQ(PcsText(), before);
    }
}

// A table whose codes cannot all be read could hand out a code already taken: nothing is
// appended until it is mended, and the error names the row. What stands in the table's place
// must be a regular file; a FIFO neither takes the record nor holds the writer.
TEST_F(EpsgQueries, NoRecordIsAddedToATableThatCannotBeReadWhole) {
    const std::string row = ",9001,4326,16099,9807,1,0,4400,8805,2,9202,,,,,,,,,,,,,,,,,,\n";
    struct Case {
        const char* name;
        const char* table;
        std::string appended;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"unclosed quote in pcs.csv", "pcs.csv", "60000,\"Open" + row + "60007,Later" + row,
         "pcs.csv: the row at line 8 (60000) opens"},
        {"unclosed quote in the override", "pcs.override.csv", "60009,\"Open" + row,
         "pcs.override.csv: the row at line 3 (60009) opens"},
    };
    for (const Case& c : cases) {
        epsgtest::FixtureTables folder;
        const std::string table = folder.File(c.table);
        epsgtest::AppendToFile(table, c.appended);
        const std::string before = epsgtest::ReadFile(folder.File("pcs.csv"));
        CPLErrorReset();
        EXPECT_EQ(Ycc::SavePCSRecord("New", 9001, 4326, 9807, 0, 0, 1, 0, 0, kAbsent, kAbsent), 0)
            << c.name;
        EXPECT_NE(std::string(CPLGetLastErrorMsg()).find(c.message), std::string::npos)
            << c.name << ": " << CPLGetLastErrorMsg();
        EXPECT_EQ(epsgtest::ReadFile(folder.File("pcs.csv")), before) << c.name;

        // Mended, the table gives a code after all of its codes.
        std::string text = epsgtest::ReadFile(table);
        text.erase(text.find("\"Open"), 1);
        epsgtest::WriteFile(table, text);
        testsupport::WaitUntilEditsShow();
        EXPECT_EQ(Ycc::SavePCSRecord("New", 9001, 4326, 9807, 0, 0, 1, 0, 0, kAbsent, kAbsent),
                  c.table == std::string("pcs.csv") ? 60008 : 60010)
            << c.name;
    }

    // Found by fuzzing: a first line without the code column (here hidden by a NUL byte) would
    // give every record the first user code.
    epsgtest::WriteFile(m_folder.File("pcs.csv"), std::string("\0COORD_REF_SYS_CODE,NAME\n", 25));
    testsupport::WaitUntilEditsShow();
    EXPECT_EQ(Ycc::SavePCSRecord("Lost", 9001, 4326, 9807, 0, 0, 1, 0, 0, kAbsent, kAbsent), 0);
    EXPECT_NE(std::string(CPLGetLastErrorMsg()).find("has no COORD_REF_SYS_CODE column"),
              std::string::npos)
        << CPLGetLastErrorMsg();

    // Also found by fuzzing: with the code column second, a record (code first) would put its
    // code under another column and be lost to every look-up.
    epsgtest::WriteFile(m_folder.File("pcs.csv"),
                        "COORD_REF_SYS_NAME,COORD_REF_SYS_CODE\nUTM 33N,32633\n");
    testsupport::WaitUntilEditsShow();
    EXPECT_EQ(Ycc::SavePCSRecord("Lost", 9001, 4326, 9807, 0, 0, 1, 0, 0, kAbsent, kAbsent), 0);
    EXPECT_NE(std::string(CPLGetLastErrorMsg())
                  .find("does not start its first line with the COORD_REF_SYS_CODE column"),
              std::string::npos)
        << CPLGetLastErrorMsg();
    EXPECT_EQ(epsgtest::ReadFile(m_folder.File("pcs.csv")),
              "COORD_REF_SYS_NAME,COORD_REF_SYS_CODE\nUTM 33N,32633\n");

    std::remove(m_folder.File("pcs.csv").c_str());
    ASSERT_EQ(mkfifo(m_folder.File("pcs.csv").c_str(), 0644), 0);
    testsupport::WaitUntilEditsShow();
    EXPECT_EQ(Ycc::SavePCSRecord("Lost", 9001, 4326, 9807, 0, 0, 1, 0, 0, kAbsent, kAbsent), 0);
    EXPECT_NE(std::string(CPLGetLastErrorMsg()).find("is not a readable regular file"),
              std::string::npos)
        << CPLGetLastErrorMsg();
}

TEST_F(EpsgQueries, NoCodeIsHandedOutTwice) {
    const std::string row = ",9001,4326,16099,9807,1,0,4400,8805,2,9202,,,,,,,,,,,,,,,,,,\n";
    // Rows added by hand out of order: the new code follows the largest.
    epsgtest::AppendToFile(m_folder.File("pcs.csv"), "60004,A" + row + "60001,B" + row);
    EXPECT_EQ(Ycc::SavePCSRecord("C", 9001, 4326, 9807, 0, 0, 1, 0, 0, kAbsent, kAbsent), 60005);
    // No code is left after the largest there is.
    epsgtest::AppendToFile(m_folder.File("pcs.csv"), "2147483647,Last" + row);
    EXPECT_EQ(Ycc::SavePCSRecord("D", 9001, 4326, 9807, 0, 0, 1, 0, 0, kAbsent, kAbsent), 0);
}

TEST_F(EpsgQueries, RecordStartsOnItsOwnLineAfterAnUnterminatedLastLine) {
    std::string text = PcsText();
    text.pop_back();
    epsgtest::WriteFile(m_folder.File("pcs.csv"), text);
    ASSERT_EQ(Ycc::SavePCSRecord("After", 9001, 4326, 9807, 0, 0, 1, 0, 0, kAbsent, kAbsent),
              60000);
    EXPECT_EQ(std::string(Ycc::GetPcsEPSGString(32701)), "Non-unity scale");
    EXPECT_EQ(std::string(Ycc::GetPcsEPSGString(60000)), "After");
}

TEST_F(GeneratedEpsgQueries, ProjectionListHasOneEntryPerKvtCode) {
    YArray<YString> names;
    YArray<int> datums;
    names.Add("stale");
    datums.Add(-5);
    Ycc::GetProjectionArray(&names, &datums);
    ASSERT_EQ(names.GetSize(), 416);
    ASSERT_EQ(datums.GetSize(), 416);
    struct Case {
        int kvt;
        const char* name;
        int datum;
    };
    const Case cases[] = {
        {0, "Geographic Lat/Lon", 118},
        {1, "UTM", 118},
        {91, "OSGB36 / British National Grid", 89},  // on OSGB36, KVT datum 89
        {92, "unsupported", 118},                    // no EPSG code
        {360, "unsupported", 118},
        {16, "unsupported", 118},  // EPSG code not in pcs.csv
        {2, "Campo Inchauspe / Argentina 1", 21},
        {395, "JGD2000 / Japan Plane Rectangular CS I", 0},  // base without a KVT datum
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::string(names[c.kvt]), c.name) << c.kvt;
        EXPECT_EQ(datums[c.kvt], c.datum) << c.kvt;
    }
    // Without a datum list only the names are made.
    YArray<YString> onlyNames;
    Ycc::GetProjectionArray(&onlyNames, nullptr);
    EXPECT_EQ(onlyNames.GetSize(), 416);
}

// The projection list as the three whole columns that GetColomnCSV lists give it (override
// rows first, comment rows left out, the first row of a code taken): the answers the list
// keeps, whatever the tables hold.
void ProjectionListFromColumns(std::vector<std::string>& names, std::vector<int>& datums) {
    YArray<YString> codes, systemNames, bases;
    Ycc::GetColomnCSV("pcs.csv", "COORD_REF_SYS_CODE", codes);
    Ycc::GetColomnCSV("pcs.csv", "COORD_REF_SYS_NAME", systemNames);
    Ycc::GetColomnCSV("pcs.csv", "SOURCE_GEOGCRS_CODE", bases);
    const auto kvtDatumOf = [](int epsg) {
        for (const KVTCodePair& row : kvt::kDatumTable)
            if (epsg > 0 && row.nEPSGCode == epsg)
                return row.nKVTCode;
        return 0;
    };
    names.clear();
    datums.clear();
    for (int k = 0; k < 416; ++k) {
        if (k == kvt::kProjGeographicWGS84 || k == kvt::kProjUTM) {
            names.push_back(k == kvt::kProjUTM ? "UTM" : "Geographic Lat/Lon");
            datums.push_back(118);
            continue;
        }
        const int epsg = Ycc::KVTProjToEpsg(k, 0, 0);
        int row = 0;
        while (row < codes.GetSize() && (epsg == 0 || std::atoi(codes[row].c_str()) != epsg))
            ++row;
        if (row == codes.GetSize()) {
            names.push_back("unsupported");
            datums.push_back(118);
            continue;
        }
        names.push_back(row < systemNames.GetSize() ? systemNames[row].c_str() : "");
        datums.push_back(row < bases.GetSize() ? kvtDatumOf(std::atoi(bases[row].c_str())) : 0);
    }
}

// Every state of the tables gives the list the whole columns give, as the tables change from
// one call to the next: override rows, duplicate codes, comments, codes read as integers,
// columns that one table lacks, short rows, quoted names, missing and empty tables.
TEST_F(EpsgQueries, ProjectionListFollowsTheColumnsOfTheTablesAsTheyChange) {
    const std::string header = "COORD_REF_SYS_CODE,COORD_REF_SYS_NAME,SOURCE_GEOGCRS_CODE\n";
    const std::string grid = std::to_string(Ycc::KVTProjToEpsg(91, 0, 0));
    const std::string two = std::to_string(Ycc::KVTProjToEpsg(2, 0, 0));
    const std::string japan = std::to_string(Ycc::KVTProjToEpsg(395, 0, 0));
    struct Case {
        const char* name;
        const char* overrideText;                        // null: no override file
        std::string mainText;                            // "-": no pcs.csv
        std::vector<std::pair<int, std::string>> names;  // a few names by KVT code
    };
    const std::vector<Case> cases = {
        {"first row of a code, an override file without rows",
         "COORD_REF_SYS_CODE,COORD_REF_SYS_NAME,SOURCE_GEOGCRS_CODE\n",
         header + grid + ",Over,4230\n" + grid + ",Main,4277\n" + two + ",Two,4221\n" + two +
             ",Two again,4326\n",
         {{91, "Over"}, {2, "Two"}, {16, "unsupported"}}},
        {"comment rows",
         nullptr,
         header + "# note,x,y\n" + two + ",Two,4221\n#,\n" + grid + ",Grid,4277\n" + "#" + japan +
             ",Commented,4326\n",
         {{2, "Two"}, {91, "Grid"}, {395, "unsupported"}}},
        {"codes read as integers",
         nullptr,
         header + " " + grid + "x,Spaced,4277\n0" + two + ",Zero led,4221\n",
         {{91, "Spaced"}, {2, "Zero led"}}},
        {"short rows", nullptr, header + two + "\n" + grid + ",Grid\n", {{2, ""}, {91, "Grid"}}},
        {"quoted names",
         nullptr,
         header + grid + ",\"Grid, \"\"quoted\"\"\",4277\n",
         {{91, "Grid, \"quoted\""}}},
        {"no pcs.csv", nullptr, "-", {{91, "unsupported"}, {0, "Geographic Lat/Lon"}}},
        {"empty pcs.csv", nullptr, "", {{91, "unsupported"}}},
    };
    const std::string overrideFile = m_folder.File("pcs.override.csv");
    const std::string mainFile = m_folder.File("pcs.csv");
    // The tables are edited behind the driver's back, as another program edits them.
    const auto check = [](const std::string& name,
                          const std::vector<std::pair<int, std::string>>& expected) {
        testsupport::WaitUntilEditsShow();
        YArray<YString> names;
        YArray<int> datums;
        Ycc::GetProjectionArray(&names, &datums);
        std::vector<std::string> wantedNames;
        std::vector<int> wantedDatums;
        ProjectionListFromColumns(wantedNames, wantedDatums);
        EXPECT_EQ(epsgtest::ToVector(names), wantedNames) << name;
        std::vector<int> gotDatums;
        for (int i = 0; i < datums.GetSize(); ++i)
            gotDatums.push_back(datums[i]);
        EXPECT_EQ(gotDatums, wantedDatums) << name;
        for (const auto& [kvt, text] : expected)
            EXPECT_EQ(wantedNames.at(static_cast<std::size_t>(kvt)), text) << name << " " << kvt;
    };
    for (const Case& c : cases) {
        if (c.overrideText != nullptr)
            epsgtest::WriteFile(overrideFile, c.overrideText);
        else
            std::remove(overrideFile.c_str());
        if (c.mainText == "-")
            std::remove(mainFile.c_str());
        else
            epsgtest::WriteFile(mainFile, c.mainText);
        check(c.name, c.names);
    }

    // Override rows come first, also where the override file lacks the name column: the
    // columns are then listed with different lengths, and positions are taken as they are.
    epsgtest::WriteFile(mainFile, header + two + ",Two,4221\n" + grid + ",Grid,4277\n");
    epsgtest::WriteFile(overrideFile, header + grid + ",Over,4230\n");
    check("override rows", {{91, "Over"}, {2, "Two"}});
    epsgtest::WriteFile(overrideFile,
                        "COORD_REF_SYS_CODE,SOURCE_GEOGCRS_CODE\n" + grid + ",4230\n");
    check("override without the name column", {{91, "Two"}, {2, "Grid"}});

    // Records that SavePCSRecord appends are seen by the next list.
    std::remove(overrideFile.c_str());
    epsgtest::CopyFiles(epsgtest::FixtureFolder("tables"), m_folder.Path());
    check("fixture tables", {{91, "OSGB36 / British National Grid"}});
    ASSERT_EQ(
        Ycc::SavePCSRecord("Saved", 9001, 4326, 9807, 0, 15, 0.9996, 500000, 0, kAbsent, kAbsent),
        60000);
    epsgtest::AppendToFile(mainFile, grid + ",Later duplicate,4326,,,,,,,,,,,,,,,,,,,,,,,,,,,\n");
    check("after a saved record", {{91, "OSGB36 / British National Grid"}});
}

TEST_F(GeneratedEpsgQueries, DatumListHasOneNamePerKvtDatum) {
    YArray<YString> names;
    Ycc::GetDatumArray(&names);
    ASSERT_EQ(names.GetSize(), 128);
    EXPECT_EQ(std::string(names[118]), "WGS 84");
    EXPECT_EQ(std::string(names[41]), "ED50");
    for (int empty : {106, 121, 127})
        EXPECT_EQ(std::string(names[empty]), "") << empty;
}

}  // namespace
