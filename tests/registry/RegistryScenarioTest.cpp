// The registry and log-driver paths with real libraries: each case lays out an install of its
// own (bin/ with a copy of the probe program, a registry library and a log driver of the
// case's kind), runs the probe there and reads what it saw.

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/registry/RegistryTestSupport.h"

// Builds a small install tree for each case, starts the probe program in it as a separate process
// and searches its output for expected lines. A child process is needed because the libraries
// found depend on where the executable lies and on the environment it starts with. A Scenario row
// drives the run: LayOut copies the files it asks for, RunProgram starts the probe and collects
// its output, and the test compares whole lines. The last test uses the same steps to check the
// folders reported when no install variable is set.
extern char** environ;

namespace fs = std::filesystem;

// Runs the program without arguments in a copy of this process's environment, less the removed
// names and plus the added pairs. Returns its standard output and exit code. If the pipe, the fork
// or the wait fails, or a signal ends the child, exitCode keeps its initial value.
ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& removed,
                         const std::vector<std::pair<std::string, std::string>>& added) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string text(*entry);
        std::string name = text.substr(0, text.find('='));
        bool drop = false;
        for (const std::string& r : removed)
            drop = drop || name == r;
        // A variable about to be added is dropped first. Otherwise the child would hold two
        // entries of the same name and might read the old one.
        for (const auto& a : added)
            drop = drop || name == a.first;
        if (!drop)
            environment.push_back(text);
    }
    for (const auto& a : added)
        environment.push_back(a.first + "=" + a.second);
    // These pointers refer to the characters inside the strings of environment, so they are taken
    // after its last push_back, which could move the strings. The list must end with a null
    // pointer for execve.
    std::vector<char*> envp;
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string path = program;
    char* argv[] = {path.data(), nullptr};

    ProcessResult result;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return result;
    pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        execve(path.c_str(), argv, envp.data());
        // Reached only when execve fails. _exit skips the exit handlers and the buffered output
        // that the child inherited from the test process.
        _exit(127);
    }
    // The parent has to give up its write end, or read would never report the end of the output.
    close(pipeEnds[1]);
    char buffer[4096];
    ssize_t n;
    // The output is drained before the wait: a child that fills the pipe would block, and a parent
    // already waiting for it would never return.
    while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        result.output.append(buffer, n);
    close(pipeEnds[0]);
    int status = 0;
    // The test for child > 0 matters after a failed fork, because waitpid with -1 would wait for
    // some other child.
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    }
    return result;
}

