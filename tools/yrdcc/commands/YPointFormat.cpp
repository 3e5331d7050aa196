/*
 * Turns a text line into coordinates for the driver and the driver's result back into text.
 * ParsePoint also tells where the remaining text begins, so that the caller can copy it behind
 * what AppendAnswer writes. Axis swaps happen only at these two ends; in between, a geographic
 * point has its longitude in x and its latitude in y.
 */
#include "tools/yrdcc/commands/YPointFormat.h"

#include <cmath>
#include <utility>

#include "tools/yrdcc/commands/YNumbers.h"
#include "tools/yrdcc/commands/YOutput.h"

namespace yrdcc {

namespace {

constexpr const char kFailedXY[] = "*\t*";
constexpr const char kFailedZ[] = " *";

}  // namespace

// When this returns false, none of the outputs has been written.
bool YPointFormat::ParsePoint(std::string_view line, double& x, double& y, double& z, bool& hasZ,
                              std::size_t& restBegin) const {
    std::size_t i = 0;
    auto nextWord = [&](std::string_view& word) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        word = line.substr(start, i - start);
        return !word.empty();
    };
    std::string_view word;
    if (!nextWord(word))
        return false;
    const auto xv = YNumbers::ParseDouble(word);
    if (!xv || !nextWord(word))
        return false;
    const auto yv = YNumbers::ParseDouble(word);
    if (!yv)
        return false;
    x = *xv;
    y = *yv;
    restBegin = i;
    hasZ = false;
    z = 0.0;
    // A third word that is no number stays part of the text: restBegin is 7 for "10 20 5 name" but
    // 5 for "10 20 name", and the space before the name is copied with it.
    if (nextWord(word)) {
        if (const auto zv = YNumbers::ParseDouble(word)) {
            z = *zv;
            hasZ = true;
            restBegin = i;
        }
    }
    if (swapInput)
        std::swap(x, y);
    return true;
}

void YPointFormat::AppendCoordinate(std::string& out, double value, bool isLat) const {
    if (dms)
        YNumbers::AppendDms(out, value, isLat ? "NS" : "EW", decimals);
    else
        YNumbers::AppendFixed(out, value, decimals);
}

void YPointFormat::AppendAnswer(std::string& out, bool transformed, double x, double y, double z,
                                bool hasZ) const {
    if (!transformed) {
        out += kFailedXY;
        if (hasZ)
            out += kFailedZ;
        return;
    }
    AppendCoordinate(out, swapOutput ? y : x, swapOutput);
    out += '\t';
    AppendCoordinate(out, swapOutput ? x : y, !swapOutput);
    if (hasZ) {
        out += ' ';
        // With dms, decimals counts digits of the seconds, which do not suit a height, so z takes
        // the linear default.
        YNumbers::AppendFixed(out, z, dms ? kLinearDecimals : decimals);
    }
}

std::string YPointFormat::NotAPointMessage(std::string_view line) {
    return "'" + YOutput::Excerpt(line, 40) + "' is not a point \"x y [z]\"";
}

std::string YPointFormat::NotTransformedMessage(const std::string& reason) {
    return "the point could not be transformed" +
           (reason.empty() ? std::string() : " (" + reason + ")");
}

bool YPointFormat::IsTransformed(int success, double x, double y, double z) {
    // The flag alone is not enough: a point flagged as transformed but holding an infinity or NaN
    // is answered as failed.
    return success != 0 && std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
}

}  // namespace yrdcc
