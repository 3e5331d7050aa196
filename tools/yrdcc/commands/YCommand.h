#pragma once

#include <string>
#include <vector>

#include "tools/yrdcc/commands/YArguments.h"

namespace yrdcc {

// One subcommand of the tool.
struct YCommand {
    // Runs the subcommand on the words after its name; returns the exit status. Throws
    // YToolError for failures a person can act on.
    using RunProc = int (*)(const std::vector<std::string>& words);

    const char* name;
    const char* summary;  // one line for the overview
    const char* help;     // the whole --help text, ending in a line end
    RunProc run;
    // The options its parser takes: the one table behind the parser, the suggestions for
    // mistyped options, the man page and the shell completion.
    const std::vector<YOptionSpec>* options = nullptr;
};

// The subcommands, defined one group per source file.
extern const YCommand kInfoCommand;
extern const YCommand kTransformCommand;
extern const YCommand kUtmCommand;
extern const YCommand kMgrsCommand;
extern const YCommand kLccCommand;
extern const YCommand kDistanceCommand;
extern const YCommand kPixelCommand;
extern const YCommand kWarpCommand;
extern const YCommand kListCommand;
extern const YCommand kEpsgCommand;
extern const YCommand kCatalogueCommand;
extern const YCommand kSavePcsCommand;
extern const YCommand kSearchCommand;

}  // namespace yrdcc
