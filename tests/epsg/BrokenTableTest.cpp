// Look-ups through GDAL's CSV functions in tables that cannot be read to their end: each fails
// with the driver's failure value and names the row that stopped the table, instead of
// answering from the part read (or blocking on a FIFO).

#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <cpl_conv.h>
#include <cpl_error.h>
#include <gtest/gtest.h>

#include "EpsgTestSupport.h"
#include "driver/Ycc.h"
#include "driver/epsg/Yogr_fromepsg.h"
#include "driver/sref/YSpatialReference.h"
#include "driver/tables/YCsvAccess.h"

using namespace CCPlugIns;

namespace {

// Breaks line `line` (counted from 1) of a table: `mark` is put after its first comma.
void BreakLine(const std::string& path, int line, const std::string& mark) {
    // The text is changed in memory and written back whole. The table must have the line asked
    // for, with a comma in it: a failed find gives npos, and adding 1 wraps that to 0, the start
    // of the file.
    std::string text = epsgtest::ReadFile(path);
    std::size_t start = 0;
    for (int i = 1; i < line; ++i)
        start = text.find('\n', start) + 1;
    text.insert(text.find(',', start) + 1, mark);
    epsgtest::WriteFile(path, text);
}

// The table is removed first because mkfifo fails when the path exists. The ASSERT returns from
// this helper only, not from the test that called it.
void MakeFifo(const std::string& path) {
    std::remove(path.c_str());
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
}

// A CPLStrdup name handed out by a look-up, freed at the end.
struct OwnedName {
    // Starts as null so that the destructor is harmless when a look-up fails before storing a
    // name; it also runs when an ASSERT leaves the test early.
    char* text = nullptr;
    ~OwnedName() { CPLFree(text); }
};

// A look-up of 32633 or 4326 that answers (true) or fails.
struct LookUp {
    const char* name;
    std::function<bool()> run;
};

// The list is a function-local static, so the reference returned stays valid for the cases that
// keep it. The order counts as well: OverrideLookUps picks its entries by index.
const std::vector<LookUp>& ProjectedLookUps() {
    static const std::vector<LookUp> lookUps = {
        {"EPSGGetProjCSInfo",
         [] {
             int unit = 0;
             return EPSGGetProjCSInfo(32633, nullptr, &unit, nullptr, nullptr, nullptr, nullptr) !=
                    0;
         }},
        {"EPSGGetProjParameters",
         [] {
             int codes[kEPSGProjParameterCount] = {};
             double values[kEPSGProjParameterCount] = {};
             return EPSGGetProjParameters(32633, codes, nullptr, values) != 0;
         }},
        {"KVTGetPCSInfo",
         [] {
             int unit = 0, geog = 0, ellipsoid = 0, method = 0;
             return Ycc::KVTGetPCSInfo(32633, &unit, &geog, &ellipsoid, &method, nullptr) != 0;
         }},
    };
    return lookUps;
}

// The override is read first only by these.
const std::vector<LookUp>& OverrideLookUps() {
    // Indexes 1 and 2 are EPSGGetProjParameters and KVTGetPCSInfo; EPSGGetProjCSInfo at index 0 is
    // left out.
    static const std::vector<LookUp> lookUps = {
        ProjectedLookUps()[1],
        ProjectedLookUps()[2],
        {"importFromEPSGA",
         [] {
             // A new object for each run, so nothing imported by an earlier look-up can pass for
             // an answer.
             YSpatialReference srs;
             return srs.importFromEPSGA(32633) == OGRERR_NONE;
         }},
    };
    return lookUps;
}

const std::vector<LookUp>& GeographicLookUps() {
    static const std::vector<LookUp> lookUps = {
        {"EPSGGetGeogCSInfo",
         [] {
             int datum = 0;
             return EPSGGetGeogCSInfo(4326, nullptr, &datum, nullptr, nullptr, nullptr, nullptr,
                                      nullptr) != 0;
         }},
        {"importFromEPSGA",
         [] {
             YSpatialReference srs;
             return srs.importFromEPSGA(4326) == OGRERR_NONE;
         }},
    };
    return lookUps;
}

TEST(BrokenTables, LookUpsFailAndNameTheRow) {
    // The rest of a row after its name. A case puts a code and an opening quote before it, as in
    // 60000,"Open, and with no closing quote these commas become part of the quoted field.
    const std::string row = ",9001,4326,16099,9807,1,0,4400,8805,2,9202,,,,,,,,,,,,,,,,,,\n";
    struct Case {
        const char* name;
        const char* table;
        std::function<void(const std::string&)> breakTable;
        const char* report;
        // A reference, not a copy: it is bound to one of the static lists above, which outlive the
        // cases.
        const std::vector<LookUp>& lookUps;
    };
    const std::vector<Case> cases = {
        {"unclosed quote early", "pcs.csv", [](const std::string& p) { BreakLine(p, 3, "\""); },
         "pcs.csv: the row at line 3 (27700) opens a quoted field", ProjectedLookUps()},
        {"unclosed quote late", "pcs.csv",
         [&](const std::string& p) { epsgtest::AppendToFile(p, "60000,\"Open" + row); },
         "pcs.csv: the row at line 8 (60000) opens a quoted field", ProjectedLookUps()},
        {"unclosed quote in the row asked for", "pcs.csv",
         [](const std::string& p) { BreakLine(p, 5, "\""); },
         "pcs.csv: the row at line 5 (32633) opens a quoted field", ProjectedLookUps()},
        {"unclosed quote in the override", "pcs.override.csv",
         [&](const std::string& p) { epsgtest::AppendToFile(p, "60009,\"Open" + row); },
         "pcs.override.csv: the row at line 3 (60009) opens a quoted field", OverrideLookUps()},
        {"NUL byte", "pcs.csv", [](const std::string& p) { BreakLine(p, 3, std::string(1, '\0')); },
         "pcs.csv: the row at line 3 (27700) holds a NUL byte", ProjectedLookUps()},
        {"FIFO", "pcs.csv", MakeFifo, "pcs.csv is not a regular file", ProjectedLookUps()},
        {"geographic override with an unclosed quote", "gcs.override.csv",
         [](const std::string& p) { BreakLine(p, 2, "\""); },
         "gcs.override.csv: the row at line 2 (4326) opens a quoted field", GeographicLookUps()},
        {"geographic table as a FIFO", "gcs.csv", MakeFifo, "gcs.csv is not a regular file",
         GeographicLookUps()},
    };
    for (const Case& c : cases) {
        epsgtest::FixtureTables folder;
        const epsgtest::QuietGdal quiet;
        // Every look-up must first succeed on the intact tables, or its later failure would prove
        // nothing. This also means the table is broken after it has been in use.
        for (const LookUp& lookUp : c.lookUps)
            ASSERT_TRUE(lookUp.run()) << c.name << ", " << lookUp.name << ": well-formed";
        c.breakTable(folder.File(c.table));
        // Must stand between the edit and the next look-ups, which have to see the changed file
        // rather than what was read before.
        testsupport::WaitUntilEditsShow();
        for (const LookUp& lookUp : c.lookUps) {
            // Clears the message of the look-up before, which would otherwise satisfy the check
            // for one that fails silently.
            CPLErrorReset();
            EXPECT_FALSE(lookUp.run()) << c.name << ", " << lookUp.name;
            // Every failing look-up reports, not only the one that read the table.
            const std::string message = CPLGetLastErrorMsg();
            EXPECT_NE(message.find(c.report), std::string::npos)
                << c.name << ", " << lookUp.name << ": " << message;
        }
        // Several look-ups have failed by now, but the report is handed out once: the first take
        // returns it and the second finds nothing.
        EXPECT_NE(std::string(TakeTableReport().c_str()).find(c.report), std::string::npos)
            << c.name;
        EXPECT_TRUE(TakeTableReport().IsEmpty()) << c.name;
    }
}

// Mended, the table answers again as before it broke.
TEST(BrokenTables, AMendedTableAnswersAgain) {
    epsgtest::FixtureTables folder;
    const epsgtest::QuietGdal quiet;
    // Two owners, because reusing one would overwrite the first name's pointer before it was freed
    // or compared.
    OwnedName before, after;
    ASSERT_EQ(EPSGGetProjCSInfo(32633, &before.text, nullptr, nullptr, nullptr, nullptr, nullptr),
              1);
    const std::string table = folder.File("pcs.csv");
    const std::string text = epsgtest::ReadFile(table);
    BreakLine(table, 3, "\"");
    testsupport::WaitUntilEditsShow();
    // Shows that the break took effect; without this, the last look-up could succeed simply
    // because the edit was never noticed.
    EXPECT_EQ(EPSGGetProjCSInfo(32633, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    // Puts back the exact text read before the break, then waits again, since this is a second
    // edit to the same file.
    epsgtest::WriteFile(table, text);
    testsupport::WaitUntilEditsShow();
    ASSERT_EQ(EPSGGetProjCSInfo(32633, &after.text, nullptr, nullptr, nullptr, nullptr, nullptr),
              1);
    EXPECT_STREQ(after.text, before.text);
}

}  // namespace
