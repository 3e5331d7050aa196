#include "tools/yrdcc/commands/YLineInput.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "tools/yrdcc/commands/YToolError.h"

namespace yrdcc {

namespace {

// Room for the longest line, its line end and one more block.
constexpr std::size_t kMaxBuffer = YLineInput::kMaxLineBytes + 2 * YLineInput::kBlockSize;

// Past the `most`-th "\n" in [p, end), or past the last one when there are fewer (p itself when
// there is none); `count` gets how many were passed. SSE2 compares 16 bytes at a time.
const char* AfterLineEnds(const char* p, const char* end, std::size_t most, std::size_t& count) {
    count = 0;
    const char* after = p;
#if defined(__SSE2__)
    constexpr std::ptrdiff_t kBlock = 16;
    const __m128i lineEnd = _mm_set1_epi8('\n');
    for (; end - p >= kBlock; p += kBlock) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lineEnd)));
        // Lines are short: a block holds few line ends, taken one at a time.
        for (; mask != 0; mask &= mask - 1) {
            after = p + __builtin_ctz(mask) + 1;
            if (++count == most)
                return after;
        }
    }
#endif
    for (; p < end && count < most; ++p) {
        if (*p == '\n') {
            ++count;
            after = p + 1;
        }
    }
    return after;
}

}  // namespace

YLineInput::YLineInput(std::FILE* stream) : m_nFd(fileno(stream)), m_Buffer(kBlockSize * 4) {
    struct stat info {};
    const bool regular = fstat(m_nFd, &info) == 0 && S_ISREG(info.st_mode);
    if (regular)
        m_nTotal = static_cast<long long>(info.st_size);
    m_bPollable = !regular;
}

bool YLineInput::InputWaiting() const {
    pollfd request{m_nFd, POLLIN, 0};
    // An error or a hang-up also means that a read will not wait.
    return poll(&request, 1, 0) != 0;
}

void YLineInput::LineTooLong() const {
    throw YToolError::Data("line " + std::to_string(m_nLine + 1) + " is longer than " +
                           std::to_string(kMaxLineBytes) + " bytes, the longest line accepted; " +
                           m_LongLineHint);
}

bool YLineInput::Refill() {
    if (m_bEof)
        return false;
    // Keep the unread tail at the front; grow while one line fills the whole buffer.
    const std::size_t tail = m_nEnd - m_nBegin;
    if (m_nBegin > 0) {
        std::memmove(m_Buffer.data(), m_Buffer.data() + m_nBegin, tail);
        m_nBegin = 0;
        m_nEnd = tail;
    }
    if (m_nEnd == m_Buffer.size())
        m_Buffer.resize(std::min(m_Buffer.size() * 2, kMaxBuffer));
    m_nNextCr = kUnknown;  // the bytes moved, and more are coming
    if (m_bPollable && m_Idle && !InputWaiting())
        m_Idle();
    for (;;) {
        const ssize_t n = read(m_nFd, m_Buffer.data() + m_nEnd, m_Buffer.size() - m_nEnd);
        if (n > 0) {
            m_nEnd += static_cast<std::size_t>(n);
            return true;
        }
        if (n == 0) {
            m_bEof = true;
            return false;
        }
        if (errno != EINTR)
            throw YToolError::Data(std::string("the input could not be read (") +
                                   std::strerror(errno) + ")");
    }
}

// The first '\n' or '\r' from p on, or end. The next '\r' is looked for once and remembered
// until a line passes it, so that input without one costs a single memchr per line.
const char* YLineInput::FindLineEnd(const char* p, const char* end) {
    const char* cr = NextCr(p, end);
    const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(cr - p));
    return lf != nullptr ? static_cast<const char*>(lf) : cr;
}

const char* YLineInput::NextCr(const char* p, const char* end) {
    const char* data = m_Buffer.data();
    if (m_nNextCr == kUnknown || data + m_nNextCr < p) {
        const void* cr = std::memchr(p, '\r', static_cast<std::size_t>(end - p));
        m_nNextCr =
            static_cast<std::size_t>((cr != nullptr ? static_cast<const char*>(cr) : end) - data);
    }
    return data + m_nNextCr;
}

bool YLineInput::Next(std::string_view& line) {
    std::size_t scanned = 0;  // bytes after m_nBegin known to hold no line end
    for (;;) {
        if (m_bSkipLf && m_nEnd > m_nBegin) {
            m_bSkipLf = false;
            if (m_Buffer[m_nBegin] == '\n') {
                ++m_nBegin;
                ++m_nConsumed;
            }
        }
        const char* begin = m_Buffer.data() + m_nBegin;
        const char* end = m_Buffer.data() + m_nEnd;
        const char* p = FindLineEnd(begin + scanned, end);
        const std::size_t length = static_cast<std::size_t>(p - begin);
        if (length > kMaxLineBytes)
            LineTooLong();
        if (p < end) {
            std::size_t ending = 1;
            if (*p == '\r') {
                if (p + 1 < end)
                    ending += p[1] == '\n' ? 1 : 0;
                else
                    m_bSkipLf = true;  // the "\n" of a "\r\n" may still be coming
            }
            line = std::string_view(begin, length);
            m_nBegin += length + ending;
            m_nConsumed += static_cast<long long>(length + ending);
            break;
        }
        scanned = length;
        if (!Refill()) {
            if (length == 0)
                return false;
            // A last line without its line end.
            line = std::string_view(m_Buffer.data() + m_nBegin, length);
            m_nBegin = m_nEnd;
            m_nConsumed += static_cast<long long>(length);
            break;
        }
    }
    ++m_nLine;
    return true;
}

bool YLineInput::NextRun(std::size_t maxLines, std::size_t maxBytes, std::string_view& run,
                         std::size_t& lines) {
    // A "\n" still owed to a "\r" before it is Next's to take.
    if (m_bSkipLf || maxLines == 0)
        return false;
    const char* begin = m_Buffer.data() + m_nBegin;
    // Every line of a run is within the longest line accepted.
    const char* end = begin + std::min({m_nEnd - m_nBegin, maxBytes, kMaxLineBytes + 1});
    // The next "\r" ends the run: Next reads its line.
    end = std::min(end, NextCr(begin, m_Buffer.data() + m_nEnd));
    const char* after = AfterLineEnds(begin, end, maxLines, lines);
    if (lines == 0)
        return false;
    const auto length = static_cast<std::size_t>(after - begin);
    run = std::string_view(begin, length);
    m_nBegin += length;
    m_nConsumed += static_cast<long long>(length);
    m_nLine += static_cast<long long>(lines);
    return true;
}

bool YLineInput::IsPassThrough(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t");
    return first == std::string_view::npos || line[first] == '#';
}

void YLineInput::SplitWords(std::string_view line, std::vector<std::string_view>& words) {
    words.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            words.emplace_back(line.data() + start, i - start);
    }
}

std::string_view YLineInput::TextAfter(std::string_view line,
                                       const std::vector<std::string_view>& words,
                                       std::size_t used) {
    if (used == 0 || used >= words.size())
        return std::string_view();
    const std::string_view& last = words[used - 1];
    const std::size_t from = static_cast<std::size_t>(last.data() + last.size() - line.data());
    return line.substr(from);
}

}  // namespace yrdcc
