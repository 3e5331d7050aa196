/*
 * Builds an SVG picture of a warp's residuals as one string, and turns such a string into PNG
 * bytes. Draw gathers the cells, widens the extent to hold them, fixes a scale for each axis, then
 * appends caption, cells, axes and colour bar; what is appended later is painted over what came
 * before. The cells and the colour bar take their colours from the same table of steps, so the two
 * must change together. RenderPng works on the SVG text alone and loads librsvg on its first call.
 */
#include "tools/yrdcc/commands/YWarpPlot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "driver/warp/YWarp2D.h"
#include "tools/yrdcc/commands/YNumbers.h"
#include "tools/yrdcc/commands/YToolError.h"

#ifdef YRDCC_HAVE_RSVG
#include <cairo.h>
#include <dlfcn.h>
#include <librsvg/rsvg.h>
#endif

namespace yrdcc {

namespace {

constexpr double kLeft = 100.0;   // room for the y labels and the axis title
constexpr double kTop = 88.0;     // room for the caption
constexpr double kBottom = 64.0;  // room for the x labels and the axis title
constexpr double kBarGap = 40.0;
constexpr double kBarWidth = 22.0;
constexpr double kBarStep = 28.0;  // height of one step of the colour bar
constexpr double kTickLength = 5.0;
constexpr int kTargetTicks = 8;
// Cells at least this large (pixels) carry their label and residual as text.
constexpr double kLabelledCellWidth = 60.0;
constexpr double kLabelledCellHeight = 30.0;

// The residual scale: steps a decade apart from the first bound on; colours from green
// (below the first bound) to red (from the last bound on), ColorBrewer's RdYlGn.
constexpr int kBounds = 7;
// One colour more than there are bounds, because the last step has no upper bound.
const char* const kStepColours[kBounds + 1] = {"#1a9850", "#66bd63", "#a6d96a", "#d9ef8b",
                                               "#fee08b", "#fdae61", "#f46d43", "#d73027"};
// Written out by hand, so they must agree with kMetreFirstBound times ten for each step: entry 3
// is 0.001 * 1000 = 1 m.
const char* const kMetreBounds[kBounds] = {"1 mm", "1 cm", "10 cm", "1 m", "10 m", "100 m", "1 km"};
constexpr const char kNoFitColour[] = "#bbbbbb";
constexpr double kMetreFirstBound = 1e-3;
// A degree of latitude is about 111 km: 1e-8 degrees is about a millimetre.
constexpr double kDegreeFirstBound = 1e-8;

// One rectangle of the picture, with its corners in map coordinates rather than pixels. The
// residuals are stored even when `fitted` is false, so test that flag before using them.
struct Cell {
    int col, row;  // 1-based, as --cells names them
    double minX, minY, maxX, maxY;
    bool fitted;
    double rmsX, rmsY;
};

// The single quote passes unchanged, so the result suits element text and attributes in double
// quotes.
std::string Xml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string Px(double value) { return YNumbers::Fixed(value, 1); }

// kNoResidual and anything above it count as no residual, and one missing axis is enough to reject
// the pair.
bool HasResidual(double rmsX, double rmsY) {
    return std::isfinite(rmsX) && std::isfinite(rmsY) && rmsX < YWarpCoeff::kNoResidual &&
           rmsY < YWarpCoeff::kNoResidual;
}

// Any unit other than degrees starts at 0.001 of that unit, whatever its length on the ground.
double FirstBound(const std::string& unit) {
    return unit == "degrees" ? kDegreeFirstBound : kMetreFirstBound;
}

std::string BoundLabel(int k, const std::string& unit) {
    if (unit == "m")
        return kMetreBounds[k];
    // For degrees and k = 2 the bound is 1e-8 * 100, labelled "1e-6 deg". The logarithm is rounded
    // because it may come out a little above -6, which a plain cast would cut to -5.
    const double bound = FirstBound(unit) * std::pow(10.0, k);
    if (unit == "degrees")
        return "1e" + std::to_string(static_cast<int>(std::lround(std::log10(bound)))) + " deg";
    return YNumbers::Significant(bound, 1) + " " + unit;
}

// The step of the scale a residual falls in: 0 below the first bound, kBounds from the last.
int StepOf(double residual, const std::string& unit) {
    // A residual equal to a bound belongs to the step above it. With metres, 0.05 is not below
    // 0.001 or 0.01 but is below 0.1, so the step is 2.
    double bound = FirstBound(unit);
    for (int k = 0; k < kBounds; ++k, bound *= 10.0)
        if (residual < bound)
            return k;
    return kBounds;
}

// Lists the rectangles to draw, row by row from the smallest y. A warp without cells gives a
// single one that covers the picture's extent and carries the global residuals.
std::vector<Cell> CellsOf(const YWarpPlot::Picture& p) {
    const MT::YWarp2D& warp = *p.warp;
    std::vector<Cell> cells;
    if (!warp.HasCells()) {
        cells.push_back({1, 1, p.minX, p.minY, p.maxX, p.maxY,
                         HasResidual(p.globalRmsX, p.globalRmsY), p.globalRmsX, p.globalRmsY});
        return cells;
    }
    // Edges are computed from the cell index rather than by adding up widths, so a cell's right
    // edge and its neighbour's left edge come from the same expression and leave no gap.
    const double width = (warp.m_dMaxX - warp.m_dMinX) / warp.m_nCellCols;
    const double height = (warp.m_dMaxY - warp.m_dMinY) / warp.m_nCellRows;
    for (int r = 0; r < warp.m_nCellRows; ++r)
        for (int c = 0; c < warp.m_nCellCols; ++c) {
            // A cell without a usable fit still enters the list, marked as not fitted, so that the
            // grid has no hole.
            const YWarpCoeff& fit = *warp.Cell(r, c);
            cells.push_back({c + 1, r + 1, warp.m_dMinX + c * width, warp.m_dMinY + r * height,
                             warp.m_dMinX + (c + 1) * width, warp.m_dMinY + (r + 1) * height,
                             fit.m_nType > 0 && HasResidual(fit.m_dRmsX, fit.m_dRmsY), fit.m_dRmsX,
                             fit.m_dRmsY});
        }
    return cells;
}

// Tick values at 1, 2 or 5 times a power of ten, about kTargetTicks of them within min...max.
std::vector<double> Ticks(double min, double max, int& decimals) {
    decimals = 0;
    // The negated comparison also catches NaN. An empty range gets one tick at its finite minimum,
    // and `decimals` is then 0.
    if (!(max > min) || !std::isfinite(max - min))
        return std::isfinite(min) ? std::vector<double>{min} : std::vector<double>{};
    const double raw = (max - min) / kTargetTicks;
    // The step is the first of 1, 2, 5 or 10 times the power that reaches the raw step. For 0 to
    // 1000 the raw step is 125 and the power 100, so the step is 200 and the ticks are 0, 200 and
    // so on up to 1000.
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    double step = power;
    for (const double factor : {1.0, 2.0, 5.0, 10.0})
        if (raw <= factor * power) {
            step = factor * power;
            break;
        }
    // As many decimals as the step needs: 0.5 gives 1 and 200 gives 0. The small addend keeps a
    // step of 0.001 from getting a fourth decimal when its logarithm falls just under -3.
    decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
    std::vector<double> ticks;
    // The tolerance of a billionth of a step keeps a tick that lies on either end of the range but
    // misses it by rounding.
    for (double t = std::ceil(min / step - 1e-9) * step; t <= max + step * 1e-9; t += step)
        ticks.push_back(t);
    return ticks;
}

// `text` is escaped here, but `extra` goes into the tag as it is, so it must be finished markup
// that begins with a space.
std::string Text(double x, double y, const std::string& text, const char* anchor = "start",
                 int size = 12, const std::string& extra = "") {
    return "<text x=\"" + Px(x) + "\" y=\"" + Px(y) + "\" font-size=\"" + std::to_string(size) +
           "\" text-anchor=\"" + anchor + "\"" + extra + ">" + Xml(text) + "</text>\n";
}

// The element is left open: the caller ends it with "/>", or with ">" and content such as the
// cells' titles. `extra` may bring that ending itself, as the colour bar does.
std::string Rect(double x, double y, double w, double h, const std::string& fill,
                 const std::string& extra = "") {
    return "<rect x=\"" + Px(x) + "\" y=\"" + Px(y) + "\" width=\"" + Px(w) + "\" height=\"" +
           Px(h) + "\" fill=\"" + fill + "\"" + extra;
}

std::string Line(double x1, double y1, double x2, double y2) {
    return "<line x1=\"" + Px(x1) + "\" y1=\"" + Px(y1) + "\" x2=\"" + Px(x2) + "\" y2=\"" +
           Px(y2) + "\"/>\n";
}

std::string ResidualText(double rmsX, double rmsY, const std::string& unit) {
    return "x " + YNumbers::Significant(rmsX, 3) + " " + unit + ", y " +
           YNumbers::Significant(rmsY, 3) + " " + unit;
}

}  // namespace

std::string YWarpPlot::Draw(const Picture& p) {
    const std::vector<Cell> cells = CellsOf(p);
    // The extent can only grow from the one asked for, so cells that reach beyond it are drawn
    // whole.
    double minX = p.minX, maxX = p.maxX, minY = p.minY, maxY = p.maxY;
    for (const Cell& cell : cells) {
        minX = std::min(minX, cell.minX), maxX = std::max(maxX, cell.maxX);
        minY = std::min(minY, cell.minY), maxY = std::max(maxY, cell.maxY);
    }
    // An extent without width or height counts as 1, which keeps the scales below from dividing by
    // zero.
    const double spanX = maxX > minX ? maxX - minX : 1.0;
    const double spanY = maxY > minY ? maxY - minY : 1.0;
    // The height follows the shape of the extent: one twice as wide as high asks for half of
    // kPlotWidth. Once the clamp takes effect, the two axes have different scales.
    const double plotHeight =
        std::clamp(kPlotWidth * spanY / spanX, kMinPlotHeight, kMaxPlotHeight);
    const double scaleX = kPlotWidth / spanX;
    const double scaleY = plotHeight / spanY;
    const double barHeight = kBarStep * (kBounds + 2);  // the steps and "no fit"
    // The bar takes 28 * 9 = 252 pixels, so a lower plot still gets a page of 88 + 252 + 64 = 404
    // pixels.
    const double height = kTop + std::max(plotHeight, barHeight) + kBottom;
    // North up: the largest y at the top.
    const auto px = [&](double x) { return kLeft + (x - minX) * scaleX; };
    // SVG counts y downwards, so maxY lands on kTop and minY on the plot's lower edge.
    const auto py = [&](double y) { return kTop + (maxY - y) * scaleY; };

    std::string svg;
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Px(kWidth) + "\" height=\"" +
           Px(height) + "\" viewBox=\"0 0 " + Px(kWidth) + " " + Px(height) +
           "\" font-family=\"DejaVu Sans, sans-serif\">\n";
    svg += "<title>" + Xml(p.caption) + "</title>\n";
    // The background comes first so that everything else lies on it; without it the PNG would stay
    // transparent around the drawing.
    svg += Rect(0, 0, kWidth, height, "#ffffff") + "/>\n";

    // Caption.
    const std::string colour =
        p.warp->HasCells()
            ? "colour: residual of each cell's own fit (root mean square, x and y combined)"
            : "colour: residual of the polynomials (root mean square, x and y combined)";
    svg += "<g class=\"caption\">\n";
    svg += Text(kLeft, 24, p.caption, "start", 14, " font-weight=\"bold\"");
    svg += Text(kLeft, 44, colour, "start", 11);
    svg +=
        Text(kLeft, 60, "global polynomials: " + ResidualText(p.globalRmsX, p.globalRmsY, p.unit),
             "start", 11);
    svg += "</g>\n";

    // Cells.
    svg += "<g class=\"cells\" stroke=\"#555555\" stroke-width=\"0.6\">\n";
    for (const Cell& cell : cells) {
        // With y turned over, the rectangle's upper left corner is at minX and maxY.
        const double left = px(cell.minX), top = py(cell.maxY);
        const double w = (cell.maxX - cell.minX) * scaleX, h = (cell.maxY - cell.minY) * scaleY;
        // Both axes become one length: 3 and 4 give 5. The value is used further down only for a
        // fitted cell.
        const double residual = std::hypot(cell.rmsX, cell.rmsY);
        std::string tip = "cell " + std::to_string(cell.col) + "," + std::to_string(cell.row);
        tip += cell.fitted ? ": " + ResidualText(cell.rmsX, cell.rmsY, p.unit)
                           : ": no fit of its own (the global polynomials apply)";
        // The flag is tested first because an infinite or NaN residual would run through all
        // bounds in StepOf and come out red.
        const std::string fill =
            cell.fitted ? kStepColours[StepOf(residual, p.unit)] : kNoFitColour;
        // The title inside the rectangle is what viewers show as a tooltip, so a cell too small
        // for text still tells its residual.
        svg += Rect(left, top, w, h, fill, " class=\"cell\"") + "><title>" + Xml(tip) +
               "</title></rect>\n";
        if (w >= kLabelledCellWidth && h >= kLabelledCellHeight) {
            const double cx = left + w / 2, cy = top + h / 2;
            // A single cell needs no number; its label stays empty and the value moves up to the
            // middle.
            const std::string label =
                cells.size() > 1 ? std::to_string(cell.col) + "," + std::to_string(cell.row) : "";
            const std::string value =
                cell.fitted ? YNumbers::Significant(residual, 3) + " " + p.unit : "no fit";
            if (!label.empty())
                svg += Text(cx, cy - 3, label, "middle", 10, " stroke=\"none\"");
            // The group's stroke is inherited by text and would thicken the letters, hence stroke
            // none here and on the axes.
            svg += Text(cx, cy + (label.empty() ? 4 : 10), value, "middle", 10, " stroke=\"none\"");
        }
    }
    svg += "</g>\n";

    // Axes with ticks and their coordinates.
    const double bottom = kTop + plotHeight;
    svg += "<g class=\"axis\" stroke=\"#000000\" stroke-width=\"1\">\n";
    svg += Line(kLeft, bottom, kLeft + kPlotWidth, bottom);
    svg += Line(kLeft, kTop, kLeft, bottom);
    int decimals = 0;
    // Ticks sets `decimals` before the first pass of the loop, and the y axis below sets it anew,
    // so each axis has its own precision.
    for (const double t : Ticks(minX, maxX, decimals)) {
        svg += Line(px(t), bottom, px(t), bottom + kTickLength);
        svg += Text(px(t), bottom + 18, YNumbers::Fixed(t, decimals), "middle", 11,
                    " stroke=\"none\"");
    }
    for (const double t : Ticks(minY, maxY, decimals)) {
        svg += Line(kLeft - kTickLength, py(t), kLeft, py(t));
        svg +=
            Text(kLeft - 8, py(t) + 4, YNumbers::Fixed(t, decimals), "end", 11, " stroke=\"none\"");
    }
    svg += Text(kLeft + kPlotWidth / 2, bottom + 44, p.xAxis, "middle", 12, " stroke=\"none\"");
    const double midY = kTop + plotHeight / 2;
    // The turn is about the text's own anchor point, so the title stays in its place and reads
    // upwards.
    svg += Text(24, midY, p.yAxis, "middle", 12,
                " stroke=\"none\" transform=\"rotate(-90 24 " + Px(midY) + ")\"");
    svg += "</g>\n";

    // The colour bar: the largest residuals at the top.
    const double barX = kLeft + kPlotWidth + kBarGap;
    svg += "<g class=\"legend\">\n";
    svg += Text(barX, kTop - 8, "residual", "start", 11, " font-weight=\"bold\"");
    for (int k = 0; k <= kBounds; ++k) {
        // Step 7 lies at kTop and step 0 lowest, 196 pixels further down. The upper edge of step k
        // is bound k, so the label is set at that edge, and the last step has none.
        const double top = kTop + (kBounds - k) * kBarStep;
        svg += Rect(barX, top, kBarWidth, kBarStep, kStepColours[k],
                    " stroke=\"#555555\" stroke-width=\"0.6\"/>\n");
        if (k < kBounds)
            svg += Text(barX + kBarWidth + 6, top + 4, BoundLabel(k, p.unit), "start", 11);
    }
    // The 6 pixels of gap are taken from this box's height: it runs from 318 to 340, which is kTop
    // plus the bar height of 252 used for the page.
    const double noFitTop = kTop + (kBounds + 1) * kBarStep + 6;
    svg += Rect(barX, noFitTop, kBarWidth, kBarStep - 6, kNoFitColour,
                " stroke=\"#555555\" stroke-width=\"0.6\"/>\n");
    svg += Text(barX + kBarWidth + 6, noFitTop + kBarStep / 2 + 1, "no fit", "start", 11);
    svg += "</g>\n";
    svg += "</svg>\n";
    return svg;
}

#ifdef YRDCC_HAVE_RSVG

namespace {

// librsvg and cairo, loaded when a PNG is asked for: every other run of the tool stays free
// of them and of the GLib, Pango and fontconfig libraries they bring.
class YRenderer {
public:
    // A missing library or symbol is not thrown from here but leaves m_bReady false. The chain
    // stops at the first symbol not found, so true means that every function pointer is set.
    YRenderer() {
        m_pLibrary = dlopen("librsvg-2.so.2", RTLD_NOW | RTLD_LOCAL);
        if (m_pLibrary == nullptr)
            return;
        // The library's own dependencies answer for GLib and cairo.
        m_bReady = Resolve(m_NewFromData, "rsvg_handle_new_from_data") &&
                   Resolve(m_IntrinsicSize, "rsvg_handle_get_intrinsic_size_in_pixels") &&
                   Resolve(m_RenderDocument, "rsvg_handle_render_document") &&
                   Resolve(m_Unref, "g_object_unref") && Resolve(m_FreeError, "g_error_free") &&
                   Resolve(m_SurfaceCreate, "cairo_image_surface_create") &&
                   Resolve(m_Create, "cairo_create") &&
                   Resolve(m_WritePng, "cairo_surface_write_to_png_stream") &&
                   Resolve(m_Destroy, "cairo_destroy") &&
                   Resolve(m_SurfaceDestroy, "cairo_surface_destroy");
    }
    // The libraries stay loaded until the process ends: GLib cannot be unloaded safely.
    YRenderer(const YRenderer&) = delete;
    YRenderer& operator=(const YRenderer&) = delete;

