#pragma once

#include <string>

namespace MT {
class YWarp2D;
}

namespace yrdcc {

// A picture of a fitted warp: the fitted area with its coordinates on the axes, one rectangle
// per cell (one for the whole area when the warp has no cells) coloured by the residual of its
// own fit on a fixed logarithmic scale, a colour bar that names the scale's steps, and a
// caption. Each rectangle also carries its residuals as a tooltip.
class YWarpPlot {
public:
    struct Picture {
        const MT::YWarp2D* warp = nullptr;
        // The fitted area, in the coordinates the polynomials take.
        double minX = 0.0, minY = 0.0, maxX = 1.0, maxY = 1.0;
        // The global polynomials' own residuals, drawn when the warp has no cells.
        double globalRmsX = 0.0, globalRmsY = 0.0;
        std::string unit;   // of the residuals: "m", "degrees", or a unit's name
        std::string xAxis;  // axis titles
        std::string yAxis;
        std::string caption;  // what was fitted, one line
    };

    static constexpr double kWidth = 820.0;  // pixels
    static constexpr double kPlotWidth = 560.0;
    static constexpr double kMinPlotHeight = 220.0;  // the height follows the area's shape
    static constexpr double kMaxPlotHeight = 640.0;

    // The SVG document.
    static std::string Draw(const Picture& picture);
    // The SVG rendered as a PNG image; a data error when this build cannot render one.
    static std::string RenderPng(const std::string& svg);
};

}  // namespace yrdcc
