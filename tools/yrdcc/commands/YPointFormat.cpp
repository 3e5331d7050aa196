/*
 * Turns one line of input into a point, and the point's answer back into a line of output, for
 * plain text and for delimited records; IsCsv() picks the path. ParsePoint yields the coordinates
 * and the place where the rest of the line begins, and AppendPointLine takes that rest to put the
 * answer in front of it or, for a record, into its columns. For a line that ParsePoint refuses,
 * AppendBadLine writes a placeholder and BadLineMessage looks at the line again for the reason.
 */
#include "tools/yrdcc/commands/YPointFormat.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "tools/yrdcc/commands/YLineInput.h"
#include "tools/yrdcc/commands/YNumbers.h"
#include "tools/yrdcc/commands/YOutput.h"

namespace yrdcc {

namespace {

constexpr const char kFailedXY[] = "*\t*";
// Carries its own leading blank, the separator AppendAnswer also writes before a height.
constexpr const char kFailedZ[] = " *";
constexpr std::size_t kLineExcerpt = 40;
constexpr std::size_t kFieldExcerpt = 30;
// The words of a plain line that may be its coordinates.
constexpr std::size_t kPointWords = 3;

// The number in a raw delimited field, blanks around it and quotes allowed.
std::optional<double> FieldNumber(std::string_view raw) {
    // A field without quotes is trimmed as a view: "  4.5 " has its first character at 2 and its
    // last at 4, so the 3 bytes from 2 on are parsed. Blanks alone give no number.
    if (raw.find(YCsvLayout::kQuote) == std::string_view::npos) {
        const std::size_t first = raw.find_first_not_of(" \t");
        if (first == std::string_view::npos)
            return std::nullopt;
        raw = raw.substr(first, raw.find_last_not_of(" \t") + 1 - first);
        return YNumbers::ParseDouble(raw);
    }
    return YNumbers::ParseDouble(YCsvLayout::Unquote(raw));
}

bool IsEmptyField(std::string_view raw) {
    // Anything besides blanks, tabs and quotes settles at once that the field is not empty; only
    // what passes this scan is unquoted.
    return raw.find_first_not_of(" \t\"") == std::string_view::npos &&
           YCsvLayout::Unquote(raw).empty();
}

}  // namespace

bool YPointFormat::IsPassThrough(std::string_view line) const {
    // In delimited text a row starting with '#' is data and gets parsed; only blank lines pass.
    if (IsCsv())
        return line.find_first_not_of(" \t") == std::string_view::npos;
    return YLineInput::IsPassThrough(line);
}

bool YPointFormat::ParsePoint(std::string_view line, double& x, double& y, double& z, bool& hasZ,
                              std::size_t& restBegin) const {
    if (IsCsv()) {
        // The whole record is the rest, because AppendRecord copies it field by field. hasZ tells
        // that a height column exists, even where this row's height is empty.
        restBegin = 0;
        hasZ = csv.z != YCsvLayout::kNoColumn;
        return ParseRecord(line, x, y, z);
    }
    std::size_t i = 0;
    // Leaves i just behind the word it took; an empty word means that the line is used up.
    auto nextWord = [&](std::string_view& word) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        word = line.substr(start, i - start);
        return !word.empty();
    };
    std::string_view word;
    if (!nextWord(word))
        return false;
    const auto xv = YNumbers::ParseDouble(word);
    if (!xv || !nextWord(word))
        return false;
    const auto yv = YNumbers::ParseDouble(word);
    if (!yv)
        return false;
    x = *xv;
    y = *yv;
    // The rest starts right behind y, separating blank included, and a third word moves it on only
    // when it is a finite number: "1 2 3 abc" gives z = 3 and the rest " abc", while "1 2 abc"
    // gives no height and the same rest.
    restBegin = i;
    hasZ = false;
    z = 0.0;
    if (nextWord(word)) {
        if (const auto zv = YNumbers::ParseDouble(word)) {
            z = *zv;
            hasZ = true;
            restBegin = i;
        }
    }
    // Applies to plain lines only; in a record the column indexes already tell x from y.
    if (swapInput)
        std::swap(x, y);
    return true;
}

void YPointFormat::AppendCoordinate(std::string& out, double value, bool isLat) const {
    if (dms)
        YNumbers::AppendDms(out, value, isLat ? "NS" : "EW", decimals);
    else
        YNumbers::AppendFixed(out, value, decimals);
}

