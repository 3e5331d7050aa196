#include "tools/yrdcc/commands/YLineInput.h"

#include <sys/stat.h>

#include <cstring>

namespace yrdcc {

YLineInput::YLineInput(std::FILE* stream) : m_pStream(stream), m_Buffer(kBlockSize) {
    struct stat info {};
    if (fstat(fileno(stream), &info) == 0 && S_ISREG(info.st_mode))
        m_nTotal = static_cast<long long>(info.st_size);
}

bool YLineInput::Refill() {
    if (m_bEof)
        return false;
    // Keep the unread tail at the front; grow when a single line fills the whole buffer.
    const std::size_t tail = m_nEnd - m_nBegin;
    if (m_nBegin > 0) {
        std::memmove(m_Buffer.data(), m_Buffer.data() + m_nBegin, tail);
        m_nBegin = 0;
        m_nEnd = tail;
    }
    if (m_nEnd == m_Buffer.size())
        m_Buffer.resize(m_Buffer.size() * 2);
    const std::size_t n = std::fread(m_Buffer.data() + m_nEnd, 1, m_Buffer.size() - m_nEnd,
                                     m_pStream);
    if (n == 0) {
        m_bEof = true;
        return false;
    }
    m_nEnd += n;
    return true;
}

bool YLineInput::Next(std::string_view& line) {
    for (;;) {
        const char* begin = m_Buffer.data() + m_nBegin;
        const std::size_t available = m_nEnd - m_nBegin;
        const void* newline = std::memchr(begin, '\n', available);
        if (newline != nullptr) {
            const std::size_t length = static_cast<const char*>(newline) - begin;
            line = std::string_view(begin, length);
            m_nBegin += length + 1;
            m_nConsumed += static_cast<long long>(length + 1);
            break;
        }
        if (!Refill()) {
            if (available == 0)
                return false;
            // A last line without its line end.
            line = std::string_view(m_Buffer.data() + m_nBegin, available);
            m_nBegin = m_nEnd;
            m_nConsumed += static_cast<long long>(available);
            break;
        }
    }
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    ++m_nLine;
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

}  // namespace yrdcc
