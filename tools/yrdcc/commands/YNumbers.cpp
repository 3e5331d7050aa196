#include "tools/yrdcc/commands/YNumbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "tools/yrdcc/commands/YOutput.h"
#include "tools/yrdcc/commands/YToolError.h"

namespace yrdcc {

namespace {

// Shortest writes magnitudes in this range without an exponent.
constexpr double kPlainMin = 1e-5;
constexpr double kPlainMax = 1e16;

// from_chars takes no leading '+'.
std::string_view WithoutPlus(std::string_view text) {
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+')
        text.remove_prefix(1);
    return text;
}

}  // namespace

std::optional<double> YNumbers::ParseDouble(std::string_view text) {
    text = WithoutPlus(text);
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> YNumbers::ParseInt(std::string_view text) {
    text = WithoutPlus(text);
    int value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end)
        return std::nullopt;
    return value;
}

double YNumbers::RequireDouble(std::string_view text, const std::string& what,
                               const std::string& hint) {
    if (const auto value = ParseDouble(text))
        return *value;
    throw YToolError::Usage(what + " '" + YOutput::Excerpt(text) + "' is not a number; " + hint);
}

int YNumbers::RequireInt(std::string_view text, const std::string& what, const std::string& hint) {
    if (const auto value = ParseInt(text))
        return *value;
    throw YToolError::Usage(what + " '" + YOutput::Excerpt(text) + "' is not a whole number; " +
                            hint);
}

void YNumbers::AppendFixed(std::string& out, double value, int decimals) {
    if (value == 0.0)
        value = 0.0;  // no "-0.000"
    char buffer[512];
    const auto result =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc()) {
        out += "*";
        return;
    }
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    // A value that rounds to zero prints without a sign as well.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string_view::npos)
        text.remove_prefix(1);
    out.append(text);
}

std::string YNumbers::Fixed(double value, int decimals) {
    std::string out;
    AppendFixed(out, value, decimals);
    return out;
}

void YNumbers::AppendDms(std::string& out, double degrees, const char* hemispheres, int decimals) {
    decimals = std::clamp(decimals, 0, kMaxDmsDecimals);
    long long scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    // Rounded once, in units of the last decimal, so that 59.9999" carries into the minutes.
    const long long units = std::llround(std::fabs(degrees) * 3600.0 * static_cast<double>(scale));
    const long long perMinute = 60 * scale;
    const long long perDegree = 60 * perMinute;
    const long long whole = units / perDegree;
    const long long minutes = (units % perDegree) / perMinute;
    const long long seconds = units % perMinute;
    char buffer[64];
    int n = std::snprintf(buffer, sizeof(buffer), "%lldd%02lld'%02lld", whole, minutes,
                          seconds / scale);
    if (decimals > 0)
        n += std::snprintf(buffer + n, sizeof(buffer) - static_cast<std::size_t>(n), ".%0*lld",
                           decimals, seconds % scale);
    out.append(buffer, static_cast<std::size_t>(n));
    out += '"';
    out += units == 0 || degrees >= 0.0 ? hemispheres[0] : hemispheres[1];
}

std::string YNumbers::Significant(double value, int digits) {
    if (value == 0.0)
        value = 0.0;
    const double magnitude = std::fabs(value);
    char buffer[512];
    // Plain decimals where they stay short, as Shortest does.
    const bool plain = magnitude == 0.0 || (magnitude >= 1e-3 && magnitude < 1e9);
    std::to_chars_result result{};
    if (plain) {
        const int integerDigits =
            magnitude >= 1.0 ? static_cast<int>(std::floor(std::log10(magnitude))) + 1 : 0;
        int decimals = std::max(0, digits - integerDigits);
        if (magnitude > 0.0 && magnitude < 1.0)
            decimals = digits - 1 - static_cast<int>(std::floor(std::log10(magnitude)));
        result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed,
                               decimals);
    } else {
        result = std::to_chars(buffer, buffer + sizeof(buffer), value,
                               std::chars_format::scientific, std::max(0, digits - 1));
    }
    return std::string(buffer, static_cast<std::size_t>(result.ptr - buffer));
}

std::string YNumbers::Shortest(double value) {
    if (value == 0.0)
        value = 0.0;
    // Plain decimals for the magnitudes people read; exponents only beyond them.
    const double magnitude = std::fabs(value);
    const bool plain = magnitude == 0.0 || (magnitude >= kPlainMin && magnitude < kPlainMax);
    char buffer[512];
    const auto result =
        std::to_chars(buffer, buffer + sizeof(buffer), value,
                      plain ? std::chars_format::fixed : std::chars_format::general);
    return std::string(buffer, static_cast<std::size_t>(result.ptr - buffer));
}

}  // namespace yrdcc
