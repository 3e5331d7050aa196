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
    // args is the whole command line after the tool's name, and out is matched exactly, including
    // the number of decimals and the final newline.
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    // The southern rows differ by the false northing: 7788518.692 - 10000000 = -2211481.308. MGRS
    // digits are cut, not rounded, so 4982950.4 ends in 82950. In "33twk0082" each half has two
    // digits and counts kilometres, giving 500000 and 4982000.
    const Case cases[] = {
        {{"utm", "15", "45"}, "33n 500000.000 4982950.400\n"},
        {{"utm", "--latlon", "45", "15"}, "33n 500000.000 4982950.400\n"},
        // Southern northings carry the 10000000 m false northing; --signed gives the driver's.
        {{"utm", "-3", "-20"}, "30s 500000.000 7788518.692\n"},
        {{"utm", "--signed", "-3", "-20"}, "30 500000.000 -2211481.308\n"},
        {{"utm", "--precision", "1", "15", "45"}, "33n 500000.0 4982950.4\n"},
        {{"mgrs", "15", "45"}, "33TWK0000082950\n"},
        {{"mgrs", "--latlon", "45", "15"}, "33TWK0000082950\n"},
        {{"mgrs", "--utm", "33n", "500000", "4982950.4"}, "33TWK0000082950\n"},
        // Lower case, and shorter digit groups naming the square's south-west corner.
        {{"mgrs", "--inverse", "--utm", "33twk0082"}, "33n 500000.000 4982000.000\n"},
        {{"mgrs", "--inverse", "--utm", "5QKB1234567890"}, "5n 212345.000 2167890.000\n"},
        {{"mgrs", "--inverse", "--utm", "56HLH3436850948"}, "56s 334368.000 6250948.000\n"},
        {{"mgrs", "--inverse", "--utm", "--signed", "56HLH3436850948"},
         "56 334368.000 -3749052.000\n"},
        // Far from the central meridian the exact projection answers.
        {{"utm", "--inverse", "33n", "1000", "9300000"}, "-20.64365749 82.32258991\n"},
        {{"mgrs", "--inverse", "35XLL"}, "15.62089312 80.88459394\n"},
        {{"lcc", "--spacing", "5", "--origin", "126,38", "--parallel", "45", "126", "38"},
         "43.0000 109.0000\n"},
        {{"lcc", "--latlon", "--spacing", "5", "--origin", "38,126", "--parallel", "45", "38",
          "126"},
         "43.0000 109.0000\n"},
    };
    for (const Case& c : cases) {
        const ToolResult r = Yrdcc(c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.out) << c.args[0] << " " << c.args.back();
        // A successful conversion must leave standard error empty, so a stray warning fails the
        // test as well.
        EXPECT_EQ(r.err, "");
    }
}

