#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace yrdcc {

// Numbers as a person types them and as scripts read them: C conventions whatever the
// process locale, no trailing garbage, finite values only.
class YNumbers {
public:
    // A finite decimal number ("45.5", "-1e3", "+7"), or nothing.
    static std::optional<double> ParseDouble(std::string_view text);
    // A decimal integer that fits an int, or nothing.
    static std::optional<int> ParseInt(std::string_view text);
    // True for text that reads as a number that is not finite ("inf", "-nan", "1e999").
    static bool IsNonFinite(std::string_view text);

    // As ParseDouble / ParseInt; a usage error "<what> '<text>' is not a number; <hint>"
    // otherwise.
    static double RequireDouble(std::string_view text, const std::string& what,
                                const std::string& hint);
    static int RequireInt(std::string_view text, const std::string& what, const std::string& hint);

    // value in fixed notation with `decimals` digits after the point; a zero prints without a
    // sign. Appended to `out`.
    static void AppendFixed(std::string& out, double value, int decimals);
    static std::string Fixed(double value, int decimals);
    // An angle in degrees as degrees, minutes and seconds with `decimals` digits after the
    // seconds' point and a hemisphere letter: 48d12'29.880"N. `hemispheres` holds the letters
    // for positive and negative values ("NS" or "EW").
    static void AppendDms(std::string& out, double degrees, const char* hemispheres, int decimals);
    // The largest number of decimals of seconds AppendDms writes.
    static constexpr int kMaxDmsDecimals = 9;

    // `value` rounded to `digits` significant digits, for figures read by eye.
    static std::string Significant(double value, int digits);
    // The shortest text that reads back as exactly `value`.
    static std::string Shortest(double value);

    // The largest number of decimals the output accepts.
    static constexpr int kMaxDecimals = 15;
};

}  // namespace yrdcc
