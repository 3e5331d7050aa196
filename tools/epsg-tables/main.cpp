// epsg-tables: writes the EPSG CSV tables of the resource folder from PROJ's proj.db.
//
//   epsg-tables [--proj-db FILE] FOLDER
//
// Without --proj-db the database is looked for in PROJ_DATA, then PROJ_LIB (each may list
// several folders separated by ':'), then PROJ's installed data folder. The tool refuses to run
// when the folder's override tables hold anything beyond their header line, and carries the
// user's own projected systems (codes from 60000 upwards) of an existing pcs.csv over into the
// new one.

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tools/epsg-tables/CsvTableWriter.h"
#include "tools/epsg-tables/EpsgTableBuilder.h"
#include "tools/epsg-tables/ProjDatabase.h"

#ifndef YRD_PROJ_DATADIR
#define YRD_PROJ_DATADIR "/usr/share/proj"
#endif

namespace {

using namespace epsgtables;

// The refusal over override records has its own status (2), apart from a usage error (1), which
// also covers a FOLDER that is no directory, and from a database or write failure (3).
constexpr int kExitOk = 0;
constexpr int kExitUsage = 1;
constexpr int kExitRefused = 2;
constexpr int kExitFailed = 3;

bool IsFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Appends the folders of a ':'-separated list in their order, skipping empty pieces: "/a::/b" adds
// /a and /b. A null list, which getenv returns for an unset variable, adds nothing.
void AddSearchList(const char* list, std::vector<std::string>& folders) {
    if (!list)
        return;
    std::string all = list;
    size_t start = 0;
    while (start <= all.size()) {
        const size_t end = all.find(':', start);
        // Without a further ':' the length passed is npos, so substr takes the rest of the list.
        const std::string folder = all.substr(start, end == std::string::npos ? end : end - start);
        if (!folder.empty())
            folders.push_back(folder);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
}

// The order of the list is the order of preference: the first folder that holds a regular file
// proj.db wins. Returns the empty string when none does, which main() reports as a failure.
std::string FindProjDatabase() {
    std::vector<std::string> folders;
    AddSearchList(std::getenv("PROJ_DATA"), folders);
    AddSearchList(std::getenv("PROJ_LIB"), folders);
    folders.push_back(YRD_PROJ_DATADIR);
    folders.push_back("/usr/share/proj");
    for (const std::string& folder : folders) {
        const std::string candidate = folder + "/proj.db";
        if (IsFile(candidate))
            return candidate;
    }
    return std::string();
}

// True when the file exists and holds a non-blank line after its header line.
bool HoldsRecords(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    if (!std::getline(in, line))
        return false;
    while (std::getline(in, line))
        if (line.find_first_not_of(" \t\r") != std::string::npos)
            return true;
    return false;
}

// The lines of an existing projected-system table that hold user records.
std::vector<std::string> UserRecords(const std::string& path) {
    std::vector<std::string> records;
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // atol stops at the first character that is no digit, so "60001,Site grid" reads as 60001
        // and is kept, while a line starting with 32633 is left to the database. Blank lines read
        // as 0 and drop out.
        if (std::atol(line.c_str()) >= kFirstUserCode)
            records.push_back(line);
    }
    return records;
}

// One output file of the run. A null write means that the table consists of its header line alone,
// as for the two override tables.
struct Table {
    const char* name;
    const std::vector<std::string>& header;
    bool (EpsgTableBuilder::*write)(CsvTableWriter&);
};

int Run(const std::string& dbPath, const std::string& folder) {
    if (!IsDirectory(folder)) {
        std::fprintf(stderr, "epsg-tables: %s is not a folder\n", folder.c_str());
        return kExitUsage;
    }
    // This check comes before the database is opened or a writer exists, so a refused run has not
    // begun on any table.
    for (const char* name : {"gcs.override.csv", "pcs.override.csv"}) {
        const std::string path = folder + "/" + name;
        if (HoldsRecords(path)) {
            std::fprintf(stderr,
                         "epsg-tables: %s holds user records; refusing to overwrite the "
                         "tables of %s\n",
                         path.c_str(), folder.c_str());
            return kExitRefused;
        }
    }

    ProjDatabase db(dbPath);
    if (!db.IsOpen()) {
        std::fprintf(stderr, "epsg-tables: cannot open %s: %s\n", dbPath.c_str(),
                     db.Error().c_str());
        return kExitFailed;
    }
    EpsgTableBuilder builder(db);
    // The old pcs.csv has to be read before the loop below creates the writer for the same path.
    const std::vector<std::string> userRecords = UserRecords(folder + "/pcs.csv");

    const Table tables[] = {
        {"gcs.csv", GcsHeader(), &EpsgTableBuilder::WriteGcs},
        {"gcs.override.csv", GcsOverrideHeader(), nullptr},
        {"pcs.csv", PcsHeader(), &EpsgTableBuilder::WritePcs},
        {"pcs.override.csv", PcsOverrideHeader(), nullptr},
        {"unit_of_measure.csv", UnitOfMeasureHeader(), &EpsgTableBuilder::WriteUnitsOfMeasure},
        {"ellipsoid.csv", EllipsoidHeader(), &EpsgTableBuilder::WriteEllipsoids},
        {"prime_meridian.csv", PrimeMeridianHeader(), &EpsgTableBuilder::WritePrimeMeridians},
        {"coordinate_axis.csv", CoordinateAxisHeader(), &EpsgTableBuilder::WriteCoordinateAxes},
    };
    // The writers are kept until every table has been built, and only then committed, so a failure
    // while building returns before the first Commit().
    std::vector<std::unique_ptr<CsvTableWriter>> writers;
    for (const Table& table : tables) {
        const std::string path = folder + "/" + table.name;
        auto writer = std::make_unique<CsvTableWriter>(path, table.header);
        bool ok = writer->IsOpen();
        if (ok && table.write)
            ok = (builder.*table.write)(*writer);
        // The user records follow the rows from the database. Those all have codes below
        // kFirstUserCode, so the two groups cannot share a code.
        if (ok && std::string(table.name) == "pcs.csv")
            for (const std::string& record : userRecords)
                writer->WriteRawLine(record);
        if (!ok) {
            std::fprintf(stderr, "epsg-tables: cannot write %s\n", path.c_str());
            return kExitFailed;
        }
        writers.push_back(std::move(writer));
    }
    // Each table added exactly one writer, in order, so index i names the same table in both
    // lists. The first failed commit ends the run; tables before it are already committed.
    for (size_t i = 0; i < writers.size(); ++i) {
        if (!writers[i]->Commit()) {
            std::fprintf(stderr, "epsg-tables: cannot write %s/%s\n", folder.c_str(),
                         tables[i].name);
            return kExitFailed;
        }
    }
    return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dbPath;
    std::string folder;
    bool usageError = false;
    for (int i = 1; i < argc && !usageError; ++i) {
        const std::string arg = argv[i];
        // As the last argument, --proj-db has no value and falls through to the usage error,
        // because a folder may not start with '-'. A second folder ends there too.
        if (arg == "--proj-db" && i + 1 < argc)
            dbPath = argv[++i];
        else if (folder.empty() && !arg.empty() && arg[0] != '-')
            folder = arg;
        else
            usageError = true;
    }
    if (usageError || folder.empty()) {
        std::fprintf(stderr, "usage: epsg-tables [--proj-db FILE] FOLDER\n");
        return kExitUsage;
    }
    // An empty value given to --proj-db counts as not given and starts the search as well.
    if (dbPath.empty())
        dbPath = FindProjDatabase();
    if (dbPath.empty()) {
        std::fprintf(stderr, "epsg-tables: no proj.db found (PROJ_DATA, PROJ_LIB, %s)\n",
                     YRD_PROJ_DATADIR);
        return kExitFailed;
    }
    return Run(dbPath, folder);
}
