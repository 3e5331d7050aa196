#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace yrdcc {

// Lines of a text stream, read in large blocks. A line ends at "\n", "\r\n" or a lone "\r" and
// comes without its line end; it stays valid until the next call of Next.
//
// Memory stays bounded whatever the input: a line longer than kMaxLineBytes is a data error
// that names the line. Before the reader waits for more input (a terminal, or a pipe that is
// momentarily empty) it calls the idle handler, so that answers to the lines read so far can
// be written first; a file, or a pipe that streams faster than it is read, never waits.
class YLineInput {
public:
    static constexpr std::size_t kBlockSize = 1 << 16;
    // The longest line accepted, line end excluded: 1 MiB.
    static constexpr std::size_t kMaxLineBytes = 1 << 20;

    // Reads `stream`, which stays the caller's; nothing else may read from it meanwhile.
    explicit YLineInput(std::FILE* stream);

    // Called whenever the next read would wait for input.
    void SetIdleHandler(std::function<void()> handler) { m_Idle = std::move(handler); }
    // What the message for an over-long line asks or advises after naming it.
    void SetLongLineHint(std::string hint) { m_LongLineHint = std::move(hint); }

    // The next line; false at the end of the stream. A data error for an over-long line or a
    // read error.
    bool Next(std::string_view& line);
    // The whole lines at the front of what was read, each with its "\n", none with a "\r": at
    // most `maxLines` lines in at most `maxBytes` bytes. False when there is no such line (Next
    // then takes the next one); it never reads, so it never waits. LineNumber() is then the
    // number of the run's last line.
    bool NextRun(std::size_t maxLines, std::size_t maxBytes, std::string_view& run,
                 std::size_t& lines);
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
    // The text of `line` after its first `used` words (which SplitWords gave), blanks before
    // it included; empty when nothing follows.
    static std::string_view TextAfter(std::string_view line,
                                      const std::vector<std::string_view>& words, std::size_t used);

private:
    bool Refill();
    const char* FindLineEnd(const char* p, const char* end);
    // The first '\r' from p on in the bytes read (end: their end), or end.
    const char* NextCr(const char* p, const char* end);
    bool InputWaiting() const;
    [[noreturn]] void LineTooLong() const;

    int m_nFd;
    std::vector<char> m_Buffer;
    std::size_t m_nBegin = 0;  // first unread byte
    std::size_t m_nEnd = 0;    // end of the bytes read
    bool m_bEof = false;
    bool m_bSkipLf = false;  // the last line ended in "\r"; a "\n" right after belongs to it
    bool m_bPollable;        // waiting is possible (not a regular file)
    static constexpr std::size_t kUnknown = static_cast<std::size_t>(-1);
    std::size_t m_nNextCr = kUnknown;  // offset of the next '\r' in the buffer (or of its end)
    std::function<void()> m_Idle;
    std::string m_LongLineHint = "is the input a text file with one point a line?";
    long long m_nLine = 0;
    long long m_nConsumed = 0;
    long long m_nTotal = -1;
};

}  // namespace yrdcc
