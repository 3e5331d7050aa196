// Broken installations: each gives exit status 3 and one line that names what is wrong, every
// path looked at, and what mends it for the way the installation was made; none crashes.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "CliTestSupport.h"

using namespace clitest;

namespace {

namespace fs = std::filesystem;

// The three paths are relative to the installation's root. The copying loop, the breaking steps
// and Path() use them as they stand, so a change here changes what is copied and what is broken
// together. The expected messages spell the same paths out and have to be changed by hand.
constexpr const char kDriver[] = "bin/CCDrivers/YRDccGDALDriver.so";
constexpr const char kRegistry[] = "bin/YGlobal.so";
constexpr const char kModule[] = "bin/yrdcc-commands.so";

// A copy of the build's installation layout (bin/ with the tool, its module, the registry and
// the driver; Config/; Resource/) in a folder whose name holds a space and a non-ASCII letter.
class CopiedInstall {
public:
    // The target folders are made before the files are copied into them. Resource is not among
    // them, because fs::copy makes it below.
    CopiedInstall() {
        fs::create_directories(m_Root + "/bin/CCDrivers");
        fs::create_directories(m_Root + "/Config");
        // BinFolder() has to end in '/', since "../" is joined straight to it. For "bin/yrdcc" the
        // source is then the bin folder beside the tests' own, one level up.
        for (const char* file : {"bin/yrdcc", kModule, kRegistry, kDriver})
            CopyFile(BinFolder() + "../" + file, m_Root + "/" + file);
        // Run() executes this file directly, so the execute bits are set here whatever mode the
        // copying left behind.
        chmod((m_Root + "/bin/yrdcc").c_str(), 0755);
        CopyFile(BinFolder() + "../Config/YRDConfiguration.xml",
                 m_Root + "/Config/YRDConfiguration.xml");
        // Without options fs::copy makes the target folder and copies the files directly inside
        // Resource, but does not descend into subfolders. A table kept in a subfolder would need
        // the recursive option.
        fs::copy(BinFolder() + "../Resource", m_Root + "/Resource");
    }

    // The folder as the tool sees it (symbolic links resolved), without a trailing '/'.
    std::string Root() const { return fs::canonical(m_Root).string(); }
    // Built on Root() and not on m_Root, so that paths written into links or passed in the
    // environment are spelled as in the expected messages. The folder must still exist, because
    // fs::canonical throws otherwise.
    std::string Path(const std::string& piece) const { return Root() + "/" + piece; }

    // Starts the copied tool and not the one in the build folder, so the installation it finds
    // beside itself is the copy that a test has just broken.
    ToolResult Run(const std::vector<std::string>& args,
                   std::vector<std::pair<std::string, std::string>> env = {}) const {
        ToolRun run;
        run.executable = m_Root + "/bin/yrdcc";
        run.args = args;
        run.env = std::move(env);
        return RunTool(run);
    }

private:
    // Has to stay above m_Root: members are initialised in the order of declaration, and m_Root's
    // initialiser calls m_Folder.Path().
    ScratchFolder m_Folder;
    // The two escapes are the UTF-8 bytes of the letter a with diaeresis. They close the literal,
    // so no following character can be read as one more hex digit.
    std::string m_Root = m_Folder.Path() + "/SDK copy \xC3\xA4";
};

// Keeps the first bytes of the file. A size above the file's own would lengthen it with zero bytes
// instead, so the 4096 used below presumes libraries larger than that.
void CutShort(const std::string& path, std::uintmax_t keep) { fs::resize_file(path, keep); }

// The old file goes first, because create_symlink fails where the path is taken. The target is not
// looked at, which is what lets the link dangle.
void LinkNowhere(const std::string& path, const std::string& target) {
    fs::remove(path);
    fs::create_symlink(target, path);
}

}  // namespace

