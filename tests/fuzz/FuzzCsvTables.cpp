// The CSV layer and the EPSG look-ups on arbitrary table content. The resource folder holds a
// small set of good tables; the first input byte picks the table the rest of the input
// replaces for one run. Every query that reads that table is then asked about the code its
// first data row starts with, and the good table is put back. A user system saved into any
// pcs.csv is found again as a row of its own, under a code no other row has.

#include <unistd.h>

#include <cpl_csv.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "driver/Ycc.h"
#include "driver/sref/YSpatialReference.h"
#include "runtime/YArray.h"

namespace {

using CCPlugIns::Ycc;

struct Table {
    const char* name;
    const char* key;
};

constexpr Table kTables[] = {
    {"pcs.csv", "COORD_REF_SYS_CODE"},
    {"pcs.override.csv", "COORD_REF_SYS_CODE"},
    {"gcs.csv", "COORD_REF_SYS_CODE"},
    {"gcs.override.csv", "COORD_REF_SYS_CODE"},
    {"unit_of_measure.csv", "UOM_CODE"},
    {"ellipsoid.csv", "ELLIPSOID_CODE"},
    {"prime_meridian.csv", "PRIME_MERIDIAN_CODE"},
    {"coordinate_axis.csv", "COORD_SYS_CODE"},
};
constexpr int kTableCount = sizeof kTables / sizeof *kTables;
constexpr int kFallbackCode = 4326;
constexpr int kAbsent = -999999;
constexpr const char kUserSystemName[] = "fuzz, \"user\" system";

// The folder with the good tables, filled once.
const std::string& ResourceFolder() {
    static const std::string folder = [] {
        const std::string& scratch = yrdfuzz::ScratchResourceFolder();
        for (const Table& table : kTables)
            std::filesystem::copy_file(std::string(YRD_FUZZ_TABLES) + "/" + table.name,
                                       scratch + "/" + table.name);
        return scratch;
    }();
    return folder;
}

// Replaces the file by a new one (a new inode, so every cache sees the change).
void Replace(const std::string& path, const std::string& contents) {
    const std::string next = path + ".next";
    yrdfuzz::WriteFile(next, contents);
    std::rename(next.c_str(), path.c_str());
    CSVDeaccess(nullptr);
}

// The integer the first data row starts with, or the fallback.
int FirstCode(const std::string& contents) {
    const std::size_t lineEnd = contents.find('\n');
    if (lineEnd == std::string::npos)
        return kFallbackCode;
    const int code = std::atoi(contents.c_str() + lineEnd + 1);
    return code != 0 ? code : kFallbackCode;
}

// The first header field, as a column name to ask for.
std::string FirstColumn(const std::string& contents) {
    return contents.substr(0, contents.find_first_of(",\r\n"));
}

void SaveUserSystem();

void Query(const Table& table, const std::string& contents) {
    const int code = FirstCode(contents);
    const std::string codeText = std::to_string(code);

    YArray<YString> values;
    Ycc::GetColomnCSV(table.name, table.key, values);
    Ycc::GetColomnCSV(table.name, FirstColumn(contents).c_str(), values);
    Ycc::GetIndexCSV(table.name, table.key, code);
    YArray<YString> record;
    Ycc::GetRecordCSV(table.name, table.key, codeText.c_str(), record);

    double parameters[7] = {};
    Ycc::GetProjTRFInfo(code, parameters);
    Ycc::GetPcsEPSGString(code);
    Ycc::GetDatumEPSGString(code);

    CCPlugIns::YSpatialReference srs;
    if (srs.importFromEPSG(code) == 0) {
        YString wkt;
        srs.exportToWkt(wkt);
    }
    srs.GetProjectionName();
    srs.GetDatumName();
    srs.GetUnitName();

    if (table.name == kTables[0].name)
        SaveUserSystem();
}

// A record appended to pcs.csv must be a row of its own that no other row shares the code of,
// whatever the table held: a table whose rows cannot all be read is not appended to.
void SaveUserSystem() {
    const char* const key = kTables[0].key;
    YArray<YString> before;
    Ycc::GetColomnCSV(kTables[0].name, key, before);
    const int code = Ycc::SavePCSRecord(kUserSystemName, 9001, 4326, 9807, 0, 15, 0.9996, 500000, 0,
                                        kAbsent, kAbsent);
    if (code == 0 || before.GetSize() == 0)
        return;
    YArray<YString> after;
    Ycc::GetColomnCSV(kTables[0].name, key, after);
    int uses = 0;
    for (int i = 0; i < after.GetSize(); ++i)
        uses += std::atoi(after[i].c_str()) == code ? 1 : 0;
    yrdfuzz::Check(uses == 1);
    YArray<YString> record;
    Ycc::GetRecordCSV(kTables[0].name, key, std::to_string(code).c_str(), record);
    yrdfuzz::Check(record.GetSize() > 1 && record[1] == kUserSystemName);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string& folder = ResourceFolder();
    const Table& table = kTables[data[0] % kTableCount];
    const std::string path = folder + "/" + table.name;
    const std::string good = yrdfuzz::ReadFile(std::string(YRD_FUZZ_TABLES) + "/" + table.name);
    const std::string contents(reinterpret_cast<const char*>(data + 1), size - 1);

    Replace(path, contents);
    Query(table, contents);
    Replace(path, good);
    return 0;
}
