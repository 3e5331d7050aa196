// transform: points on the command line and in batches, failures, and the progress bar.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "CliTestSupport.h"

using namespace clitest;

namespace {

// A points file of about `bytes` bytes in zone 33.
std::string PointsFile(const ScratchFolder& folder, std::size_t bytes) {
    // A line such as "15.100000 52.5\n" has 15 bytes, and the loop stops at the first size that
    // reaches the request, so the file is at most 14 bytes too long. 64 KiB, for example, gives
    // 4370 lines or 65550 bytes. The modulo holds the fraction at six digits, which keeps the
    // longitude from 15.1 to below 16.
    std::string text;
    for (int i = 0; text.size() < bytes; ++i)
        text += "15." + std::to_string(100000 + i % 900000) + " 52.5\n";
    const std::string path = folder.Path() + "/points.txt";
    WriteFile(path, text);
    return path;
}

}  // namespace

TEST(TransformCommand, PointOnTheCommandLine) {
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    const Case cases[] = {
        // x is the longitude whatever the axis order of EPSG:4326.
        {{"EPSG:4326", "EPSG:32633", "15", "0"}, "500000.000\t0.000\n"},
        {{"EPSG:32633", "EPSG:4326", "500000", "0"}, "15.00000000\t0.00000000\n"},
        {{"EPSG:4326", "EPSG:32633", "15", "0", "120.5"}, "500000.000\t0.000 120.500\n"},
        {{"--precision", "1", "EPSG:4326", "EPSG:32633", "15", "-0.0000001"}, "500000.0\t0.0\n"},
        // -I goes from DST to SRC, as cs2cs does.
        {{"-I", "EPSG:4326", "EPSG:32633", "500000", "0"}, "15.00000000\t0.00000000\n"},
        {{"--inverse", "EPSG:32633", "EPSG:4326", "15", "0"}, "500000.000\t0.000\n"},
        // --latlon: geographic coordinates latitude first, projected ones as they are.
        {{"--latlon", "EPSG:4326", "EPSG:32633", "0", "15"}, "500000.000\t0.000\n"},
        {{"--latlon", "EPSG:32633", "EPSG:4326", "500000", "0"}, "0.00000000\t15.00000000\n"},
        {{"--dms", "EPSG:32633", "EPSG:4326", "601968.429", "5340362.983"},
         "16d22'21.000\"E\t48d12'29.880\"N\n"},
        {{"--dms", "--latlon", "--precision", "0", "EPSG:32633", "EPSG:4326", "601968.429",
          "5340362.983", "7"},
         "48d12'30\"N\t16d22'21\"E 7.000\n"},
        // A target with three axes gets all three, a missing height taken as 0.
        {{"EPSG:4326", "EPSG:4978", "2.3522", "48.8566"}, "4200914.796\t172559.776 4780081.342\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"transform"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ToolResult r = Yrdcc(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.out);
    }
}

TEST(TransformCommand, BatchKeepsOrderAndMarksFailures) {
    const std::string input =
        "15 52\n"
        "\n"
        "# comment\n"
        "15 52 100 station A\n"
        "not a point\n"
        "200 95\n"
        "16.5 48.25\n";
    const ToolResult r = Yrdcc({"transform", "EPSG:4326", "EPSG:32633"}, input);
    EXPECT_EQ(r.status, 1);  // after the whole input
    const std::vector<std::string> lines = Lines(r.out);
    // One output line for each input line, failed ones included, so that input and output can be
    // matched by position.
    ASSERT_EQ(lines.size(), 7u) << r.out;
    EXPECT_EQ(lines[0], "500000.000\t5761038.213");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "# comment");
    EXPECT_EQ(lines[3], "500000.000\t5761038.213 100.000 station A");
    EXPECT_EQ(lines[4], "*\t*");
    EXPECT_EQ(lines[5], "*\t*");
    EXPECT_EQ(lines[6].substr(0, 4), "6113");  // the last point is still transformed
    EXPECT_NE(r.err.find("line 5: 'not a point' is not a point"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("line 6: the point could not be transformed"), std::string::npos);
    EXPECT_NE(r.err.find("2 of 5 points failed"), std::string::npos) << r.err;
}

// Geocentric, 3D geographic and compound targets against cs2cs on the same points, with and
// without an input height; a failure marks all three.
TEST(TransformCommand, ThreeAxisTargetsAgreeWithCs2cs) {
    const std::string cs2cs = "/usr/bin/cs2cs";
    if (!Exists(cs2cs))
        GTEST_SKIP() << "cs2cs is not installed (Debian's proj-bin)";
    const struct {
        std::string source, target;
        std::string point;      // as yrdcc reads it, x first
        std::string peerPoint;  // as cs2cs reads it, in the EPSG axis order
        bool swapPeerOutput;    // cs2cs writes the target latitude first
    } cases[] = {
        {"EPSG:4326", "EPSG:4978", "-0.1276 51.5072", "51.5072 -0.1276 0", false},
        {"EPSG:4326", "EPSG:4978", "-0.1276 51.5072 35", "51.5072 -0.1276 35", false},
        {"EPSG:32633", "EPSG:4978", "500000 5761038", "500000 5761038 0", false},
        {"EPSG:4326", "EPSG:4979", "16.3725 48.2083", "48.2083 16.3725 0", true},
        {"EPSG:4326", "EPSG:7405", "-1.2577 51.752 72.5", "51.752 -1.2577 72.5", false},
        {"EPSG:4326", "EPSG:9705", "2.3522 48.8566", "48.8566 2.3522 0", true},
    };
    for (const auto& c : cases) {
        const ToolResult ours =
            Yrdcc({"transform", "--precision", "6", c.source, c.target}, c.point + "\n");
        ASSERT_EQ(ours.status, 0) << c.target << ": " << ours.err;
        ToolRun peer;
        peer.executable = cs2cs;
        peer.args = {"-f", "%.6f", c.source, c.target};
        peer.input = c.peerPoint + "\n";
        const ToolResult theirs = RunTool(peer);
        ASSERT_EQ(theirs.status, 0) << theirs.err;
        std::istringstream a(ours.out), b(theirs.out);
        double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
        ASSERT_TRUE(a >> x0 >> y0 >> z0) << c.target << ": " << ours.out;
        ASSERT_TRUE(b >> x1 >> y1 >> z1) << theirs.out;
        if (c.swapPeerOutput)
            std::swap(x1, y1);
        EXPECT_NEAR(x0, x1, 2e-6) << c.target << " " << c.point;
        EXPECT_NEAR(y0, y1, 2e-6) << c.target << " " << c.point;
        EXPECT_NEAR(z0, z1, 2e-6) << c.target << " " << c.point;
    }
    const ToolResult failed = Yrdcc({"transform", "EPSG:4326", "EPSG:4978"}, "200 95 x\n");
    EXPECT_EQ(failed.out, "*\t* * x\n");
    EXPECT_NE(Yrdcc({"transform", "--help"}).out.find("missing height is taken as 0"),
              std::string::npos);
}

// A line that is no point says why when the reason is plain: commas of delimited text, or a
// number that is not finite (on the command line as well).
TEST(TransformCommand, NotAPointSaysWhy) {
    const struct {
        std::string line;
        std::string message;
    } cases[] = {
        {"1,London,-0.1276,51.5072",
         "'1,London,-0.1276,51.5072' is not a point \"x y [z]\": the line holds commas; for "
         "delimited text with a header line naming its columns, give --csv"},
        {"inf 52", "'inf 52' is not a point \"x y [z]\": only finite numbers are read"},
        {"15 -nan", "'15 -nan' is not a point \"x y [z]\": only finite numbers are read"},
        {"15 1e999", "'15 1e999' is not a point \"x y [z]\": only finite numbers are read"},
        {"15 north", "'15 north' is not a point \"x y [z]\"\n"},
    };
    for (const auto& c : cases) {
        const ToolResult r = Yrdcc({"transform", "EPSG:4326", "EPSG:32633"}, c.line + "\n");
        EXPECT_EQ(r.status, 1) << c.line;
        EXPECT_EQ(r.out, "*\t*\n") << c.line;
        EXPECT_NE(r.err.find("line 1: " + c.message), std::string::npos) << r.err;
    }
    for (const char* value : {"nan", "-inf"}) {
        const ToolResult point = Yrdcc({"transform", "EPSG:4326", "EPSG:32633", "15", value});
        EXPECT_EQ(point.status, 1) << point.err;
        EXPECT_NE(point.err.find("y '" + std::string(value) +
                                 "' is not a finite number; only finite numbers are read"),
                  std::string::npos)
            << point.err;
    }
}

TEST(TransformCommand, RoundTripThroughAFile) {
    ScratchFolder folder;
    std::string text;
    // Longitudes run from 12 to 17.99 and latitudes from 40 to 59.999, a range the zone can carry
    // there and back. Six decimals hold these values exactly, so the text itself adds no error.
    for (int i = 0; i < 20000; ++i)  // more than one batch
        text +=
            std::to_string(12 + (i % 600) / 100.0) + " " + std::to_string(40 + i / 1000.0) + "\n";
    WriteFile(folder.Path() + "/geo.txt", text);
    const ToolResult forward =
        Yrdcc({"transform", "--input", folder.Path() + "/geo.txt", "EPSG:4326", "EPSG:32633"});
    ASSERT_EQ(forward.status, 0) << forward.err;
    // The first run's output is the second run's input as it stands, so the reader must accept the
    // tab that the writer puts between coordinates.
    const ToolResult back = Yrdcc({"transform", "EPSG:32633", "EPSG:4326"}, forward.out);
    ASSERT_EQ(back.status, 0) << back.err;
    const std::vector<std::string> in = Lines(text), out = Lines(back.out);
    ASSERT_EQ(out.size(), in.size());
    // A stride of 997 compares 21 of the 20000 points. It shares no factor with 600, the period of
    // the longitudes, so the samples differ in longitude as well as latitude.
    for (std::size_t i = 0; i < in.size(); i += 997) {
        std::istringstream a(in[i]), b(out[i]);
        double x0, y0, x1, y1;
        a >> x0 >> y0;
        b >> x1 >> y1;
        // The forward run prints millimetres, about 1e-8 degrees, and the way back prints eight
        // decimals. A tolerance of 1e-7 leaves room for both roundings and still catches a shift
        // of a few centimetres.
        EXPECT_NEAR(x0, x1, 1e-7) << i;
        EXPECT_NEAR(y0, y1, 1e-7) << i;
    }
}

TEST(TransformCommand, Errors) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    // Status 2 is expected for a command line that cannot be used, including an input file that
    // does not open, and 1 for arguments that are well formed but name a bad value, system or
    // point. Messages are matched in part, so wording around them may change.
    const Case cases[] = {
        {{"EPSG:4326"}, 2, "missing arguments"},
        {{"EPSG:4326", "EPSG:32633", "15"}, 2, "at least X and Y"},
        {{"EPSG:4326", "EPSG:32633", "15", "north"}, 1, "y 'north' is not a number"},
        {{"--dms", "EPSG:4326", "EPSG:32633"}, 2, "--dms applies to a geographic target"},
        {{"-X", "EPSG:4326", "EPSG:32633"}, 2, "unknown option -X"},
        {{"EPSG:4326", "EPSG:9999999"}, 1, "EPSG:9999999 is not a coordinate system"},
        {{"--input", "/nonexistent/points", "EPSG:4326", "EPSG:32633"},
         2,
         "cannot open the input file"},
        {{"--progress", "--no-progress", "EPSG:4326", "EPSG:32633"}, 2, "exclude each other"},
        {{"EPSG:4326", "EPSG:32633", "200", "95"}, 1, "could not be transformed"},
        {{"EPSG:4326", "EPSG:5773", "15", "45"}, 1, "is a vertical system (heights only)"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"transform"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ToolResult r = Yrdcc(args);
        EXPECT_EQ(r.status, c.status) << c.message << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST(TransformCommand, ProgressBarOnATerminal) {
    ScratchFolder folder;
    const std::string large = PointsFile(folder, 1200 * 1024);
    int status = -1;
    const std::string shown =
        RunWithTerminalStderr({"transform", "EPSG:4326", "EPSG:32633"}, large, status);
    // The helper reports a missing terminal through status, so this test has to come before any
    // check of status or text.
    if (status == kNoTerminal)
        GTEST_SKIP() << "no pseudo-terminal on this machine";
    EXPECT_EQ(status, 0) << shown;
    // The percentage is padded to three places, which keeps the bar at the same column from "  0%"
    // to "100%".
    EXPECT_NE(shown.find("\r  0% ["), std::string::npos) << shown.substr(0, 200);
    EXPECT_NE(shown.find("\r100% [########################################]"), std::string::npos);
    // Each redraw starts with a carriage return, so more than ten of them show a bar that moves,
    // not one drawn only at the start and the end.
    EXPECT_GT(Count(shown, "\r"), 10);

    // A small input, --no-progress, or standard error that is not a terminal: no bar.
    WriteFile(folder.Path() + "/small.txt", "15 52\n");
    EXPECT_EQ(RunWithTerminalStderr({"transform", "EPSG:4326", "EPSG:32633"},
                                    folder.Path() + "/small.txt", status),
              "");
    EXPECT_EQ(RunWithTerminalStderr({"transform", "--no-progress", "EPSG:4326", "EPSG:32633"},
                                    large, status),
              "");
    ToolRun toFile;
    toFile.args = {"transform", "EPSG:4326", "EPSG:32633"};
    toFile.inputFile = large;
    EXPECT_EQ(RunTool(toFile).err, "");
}

TEST(TransformCommand, ForcedProgressGoesToStandardError) {
    ScratchFolder folder;
    ToolRun run;
    run.args = {"transform", "--progress", "EPSG:4326", "EPSG:32633"};
    // 64 KiB is far below the size the terminal test uses, and standard error is captured here, so
    // the bar can only come from --progress.
    run.inputFile = PointsFile(folder, 64 * 1024);
    const ToolResult r = RunTool(run);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("100% ["), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find('%'), std::string::npos);  // the output holds points only
}

TEST(TransformCommand, LineEndsAndLineLengths) {
    // CR, LF and CRLF line ends, mixed; a CR at the very end.
    const ToolResult mixed =
        Yrdcc({"transform", "EPSG:4326", "EPSG:32633"}, "15 0\r15 0 a\r\n\r\n15 0\n15 0\r");
    EXPECT_EQ(mixed.status, 0) << mixed.err;
    // Five lines come out, each ended by a plain "\n" whatever ended it in the input. A CRLF taken
    // as two line ends would add empty lines to the one that is really there.
    EXPECT_EQ(mixed.out,
              "500000.000\t0.000\n500000.000\t0.000 a\n\n500000.000\t0.000\n500000.000\t0.000\n");

    // A line beyond 1 MiB ends the run with a data error that names it; the lines before it
    // are answered.
    const std::string longLine = "15 0 " + std::string(2 << 20, 'x') + "\n";
    const ToolResult tooLong =
        Yrdcc({"transform", "EPSG:4326", "EPSG:32633"}, "15 0\n" + longLine + "15 0\n");
    EXPECT_EQ(tooLong.status, 1);
    EXPECT_EQ(tooLong.out, "500000.000\t0.000\n");
    EXPECT_NE(tooLong.err.find("line 2 is longer than 1048576 bytes"), std::string::npos)
        << tooLong.err;
    // Just under the limit is one line with its text copied.
    const std::string text(1000000, 'y');
    const ToolResult longest = Yrdcc({"transform", "EPSG:4326", "EPSG:32633"}, "15 0 " + text);
    EXPECT_EQ(longest.status, 0);
    EXPECT_EQ(longest.out, "500000.000\t0.000 " + text + "\n");

    // Endless input without a line end stops at the limit instead of filling the memory.
    const ToolResult zeros =
        Yrdcc({"transform", "--input", "/dev/zero", "EPSG:4326", "EPSG:32633"});
    EXPECT_EQ(zeros.status, 1);
    EXPECT_NE(zeros.err.find("line 1 is longer than"), std::string::npos) << zeros.err;
    // Echoed input is printable.
    const ToolResult binary =
        Yrdcc({"transform", "EPSG:4326", "EPSG:32633"}, std::string("\x1b[2J\x01 x\n", 8));
    EXPECT_EQ(binary.status, 1);
    // The escape and the 0x01 byte must come back as visible text. Sent raw, the sequence would
    // clear the user's terminal.
    EXPECT_NE(binary.err.find("'\\x1b[2J\\x01 x' is not a point"), std::string::npos) << binary.err;
}

TEST(TransformCommand, AnswersArriveWhileTheInputIsOpen) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"transform", "EPSG:4326", "EPSG:32633"},
          std::vector<std::string>{"utm"}}) {
        ToolProcess tool(args);
        std::string line;
        tool.Write("15 52\n");
        // Nothing has closed the tool's input yet, so an answer at this point proves that it does
        // not wait for a full batch or the end of the input.
        ASSERT_TRUE(tool.ReadLine(line, 20)) << args[0] << ": no answer before the input closed";
        // Ten characters are enough for both: "33n 500000" holds the zone and the start of the
        // easting, "500000.000" the whole easting.
        EXPECT_EQ(line.substr(0, 10), args[0] == "utm" ? "33n 500000" : "500000.000");
        // Two lines in one write: the copied comment has to arrive first and the answer to the
        // point after it, in input order.
        tool.Write("# a comment\n16 52\n");
        ASSERT_TRUE(tool.ReadLine(line, 20));
        EXPECT_EQ(line, "# a comment");
        ASSERT_TRUE(tool.ReadLine(line, 20));
        EXPECT_EQ(tool.Finish(), 0);
    }
}

