/*
 * Checks that a saved text still holds the entries and folders of an original one by reducing both
 * to counted keys. CountedLines cuts a text into lines, drops those without content and builds a
 * key for each line that remains. FirstLostLine tallies the saved keys and uses them up with the
 * original's lines, first by exact key and then, for entries given by a code, by name alone.
 * Section headers do not enter the keys, so a line that moved to another section still counts as
 * kept.
 */
#include "CatalogueContent.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>
#include <string_view>
#include <vector>

namespace cattest {

namespace {

constexpr const char* kBlanks = " \t";

struct Line {
    std::string key;     // what must be found again
    std::string wktKey;  // an entry's name, when it has code -2 or may have become a -2 entry
    std::string text;
};

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The field from start up to the next comma or tab; start moves past the separator, or to
// npos when the line ends.
std::string_view Field(std::string_view line, std::size_t& start) {
    if (start == std::string_view::npos)
        return {};
    const std::size_t end = line.find_first_of(",\t", start);
    const std::string_view field =
        line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    start = end == std::string_view::npos ? end : end + 1;
    return field;
}

// Parsing stops at the first character that is no digit and yields 0 when there are no digits:
// "77x" gives 77, "abc" gives 0. Values outside the int range are clamped to its ends.
long long CodeValue(std::string_view code) {
    const std::string text(code);
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return std::clamp<long long>(value, INT_MIN, INT_MAX);
}

std::vector<Line> CountedLines(std::string_view text) {
    // Left in place, the mark would stick to the first line and hide its '[' or its code.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        // CR LF is one line end, and so is a lone CR or LF. At the end of the text the comparison
        // sees an empty rest, and pos moves past the size, which ends the loop.
        pos = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);

        const std::string_view trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '[' || trimmed[0] == ';' || trimmed[0] == '#')
            continue;
        std::size_t start = 0;
        const std::string_view code = Trim(Field(line, start));
        // Compared as text, not by value: "-01" is an entry with the value -1, not a section end.
        if (code == "-1")
            continue;
        const std::string_view name = Field(line, start);
        const std::string_view definition =
            start == std::string_view::npos ? std::string_view() : line.substr(start);
        Line counted;
        counted.text = std::string(line);
        if (code == "0") {
            counted.key = "folder " + std::string(name);
        } else {
            const long long value = CodeValue(code);
            counted.key = "entry " + std::to_string(value) + "|" + std::string(name) + "|" +
                          std::string(definition);
            counted.wktKey = "wkt " + std::string(name);
        }
        lines.push_back(std::move(counted));
    }
    return lines;
}

}  // namespace

std::string FirstLostLine(const std::string& original, const std::string& saved) {
    std::map<std::string, int> available;
    for (const Line& line : CountedLines(saved)) {
        ++available[line.key];
        // A -2 entry is tallied a second time by name alone, so that an original "4326,WGS 84,"
        // can be met by "-2,WGS 84,GEOGCS[...]".
        if (line.key.rfind("entry -2|", 0) == 0)
            ++available[line.wktKey];
    }
    // Exact matches first, so that a favourite's WKT match cannot take an entry's own line.
    std::vector<Line> unmatched;
    for (Line& line : CountedLines(original)) {
        if (available[line.key] > 0)
            --available[line.key];
        else
            unmatched.push_back(std::move(line));
    }
    for (const Line& line : unmatched) {
        // Folders and -2 entries had to match exactly above; the other entries get a second chance
        // by name.
        const bool byCode = line.key.rfind("entry ", 0) == 0 && line.key.rfind("entry -2|", 0) != 0;
        if (!byCode || available[line.wktKey] <= 0)
            return "lost: '" + line.text + "'";
        --available[line.wktKey];
    }
    return "";
}

}  // namespace cattest