TEST(GeodesyCommands, UtmNotations) {
    // Sydney as everyone writes it, and the hemisphere in every form GeoConvert users type.
    const std::string sydney = "151.20930000 -33.86880000\n";
    // The type serves two tables: out is the exact output in the first and a fragment of the error
    // message in the second.
    struct Case {
        std::vector<std::string> position;
        std::string out;
    };
    // The signed row is the same point without the false northing: 6250948.345 - 10000000 =
    // -3749051.655. In the --dms rows 0.3725 degrees is 22.35 minutes, so 22'21.000", and the
    // trailing 0.00000001 degree is too small to show in three decimals of a second.
    const Case cases[] = {
        {{"56s", "334368.634", "6250948.345"}, sydney},
        {{"56S", "334368.634", "6250948.345"}, sydney},
        {{"56south", "334368.634", "6250948.345"}, sydney},
        {{"56", "s", "334368.634", "6250948.345"}, sydney},
        {{"56", "South", "334368.634", "6250948.345"}, sydney},
        {{"--signed", "56", "334368.634", "-3749051.655"}, sydney},
        {{"33n", "601968.429", "5340362.983"}, "16.37250001 48.20830000\n"},
        {{"33", "north", "601968.429", "5340362.983"}, "16.37250001 48.20830000\n"},
        {{"-I", "--latlon", "33n", "601968.429", "5340362.983"}, "48.20830000 16.37250001\n"},
        {{"--dms", "33n", "601968.429", "5340362.983"}, "16d22'21.000\"E 48d12'29.880\"N\n"},
        {{"--dms", "--precision", "1", "56s", "334368.634", "6250948.345"},
         "151d12'33.5\"E 33d52'07.7\"S\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"utm", "--inverse"};
        // The options of a row, such as --signed or --dms, follow --inverse and stand before the
        // position, so a row can switch the notation it is read in.
        args.insert(args.end(), c.position.begin(), c.position.end());
        const ToolResult r = Yrdcc(args);
        EXPECT_EQ(r.status, 0) << c.position[0] << ": " << r.err;
        EXPECT_EQ(r.out, c.out) << c.position[0];
    }
    // The forward direction gives back the very numbers the inverse rows above start from, which
    // ties the two tables' Sydney values together.
    EXPECT_EQ(Yrdcc({"utm", "151.2093", "-33.8688"}).out, "56s 334368.634 6250948.345\n");
    // mgrs --utm reads and writes the same notation.
    EXPECT_EQ(Yrdcc({"mgrs", "--utm", "56s", "334368.634", "6250948.345"}).out,
              Yrdcc({"mgrs", "151.2093", "-33.8688"}).out);
    // Both notations must name the same square as the geographic position does, so a false
    // northing applied twice or forgotten would show here.
    EXPECT_EQ(Yrdcc({"mgrs", "--utm", "--signed", "56", "334368.634", "-3749051.655"}).out,
              Yrdcc({"mgrs", "151.2093", "-33.8688"}).out);

    // No hemisphere, or a northing that cannot lie in the hemisphere given: a data error,
    // never a point in the other hemisphere.
    const Case refused[] = {
        {{"56", "334368.634", "6250948.345"}, "zone 56 needs its hemisphere"},
        {{"56x", "334368.634", "6250948.345"}, "has no hemisphere n or s"},
        {{"56n", "334368.634", "-3749051.655"}, "cannot be in the northern hemisphere"},
        {{"56s", "334368.634", "-3749051.655"}, "cannot be in the southern hemisphere"},
        {{"56s", "334368.634", "10000001"}, "cannot be in the southern hemisphere"},
        {{"33n", "500000", "9700000"}, "cannot be in the northern hemisphere"},
        {{"--signed", "56s", "334368.634", "6250948.345"}, "is not a whole number"},
    };
    // The refusals hinge on the range of the northing: 10000001 with "s" is one metre beyond the
    // equator's false northing, and a negative northing fits neither letter. With --signed the
    // zone is a bare number, so "56s" is rejected as a number rather than read as a hemisphere.
    for (const Case& c : refused) {
        std::vector<std::string> args = {"utm", "--inverse"};
        args.insert(args.end(), c.position.begin(), c.position.end());
        const ToolResult r = Yrdcc(args);
        EXPECT_EQ(r.status, 1) << c.out;
        // Nothing may reach standard output on a refusal, since a script reading it would take any
        // text there for a position.
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.out), std::string::npos) << r.err;
    }
}

TEST(GeodesyCommands, UnitsAndRoundTrips) {
    const std::string degrees = Yrdcc({"utm", "15.5", "45.5"}).out;
    // Packed angles put the minutes after the point: 15.3 is 15 degrees 30 minutes, which equals
    // 15.5 degrees. The radian values below are the same two angles, so all three calls must print
    // the same text.
    EXPECT_EQ(Yrdcc({"utm", "--unit", "dms", "15.3", "45.3"}).out, degrees);
    EXPECT_EQ(Yrdcc({"utm", "--unit", "rad", "0.27052603405912107", "0.7941248096574199"}).out,
              degrees);

    const std::vector<double> utm = Numbers(degrees);
    // Element 0 is the zone number, so the easting and northing are elements 1 and 2. to_string
    // writes six decimals, more than the three utm prints, and loses nothing.
    const std::vector<double> back = Numbers(
        Yrdcc({"utm", "--inverse", "33n", std::to_string(utm[1]), std::to_string(utm[2])}).out);
    ASSERT_EQ(back.size(), 2u);
    // A hundredth of a millionth of a degree is about a millimetre on the ground, the same size as
    // the last digit utm prints.
    EXPECT_NEAR(back[0], 15.5, 1e-8);
    EXPECT_NEAR(back[1], 45.5, 1e-8);

    // The first line is taken without its newline so it can be passed back as an argument; at()
    // throws if the command printed nothing.
    const std::string reference = Lines(Yrdcc({"mgrs", "-70.25", "-33.5"}).out).at(0);
    const std::vector<double> point = Numbers(Yrdcc({"mgrs", "--inverse", reference}).out);
    ASSERT_EQ(point.size(), 2u);
    // The reference names a square one metre wide and the inverse returns its south-west corner,
    // so the point may come back up to a metre off in each direction. A metre is about 0.00001
    // degree here.
    EXPECT_NEAR(point[0], -70.25, 2e-5);  // one metre
    EXPECT_NEAR(point[1], -33.5, 2e-5);

    // Both directions share these options, because a cell position only has meaning on the grid
    // that produced it. The cone constant is given explicitly instead of being derived from the
    // parallel.
    const std::vector<std::string> grid = {
        "lcc", "--spacing", "5", "--origin", "126,38", "--parallel", "45", "--cone", "0.7"};
    std::vector<std::string> forward = grid;
    forward.insert(forward.end(), {"--precision", "10", "131.5", "41.25"});
    const std::vector<double> cell = Numbers(Yrdcc(forward).out);
    ASSERT_EQ(cell.size(), 2u);
    std::vector<std::string> inverse = grid;
    // to_string cuts the ten decimals to six. A millionth of a 5 km cell is about 5 mm, or some
    // 0.00000005 degree, well inside the tolerance below.
    inverse.insert(inverse.end(), {"--inverse", std::to_string(cell[0]), std::to_string(cell[1])});
    const std::vector<double> geo = Numbers(Yrdcc(inverse).out);
    ASSERT_EQ(geo.size(), 2u);
    EXPECT_NEAR(geo[0], 131.5, 1e-6);
    EXPECT_NEAR(geo[1], 41.25, 1e-6);
}

