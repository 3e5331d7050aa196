#pragma once

#include <cstdio>

namespace yrdcc {

// A one-line progress bar on standard error, redrawn in place ("\r") whenever the whole
// percentage changes, so a run draws it at most about a hundred times.
class YProgressBar {
public:
    static constexpr int kWidth = 40;

    // `total` bytes of input, or -1 when unknown (only the count is shown). A disabled bar
    // draws nothing.
    YProgressBar(long long total, bool enabled, std::FILE* stream = stderr);

    // `done` bytes read so far, `items` converted so far.
    void Update(long long done, long long items);
    // Draws the final state and ends the line.
    void Finish(long long items);

    // Blanks the bar's line so that a message can take it; Redraw puts the bar back below.
    void Clear();
    void Redraw();

    bool Enabled() const { return m_bEnabled; }

private:
    void Draw(int percent, long long items);

    long long m_nTotal;
    bool m_bEnabled;
    std::FILE* m_pStream;
    int m_nShownPercent = -1;
    long long m_nShownItems = -1;
    int m_nDrawnPercent = 0;
    long long m_nDrawnItems = 0;
    int m_nDrawnWidth = 0;  // characters on the line now
};

}  // namespace yrdcc