void YPointFormat::AppendAnswer(std::string& out, bool transformed, double x, double y, double z,
                                bool hasZ) const {
    if (!transformed) {
        out += kFailedXY;
        // The same test guards both branches, so a failed point gets as many marks as a
        // transformed one gets values.
        if (hasZ || writeZ)
            out += kFailedZ;
        return;
    }
    // The latitude flag follows y into whichever place it takes: with swapOutput, x = 10.5 and y =
    // 48.2 come out as 48.2, then 10.5, and N or S stays with y.
    AppendCoordinate(out, swapOutput ? y : x, swapOutput);
    out += '\t';
    AppendCoordinate(out, swapOutput ? x : y, !swapOutput);
    if (hasZ || writeZ) {
        out += ' ';
        // With dms, decimals counts digits of the seconds, so the height takes kLinearDecimals
        // instead.
        YNumbers::AppendFixed(out, z, dms ? kLinearDecimals : decimals);
    }
}

bool YPointFormat::ParseRecord(std::string_view record, double& x, double& y, double& z) const {
    // Raw views into the record in the order x, y, z, with quotes and blanks still on them for
    // FieldNumber to handle.
    std::string_view fields[3];
    const std::size_t count = YCsvLayout::ForEachField(
        record, csv.delimiter, [&](std::size_t column, std::size_t begin, std::size_t end) {
            const int axis = column == csv.x ? 0 : column == csv.y ? 1 : column == csv.z ? 2 : -1;
            if (axis >= 0)
                fields[axis] = record.substr(begin, end - begin);
        });
    // Rows that are too long are refused as well as short ones, since their fields may not line up
    // with the header.
    if (count != csv.Columns())
        return false;
    const auto xv = FieldNumber(fields[0]);
    const auto yv = FieldNumber(fields[1]);
    if (!xv || !yv)
        return false;
    x = *xv;
    y = *yv;
    z = 0.0;
    // An empty height is a missing one, as in plain text.
    if (csv.z == YCsvLayout::kNoColumn || IsEmptyField(fields[2]))
        return true;
    // Text in the height field refuses the row, whereas a plain line leaves such a third word in
    // the rest.
    const auto zv = FieldNumber(fields[2]);
    if (!zv)
        return false;
    z = *zv;
    return true;
}

void YPointFormat::AppendField(std::string& out, std::size_t axis, double x, double y,
                               double z) const {
    if (axis == 2) {
        YNumbers::AppendFixed(out, z, dms ? kLinearDecimals : decimals);
        return;
    }
    // swapOutput plays no part here: a value goes to the column of its own axis.
    const double value = axis == 0 ? x : y;
    if (!dms) {
        AppendCoordinate(out, value, axis == 1);
        return;
    }
    // Seconds are marked with a quote, which a field holds quoted.
    std::string text;
    AppendCoordinate(text, value, axis == 1);
    YCsvLayout::AppendField(out, text, csv.delimiter);
}

void YPointFormat::AppendRecord(std::string& out, std::string_view record, bool transformed,
                                double x, double y, double z) const {
    // The string may already hold earlier output, so the line end replacement below must begin at
    // this record.
    const std::size_t start = out.size();
    std::size_t copied = 0;
    bool quotes = false;
    const std::size_t count = YCsvLayout::ForEachField(
        record, csv.delimiter,
        [&](std::size_t column, std::size_t begin, std::size_t end) {
            const int axis = csv.AxisInPlace(column);
            if (axis < 0)
                return;
            // Copies what lies between the replaced fields, delimiters included. With x and y in
            // place at columns 1 and 2, "a;1;2;b" becomes "a;", x, ";", y, ";b"; a failed point
            // leaves "a;;;b".
            out.append(record.substr(copied, begin - copied));
            if (transformed)
                AppendField(out, static_cast<std::size_t>(axis), x, y, z);
            copied = end;
        },
        &quotes);
    out.append(record.substr(copied));
    if (csv.appendedEnd > csv.firstAppended) {
        // A short row gets its missing fields, so that the answers stand in their columns.
        for (std::size_t column = count; column < csv.Columns(); ++column)
            out += csv.delimiter;
        // A failed point still gets the delimiters, so its answer fields are empty and the later
        // columns keep their places.
        for (std::size_t axis = csv.firstAppended; axis < csv.appendedEnd; ++axis) {
            out += csv.delimiter;
            if (transformed)
                AppendField(out, axis, x, y, z);
        }
    }
    // Inner line ends stand inside quotes only.
    if (quotes && record.find(YCsvLayout::kInnerLineEnd) != std::string_view::npos)
        std::replace(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(),
                     YCsvLayout::kInnerLineEnd, '\n');
}

