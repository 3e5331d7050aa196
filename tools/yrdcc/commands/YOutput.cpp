#include "tools/yrdcc/commands/YOutput.h"

#include <cstdio>

#include "tools/yrdcc/commands/YToolError.h"

namespace yrdcc {

YOutput::~YOutput() {
    if (!m_Buffer.empty())
        Write();
    std::fflush(stdout);
}

void YOutput::Write() {
    if (!m_Buffer.empty() &&
        std::fwrite(m_Buffer.data(), 1, m_Buffer.size(), stdout) != m_Buffer.size())
        m_bFailed = true;
    m_Buffer.clear();
}

void YOutput::Flush() {
    Write();
    if (std::fflush(stdout) != 0)
        m_bFailed = true;
    if (m_bFailed)
        throw YToolError::Data("standard output could not take all of the output; check the "
                               "disk space or the program reading it");
}

void YOutput::Line(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
}

namespace {

// Length of the UTF-8 sequence at text[i] of a printable character, 0 when it is none.
std::size_t PrintableSequence(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead >= 0x20 && lead < 0x7f)
        return 1;
    std::size_t length = 0;
    if (lead >= 0xc2 && lead <= 0xdf)
        length = 2;
    else if (lead >= 0xe0 && lead <= 0xef)
        length = 3;
    else if (lead >= 0xf0 && lead <= 0xf4)
        length = 4;
    if (length == 0 || i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k)
        if ((byte(i + k) & 0xc0) != 0x80)
            return 0;
    // No C1 control characters (U+0080...U+009F), no overlong or surrogate forms.
    if (lead == 0xc2 && byte(i + 1) < 0xa0)
        return 0;
    if ((lead == 0xe0 && byte(i + 1) < 0xa0) || (lead == 0xed && byte(i + 1) >= 0xa0) ||
        (lead == 0xf0 && byte(i + 1) < 0x90) || (lead == 0xf4 && byte(i + 1) >= 0x90))
        return 0;
    return length;
}

}  // namespace

std::string YOutput::Excerpt(std::string_view text, std::size_t limit) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size() && out.size() < limit) {
        const std::size_t length = PrintableSequence(text, i);
        if (length > 0) {
            out.append(text.substr(i, length));
            i += length;
            continue;
        }
        static const char kHex[] = "0123456789abcdef";
        const auto c = static_cast<unsigned char>(text[i++]);
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 0xf];
    }
    if (i < text.size())
        out += "...";
    return out;
}

}  // namespace yrdcc
