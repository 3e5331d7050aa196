/*
 * Splits catalogue text into lines, lines into fields and headers into tokens, and turns text back
 * into a form that fits on one line. The splitting functions hand out views into the caller's text
 * and copy nothing, so that text must outlive what they return. LineSplitter holds the only state,
 * its position in the text; the other functions depend on their arguments alone. WriteFlattened
 * follows the same line-break rule as FlattenLineBreaks but sends the result straight to a file.
 */
#include "driver/catalogue/CatalogueText.h"

#include <algorithm>
#include <cctype>
#include <climits>

namespace CCPlugIns {
namespace catalogue {

namespace {

constexpr const char* kCodeOrNameEnd = ",\t\r\n";
constexpr const char* kLineEnd = "\r\n";
constexpr const char* kSectionDelimiters = "[]";
constexpr const char* kBlanks = " \t";

bool IsFieldSeparator(char c) { return c == ',' || c == '\t'; }

// The field of line starting at start and ending before the first of the delimiters; next is
// set past the field's separator when that is a comma or a tab, else to npos (line ends).
std::string_view TakeField(std::string_view line, std::size_t start, const char* delimiters,
                           std::size_t& next) {
    const std::size_t end = line.find_first_of(delimiters, start);
    // A field ended by CR, LF or the end of the text sets next to npos, which tells SplitEntry
    // that no further field follows.
    next = (end != std::string_view::npos && IsFieldSeparator(line[end])) ? end + 1
                                                                          : std::string_view::npos;
    return line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

}  // namespace

LineKind KindOfLine(std::string_view line) {
    const std::size_t first = line.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return LineKind::kBlank;
    switch (line[first]) {
    case '[':
        return LineKind::kHeader;
    case ';':
    case '#':
        return LineKind::kComment;
    default:
        return LineKind::kOther;
    }
}

std::string_view TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return std::string_view();
    // A character that is not blank exists here, so find_last_not_of cannot give npos.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool LineSplitter::Next(std::string_view& line) {
    // A text that ends with a line end gives no extra empty line after it, while empty lines in
    // between are handed out: "a\r\n\r\nb" gives "a", "" and "b".
    if (m_nPos >= m_Text.size())
        return false;
    const std::size_t end = m_Text.find_first_of(kLineEnd, m_nPos);
    if (end == std::string_view::npos) {
        line = m_Text.substr(m_nPos);
        m_nPos = m_Text.size();
        return true;
    }
    line = m_Text.substr(m_nPos, end - m_nPos);
    m_nPos = end + 1;
    // Without this step the LF of a CR LF pair would come out as an empty line of its own.
    if (m_Text[end] == '\r' && m_nPos < m_Text.size() && m_Text[m_nPos] == '\n')
        ++m_nPos;
    return true;
}

EntryFields SplitEntry(std::string_view line) {
    EntryFields fields;
    std::size_t next = 0;
    fields.code = TakeField(line, 0, kCodeOrNameEnd, next);
    if (next == std::string_view::npos)
        return fields;
    // The start is passed by value, so next can serve as both start and result. For "4326,WGS
    // 84,X" the code ends at 4 and next is 5; the name then ends at 11 and next becomes 12.
    fields.name = TakeField(line, next, kCodeOrNameEnd, next);
    if (next == std::string_view::npos)
        return fields;
    // Only a line break ends the definition, so the commas inside it stay part of it.
    const std::size_t end = line.find_first_of(kLineEnd, next);
    fields.definition = line.substr(next, end == std::string_view::npos ? end : end - next);
    return fields;
}

// "[GCS:Europe] x" gives "GCS:Europe": the closing bracket ends the token and what follows is
// ignored. Blanks are not delimiters, so a caller trims the line first.
std::string_view SectionToken(std::string_view line) {
    const std::size_t start = line.find_first_not_of(kSectionDelimiters);
    if (start == std::string_view::npos)
        return std::string_view();
    const std::size_t end = line.find_first_of(kSectionDelimiters, start);
    return line.substr(start, end == std::string_view::npos ? end : end - start);
}

int ParseCode(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Digits beyond the range of int only need to keep the value out of range.
    constexpr long long kSaturated = static_cast<long long>(INT_MAX) + 1;
    // Capping at each digit keeps value * 10 within long long however many digits follow. The cap
    // is 2147483648, one above INT_MAX, so that "-2147483648" still gives INT_MIN; the same digits
    // without the sign are clamped to 2147483647.
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = std::min(value * 10 + (text[i] - '0'), kSaturated);
    if (negative)
        value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

std::string FlattenLineBreaks(std::string_view text) {
    std::string flat;
    flat.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            flat += ' ';
        } else {
            flat += c;
        }
    }
    return flat;
}

void WriteFlattened(FILE* file, std::string_view text) {
    // Whole runs between line breaks go out in one write; most texts have no line break.
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t brk = text.find_first_of(kLineEnd, start);
        const std::size_t runEnd = brk == std::string_view::npos ? text.size() : brk;
        // The run is empty when a break comes first or two breaks follow each other, and nothing
        // is written then. A failed write shows only in the stream's error indicator, which is
        // left for the caller to check.
        std::fwrite(text.data() + start, 1, runEnd - start, file);
        if (brk == std::string_view::npos)
            break;
        std::fputc(' ', file);
        start = brk + 1;
        if (text[brk] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
}

}  // namespace catalogue
}  // namespace CCPlugIns