    // Must be true before Render is called, which uses the function pointers without testing them.
    bool Ready() const { return m_bReady; }

    // The PNG, or empty with `reason` set.
    std::string Render(const std::string& svg, std::string& reason) const {
        // GLib expects an error pointer that is null before the call.
        GError* error = nullptr;
        RsvgHandle* handle =
            m_NewFromData(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
        if (handle == nullptr) {
            reason = TakeMessage(error);
            return std::string();
        }
        gdouble width = 0.0, height = 0.0;
        // Without a size in pixels the picture becomes a square of kWidth; the SVG from Draw
        // states its size.
        if (!m_IntrinsicSize(handle, &width, &height))
            width = height = YWarpPlot::kWidth;
        // Rounded up so that a fraction of a pixel is not cut off: a height of 404.5 needs 405
        // rows.
        cairo_surface_t* surface =
            m_SurfaceCreate(CAIRO_FORMAT_ARGB32, static_cast<int>(std::ceil(width)),
                            static_cast<int>(std::ceil(height)));
        cairo_t* cairo = m_Create(surface);
        const RsvgRectangle viewport = {0.0, 0.0, width, height};
        std::string png;
        // An empty result is the sign of failure for RenderPng, so bytes already received are
        // dropped when writing fails.
        if (!m_RenderDocument(handle, cairo, &viewport, &error))
            reason = TakeMessage(error);
        else if (m_WritePng(surface, AppendPng, &png) != CAIRO_STATUS_SUCCESS)
            reason = "cairo could not write the image", png.clear();
        // There is no return between creating these objects and this point, so they are released
        // after a failure too.
        m_Destroy(cairo);
        m_SurfaceDestroy(surface);
        m_Unref(handle);
        return png;
    }

private:
    template <typename Function>
    bool Resolve(Function*& function, const char* name) {
        // The target type comes from the member pointer, which is declared from the library's
        // header, so the cast follows the real signature.
        function = reinterpret_cast<Function*>(dlsym(m_pLibrary, name));
        return function != nullptr;
    }

    std::string TakeMessage(GError* error) const {
        // The message is copied before the error that owns it is freed; the caller must not use
        // the error afterwards.
        const std::string message =
            error != nullptr && error->message != nullptr ? error->message : "unknown reason";
        if (error != nullptr)
            m_FreeError(error);
        return message;
    }

    // cairo hands over the PNG in pieces, and `closure` is the string that collects them in order.
    static cairo_status_t AppendPng(void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    }

    void* m_pLibrary = nullptr;
    bool m_bReady = false;
    // decltype takes only the type from the header and does not refer to the function itself, so
    // the tool needs no link to the library.
    decltype(rsvg_handle_new_from_data)* m_NewFromData = nullptr;
    decltype(rsvg_handle_get_intrinsic_size_in_pixels)* m_IntrinsicSize = nullptr;
    decltype(rsvg_handle_render_document)* m_RenderDocument = nullptr;
    decltype(g_object_unref)* m_Unref = nullptr;
    decltype(g_error_free)* m_FreeError = nullptr;
    decltype(cairo_image_surface_create)* m_SurfaceCreate = nullptr;
    decltype(cairo_create)* m_Create = nullptr;
    decltype(cairo_surface_write_to_png_stream)* m_WritePng = nullptr;
    decltype(cairo_destroy)* m_Destroy = nullptr;
    decltype(cairo_surface_destroy)* m_SurfaceDestroy = nullptr;
};

}  // namespace

std::string YWarpPlot::RenderPng(const std::string& svg) {
    // Built on the first call and kept, a failed load included: later calls then throw without
    // trying again.
    static const YRenderer renderer;
    if (!renderer.Ready())
        throw YToolError::Data(
            "PNG pictures need librsvg, which is not installed (install "
            "librsvg2-2, or convert the --svg picture with rsvg-convert)");
    std::string reason;
    const std::string png = renderer.Render(svg, reason);
    if (png.empty())
        throw YToolError::Data("the picture could not be rendered (" + reason + ")");
    return png;
}

#else

// Keeps the same signature so that callers need no condition of their own; every call throws.
std::string YWarpPlot::RenderPng(const std::string&) {
    throw YToolError::Data(
        "this yrdcc was built without librsvg, so it cannot write PNG; "
        "install librsvg2-dev (scripts/setup.sh) and rebuild, or convert "
        "the --svg picture with rsvg-convert");
}

#endif

}  // namespace yrdcc
