// The files the driver writes, under a disk that fills up part-way through a write, and the
// look-ups over a resource folder whose tables are damaged.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cpl_conv.h>
#include <cpl_error.h>

#include <functional>
#include <string>
#include <vector>

#include "HardeningSupport.h"
#include "driver/Ycc.h"
#include "driver/catalogue/YCSFileManager.h"
#include "driver/catalogue/YCoordFolder.h"
#include "runtime/YArray.h"

namespace {

using CCPlugIns::YCSFileManager;
using CCPlugIns::Ycc;
using hardening::FileSizeLimit;
using hardening::ReadFile;
using hardening::ResourceFolder;

constexpr int kAbsent = -999999;
constexpr int kTransverseMercator = 9807;
// Room for a few bytes of a record past the table's end, not for the whole record.
constexpr off_t kBytesLeftOnDisk = 12;

// Each test gets a new fixture and with it its own resource folder, so records saved by one test
// are not seen by the next.
class FaultTest : public ::testing::Test {
protected:
    // The failures provoked here are expected, so CPL's messages about them are silenced.
    static void SetUpTestSuite() { CPLSetErrorHandler(CPLQuietErrorHandler); }

    // A missing file gives -1, so WithFullDisk needs an existing file for its limit to leave
    // exactly kBytesLeftOnDisk bytes.
    static off_t SizeOf(const std::string& path) {
        struct stat info {};
        return stat(path.c_str(), &info) == 0 ? info.st_size : -1;
    }

    // Runs write with the disk nearly full beside the file at path.
    static void WithFullDisk(const std::string& path, const std::function<void()>& write) {
        // The size is taken before write runs. The limit covers the whole process, not just this
        // file, and ends with this scope, so the checks after the call can write freely again.
        FileSizeLimit limit(static_cast<rlim_t>(SizeOf(path) + kBytesLeftOnDisk));
        write();
    }

    // Only the name varies between calls. The result is the code given to the new record, or 0
    // when it could not be written.
    static int SaveUserSystem(const char* name) {
        return Ycc::SavePCSRecord(name, 9001, 4326, kTransverseMercator, 0, 15, 0.9996, 500000, 0,
                                  kAbsent, kAbsent);
    }

    // Copies the values into standard strings so that whole columns can be compared with ==.
    static std::vector<std::string> Column(const char* table, const char* column) {
        YArray<YString> values;
        Ycc::GetColomnCSV(table, column, values);
        std::vector<std::string> out;
        for (int i = 0; i < values.GetSize(); ++i)
            out.emplace_back(values[i].c_str());
        return out;
    }

    ResourceFolder m_Resource;
};

// A record whose name is quoted (it holds a comma): cut short, it would leave an open quote
// that swallows every record appended after it.
TEST_F(FaultTest, UserSystemCutShortByAFullDiskIsTakenBack) {
    const std::string table = m_Resource.File("pcs.csv");
    // The table starts with codes 3035 and 32633; the first user record gets 60000.
    ASSERT_EQ(SaveUserSystem("First, kept"), 60000);
    const std::string before = ReadFile(table);

    // Starting at -1 proves that the 0 expected below came from the call.
    int failed = -1;
    WithFullDisk(table, [&] { failed = SaveUserSystem("Second, lost"); });
    EXPECT_EQ(failed, 0) << "a record that was not written reports no code";
    // Comparing the whole file also catches the few bytes that did fit before the limit was
    // reached.
    EXPECT_EQ(ReadFile(table), before);

    // The table still reads whole, and the next record is found under the next code.
    hardening::ForgetCsvTables();
    // The code is 60001, not 60002: the failed save must not use one up.
    EXPECT_EQ(SaveUserSystem("Third"), 60001);
    const std::vector<std::string> codes = Column("pcs.csv", "COORD_REF_SYS_CODE");
    const std::vector<std::string> expected = {"3035", "32633", "60000", "60001"};
    EXPECT_EQ(codes, expected);
    const std::vector<std::string> names = Column("pcs.csv", "COORD_REF_SYS_NAME");
    // Fatal, because the next lines index the vector up to 3.
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[2], "First, kept");
    EXPECT_EQ(names[3], "Third");
}

