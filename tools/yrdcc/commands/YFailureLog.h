#pragma once

#include <string>
#include <utility>

namespace yrdcc {

class YProgressBar;

// Failures of single input lines in a batch: the first few are reported on standard error
// with their line numbers as they happen, the rest only counted; Finish writes the summary.
class YFailureLog {
public:
    static constexpr long long kReportedLines = 10;

    // `command` prefixes every message ("yrdcc transform: ...").
    explicit YFailureLog(std::string command) : m_Command(std::move(command)) {}

    // The messages take the line of this bar, which is redrawn after them.
    void ShareLineWith(YProgressBar* progress) { m_pProgress = progress; }
    // How messages name an input line ("line", "row") and how the summary says where the
    // failures are in the output.
    void NameLines(std::string word, std::string marked) {
        m_LineWord = std::move(word);
        m_Marked = std::move(marked);
    }

    void Report(long long line, const std::string& message);
    long long Count() const { return m_nCount; }
    // Writes "N of M <items> ..." when there were failures; returns the exit status.
    int Finish(long long processed, const char* items);

private:
    std::string m_Command;
    std::string m_LineWord = "line";
    std::string m_Marked = "marked '*' in the output";
    long long m_nCount = 0;
    YProgressBar* m_pProgress = nullptr;
};

}  // namespace yrdcc
