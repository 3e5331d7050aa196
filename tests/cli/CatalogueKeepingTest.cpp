// The catalogue as a place to keep systems: folders removed, entries removed by their paths,
// systems put under the wrong root noticed, and entries used as definitions.

#include <gtest/gtest.h>

#include "CliTestSupport.h"

using namespace clitest;

namespace {

// Builds the tree that two of the tests start from: GCS:Europe with the entry ETRS89 and the
// folder Nordic, which holds ED50; the empty folder GCS:Empty; and the entry My UTM directly under
// PCS. The single mkdir of GCS:Europe:Nordic has to create Europe as well, since ETRS89 is then
// added there. Expected messages count on this tree: "2 entries and 1 folder" is ETRS89 and ED50,
// and Nordic. It returns void because gtest's ASSERT_ macros need that.
void Prepare(const ScratchInstall& install) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"catalogue", "mkdir", "GCS:Europe:Nordic"},
             {"catalogue", "mkdir", "GCS:Empty"},
             {"catalogue", "add", "GCS:Europe", "--code", "4258", "ETRS89"},
             {"catalogue", "add", "GCS:Europe:Nordic", "--code", "4230", "ED50"},
             {"catalogue", "add", "PCS", "--definition", "+proj=utm +zone=33 +datum=WGS84",
              "My UTM"},
         }) {
        const ToolResult r = install.Run(args);
        ASSERT_EQ(r.status, 0) << args[2] << ": " << r.err;
    }
}

}  // namespace

TEST(CatalogueKeeping, RmdirAndRemoveByPath) {
    const ScratchInstall install;
    Prepare(install);
    const std::string file = install.Resource() + "/CoordSystems.ini";
    // Read after Prepare, so that every refusal below can be shown to leave the catalogue file
    // byte for byte as it was.
    const std::string before = ReadFile(file);
    struct Refusal {
        std::vector<std::string> args;
        std::string message;
    };
    // None of these commands may change anything, so their order is free and the removals further
    // down still find the whole tree.
    const Refusal refusals[] = {
        {{"rmdir", "GCS:Europe"},
         "the folder 'GCS:Europe' holds 2 entries and 1 folder; give --recursive"},
        {{"rmdir", "GCS"}, "is a root of the catalogue"},
        {{"rmdir", "GCS:Asia"}, "has no 'Asia' in GCS"},
        {{"rmdir", "PCS:My UTM"}, "is an entry, not a folder"},
        {{"remove", "GCS:Europe"}, "is a folder; remove it with 'yrdcc catalogue rmdir'"},
        {{"remove", "PCS:Other UTM"}, "has no 'Other UTM' in PCS"},
        {{"remove", "PCS"}, "give the entry to remove as FOLDER:NAME"},
        {{"show", "--recursive"}, "--recursive applies to rmdir only"},
    };
    for (const Refusal& r : refusals) {
        std::vector<std::string> args = {"catalogue"};
        args.insert(args.end(), r.args.begin(), r.args.end());
        const ToolResult result = install.Run(args);
        EXPECT_EQ(result.status, 2) << r.message << ": " << result.err;
        EXPECT_NE(result.err.find(r.message), std::string::npos) << result.err;
        EXPECT_EQ(ReadFile(file), before) << r.message;
    }

    // An empty folder needs no --recursive, unlike GCS:Europe above.
    EXPECT_EQ(install.Run({"catalogue", "rmdir", "GCS:Empty"}).status, 0);
    ASSERT_EQ(install.Run({"catalogue", "remove", "PCS:My UTM"}).status, 0);
    // Takes Nordic and ED50 along with Europe, and reports the same counts that the refusal gave.
    const ToolResult recursive = install.Run({"catalogue", "rmdir", "--recursive", "GCS:Europe"});
    ASSERT_EQ(recursive.status, 0) << recursive.err;
    EXPECT_EQ(recursive.out, "removed GCS:Europe with 2 entries and 1 folder\n");
    EXPECT_EQ(install.Run({"catalogue", "show"}).out,
              "GCS: Geographic Coordinate Systems\nPCS: Projected Coordinate Systems\n"
              "Favorite: Favorite Coordinate Systems\n");
    // Everything Prepare added is gone by now. The comparison is exact, down to the missing line
    // end after [END].
    EXPECT_EQ(ReadFile(file), "[GCS]\n-1\n[PCS]\n-1\n[Favorite]\n-1\n[END]");
}

TEST(CatalogueKeeping, SystemsUnderTheOtherRootAreAddedWithAWarning) {
    const ScratchInstall install;
    struct Case {
        // What follows "catalogue add": the root, the option, its value and the entry's name, so
        // args[0] and args[3] together make the path looked up below.
        std::vector<std::string> args;
        int status;
        std::string warning;  // empty for none
    };
    // The cases share one install, so the same name is added under several roots: UTM 33 goes
    // under GCS, PCS and Favorite. A mismatch gives status 1 with a warning, and Favorite takes a
    // projected system without one.
    const Case cases[] = {
        {{"GCS", "--code", "32633", "UTM 33"}, 1, "EPSG:32633 is a projected system, and GCS"},
        {{"PCS", "--code", "4326", "WGS 84"}, 1, "EPSG:4326 is a geographic system, and PCS"},
        {{"PCS", "--definition", "+proj=longlat +ellps=GRS80", "Geo"},
         1,
         "the definition is a geographic system"},
        {{"GCS", "--code", "4326", "WGS 84"}, 0, ""},
        {{"PCS", "--code", "32633", "UTM 33"}, 0, ""},
        {{"Favorite", "--code", "32633", "UTM 33"}, 0, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"catalogue", "add"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ToolResult r = install.Run(args);
        EXPECT_EQ(r.status, c.status) << c.args[0] << " " << c.args[2] << ": " << r.err;
        // Without an expected warning, standard error must be quite empty, not merely free of the
        // word.
        if (c.warning.empty()) {
            EXPECT_EQ(r.err, "") << c.args[2];
        } else {
            EXPECT_NE(r.err.find("warning: " + c.warning), std::string::npos) << r.err;
        }
        // Added all the same.
        EXPECT_EQ(install.Run({"catalogue", "find", c.args[0] + ":" + c.args[3]}).status, 0)
            << c.args[3];
    }
}

TEST(CatalogueKeeping, EntriesAreDefinitions) {
    const ScratchInstall install;
    Prepare(install);
    struct Case {
        // The twin is an EPSG code for the same system as the entry, so both must give the same
        // answer.
        std::string entry, twin;
    };
    const Case cases[] = {
        {"catalogue:PCS:My UTM", "EPSG:32633"},        // its own WKT
        {"catalogue:GCS:Europe:ETRS89", "EPSG:4258"},  // an EPSG code
    };
    for (const Case& c : cases) {
        const ToolResult ours = install.Run({"transform", "EPSG:4326", c.entry, "15", "45"});
        ASSERT_EQ(ours.status, 0) << c.entry << ": " << ours.err;
        // Compares the printed text rather than numbers, so the number of decimals must agree too.
        EXPECT_EQ(ours.out, install.Run({"transform", "EPSG:4326", c.twin, "15", "45"}).out);
        EXPECT_EQ(install.Run({"info", c.entry}).status, 0) << c.entry;
    }
}
