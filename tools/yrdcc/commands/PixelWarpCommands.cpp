// pixel and warp: pixel sizes between two systems, and polynomial warps that approximate a
// transformation over a rectangle.

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "driver/Ycc.h"
#include "driver/geodesy/YWarp2D.h"
#include "driver/sref/YSpatialReference.h"
#include "facade/CCSpatialReference.h"
#include "tools/yrdcc/YExitCode.h"
#include "tools/yrdcc/commands/YArguments.h"
#include "tools/yrdcc/commands/YCommand.h"
#include "tools/yrdcc/commands/YDefinitionReader.h"
#include "tools/yrdcc/commands/YGeodesyInput.h"
#include "tools/yrdcc/commands/YNumbers.h"
#include "tools/yrdcc/commands/YSafeFile.h"
#include "tools/yrdcc/commands/YToolError.h"
#include "tools/yrdcc/commands/YWarpPlot.h"

namespace yrdcc {

namespace {

using CCPlugIns::Ycc;

constexpr int kLinearSizeDecimals = 4;
constexpr int kAngularSizeDecimals = 10;

// Grids beyond this many cells take minutes to fit and are refused.
constexpr long long kMaxCells = 10000;

// ---- pixel ----------------------------------------------------------------------------------

int RunPixel(const std::vector<std::string>& words) {
    const YArguments args(words, {{"precision", 1}});
    args.RequirePositionals(6, 6, "yrdcc pixel SRC DST Y X SIZEX SIZEY");
    const std::vector<std::string>& p = args.Positionals();
    const std::string hint = "give it in the target's units";
    const double y = YNumbers::RequireDouble(p[2], "Y", hint);
    const double x = YNumbers::RequireDouble(p[3], "X", hint);
    double sizeX = YNumbers::RequireDouble(p[4], "SIZEX", "give it in the source's units");
    double sizeY = YNumbers::RequireDouble(p[5], "SIZEY", "give it in the source's units");
    const auto source = YDefinitionReader::ReadGeoreferenced(p[0]);
    const auto target = YDefinitionReader::ReadGeoreferenced(p[1]);
    const bool inputNonZero = sizeX != 0.0 || sizeY != 0.0;
    Ycc::ConvPixelSize(&YDefinitionReader::DriverObject(*source),
                       &YDefinitionReader::DriverObject(*target), y, x, sizeX, sizeY);
    if (!std::isfinite(sizeX) || !std::isfinite(sizeY) ||
        (inputNonZero && sizeX == 0.0 && sizeY == 0.0))
        throw YToolError::Data("no pixel size at Y " + p[2] + " X " + p[3] +
                               ": the location must lie within -90...90 latitude and "
                               "-180...180 longitude once converted to WGS 84 (give it in "
                               "the target's coordinates, northing or latitude first)");
    const int decimals = YGeodesyInput::Decimals(
        args.Value("precision"),
        target->IsGeographic() ? kAngularSizeDecimals : kLinearSizeDecimals);
    std::printf("%s %s\n", YNumbers::Fixed(sizeX, decimals).c_str(),
                YNumbers::Fixed(sizeY, decimals).c_str());
    return kExitSuccess;
}

// ---- warp -----------------------------------------------------------------------------------

// The terms of each order code, in coefficient order.
const char* const kTerms[][YWarpCoeff::kMaxTerms] = {
    {},
    {"x", "1"},
    {"x", "y", "1"},
    {"x", "y", "x*y", "1"},
    {"x^2", "y^2", "x*y", "x", "y", "1"},
    {"x^3", "y^3", "x^2*y", "x*y^2", "x^2", "y^2", "x*y", "x", "y", "1"},
};

std::string Polynomial(const double* coefficients, int order, bool isY) {
    const int terms = YWarpCoeff::TermCount(order);
    std::string out;
    for (int i = 0; i < terms; ++i) {
        const double c = coefficients[i];
        if (i > 0)
            out += c < 0 ? " - " : " + ";
        out += YNumbers::Shortest(i > 0 ? std::fabs(c) : c);
        std::string term = kTerms[order][i];
        // The axis-linear order maps each axis on its own.
        if (order == YWarpCoeff::kAxisLinear && isY && term == "x")
            term = "y";
        if (term != "1")
            out += "*" + term;
    }
    return out;
}

std::string Residuals(const YWarpCoeff& fit) {
    if (fit.m_dRmsX >= YWarpCoeff::kNoResidual)
        return "(none)";
    return "x " + YNumbers::Shortest(fit.m_dRmsX) + ", y " + YNumbers::Shortest(fit.m_dRmsY);
}

void PrintWarp(const MT::YWarp2D& warp, bool inverse, double x0, double y0, double x1,
               double y1) {
    std::printf("Order:       %d\n", warp.m_nType);
    std::printf("Direction:   %s\n", inverse ? "inverse (target to source coordinates)"
                                             : "forward (source to target coordinates)");
    std::printf("Rectangle:   %s %s %s %s\n", YNumbers::Shortest(x0).c_str(),
                YNumbers::Shortest(y0).c_str(), YNumbers::Shortest(x1).c_str(),
                YNumbers::Shortest(y1).c_str());
    std::printf("Global x':   %s\n", Polynomial(warp.m_CoeffX, warp.m_nType, false).c_str());
    std::printf("Global y':   %s\n", Polynomial(warp.m_CoeffY, warp.m_nType, true).c_str());
    std::printf("Residuals:   %s (root mean square over all samples%s)\n",
                Residuals(warp).c_str(), warp.HasCells() ? ", cells included" : "");
    if (!warp.HasCells())
        return;
    std::printf("Cells:       %d x %d over %s %s %s %s\n", warp.m_nCellCols, warp.m_nCellRows,
                YNumbers::Shortest(warp.m_dMinX).c_str(), YNumbers::Shortest(warp.m_dMinY).c_str(),
                YNumbers::Shortest(warp.m_dMaxX).c_str(), YNumbers::Shortest(warp.m_dMaxY).c_str());
    for (int r = 0; r < warp.m_nCellRows; ++r) {
        for (int c = 0; c < warp.m_nCellCols; ++c) {
            const YWarpCoeff& cell = *warp.Cell(r, c);
            if (cell.m_nType <= 0) {
                std::printf("Cell %d,%d:    no fit of its own (the global warp applies)\n", r, c);
                continue;
            }
            std::printf("Cell %d,%d:    residuals %s\n", r, c, Residuals(cell).c_str());
            std::printf("  x':        %s\n", Polynomial(cell.m_CoeffX, cell.m_nType, false).c_str());
            std::printf("  y':        %s\n", Polynomial(cell.m_CoeffY, cell.m_nType, true).c_str());
        }
    }
}

void ReadCells(const YArguments& args, int& nx, int& ny) {
    const std::string text = args.Value("cells", "1,1");
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos)
        throw YToolError::Usage("--cells '" + text + "' needs two counts; write it NX,NY");
    const std::string hint = "give the number of cells as NX,NY such as 4,4";
    nx = YNumbers::RequireInt(text.substr(0, comma), "--cells", hint);
    ny = YNumbers::RequireInt(text.substr(comma + 1), "--cells", hint);
    if (nx < 1 || ny < 1)
        throw YToolError::Usage("--cells " + text + " must count at least one cell each way");
    if (static_cast<long long>(nx) * ny > kMaxCells)
        throw YToolError::Usage("--cells " + text + " makes more than " +
                                std::to_string(kMaxCells) + " cells; use a coarser grid");
}

int RunWarp(const std::vector<std::string>& words) {
    const YArguments args(words, {{"order", 1}, {"cells", 1}, {"inverse", 0}, {"svg", 1}});
    args.RequirePositionals(6, 6, "yrdcc warp SRC DST X0 Y0 X1 Y1 --order N [--cells NX,NY]");
    const std::vector<std::string>& p = args.Positionals();
    const std::string hint = "give the rectangle in the source's coordinates";
    const double x0 = YNumbers::RequireDouble(p[2], "X0", hint);
    const double y0 = YNumbers::RequireDouble(p[3], "Y0", hint);
    const double x1 = YNumbers::RequireDouble(p[4], "X1", hint);
    const double y1 = YNumbers::RequireDouble(p[5], "Y1", hint);
    if (x0 == x1 || y0 == y1)
        throw YToolError::Usage("the rectangle X0 Y0 X1 Y1 has no area");
    if (!args.Has("order"))
        throw YToolError::Usage("missing --order N (1 to 5); see 'yrdcc warp --help'");
    const int order = YNumbers::RequireInt(args.Value("order"), "--order", "give 1 to 5");
    if (order < 1 || order > YWarpCoeff::kMaxOrder)
        throw YToolError::Usage("--order " + args.Value("order") + " is not an order; give 1 to 5");
    int nx = 1, ny = 1;
    ReadCells(args, nx, ny);
    const bool inverse = args.Has("inverse");

    const auto source = YDefinitionReader::ReadGeoreferenced(p[0]);
    const auto target = YDefinitionReader::ReadGeoreferenced(p[1]);
    if (source->IsSame(target.get()))
        throw YToolError::Data("the two systems are the same, so there is nothing to fit");
    const MT::YWarp2D warp = Ycc::CalcWarpCoeffInterProj(
        order, x0, y0, x1, y1, &YDefinitionReader::DriverObject(*source),
        &YDefinitionReader::DriverObject(*target), inverse, nx, ny);
    if (warp.IsEmpty())
        throw YToolError::Data("no warp could be fitted: the transformation between the two "
                               "systems cannot be built, or the rectangle gives too few "
                               "distinct samples");
    if (args.Has("svg"))
        YSafeFile::Write(args.Value("svg"),
                         YWarpPlot::Draw(warp, x0, y0, x1, y1, p[0] + " to " + p[1]));
    PrintWarp(warp, inverse, x0, y0, x1, y1);
    return kExitSuccess;
}

}  // namespace