TEST(TransformCommand, WarningsOnATerminalKeepTheProgressBar) {
    ScratchFolder folder;
    std::string text;
    for (int i = 0; text.size() < 1200 * 1024; ++i)
        text += i == 40000 ? "not a point\n" : "15." + std::to_string(100000 + i) + " 52.5\n";
    WriteFile(folder.Path() + "/points.txt", text);
    int status = -1;
    const std::string shown = RunWithTerminalStderr({"transform", "EPSG:4326", "EPSG:32633"},
                                                    folder.Path() + "/points.txt", status);
    if (status == kNoTerminal)
        GTEST_SKIP() << "no pseudo-terminal on this machine";
    EXPECT_EQ(status, 1);
    // The bar's line is blanked, the message takes it, and the bar comes back below.
    const std::size_t message = shown.find("yrdcc transform: line 40001:");
    ASSERT_NE(message, std::string::npos) << shown.substr(0, 300);
    const std::string before = shown.substr(0, message);
    // The last blank of the erased bar followed by a carriage return: the message then starts at
    // column 0 with no remains of the bar behind it.
    EXPECT_EQ(before.substr(before.size() - 2), " \r") << before.substr(before.size() - 80);
    const std::size_t end = shown.find('\n', message);
    // After the message's line end the bar is drawn again. The blank following "\r" is the padding
    // of a percentage below 100.
    EXPECT_EQ(shown.substr(end, 3), "\n\r ") << shown.substr(end, 80);
    EXPECT_NE(shown.find("\r100% ["), std::string::npos);
}

