#include "tools/yrdcc/commands/YCsvLayout.h"

#include <algorithm>
#include <cstring>

#include "tools/yrdcc/commands/YOutput.h"

namespace yrdcc {

namespace {

constexpr std::size_t kNameExcerpt = 30;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string YCsvLayout::ColumnName(std::size_t column) const {
    const std::string number = "column " + std::to_string(column + 1);
    if (column >= names.size() || names[column].empty())
        return number;
    return "'" + YOutput::Excerpt(names[column], kNameExcerpt) + "' (" + number + ")";
}

void YCsvLayout::Split(std::string_view record, char delimiter,
                       std::vector<std::string_view>& out) {
    out.clear();
    ForEachField(record, delimiter, [&](std::size_t, std::size_t begin, std::size_t end) {
        out.push_back(record.substr(begin, end - begin));
    });
}

std::string YCsvLayout::Unquote(std::string_view raw) {
    std::string text;
    text.reserve(raw.size());
    bool quoted = false;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c != kQuote) {
            text += c == kInnerLineEnd ? '\n' : c;
        } else if (quoted && i + 1 < raw.size() && raw[i + 1] == kQuote) {
            text += kQuote;
            ++i;
        } else {
            quoted = !quoted;
        }
    }
    const auto first = std::find_if_not(text.begin(), text.end(), IsBlank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), IsBlank).base();
    return first < last ? std::string(first, last) : std::string();
}

void YCsvLayout::AppendField(std::string& out, std::string_view text, char delimiter) {
    const bool quote = text.find(delimiter) != std::string_view::npos ||
                       text.find_first_of("\"\r\n") != std::string_view::npos;
    if (!quote) {
        out.append(text);
        return;
    }
    out += kQuote;
    for (const char c : text) {
        if (c == kQuote)
            out += kQuote;
        out += c;
    }
    out += kQuote;
}

bool YCsvLayout::OpensQuote(std::string_view text) {
    std::size_t quotes = 0;
    for (const char *p = text.data(), *end = p + text.size();
         (p = static_cast<const char*>(
              std::memchr(p, kQuote, static_cast<std::size_t>(end - p)))) != nullptr;
         ++p)
        ++quotes;
    return quotes % 2 != 0;
}

}  // namespace yrdcc
