#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace yrdcc {

// Lines of a text stream, read in large blocks. A line comes without its "\n" (or "\r\n");
// it stays valid until the next call of Next.
class YLineInput {
public:
    static constexpr std::size_t kBlockSize = 1 << 20;

    // Reads `stream`, which stays the caller's.
    explicit YLineInput(std::FILE* stream);

    // The next line; false at the end of the stream.
    bool Next(std::string_view& line);
    // 1-based number of the line Next returned last.
    long long LineNumber() const { return m_nLine; }
    // Bytes of the stream taken so far, for progress reports.
    long long BytesConsumed() const { return m_nConsumed; }
    // Size of the stream when it is a regular file, else -1.
    long long TotalBytes() const { return m_nTotal; }

    // True for a line the batch commands pass through unchanged: blank, or starting with '#'
    // after blanks.
    static bool IsPassThrough(std::string_view line);
    // The line's words, split at blanks and tabs.
    static void SplitWords(std::string_view line, std::vector<std::string_view>& words);

private:
    bool Refill();

    std::FILE* m_pStream;
    std::vector<char> m_Buffer;
    std::size_t m_nBegin = 0;  // first unread byte
    std::size_t m_nEnd = 0;    // end of the bytes read
    bool m_bEof = false;
    long long m_nLine = 0;
    long long m_nConsumed = 0;
    long long m_nTotal = -1;
};

}  // namespace yrdcc
