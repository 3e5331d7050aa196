/*
 * Prepares CSV input for conversion: it gathers lines into records, finds the coordinate columns
 * from the header and writes the header of the output. ReadCsvHeader feeds lines to
 * YCsvRecords::Take until the header is complete, lets FindColumn choose x, y and z, and returns
 * the YCsvLayout describing the rows. YCsvRecords keeps an open record between calls, so it needs
 * the lines in order, and End once they run out. Columns count from 0 in the code, but from 1 in
 * options and messages.
 */
#include "tools/yrdcc/commands/YCsvInput.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <vector>

#include "tools/yrdcc/commands/YLineInput.h"
#include "tools/yrdcc/commands/YNumbers.h"
#include "tools/yrdcc/commands/YOutput.h"
#include "tools/yrdcc/commands/YTargetAxes.h"
#include "tools/yrdcc/commands/YToolError.h"

namespace yrdcc {

namespace {

using Names = std::initializer_list<const char*>;

// The usual names of the coordinate columns, compared without regard to case (those GDAL's
// CSV reader is usually given for longitude and latitude, and their projected peers).
constexpr Names kXNames = {"lon", "long", "longitude", "x", "easting"};
// No name stands in two of these lists, so columns found by their usual names alone cannot
// coincide.
constexpr Names kYNames = {"lat", "latitude", "y", "northing"};
constexpr Names kZNames = {"z", "height", "elevation", "altitude"};

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";
// Delimiters that a header of one column holds when another one was meant.
constexpr std::string_view kOtherDelimiters = ",;\t|";
// Header names listed in a message, at most.
constexpr std::size_t kListedNames = 12;
// Bounds each listed name, as kListedNames bounds their number, so that a wide header does not
// swamp the message.
constexpr std::size_t kNameExcerpt = 30;

// The sizes are compared first because this form of std::equal reads as many characters from `b`
// as `a` has. The casts are needed since tolower is undefined for negative char values.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char p, char q) {
               return std::tolower(static_cast<unsigned char>(p)) ==
                      std::tolower(static_cast<unsigned char>(q));
           });
}

// Empty text is no number: FindColumn takes it to mean that no column was given. A column whose
// name is all digits can be chosen only by its position.
bool IsColumnNumber(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
}

std::string Listed(const std::vector<std::string>& names) {
    std::string list;
    for (std::size_t i = 0; i < names.size() && i < kListedNames; ++i)
        list += (i > 0 ? ", " : "") + YOutput::Excerpt(names[i], kNameExcerpt);
    if (names.size() > kListedNames)
        list += ", ...";
    return list;
}

std::string UsualNames(Names names) {
    std::string list;
    std::size_t i = 0;
    // `i` is already incremented when it is compared with the size, so " or " comes before the
    // last name: "lat, latitude, y or northing".
    for (const char* name : names)
        list += std::string(i++ == 0 ? "" : i == names.size() ? " or " : ", ") + name;
    return list;
}

// Says which delimiter a header of one column seems to use.
std::string DelimiterHint(const YCsvLayout& layout, std::string_view header) {
    // A header that split into several columns gets no hint. For "lon;lat" read with ',' the whole
    // text is one name, and ';' is suggested.
    if (layout.Columns() != 1)
        return std::string();
    for (const char c : kOtherDelimiters)
        if (c != layout.delimiter && header.find(c) != std::string_view::npos)
            return std::string("; the header holds '") + (c == '\t' ? "\\t" : std::string(1, c)) +
                   "': is it the delimiter (--delimiter " +
                   (c == '\t' ? "tab" : std::string(1, c)) + ")?";
    return std::string();
}