TEST(GeodesyCommands, Distances) {
    // The printed text is kept rather than the number, so the calls below must agree with it to
    // the last digit.
    const std::string berlinParis = Yrdcc({"distance", "13.4", "52.5", "2.35", "48.85"}).out;
    EXPECT_NEAR(std::atof(berlinParis.c_str()), 879035, 1000);  // GeodSolve: 879.0 km
    EXPECT_EQ(Yrdcc({"distance", "--latlon", "52.5", "13.4", "48.85", "2.35"}).out, berlinParis);
    // The flattening may be written as a fraction. These are the WGS 84 values, and the equal text
    // shows that they match what the command uses without the option.
    EXPECT_EQ(Yrdcc({"distance", "--ellipsoid", "6378137,1/298.257223563", "13.4", "52.5", "2.35",
                     "48.85"})
                  .out,
              berlinParis);

    // Along a meridian, in either direction, a distance has no sign.
    const std::string north = Yrdcc({"distance", "10", "0", "10", "10"}).out;
    EXPECT_EQ(Yrdcc({"distance", "10", "10", "10", "0"}).out, north);
    EXPECT_GT(std::atof(north.c_str()), 1.1e6);

    // The chord is shorter than the arc; heights from the option or from the batch line.
    const std::string chord =
        Yrdcc({"distance", "--chord", "100", "2000", "13.4", "52.5", "2.35", "48.85"}).out;
    EXPECT_LT(std::atof(chord.c_str()), std::atof(berlinParis.c_str()));
    // With no points on the command line the command reads standard input, where the two heights
    // follow the points instead of preceding them. Both routes must print the same chord.
    EXPECT_EQ(Yrdcc({"distance"}, "13.4 52.5 2.35 48.85 100 2000\n").out, chord);
}

TEST(GeodesyCommands, TrailingTextIsCopied) {
    struct Case {
        std::vector<std::string> args;
        std::string input, out;
    };
    // The separator in front of the text is kept too, as the tab before "B 7" shows. The mgrs
    // inverse gives 44.99999640 rather than 45 because the reference dropped 0.4 m of northing,
    // about 0.0000036 degree. With heights 0 and 0 the answer is the chord, 1104452 m against
    // 1105855 m along the arc.
    const Case cases[] = {
        {{"utm"}, "15 45 station A\n", "33n 500000.000 4982950.400 station A\n"},
        {{"utm", "--inverse"}, "33 n 500000 4982950.4\tB 7\n", "15.00000000 45.00000000\tB 7\n"},
        {{"mgrs"}, "15 45 x\n", "33TWK0000082950 x\n"},
        {{"mgrs", "--inverse"}, "33TWK0000082950 y z\n", "15.00000000 44.99999640 y z\n"},
        {{"lcc", "--spacing", "5", "--origin", "126,38", "--parallel", "45"},
         "126 38 c\n",
         "43.0000 109.0000 c\n"},
        {{"distance", "--precision", "0"}, "10 0 10 10 meridian\n", "1105855 meridian\n"},
        // Two numbers after the points are heights; other words are text.
        {{"distance", "--precision", "0"}, "10 0 10 10 0 0 chord\n", "1104452 chord\n"},
        {{"distance", "--precision", "0"}, "10 0 10 10 0 km\n", "1105855 0 km\n"},
    };
    for (const Case& c : cases) {
        const ToolResult r = Yrdcc(c.args, c.input);
        EXPECT_EQ(r.status, 0) << c.input << r.err;
        EXPECT_EQ(r.out, c.out) << c.input;
    }
}