const YCommand kPixelCommand = {
    "pixel", "convert a pixel size between the units of two systems",
    "usage: yrdcc pixel [--precision N] SRC DST Y X SIZEX SIZEY\n"
    "\n"
    "Converts the ground size of a pixel, SIZEX east-west and SIZEY north-south in the units\n"
    "of SRC, into the units of DST at the location Y X, given in DST's coordinates with the\n"
    "northing or latitude first. Between angular and linear units the size goes through the\n"
    "length of one arc-second on WGS 84 at that location; \"Degree Minute Second\" systems\n"
    "take and give packed D.MMSSsss values.\n"
    "\n"
    "  --precision N    decimals written (default 4, or 10 when DST is geographic)\n"
    "\n"
    "Output: SIZEX SIZEY in DST's units.\n"
    "\n"
    "example: yrdcc pixel EPSG:4326 EPSG:32633 0 500000 0.0002777777777777778 "
    "0.0002777777777777778\n",
    RunPixel};

const YCommand kWarpCommand = {
    "warp", "fit polynomials that approximate a transformation over a rectangle",
    "usage: yrdcc warp SRC DST X0 Y0 X1 Y1 --order N [--cells NX,NY] [--inverse]\n"
    "                  [--svg FILE]\n"
    "\n"
    "Samples the rectangle X0 Y0 - X1 Y1 of SRC on a grid of NX x NY cells (4 x 4 points a\n"
    "cell), transforms the samples to DST and fits polynomials of the order N: a global pair\n"
    "and, with more than one cell, one pair per cell. Prints the coefficients and the\n"
    "root-mean-square residuals.\n"
    "\n"
    "  --order N        1 (each axis linear on its own), 2 (affine), 3 (bilinear),\n"
    "                   4 (quadratic), 5 (cubic)\n"
    "  --cells NX,NY    the sampling grid (default 1,1: a global fit only)\n"
    "  --inverse        fit the way back, from DST to SRC coordinates\n"
    "  --svg FILE       also draw the cells coloured by their residuals into FILE (written\n"
    "                   whole or not at all)\n"
    "\n"
    "example: yrdcc warp EPSG:4326 EPSG:32633 12 45 18 50 --order 4 --cells 3,3\n",
    RunWarp};

}  // namespace yrdcc
