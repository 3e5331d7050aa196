#pragma once

#include <string>

namespace MT {
class YWarp2D;
}

namespace yrdcc {

// An SVG picture of a fitted warp: one rectangle per cell over the warp's box (one for the
// whole box when the warp has no cells), coloured from green (the smallest residual) to red
// (the largest), grey where a cell has no fit of its own. Each rectangle carries its cell's
// residuals as a tooltip, so the quality of a fit is seen at a glance.
class YWarpPlot {
public:
    static constexpr double kWidth = 800.0;      // pixels
    static constexpr double kMinHeight = 100.0;  // pixels; the height follows the box
    static constexpr double kMaxHeight = 1600.0;
    static constexpr double kMargin = 20.0;
    static constexpr double kLegendHeight = 40.0;

    // The SVG document; `title` names the two systems.
    static std::string Draw(const MT::YWarp2D& warp, double x0, double y0, double x1, double y1,
                            const std::string& title);
};

}  // namespace yrdcc
