// Traps around the user's own systems: a YRD_HOME naming no installation, catalogue folders,
// unusable or repeated pcs.csv records, and EPSG codes only PROJ knows.

#include <gtest/gtest.h>

#include "CliTestSupport.h"

using namespace clitest;

// Runs the tool and judges it by exit status, standard output and standard error. Tests that write
// do so in a ScratchInstall of their own, where a later command sees what an earlier one stored,
// so the order of the runs within a test matters. Refused writes are checked against the file's
// text from before, because a failed command must leave the table or catalogue as it was. Look-ups
// that write nothing can use the plain tool.
TEST(InstallFolder, IgnoredYrdHomeIsNamed) {
    ScratchFolder notAnInstall;
    ToolRun run;
    run.args = {"epsg", "32633"};
    // The scratch folder has nothing in it, so it lacks the Config/YRDConfiguration.xml that the
    // message below names as the missing file.
    run.env = {{"YRD_HOME", notAnInstall.Path()}};
    const ToolResult r = RunTool(run);
    // The driver would pass over it for the installation beside the tool, whose tables and
    // catalogue are not the ones meant: the tool refuses and says so.
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("YRD_HOME=" + notAnInstall.Path() + " names no installation: " +
                         notAnInstall.Path() + "/Config/YRDConfiguration.xml"),
              std::string::npos)
        << r.err;
    // One line means the refusal is the whole report, with no driver warning before or after it.
    EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
    // A real install folder is used without a word.
    const ScratchInstall install;
    EXPECT_EQ(install.Run({"epsg", "32633"}).err, "");
}

TEST(CatalogueMkdir, CreatesFoldersEntriesCanGoInto) {
    const ScratchInstall install;
    const std::string file = install.Resource() + "/CoordSystems.ini";
    ASSERT_EQ(install.Run({"catalogue", "mkdir", "GCS:Europe"}).status, 0);
    ASSERT_EQ(install.Run({"catalogue", "add", "GCS:Europe", "--code", "4258", "ETRS89"}).status,
              0);
    // Missing folders above the new one are made too.
    const ToolResult deep = install.Run({"catalogue", "mkdir", "PCS:Europe:North"});
    ASSERT_EQ(deep.status, 0) << deep.err;
    // The whole listing is compared: Europe below GCS and Europe below PCS are separate folders,
    // and Favorite is listed although it is empty.
    EXPECT_EQ(install.Run({"catalogue", "show"}).out,
              "GCS: Geographic Coordinate Systems\n"
              "  Europe/\n"
              "    EPSG:4258   ETRS89\n"
              "PCS: Projected Coordinate Systems\n"
              "  Europe/\n"
              "    North/\n"
              "Favorite: Favorite Coordinate Systems\n");

    // Taken after the successful commands, so the refusals below are measured against a catalogue
    // that already has folders and an entry.
    const std::string before = ReadFile(file);
    struct Case {
        std::string path, message;
    };
    // The first two cases rely on what was made above: GCS:Europe exists already, and ETRS89 is
    // the entry added to it, so no folder can go below that name.
    const Case cases[] = {
        {"GCS:Europe", "already holds the folder 'GCS:Europe'"},
        {"GCS:Europe:ETRS89:Old", "'GCS:Europe:ETRS89' names an entry, not a folder"},
        {"GCS:a,b", "holds a comma, a tab, a bracket or a line end"},
        {"GCS:[x]", "holds a comma, a tab, a bracket or a line end"},
        {"GCS: padded ", "starts or ends with a blank"},
        {"GCS", "give the new folder below a root"},
        {"Nowhere:X", "does not start with GCS, PCS or Favorite"},
    };
    for (const Case& c : cases) {
        const ToolResult r = install.Run({"catalogue", "mkdir", c.path});
        EXPECT_EQ(r.status, 2) << c.path;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // Compared after each refusal, so a change is pinned on the path that caused it.
        EXPECT_EQ(ReadFile(file), before) << c.path;
    }
}

TEST(SavePcsCommand, RefusesSystemsProjCannotUse) {
    const ScratchInstall install;
    const std::string table = install.Resource() + "/pcs.csv";
    const std::string before = ReadFile(table);
    // The third number of the first --params is the scale factor, 0 here where the test after this
    // one passes 0.9996. In the second list the two 90s are the standard parallels.
    const std::vector<std::vector<std::string>> unusable = {
        // A transverse Mercator with scale factor 0 has no inverse.
        {"Zero TM", "--unit", "9001", "--geogcs", "4326", "--method", "9807", "--params",
         "0,15,0,500000,0"},
        // A Lambert conic whose standard parallels are both the pole.
        {"Pole LCC", "--unit", "9001", "--geogcs", "4326", "--method", "9802", "--params",
         "46.5,3,90,90,700000,6600000"},
    };
    // Each list is copied because the command name is put in front of it; after that args[1] is
    // the system's name, such as "Zero TM", which labels a failure.
    for (std::vector<std::string> args : unusable) {
        args.insert(args.begin(), "save-pcs");
        const ToolResult r = install.Run(args);
        EXPECT_EQ(r.status, 1) << args[1];
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("so it is not saved; check --params"), std::string::npos) << r.err;
        EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
    }
    // One comparison after both refusals is enough, as neither may add a row.
    EXPECT_EQ(ReadFile(table), before);
}

TEST(SavePcsCommand, WarnsOnARepeatedName) {
    const ScratchInstall install;
    // No code is given, so the tool picks one: the first run gets 60000 and the identical second
    // run 60001.
    const std::vector<std::string> tm = {
        "save-pcs", "My TM",    "--unit", "9001",     "--geogcs",
        "4326",     "--method", "9807",   "--params", "0,15,0.9996,500000,0"};
    const ToolResult first = install.Run(tm);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.err, "");
    const ToolResult second = install.Run(tm);
    // A repeated name is only warned about: the system is still saved, and standard output holds
    // nothing but the new code, so a script can read it.
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.out, "60001\n");
    EXPECT_EQ(second.err,
              "yrdcc save-pcs: warning: 'My TM' is also the name of EPSG:60000; tell "
              "them apart by their codes\n");
}

TEST(TableCommands, EpsgNamesCodesOnlyProjKnows) {
    struct Case {
        std::string code, message;
    };
    // The first three codes are known to PROJ but missing from the tables, each of a different
    // kind; the last is in neither. All four end with status 1, since knowing a code through PROJ
    // does not make the look-up succeed.
    const Case cases[] = {
        {"4978",
         "EPSG:4978 (WGS 84, geocentric) is known to PROJ but is in neither pcs.csv nor "
         "gcs.csv"},
        {"4979", "EPSG:4979 (WGS 84, geographic 3D) is known to PROJ"},
        {"5773", "EPSG:5773 (EGM96 height, vertical) is known to PROJ"},
        {"999999", "is in neither pcs.csv nor gcs.csv of"},
    };
    for (const Case& c : cases) {
        const ToolResult r = Yrdcc({"epsg", c.code});
        EXPECT_EQ(r.status, 1) << c.code;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // Each case above looks for one piece of text, so the rest of the message for 999999 is
    // checked here.
    EXPECT_NE(Yrdcc({"epsg", "999999"}).err.find("PROJ does not know it"), std::string::npos);
}