namespace {

// Inputs whose answers depend on how lines fall into batches: failures with GDAL's reasons,
// lines that are no points, comments, long copied texts, every kind of line end.
std::string MixedInput(int lines) {
    // The first matching branch wins, so the order of the tests is part of the input's shape. A
    // station line ends in a lone "\r"; when a blank line follows, the two join into one CRLF.
    // That happens at i = 15657 and 15658, so 30000 rounds plus the final point make 30000 lines,
    // not 30001.
    std::string text;
    for (int i = 0; i < lines; ++i) {
        const std::string lon = "15." + std::to_string(100000 + i % 900000);
        if (i % 997 == 5)
            text += "200 95\n";  // fails in the driver
        else if (i % 1499 == 7)
            text += "not a point " + std::to_string(i) + "\n";
        else if (i % 211 == 3)
            text += "# comment " + std::to_string(i) + "\r\n";
        else if (i % 307 == 1)
            text += "\n";
        else if (i % 101 == 2)
            text += lon + "\t52.5 120.25 station " + std::to_string(i) + "\r";
        else
            text += lon + " 52.5\n";
    }
    return text + "16 48.25";  // no line end at the very end
}

// Points that fail in bunches, so that GDAL's reason depends on how many failures the
// transformation reported before: a few in the first batch, many in the second.
std::string BunchedFailures() {
    std::string text;
    for (int i = 0; i < 20000; ++i) {
        // Below 8192 the failing lines are 10, 1010 and so on to 8010, nine in all. From 8192 on
        // they are the odd ones from 8193 to 8231, twenty close together. Moving the boundary away
        // from the batch size would lose the contrast.
        const bool fails = (i < 8192 && i % 1000 == 10) || (i >= 8192 && i < 8192 + 40 && i % 2);
        text += fails ? "15 95\n" : "15 52\n";
    }
    return text;
}

// Batches that end at their limits of copied text and of lines rather than of points.
std::string LongTextsAndComments() {
    std::string text;
    const std::string tail(1500, 't');
    // Each line has 1507 bytes, so this part is about 6 MB with only 4000 points: the text fills a
    // batch long before the points do.
    for (int i = 0; i < 4000; ++i)
        text += "15 52 " + tail + "\n";
    // Eight failing points among 39992 comments. They give messages whose line numbers depend on
    // counting the comments right, and the failing status the caller expects.
    for (int i = 0; i < 40000; ++i)
        text += i % 5000 == 0 ? "200 95\n" : "# a comment line that is copied\n";
    return text;
}

// A "\r\n" whose "\r" is the last byte of the reader's first read from a file (256 KiB),
// between runs of plain "\n" lines.
std::string LineEndAcrossTheFirstRead() {
    constexpr std::size_t kFirstRead = 256 << 10;
    std::string text;
    // Stops after 43683 lines of six bytes, at 262098. The next line is padded with 39 letters to
    // end at 262143, which puts "\r" at the last offset of the first 262144 bytes and "\n" at the
    // start of the next read. With the 20000 lines below that makes the 63684 lines the caller
    // expects.
    while (text.size() + 6 < kFirstRead - 40)
        text += "15 52\n";
    text += "15 52 " + std::string(kFirstRead - 1 - text.size() - 6, 't') + "\r\n";
    for (int i = 0; i < 20000; ++i)
        text += i % 4000 == 7 ? "200 95\n" : "16 53\n";
    return text;
}

}  // namespace

