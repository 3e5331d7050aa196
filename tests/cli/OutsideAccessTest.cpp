// What yrdcc lets a definition reach (files and the network only with --allow-files and
// --allow-network, whatever PROJ_NETWORK says), and what its output lets through to a
// terminal: control bytes of names come out escaped, and stored names refuse them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliTestSupport.h"
#include "tests/support/LoopbackServer.h"

using namespace clitest;

namespace {

// PROJ with its network switched on in the environment, fetching from the loopback listener.
ToolResult RunWithProjNetwork(const testsupport::LoopbackServer& server,
                              const std::vector<std::string>& args) {
    // PROJ_NETWORK=ON asks PROJ to fetch, and the endpoint leads to the loopback listener. An
    // attempt can thus be seen in the test itself, and no outside host is needed.
    ToolRun run;
    run.args = args;
    run.env = {{"PROJ_NETWORK", "ON"}, {"PROJ_NETWORK_ENDPOINT", server.Url()}};
    return RunTool(run);
}

// The cast matters where char is signed: without it the bytes of UTF-8 letters would be negative,
// fall below 0x20 and count as controls. Bytes from 0x80 up are let through here, so a caller who
// cares about them has to look for them separately. Line ends and tabs are part of the output's
// layout.
bool HasRawControl(const std::string& text) {
    for (const char c : text)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') || c == 0x7f)
            return true;
    return false;
}

}  // namespace

TEST(OutsideAccess, NetworkOnlyWithAllowNetwork) {
    testsupport::LoopbackServer server;
    const std::vector<std::vector<std::string>> commands = {
        // NAD27 to WGS 84 takes a grid that PROJ would fetch from its endpoint.
        {"transform", "EPSG:4267", "EPSG:4326", "-100", "40"},
        {"transform", "+proj=longlat +datum=NAD27 +nadgrids=" + server.Url() + "/g.tif",
         "EPSG:4326", "-100", "40"},
        {"info", server.Url() + "/definition.prj"},
    };
    // Runs a command twice, refused and allowed. The second run shows that the command really
    // would reach the network, which gives the silence of the first its meaning.
    for (const auto& command : commands)
        for (const bool allowed : {false, true}) {
            // Clears what the listener has recorded, so that Contacted() speaks of the run that
            // follows and not of an earlier one.
            server.Forget();
            std::vector<std::string> args = command;
            if (allowed)
                args.insert(args.begin(), "--allow-network");
            const ToolResult r = RunWithProjNetwork(server, args);
            // Only the contact is judged. The status is left unchecked, since the outcome also
            // depends on what the listener answers.
            EXPECT_EQ(server.Contacted(), allowed)
                << command[1] << (allowed ? " with --allow-network" : "") << ": " << r.err;
        }
}

TEST(OutsideAccess, FilesNamedByDefinitionsOnlyWithAllowFiles) {
    ScratchFolder folder;
    const std::string init = folder.Path() + "/systems";
    // A PROJ init file: the name in angle brackets opens an entry and <> closes it. The definition
    // below picks the entry with the file's path, a colon and that name.
    WriteFile(init, "<mine> +proj=longlat +ellps=bessel <>\n");
    const std::string definition = "+init=" + init + ":mine";
    const ToolResult refused = Yrdcc({"info", "--format", "proj4", definition});
    EXPECT_EQ(refused.status, 1) << refused.out;
    EXPECT_EQ(refused.out, "");
    // The option counts before the subcommand and among its arguments alike.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--allow-files", "info", "--format", "proj4", definition},
             {"info", "--format", "proj4", "--allow-files", definition}}) {
        const ToolResult allowed = Yrdcc(args);
        EXPECT_EQ(allowed.status, 0) << allowed.err;
        EXPECT_EQ(allowed.out, "+proj=longlat +ellps=bessel +no_defs\n");
    }
    // The driver's setting in the environment does not outvote the command line.
    ToolRun run;
    run.args = {"info", "--format", "proj4", definition};
    // The variable asks for access while the command line does not, and the result must be the
    // same refusal as without the variable.
    run.env = {{"YRDCC_ALLOW_FILES", "YES"}};
    EXPECT_EQ(RunTool(run).status, 1);
}

