/*
 * Counts the failed input lines of a batch, prints a message for the first ten and turns the count
 * into the exit status, so Finish belongs after the last Report.
 */
#include "tools/yrdcc/commands/YFailureLog.h"

#include <cstdio>

#include "tools/yrdcc/YExitCode.h"
#include "tools/yrdcc/commands/YProgressBar.h"

namespace yrdcc {

void YFailureLog::Report(long long line, const std::string& message) {
    ++m_nCount;
    if (m_nCount > kReportedLines)
        return;
    if (m_pProgress != nullptr)
        m_pProgress->Clear();
    std::fprintf(stderr, "yrdcc %s: %s %lld: %s\n", m_Command.c_str(), m_LineWord.c_str(), line,
                 message.c_str());
    if (m_pProgress != nullptr)
        m_pProgress->Redraw();
}

int YFailureLog::Finish(long long processed, const char* items) {
    if (m_nCount == 0)
        return kExitSuccess;
    // Standard output is buffered, so flushing it first puts the summary after the output when
    // both go to one terminal.
    std::fflush(stdout);
    std::fprintf(stderr, "yrdcc %s: %lld of %lld %s failed (%s)%s\n", m_Command.c_str(), m_nCount,
                 processed, items, m_Marked.c_str(),
                 m_nCount > kReportedLines ? "; only the first ones are listed above" : "");
    return kExitDataError;
}

}  // namespace yrdcc
