#include "tools/yrdcc/commands/YWarpPlot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "driver/geodesy/YWarp2D.h"
#include "tools/yrdcc/commands/YNumbers.h"

namespace yrdcc {

namespace {

constexpr const char kUnfittedFill[] = "#bbbbbb";
constexpr double kGreenHue = 120.0;

// One rectangle to draw, in the warp's coordinates.
struct Cell {
    int row, col;
    double minX, minY, maxX, maxY;
    const YWarpCoeff* fit;
};

double Residual(const YWarpCoeff& fit) { return std::hypot(fit.m_dRmsX, fit.m_dRmsY); }

bool HasFit(const YWarpCoeff& fit) {
    return fit.m_nType > 0 && std::isfinite(Residual(fit)) &&
           fit.m_dRmsX < YWarpCoeff::kNoResidual;
}

std::string Xml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string Px(double value) { return YNumbers::Fixed(value, 2); }

// Green for the smallest residual of the picture, red for the largest.
std::string Fill(const YWarpCoeff& fit, double smallest, double largest) {
    if (!HasFit(fit))
        return kUnfittedFill;
    const double range = largest - smallest;
    const double share =
        range > 0.0 ? std::clamp((Residual(fit) - smallest) / range, 0.0, 1.0) : 0.0;
    return "hsl(" + YNumbers::Fixed(kGreenHue * (1.0 - share), 0) + ",75%,50%)";
}

std::vector<Cell> CellsOf(const MT::YWarp2D& warp, double x0, double y0, double x1, double y1) {
    std::vector<Cell> cells;
    if (!warp.HasCells()) {
        cells.push_back({0, 0, std::min(x0, x1), std::min(y0, y1), std::max(x0, x1),
                         std::max(y0, y1), &warp});
        return cells;
    }
    const double width = (warp.m_dMaxX - warp.m_dMinX) / warp.m_nCellCols;
    const double height = (warp.m_dMaxY - warp.m_dMinY) / warp.m_nCellRows;
    for (int r = 0; r < warp.m_nCellRows; ++r)
        for (int c = 0; c < warp.m_nCellCols; ++c)
            cells.push_back({r, c, warp.m_dMinX + c * width, warp.m_dMinY + r * height,
                             warp.m_dMinX + (c + 1) * width, warp.m_dMinY + (r + 1) * height,
                             warp.Cell(r, c)});
    return cells;
}

}  // namespace

std::string YWarpPlot::Draw(const MT::YWarp2D& warp, double x0, double y0, double x1,
                            double y1, const std::string& title) {
    const std::vector<Cell> cells = CellsOf(warp, x0, y0, x1, y1);
    double minX = cells.front().minX, maxX = cells.front().maxX;
    double minY = cells.front().minY, maxY = cells.front().maxY;
    double smallest = HUGE_VAL, largest = 0.0;
    for (const Cell& cell : cells) {
        minX = std::min(minX, cell.minX), maxX = std::max(maxX, cell.maxX);
        minY = std::min(minY, cell.minY), maxY = std::max(maxY, cell.maxY);
        if (HasFit(*cell.fit)) {
            smallest = std::min(smallest, Residual(*cell.fit));
            largest = std::max(largest, Residual(*cell.fit));
        }
    }
    if (smallest > largest)
        smallest = largest;
    const double spanX = maxX > minX ? maxX - minX : 1.0;
    const double spanY = maxY > minY ? maxY - minY : 1.0;
    const double plotWidth = kWidth - 2 * kMargin;
    const double plotHeight =
        std::clamp(plotWidth * spanY / spanX, kMinHeight, kMaxHeight);
    const double scaleX = plotWidth / spanX;
    const double scaleY = plotHeight / spanY;
    const double height = plotHeight + 2 * kMargin + kLegendHeight;

    std::string svg;
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Px(kWidth) + "\" height=\"" +
           Px(height) + "\" viewBox=\"0 0 " + Px(kWidth) + " " + Px(height) + "\">\n";
    svg += "<title>" + Xml(title) + "</title>\n";
    svg += "<g class=\"cells\" stroke=\"#333333\" stroke-width=\"0.5\">\n";
    for (const Cell& cell : cells) {
        // North up: the largest y is at the top of the picture.
        const double left = kMargin + (cell.minX - minX) * scaleX;
        const double top = kMargin + (maxY - cell.maxY) * scaleY;
        std::string tip = "cell " + std::to_string(cell.row) + "," + std::to_string(cell.col);
        if (HasFit(*cell.fit))
            tip += ": order " + std::to_string(cell.fit->m_nType) + ", rms x " +
                   YNumbers::Shortest(cell.fit->m_dRmsX) + ", rms y " +
                   YNumbers::Shortest(cell.fit->m_dRmsY);
        else
            tip += ": no fit of its own (the global warp applies)";
        svg += "<rect class=\"cell\" x=\"" + Px(left) + "\" y=\"" + Px(top) + "\" width=\"" +
               Px((cell.maxX - cell.minX) * scaleX) + "\" height=\"" +
               Px((cell.maxY - cell.minY) * scaleY) + "\" fill=\"" + Fill(*cell.fit, smallest, largest) +
               "\"><title>" + Xml(tip) + "</title></rect>\n";
    }
    svg += "</g>\n";
    const double legendY = kMargin + plotHeight + kMargin + 14.0;
    svg += "<text x=\"" + Px(kMargin) + "\" y=\"" + Px(legendY) +
           "\" font-family=\"sans-serif\" font-size=\"12\">" + Xml(title) +
           ": residual (root mean square, x and y combined) from green " +
           Xml(YNumbers::Shortest(smallest)) + " to red " + Xml(YNumbers::Shortest(largest)) +
           "; grey: no fit of its own</text>\n";
    svg += "</svg>\n";
    return svg;
}

}  // namespace yrdcc
