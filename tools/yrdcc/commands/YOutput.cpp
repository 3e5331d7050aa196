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

}  // namespace yrdcc
