// The fixed notation the tool writes answers in: exactly what std::to_chars writes (rounded to
// nearest, ties to even, from the double's exact value), except that a value rounding to zero
// has no sign.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "tools/yrdcc/commands/YNumbers.h"

using yrdcc::YNumbers;

namespace {

// Builds the expected text from std::to_chars and then applies the single difference, the dropped
// sign of a zero.
std::string Reference(double value, int decimals) {
    // The largest double has 309 digits before the point, so with sign and point about 200
    // characters are left for decimals.
    char buffer[512];
    const auto result =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, decimals);
    // to_chars writes no terminating null; result.ptr marks the end of the text.
    std::string text(buffer, result.ptr);
    // Only a text made of '-', '0' and '.' alone loses its sign: -4e-4 with three decimals is
    // "-0.000" and becomes "0.000", with four it is "-0.0004" and stays. "-inf" keeps its sign
    // because of its letters.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return text;
}

void ExpectAsReference(double value, int decimals) {
    EXPECT_EQ(YNumbers::Fixed(value, decimals), Reference(value, decimals))
        << "value " << value << " (" << std::hexfloat << value << std::defaultfloat << "), "
        << decimals << " decimals";
}

}  // namespace

TEST(FixedNotation, EdgeValuesAsToChars) {
    // 0.5, 1.5 and 2.5 are exact ties without decimals and give 0, 2 and 2; 0.125 with two
    // decimals gives 0.12. 0.0005 has no exact binary form, so its stored value decides the
    // rounding. From 2^52 on a double has no fraction, and 2^52 - 0.5 is the last value below that
    // has one.
    const double kEdges[] = {0.0,
                             -0.0,
                             0.5,
                             1.5,
                             2.5,
                             -2.5,
                             0.125,
                             0.375,
                             -0.0625,
                             1e-7,
                             -4e-4,
                             5e-4,
                             0.0005,
                             0.9995,
                             9.9995,
                             999999.9995,
                             500000.0625,
                             5761038.2125,
                             std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::min(),
                             std::ldexp(1.0, 52) - 0.5,
                             std::ldexp(1.0, 52),
                             std::ldexp(1.0, 53) + 2.0,
                             1e15,
                             1e16,
                             1e300,
                             -1e300,
                             std::numeric_limits<double>::max(),
                             18446744073709.551,
                             184467440737.09552,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    for (double value : kEdges)
        for (int decimals = 0; decimals <= YNumbers::kMaxDecimals; ++decimals)
            ExpectAsReference(value, decimals);
}

// Coordinates of every size, binary fractions that fall exactly half-way, and raw bit patterns.
TEST(FixedNotation, RandomValuesAsToChars) {
    // The seed is fixed, so a failing value turns up again on the next run.
    std::mt19937_64 random(20261222);
    std::uniform_real_distribution<double> coordinate(-2e7, 2e7);
    for (int i = 0; i < 200000; ++i) {
        double value = coordinate(random);
        // A whole number from -1000000 to 1000000 divided by a power of two up to 2^23. Such
        // values can be exact ties: 5 / 2^3 = 0.625 lies half-way at two decimals.
        if (i % 3 == 1)
            value = std::ldexp(static_cast<double>(random() % 2000001) - 1e6,
                               -static_cast<int>(random() % 24));
        else if (i % 3 == 2) {
            // Any 64 bits may come up, so this also reaches subnormals, infinities and NaNs.
            const std::uint64_t bits = random();
            std::memcpy(&value, &bits, sizeof value);
        }
        ExpectAsReference(value, static_cast<int>(random() % (YNumbers::kMaxDecimals + 1)));
        // Stops at the first mismatch, which would otherwise be followed by thousands of alike
        // reports.
        if (HasFailure())
            return;
    }
}
