// lcc, distance and pixel at the edges of the driver's domains: right answers where the driver
// has one, and otherwise a refusal (status 1 for a coordinate, 2 for an option) whose message
// names the argument and its range, never a failure value printed as a result.

#include <gtest/gtest.h>

#include "CliTestSupport.h"

using namespace clitest;

namespace {

const std::vector<std::string> kKorea = {"lcc",    "--spacing",  "5", "--origin",
                                         "126,38", "--parallel", "45"};
const std::vector<std::string> kSouth = {"lcc",      "--spacing", "5",
                                         "--origin", "0,-52",     "--parallel",
                                         "-60",      "--cone",    "0.907472508108433"};

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

TEST(GeodesyRanges, AnswersAtTheEdges) {
    const struct {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        // A cone angle beyond a quarter turn, and a southern grid, both ways.
        {With(kKorea, {"-94", "60"}), "967.9100 1685.6602\n"},
        {With(kKorea, {"--inverse", "--precision", "5", "967.910012333", "1685.660227201"}),
         "-94.00000 60.00000\n"},
        {With(kSouth, {"--inverse", "--precision", "5", "64.505821966", "585.228484180"}),
         "1.00000 -32.00000\n"},
        // Beyond the flattenings of the Earth.
        {{"distance", "--ellipsoid", "6378137,0.1", "10", "-87.9", "10", "89.8"}, "18764375.577\n"},
        // One arc-second at the antimeridian, measured inward.
        {{"pixel", "EPSG:4326", "EPSG:3857", "20037508.342789", "1118889.974858", "1\"", "1\""},
         "30.4554 30.7244\n"},
    };
    for (const auto& c : cases) {
        const ToolResult r = Yrdcc(c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.out) << c.args.back();
    }
}

TEST(GeodesyRanges, RefusalsNameTheArgumentAndRange) {
    const struct {
        std::vector<std::string> args;
        int status;
        std::string message;
    } cases[] = {
        {With(kKorea, {"0", "-89.5"}), 1, "the grid takes latitudes -89...90"},
        {With(kSouth, {"0", "89.5"}), 1, "the grid takes latitudes -90...89"},
        // Behind the apex, in the wedge the unrolled cone leaves open.
        {With(kKorea, {"--inverse", "43", "1e9"}), 1, "lies outside the grid's image"},
        {With(kKorea, {"--cone", "1", "0", "0"}), 2, "--cone 1 is out of range 0.01...0.99"},
        {{"lcc", "--spacing", "5", "--origin", "0,0", "--parallel", "0.1", "0", "0"},
         2,
         "outside 0.01...0.99; give --cone"},
        {{"lcc", "--spacing", "0", "--origin", "0,0", "--parallel", "45", "0", "0"},
         2,
         "--spacing 0 is out of range: give km per cell, 1e-06...10000"},
        {{"lcc", "--spacing", "5", "--origin", "0,0", "--parallel", "89.5", "0", "0"},
         2,
         "--parallel 89.5 is out of range -89...89"},
        {{"distance", "--ellipsoid", "-6378137,0", "0", "0", "1", "1"},
         2,
         "semi-major axis -6378137 is out of range"},
        {{"distance", "--ellipsoid", "1e308,0", "0", "0", "180", "0"}, 2, "1e-100...1e+100"},
        {{"distance", "--ellipsoid", "6378137,0.995", "0", "0", "1", "1"},
         2,
         "flattening 0.995 is out of range: it must lie in -1...0.99"},
        // On a pole an arc-second of longitude has no length.
        {{"pixel", "EPSG:32633", "EPSG:4326", "15", "90", "30", "30"}, 1, "off the poles"},
        {{"pixel", "EPSG:4326", "EPSG:3857", "1e300", "0", "1\"", "1\""}, 1, "no pixel size"},
        {{"pixel", "EPSG:32633", "EPSG:4326", "15", "45", "1\"", "1\""},
         1,
         "SIZEX 1\" is in arc-seconds, but SRC's unit is linear"},
    };
    for (const auto& c : cases) {
        const ToolResult r = Yrdcc(c.args);
        EXPECT_EQ(r.status, c.status) << c.message << ": " << r.out;
        EXPECT_EQ(r.out, "") << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

}  // namespace