TEST(GeodesyCommands, NonFiniteResultsAreDataErrors) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The sign of the parallel decides which pole is the apex: with 45 it is the north pole and
    // latitude -90 has no finite image, with -45 it is the other way round. In the last case the
    // height alone is a valid double, but its square is not.
    const Case cases[] = {
        {{"lcc", "--spacing", "5", "--origin", "126,38", "--parallel", "45", "0", "-90"},
         "pole opposite the cone's apex"},
        {{"lcc", "--spacing", "5", "--origin", "126,-38", "--parallel", "-45", "0", "90"},
         "pole opposite the cone's apex"},
        {{"distance", "--chord", "1e308", "0", "0", "0", "1", "1"}, "not a finite number"},
    };
    for (const Case& c : cases) {
        const ToolResult r = Yrdcc(c.args);
        EXPECT_EQ(r.status, 1) << c.message << ": " << r.out;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // The apex itself has an image.
    EXPECT_EQ(Yrdcc({"lcc", "--spacing", "5", "--origin", "126,38", "--parallel", "45", "0", "90"})
                  .status,
              0);
}

// The batch has six lines and four of them carry data. One result line per input line keeps output
// and input aligned, so a failed line leaves "*" and the lines after it are still converted.
TEST(GeodesyCommands, BatchKeepsLinesAndMarksFailures) {
    const ToolResult r = Yrdcc({"utm"}, "15 45\n\n# a note\nabc 45\n-3 -20\n15 89\n");
    EXPECT_EQ(r.status, 1);
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "33n 500000.000 4982950.400");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "# a note");
    EXPECT_EQ(lines[3], "*");
    EXPECT_EQ(lines[4], "30s 500000.000 7788518.692");
    EXPECT_EQ(lines[5], "*");
    EXPECT_NE(r.err.find("line 4: longitude 'abc' is not a number"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("line 6: latitude 89"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("2 of 4 lines failed"), std::string::npos) << r.err;

    // The first line ends in CR LF and the second in LF alone; the output must still have one line
    // for each.
    const ToolResult mgrs = Yrdcc({"mgrs", "--inverse"}, "33TWK0000082950\r\n33TAK00\n");
    EXPECT_EQ(mgrs.status, 1);
    ASSERT_EQ(Lines(mgrs.out).size(), 2u);
    EXPECT_EQ(Lines(mgrs.out)[1], "*");
}

TEST(GeodesyCommands, InputErrorsNameTheValue) {
    struct Case {
        std::vector<std::string> args;
        // The two codes let a script tell a bad coordinate, where the next one may succeed, from a
        // command that would fail for any input.
        int status;  // 1 for a coordinate that cannot be converted, 2 for the command line
        std::string message;
    };
    // Several rows are slips people make: "15,5" has a decimal comma, packed 15.75 would mean 75
    // minutes, and 298.25 is the inverse flattening where the flattening itself belongs. The
    // --latlon row must blame the first number, which shows that the order is applied before the
    // range check.
    const Case cases[] = {
        {{"utm", "15", "85"}, 1, "latitude 85 is outside the UTM zones"},
        {{"utm", "15,5", "45"}, 1, "longitude '15,5' is not a number"},
        {{"utm", "--inverse", "61n", "500000", "0"}, 1, "zone 61 is not a UTM zone"},
        {{"utm", "--inverse", "33n", "1500000", "0"}, 1, "easting 1500000 lies outside"},
        {{"utm", "--unit", "dms", "15.75", "45"}, 1, "is not a packed D.MMSSsss angle"},
        {{"utm", "--unit", "grad", "15", "45"}, 2, "--unit grad is unknown"},
        {{"utm", "--dms", "15", "45"}, 2, "--dms applies to --inverse only"},
        {{"utm", "15"}, 2, "missing arguments"},
        {{"utm", "15", "45", "3"}, 2, "too many arguments"},
        {{"utm", "-I", "56s", "334368", "6250948", "x"}, 2, "too many arguments ('x'"},
        {{"mgrs", "15", "86"}, 1, "outside the MGRS latitude bands"},
        {{"mgrs", "--inverse", "33TAK00"}, 1, "column letter 'A', which zone 33 does not use"},
        {{"mgrs", "--inverse", "32XNN00"}, 1, "32X does not exist"},
        {{"mgrs", "--inverse", "33TWA00"}, 1, "row letter A does not meet the latitude band"},
        {{"mgrs", "--inverse", "33TWK123"}, 1, "even number of digits"},
        {{"mgrs", "--inverse", "61TWK"}, 1, "zones run from 1 to 60"},
        {{"mgrs", "--signed", "15", "45"}, 2, "--signed applies to --utm only"},
        {{"lcc", "--origin", "126,38", "--parallel", "45", "126", "38"}, 2, "missing --spacing"},
        {{"lcc", "--spacing", "5", "--origin", "38", "--parallel", "45"}, 2, "needs two values"},
        {{"distance", "0", "91", "0", "0"}, 1, "latitude 91 is outside -90...90"},
        {{"distance", "--latlon", "91", "0", "0", "0"}, 1, "latitude 91 is outside -90...90"},
        {{"distance", "--ellipsoid", "6378137,298.25", "0", "0", "1", "1"},
         2,
         "flattening 298.25 is out of range: it must lie in -1...0.99"},
        {{"distance", "--precision", "99", "0", "0", "1", "1"},
         2,
         "--precision 99 is out of range"},
        {{"distance", "--bogus", "0", "0", "1", "1"}, 2, "unknown option --bogus"},
    };
    for (const Case& c : cases) {
        const ToolResult r = Yrdcc(c.args);
        EXPECT_EQ(r.status, c.status) << c.message;
        EXPECT_EQ(r.out, "") << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;  // one line a person can act on
    }
}

TEST(GeodesyCommands, EchoedInputIsCutAndEscaped) {
    // A long reference, and one with a terminal escape sequence: the message quotes a short,
    // printable excerpt.
    const ToolResult longText = Yrdcc({"mgrs", "--inverse", "33TWK" + std::string(100000, '1')});
    EXPECT_EQ(longText.status, 1);
    // The reference is over 100000 characters long, so this bound can only hold if the excerpt is
    // cut; the next two checks require its start to be kept and the cut to be marked.
    EXPECT_LT(longText.err.size(), 400u) << longText.err.size();
    EXPECT_NE(longText.err.find("'33TWK111"), std::string::npos) << longText.err;
    EXPECT_NE(longText.err.find("...'"), std::string::npos) << longText.err;

    const ToolResult escape = Yrdcc({"utm"}, "\x1b]0;owned\x07 45\n");
    EXPECT_EQ(escape.status, 1);
    // The raw escape byte must be gone, or printing the message would let the input drive the
    // terminal. The check below expects the same byte spelled out as the four characters \x1b.
    EXPECT_EQ(escape.err.find('\x1b'), std::string::npos) << escape.err;
    EXPECT_NE(escape.err.find("'\\x1b]0;owned\\x07'"), std::string::npos) << escape.err;
    // The 8-bit control sequence introducer is escaped too; other UTF-8 stays as it is.
    const ToolResult csi = Yrdcc({"utm",
                                  "\xc2\x9b"
                                  "2J",
                                  "\xc3\xbc"});
    // Bytes C2 9B are the UTF-8 form of U+009B, a control character although the encoding is
    // valid, so checking for bytes below 20 hex would miss it. Bytes C3 BC in the next check are
    // an ordinary letter and must come through unchanged.
    EXPECT_NE(csi.err.find("'\\xc2\\x9b2J'"), std::string::npos) << csi.err;
    EXPECT_NE(Yrdcc({"utm", "Z\xc3\xbcrich", "4"}).err.find("'Z\xc3\xbcrich'"), std::string::npos);
}

TEST(GeodesyCommands, HelpAndUnknownSubcommand) {
    for (const char* command : {"utm", "mgrs", "lcc", "distance", "info", "transform", "pixel",
                                "warp", "list", "epsg", "catalogue", "save-pcs"}) {
        const ToolResult r = Yrdcc({command, "--help"});
        EXPECT_EQ(r.status, 0) << command;
        // The usage line must come first on standard output and name the subcommand asked for, so
        // help that falls back to a general text fails.
        EXPECT_EQ(r.out.rfind(std::string("usage: yrdcc ") + command, 0), 0u) << r.out;
    }
    const ToolResult unknown = Yrdcc({"convert"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("unknown subcommand 'convert'"), std::string::npos);
    // Calling the tool with no subcommand at all is a command-line error too, not a request for
    // help that succeeds.
    EXPECT_EQ(Yrdcc({}).status, 2);
}