TEST_F(FaultTest, Proj4RecordCutShortByAFullDiskIsTakenBack) {
    YCSFileManager manager;
    manager.SaveProj4(1, "+proj=longlat +datum=WGS84");
    manager.SaveProj4(2, "+proj=utm +zone=33 +datum=WGS84");
    const std::string file = m_Resource.File(YCSFileManager::kProj4FileName);
    const std::string before = ReadFile(file);

    // The definition alone is longer than the 12 bytes left, so the record cannot fit.
    WithFullDisk(file, [&] { manager.SaveProj4(3, "+proj=merc +lon_0=0 +datum=WGS84"); });
    EXPECT_EQ(ReadFile(file), before);

    // Written with the limit lifted. Had part of record 3 stayed behind, this record would be
    // appended to that fragment and the look-up of code 4 below would fail.
    manager.SaveProj4(4, "+proj=lcc +lat_1=33 +lat_2=45");
    struct Case {
        const char* proj4;
        bool found;
        int code;
    };
    const Case cases[] = {
        {"+proj=longlat +datum=WGS84", true, 1},
        {"+proj=utm +zone=33 +datum=WGS84", true, 2},
        {"+proj=merc +lon_0=0 +datum=WGS84", false, 0},
        {"+proj=lcc +lat_1=33 +lat_2=45", true, 4},
    };
    for (const Case& c : cases) {
        int code = 0;
        EXPECT_EQ(manager.IsExist(c.proj4, code), c.found) << c.proj4;
        EXPECT_EQ(code, c.code) << c.proj4;
    }
}

// ---- Damaged resource tables ---------------------------------------------------------------

struct Damage {
    // Each apply gets the full path of a file and replaces whatever is there, so the same list
    // serves the CSV tables and the catalogue files.
    const char* name;
    std::function<void(const std::string& path)> apply;
};

const Damage kDamages[] = {
    {"empty", [](const std::string& path) { hardening::WriteFile(path, ""); }},
    {"cut inside the header",
     [](const std::string& path) { hardening::WriteFile(path, "COORD_REF_SYS_CODE,COORD_RE"); }},
    {"missing", [](const std::string& path) { unlink(path.c_str()); }},
    {"a folder in its place",
     [](const std::string& path) {
         // mkdir fails when the name is taken, so the file has to go first.
         unlink(path.c_str());
         mkdir(path.c_str(), 0755);
     }},
};

TEST_F(FaultTest, DamagedTablesGiveEmptyResults) {
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        // A new folder for each kind of damage, so that every round starts from whole tables.
        ResourceFolder resource;
        for (const char* table : {"pcs.csv", "pcs.override.csv", "gcs.csv", "gcs.override.csv"})
            damage.apply(resource.File(table));
        // Without this, tables kept in memory from earlier reads could answer instead of the
        // damaged files.
        hardening::ForgetCsvTables();

        EXPECT_TRUE(Column("pcs.csv", "COORD_REF_SYS_NAME").empty());
        EXPECT_EQ(Ycc::GetIndexCSV("pcs.csv", "COORD_REF_SYS_CODE", 32633), 0);
        YArray<YString> record;
        Ycc::GetRecordCSV("gcs.csv", "COORD_REF_SYS_CODE", "4326", record);
        EXPECT_EQ(record.GetSize(), 0);
        EXPECT_STREQ(Ycc::GetPcsEPSGString(32633).c_str(), "");
        EXPECT_STREQ(Ycc::GetDatumEPSGString(4326).c_str(), "");
        // The -1 fill makes a write to the first element visible.
        double parameters[7] = {-1, -1, -1, -1, -1, -1, -1};
        Ycc::GetProjTRFInfo(32633, parameters);
        EXPECT_EQ(parameters[0], -1) << "nothing written for a code that is not found";
    }
}

TEST_F(FaultTest, DamagedCatalogueFilesLoadAsEmptyTrees) {
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        ResourceFolder resource;
        const std::string catalogue = resource.File(YCSFileManager::kCatalogueFileName);
        // Valid content goes in before the damage: one geographic entry here and one definition
        // below. If a damage had no effect, the child count or IsExist would show it.
        hardening::WriteFile(catalogue, "[GCS]\n4326,WGS 84,\n-1\n[END]\n");
        damage.apply(catalogue);
        const std::string proj4 = resource.File(YCSFileManager::kProj4FileName);
        hardening::WriteFile(proj4, "1,+proj=longlat\r\n");
        damage.apply(proj4);

        YCSFileManager manager;
        manager.LoadCSini();
        for (CCPlugIns::YCoordFolder* root :
             {manager.m_pGeographic, manager.m_pProjected, manager.m_pFavorite}) {
            // The three roots must exist even when nothing could be loaded; a null one ends the
            // test before it is dereferenced.
            ASSERT_NE(root, nullptr);
            EXPECT_EQ(root->m_Children.GetCount(), 0);
        }
        // An unsuccessful look-up must leave the caller's code as it was, which a start value of 0
        // could not show.
        int code = -7;
        EXPECT_FALSE(manager.IsExist("+proj=longlat", code));
        EXPECT_EQ(code, -7);
    }
}

}  // namespace