// A table of breakages, run one after the other. A case damages its own copy, runs the same
// harmless lookup and compares standard error with message parts whose folder marks are filled in
// at run time.
TEST(Installation, BrokenInstallationsAreNamedWithTheirRemedy) {
    using Env = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* name;
        // Breaks the copy; returns the environment to run with.
        std::function<Env(const CopiedInstall&, const std::string& scratch)> breakIt;
        // Parts of the message, where {ROOT} stands for the installation's folder and
        // {SCRATCH} for a folder beside it.
        std::vector<std::string> parts;
    };
    // Starts with ": " because it is glued to a part ending in the missing or unusable file, so
    // the remedy must follow that file's name directly in the message. It holds {ROOT} twice, and
    // the checking loop replaces both.
    const std::string copyHint =
        ": copy it from the installation this one was made from, or "
        "install the SDK into {ROOT} again (cmake --install BUILD-TREE "
        "--prefix '{ROOT}')";
    const Case cases[] = {
        {"no driver",
         [](const CopiedInstall& i, const std::string&) {
             fs::remove(i.Path(kDriver));
             return Env{};
         },
         {"the driver library {ROOT}/bin/CCDrivers/YRDccGDALDriver.so cannot be loaded: no "
          "driver was found; tried {ROOT}/bin/CCDrivers/YRDccGDALDriver.so (no such file)",
          "{ROOT} lacks bin/CCDrivers/YRDccGDALDriver.so" + copyHint}},
        {"truncated driver",
         [](const CopiedInstall& i, const std::string&) {
             // The file keeps its name and its first 4096 bytes, so it is found but unusable. The
             // expected text stops after "4096 of the" because the full size depends on the build.
             CutShort(i.Path(kDriver), 4096);
             return Env{};
         },
         {"the driver library {ROOT}/bin/CCDrivers/YRDccGDALDriver.so is truncated (4096 of the ",
          "{ROOT} has an unusable bin/CCDrivers/YRDccGDALDriver.so" + copyHint}},
        {"YRD_HOME naming an installation whose driver is truncated",
         [](const CopiedInstall& i, const std::string& scratch) {
             // This second installation has a Config folder and a driver, and no more. The copy's
             // own driver is removed last, since it is the source of the truncated one. The
             // message must then name the folder in YRD_HOME and not the folder of the running
             // tool.
             const std::string other = scratch + "/other";
             fs::create_directories(other + "/bin/CCDrivers");
             fs::copy(i.Path("Config"), other + "/Config");
             fs::copy_file(i.Path(kDriver), other + "/" + kDriver);
             CutShort(other + "/" + kDriver, 4096);
             fs::remove(i.Path(kDriver));
             return Env{{"YRD_HOME", other}};
         },
         {"the driver library {SCRATCH}/other/bin/CCDrivers/YRDccGDALDriver.so is truncated "
          "(4096 of the ",
          "the installation in {SCRATCH}/other has an unusable bin/CCDrivers/"}},
        {"driver of another SDK version",
         [](const CopiedInstall& i, const std::string&) {
             // The copy already holds a driver, and without overwrite_existing copy_file would
             // throw instead of replacing it.
             fs::copy_file(BinFolder() + "loader/otherversion/CCDrivers/YRDccGDALDriver.so",
                           i.Path(kDriver), fs::copy_options::overwrite_existing);
             return Env{};
         },
         {"{ROOT}/bin/CCDrivers/YRDccGDALDriver.so belongs to SDK version 2.0, the program to "
          "version 1.1",
          "{ROOT} has an unusable bin/CCDrivers/YRDccGDALDriver.so"}},
        {"driver linking nowhere",
         [](const CopiedInstall& i, const std::string& scratch) {
             // Nothing creates gone.so in this case's scratch folder, so the link has no target.
             // The message has to report both the path tried and where the link leads, because the
             // missing name alone would puzzle someone who sees the link in a listing.
             LinkNowhere(i.Path(kDriver), scratch + "/gone.so");
             return Env{};
         },
         {"tried {ROOT}/bin/CCDrivers/YRDccGDALDriver.so (no such file)",
          "{ROOT}/bin/CCDrivers/YRDccGDALDriver.so is a link to {SCRATCH}/gone.so, which does "
          "not exist",
          "{ROOT} lacks bin/CCDrivers/YRDccGDALDriver.so"}},
        {"no registry",
         [](const CopiedInstall& i, const std::string&) {
             fs::remove(i.Path(kRegistry));
             return Env{};
         },
         {"the module registry {ROOT}/bin/YGlobal.so cannot be loaded; tried "
          "{ROOT}/bin/YGlobal.so (no such file), then YGlobal.so on the library search path",
          "{ROOT} lacks bin/YGlobal.so" + copyHint}},
        {"registry linking nowhere",
         [](const CopiedInstall& i, const std::string& scratch) {
             LinkNowhere(i.Path(kRegistry), scratch + "/gone.so");
             return Env{};
         },
         {"tried {ROOT}/bin/YGlobal.so (a link to {SCRATCH}/gone.so, which does not exist)"}},
        {"truncated registry",
         [](const CopiedInstall& i, const std::string&) {
             // Same cut as for the driver, but on the library that is looked up before modules
             // are, so the message must speak of the registry.
             CutShort(i.Path(kRegistry), 4096);
             return Env{};
         },
         {"the module registry {ROOT}/bin/YGlobal.so is truncated",
          "{ROOT} has an unusable bin/YGlobal.so"}},
        {"no commands module",
         [](const CopiedInstall& i, const std::string&) {
             fs::remove(i.Path(kModule));
             return Env{};
         },
         {"the commands module {ROOT}/bin/yrdcc-commands.so cannot be read (No such file",
          "{ROOT} lacks bin/yrdcc-commands.so"}},
        {"no resource folder",
         [](const CopiedInstall& i, const std::string&) {
             fs::remove_all(i.Path("Resource"));
             return Env{};
         },
         {"the resource folder {ROOT}/Resource does not exist", "{ROOT} lacks Resource/"}},
        {"a build tree without its EPSG table",
         [](const CopiedInstall& i, const std::string&) {
             // An empty CMakeCache.txt in the root is enough to make the copy count as a build
             // tree; its content plays no part here.
             WriteFile(i.Path("CMakeCache.txt"), "");
             fs::remove(i.Path("Resource/pcs.csv"));
             return Env{};
         },
         {"the resource folder {ROOT}/Resource holds no pcs.csv; rebuild the build tree {ROOT} "
          "(cmake --build '{ROOT}')"}},
        {"a build tree without its driver",
         [](const CopiedInstall& i, const std::string&) {
             // Differs from the case "no driver" by this one file, and the remedy changes from
             // copying or installing to rebuilding.
             WriteFile(i.Path("CMakeCache.txt"), "");
             fs::remove(i.Path(kDriver));
             return Env{};
         },
         {"no driver was found", "rebuild the build tree {ROOT} (cmake --build '{ROOT}')"}},
        {"YRD_HOME naming no installation",
         [](const CopiedInstall&, const std::string& scratch) {
             // The scratch folder is empty and the copy is left whole. The run must still fail: a
             // wrong YRD_HOME is reported and not passed over in favour of the working
             // installation.
             return Env{{"YRD_HOME", scratch}};
         },
         {"YRD_HOME={SCRATCH} names no installation: {SCRATCH}/Config/YRDConfiguration.xml",
          "or unset it to use the installation in {ROOT}/"}},
        {"YRD_HOME naming an installation without an EPSG table",
         [](const CopiedInstall&, const std::string& scratch) {
             // The blank after the second escape ends it; a letter from A to F or a digit there
             // would be taken into the hex number.
             const std::string other = scratch + "/other \xC3\xA9 SDK";
             fs::create_directories(other + "/Config");
             fs::create_directories(other + "/Resource");
             // With this file the folder counts as an installation, unlike in the case before, so
             // the complaint moves on to the empty Resource. The expected part ends at "holds no "
             // and leaves open which table is named first.
             WriteFile(other + "/Config/YRDConfiguration.xml", "<YRDConfiguration/>\n");
             return Env{{"YRD_HOME", other}};
         },
         {"the resource folder {SCRATCH}/other \xC3\xA9 SDK/Resource holds no ",
          "the installation in {SCRATCH}/other \xC3\xA9 SDK lacks Resource/"}},
        {"the per-user copy of a read-only installation without an EPSG table",
         [](const CopiedInstall& i, const std::string& scratch) {
             // The per-user copy is the folder yrdcc below XDG_DATA_HOME, with YRD_HOME naming
             // that same folder. The remedy is then to remove it, not to repair it. YRD_HOME ends
             // in '/' here, and the message gives the path with it.
             fs::create_directories(scratch + "/yrdcc");
             fs::copy(i.Path("Config"), scratch + "/yrdcc/Config");
             fs::copy(i.Path("Resource"), scratch + "/yrdcc/Resource");
             fs::remove(scratch + "/yrdcc/Resource/gcs.csv");
             return Env{{"XDG_DATA_HOME", scratch}, {"YRD_HOME", scratch + "/yrdcc/"}};
         },
         {"holds no gcs.csv; this is your copy of a read-only installation: remove "
          "{SCRATCH}/yrdcc/ to have it made again from the installation"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new copy and a new scratch folder for this case alone, since breakIt changes both and
        // leftovers would alter the next message.
        const CopiedInstall install;
        const ScratchFolder scratchFolder;
        // Resolved like Root(), so that a temporary folder reached through a symbolic link does
        // not make the paths differ from those in the message.
        const std::string scratch = fs::canonical(scratchFolder.Path()).string();
        const Env env = c.breakIt(install, scratch);
        // The next test shows this lookup succeeding in a complete copy, so status 3 here comes
        // from the breakage and not from the arguments.
        const ToolResult r = install.Run({"epsg", "32633"}, env);
        EXPECT_EQ(r.status, 3) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
        // Taken by value because the marks are replaced in place, while the table stays constant.
        for (std::string part : c.parts) {
            // The inner loop searches from the start again until the mark is gone. "{ROOT} lacks
            // bin/YGlobal.so" with the copy hint holds {ROOT} three times and takes three rounds.
            // It ends because the folder names put in do not contain the marks.
            for (const auto& [mark, value] :
                 {std::pair<std::string, std::string>{"{ROOT}", install.Root()},
                  {"{SCRATCH}", scratch}})
                for (std::size_t at; (at = part.find(mark)) != std::string::npos;)
                    part.replace(at, mark.size(), value);
            EXPECT_NE(r.err.find(part), std::string::npos) << part << "\n" << r.err;
        }
    }
}

// The counterpart of the broken cases: it shows that the copy made by CopiedInstall is complete,
// without which their failures would prove little.
TEST(Installation, CompleteCopyRunsAndGeodesyNeedsNoRegistry) {
    const CopiedInstall install;
    // The whole copy, in a folder with a space and a non-ASCII letter, named by YRD_HOME too.
    for (const auto& env :
         {std::vector<std::pair<std::string, std::string>>{}, {{"YRD_HOME", install.Root()}}}) {
        const ToolResult r = install.Run({"epsg", "32633"}, env);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "32633\tWGS 84 / UTM zone 33N\tprojected\n");
        EXPECT_EQ(r.err, "");
    }
    // Registry and resource folder both go, and the UTM conversion must still work. Longitude 15
    // is the central meridian of zone 33 (33 * 6 - 183 = 15), so the easting is exactly the false
    // easting of 500000.
    fs::remove(install.Path(kRegistry));
    fs::remove_all(install.Path("Resource"));
    EXPECT_EQ(install.Run({"utm", "15", "45"}).out, "33n 500000.000 4982950.400\n");
}
