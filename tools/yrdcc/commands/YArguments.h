#pragma once

#include <map>
#include <string>
#include <vector>

namespace yrdcc {

// An option a subcommand accepts: "--name" followed by `arity` values (0 for a flag). Values
// may also be joined with '=' ("--order=2"), which for options of arity 1 only.
struct YOptionSpec {
    const char* name;  // without the leading "--"
    int arity;
    char shortName = 0;  // a one-letter form "-X" as well, when set
};

// The words after a subcommand's name, split into positional arguments and options.
//
// A word that starts with '-' followed by a digit or '.' is a positional number, so negative
// coordinates need no quoting. "--" ends the options; "-h" and "--help" ask for help.
class YArguments {
public:
    // Usage error for an unknown option or one with too few values.
    YArguments(const std::vector<std::string>& words, const std::vector<YOptionSpec>& options);

    bool WantsHelp() const { return m_bHelp; }
    bool Has(const std::string& name) const { return m_Options.count(name) != 0; }
    // The values given to an option (its last occurrence); empty when absent.
    const std::vector<std::string>& Values(const std::string& name) const;
    // The only value of an option of arity 1, or `fallback` when absent.
    std::string Value(const std::string& name, const std::string& fallback = "") const;

    const std::vector<std::string>& Positionals() const { return m_Positionals; }
    // Usage error unless there are between `min` and `max` positional arguments.
    void RequirePositionals(std::size_t min, std::size_t max, const std::string& usage) const;
    // As RequirePositionals, but none at all is also right (the batch form).
    void RequireNoneOr(std::size_t min, std::size_t max, const std::string& usage) const {
        if (!m_Positionals.empty())
            RequirePositionals(min, max, usage);
    }
    // Usage error when two options that exclude each other are both given.
    void RequireNotBoth(const std::string& a, const std::string& b) const;

private:
    std::vector<std::string> m_Positionals;
    std::map<std::string, std::vector<std::string>> m_Options;
    bool m_bHelp = false;
};

}  // namespace yrdcc
