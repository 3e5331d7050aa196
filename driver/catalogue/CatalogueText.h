#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

// The line forms of the catalogue files, shared by their reader and writer.
namespace CCPlugIns {
namespace catalogue {

// Code fields with a meaning of their own in "CoordSystems.ini".
constexpr std::string_view kFolderCode = "0";
constexpr std::string_view kSectionEndCode = "-1";
// The section token that ends the catalogue.
constexpr std::string_view kEndToken = "END";
// The byte order mark some editors put at the start of a UTF-8 file.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// What a line of "CoordSystems.ini" is, told by its first character after leading blanks
// (spaces and tabs):
enum class LineKind {
    kBlank,    // nothing but blanks
    kHeader,   // '[': a section header (no entry line can start so: its code would be no number)
    kComment,  // ';' or '#', as in other INI files
    kOther,    // an entry line inside a section, a stray line outside one
};
LineKind KindOfLine(std::string_view line);

// The text without its leading and trailing blanks (spaces and tabs).
std::string_view TrimBlanks(std::string_view text);

// Hands out the lines of a text one by one, without their line ends. A line ends at LF, CR LF
// or a lone CR, so that a file saved with any of these ends reads line by line; the last line
// may lack its end.
class LineSplitter {
public:
    explicit LineSplitter(std::string_view text) : m_Text(text) {}
    // The next line; false at the end of the text.
    bool Next(std::string_view& line);
    // The text after the last line handed out.
    std::string_view Rest() const { return m_Text.substr(m_nPos); }

private:
    std::string_view m_Text;
    std::size_t m_nPos = 0;
};

// The fields of an entry line "code,name,definition". The code ends at the first comma, tab,
// CR or LF; the name at the next comma, tab, CR or LF; the definition is the rest of the line
// up to CR or LF. Fields the line does not reach are empty.
struct EntryFields {
    std::string_view code;
    std::string_view name;
    std::string_view definition;
};
EntryFields SplitEntry(std::string_view line);

// The first token of a section header line: the text between the delimiters '[' and ']'
// (leading delimiters skipped). Empty when the line holds delimiters only.
std::string_view SectionToken(std::string_view line);

// The integer value of a code field, as atoi reads it (leading blanks, a sign, digits; 0 when
// there are none), held to the range of int.
int ParseCode(std::string_view text);

// The text with every line break (CR LF, CR or LF) written as one space, so that it stays on
// one line of a file.
std::string FlattenLineBreaks(std::string_view text);
// Writes text to file with its line breaks written as spaces.
void WriteFlattened(FILE* file, std::string_view text);

}  // namespace catalogue
}  // namespace CCPlugIns
