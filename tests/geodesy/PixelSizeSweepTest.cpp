// Pixel sizes between angular and linear units over the whole range of locations, against
// their oracle (PixelSizeOracle.h): every answer is right to the declared accuracy, every
// location without arc-second lengths gives the failure value (both sizes 0), and nothing
// else does.

#include <gtest/gtest.h>

#include <cpl_error.h>

#include <limits>
#include <random>
#include <vector>

#include "tests/geodesy/PixelSizeOracle.h"

namespace {

using namespace pixeloracle;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(PixelSizeSweep, RightOrRefusedAtEveryLocation) {
    CPLPushErrorHandler(CPLQuietErrorHandler);
    const Systems systems;
    ASSERT_TRUE(systems.Complete());
    std::mt19937_64 random(20270106);
    const auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    const auto pick = [&](const std::vector<double>& v) {
        return v[std::uniform_int_distribution<std::size_t>(0, v.size() - 1)(random)];
    };
    for (int i = 0; i < 3000; ++i) {
        const System& source = systems[random()];
        const System& target = systems[random()];
        if ((source.srs->IsGeographic() != 0) == (target.srs->IsGeographic() != 0))
            continue;  // no location involved
        // Locations over the target's whole extent, at and near its poles and antimeridian.
        double x, y;
        if (target.srs->IsGeographic()) {
            y = random() % 8
                    ? uniform(-90, 90)
                    : pick({90, -90, 90 - kSecond / 2, -90 + 1e-9, 89.9999999, 90.01, kNaN, 1e308});
            x = random() % 8 ? uniform(-540, 540)
                             : pick({180, -180, 180 - kSecond / 3, 540, 541, kInf});
        } else {
            const double reach = pick({1e3, 1e5, 1e6, 5e6, 2.1e7, 1e9});
            x = random() % 10 ? uniform(-reach, reach) : pick({0, 20037508.342789, kNaN, 1e300});
            y = random() % 10 ? uniform(-reach, reach) : pick({0, 1e-9, -kInf});
        }
        const double inX = source.srs->IsGeographic() ? uniform(1e-6, 1) : uniform(0.01, 1e4);
        // North-up images have negative heights; sizes that are no numbers are refused.
        const double inY = random() % 50 ? -inX * uniform(0.5, 2) : kNaN;
        ASSERT_EQ("", CheckPixelSize(source, target, y, x, inX, inY));
    }
    CPLPopErrorHandler();
}

}  // namespace
