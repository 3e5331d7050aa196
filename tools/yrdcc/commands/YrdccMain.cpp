// The commands module's entry point: finds the subcommand, prints help, and turns every
// failure into one line on standard error and an exit status.

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include <cpl_conv.h>
#include <cpl_string.h>
#include <gdal.h>
#include <proj.h>

#include "driver/sref/YDefinitionAccess.h"
#include "runtime/YExport.h"
#include "tools/yrdcc/YExitCode.h"
#include "tools/yrdcc/commands/YCommand.h"
#include "tools/yrdcc/commands/YDriverSession.h"
#include "tools/yrdcc/commands/YManual.h"
#include "tools/yrdcc/commands/YOutput.h"
#include "tools/yrdcc/commands/YProjDatabase.h"
#include "tools/yrdcc/commands/YSuggestion.h"
#include "tools/yrdcc/commands/YToolError.h"
#include "tools/yrdcc/commands/YUserFolder.h"

namespace yrdcc {

namespace {

constexpr const char kToolVersion[] = "1.1.0";

// The order here is the order of the overview and of the list handed to YManual. An entry added
// here can be run, is listed in the overview and becomes a candidate for the "did you mean" hint,
// with no other change in this file.
const YCommand* const kCommands[] = {
    &kInfoCommand, &kSearchCommand,    &kTransformCommand, &kUtmCommand,  &kMgrsCommand,
    &kLccCommand,  &kDistanceCommand,  &kPixelCommand,     &kWarpCommand, &kListCommand,
    &kEpsgCommand, &kCatalogueCommand, &kSavePcsCommand,
};

// Compares whole names, case included, so an abbreviation does not match. Returns null for an
// unknown name, which callers must test before use.
const YCommand* FindCommand(const std::string& name) {
    for (const YCommand* command : kCommands)
        if (name == command->name)
            return command;
    return nullptr;
}

// The caller picks the stream: standard output when help was asked for, standard error when the
// command line was empty.
void PrintOverview(std::FILE* stream) {
    std::fputs(
        "usage: yrdcc SUBCOMMAND [ARGUMENTS]\n"
        "\n"
        "The YRD coordinate-conversion driver from the command line.\n"
        "\n"
        "subcommands:\n",
        stream);
    // Names are padded to 11 characters to line up the summaries; a longer name is not cut but
    // pushes its summary to the right.
    for (const YCommand* command : kCommands)
        std::fprintf(stream, "  %-11s %s\n", command->name, command->summary);
    std::fputs(
        "\n"
        "'yrdcc SUBCOMMAND --help' describes one subcommand; 'yrdcc --version' names the\n"
        "versions of the tool and of the GDAL, PROJ and EPSG database it runs on;\n"
        "'yrdcc --man-page' and 'yrdcc --bash-completion' write its manual page and its\n"
        "bash completion.\n"
        "\n"
        "Definitions reach no file and no network beyond PROJ's data folders, unless allowed\n"
        "(these options go before or after the subcommand):\n"
        "  --allow-files    PROJ may open the files a definition names (+init=, grids,\n"
        "                   parameter files) and GDAL may read a definition from a file\n"
        "  --allow-network  PROJ may fetch grids as PROJ_NETWORK or proj.ini allow, and\n"
        "                   URLs given as definitions are fetched\n"
        "A FIFO or a device is never read in place of a file.\n"
        "Exit status: 0 success, 1 some input could not be processed, 2 a wrong command\n"
        "line, 3 an incomplete installation.\n"
        "The catalogue and the user systems are kept in the installation's Resource/; when\n"
        "the installation is read-only for you, in $XDG_DATA_HOME/yrdcc (by default\n"
        "~/.local/share/yrdcc), made from it on first use. YRD_HOME names another\n"
        "installation.\n",
        stream);
}

void PrintVersion() {
    std::printf("yrdcc %s\n", kToolVersion);
    std::printf("GDAL %s\n", GDALVersionInfo("RELEASE_NAME"));
    std::printf("PROJ %s\n", proj_info().version);
    std::printf("EPSG database %s\n", YProjDatabase().EpsgVersion().c_str());
}

// Takes --allow-files and --allow-network out of the words (up to a "--") and tells the driver
// what definitions may reach; the command line alone decides, whatever the environment says.
std::vector<std::string> TakeAccessOptions(std::vector<std::string> words) {
    bool files = false;
    bool network = false;
    std::vector<std::string> rest;
    bool literal = false;
    for (std::string& word : words) {
        // Once set this stays set, and the "--" itself is kept so that later parsing still sees
        // it. For example, "--allow-files A -- --allow-network" leaves "A -- --allow-network",
        // with files allowed and the network not.
        literal = literal || word == "--";
        if (!literal && word == "--allow-files")
            files = true;
        else if (!literal && word == "--allow-network")
            network = true;
        else
            rest.push_back(std::move(word));
    }
    // Both options are written even when absent from the command line: GDAL looks at a set option
    // before the environment variable of the same name, so an explicit NO overrides a YES there.
    CPLSetConfigOption(CCPlugIns::kAllowFilesOption, files ? "YES" : "NO");
    CPLSetConfigOption(CCPlugIns::kAllowNetworkOption, network ? "YES" : "NO");
    return rest;
}

bool AsksForHelp(const std::vector<std::string>& words) {
    for (const std::string& word : words) {
        // Words after "--" are operands, so a "--help" there goes to the command as data.
        if (word == "--")
            return false;
        if (word == "-h" || word == "--help")
            return true;
    }
    return false;
}

int RunCommand(const YCommand& command, const std::vector<std::string>& words) {
    // Checked before the command parses anything, so help appears even when the other arguments
    // are wrong.
    if (AsksForHelp(words)) {
        std::fputs(command.help, stdout);
        return kExitSuccess;
    }
    try {
        return command.run(words);
    } catch (const YToolError& error) {
        // Pushes out results still in the buffer, so that they come before the error line when
        // both streams go to the same place.
        std::fflush(stdout);
        std::fprintf(stderr, "yrdcc %s: %s\n", command.name, YOutput::Shown(error.what()).c_str());
        return error.ExitCode();
    } catch (const std::exception& error) {
        std::fflush(stdout);
        std::fprintf(stderr, "yrdcc %s: internal error: %s\n", command.name,
                     YOutput::Shown(error.what()).c_str());
        // An unexpected exception carries no exit status of its own, unlike a YToolError, so it
        // counts as a data error.
        return kExitDataError;
    }
}

int Run(int argc, char** argv) {
    // The access options come out first, so the subcommand is the first word left even when they
    // precede it. A line with nothing but those options ends up empty and is a usage error.
    const std::vector<std::string> given = TakeAccessOptions({argv + 1, argv + argc});
    if (given.empty()) {
        PrintOverview(stderr);
        return kExitUsage;
    }
    const std::string& name = given[0];
    if (name == "-h" || name == "--help" || name == "help") {
        // "help" followed by an unknown name falls back to the overview and still succeeds.
        const YCommand* command = given.size() > 1 ? FindCommand(given[1]) : nullptr;
        if (command != nullptr)
            std::fputs(command->help, stdout);
        else
            PrintOverview(stdout);
        return kExitSuccess;
    }
    if (name == "--version" || name == "version") {
        PrintVersion();
        return kExitSuccess;
    }
    // Null is expected for the two options tested next; it becomes an error only after them.
    const YCommand* command = FindCommand(name);
    if (name == "--man-page" || name == "--bash-completion") {
        const std::vector<const YCommand*> commands(std::begin(kCommands), std::end(kCommands));
        std::fputs((name == "--man-page" ? YManual::ManPage(commands, kToolVersion)
                                         : YManual::BashCompletion(commands))
                       .c_str(),
                   stdout);
        return kExitSuccess;
    }
    if (command == nullptr) {
        std::vector<std::string> names;
        for (const YCommand* known : kCommands)
            names.emplace_back(known->name);
        const std::string meant = YSuggestion::Closest(name, names);
        // With no close name the hint is empty and the message goes straight on to "see 'yrdcc
        // --help'".
        std::fprintf(stderr, "yrdcc: unknown subcommand '%s'; %ssee 'yrdcc --help'\n",
                     YOutput::Excerpt(name).c_str(),
                     meant.empty() ? "" : ("did you mean '" + meant + "'? ").c_str());
        return kExitUsage;
    }
    // Done only once a real subcommand is known, and before it runs; the overview, version, manual
    // page and completion return earlier without this setup.
    YUserFolder::UseWhenInstallationIsReadOnly();
    YDriverSession::CaptureGdalErrors();
    const std::vector<std::string> words(given.begin() + 1, given.end());
    const int status = RunCommand(*command, words);
    // RunCommand turns standard exceptions into a status, so this is reached after a failed
    // command too; the status is held in a variable until the shutdown is done.
    YDriverSession::Shutdown();
    return status;
}

}  // namespace

}  // namespace yrdcc

// Catches what RunCommand does not, such as an exception thrown while options are taken out or the
// manual page is built, so that none reaches the caller.
YRD_EXTERN_C int YrdccRun(int argc, char** argv) {
    try {
        return yrdcc::Run(argc, argv);
    } catch (...) {
        std::fputs("yrdcc: internal error\n", stderr);
        return yrdcc::kExitDataError;
    }
}