// Every thread count answers byte for byte as one thread does: output, messages with their
// reasons and line numbers, exit status; from a file, from a pipe, and with both streams in
// one file.
TEST(TransformCommand, ThreadsAnswerAsOneThreadDoes) {
    ScratchFolder folder;
    // MixedInput ends without a line end, so the "\n" here closes its last point. The run stops at
    // the overlong line after 12001 answers, and the point behind it must not appear.
    const std::string tooLong =
        MixedInput(12000) + "\n15 0 " + std::string(2 << 20, 'x') + "\n15 0\n";
    const struct {
        const char* name;
        std::string input;
        std::vector<std::string> systems;
        int outputLines;
    } inputs[] = {
        {"mixed", MixedInput(30000), {"EPSG:4326", "EPSG:32633"}, 29990},
        {"bunched", BunchedFailures(), {"EPSG:4326", "EPSG:3857"}, 20000},
        {"long", LongTextsAndComments(), {"EPSG:4326", "EPSG:32633"}, 44000},
        {"too-long", tooLong, {"EPSG:4326", "EPSG:32633"}, 12001},
        {"small", "15 52\n# c\n200 95\n", {"EPSG:4326", "EPSG:32633"}, 3},
        {"crlf-across-reads", LineEndAcrossTheFirstRead(), {"EPSG:4326", "EPSG:32633"}, 63684},
    };
    const std::string yrdcc = BinFolder() + "yrdcc";
    for (const auto& input : inputs) {
        const std::string path = folder.Path() + "/" + input.name + ".txt";
        WriteFile(path, input.input);
        // Goes through a shell because the three forms differ only in redirection. In the pipe
        // form the shell returns the status of the last command, so the result is still that of
        // yrdcc and not of cat. The quotes keep paths with blanks in one piece.
        auto run = [&](const std::string& threads, const char* form) {
            const std::string command = "'" + yrdcc + "' transform --threads " + threads + " " +
                                        input.systems[0] + " " + input.systems[1];
            ToolRun tool;
            tool.executable = "/bin/sh";
            if (std::string(form) == "file")
                tool.args = {"-c", command + " < '" + path + "'"};
            else if (std::string(form) == "pipe")
                tool.args = {"-c", "cat '" + path + "' | " + command};
            else
                tool.args = {"-c", command + " < '" + path + "' 2>&1"};
            return RunTool(tool);
        };
        for (const char* form : {"file", "pipe", "joined"}) {
            // One thread is the reference, taken anew for each form, so the comparison needs no
            // stored expected output.
            const ToolResult one = run("1", form);
            EXPECT_NE(one.status, 0) << input.name;  // every input holds a failure
            // A lower bound, since the joined form also counts the messages as lines. It guards
            // against a comparison of two outputs that are equal because both are cut short.
            EXPECT_GE(Count(one.out, "\n"), input.outputLines) << input.name << " " << form;
            for (const char* threads : {"2", "3", "8"}) {
                const ToolResult many = run(threads, form);
                EXPECT_EQ(many.status, one.status) << input.name << " " << form << " " << threads;
                // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts on a
                // mismatch, and these run to megabytes. In the joined form this also checks where
                // the messages fall between the points.
                EXPECT_TRUE(many.out == one.out) << input.name << " " << form << " " << threads;
                EXPECT_EQ(many.err, one.err) << input.name << " " << form << " " << threads;
            }
        }
    }
}

