/*
 * Builds two texts in memory from one list of subcommands: a manual page in roff and a bash script
 * that completes the tool's words. Both walk the list in the order given and read each command's
 * option table, which may be null. The page passes names, summaries and help through Roff, while
 * the script takes names as they are, so a name must not hold characters that the shell treats
 * specially inside double quotes or a case pattern.
 */
#include "tools/yrdcc/commands/YManual.h"

#include "tools/yrdcc/commands/YCommand.h"

namespace yrdcc {

namespace {

// The options every subcommand takes besides those of its table.
constexpr const char kHelpOptions[] = "--help -h";
// The words the tool takes in place of a subcommand.
constexpr const char kTopLevelWords[] = "--help --version --man-page --bash-completion help";

// Text as roff prints it literally: backslashes and minus signs escaped, and no line taken
// for a request.
std::string Roff(const std::string& text) {
    // A dot or apostrophe opens a request only at the start of a line, so the flag is true at
    // first and after each newline. The zero-width \& goes in front and the character itself is
    // still added below: ".x-y" becomes "\&.x\-y".
    std::string out;
    bool lineStart = true;
    for (const char c : text) {
        if (lineStart && (c == '.' || c == '\''))
            out += "\\&";
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
        lineStart = c == '\n';
    }
    return out;
}

std::vector<std::string> OptionWords(const YCommand& command) {
    std::vector<std::string> words;
    // A command without a table adds nothing here; kHelpOptions still gives it something to
    // complete.
    if (command.options == nullptr)
        return words;
    for (const YOptionSpec& spec : *command.options) {
        words.push_back(std::string("--") + spec.name);
        // A short name of 0 means that the option has only its long form.
        if (spec.shortName != 0)
            words.push_back(std::string("-") + spec.shortName);
    }
    return words;
}

// "--name VALUE" for the synopsis line of a subcommand's options.
std::string OptionSynopsis(const YOptionSpec& spec) {
    // An option "box" with arity 2 and short name 'b' prints as [--box VALUE VALUE | -b], names in
    // bold and VALUE in italics.
    std::string text = "[\\fB\\-\\-" + Roff(spec.name) + "\\fR";
    for (int i = 0; i < spec.arity; ++i)
        text += " \\fIVALUE\\fR";
    if (spec.shortName != 0)
        text += std::string(" | \\fB\\-") + spec.shortName + "\\fR";
    return text + "]";
}

}  // namespace

std::string YManual::ManPage(const std::vector<const YCommand*>& commands, const char* version) {
    std::string page = std::string(".TH YRDCC 1 \"\" \"yrdcc ") + version +
                       "\" \"User Commands\"\n"
                       ".SH NAME\n"
                       "yrdcc \\- the YRD coordinate\\-conversion driver from the command line\n"
                       ".SH SYNOPSIS\n"
                       ".B yrdcc\n"
                       ".I SUBCOMMAND\n"
                       "[\\fIARGUMENTS\\fR]\n"
                       ".br\n"
                       ".B yrdcc\n"
                       "\\fB\\-\\-help\\fR | \\fB\\-\\-version\\fR | \\fB\\-\\-man\\-page\\fR | "
                       "\\fB\\-\\-bash\\-completion\\fR\n"
                       ".SH DESCRIPTION\n"
                       "The driver for people and for scripts: coordinate systems described, "
                       "found and kept, points transformed, and the driver's own geodesy. "
                       "Every failure is one line on standard error that says what is wrong "
                       "and how to mend it.\n"
                       ".SH SUBCOMMANDS\n";
    for (const YCommand* command : commands) {
        page += ".SS " + Roff(command->name) + "\n" + Roff(command->summary) + "\n.PP\n";
        page += ".B yrdcc " + Roff(command->name) + "\n";
        // Options go on source lines of their own, but filling is on here, so roff runs them
        // together into one wrapped synopsis.
        if (command->options != nullptr)
            for (const YOptionSpec& spec : *command->options)
                page += OptionSynopsis(spec) + "\n";
        // Help is set without filling (.nf), which keeps its line breaks. The text has to end in a
        // newline: otherwise .fi would join the last line and be printed instead of turning
        // filling back on.
        page += ".PP\n.nf\n" + Roff(command->help) + ".fi\n";
    }
    page +=
        ".SH EXIT STATUS\n"
        "0 success, 1 some input could not be processed, 2 a wrong command line, 3 an "
        "incomplete installation (driver library, module registry or resource folder).\n"
        ".SH ENVIRONMENT\n"
        ".TP\n"
        ".B YRD_HOME\n"
        "the SDK install folder whose Resource folder holds the EPSG tables and the "
        "catalogue; used when it holds Config/YRDConfiguration.xml\n"
        ".SH SEE ALSO\n"
        ".BR projinfo (1),\n"
        ".BR cs2cs (1),\n"
        ".BR gdalsrsinfo (1)\n";
    return page;
}

std::string YManual::BashCompletion(const std::vector<const YCommand*>& commands) {
    std::string subcommands;
    // The blank after each name also separates the last one from kTopLevelWords.
    for (const YCommand* command : commands)
        subcommands += std::string(command->name) + " ";
    // The first word completes to a subcommand or a top-level word. Later words complete only when
    // they begin with a minus sign; otherwise the function returns without candidates and "-o
    // default" falls back to file names.
    std::string script =
        "# bash completion for yrdcc, written by 'yrdcc --bash-completion'\n"
        "_yrdcc() {\n"
        "    local cur=\"${COMP_WORDS[COMP_CWORD]}\"\n"
        "    if [[ $COMP_CWORD -eq 1 ]]; then\n"
        "        COMPREPLY=($(compgen -W \"" +
        subcommands + kTopLevelWords +
        "\" -- \"$cur\"))\n"
        "        return\n"
        "    fi\n"
        "    [[ $cur == -* ]] || return\n"
        "    local options=\"\"\n"
        "    case \"${COMP_WORDS[1]}\" in\n";
    for (const YCommand* command : commands) {
        std::string words;
        for (const std::string& word : OptionWords(*command))
            words += word + " ";
        script +=
            "    " + std::string(command->name) + ") options=\"" + words + kHelpOptions + "\" ;;\n";
    }
    script +=
        "    esac\n"
        "    COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
        "}\n"
        "complete -o default -F _yrdcc yrdcc\n";
    return script;
}

}  // namespace yrdcc
