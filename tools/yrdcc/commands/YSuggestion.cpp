/*
 * Picks the candidate closest to a mistyped word by measuring the edit distance to each one.
 * Closest keeps the best so far and applies the limits; Distance fills the table row by row, and
 * both ignore case through Lower.
 */
#include "tools/yrdcc/commands/YSuggestion.h"

#include <algorithm>
#include <cctype>

namespace yrdcc {

namespace {

constexpr std::size_t kMaxEdits = 2;

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

}  // namespace

std::size_t YSuggestion::Distance(const std::string& a, const std::string& b) {
    // Optimal string alignment over three rows of the distance table.
    std::vector<std::size_t> before(b.size() + 1), previous(b.size() + 1), current(b.size() + 1);
    // Row 0: reaching the first j letters of `b` from nothing takes j insertions.
    for (std::size_t j = 0; j <= b.size(); ++j)
        previous[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cost = Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1;
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
            // A swap of neighbours costs one edit on top of the row two back: "lsit" to "list"
            // gives 1, not 2.
            if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) &&
                Lower(a[i - 2]) == Lower(b[j - 1]))
                current[j] = std::min(current[j], before[j - 2] + 1);
        }
        // Rotates the rows; `current` then holds stale values, which the next pass overwrites.
        before.swap(previous);
        previous.swap(current);
    }
    return previous[b.size()];
}

std::string YSuggestion::Closest(const std::string& word,
                                 const std::vector<std::string>& candidates) {
    std::string best;
    std::size_t bestDistance = kMaxEdits + 1;
    for (const std::string& candidate : candidates) {
        const std::size_t distance = Distance(word, candidate);
        // The strict comparison keeps the earliest of equals. The second test uses the longer
        // word: "ls" against "list" needs 2 edits, and 4 < 4 fails.
        if (distance < bestDistance && distance * 2 < std::max(word.size(), candidate.size())) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace yrdcc