void YPointFormat::AppendPointLine(std::string& out, std::string_view rest, bool transformed,
                                   double x, double y, double z, bool hasZ) const {
    // For a record, rest must be the whole row, as the restBegin of 0 from ParsePoint gives it;
    // hasZ is not used.
    if (IsCsv()) {
        AppendRecord(out, rest, transformed, x, y, z);
        return;
    }
    AppendAnswer(out, transformed, x, y, z, hasZ);
    out.append(rest);
}

void YPointFormat::AppendBadLine(std::string& out, std::string_view line) const {
    // The zeros are never written, because transformed is false. A plain line is replaced by the
    // two marks, without its own text.
    if (IsCsv())
        AppendRecord(out, line, false, 0.0, 0.0, 0.0);
    else
        out += kFailedXY;
}

std::string YPointFormat::BadLineMessage(std::string_view line) const {
    return IsCsv() ? RecordMessage(line) : NotAPointMessage(line);
}

std::string YPointFormat::RecordMessage(std::string_view record) const {
    std::vector<std::string_view> fields;
    YCsvLayout::Split(record, csv.delimiter, fields);
    const std::size_t columns = csv.Columns();
    if (fields.size() != columns) {
        std::string message = "the row has " + std::to_string(fields.size()) +
                              (fields.size() == 1 ? " field" : " fields") +
                              " where the header has " + std::to_string(columns);
        // Names the first coordinate that lies beyond the row's end: with x, y and z at 0, 1 and
        // 3, a row of two fields under four columns reports the z column.
        for (const std::size_t column : {csv.x, csv.y, csv.z})
            if (column != YCsvLayout::kNoColumn && column >= fields.size())
                return message + "; " + csv.ColumnName(column) + " is missing";
        if (fields.size() > columns)
            message += "; column " + std::to_string(columns + 1) + " has no name in the header";
        return message;
    }
    for (const std::size_t column : {csv.x, csv.y, csv.z}) {
        if (column == YCsvLayout::kNoColumn)
            continue;
        const std::string text = YCsvLayout::Unquote(fields[column]);
        if (text.empty()) {
            // ParseRecord accepts an empty height, so it cannot be the reason.
            if (column == csv.z)
                continue;
            return csv.ColumnName(column) + " is empty";
        }
        if (!YNumbers::ParseDouble(text))
            return csv.ColumnName(column) + ": '" + YOutput::Excerpt(text, kFieldExcerpt) +
                   "' is not a number" +
                   (YNumbers::IsNonFinite(text) ? "; only finite numbers are read" : "");
    }
    return "the row could not be read";
}

std::string YPointFormat::NotAPointMessage(std::string_view line) {
    std::string message =
        "'" + YOutput::Excerpt(line, kLineExcerpt) + "' is not a point \"x y [z]\"";
    std::vector<std::string_view> words;
    YLineInput::SplitWords(line, words);
    // Only words that may be coordinates count, so a "nan" in a label behind them does not bring
    // up the advice on finite numbers.
    words.resize(std::min(words.size(), kPointWords));
    if (std::any_of(words.begin(), words.end(), YNumbers::IsNonFinite))
        return message + ": only finite numbers are read";
    if (line.find(',') != std::string_view::npos)
        return message +
               ": the line holds commas; for delimited text with a header line "
               "naming its columns, give --csv (or --delimiter C)";
    return message;
}

std::string YPointFormat::NotTransformedMessage(const std::string& reason) {
    return "the point could not be transformed" +
           (reason.empty() ? std::string() : " (" + reason + ")");
}

bool YPointFormat::IsTransformed(int success, double x, double y, double z) {
    // A success code is not enough: an infinite or NaN result counts as failed. z is tested even
    // for points without a height, so it has to be finite there too, like the 0 that ParsePoint
    // sets.
    return success != 0 && std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
}

}  // namespace yrdcc