namespace {

// Where the case's registry library is.
enum class Registry {
    None,                  // nowhere
    Complete,              // beside the executable
    CompleteOnSearchPath,  // only in a folder of LD_LIBRARY_PATH
    WithoutGetGlobalYRD,   // beside the executable, first getter missing
    WithoutSetGlobalCC,
    WithoutSetGlobalNT,  // the last setter missing
};

// NotALibrary puts a text file under the driver's name, so the file is found but cannot be loaded.
enum class LogDriver { None, Complete, WithoutDestroy, NotALibrary };

struct Scenario {
    const char* name;
    Registry registry;
    LogDriver logDriver;
    // The probe's lines that must appear as given ("key=value").
    std::vector<const char*> expectedLines;
    bool destroyAnnounced;  // the log driver's "__Destory" ran
};

void PrintTo(const Scenario& scenario, std::ostream* os) { *os << scenario.name; }

// Compared with whole output lines, so it must match the log driver's message exactly.
const char kDestroyAnnouncement[] = "log driver destroyed";

// Lines a row does not name are not checked. The probe prints the log driver lines only when it
// got a global object, so a row with "global=0" must not list them.
const Scenario kScenarios[] = {
    {"CompleteRegistryBesideExecutable",
     Registry::Complete,
     LogDriver::None,
     {"registry=1", "registry_resident=1", "global=1", "same_global=1", "log_driver=0",
      "registry_loaded_after=0", "registry_resident_after=0"},
     false},
    {"RegistryFoundOnLibrarySearchPath",
     Registry::CompleteOnSearchPath,
     LogDriver::None,
     {"registry=1", "global=1", "registry_loaded_after=0"},
     false},
    {"NoRegistryAnywhere",
     Registry::None,
     LogDriver::Complete,
     {"registry=0", "registry_retry=0", "global=0", "registry_loaded_after=0"},
     false},
    {"RegistryWithoutFirstGetter",
     Registry::WithoutGetGlobalYRD,
     LogDriver::None,
     {"registry=0", "registry_retry=0", "registry_resident=0", "global=0",
      "registry_loaded_after=0"},
     false},
    {"RegistryWithoutSetGlobalCC",
     Registry::WithoutSetGlobalCC,
     LogDriver::Complete,
     {"registry=0", "registry_retry=0", "registry_resident=0", "global=0",
      "registry_loaded_after=0"},
     false},
    {"RegistryWithoutLastSetter",
     Registry::WithoutSetGlobalNT,
     LogDriver::None,
     {"registry=0", "registry_resident=0", "global=0"},
     false},
    {"LogDriverDestroyedAtTeardown",
     Registry::Complete,
     LogDriver::Complete,
     {"global=1", "log_driver=1", "log_proc=1", "log_destroy_proc=1", "log_resident=1",
      "log_resident_after=0"},
     true},
    {"LogDriverWithoutDestroyIsStillFreed",
     Registry::Complete,
     LogDriver::WithoutDestroy,
     {"global=1", "log_driver=1", "log_proc=1", "log_destroy_proc=0", "log_resident=1",
      "log_resident_after=0"},
     false},
    {"BrokenLogDriverIsIgnored",
     Registry::Complete,
     LogDriver::NotALibrary,
     {"global=1", "log_driver=0", "log_proc=0", "log_destroy_proc=0", "registry_loaded_after=0"},
     false},
};

const char* RegistryLibrary(Registry registry) {
    switch (registry) {
    case Registry::None:
        return nullptr;
    case Registry::Complete:
    case Registry::CompleteOnSearchPath:
        return YRD_TEST_REGISTRY;
    case Registry::WithoutGetGlobalYRD:
        return YRD_TEST_REGISTRY_WITHOUT_GETGLOBALYRD;
    case Registry::WithoutSetGlobalCC:
        return YRD_TEST_REGISTRY_WITHOUT_SETGLOBALCC;
    case Registry::WithoutSetGlobalNT:
        return YRD_TEST_REGISTRY_WITHOUT_SETGLOBALNT;
    }
    return nullptr;
}

// Lays out <root>/bin/ for the scenario and returns the probe's path there.
std::string LayOut(const Scenario& scenario, const std::string& root) {
    const fs::path bin = fs::path(root) / "bin";
    const fs::path lib = fs::path(root) / "lib";
    fs::create_directories(bin);
    // Created in every case, though it stays empty unless the registry belongs on the search path.
    fs::create_directories(lib);
    const fs::path probe = bin / "registry_probe";
    // The probe looks for its libraries beside its own executable, so it is copied; a link could
    // lead back to the build folder.
    fs::copy_file(YRD_TEST_PROBE, probe);

    if (const char* registry = RegistryLibrary(scenario.registry)) {
        const fs::path folder = scenario.registry == Registry::CompleteOnSearchPath ? lib : bin;
        // Whichever variant is chosen, it gets the one file name that the probe looks for.
        fs::copy_file(registry, folder / "YGlobal.so");
    }
    switch (scenario.logDriver) {
    case LogDriver::None:
        break;
    case LogDriver::Complete:
        fs::copy_file(YRD_TEST_LOG_DRIVER, bin / "YLogDriver.so");
        break;
    case LogDriver::WithoutDestroy:
        fs::copy_file(YRD_TEST_LOG_DRIVER_WITHOUT_DESTROY, bin / "YLogDriver.so");
        break;
    case LogDriver::NotALibrary:
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the probe starts.
        std::ofstream(bin / "YLogDriver.so") << "not a library\n";
        break;
    }
    return probe.string();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

class RegistryScenarioTest : public ::testing::TestWithParam<Scenario> {};

TEST_P(RegistryScenarioTest, ProbeSeesTheExpectedRegistryAndLogDriver) {
    const Scenario& scenario = GetParam();
    TempFolder root;
    ASSERT_FALSE(root.Path().empty());
    const std::string probe = LayOut(scenario, root.Path());

    // Install variables set in the tester's shell would change the folders, so they are removed.
    // The dynamic loader reads LD_LIBRARY_PATH when a process starts, which is why the child gets
    // it at launch.
    const ProcessResult result = RunProgram(probe, {"KORVALTYRD_1_1", "YRD_HOME"},
                                            {{"LD_LIBRARY_PATH", root.Path() + "/lib"}});
    ASSERT_EQ(result.exitCode, 0) << result.output;

    const std::vector<std::string> lines = Lines(result.output);
    for (const char* expected : scenario.expectedLines) {
        // Whole lines are compared, so "registry_resident=1" cannot stand in for "registry=1".
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end())
            << "missing \"" << expected << "\" in:\n"
            << result.output;
    }
    const bool announced =
        std::find(lines.begin(), lines.end(), kDestroyAnnouncement) != lines.end();
    EXPECT_EQ(announced, scenario.destroyAnnounced) << result.output;
}

// With no install variables, the copied program's install folder is the case's root.
TEST(RegistryScenario, InstallFolderFollowsTheExecutableWhereverItRuns) {
    TempFolder root;
    // Relies on the first row staying the one with a complete registry beside the executable.
    const std::string probe = LayOut(kScenarios[0], root.Path());
    const ProcessResult result = RunProgram(probe, {"KORVALTYRD_1_1", "YRD_HOME"}, {});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const std::vector<std::string> lines = Lines(result.output);
    // The temporary folder may be reached through a symbolic link, so its resolved path is used
    // for comparison. For a root of /tmp/x the lines are "resource=/tmp/x/Resource", without a
    // final slash, and "module=/tmp/x/bin/", with one.
    const std::string canonicalRoot = fs::canonical(root.Path()).string();
    for (const std::string& expected :
         {"resource=" + canonicalRoot + "/Resource", "module=" + canonicalRoot + "/bin/"}) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end())
            << "missing \"" << expected << "\" in:\n"
            << result.output;
    }
}

// GoogleTest accepts only letters, digits and underscores in these names, and no duplicates, so a
// new row needs a name of that kind.
INSTANTIATE_TEST_SUITE_P(Layouts, RegistryScenarioTest, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
