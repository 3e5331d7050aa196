/*
 * Keeps one status line up to date on a stream by drawing over it after a carriage return. Update
 * compares with the shown members to skip needless drawings, while Draw records what it drew so
 * that Redraw can restore it after Clear has blanked the line.
 */
#include "tools/yrdcc/commands/YProgressBar.h"

#include <string>

namespace yrdcc {

namespace {

// Without a known total the count is redrawn after this many more items.
constexpr long long kCountStep = 100000;

}  // namespace

YProgressBar::YProgressBar(long long total, bool enabled, std::FILE* stream)
    : m_nTotal(total), m_bEnabled(enabled), m_pStream(stream) {}

void YProgressBar::Draw(int percent, long long items) {
    m_nDrawnPercent = percent;
    m_nDrawnItems = items;
    int written = 0;
    if (m_nTotal > 0) {
        const int filled = percent * kWidth / 100;
        const std::string bar = std::string(filled, '#') + std::string(kWidth - filled, '.');
        written = std::fprintf(m_pStream, "\r%3d%% [%s] %lld points", percent, bar.c_str(), items);
    } else {
        written = std::fprintf(m_pStream, "\r%lld points", items);
    }
    // The count from fprintf includes the carriage return, which takes no column: "\r5 points"
    // returns 9 for a width of 8.
    m_nDrawnWidth = written > 1 ? written - 1 : 0;
    std::fflush(m_pStream);
}

void YProgressBar::Clear() {
    if (!m_bEnabled || m_nDrawnWidth == 0)
        return;
    std::fprintf(m_pStream, "\r%*s\r", m_nDrawnWidth, "");
    m_nDrawnWidth = 0;
    std::fflush(m_pStream);
}

void YProgressBar::Redraw() {
    if (m_bEnabled && m_nDrawnWidth == 0)
        Draw(m_nDrawnPercent, m_nDrawnItems);
}

void YProgressBar::Update(long long done, long long items) {
    if (!m_bEnabled)
        return;
    if (m_nTotal > 0) {
        // Rounded down, so 999 of 1000 bytes show 99; the cap at 100 keeps the number of dots in
        // Draw from going negative.
        const int percent = done >= m_nTotal ? 100 : static_cast<int>(done * 100 / m_nTotal);
        if (percent == m_nShownPercent)
            return;
        m_nShownPercent = percent;
        Draw(percent, items);
    } else if (m_nShownItems < 0 || items - m_nShownItems >= kCountStep) {
        m_nShownItems = items;
        Draw(0, items);
    }
}

void YProgressBar::Finish(long long items) {
    if (!m_bEnabled)
        return;
    Draw(100, items);
    std::fputc('\n', m_pStream);
    m_nDrawnWidth = 0;
    // From here on Update, Clear and Redraw do nothing, so the finished line stays.
    m_bEnabled = false;
    std::fflush(m_pStream);
}

}  // namespace yrdcc
