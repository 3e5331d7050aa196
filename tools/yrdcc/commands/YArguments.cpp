/*
 * Sorts a subcommand's words into positional arguments and options in one pass of the constructor,
 * led by the command's table of YOptionSpec. A word that fits neither ends the pass with a usage
 * error. The other methods only read what that pass stored, so Value, Values and the Require
 * checks can be called in any order.
 */
#include "tools/yrdcc/commands/YArguments.h"

#include <cctype>

#include "tools/yrdcc/commands/YNumbers.h"
#include "tools/yrdcc/commands/YOutput.h"
#include "tools/yrdcc/commands/YSuggestion.h"
#include "tools/yrdcc/commands/YToolError.h"

namespace yrdcc {

namespace {

// Only the character after '-' is looked at: "-5" and "-.5" pass, and so does "-5abc", which then
// becomes a positional too.
bool LooksLikeNumber(const std::string& word) {
    // "-inf" and "-nan" too, so that the command says that only finite numbers are read.
    return word.size() > 1 && word[0] == '-' &&
           (std::isdigit(static_cast<unsigned char>(word[1])) || word[1] == '.' ||
            YNumbers::IsNonFinite(word));
}

const YOptionSpec* FindSpec(const std::vector<YOptionSpec>& options, const std::string& name) {
    for (const YOptionSpec& spec : options)
        if (name == spec.name)
            return &spec;
    return nullptr;
}

const YOptionSpec* FindShort(const std::vector<YOptionSpec>& options, const std::string& word) {
    if (word.size() != 2)
        return nullptr;
    for (const YOptionSpec& spec : options)
        if (spec.shortName != 0 && word[1] == spec.shortName)
            return &spec;
    return nullptr;
}

// "unknown option --X", with the option meant when X is a slip of one of them.
YToolError UnknownOption(const std::vector<YOptionSpec>& options, const std::string& name) {
    std::vector<std::string> names;
    for (const YOptionSpec& spec : options)
        names.emplace_back(spec.name);
    // The constructor handles "help" itself and the table need not list it, so it is added here
    // for slips such as "--hlep".
    names.emplace_back("help");
    const std::string meant = YSuggestion::Closest(name, names);
    return YToolError::Usage("unknown option --" + YOutput::Excerpt(name) +
                             (meant.empty() ? std::string() : "; did you mean --" + meant + "?"));
}

}  // namespace

YArguments::YArguments(const std::vector<std::string>& words,
                       const std::vector<YOptionSpec>& options) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // This test comes before those for options, so after "--" even "--help" is positional. A
        // lone "-" is positional as well.
        if (optionsEnded || word.empty() || word[0] != '-' || word == "-" ||
            LooksLikeNumber(word)) {
            m_Positionals.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        // Parsing goes on after a request for help, so a later unknown option still throws.
        if (word == "-h" || word == "--help") {
            m_bHelp = true;
            continue;
        }
        const YOptionSpec* shortSpec = FindShort(options, word);
        if (shortSpec == nullptr && word.rfind("--", 0) != 0)
            throw YToolError::Usage("unknown option " + YOutput::Excerpt(word) +
                                    "; options are written --name");
        // A short form is replaced by its long name, so both forms are stored under one key.
        std::string name = shortSpec != nullptr ? shortSpec->name : word.substr(2);
        std::vector<std::string> values;
        // "--order=2" gives the name "order" and the value "2"; "--order=" gives one empty value,
        // which still counts as a value.
        const std::size_t equals = name.find('=');
        if (equals != std::string::npos) {
            values.push_back(name.substr(equals + 1));
            name.erase(equals);
        }
        const YOptionSpec* spec = FindSpec(options, name);
        if (spec == nullptr)
            throw UnknownOption(options, name);
        if (!values.empty() && spec->arity != 1)
            throw YToolError::Usage(
                "option --" + name +
                (spec->arity == 0 ? " takes no value" : " takes its values as separate words"));
        // The next words are taken as they stand, even those starting with '-'. Moving `i` on here
        // keeps the outer loop from reading them again. A value joined with '=' already fills
        // arity 1, so nothing more is taken.
        while (static_cast<int>(values.size()) < spec->arity) {
            if (++i >= words.size())
                throw YToolError::Usage("option --" + name + " needs " +
                                        std::to_string(spec->arity) +
                                        (spec->arity == 1 ? " value" : " values"));
            values.push_back(words[i]);
        }
        // Assigning replaces the values of an earlier occurrence. A flag is stored with an empty
        // list, so Has finds it although Values is empty.
        m_Options[name] = values;
    }
}

const std::vector<std::string>& YArguments::Values(const std::string& name) const {
    // Static, because the reference returned for an absent option must outlive the call.
    static const std::vector<std::string> kNone;
    const auto it = m_Options.find(name);
    return it == m_Options.end() ? kNone : it->second;
}

std::string YArguments::Value(const std::string& name, const std::string& fallback) const {
    const std::vector<std::string>& values = Values(name);
    return values.empty() ? fallback : values.front();
}

void YArguments::RequirePositionals(std::size_t min, std::size_t max,
                                    const std::string& usage) const {
    const std::size_t n = m_Positionals.size();
    if (n < min)
        throw YToolError::Usage("missing arguments; usage: " + usage);
    // With n > max the index `max` is valid and is the first surplus word: with max 2 and three
    // words, the third is named.
    if (n > max)
        throw YToolError::Usage("too many arguments ('" + m_Positionals[max] +
                                "' is one too many); usage: " + usage);
}

void YArguments::RequireNotBoth(const std::string& a, const std::string& b) const {
    if (Has(a) && Has(b))
        throw YToolError::Usage("--" + a + " and --" + b + " exclude each other; give one");
}

}  // namespace yrdcc
