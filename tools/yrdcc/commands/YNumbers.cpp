#include "tools/yrdcc/commands/YNumbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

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

// 10^n for every number of decimals the output accepts.
constexpr std::uint64_t kPowersOfTen[] = {1ULL,
                                          10ULL,
                                          100ULL,
                                          1000ULL,
                                          10000ULL,
                                          100000ULL,
                                          1000000ULL,
                                          10000000ULL,
                                          100000000ULL,
                                          1000000000ULL,
                                          10000000000ULL,
                                          100000000000ULL,
                                          1000000000000ULL,
                                          10000000000000ULL,
                                          100000000000000ULL,
                                          1000000000000000ULL};
static_assert(sizeof(kPowersOfTen) / sizeof(kPowersOfTen[0]) == YNumbers::kMaxDecimals + 1);

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// `magnitude` (finite, not negative) times 10^decimals, rounded to the nearest integer with
// ties to even, as std::to_chars rounds the fixed notation. Exact: the double is m * 2^-s, so
// the product is (m * 10^decimals) / 2^s, a 128-bit integer divided by a power of two. False
// where the answer does not fit 64 bits or the magnitude is 2^52 or more.
bool ScaledToNearest(double magnitude, int decimals, std::uint64_t& scaled) {
    constexpr int kMantissaBits = 52;
    constexpr int kExponentBias = 1075;    // 1023, and the mantissa read as an integer
    constexpr int kShiftGivingZero = 104;  // m * 10^15 < 2^103: half of 2^104 exceeds it
    std::uint64_t bits = 0;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int biased = static_cast<int>(bits >> kMantissaBits);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << kMantissaBits) - 1);
    int shift = 1074;  // subnormal numbers
    if (biased != 0) {
        mantissa |= std::uint64_t{1} << kMantissaBits;
        shift = kExponentBias - biased;
    }
    if (shift <= 0)
        return false;
    if (shift >= kShiftGivingZero) {
        scaled = 0;
        return true;
    }
    using Wide = unsigned __int128;
    const Wide product = static_cast<Wide>(mantissa) * kPowersOfTen[decimals];
    Wide quotient = product >> shift;
    const Wide remainder = product - (quotient << shift);
    const Wide half = Wide{1} << (shift - 1);
    if (remainder > half || (remainder == half && (quotient & 1) != 0))
        ++quotient;
    if ((quotient >> 64) != 0)
        return false;
    scaled = static_cast<std::uint64_t>(quotient);
    return true;
}

// Writes `value` in decimal so that it ends at `end`, with at least `digits` digits (zeros in
// front); returns where it begins.
char* WriteDecimal(std::uint64_t value, char* end, int digits) {
    char* p = end;
    while (value >= 100) {
        p -= 2;
        std::memcpy(p, kDigitPairs + value % 100 * 2, 2);
        value /= 100;
    }
    if (value >= 10) {
        p -= 2;
        std::memcpy(p, kDigitPairs + value * 2, 2);
    } else if (value > 0 || p == end) {
        *--p = static_cast<char>('0' + value);
    }
    while (end - p < digits)
        *--p = '0';
    return p;
}

// The fixed notation of ordinary values without std::to_chars, which takes about 100 ns a
// number; false where it cannot tell the answer (to_chars then writes it).
bool AppendFixedQuickly(std::string& out, double value, int decimals) {
    std::uint64_t scaled = 0;
    if (!std::isfinite(value) || decimals < 0 || decimals > YNumbers::kMaxDecimals ||
        !ScaledToNearest(std::fabs(value), decimals, scaled))
        return false;
    char buffer[48];
    char* const end = buffer + sizeof(buffer);
    char* first = end;
    const std::uint64_t unit = kPowersOfTen[decimals];
    if (decimals > 0) {
        first = WriteDecimal(scaled % unit, end, decimals);
        *--first = '.';
    }
    first = WriteDecimal(scaled / unit, first, 1);
    // A value that rounds to zero prints without a sign.
    if (std::signbit(value) && scaled != 0)
        *--first = '-';
    out.append(first, static_cast<std::size_t>(end - first));
    return true;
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

bool YNumbers::IsNonFinite(std::string_view text) {
    text = WithoutPlus(text);
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (result.ptr != end || text.empty())
        return false;
    if (result.ec == std::errc::result_out_of_range) {
        // Too large, not too small: an exponent that is not negative.
        const std::size_t exponent = text.find_first_of("eE");
        return exponent == std::string_view::npos || exponent + 1 >= text.size() ||
               text[exponent + 1] != '-';
    }
    return result.ec == std::errc() && !std::isfinite(value);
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
    if (AppendFixedQuickly(out, value, decimals))
        return;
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
