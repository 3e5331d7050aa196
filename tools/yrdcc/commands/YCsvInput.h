#pragma once

#include <string>
#include <string_view>

#include "tools/yrdcc/commands/YCsvLayout.h"

namespace yrdcc {

class YLineInput;
struct YTargetAxes;

// Records of a delimited file made of its lines: a record goes on over the next lines while
// a quote is open, its inner line ends kept as YCsvLayout::kInnerLineEnd. Rows are numbered
// from 1, the header being row 1.
class YCsvRecords {
public:
    explicit YCsvRecords(char delimiter) : m_Delimiter(delimiter) {}

    // Takes the next line, numbered `lineNumber` in the input; true when it completes a record,
    // which `record` then holds (valid until the next call) and Row() numbers. A data error
    // for a record that grows beyond the longest line accepted.
    bool Take(std::string_view line, long long lineNumber, std::string_view& record);
    // True while a record is open (a quote of it not yet closed).
    bool Open() const { return m_bOpen; }
    // `count` records taken in one piece, each a whole line.
    void TakeRows(std::size_t count) { m_nRow += static_cast<long long>(count); }
    long long Row() const { return m_nRow; }
    // The columns' names for messages, once the header is read; it must outlive this object.
    void NameColumns(const YCsvLayout& layout) { m_pLayout = &layout; }
    // The input ended: a data error for a record still open.
    void End() const;

private:
    [[noreturn]] void Unclosed(const std::string& how) const;

    const YCsvLayout* m_pLayout = nullptr;
    std::string m_Record;
    bool m_bOpen = false;
    long long m_nRow = 0;
    long long m_nOpenedOn = 0;  // the line the open record started on
    char m_Delimiter;
};

// What the command line says about a delimited file.
struct YCsvOptions {
    char delimiter = ',';
    // A column's name or 1-based number; empty: found by its usual names.
    std::string xColumn, yColumn, zColumn;
    bool addColumns = false;

    // The delimiter given to --delimiter: one character ("tab" or "\t" for a tab) that
    // cannot be part of a number. A usage error otherwise.
    static char ReadDelimiter(const std::string& text);
};

// Reads the header, finds the columns of the coordinates and writes the header back to
// standard output, with the names of the columns that answers are appended in (after the
// target's axes). A data error for an empty input, a header that lacks a column, or one that
// two columns could be.
YCsvLayout ReadCsvHeader(YLineInput& input, YCsvRecords& records, const YCsvOptions& options,
                         const YTargetAxes& axes);

}  // namespace yrdcc
