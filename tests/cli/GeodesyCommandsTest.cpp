// utm, mgrs, lcc and distance: outputs, batches from standard input and input errors.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "CliTestSupport.h"

using namespace clitest;

namespace {

std::vector<double> Numbers(const std::string& line) {
    std::istringstream stream(line);
    std::vector<double> values;
    for (std::string word; stream >> word;)
        values.push_back(std::strtod(word.c_str(), nullptr));
    return values;
}

}  // namespace

TEST(GeodesyCommands, ConversionsOnTheCommandLine) {
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    const Case cases[] = {
        {{"utm", "15", "45"}, "33 500000.000 4982950.400\n"},
        // Southern northings are signed, without the false northing.
        {{"utm", "-3", "-20"}, "30 500000.000 -2211481.308\n"},
        {{"utm", "--inverse", "33", "500000", "4982950.4"}, "15.00000000 45.00000000\n"},
        {{"utm", "--precision", "1", "15", "45"}, "33 500000.0 4982950.4\n"},
        {{"mgrs", "15", "45"}, "33TWK0000082950\n"},
        // Lower case, and shorter digit groups naming the square's south-west corner.
        {{"mgrs", "--inverse", "--utm", "33twk0082"}, "33 500000.000 4982000.000\n"},
        {{"mgrs", "--inverse", "--utm", "5QKB1234567890"}, "5 212345.000 2167890.000\n"},
        {{"lcc", "--spacing", "5", "--origin", "38,126", "--parallel", "45", "126", "38"},
         "43.0000 109.0000\n"},
    };
    for (const Case& c : cases) {
        const ToolResult r = Yrdcc(c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.out) << c.args[0] << " " << c.args.back();
        EXPECT_EQ(r.err, "");
    }
}

TEST(GeodesyCommands, UnitsAndRoundTrips) {
    const std::string degrees = Yrdcc({"utm", "15.5", "45.5"}).out;
    EXPECT_EQ(Yrdcc({"utm", "--unit", "dms", "15.3", "45.3"}).out, degrees);
    EXPECT_EQ(Yrdcc({"utm", "--unit", "rad", "0.27052603405912107", "0.7941248096574199"}).out,
              degrees);

    const std::vector<double> utm = Numbers(degrees);
    const std::vector<double> back = Numbers(
        Yrdcc({"utm", "--inverse", "33", std::to_string(utm[1]), std::to_string(utm[2])}).out);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_NEAR(back[0], 15.5, 1e-8);
    EXPECT_NEAR(back[1], 45.5, 1e-8);

    const std::string reference = Lines(Yrdcc({"mgrs", "-70.25", "-33.5"}).out).at(0);
    const std::vector<double> point = Numbers(Yrdcc({"mgrs", "--inverse", reference}).out);
    ASSERT_EQ(point.size(), 2u);
    EXPECT_NEAR(point[0], -70.25, 2e-5);  // one metre
    EXPECT_NEAR(point[1], -33.5, 2e-5);

    const std::vector<std::string> grid = {"lcc", "--spacing", "5", "--origin", "38,126",
                                           "--parallel", "45", "--cone", "0.7"};
    std::vector<std::string> forward = grid;
    forward.insert(forward.end(), {"--precision", "10", "131.5", "41.25"});
    const std::vector<double> cell = Numbers(Yrdcc(forward).out);
    ASSERT_EQ(cell.size(), 2u);
    std::vector<std::string> inverse = grid;
    inverse.insert(inverse.end(),
                   {"--inverse", std::to_string(cell[0]), std::to_string(cell[1])});
    const std::vector<double> geo = Numbers(Yrdcc(inverse).out);
    ASSERT_EQ(geo.size(), 2u);
    EXPECT_NEAR(geo[0], 131.5, 1e-6);
    EXPECT_NEAR(geo[1], 41.25, 1e-6);
}

