// An incomplete installation: each missing piece gives one line that says how to mend it.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "CliTestSupport.h"

using namespace clitest;

namespace {

// A copy of the tool in <root>/bin with the pieces asked for.
struct PartialInstall {
    // root has to stay declared before bin: members are initialised in order of declaration, and
    // bin is built from root.Path().
    ScratchFolder root;
    std::string bin = root.Path() + "/bin/";

    // The program and its command library are copied in every case, so the tool can start; the
    // three flags decide only about what it looks for afterwards.
    PartialInstall(bool driver, bool registry, bool resource) {
        mkdir(bin.c_str(), 0755);
        CopyFile(BinFolder() + "yrdcc", bin + "yrdcc");
        CopyFile(BinFolder() + "yrdcc-commands.so", bin + "yrdcc-commands.so");
        if (driver) {
            mkdir((bin + "CCDrivers").c_str(), 0755);
            CopyFile(BinFolder() + "CCDrivers/YRDccGDALDriver.so",
                     bin + "CCDrivers/YRDccGDALDriver.so");
        }
        if (registry)
            CopyFile(BinFolder() + "YGlobal.so", bin + "YGlobal.so");
        if (resource) {
            mkdir((root.Path() + "/Resource").c_str(), 0755);
            // gcs.csv is the one table copied, so an install with all three flags set still lacks
            // pcs.csv. The last case of the test depends on that.
            CopyFile(BinFolder() + "../Resource/gcs.csv", root.Path() + "/Resource/gcs.csv");
        }
    }

    // Starts the copy in the scratch folder, not the tool in BinFolder(), so that the missing
    // pieces are missed.
    ToolResult Run(const std::vector<std::string>& args) const {
        ToolRun run;
        run.executable = bin + "yrdcc";
        run.args = args;
        return RunTool(run);
    }
};

}  // namespace

TEST(Installation, MissingPiecesAreNamed) {
    struct Case {
        bool driver, registry, resource;
        std::string message;
    };
    // The first three rows each clear one flag. The fourth clears none and fails on the missing
    // pcs.csv.
    const Case cases[] = {
        {false, true, true, "the driver library "},
        {true, false, true, "the module registry YGlobal.so was found neither in"},
        {true, true, false, "/Resource does not exist; set YRD_HOME"},
        {true, true, true, "/Resource holds no pcs.csv; rebuild the tree"},
    };
    for (const Case& c : cases) {
        const PartialInstall install(c.driver, c.registry, c.resource);
        const ToolResult r = install.Run({"info", "EPSG:4326"});
        EXPECT_EQ(r.status, 3) << c.message;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // A second line would mean that one missing piece set off a follow-up error.
        EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
    }
    // The geodesy needs neither the registry nor the resource folder.
    EXPECT_EQ(PartialInstall(true, false, false).Run({"utm", "15", "45"}).out,
              "33n 500000.000 4982950.400\n");
}