TEST(TransformCommand, ThreadsKeepTheProgressBar) {
    ScratchFolder folder;
    std::string text;
    for (int i = 0; text.size() < 1200 * 1024; ++i)
        text += i % 9000 == 100 ? "not a point\n" : "15." + std::to_string(100000 + i) + " 52.5\n";
    WriteFile(folder.Path() + "/points.txt", text);
    int status = -1;
    const std::string one =
        RunWithTerminalStderr({"transform", "--threads", "1", "EPSG:4326", "EPSG:32633"},
                              folder.Path() + "/points.txt", status);
    if (status == kNoTerminal)
        GTEST_SKIP() << "no pseudo-terminal on this machine";
    EXPECT_EQ(status, 1);
    EXPECT_GT(Count(one, "\r"), 10);
    // The terminal must receive the same bytes with four threads. The redraws may therefore depend
    // only on the position in the input; a bar driven by elapsed time or by which thread finishes
    // first would break this.
    EXPECT_EQ(RunWithTerminalStderr({"transform", "--threads", "4", "EPSG:4326", "EPSG:32633"},
                                    folder.Path() + "/points.txt", status),
              one);
}

TEST(TransformCommand, ThreadCounts) {
    struct Case {
        std::string value;
        int status;
        std::string message;
    };
    // Both ends of the range are probed from outside with 0 and 65 and at the upper limit with 64.
    // A leading plus sign is accepted. Text that is no number gets a different message from a
    // number out of range.
    const Case cases[] = {
        {"0", 2, "--threads 0 is out of range; give 1 to 64"},
        {"65", 2, "--threads 65 is out of range; give 1 to 64"},
        {"-2", 2, "--threads -2 is out of range"},
        {"two", 2, "--threads 'two' is not a whole number; give 1 to 64 threads"},
        {"", 2, "--threads '' is not a whole number"},
        {"64", 0, ""},
        {"+3", 0, ""},
    };
    for (const Case& c : cases) {
        const ToolResult r =
            Yrdcc({"transform", "--threads", c.value, "EPSG:4326", "EPSG:32633"}, "15 0\n");
        EXPECT_EQ(r.status, c.status) << c.value << ": " << r.err;
        // The message column is used only for refused values. Accepted ones must give the normal
        // answer, even with far more threads than the single point needs.
        if (c.status == 0)
            EXPECT_EQ(r.out, "500000.000\t0.000\n");
        else
            EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    EXPECT_NE(Yrdcc({"transform", "--help"}).out.find("--threads N"), std::string::npos);
}
