// Whole-table CSV access: override order, override field insertion, comments, caching and
// bad tables; the plain CSV entry points.

#include <unistd.h>

#include <cstdio>
#include <thread>
#include <vector>

#include <cpl_error.h>
#include <gtest/gtest.h>

#include "EpsgTestSupport.h"
#include "driver/Ycc.h"
#include "driver/tables/YCsvAccess.h"
#include "abi/YRDccEntryPoints.h"

YRD_CC_DECLARE_ENTRY_POINTS()

using CCPlugIns::Ycc;
using epsgtest::ToVector;

namespace {

using Strings = std::vector<std::string>;

class CsvAccess : public ::testing::Test {
protected:
    Strings Column(const char* table, const char* column) {
        YArray<YString> values;
        Ycc::GetColomnCSV(table, column, values);
        return ToVector(values);
    }
    Strings Record(const char* table, const char* column, const char* value) {
        YArray<YString> record;
        Ycc::GetRecordCSV(table, column, value, record);
        return ToVector(record);
    }
    std::string File(const char* name) const { return m_folder.File(name); }

    epsgtest::FixtureTables m_folder;
};

TEST_F(CsvAccess, ColumnListsOverrideRowsFirstAndSkipsComments) {
    EXPECT_EQ(Column("gcs.csv", "COORD_REF_SYS_CODE"),
              (Strings{"4326", "4999", "4230", "4277", "4326", "4807", "4900", "4901", "4902",
                       "4903", "4904", "4905", "4906"}));
    // A row without the field gives the empty string; quoted fields lose their quotes.
    const Strings names = Column("gcs.csv", "DATUM_NAME");
    ASSERT_EQ(names.size(), 13u);
    EXPECT_EQ(names[6], "Frame \"datum\"");
    EXPECT_EQ(names[7], "");
    // The header is matched ignoring case; other tables have no override.
    EXPECT_EQ(Column("prime_meridian.csv", "prime_meridian_code"),
              (Strings{"8901", "8903", "8904", "8999"}));
}

TEST_F(CsvAccess, OverrideIsChosenByTheNamePassedInOrByTheFileNamePart) {
    // By name: "./gcs.csv" resolves to the same table but is not "gcs.csv", so no override.
    YArray<YString> values;
    Ycc::GetColomnCSV("./gcs.csv", "COORD_REF_SYS_CODE", values);
    ASSERT_EQ(values.GetSize(), 11);
    EXPECT_EQ(values[0], "4230");
    // By file-name part: the full path still reads the override first.
    EXPECT_EQ(CCPlugIns::CSVGetIndex(File("gcs.csv").c_str(), "COORD_REF_SYS_CODE", 4999), 1);
    EXPECT_EQ(CCPlugIns::CSVGetIndex(File("gcs.csv").c_str(), "COORD_REF_SYS_CODE", 4230), 2);
}

TEST_F(CsvAccess, IndexCountsOverrideRowsAndSkipsComments) {
    struct Case {
        const char* table;
        const char* column;
        int code;
        int index;
    };
    const Case cases[] = {
        {"gcs.csv", "COORD_REF_SYS_CODE", 4326, 0},  // first row (the override's)
        {"gcs.csv", "COORD_REF_SYS_CODE", 4277, 3},
        {"gcs.csv", "COORD_REF_SYS_CODE", 1234, 0},   // absent: also 0
        {"pcs.csv", "COORD_REF_SYS_CODE", 27700, 1},  // the comment line is not a row
        {"pcs.csv", "COORD_REF_SYS_CODE", 32701, 5},
        {"prime_meridian.csv", "PRIME_MERIDIAN_CODE", 8904, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ycc::GetIndexCSV(c.table, c.column, c.code), c.index) << c.table << " " << c.code;
}

TEST_F(CsvAccess, OverrideRecordGetsTheMainTablesColumnNumbering) {
    const Strings gcs = Record("gcs.csv", "COORD_REF_SYS_CODE", "4326");
    ASSERT_EQ(gcs.size(), 19u);
    EXPECT_EQ(gcs[1], "WGS 84 (override)");
    EXPECT_EQ(gcs[9], "0");
    EXPECT_EQ(gcs[10], "");  // the coordinate-system code the override lacks
    EXPECT_EQ(gcs[11], "9606");
    EXPECT_EQ(gcs[18], "7");

    const Strings pcs = Record("pcs.csv", "COORD_REF_SYS_CODE", "32633");
    ASSERT_EQ(pcs.size(), 30u);
    EXPECT_EQ(pcs[1], "WGS 84 / UTM zone 33N (override)");
    EXPECT_EQ(pcs[7], "0");
    EXPECT_EQ(pcs[8], "");
    EXPECT_EQ(pcs[9], "8801");
    EXPECT_EQ(pcs[13], "21");

    // A main-table record comes as read.
    const Strings main = Record("gcs.csv", "COORD_REF_SYS_CODE", "4230");
    ASSERT_EQ(main.size(), 19u);
    EXPECT_EQ(main[10], "6422");

    // A short override record is returned as read, without the insertion.
    epsgtest::AppendToFile(File("gcs.override.csv"), "4998,Short override,6326\n");
    testsupport::WaitUntilEditsShow();
    EXPECT_EQ(Record("gcs.csv", "COORD_REF_SYS_CODE", "4998"),
              (Strings{"4998", "Short override", "6326"}));
}

// The record goes after what the array holds, an override record's inserted field included;
// a code that is not found leaves the array as it was.
TEST_F(CsvAccess, RecordsAreAppendedAfterTheArraysEntries) {
    YArray<YString> record;
    record.Add("kept");
    Ycc::GetRecordCSV("pcs.csv", "COORD_REF_SYS_CODE", "32633", record);
    Ycc::GetRecordCSV("pcs.csv", "COORD_REF_SYS_CODE", "99999", record);
    Ycc::GetRecordCSV(YString("gcs.csv"), YString("COORD_REF_SYS_CODE"), YString("4326"), record);
    Ycc::GetRecordCSV("gcs.csv", "COORD_REF_SYS_CODE", "4230", record);
    const Strings values = ToVector(record);
    ASSERT_EQ(values.size(), 1u + 30u + 19u + 19u);
    EXPECT_EQ(values[0], "kept");
    EXPECT_EQ(Strings(values.begin() + 1, values.begin() + 31),
              Record("pcs.csv", "COORD_REF_SYS_CODE", "32633"));
    EXPECT_EQ(values[1 + 8], "");
    EXPECT_EQ(values[1 + 9], "8801");
    EXPECT_EQ(Strings(values.begin() + 31, values.begin() + 50),
              Record("gcs.csv", "COORD_REF_SYS_CODE", "4326"));
    EXPECT_EQ(values[31 + 10], "");
    EXPECT_EQ(values[31 + 11], "9606");
    EXPECT_EQ(values[50 + 10], "6422");
}

TEST_F(CsvAccess, RecordMatchesExactlyAndIncludesCommentLines) {
    EXPECT_TRUE(Record("gcs.csv", "COORD_REF_SYS_NAME", "ed50").empty());
    EXPECT_EQ(Record("gcs.csv", "COORD_REF_SYS_CODE", "# Hand-made rows for the catalogue tests"),
              (Strings{"# Hand-made rows for the catalogue tests"}));
    // A row too short for the column never matches, a longer one does.
    EXPECT_EQ(Record("gcs.csv", "DX", "")[0], "4326");
    EXPECT_EQ(Record("gcs.csv", "DATUM_CODE", "6901"), (Strings{"4901", "Short row", "6901"}));
}

// Edits made behind the driver's back, as another program makes them, are seen once the
// driver's bound has passed.
TEST_F(CsvAccess, ChangesToATableAreSeenWithinTheBound) {
    EXPECT_TRUE(Record("pcs.csv", "COORD_REF_SYS_CODE", "60000").empty());
    EXPECT_EQ(Column("pcs.csv", "COORD_REF_SYS_CODE").size(), 6u);

    epsgtest::AppendToFile(File("pcs.csv"), "60000,Appended,9001,4326,0,9807,1,0\n");
    testsupport::WaitUntilEditsShow();
    EXPECT_EQ(Record("pcs.csv", "COORD_REF_SYS_CODE", "60000").size(), 8u);
    EXPECT_EQ(Column("pcs.csv", "COORD_REF_SYS_CODE").back(), "60000");

    // A table replaced by a shorter one is read afresh as well.
    epsgtest::WriteFile(File("pcs.override.csv"), "COORD_REF_SYS_CODE\n");
    testsupport::WaitUntilEditsShow();
    EXPECT_EQ(Record("pcs.csv", "COORD_REF_SYS_CODE", "32633")[1], "WGS 84 / UTM zone 33N");
}

// A table that is a link to a file in another folder: the file's edits do not show in the
// resource folder, and are seen all the same.
TEST_F(CsvAccess, ALinkedTableIsSeenWhenItsFileChanges) {
    const testsupport::TempFolder elsewhere("yrd-linked");
    const std::string target = elsewhere.File("units.csv");
    epsgtest::WriteFile(target, "UOM_CODE,UNIT_OF_MEAS_NAME\n9001,metre\n");
    ASSERT_EQ(symlink(target.c_str(), File("linked.csv").c_str()), 0);
    EXPECT_EQ(Record("linked.csv", "UOM_CODE", "9001"), (Strings{"9001", "metre"}));

    // Replaced by a renamed file, as editors save.
    const std::string replacement = elsewhere.File("units.csv.new");
    epsgtest::WriteFile(replacement, "UOM_CODE,UNIT_OF_MEAS_NAME\n9001,meter\n9002,foot\n");
    ASSERT_EQ(std::rename(replacement.c_str(), target.c_str()), 0);
    testsupport::WaitUntilEditsShow();
    EXPECT_EQ(Record("linked.csv", "UOM_CODE", "9001"), (Strings{"9001", "meter"}));
    EXPECT_EQ(Record("linked.csv", "UOM_CODE", "9002"), (Strings{"9002", "foot"}));
}

TEST_F(CsvAccess, BadTablesGiveEmptyResults) {
    const std::string megabyteName(1 << 20, 'x');
    epsgtest::WriteFile(File("long.csv"), "CODE,NAME\n1," + megabyteName + "\n2,short\n");
    epsgtest::WriteFile(File("empty.csv"), "");
    epsgtest::WriteFile(File("numbers.csv"), "CODE\nabc\n12x\n 7\n");

    YArray<YString> values;
    Ycc::GetColomnCSV("missing.csv", "CODE", values);
    Ycc::GetColomnCSV("empty.csv", "CODE", values);
    Ycc::GetColomnCSV("gcs.csv", "NO_SUCH_COLUMN", values);
    Ycc::GetRecordCSV("missing.csv", "CODE", "1", values);
    Ycc::GetRecordCSV("gcs.csv", "NO_SUCH_COLUMN", "4230", values);
    Ycc::GetRecordCSV(m_folder.Path().c_str(), "CODE", "1", values);  // a folder
    EXPECT_EQ(values.GetSize(), 0);
    EXPECT_EQ(Ycc::GetIndexCSV("missing.csv", "CODE", 1), 0);
    EXPECT_EQ(Ycc::GetIndexCSV("gcs.csv", "NO_SUCH_COLUMN", 4230), 0);

    // Non-numeric codes read as their leading number, or 0.
    EXPECT_EQ(Ycc::GetIndexCSV("numbers.csv", "CODE", 12), 1);
    EXPECT_EQ(Ycc::GetIndexCSV("numbers.csv", "CODE", 7), 2);

    // A line of a megabyte is read whole.
    EXPECT_EQ(Record("long.csv", "CODE", "1"), (Strings{"1", megabyteName}));
    EXPECT_EQ(Column("long.csv", "NAME").size(), 2u);

    // A missing override file contributes nothing.
    std::remove(File("gcs.override.csv").c_str());
    testsupport::WaitUntilEditsShow();
    EXPECT_EQ(Column("gcs.csv", "COORD_REF_SYS_CODE").size(), 11u);
    EXPECT_EQ(Record("gcs.csv", "COORD_REF_SYS_CODE", "4326")[1], "WGS 84");
}

// A quote that no later line closes would make one field of the rest of the file: the table
// ends before that row, and the readers say at which line, each time the file is read.
TEST_F(CsvAccess, TablesThatStopShortOfTheirEndSayWhere) {
    struct Case {
        const char* name;
        std::string text;
        Strings codes;
        int unreadLine;  // 0: read to the end
    };
    const std::vector<Case> cases = {
        {"unclosed quote", "CODE,NAME\n1,one\n2,\"open\n3,three\n4,four\n", {"1"}, 3},
        {"unclosed in the last row", "CODE,NAME\n1,one\n2,\"open", {"1"}, 3},
        {"unclosed after a quoted line break",
         "CODE,NAME\r\n1,\"two\r\nlines\"\r\n2,x\"y\r\n3,z\r\n",
         {"1"},
         4},
        {"unclosed in the header", "CODE,\"NAME\n1,one\n", {}, 1},
        {"CR line ends", "CODE,NAME\r1,one\r2,\"open\r3,three\r", {"1"}, 3},
        {"a NUL byte hides the closing quote",
         std::string("CODE,NAME\n1,\"a\0\"\n2,x\n", 21),
         {},
         2},
        {"closed quotes, doubled quotes and quoted line breaks",
         "CODE,NAME\n1,\"a \"\"b\"\"\"\n2,\"x\ny\"\n3,\"\"\n",
         {"1", "2", "3"},
         0},
    };
    for (const Case& c : cases) {
        epsgtest::WriteFile(File("stop.csv"), c.text);
        testsupport::WaitUntilEditsShow();
        CPLErrorReset();
        const Strings codes = Column("stop.csv", "CODE");
        EXPECT_EQ(codes, c.codes) << c.name;
        const std::string message = CPLGetLastErrorMsg();
        if (c.unreadLine == 0) {
            EXPECT_EQ(message, "") << c.name;
            continue;
        }
        EXPECT_NE(message.find("stop.csv: the row at line " + std::to_string(c.unreadLine) + " ("),
                  std::string::npos)
            << c.name << ": " << message;
        EXPECT_NE(message.find("opens a quoted field that no later line closes"), std::string::npos)
            << message;
        // Rows after the stop are not found, and the row itself is not handed out.
        EXPECT_TRUE(Record("stop.csv", "CODE", "3").empty()) << c.name;
    }
}

TEST_F(CsvAccess, ThreadsReadWithCachesOfTheirOwn) {
    constexpr int kThreads = 4;
    std::vector<int> found(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                YArray<YString> record;
                Ycc::GetRecordCSV("pcs.csv", "COORD_REF_SYS_CODE", "27700", record);
                if (record.GetSize() == 30 && record[1] == "OSGB36 / British National Grid")
                    ++found[t];
            }
            Ycc::CleanupCoord();
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(found, std::vector<int>(kThreads, 50));
}

TEST_F(CsvAccess, EntryPointsForwardAndAppend) {
    YArray<YString> values;
    values.Add("kept");
    eYRDccGetColomnCSV("pcs.override.csv", "COORD_REF_SYS_CODE", values);
    eYRDccGetRecordCSV("pcs.csv", "COORD_REF_SYS_CODE", "27700", values);
    ASSERT_EQ(values.GetSize(), 1 + 1 + 30);
    EXPECT_EQ(values[0], "kept");
    EXPECT_EQ(values[1], "32633");
    EXPECT_EQ(values[3], "OSGB36 / British National Grid");
    EXPECT_EQ(eYRDccGetIndexCSV("gcs.csv", "COORD_REF_SYS_CODE", 4277), 3);
    // Null texts are empty names: nothing is found.
    eYRDccGetColomnCSV(nullptr, nullptr, values);
    eYRDccGetRecordCSV("pcs.csv", nullptr, nullptr, values);
    EXPECT_EQ(values.GetSize(), 32);
    EXPECT_EQ(eYRDccGetIndexCSV(nullptr, "CODE", 1), 0);
}

}  // namespace
