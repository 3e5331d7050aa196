// The delimited-record reading and writing of yrdcc transform on arbitrary rows. Besides memory
// and undefined-behaviour faults, the fuzzer checks that nothing is lost: every column that is
// no coordinate comes out as it was read, the answers stand in their columns, and a row that
// is taken as a point reads back as one.
//
// Input: one byte of options (delimiter, columns, appended answers), then the header line,
// then rows, each ended by "\n".

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tools/yrdcc/commands/YCsvLayout.h"
#include "tools/yrdcc/commands/YPointFormat.h"

namespace {

using yrdcc::YCsvLayout;
using yrdcc::YPointFormat;

constexpr char kDelimiters[] = {',', ';', '\t', '|'};
constexpr std::size_t kMostColumns = 64;

void Check(bool condition) {
    if (!condition)
        std::abort();
}

std::vector<std::string_view> Fields(std::string_view record, char delimiter) {
    std::vector<std::string_view> fields;
    YCsvLayout::Split(record, delimiter, fields);
    return fields;
}

// The fields of `out` that are no answers equal those of `record`.
void CheckCopied(const YPointFormat& format, std::string_view record, const std::string& out) {
    const YCsvLayout& csv = format.csv;
    if (record.find(YCsvLayout::kInnerLineEnd) != std::string_view::npos)
        return;  // written with line ends, which Split does not read back
    const std::vector<std::string_view> in = Fields(record, csv.delimiter);
    const std::vector<std::string_view> written = Fields(out, csv.delimiter);
    const std::size_t appended = csv.appendedEnd - csv.firstAppended;
    const std::size_t padded = appended > 0 ? std::max(in.size(), csv.Columns()) : in.size();
    Check(written.size() == padded + appended);
    for (std::size_t column = 0; column < in.size(); ++column)
        if (csv.AxisInPlace(column) < 0)
            Check(written[column] == in[column]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const std::uint8_t options = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t headerEnd = text.find('\n');
    if (headerEnd == std::string_view::npos)
        return 0;

    YPointFormat format;
    YCsvLayout& csv = format.csv;
    csv.delimiter = kDelimiters[options & 3];
    for (const std::string_view field : Fields(text.substr(0, headerEnd), csv.delimiter))
        csv.names.push_back(YCsvLayout::Unquote(field));
    if (csv.Columns() < 2 || csv.Columns() > kMostColumns)
        return 0;
    csv.x = (options >> 2 & 1) != 0 ? 1 : 0;
    csv.y = 1 - csv.x;
    csv.z = (options & 8) != 0 && csv.Columns() > 2 ? 2 : YCsvLayout::kNoColumn;
    csv.addColumns = (options & 16) != 0;
    csv.answersZ = (options & 128) != 0;
    if (csv.addColumns || ((options & 32) != 0 && csv.z == YCsvLayout::kNoColumn)) {
        csv.firstAppended = csv.addColumns ? 0 : 2;
        csv.appendedEnd = (options & 32) != 0 ? 3 : 2;
    }
    format.dms = (options & 64) != 0;

    std::size_t begin = headerEnd + 1;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view record = text.substr(begin, end - begin);
        begin = end + 1;
        // The tool joins lines until every quote of a row is closed.
        if (format.IsPassThrough(record) || YCsvLayout::OpensQuote(record))
            continue;
        double x = 0, y = 0, z = 0;
        bool hasZ = false;
        std::size_t rest = 0;
        std::string out;
        if (format.ParsePoint(record, x, y, z, hasZ, rest)) {
            Check(rest == 0);
            format.AppendPointLine(out, record, true, x, y, z, hasZ);
            CheckCopied(format, record, out);
            // The answers read back: the written row is a point as well.
            double x2 = 0, y2 = 0, z2 = 0;
            if (!format.dms && !csv.addColumns && out.find('\n') == std::string::npos)
                Check(format.ParsePoint(out, x2, y2, z2, hasZ, rest) || csv.appendedEnd > 0);
        } else {
            Check(!format.BadLineMessage(record).empty());
        }
        out.clear();
        format.AppendBadLine(out, record);
        CheckCopied(format, record, out);
    }
    return 0;
}
