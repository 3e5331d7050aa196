#include "tools/yrdcc/commands/YOutput.h"

#include <cstdio>

#include "tools/yrdcc/commands/YToolError.h"
#include "tools/yrdcc/commands/YUtf8.h"

namespace yrdcc {

YOutput::~YOutput() {
    // The destructor throws nothing, so a write that fails here goes unreported; call Flush first
    // to learn of it.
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
        throw YToolError::Data(
            "standard output could not take all of the output; check the "
            "disk space or the program reading it");
}

void YOutput::Line(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
}

namespace {

// Length of the UTF-8 sequence at text[i] of a printable character, 0 when it is none: no
// C0 or C1 control character (U+0080...U+009F are controls to a terminal too), no DEL.
std::size_t PrintableSequence(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x20 || lead == 0x7f)
        return 0;
    const std::size_t length = YUtf8::SequenceLength(text, i);
    if (length == 2 && lead == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0)
        return 0;
    return length;
}

// The text with what could drive a terminal written as \xNN, cut after `limit` bytes.
std::string Escaped(std::string_view text, std::size_t limit, bool keepLineEnds) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size() && out.size() < limit) {
        const std::size_t length =
            keepLineEnds && (text[i] == '\n' || text[i] == '\t') ? 1 : PrintableSequence(text, i);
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

}  // namespace

std::string YOutput::Excerpt(std::string_view text, std::size_t limit) {
    return Escaped(text, limit, false);
}

std::string YOutput::Shown(std::string_view text) {
    return Escaped(text, std::string_view::npos, true);
}

std::string YOutput::Field(std::string_view text) {
    return Escaped(text, std::string_view::npos, false);
}

}  // namespace yrdcc
