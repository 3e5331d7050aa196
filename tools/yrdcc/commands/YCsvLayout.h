#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace yrdcc {

// The columns of a delimited file with a header line that transform reads and writes.
//
// Fields follow RFC 4180: a delimiter inside quotes belongs to the field, and "" inside quotes
// is one quote. As in GDAL's CSV reader, every quote opens or closes quoting wherever it
// stands, so a record goes on over the next line while an odd number of quotes is open.
// A record of several lines comes with its inner line ends as kInnerLineEnd.
struct YCsvLayout {
    static constexpr std::size_t kNoColumn = static_cast<std::size_t>(-1);
    // Stands for a line end inside a quoted field: a line never holds one.
    static constexpr char kInnerLineEnd = '\r';
    static constexpr char kQuote = '"';

    char delimiter = ',';
    std::vector<std::string> names;  // the header's fields, unquoted
    std::size_t x = 0, y = 1, z = kNoColumn;
    // Axes (0 x, 1 y, 2 z) whose answers are appended after the last column: [first, end).
    std::size_t firstAppended = 0, appendedEnd = 0;
    bool addColumns = false;  // x, y (and z) appended; no input column changes
    // The target has a third axis, whose answers replace the heights. Without one, the heights
    // are read and their column is copied as it is.
    bool answersZ = false;

    // The axis whose answer replaces column `column` (0, 1, 2), or -1 for a column copied.
    int AxisInPlace(std::size_t column) const {
        if (addColumns)
            return -1;
        return column == x ? 0 : column == y ? 1 : column == z && answersZ ? 2 : -1;
    }
    std::size_t Columns() const { return names.size(); }
    // "'lat' (column 4)" for messages.
    std::string ColumnName(std::size_t column) const;

    // Calls visit(index, begin, end) with the raw span of every field of `record`; returns
    // how many there are. `quotes` tells whether the record holds a quote.
    template <class Visit>
    static std::size_t ForEachField(std::string_view record, char delimiter, Visit&& visit,
                                    bool* quotes = nullptr) {
        std::size_t index = 0, begin = 0;
        bool quoted = false, any = false;
        auto at = [&](std::size_t i) {
            if (record[i] == kQuote) {
                quoted = !quoted;
                any = true;
            } else if (!quoted) {
                visit(index++, begin, i);
                begin = i + 1;
            }
        };
        std::size_t i = 0;
#if defined(__SSE2__)
        // 16 bytes at a time: the delimiters and quotes among them, one after the other.
        constexpr std::size_t kBlock = 16;
        const __m128i delimiters = _mm_set1_epi8(delimiter);
        const __m128i quoteBytes = _mm_set1_epi8(kQuote);
        for (; i + kBlock <= record.size(); i += kBlock) {
            const __m128i bytes =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(record.data() + i));
            auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
                _mm_cmpeq_epi8(bytes, delimiters), _mm_cmpeq_epi8(bytes, quoteBytes))));
            for (; mask != 0; mask &= mask - 1)
                at(i + static_cast<std::size_t>(__builtin_ctz(mask)));
        }
#endif
        for (; i < record.size(); ++i)
            if (record[i] == kQuote || record[i] == delimiter)
                at(i);
        visit(index++, begin, record.size());
        if (quotes != nullptr)
            *quotes = any;
        return index;
    }
    // The raw fields of a record.
    static void Split(std::string_view record, char delimiter, std::vector<std::string_view>& out);
    // A field's text: quotes taken away ("" inside quotes is one quote), blanks around it
    // trimmed.
    static std::string Unquote(std::string_view raw);
    // `text` as one field: quoted when it holds the delimiter, a quote or a line end.
    static void AppendField(std::string& out, std::string_view text, char delimiter);
    // True when the quotes of `text` leave quoting open (an odd number of them).
    static bool OpensQuote(std::string_view text);
};

}  // namespace yrdcc
