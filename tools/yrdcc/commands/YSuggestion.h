#pragma once

#include <string>
#include <vector>

namespace yrdcc {

// "Did you mean" for mistyped words: subcommands, options, authorities.
class YSuggestion {
public:
    // The candidate nearest to `word` by edit distance (insertions, deletions, substitutions
    // and swaps of neighbours, case ignored), when it is near enough to be a typing slip:
    // at most two edits, and fewer than half the word's letters. Empty otherwise.
    static std::string Closest(const std::string& word, const std::vector<std::string>& candidates);
    // The edits that turn `a` into `b`, case ignored.
    static std::size_t Distance(const std::string& a, const std::string& b);
};

}  // namespace yrdcc
