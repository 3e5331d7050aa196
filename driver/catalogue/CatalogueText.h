#pragma once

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