// The column of one coordinate: given by name or number, or found by its usual names (none
// when `optional` and no column has one).
std::size_t FindColumn(const YCsvLayout& layout, std::string_view header, const std::string& given,
                       Names usual, const char* axis, bool optional) {
    const std::vector<std::string>& names = layout.names;
    const std::string option = std::string("--") + axis + "-col";
    if (IsColumnNumber(given)) {
        const auto number = YNumbers::ParseInt(given);
        // The range is checked before 1 is subtracted: 0 is refused, and with three columns so is
        // 4, while 2 becomes index 1.
        if (!number || *number < 1 || static_cast<std::size_t>(*number) > names.size())
            throw YToolError::Data(option + " " + given + ": the header has " +
                                   std::to_string(names.size()) + " columns (" + Listed(names) +
                                   ")" + DelimiterHint(layout, header));
        return static_cast<std::size_t>(*number - 1);
    }
    // All matches are collected instead of stopping at the first, so that a header such as
    // "lon,x,lat" is reported as ambiguous for x and not settled by column order.
    std::vector<std::size_t> found;
    for (std::size_t column = 0; column < names.size(); ++column) {
        const bool named = given.empty()
                               ? std::any_of(usual.begin(), usual.end(),
                                             [&](const char* name) {
                                                 return SameIgnoringCase(names[column], name);
                                             })
                               : SameIgnoringCase(names[column], given);
        if (named)
            found.push_back(column);
    }
    if (found.size() == 1)
        return found.front();
    if (found.empty()) {
        // A missing column is accepted only if none was asked for; a given name that matches
        // nothing is an error even for an optional column.
        if (optional && given.empty())
            return YCsvLayout::kNoColumn;
        const std::string what =
            given.empty() ? UsualNames(usual) : "'" + YOutput::Excerpt(given) + "'";
        throw YToolError::Data("no column of the header is named " + what + "; its columns are " +
                               Listed(names) + DelimiterHint(layout, header) + ": name the " +
                               axis + " column with " + option + " NAME or N (N counts from 1)");
    }
    throw YToolError::Data(layout.ColumnName(found[0]) + " and " + layout.ColumnName(found[1]) +
                           " could both be the " + axis + " column; choose one with " + option +
                           " N (N counts from 1)");
}

}  // namespace

// Returns true once `record` holds a whole row, and false while a quote is open and more lines are
// needed. `record` views either the caller's line or m_Record, so use or copy it before reading
// on.
bool YCsvRecords::Take(std::string_view line, long long lineNumber, std::string_view& record) {
    if (!m_bOpen) {
        if (!YCsvLayout::OpensQuote(line)) {
            ++m_nRow;
            record = line;
            return true;
        }
        m_Record.assign(line);
        m_bOpen = true;
        m_nOpenedOn = lineNumber;
        return false;
    }
    // Checked before the line is added, with 1 for the joining character, so that a quote never
    // closed cannot gather the whole input in memory.
    if (m_Record.size() + 1 + line.size() > YLineInput::kMaxLineBytes)
        Unclosed("within " + std::to_string(YLineInput::kMaxLineBytes) +
                 " bytes, the longest row accepted");
    // Stands for the line end inside the quoted field, which keeps the record a single line;
    // ReadCsvHeader turns it back into '\n' on output.
    m_Record += YCsvLayout::kInnerLineEnd;
    m_Record.append(line);
    // Within an open quote the test reads the other way round: a line that would open a quote by
    // itself holds the one that closes this record. After '1,"a' the line 'b",2' closes it, while
    // a line without quotes leaves it open.
    if (!YCsvLayout::OpensQuote(line))
        return false;
    // m_Record keeps its text after closing because `record` points into it; the next quote left
    // open overwrites it.
    m_bOpen = false;
    ++m_nRow;
    record = m_Record;
    return true;
}

// Call this when the input runs out: without a further line, Take has no chance to report the open
// quote.
void YCsvRecords::End() const {
    if (m_bOpen)
        Unclosed("by the end of the input");
}

void YCsvRecords::Unclosed(const std::string& how) const {
    // The column in which the quote left open was opened.
    std::size_t column = 0, openedIn = 0;
    bool quoted = false;
    for (const char c : m_Record) {
        if (c == YCsvLayout::kQuote) {
            // Each quote flips the state, so a doubled quote flips it twice and changes nothing.
            // Delimiters count only outside quotes: '1,"a,b' puts the open quote in column index
            // 1, reported as column 2 when there is no layout to name it.
            quoted = !quoted;
            if (quoted)
                openedIn = column;
        } else if (c == m_Delimiter && !quoted) {
            ++column;
        }
    }
    const std::string name = m_pLayout != nullptr ? m_pLayout->ColumnName(openedIn)
                                                  : "column " + std::to_string(openedIn + 1);
    // m_nRow counts completed rows, so the open one is the next.
    throw YToolError::Data("row " + std::to_string(m_nRow + 1) + ", " + name +
                           ": the quote opened on line " + std::to_string(m_nOpenedOn) +
                           " is not closed " + how +
                           " (a quote inside a quoted field is written twice: \"\")");
}