TEST(GeodesyCommands, Distances) {
    const double berlinParis = std::atof(Yrdcc({"distance", "52.5", "13.4", "48.85", "2.35"}).out.c_str());
    EXPECT_NEAR(berlinParis, 879035, 1000);  // GeodSolve: 879.0 km
    EXPECT_EQ(Yrdcc({"distance", "--ellipsoid", "6378137,1/298.257223563", "52.5", "13.4",
                     "48.85", "2.35"}).out,
              Yrdcc({"distance", "52.5", "13.4", "48.85", "2.35"}).out);

    // Along a meridian, in either direction, a distance has no sign.
    const std::string north = Yrdcc({"distance", "0", "10", "10", "10"}).out;
    EXPECT_EQ(Yrdcc({"distance", "10", "10", "0", "10"}).out, north);
    EXPECT_GT(std::atof(north.c_str()), 1.1e6);

    // The chord is shorter than the arc; heights from the option or from the batch line.
    const std::string chord =
        Yrdcc({"distance", "--chord", "100", "2000", "52.5", "13.4", "48.85", "2.35"}).out;
    EXPECT_LT(std::atof(chord.c_str()), berlinParis);
    EXPECT_EQ(Yrdcc({"distance"}, "52.5 13.4 48.85 2.35 100 2000\n").out, chord);
}

TEST(GeodesyCommands, BatchKeepsLinesAndMarksFailures) {
    const ToolResult r = Yrdcc({"utm"}, "15 45\n\n# a note\nabc 45\n-3 -20\n15 89\n");
    EXPECT_EQ(r.status, 1);
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "33 500000.000 4982950.400");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "# a note");
    EXPECT_EQ(lines[3], "*");
    EXPECT_EQ(lines[4], "30 500000.000 -2211481.308");
    EXPECT_EQ(lines[5], "*");
    EXPECT_NE(r.err.find("line 4: longitude 'abc' is not a number"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("line 6: latitude 89"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("2 of 4 lines failed"), std::string::npos) << r.err;

    const ToolResult mgrs = Yrdcc({"mgrs", "--inverse"}, "33TWK0000082950\r\n33TAK00\n");
    EXPECT_EQ(mgrs.status, 1);
    ASSERT_EQ(Lines(mgrs.out).size(), 2u);
    EXPECT_EQ(Lines(mgrs.out)[1], "*");
}

TEST(GeodesyCommands, InputErrorsNameTheValue) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"utm", "15", "85"}, "latitude 85 is outside the UTM zones"},
        {{"utm", "15,5", "45"}, "longitude '15,5' is not a number"},
        {{"utm", "--inverse", "61", "500000", "0"}, "zone 61 is not a UTM zone"},
        {{"utm", "--inverse", "33", "1500000", "0"}, "easting 1500000 lies outside"},
        {{"utm", "--unit", "dms", "15.75", "45"}, "is not a packed D.MMSSsss angle"},
        {{"utm", "--unit", "grad", "15", "45"}, "--unit grad is unknown"},
        {{"utm", "15"}, "expected LON LAT, got 1 value"},
        {{"utm", "15", "45", "3"}, "too many arguments"},
        {{"mgrs", "15", "86"}, "outside the MGRS latitude bands"},
        {{"mgrs", "--inverse", "33TAK00"}, "column letter 'A', which zone 33 does not use"},
        {{"mgrs", "--inverse", "32XNN00"}, "32X does not exist"},
        {{"mgrs", "--inverse", "33TWK123"}, "even number of digits"},
        {{"mgrs", "--inverse", "61TWK"}, "zones run from 1 to 60"},
        {{"lcc", "--origin", "38,126", "--parallel", "45", "126", "38"}, "missing --spacing"},
        {{"lcc", "--spacing", "5", "--origin", "38", "--parallel", "45"}, "needs two values"},
        {{"distance", "91", "0", "0", "0"}, "latitude 91 is outside -90...90"},
        {{"distance", "--ellipsoid", "6378137,298.25", "0", "0", "1", "1"},
         "flattening must lie in 0...1"},
        {{"distance", "--precision", "99", "0", "0", "1", "1"}, "--precision 99 is out of range"},
        {{"distance", "--bogus", "0", "0", "1", "1"}, "unknown option --bogus"},
    };
    for (const Case& c : cases) {
        const ToolResult r = Yrdcc(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_EQ(r.out, "") << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;  // one line a person can act on
    }
}

TEST(GeodesyCommands, HelpAndUnknownSubcommand) {
    for (const char* command : {"utm", "mgrs", "lcc", "distance", "info", "transform", "pixel",
                                "warp", "list", "epsg", "catalogue", "save-pcs"}) {
        const ToolResult r = Yrdcc({command, "--help"});
        EXPECT_EQ(r.status, 0) << command;
        EXPECT_EQ(r.out.rfind(std::string("usage: yrdcc ") + command, 0), 0u) << r.out;
    }
    const ToolResult unknown = Yrdcc({"convert"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("unknown subcommand 'convert'"), std::string::npos);
    EXPECT_EQ(Yrdcc({}).status, 2);
}