TEST(OutsideAccess, OutputEscapesControlBytes) {
    // Holds escape sequences for a terminal: one that sets the window title, ended by the bell
    // byte, one that clears the screen, and the byte 0x9b, which some terminals take as the
    // one-byte form of ESC [.
    const std::string name = "evil\x1b]0;title\x07\x1b[2J\x9b";
    const std::string wkt = "GEOGCS[\"" + name +
                            "\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,298.257223563]],"
                            "PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433]]";
    const std::vector<std::vector<std::string>> commands = {
        {"info", wkt},
        {"info", "--format", "wkt1", wkt},
        {"info", "--format", "wkt2", wkt},
        // The title of PROJ.4 text names the datum.
        {"info", "+proj=longlat +datum=WGS84 +title=" + name},
    };
    for (const auto& command : commands) {
        const ToolResult r = Yrdcc(command);
        ASSERT_EQ(r.status, 0) << command[1] << ": " << r.err;
        EXPECT_FALSE(HasRawControl(r.out)) << command[1];
        // Checked separately, because HasRawControl passes bytes above 0x7f.
        EXPECT_EQ(r.out.find('\x9b'), std::string::npos) << command[1];
        // The doubled backslashes stand for the visible text \x1b in the output. The name has to
        // appear escaped and not merely lose its control bytes, so a reader can see what it
        // contained.
        EXPECT_NE(r.out.find("evil\\x1b]0;title\\x07\\x1b[2J\\x9b"), std::string::npos)
            << command[1] << ": " << r.out;
    }

    // A name written into the catalogue by hand.
    const ScratchInstall install;
    ASSERT_EQ(install.Run({"catalogue", "add", "GCS", "--code", "4326", "plain"}).status, 0);
    const std::string file = install.Resource() + "/CoordSystems.ini";
    std::string text = ReadFile(file);
    // The entry is added under a harmless name and changed in the file, because "catalogue add"
    // refuses control characters. The 5 is the length of "plain"; if the word were not in the
    // file, replace would throw and the test would fail.
    text.replace(text.find("plain"), 5, "pl\x1b[2Jain");
    WriteFile(file, text);
    // The second command must find the entry by its raw name and yet print it escaped, so escaping
    // belongs to the output and not to the lookup.
    for (const auto& command : std::vector<std::vector<std::string>>{
             {"catalogue", "show"}, {"catalogue", "find", "GCS:pl\x1b[2Jain"}}) {
        const ToolResult r = install.Run(command);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_FALSE(HasRawControl(r.out)) << command[1];
        EXPECT_NE(r.out.find("pl\\x1b[2Jain"), std::string::npos) << r.out;
    }
}

TEST(OutsideAccess, StoredNamesRefuseControlBytes) {
    const ScratchInstall install;
    const std::string catalogue = install.Resource() + "/CoordSystems.ini";
    const std::string table = install.Resource() + "/pcs.csv";
    // The catalogue may not exist yet, and an empty string stands for that before and after. The
    // table pcs.csv is read without such a check.
    const std::string catalogueBefore = Exists(catalogue) ? ReadFile(catalogue) : "";
    const std::string tableBefore = ReadFile(table);
    // The third name holds 0xC2 0x9B, the UTF-8 form of U+009B. Neither byte is below 0x20, so a
    // check for low bytes alone would let this control character through.
    const std::vector<std::vector<std::string>> commands = {
        {"catalogue", "add", "GCS", "--code", "4326", "a\x1b[31mb"},
        {"catalogue", "add", "GCS", "--code", "4326", "bell\x07"},
        {"catalogue", "add", "GCS", "--code", "4326", "c1\xc2\x9b"},
        {"catalogue", "mkdir", "GCS:fold\x1b"},
        {"save-pcs", "x\x1by", "--unit", "9001", "--geogcs", "4326", "--method", "9807", "--params",
         "0,15,0.9996,500000,0"},
    };
    for (const auto& command : commands) {
        const ToolResult r = install.Run(command);
        EXPECT_EQ(r.status, 2) << command[1] << ": " << r.err;
        EXPECT_NE(r.err.find("control character"), std::string::npos) << r.err;
        // The refusal quotes or describes a name with control bytes, and must not send them to the
        // terminal itself.
        EXPECT_FALSE(HasRawControl(r.err)) << r.err;
    }
    // Compared after the whole series, so a refused command that had already written to either
    // file would be noticed here.
    EXPECT_EQ(Exists(catalogue) ? ReadFile(catalogue) : "", catalogueBefore);
    EXPECT_EQ(ReadFile(table), tableBefore);
}
