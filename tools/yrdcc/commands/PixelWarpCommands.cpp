// pixel and warp: pixel sizes between two systems, and polynomial warps that approximate a
// transformation over a rectangle.

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "driver/Ycc.h"
#include "driver/warp/YWarp2D.h"
#include "driver/sref/YSpatialReference.h"
#include "driver/tables/Constants.h"
#include "facade/CCSpatialReference.h"
#include "tools/yrdcc/YExitCode.h"
#include "tools/yrdcc/commands/YArguments.h"
#include "tools/yrdcc/commands/YCommand.h"
#include "tools/yrdcc/commands/YDefinitionReader.h"
#include "tools/yrdcc/commands/YGeodesyInput.h"
#include "tools/yrdcc/commands/YDriverSession.h"
#include "tools/yrdcc/commands/YFacadeTransformation.h"
#include "tools/yrdcc/commands/YNumbers.h"
#include "tools/yrdcc/commands/YOutput.h"
#include "tools/yrdcc/commands/YSafeFile.h"
#include "tools/yrdcc/commands/YToolError.h"
#include "tools/yrdcc/commands/YWarpPlot.h"

namespace yrdcc {

namespace {

using CCPlugIns::Ycc;

// The default follows DST alone, whatever SRC is. An arc-second in degrees is about 0.0002777778,
// which four decimals would cut to 0.0003, so angular sizes get ten.
constexpr int kLinearSizeDecimals = 4;
constexpr int kAngularSizeDecimals = 10;

// Grids beyond this many cells take minutes to fit and are refused.
constexpr long long kMaxCells = 10000;

// ---- pixel ----------------------------------------------------------------------------------

const std::vector<YOptionSpec> kPixelOptions = {{"precision", 1}, {"latlon", 0}};

// The unit name of systems whose angles are packed as D.MMSSsss.
constexpr const char* kPackedDmsUnit = "Degree Minute Second";

// A size in SRC's units, or in arc-seconds when written with a trailing '"' (1" for one
// arc-second) and SRC is angular.
double PixelSize(const std::string& text, const char* what, CC::YSpatialReference& source) {
    // The empty test has to stand first, since back() on an empty string is undefined. Text
    // without the trailing quote is taken as it is, in SRC's own unit.
    if (text.empty() || text.back() != '"')
        return YGeodesyInput::Number(text, what);
    // The quote is cut off before parsing, so 1" reaches Number as "1" while the messages below
    // still show the text as typed.
    const double seconds = YGeodesyInput::Number(text.substr(0, text.size() - 1), what);
    // Refused rather than read as a plain number: 30" on a metre system would otherwise pass as 30
    // metres.
    if (!source.IsGeographic())
        throw YToolError::Data(std::string(what) + " " + text +
                               " is in arc-seconds, but SRC's unit is linear; give it in "
                               "SRC's unit");
    // In D.MMSSsss the third and fourth decimals are the seconds, so one arc-second is 0.0001. The
    // division below would give 0.000278 instead, which reads as 2.78 seconds in that packing.
    if (source.GetUnitName() == kPackedDmsUnit)
        throw YToolError::Data(std::string(what) + " " + text +
                               ": SRC takes packed D.MMSSsss angles; write 1\" as 0.0001");
    // Seconds become degrees, then go through kDegree into the measure that GetAngularUnits counts
    // in. For a SRC in degrees those last two factors cancel, so 1" comes out as 1/3600, about
    // 0.000277778.
    return seconds / CCPlugIns::constants::kSecondsPerDegree * CCPlugIns::constants::kDegree /
           source.GetAngularUnits();
}

// Runs one conversion from the words of the command line to one line on stdout. Bad input and a
// failed conversion leave by a thrown YToolError before anything is printed, so stdout holds
// either the whole answer or nothing.
int RunPixel(const std::vector<std::string>& words) {
    const YArguments args(words, kPixelOptions);
    args.RequirePositionals(6, 6, "yrdcc pixel SRC DST X Y SIZEX SIZEY");
    const std::vector<std::string>& p = args.Positionals();
    const auto source = YDefinitionReader::ReadHorizontal(p[0]);
    const auto target = YDefinitionReader::ReadHorizontal(p[1]);
    // The location is in DST's coordinates: latitude first with --latlon when DST is
    // geographic.
    const bool latFirst = args.Has("latlon") && target->IsGeographic();
    // Only the positions are swapped: with --latlon, "45 15" gives x 15 and y 45. The texts are
    // kept under their true axes because the error message further down quotes them as X and Y.
    const std::string& xText = p[latFirst ? 3 : 2];
    const std::string& yText = p[latFirst ? 2 : 3];
    const double x = YGeodesyInput::Number(xText, "X");
    const double y = YGeodesyInput::Number(yText, "Y");
    // --latlon does not touch the sizes; they stay SIZEX then SIZEY and are read against SRC,
    // while the location belongs to DST.
    double sizeX = PixelSize(p[4], "SIZEX", *source);
    double sizeY = PixelSize(p[5], "SIZEY", *source);
    if (sizeX < 0.0 || sizeY < 0.0)
        throw YToolError::Data("a pixel size cannot be negative (SIZEX " + p[4] + ", SIZEY " +
                               p[5] +
                               "); give the sizes without their signs, as the grid's steps "
                               "in SRC units");
    // Must be noted before the call, which overwrites both sizes. Without it, a legitimate input
    // of 0 0 could not be told from the failure value 0 0.
    const bool inputNonZero = sizeX != 0.0 || sizeY != 0.0;
    // The location goes in as y, then x, the reverse of the command line. The two sizes are inputs
    // in SRC's units and come back through the same variables in DST's units.
    Ycc::ConvPixelSize(&YDefinitionReader::DriverObject(*source),
                       &YDefinitionReader::DriverObject(*target), y, x, sizeX, sizeY);
    // Both sizes 0 for sizes that were not is the driver's failure value.
    if (!std::isfinite(sizeX) || !std::isfinite(sizeY) ||
        (inputNonZero && sizeX == 0.0 && sizeY == 0.0))
        throw YToolError::Data("no pixel size at X " + xText + " Y " + yText +
                               ": the location, given in DST's coordinates, must convert to "
                               "WGS 84 latitude -90...90 and longitude -540...540, off the "
                               "poles (where an arc-second of longitude has no length)");
    // Takes --precision when given; otherwise DST's kind picks the default, because the sizes are
    // now in DST's units.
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

// Writes one axis of a fit as readable text, walking the coefficients in the order of kTerms.
// Order 1 with the coefficients 2 and -3.5 gives "2*x - 3.5", or "2*y - 3.5" when isY is set.
std::string Polynomial(const double* coefficients, int order, bool isY) {
    // The count must not exceed the names in the order's row of kTerms: the unfilled slots of a
    // row are null pointers, and building a string from one is undefined.
    const int terms = YWarpCoeff::TermCount(order);
    std::string out;
    for (int i = 0; i < terms; ++i) {
        const double c = coefficients[i];
        // From the second term on, the sign moves into the separator and the number is printed
        // without it, giving "a - b" instead of "a + -b". The first term has no separator and
        // keeps its own sign.
        if (i > 0)
            out += c < 0 ? " - " : " + ";
        out += YNumbers::Shortest(i > 0 ? std::fabs(c) : c);
        std::string term = kTerms[order][i];
        // The axis-linear order maps each axis on its own.
        if (order == YWarpCoeff::kAxisLinear && isY && term == "x")
            term = "y";
        // The constant term is printed as a bare number, without "*1".
        if (term != "1")
            out += "*" + term;
    }
    return out;
}

// Samples a cell along each axis, as the driver's fit takes them.
constexpr int kLatticeSide = 4;
// A fit whose residual exceeds this share of the fitted area's extent approximates nothing.
constexpr double kMeaninglessShare = 0.01;

// The points the driver fits, transformed by the tool as well, to judge the fit by.
struct WarpSamples {
    // The four coordinate vectors and the flags run in parallel, one entry for each sample. Failed
    // samples keep their place, so a reader has to check the flag before using the coordinates at
    // that index.
    std::vector<double> inX, inY;    // what the polynomials take
    std::vector<double> outX, outY;  // what they should give
    // Holds int because TransformEx writes its success flags here. SampleAndTransform then narrows
    // them to 0 or 1, so a nonzero entry also means that the result is finite.
    std::vector<int> transformed;
    long long failed = 0;
    // The box of the points that transformed, on either side.
    double inMinX = HUGE_VAL, inMinY = HUGE_VAL, inMaxX = -HUGE_VAL, inMaxY = -HUGE_VAL;
    // Both boxes start inverted, minimum above maximum, and stay so when no sample transforms.
    // RunWarp recognises that case by comparing minimum and maximum.
    double outMinX = HUGE_VAL, outMinY = HUGE_VAL, outMaxX = -HUGE_VAL, outMaxY = -HUGE_VAL;
};

// The same lattice the driver samples: 4 x 4 points from each cell's lower-left corner to its
// upper-right one, cells row by row from y0.
WarpSamples SampleAndTransform(CC::YCoordinateTransformation& transformation, double x0, double y0,
                               double x1, double y1, int nx, int ny, bool inverse) {
    // Builds 16 points for each cell. Over x 12 to 18 with three cells the step is 2, and the
    // first cell takes 12, 12.667, 13.333 and 14. The next cell starts at 14 again, so points on
    // shared edges occur more than once and weigh more in the residuals.
    std::vector<double> sx, sy;
    const double stepX = (x1 - x0) / nx, stepY = (y1 - y0) / ny;
    for (int i = 0; i < ny; ++i)
        for (int j = 0; j < nx; ++j) {
            const double xs = x0 + j * stepX, ys = y0 + i * stepY;
            // The distance between the cell's two edges as rounded doubles, which can differ from
            // stepX in the last bits. Shortening it to stepX could move the samples slightly.
            const double dx = ((xs + stepX) - xs) / (kLatticeSide - 1);
            const double dy = ((ys + stepY) - ys) / (kLatticeSide - 1);
            for (int k = 0; k < kLatticeSide; ++k)
                for (int l = 0; l < kLatticeSide; ++l) {
                    sx.push_back(xs + l * dx);
                    sy.push_back(ys + k * dy);
                }
        }
    // The transformation works in place, so it gets copies. The untouched sx and sy are still
    // needed as the other half of each pair.
    std::vector<double> tx = sx, ty = sy, tz(sx.size(), 0.0);
    WarpSamples s;
    s.transformed.assign(sx.size(), 0);
    // Called on both sides of the transformation with the result dropped. Failures of single
    // points are counted from the flags below, not from here.
    YDriverSession::TakeGdalError();
    // The cast cannot overflow for grids accepted by ReadCells: 10000 cells of 16 points make
    // 160000 samples. The return value is not looked at, since a partial failure still leaves
    // usable points.
    transformation.TransformEx(static_cast<int>(sx.size()), tx.data(), ty.data(), tz.data(),
                               s.transformed.data());
    YDriverSession::TakeGdalError();
    // The lattice lies in SRC in both directions. For an inverse fit the transformed points become
    // the inputs and the lattice the expected outputs, so no second transformation is needed. This
    // has to follow TransformEx, which fills tx and ty.
    s.inX = inverse ? tx : sx, s.inY = inverse ? ty : sy;
    s.outX = inverse ? sx : tx, s.outY = inverse ? sy : ty;
    for (std::size_t i = 0; i < sx.size(); ++i) {
        int& ok = s.transformed[i];
        // A point reported as transformed but holding an infinity or a NaN counts as failed.
        // Letting it through would spoil the boxes here and the sums in GlobalResiduals.
        ok = ok != 0 && std::isfinite(tx[i]) && std::isfinite(ty[i]);
        if (!ok) {
            ++s.failed;
            continue;
        }
        // Only successful samples reach these lines. The input box later sets the area of the
        // picture, and the output box sets the scale by which JudgeWarp measures residuals.
        s.inMinX = std::min(s.inMinX, s.inX[i]), s.inMaxX = std::max(s.inMaxX, s.inX[i]);
        s.inMinY = std::min(s.inMinY, s.inY[i]), s.inMaxY = std::max(s.inMaxY, s.inY[i]);
        s.outMinX = std::min(s.outMinX, s.outX[i]), s.outMaxX = std::max(s.outMaxX, s.outX[i]);
        s.outMinY = std::min(s.outMinY, s.outY[i]), s.outMaxY = std::max(s.outMaxY, s.outY[i]);
    }
    return s;
}

// The root-mean-square residuals of the global polynomials alone over every sample that
// transformed (the driver's own figure for a warp with cells is that of the cells).
void GlobalResiduals(const MT::YWarp2D& warp, const WarpSamples& s, double& rmsX, double& rmsY) {
    double sumX = 0.0, sumY = 0.0;
    long long n = 0;
    for (std::size_t i = 0; i < s.inX.size(); ++i) {
        if (!s.transformed[i])
            continue;
        // x and y start as the input and are overwritten with the polynomials' result, so they are
        // fresh copies for each sample. The qualified call picks the YWarpCoeff function even if
        // YWarp2D has one of the same name.
        double x = s.inX[i], y = s.inY[i];
        if (!warp.YWarpCoeff::EvaluatePolynomials(x, y))
            continue;
        // A sample that cannot be evaluated enters neither the sums nor n, so it does not pull the
        // mean down. Errors of 3 and 4 along x give sqrt((9 + 16) / 2), about 3.54.
        sumX += (s.outX[i] - x) * (s.outX[i] - x);
        sumY += (s.outY[i] - y) * (s.outY[i] - y);
        ++n;
    }
    // With nothing to average the result is infinite, not zero, which would look like a perfect
    // fit. JudgeWarp then counts it as too large and Residuals prints "(none)".
    rmsX = n > 0 ? std::sqrt(sumX / n) : HUGE_VAL;
    rmsY = n > 0 ? std::sqrt(sumY / n) : HUGE_VAL;
}

std::string Residuals(double rmsX, double rmsY, const std::string& unit) {
    // Written as a negated "less than" so that a NaN also ends as "(none)"; a plain ">=" would let
    // it through to the number formatting.
    if (!(rmsX < YWarpCoeff::kNoResidual) || !(rmsY < YWarpCoeff::kNoResidual))
        return "(none)";
    return "x " + YNumbers::Significant(rmsX, 4) + " " + unit + ", y " +
           YNumbers::Significant(rmsY, 4) + " " + unit;
}

// Looks at the coefficients in use for the fit's order and no others. One infinite or NaN
// coefficient makes the fit unusable whatever its residual says.
bool AllFinite(const YWarpCoeff& fit) {
    const int terms = YWarpCoeff::TermCount(fit.m_nType);
    for (int i = 0; i < terms; ++i)
        if (!std::isfinite(fit.m_CoeffX[i]) || !std::isfinite(fit.m_CoeffY[i]))
            return false;
    return true;
}

// The unit of the coordinates a fit gives, for its residuals.
std::string UnitOf(const CC::YSpatialReference& reference) {
    if (reference.IsGeographic())
        return "degrees";
    // Starts as null so that a missing name can be told apart; null and empty both become "units".
    // Three spellings of the metre are shortened to "m", and other names are printed as they come.
    char* name = nullptr;
    reference.GetLinearUnits(&name);
    const std::string unit = name != nullptr && *name != '\0' ? name : "units";
    return unit == "metre" || unit == "Meter" || unit == "meter" ? "m" : unit;
}

// What the report prints, and what the picture draws.
struct WarpReport {
    double globalRmsX = 0.0, globalRmsY = 0.0;
    std::string unit;
    // Any entry here makes RunWarp end with kExitDataError, so nothing merely informative belongs
    // in it.
    std::vector<std::string> warnings;
};

// Judges the fit by three tests: samples that failed, the global polynomials, and each cell's own
// polynomials. Findings are collected rather than thrown, so the coefficients and the picture
// still come out beside the warnings.
WarpReport JudgeWarp(const MT::YWarp2D& warp, const WarpSamples& s, const std::string& unit) {
    WarpReport report;
    report.unit = unit;
    GlobalResiduals(warp, s, report.globalRmsX, report.globalRmsY);
    const long long total = static_cast<long long>(s.inX.size());
    if (s.failed > 0)
        report.warnings.push_back(std::to_string(s.failed) + " of " + std::to_string(total) +
                                  " samples of the rectangle did not transform, so the fit "
                                  "does not cover it; choose a rectangle where the "
                                  "transformation holds");
    // The diagonal of the output box, in the unit of the residuals. An area of 300000 m by 400000
    // m has an extent of 500000 m and so a limit of 5000 m.
    const double extent = std::hypot(s.outMaxX - s.outMinX, s.outMaxY - s.outMinY);
    const double limit = kMeaninglessShare * extent;
    const auto tooLarge = [&](double rmsX, double rmsY) {
        const double r = std::hypot(rmsX, rmsY);
        // When no sample transformed, the extent and the limit are infinite, and an infinite
        // residual would pass "r <= limit"; the finiteness test catches it. The negated comparison
        // also rejects a NaN limit.
        return !std::isfinite(r) || !(r <= limit);
    };
    if (!AllFinite(warp) || tooLarge(report.globalRmsX, report.globalRmsY)) {
        // With cells, the cells answer for the warp; their global fit may be coarse.
        if (!warp.HasCells())
            report.warnings.push_back(
                "the polynomials miss the samples by " +
                YNumbers::Significant(std::hypot(report.globalRmsX, report.globalRmsY), 3) + " " +
                unit + " (root mean square), more than 1 % of the area's extent of " +
                YNumbers::Significant(extent, 3) + " " + unit +
                ": they do not approximate the transformation; use a smaller rectangle, a "
                "higher order or more cells");
    }
    // Cells are measured against the extent of the whole area, not their own. They are counted
    // into a single warning, since a grid may have thousands of them.
    if (warp.HasCells()) {
        int bad = 0;
        for (int r = 0; r < warp.m_nCellRows; ++r)
            for (int c = 0; c < warp.m_nCellCols; ++c) {
                const YWarpCoeff& cell = *warp.Cell(r, c);
                // A type of 0 or less marks a cell without a fit of its own. It is skipped,
                // because the global polynomials apply there and its own figures describe no fit.
                if (cell.m_nType > 0 && (!AllFinite(cell) || tooLarge(cell.m_dRmsX, cell.m_dRmsY)))
                    ++bad;
            }
        if (bad > 0)
            report.warnings.push_back(
                std::to_string(bad) + " of " + std::to_string(warp.m_nCellRows * warp.m_nCellCols) +
                " cells miss their samples by more than 1 % of the area's extent of " +
                YNumbers::Significant(extent, 3) + " " + unit +
                ": their polynomials do not approximate the transformation; use a smaller "
                "rectangle, a higher order or more cells");
    }
    return report;
}

// A bound of the cell grid. The grid's bounds are computed from the cells' size, and one that
// is a given corner but for the last bits of that arithmetic prints as the corner given.
std::string Bound(double computed, double corner0, double corner1) {
    // Eight rounding steps scaled to the corner: about 8.9e-10 for a corner of 500000. The floor
    // of 1.0 keeps a tolerance of about 1.8e-15 for a corner at 0, where a purely relative one
    // would shrink to nothing.
    constexpr double kUlps = 8.0;
    for (const double corner : {corner0, corner1})
        if (std::fabs(computed - corner) <=
            kUlps * std::numeric_limits<double>::epsilon() * std::max(1.0, std::fabs(corner)))
            return YNumbers::Shortest(corner);
    return YNumbers::Shortest(computed);
}

// Prints the global pair first, then the grid and one block for each cell, on stdout. The corners
// are passed in because the warp holds computed bounds, which Bound matches against what the user
// typed.
void PrintWarp(const MT::YWarp2D& warp, const WarpReport& report, bool inverse, double x0,
               double y0, double x1, double y1) {
    std::printf("Order:       %d\n", warp.m_nType);
    std::printf("Direction:   %s\n", inverse ? "inverse (target to source coordinates)"
                                             : "forward (source to target coordinates)");
    std::printf("Rectangle:   %s %s %s %s\n", YNumbers::Shortest(x0).c_str(),
                YNumbers::Shortest(y0).c_str(), YNumbers::Shortest(x1).c_str(),
                YNumbers::Shortest(y1).c_str());
    std::printf("Global x':   %s\n", Polynomial(warp.m_CoeffX, warp.m_nType, false).c_str());
    std::printf("Global y':   %s\n", Polynomial(warp.m_CoeffY, warp.m_nType, true).c_str());
    std::printf(
        "Residuals:   %s (root mean square of the global polynomials over all "
        "samples)\n",
        Residuals(report.globalRmsX, report.globalRmsY, report.unit).c_str());
    if (!warp.HasCells())
        return;
    // Columns are printed before rows to match NX,NY. Each bound is tried against both corners of
    // its axis, since the user may have given the larger one first.
    std::printf(
        "Cells:       %d x %d over %s %s %s %s, cell X,Y counted from 1,1 at the "
        "smallest x and y\n",
        warp.m_nCellCols, warp.m_nCellRows, Bound(warp.m_dMinX, x0, x1).c_str(),
        Bound(warp.m_dMinY, y0, y1).c_str(), Bound(warp.m_dMaxX, x0, x1).c_str(),
        Bound(warp.m_dMaxY, y0, y1).c_str());
    // These residuals come from the warp itself and cover the cells, while the "Residuals" line
    // above uses the figures GlobalResiduals worked out. The two may differ widely when the global
    // fit is coarse.
    std::printf("With cells:  %s (root mean square of the whole warp over all samples)\n",
                Residuals(warp.m_dRmsX, warp.m_dRmsY, report.unit).c_str());
    for (int r = 0; r < warp.m_nCellRows; ++r) {
        for (int c = 0; c < warp.m_nCellCols; ++c) {
            const YWarpCoeff& cell = *warp.Cell(r, c);
            // Cell takes the row first and counts from 0, the label puts the column first and
            // counts from 1: Cell(0, 2) is printed as "3,1".
            const std::string label = std::to_string(c + 1) + "," + std::to_string(r + 1);
            if (cell.m_nType <= 0) {
                std::printf("Cell %s:    no fit of its own (the global polynomials apply)\n",
                            label.c_str());
                continue;
            }
            std::printf("Cell %s:    residuals %s\n", label.c_str(),
                        Residuals(cell.m_dRmsX, cell.m_dRmsY, report.unit).c_str());
            std::printf("  x':        %s\n",
                        Polynomial(cell.m_CoeffX, cell.m_nType, false).c_str());
            std::printf("  y':        %s\n", Polynomial(cell.m_CoeffY, cell.m_nType, true).c_str());
        }
    }
}

// Fills nx and ny from --cells, with 1,1 when the option is absent. On return both are at least 1
// and their product is at most kMaxCells, which SampleAndTransform relies on for its divisions and
// its int count.
void ReadCells(const YArguments& args, int& nx, int& ny) {
    const std::string text = args.Value("cells", "1,1");
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos)
        throw YToolError::Usage("--cells '" + YOutput::Excerpt(text) +
                                "' needs two counts; write it NX,NY");
    const std::string hint = "give the number of cells as NX,NY such as 4,4";
    // The text splits at the first comma, and all that follows it goes to the second count:
    // "4,4,2" hands "4,2" to RequireInt.
    nx = YNumbers::RequireInt(text.substr(0, comma), "--cells", hint);
    ny = YNumbers::RequireInt(text.substr(comma + 1), "--cells", hint);
    if (nx < 1 || ny < 1)
        throw YToolError::Usage("--cells " + text + " must count at least one cell each way");
    // Widened before multiplying: 100000 by 100000 is 10^10, which does not fit a 32-bit int and
    // could slip under the limit after overflowing.
    if (static_cast<long long>(nx) * ny > kMaxCells)
        throw YToolError::Usage("--cells " + text + " makes more than " +
                                std::to_string(kMaxCells) + " cells; use a coarser grid");
}

const std::vector<YOptionSpec> kWarpOptions = {{"order", 1}, {"cells", 1}, {"inverse", 0, 'I'},
                                               {"svg", 1},   {"png", 1},   {"latlon", 0}};

// Options are checked first, then the definitions are read, the driver fits the warp, and the tool
// transforms the same samples again to judge it. Pictures are written before the report is
// printed, and warnings go last. A poor fit still yields its output, while a missing one throws.
int RunWarp(const std::vector<std::string>& words) {
    const YArguments args(words, kWarpOptions);
    args.RequirePositionals(6, 6, "yrdcc warp SRC DST X0 Y0 X1 Y1 --order N [--cells NX,NY]");
    const std::vector<std::string>& p = args.Positionals();
    // Asked for separately so that a forgotten option gets its own message instead of a complaint
    // about an unreadable number.
    if (!args.Has("order"))
        throw YToolError::Usage("missing --order N (1 to 5); see 'yrdcc warp --help'");
    const int order = YNumbers::RequireInt(args.Value("order"), "--order", "give 1 to 5");
    if (order < 1 || order > YWarpCoeff::kMaxOrder)
        throw YToolError::Usage("--order " + args.Value("order") + " is not an order; give 1 to 5");
    int nx = 1, ny = 1;
    ReadCells(args, nx, ny);
    const bool inverse = args.Has("inverse");
    const auto source = YDefinitionReader::ReadHorizontal(p[0]);
    const auto target = YDefinitionReader::ReadHorizontal(p[1]);
    // A geographic SRC's corners latitude first with --latlon; the fit keeps x the longitude.
    const bool latFirst = args.Has("latlon") && source->IsGeographic();
    // With --latlon each corner is swapped by itself: "45 12 50 18" gives x0 12, y0 45, x1 18 and
    // y1 50. From here on x is the longitude everywhere.
    const double x0 = YGeodesyInput::Number(p[latFirst ? 3 : 2], "X0");
    const double y0 = YGeodesyInput::Number(p[latFirst ? 2 : 3], "Y0");
    const double x1 = YGeodesyInput::Number(p[latFirst ? 5 : 4], "X1");
    const double y1 = YGeodesyInput::Number(p[latFirst ? 4 : 5], "Y1");
    // A rectangle flat along one axis would put all its samples on one line, which cannot
    // determine polynomials in both x and y.
    if (x0 == x1 || y0 == y1)
        throw YToolError::Data("the rectangle X0 Y0 X1 Y1 has no area");

    if (source->IsSame(target.get()))
        throw YToolError::Data("the two systems are the same, so there is nothing to fit");
    // Without a transformation the driver would fit the identity; refuse that first.
    YFacadeTransformation transformation(*source, *target);
    const MT::YWarp2D warp = Ycc::CalcWarpCoeffInterProj(
        order, x0, y0, x1, y1, &YDefinitionReader::DriverObject(*source),
        &YDefinitionReader::DriverObject(*target), inverse, nx, ny);
    if (warp.IsEmpty())
        throw YToolError::Data(
            "no warp could be fitted: the samples that transform do not determine polynomials "
            "of order " +
            std::to_string(order) +
            " to working precision (too few, too nearly on one line, or a rectangle too small "
            "for its distance from the origin); try a lower order or a larger rectangle");
    // Takes the same corners and cell counts as the fit above. Other values would judge the
    // polynomials at points they were not fitted to.
    const WarpSamples samples = SampleAndTransform(transformation, x0, y0, x1, y1, nx, ny, inverse);
    // The residuals are in the unit of what the polynomials give, which is SRC in an inverse fit
    // and DST otherwise.
    const WarpReport report = JudgeWarp(warp, samples, UnitOf(inverse ? *source : *target));

    YWarpPlot::Picture picture;
    // The picture only points at the warp, so the warp has to outlive the drawing below.
    picture.warp = &warp;
    // The area the polynomials take: the samples' box (the target's in an inverse fit).
    if (samples.inMinX <= samples.inMaxX && samples.inMinY <= samples.inMaxY) {
        picture.minX = samples.inMinX, picture.minY = samples.inMinY;
        picture.maxX = samples.inMaxX, picture.maxY = samples.inMaxY;
    } else {
        // No sample transformed, so the box is still inverted and the typed rectangle stands in
        // for it. The corners may come in either order, hence the minimum and maximum.
        picture.minX = std::min(x0, x1), picture.minY = std::min(y0, y1);
        picture.maxX = std::max(x0, x1), picture.maxY = std::max(y0, y1);
    }
    picture.globalRmsX = report.globalRmsX, picture.globalRmsY = report.globalRmsY;
    picture.unit = report.unit;
    // The axes show what the polynomials take, the opposite side from the residuals' unit: DST in
    // an inverse fit, SRC otherwise.
    const CC::YSpatialReference& fittedFrom = inverse ? *target : *source;
    const bool geographic = fittedFrom.IsGeographic();
    picture.xAxis = geographic ? "longitude (degrees)" : "x (" + UnitOf(fittedFrom) + ")";
    picture.yAxis = geographic ? "latitude (degrees)" : "y (" + UnitOf(fittedFrom) + ")";
    picture.caption =
        YOutput::Excerpt(inverse ? p[1] : p[0], 40) + " to " +
        YOutput::Excerpt(inverse ? p[0] : p[1], 40) + ", order " + std::to_string(order) +
        (warp.HasCells() ? ", " + std::to_string(nx) + " x " + std::to_string(ny) + " cells"
                         : ", no cells");
    // The SVG text is drawn once and the PNG is rendered from it, so the two show the same
    // picture. With --png alone, no SVG file is written.
    if (args.Has("svg") || args.Has("png")) {
        const std::string svg = YWarpPlot::Draw(picture);
        if (args.Has("svg"))
            YSafeFile::Write(args.Value("svg"), svg);
        if (args.Has("png"))
            YSafeFile::Write(args.Value("png"), YWarpPlot::RenderPng(svg));
    }
    PrintWarp(warp, report, inverse, x0, y0, x1, y1);
    if (report.warnings.empty())
        return kExitSuccess;
    // stdout may be buffered while stderr usually is not. Without the flush, the warnings could
    // appear ahead of the report when both go to one place.
    std::fflush(stdout);
    for (const std::string& warning : report.warnings)
        std::fprintf(stderr, "yrdcc warp: warning: %s\n", warning.c_str());
    return kExitDataError;
}

}  // namespace

// The defaults of 4 and 10 decimals in this text repeat kLinearSizeDecimals and
// kAngularSizeDecimals by hand and have to be changed with them.
const YCommand kPixelCommand = {
    "pixel", "convert a pixel size between the units of two systems",
    "usage: yrdcc pixel [--latlon] [--precision N] SRC DST X Y SIZEX SIZEY\n"
    "\n"
    "Converts the ground size of a pixel, SIZEX east-west and SIZEY north-south in the units\n"
    "of SRC, into the units of DST at the location X Y, given in DST's coordinates (easting\n"
    "or longitude first). Between angular and linear units the size goes through the\n"
    "length of one arc-second on WGS 84 at that location (measured inward within an\n"
    "arc-second of a pole or of the antimeridian); \"Degree Minute Second\" systems take\n"
    "and give packed D.MMSSsss values. An angular SRC's sizes may be written in arc-seconds\n"
    "with a trailing \" (1\"). On a pole, or at a location that does not convert to WGS 84,\n"
    "there is no size between angular and linear units: an error.\n"
    "\n"
    "  --latlon         a geographic DST's location is given latitude first\n"
    "  --precision N    decimals written (default 4, or 10 when DST is geographic)\n"
    "\n"
    "Output: SIZEX SIZEY in DST's units.\n"
    "\n"
    "example: yrdcc pixel EPSG:4326 EPSG:32633 500000 0 '1\"' '1\"'\n",
    RunPixel, &kPixelOptions};

// The help repeats values held in constants above: 4 x 4 points from kLatticeSide, 1 % from
// kMeaninglessShare and the order numbers from kTerms. A change to one of those has to be made
// here as well.
const YCommand kWarpCommand = {
    "warp", "fit polynomials that approximate a transformation over a rectangle",
    "usage: yrdcc warp SRC DST X0 Y0 X1 Y1 --order N [--cells NX,NY] [-I] [--latlon]\n"
    "                  [--svg FILE] [--png FILE]\n"
    "\n"
    "Samples the rectangle X0 Y0 - X1 Y1 of SRC on a grid of NX x NY cells (4 x 4 points a\n"
    "cell), transforms the samples to DST and fits polynomials of the order N: a global pair\n"
    "and, with more than one cell, one pair per cell. Prints the coefficients and each fit's\n"
    "own root-mean-square residuals in the unit of the coordinates it gives; cell X,Y is the\n"
    "X-th along x and the Y-th along y, from 1,1 at the smallest x and y.\n"
    "\n"
    "A fit that does not represent the transformation ends with a warning and status 1:\n"
    "samples that do not transform, or residuals of more than 1 % of the area's extent.\n"
    "Systems without a transformation between them are refused.\n"
    "\n"
    "  --order N        1 (each axis linear on its own), 2 (affine), 3 (bilinear),\n"
    "                   4 (quadratic), 5 (cubic)\n"
    "  --cells NX,NY    the sampling grid (default 1,1: a global fit only)\n"
    "  --inverse, -I    fit the way back, from DST to SRC coordinates\n"
    "  --latlon         a geographic SRC's corners are given latitude first (the\n"
    "                   polynomials keep x the longitude)\n"
    "  --svg FILE       also draw the fitted area, its cells coloured by their residuals on\n"
    "                   a fixed scale, into FILE (written whole or not at all)\n"
    "  --png FILE       the same picture as a PNG image\n"
    "\n"
    "example: yrdcc warp EPSG:4326 EPSG:32633 12 45 18 50 --order 4 --cells 3,3\n",
    RunWarp, &kWarpOptions};

}  // namespace yrdcc
