#pragma once

#include <string>
#include <vector>

namespace yrdcc {

struct YCommand;

// The tool's manual page and bash completion, written from the subcommands' help texts and
// the option tables their parsers take, so that neither can fall behind the tool.
class YManual {
public:
    // The manual page yrdcc(1) in roff (man) format.
    static std::string ManPage(const std::vector<const YCommand*>& commands, const char* version);
    // A bash completion script: subcommands, then each subcommand's options.
    static std::string BashCompletion(const std::vector<const YCommand*>& commands);
};

}  // namespace yrdcc