char YCsvOptions::ReadDelimiter(const std::string& text) {
    if (text == "tab" || text == "\\t")
        return '\t';
    // The size test comes first, so text[0] is not read from empty text. Letters and digits are
    // out, as are the sign and point characters of numbers, and the quote and line ends that CSV
    // itself uses.
    const bool usable = text.size() == 1 && static_cast<unsigned char>(text[0]) < 0x80 &&
                        std::isalnum(static_cast<unsigned char>(text[0])) == 0 &&
                        std::string_view(".+-\"\r\n").find(text[0]) == std::string_view::npos;
    if (!usable)
        throw YToolError::Usage("--delimiter '" + YOutput::Excerpt(text) +
                                "' cannot separate numbers; give one character that no number "
                                "holds, such as ';', '|' or tab");
    return text[0];
}

YCsvLayout ReadCsvHeader(YLineInput& input, YCsvRecords& records, const YCsvOptions& options,
                         const YTargetAxes& axes) {
    std::string_view line, record;
    std::string_view bom;
    for (bool first = true;; first = false) {
        // After the first line the loop goes on only while a quote is open, so End throws here and
        // the message about empty input is left for input without any line.
        if (!input.Next(line)) {
            if (!first)
                records.End();  // a quote of the header is open
            throw YToolError::Data(
                "the input is empty; --csv reads a header line naming the columns, then one "
                "row a line");
        }
        if (first) {
            // Only the start of the input can hold a mark, and it is tested before Take sees the
            // text. A line shorter than a mark gives a shorter substr and does not match.
            if (line.substr(0, 2) == kUtf16LeBom || line.substr(0, 2) == kUtf16BeBom)
                throw YToolError::Data(
                    "the input is UTF-16 text; yrdcc reads UTF-8: convert it first, for example "
                    "with 'iconv -f UTF-16 -t UTF-8'");
            // A spreadsheet's UTF-8 mark is not part of the first name; it is written back.
            if (line.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
                // If the mark stayed in the text, a first column named "lon" would not match its
                // usual name.
                bom = kUtf8Bom;
                line.remove_prefix(kUtf8Bom.size());
            }
        }
        if (records.Take(line, input.LineNumber(), record))
            break;
    }
    // Copied because `record` is only a view, while the header is still needed for the messages
    // and the output.
    const std::string header(record);

    YCsvLayout layout;
    layout.delimiter = options.delimiter;
    layout.addColumns = options.addColumns;
    layout.answersZ = axes.HasThird();
    std::vector<std::string_view> fields;
    YCsvLayout::Split(header, options.delimiter, fields);
    // Names are stored unquoted so that a quoted "lon" matches as well; the output uses the raw
    // header and keeps its quotes.
    for (const std::string_view field : fields)
        layout.names.push_back(YCsvLayout::Unquote(field));
    layout.x = FindColumn(layout, header, options.xColumn, kXNames, "x", false);
    layout.y = FindColumn(layout, header, options.yColumn, kYNames, "y", false);
    // Only z may be missing, so of the three only layout.z can be kNoColumn.
    layout.z = FindColumn(layout, header, options.zColumn, kZNames, "z", true);
    const std::size_t columns[] = {layout.x, layout.y, layout.z};
    const char* optionNames[] = {"--x-col", "--y-col", "--z-col"};
    // Compares each pair once. A clash can also come from one option alone: "--x-col lat" meets
    // the y column found by its usual name.
    for (std::size_t a = 0; a < 3; ++a)
        for (std::size_t b = a + 1; b < 3; ++b)
            if (columns[a] == columns[b] && columns[a] != YCsvLayout::kNoColumn)
                throw YToolError::Usage(std::string(optionNames[a]) + " and " + optionNames[b] +
                                        " name the same column " + layout.ColumnName(columns[a]));

    // The answers go in the coordinates' columns; those that have none are appended.
    if (layout.addColumns) {
        // These bound a half-open range of axes, 0 for x to 2 for z. With added columns and two
        // axes it is 0 to 2, appending x and y; when only z lacks a column it is 2 to 3, appending
        // z alone.
        layout.firstAppended = 0;
        layout.appendedEnd = axes.HasThird() ? 3 : 2;
    } else if (axes.HasThird() && layout.z == YCsvLayout::kNoColumn) {
        layout.firstAppended = 2;
        layout.appendedEnd = 3;
    }

    std::string out(bom);
    out += header;
    std::replace(out.begin(), out.end(), YCsvLayout::kInnerLineEnd, '\n');
    for (std::size_t axis = layout.firstAppended; axis < layout.appendedEnd; ++axis) {
        out += layout.delimiter;
        YCsvLayout::AppendField(out, axes.names[axis], layout.delimiter);
    }
    // Written last, after every check above, so a header that is refused leaves no output line
    // behind.
    YOutput::Line(out);
    return layout;
}

}  // namespace yrdcc
