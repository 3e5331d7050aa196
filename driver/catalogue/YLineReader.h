#pragma once

#include <cstddef>
#include <cstdio>
#include <string_view>

namespace CCPlugIns {

// Reads a stream line by line, each line whole whatever its length.
//
// A line is handed out with its line end (LF, possibly preceded by CR); the last line of a
// stream may lack one. A NUL byte ends the line's text, as it would for any C string: the rest
// of that line is skipped. The reader does not own the stream.
class YLineReader {
public:
    explicit YLineReader(FILE* file);
    ~YLineReader();
    YLineReader(const YLineReader&) = delete;
    YLineReader& operator=(const YLineReader&) = delete;

    // Reads the next line; false at the end of the stream or on a read error.
    bool Next();
    // The line last read; valid until the next call of Next.
    std::string_view Line() const { return m_Line; }

private:
    FILE* m_pFile;
    char* m_pBuffer = nullptr;
    std::size_t m_nCapacity = 0;
    std::string_view m_Line;
};

}  // namespace CCPlugIns
