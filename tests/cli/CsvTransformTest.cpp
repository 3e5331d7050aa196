// transform --csv: delimited files with a header, against ogr2ogr and cs2cs on the same files,
// and the rows that cannot be read.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "CliTestSupport.h"

using namespace clitest;

namespace {

using Records = std::vector<std::vector<std::string>>;

// The records of delimited text (RFC 4180), each field unquoted.
Records ParseDelimited(const std::string& text, char delimiter = ',') {
    // A state machine over single characters: `field` collects the current field, `record` the
    // finished fields of the current row, and `quoted` tells whether delimiters and line ends are
    // plain text. A blank line becomes a record with one empty field.
    Records records;
    std::vector<std::string> record;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // The doubled quote has to be tested before the single one, or the first of the pair
            // would end the field. The second is stored and skipped, so "a ""quoted"" name" is
            // read as: a "quoted" name.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field += text[++i];
            else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"') {
            // The quote only switches the mode and is not stored, so "Paris, FR" gives one field
            // with its comma.
            quoted = true;
        } else if (c == delimiter) {
            record.push_back(field);
            field.clear();
        } else if (c == '\n' || c == '\r') {
            // Takes CR and LF as one line end; otherwise every CRLF would add a record holding one
            // empty field.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            record.push_back(field);
            records.push_back(record);
            record.clear();
            field.clear();
        } else {
            field += c;
        }
    }
    // Keeps a last row that has no line end. After a final line end both are empty, so no extra
    // record appears and the record counts compared in the tests stay right.
    if (!field.empty() || !record.empty()) {
        record.push_back(field);
        records.push_back(record);
    }
    return records;
}

// The program on the PATH, or "" when it is not installed.
std::string Installed(const std::string& name) {
    const char* path = std::getenv("PATH");
    // Folders are tried in the order of PATH, as a shell would, and /usr/bin alone stands in when
    // the variable is not set.
    std::istringstream folders(path != nullptr ? path : "/usr/bin");
    std::string folder;
    while (std::getline(folders, folder, ':'))
        if (access((folder + "/" + name).c_str(), X_OK) == 0)
            return folder + "/" + name;
    return "";
}

// The whole text has to be a number: "15x" leaves `end` on the x, and an empty text leaves it at
// the start. The check is an EXPECT, so the value is still returned and the caller's comparison
// goes on.
double Number(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    EXPECT_TRUE(end != text.c_str() && *end == '\0') << "'" << text << "' is no number";
    return value;
}

// A literal with NUL bytes, whole.
template <std::size_t N>
std::string Bytes(const char (&text)[N]) {
    // The array's length includes the closing NUL, which N - 1 drops: "a\0b" has N = 4 and gives 3
    // bytes. Building the string from the pointer alone would stop at the first NUL.
    return std::string(text, N - 1);
}

// Adds only the word "transform". The caller's options must carry --csv or --delimiter themselves,
// and SRC and DST after them.
ToolResult Csv(const std::vector<std::string>& options, const std::string& input) {
    std::vector<std::string> args = {"transform"};
    args.insert(args.end(), options.begin(), options.end());
    return Yrdcc(args, input);
}

}  // namespace

// The same file through ogr2ogr (-lco GEOMETRY=AS_XY, which writes X and Y first): the other
// columns must come out as ogr2ogr reads them, the coordinates in their places (or appended)
// as ogr2ogr computes them.
TEST(CsvTransform, AgreesWithOgr2ogr) {
    const std::string ogr2ogr = Installed("ogr2ogr");
    if (ogr2ogr.empty())
        GTEST_SKIP() << "ogr2ogr is not installed (Debian's gdal-bin)";
    // Holds what makes delimited text hard to split: a delimiter, doubled quotes and a line end
    // inside quoted fields. The last name spans two lines, so the text has six lines but five
    // records.
    const std::string places =
        "id,name,lon,lat\n"
        "1,London,-0.1276,51.5072\n"
        "2,\"Paris, FR\",2.3522,48.8566\n"
        "3,\"a \"\"quoted\"\" name\",16.3725,48.2083\n"
        "4,\"two\nlines\",13.405,52.52\n";
    const struct {
        const char* name;
        std::string csv;
        std::vector<std::string> options;      // yrdcc's, before SRC DST
        std::vector<std::string> openOptions;  // ogr2ogr's -oo
        std::string source, target;
        // Counted from 0, while --x-col and --y-col count from 1: the semicolon case has x = 2 and
        // y = 1 for "--x-col 3" and "--y-col 2".
        std::size_t x, y;  // the coordinates' columns in the input
        // In the target's units. 6e-4 m leaves room for the rounding to three decimals, which is
        // at most 0.0005, and little more; the case with a geographic target uses 6e-9 degrees.
        double tolerance;
    } cases[] = {
        {"usual names",
         places,
         {"--csv"},
         {"X_POSSIBLE_NAMES=lon", "Y_POSSIBLE_NAMES=lat"},
         "EPSG:4326",
         "EPSG:32631",
         2,
         3,
         6e-4},
        {"names in any case, to geographic",
         "Code,EASTING,Northing,note\n"
         "a,500000,5761038.213,centre\n"
         "b,601968.429,5340362.983,\n"
         "c,391779.259,5820072.159,\"x,y\"\n",
         {"--csv"},
         {"X_POSSIBLE_NAMES=EASTING", "Y_POSSIBLE_NAMES=Northing"},
         "EPSG:32633",
         "EPSG:4326",
         1,
         2,
         6e-9},
        {"semicolons, columns by number, latitude first",
         "name;lat;lon\nVienna;48.2083;16.3725\n\"Graz; Styria\";47.0707;15.4395\n",
         {"--delimiter", ";", "--x-col", "3", "--y-col", "2"},
         {"SEPARATOR=SEMICOLON", "X_POSSIBLE_NAMES=lon", "Y_POSSIBLE_NAMES=lat"},
         "EPSG:4326",
         "EPSG:32633",
         2,
         1,
         6e-4},
        {"appended columns",
         places,
         {"--csv", "--add-columns"},
         {"X_POSSIBLE_NAMES=lon", "Y_POSSIBLE_NAMES=lat"},
         "EPSG:4326",
         "EPSG:3857",
         2,
         3,
         6e-4},
    };
    ScratchFolder folder;
    for (const auto& c : cases) {
        const std::string path = folder.Path() + "/in.csv";
        WriteFile(path, c.csv);
        std::vector<std::string> options = c.options;
        options.insert(options.end(), {"--input", path, c.source, c.target});
        const ToolResult ours = Csv(options, "");
        ASSERT_EQ(ours.status, 0) << c.name << ": " << ours.err;

        // Decides three things below: whether ogr2ogr keeps the source coordinates among its
        // columns, where the coordinates are expected, and which header is.
        const bool added =
            std::find(c.options.begin(), c.options.end(), "--add-columns") != c.options.end();
        ToolRun peer;
        peer.executable = ogr2ogr;
        // /vsistdout/ makes ogr2ogr write to standard output. KEEP_GEOM_COLUMNS=NO drops the
        // source's coordinate columns, so a row is X, Y and the remaining columns; with YES the
        // original coordinates stay among them, as --add-columns leaves them.
        peer.args = {"-f",          "CSV",
                     "/vsistdout/", path,
                     "-s_srs",      c.source,
                     "-t_srs",      c.target,
                     "-lco",        "GEOMETRY=AS_XY",
                     "-oo",         added ? "KEEP_GEOM_COLUMNS=YES" : "KEEP_GEOM_COLUMNS=NO"};
        for (const std::string& option : c.openOptions)
            peer.args.insert(peer.args.end(), {"-oo", option});
        const ToolResult theirs = RunTool(peer);
        ASSERT_EQ(theirs.status, 0) << c.name << ": " << theirs.err;

        // Only the semicolon case starts with --delimiter. That delimiter holds for the input and
        // for yrdcc's output, while ogr2ogr writes commas whatever it read, so `want` is parsed
        // with the default.
        const char delimiter = c.options[0] == "--delimiter" ? ';' : ',';
        const Records in = ParseDelimited(c.csv, delimiter);
        const Records got = ParseDelimited(ours.out, delimiter);
        const Records want = ParseDelimited(theirs.out);
        // Equal record counts are asserted first, since the loop uses one row index for all three
        // tables.
        ASSERT_EQ(got.size(), in.size()) << c.name << ":\n" << ours.out;
        ASSERT_EQ(want.size(), in.size()) << c.name << ":\n" << theirs.out;
        for (std::size_t row = 1; row < in.size(); ++row) {
            // ogr2ogr's row as this tool writes it: X and Y in their columns, or appended.
            std::vector<std::string> expected(want[row].begin() + 2, want[row].end());
            std::vector<std::size_t> numeric;
            if (added) {
                // X and Y go behind the input's columns: with the four columns of `places` they
                // land at 4 and 5.
                expected.insert(expected.end(), {want[row][0], want[row][1]});
                numeric = {in[0].size(), in[0].size() + 1};
            } else {
                // The smaller index is inserted first, because each index is a place in the
                // finished row. For x = 2 and y = 1 the Vienna row starts as one field; Y goes in
                // at 1, then X at 2. The other way round, position 2 would lie past the end of the
                // vector.
                const bool xFirst = c.x < c.y;
                expected.insert(expected.begin() + static_cast<long>(std::min(c.x, c.y)),
                                want[row][xFirst ? 0 : 1]);
                expected.insert(expected.begin() + static_cast<long>(std::max(c.x, c.y)),
                                want[row][xFirst ? 1 : 0]);
                numeric = {c.x, c.y};
            }
            ASSERT_EQ(got[row].size(), expected.size()) << c.name << " row " << row;
            for (std::size_t column = 0; column < expected.size(); ++column) {
                // Coordinates are compared as numbers within the tolerance, the other columns as
                // exact text.
                if (std::find(numeric.begin(), numeric.end(), column) != numeric.end())
                    EXPECT_NEAR(Number(got[row][column]), Number(expected[column]), c.tolerance)
                        << c.name << " row " << row << " column " << column;
                else
                    EXPECT_EQ(got[row][column], expected[column])
                        << c.name << " row " << row << " column " << column;
            }
        }
        // The header is the input's, with the target's axes for appended columns.
        std::vector<std::string> header = in[0];
        if (added)
            header.insert(header.end(), {"Easting", "Northing"});
        EXPECT_EQ(got[0], header) << c.name;
    }
}

// A target with three axes gets all three: the third in the height column where there is one,
// else appended under the axis' name; a missing height is 0, as cs2cs takes it.
TEST(CsvTransform, ThirdAxisAgreesWithCs2cs) {
    const std::string cs2cs = Installed("cs2cs");
    if (cs2cs.empty())
        GTEST_SKIP() << "cs2cs is not installed (Debian's proj-bin)";
    const struct {
        std::string csv;
        std::vector<std::string> options;
        std::string target;
        std::string header;   // the header written
        // Counted from 0 in yrdcc's output. Without --add-columns x and y stay at 1 and 2, and z
        // is 3 whether it is appended or replaces the height; with it, the three answers follow
        // the four input columns, at 4, 5 and 6.
        std::size_t x, y, z;  // the answers' columns
        // Tells whether the input has a column 3 at all; it must be tested before that field is
        // read.
        bool hasHeight;
    } cases[] = {
        {"name,lon,lat\nLondon,-0.1276,51.5072\nParis,2.3522,48.8566\n",
         {"--csv"},
         "EPSG:4978",
         "name,lon,lat,Geocentric Z",
         1,
         2,
         3,
         false},
        {"name,lon,lat,height\nLondon,-0.1276,51.5072,35\nParis,2.3522,48.8566,\n",
         {"--csv", "--add-columns"},
         "EPSG:4978",
         "name,lon,lat,height,Geocentric X,Geocentric Y,Geocentric Z",
         4,
         5,
         6,
         true},
        {"name,lon,lat,z\nLondon,-0.1276,51.5072,35\nOxford,-1.2577,51.752,72.5\n",
         {"--csv"},
         "EPSG:7405",
         "name,lon,lat,z",
         1,
         2,
         3,
         true},
    };
    for (const auto& c : cases) {
        std::vector<std::string> options = c.options;
        options.insert(options.end(), {"EPSG:4326", c.target});
        const ToolResult ours = Csv(options, c.csv);
        ASSERT_EQ(ours.status, 0) << c.target << ": " << ours.err;
        const Records in = ParseDelimited(c.csv), got = ParseDelimited(ours.out);
        ASSERT_EQ(got.size(), in.size()) << ours.out;
        // Checks the header as written, before any unquoting.
        EXPECT_EQ(Lines(ours.out)[0], c.header);

        // cs2cs takes EPSG:4326 latitude first.
        std::string points;
        // The inputs all have longitude in column 1 and latitude in column 2, and the height, if
        // any, in column 3. The Paris row with its empty height becomes "48.8566 2.3522 0".
        for (std::size_t row = 1; row < in.size(); ++row)
            points += in[row][2] + " " + in[row][1] + " " +
                      (c.hasHeight && !in[row][3].empty() ? in[row][3] : "0") + "\n";
        ToolRun peer;
        peer.executable = cs2cs;
        // Six decimals keep the peer's own rounding far below the 6e-4 allowed.
        peer.args = {"-f", "%.6f", "EPSG:4326", c.target};
        peer.input = points;
        const ToolResult theirs = RunTool(peer);
        ASSERT_EQ(theirs.status, 0) << theirs.err;
        const std::vector<std::string> answers = Lines(theirs.out);
        // cs2cs was given no header, so its answer for a row stands one place earlier, at row - 1.
        ASSERT_EQ(answers.size(), in.size() - 1);
        for (std::size_t row = 1; row < in.size(); ++row) {
            // The answer's columns are parted by white space, which the stream skips; the first
            // three numbers are the target's axes in order.
            std::istringstream line(answers[row - 1]);
            double x = 0, y = 0, z = 0;
            line >> x >> y >> z;
            EXPECT_NEAR(Number(got[row][c.x]), x, 6e-4) << c.target << " row " << row;
            EXPECT_NEAR(Number(got[row][c.y]), y, 6e-4) << c.target << " row " << row;
            EXPECT_NEAR(Number(got[row][c.z]), z, 6e-4) << c.target << " row " << row;
        }
    }
}

// Rows that cannot be read or transformed keep every other column and get empty coordinates;
// input that cannot be read on stops with the rows before it answered. Every message names
// the row and, where it can, the column.
TEST(CsvTransform, BadInput) {
    const std::string header = "id,name,lon,lat\n";
    const std::string bom = "\xEF\xBB\xBF";
    // 1048576 bytes, as long as the longest line accepted. With "2," before it and ",15,0" after
    // it the line has 1048583 bytes and is refused.
    const std::string big(1 << 20, 'w');
    // Two kinds of failure are told apart. A bad row gives status 1, but the rows after it are
    // still answered, as row 3,c of the ragged rows shows. An unclosed quote or a line that is too
    // long ends the output at the row before it. Row numbers count the header as row 1, so the
    // first data row is reported as row 2.
    const struct {
        const char* name;
        std::string input;
        std::vector<std::string> options;
        int status;
        // All of standard output, compared byte for byte. Line ends come out as \n even where the
        // input had CRLF, also inside a quoted field, and a field that was quoted keeps its
        // quotes.
        std::string out;
        std::string err;  // a part of the messages
    } cases[] = {
        {"ragged rows",
         header + "1,a,15\n2,b,15,0,extra\n3,c,15,0\n",
         {},
         1,
         header + "1,a,\n2,b,,,extra\n3,c,500000.000,0.000\n",
         "row 2: the row has 3 fields where the header has 4; 'lat' (column 4) is missing"},
        {"more fields than the header",
         header + "2,b,15,0,extra\n",
         {},
         1,
         header + "2,b,,,extra\n",
         "row 2: the row has 5 fields where the header has 4; column 5 has no name"},
        {"a short row keeps the appended column's place",
         "name,lon,lat\na\nb,15,0\n",
         {"--add-columns"},
         1,
         "name,lon,lat,Easting,Northing\na,,,,\nb,15,0,500000.000,0.000\n",
         "row 2: the row has 1 field where the header has 3; 'lon' (column 2) is missing"},
        {"no number, no finite number, an empty one, a point that fails",
         header + "1,a,east,0\n2,b,15,-inf\n3,c,,0\n4,d,200,95\n5,\"e\",\" 15 \",\"0\"\n",
         {},
         1,
         header + "1,a,,\n2,b,,\n3,c,,\n4,d,,\n5,\"e\",500000.000,0.000\n",
         "row 2: 'lon' (column 3): 'east' is not a number\n"
         "yrdcc transform: row 3: 'lat' (column 4): '-inf' is not a number; only finite "
         "numbers are read\n"
         "yrdcc transform: row 4: 'lon' (column 3) is empty\n"
         "yrdcc transform: row 5: the point could not be transformed"},
        {"an unbalanced quote",
         header + "1,a,15,0\n2,\"b,15,0\n3,c,15,0\n",
         {},
         1,
         header + "1,a,500000.000,0.000\n",
         "row 3, 'name' (column 2): the quote opened on line 3 is not closed by the end of the "
         "input"},
        {"a header only", header, {}, 0, header, ""},
        {"an empty input", "", {}, 1, "", "the input is empty; --csv reads a header line"},
        {"a byte order mark, written back",
         bom + "lon,lat\r\n15,0\r\n",
         {},
         0,
         bom + "lon,lat\n500000.000,0.000\n",
         ""},
        {"UTF-16", Bytes("\xFF\xFEl\0o\0n\0"), {}, 1, "", "the input is UTF-16 text"},
        {"a height column of a horizontal target is copied as read",
         "lon,lat,height\n15,0,12.34567\n15,0,high\n",
         {},
         1,
         "lon,lat,height\n500000.000,0.000,12.34567\n,,high\n",
         "row 3: 'height' (column 3): 'high' is not a number"},
        {"CRLF line ends and blank lines",
         "lon,lat\r\n15,0\r\n\r\n15,0\r\n",
         {},
         0,
         "lon,lat\n500000.000,0.000\n\n500000.000,0.000\n",
         ""},
        {"NUL bytes are copied",
         Bytes("name,lon,lat\na\0b,15,0\n"),
         {},
         0,
         Bytes("name,lon,lat\na\0b,500000.000,0.000\n"),
         ""},
        {"a field of 1 MiB",
         header + "1,a,15,0\n2," + big + ",15,0\n3,c,15,0\n",
         {},
         1,
         header + "1,a,500000.000,0.000\n",
         "line 3 is longer than 1048576 bytes, the longest line accepted; a row of delimited "
         "text, every field included, is at most that long"},
        {"a quoted field of several lines",
         "name,lon,lat\n\"a\nb\r\nc\",15,0\n",
         {},
         0,
         "name,lon,lat\n\"a\nb\nc\",500000.000,0.000\n",
         ""},
        {"no coordinate column",
         "id,name,a,b\n1,x,15,0\n",
         {},
         1,
         "",
         "no column of the header is named lon, long, longitude, x or easting; its columns are "
         "id, name, a, b: name the x column with --x-col NAME or N"},
        {"another delimiter than the file's",
         "id;lon;lat\n1;15;0\n",
         {},
         1,
         "",
         "the header holds ';': is it the delimiter (--delimiter ;)?"},
        {"two columns could be x",
         "x,lon,lat\n1,15,0\n",
         {},
         1,
         "",
         "'x' (column 1) and 'lon' (column 2) could both be the x column; choose one with "
         "--x-col N"},
        {"a column number beyond the header",
         header + "1,a,15,0\n",
         {"--x-col", "9"},
         1,
         "",
         "--x-col 9: the header has 4 columns (id, name, lon, lat)"},
        {"a column name the header lacks",
         header,
         {"--y-col", "breite"},
         1,
         "",
         "no column of the header is named 'breite'"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> options = {"--csv"};
        options.insert(options.end(), c.options.begin(), c.options.end());
        options.insert(options.end(), {"EPSG:4326", "EPSG:32633"});
        const ToolResult r = Csv(options, c.input);
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err;
        // EXPECT_TRUE instead of EXPECT_EQ, so that a failure prints at most 300 bytes of the
        // output, even for the case with the 1 MiB field.
        EXPECT_TRUE(r.out == c.out) << c.name << ":\n" << r.out.substr(0, 300);
        // An empty expectation means no message at all; searching for "" would succeed on any
        // text.
        if (c.err.empty())
            EXPECT_EQ(r.err, "") << c.name;
        else
            EXPECT_NE(r.err.find(c.err), std::string::npos) << c.name << ":\n" << r.err;
    }
    // The summary leaves the header out of its count: the one data row, which fails because of
    // latitude 95, is "1 of 1".
    const ToolResult summary = Csv({"--csv", "EPSG:4326", "EPSG:32633"}, header + "1,a,200,95\n");
    EXPECT_NE(summary.err.find("1 of 1 rows failed (their coordinates are left empty)"),
              std::string::npos)
        << summary.err;
}

TEST(CsvTransform, OptionsAndTheirErrors) {
    // Mistakes in the options end with status 2, where trouble with the input in BadInput gives 1.
    // Even two names for one column count as options here, though the message needs the header to
    // give the column's number.
    const struct {
        std::vector<std::string> options;
        std::string message;
    } cases[] = {
        {{"--x-col", "lon"}, "--x-col applies to delimited text; give --csv as well"},
        {{"--add-columns"}, "--add-columns applies to delimited text"},
        {{"--csv", "--latlon"}, "--latlon applies to plain text"},
        {{"--delimiter", "."}, "--delimiter '.' cannot separate numbers"},
        {{"--delimiter", "ab"}, "--delimiter 'ab' cannot separate numbers"},
        {{"--csv", "--x-col", "lat"}, "--x-col and --y-col name the same column 'lat' (column 2)"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> options = c.options;
        options.insert(options.end(), {"EPSG:4326", "EPSG:32633"});
        // The input is a good one, so only the options can cause the refusal.
        const ToolResult r = Csv(options, "lon,lat\n15,0\n");
        EXPECT_EQ(r.status, 2) << c.message << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // Coordinates as arguments contradict --csv, which reads its rows from the input.
    const ToolResult point = Csv({"--csv", "EPSG:4326", "EPSG:32633", "15", "0"}, "");
    EXPECT_EQ(point.status, 2);
    EXPECT_NE(point.err.find("give no point on the command line"), std::string::npos);
    // A tab by name.
    const ToolResult tab =
        Csv({"--delimiter", "tab", "EPSG:4326", "EPSG:32633"}, "lon\tlat\n15\t0\n");
    // No --csv is given here: --delimiter alone selects delimited text, and the output uses the
    // same delimiter.
    EXPECT_EQ(tab.out, "lon\tlat\n500000.000\t0.000\n") << tab.err;
    // Seconds are marked by a quote, so degrees, minutes and seconds are quoted fields.
    const ToolResult dms = Csv({"--csv", "--dms", "EPSG:32633", "EPSG:4326"},
                               "Easting,Northing\n601968.429,5340362.983\n");
    // Each field is wrapped in quotes and its seconds mark doubled, so the first one reads
    // 16d22'21.000"E, which is 16.3725 degrees: 0.3725 * 60 = 22.35 minutes, and 0.35 * 60 = 21
    // seconds. The x column gets the longitude, although EPSG:4326 itself puts latitude first.
    EXPECT_EQ(dms.out, "Easting,Northing\n\"16d22'21.000\"\"E\",\"48d12'29.880\"\"N\"\n")
        << dms.err;
}

// The header and every row are answered while the input stays open, as typed rows are.
TEST(CsvTransform, RowsAreAnsweredWhileTheInputIsOpen) {
    ToolProcess tool({"transform", "--csv", "EPSG:4326", "EPSG:32633"});
    std::string line;
    tool.Write("name,lon,lat\n");
    // ReadLine returns false after 20 seconds, so a tool that held its output back until the input
    // closed would fail here instead of hanging the test. The later reads rely on this line having
    // been taken.
    ASSERT_TRUE(tool.ReadLine(line, 20)) << "no header before the input closed";
    EXPECT_EQ(line, "name,lon,lat");
    tool.Write("a,15,0\n");
    ASSERT_TRUE(tool.ReadLine(line, 20));
    EXPECT_EQ(line, "a,500000.000,0.000");
    // A row of two lines is answered once it is whole.
    tool.Write("\"b\n");
    // The first write ends inside the quotes, so its line end belongs to the field; only this one
    // completes the row.
    tool.Write("c\",15,0\n");
    ASSERT_TRUE(tool.ReadLine(line, 20));
    // ReadLine knows nothing of quoting and returns lines, so one row of output takes two reads.
    EXPECT_EQ(line, "\"b");
    ASSERT_TRUE(tool.ReadLine(line, 20));
    EXPECT_EQ(line, "c\",500000.000,0.000");
    // Finish closes the input for the first time, after every answer has been read.
    EXPECT_EQ(tool.Finish(), 0);
}

// Every thread count answers byte for byte as one thread does, rows of several lines and rows
// that fail included, from a file and from a pipe.
TEST(CsvTransform, ThreadsAnswerAsOneThreadDoes) {
    ScratchFolder folder;
    std::string text = "id,name,lon,lat,height\n";
    for (int i = 0; i < 30000; ++i) {
        // Adding 100000 keeps six decimals throughout, from 15.100000 to 15.129999, so no two rows
        // share a longitude.
        const std::string lon = "15." + std::to_string(100000 + i);
        // A multiple of 7 gets a quoted name with a comma, and that test comes first. The
        // remainder 3 by 4999 occurs seven times below 30000, but 19999 is also a multiple of 7,
        // which leaves six names of two lines.
        const std::string name = i % 7 == 0      ? "\"n," + std::to_string(i) + "\""
                                 : i % 4999 == 3 ? "\"two\nlines\""
                                                 : "n" + std::to_string(i);
        // Rows such as 5 have latitude 95 and fail in the transformation; rows such as 7 stop
        // after the longitude and fail in reading. The others are good, and every third of them by
        // index ends in CRLF, so both line ends are mixed in one input.
        if (i % 997 == 5)
            text += std::to_string(i) + "," + name + ",200,95,1\n";
        else if (i % 1499 == 7)
            text += std::to_string(i) + "," + name + "," + lon + "\n";
        else
            text += std::to_string(i) + "," + name + "," + lon + ",52.5," +
                    std::to_string(i % 100) + (i % 3 == 0 ? "\r\n" : "\n");
    }
    const std::string path = folder.Path() + "/rows.csv";
    WriteFile(path, text);
    const std::string yrdcc = BinFolder() + "yrdcc";
    // A shell is used so that standard input can be a real file or a pipe from cat. The paths are
    // in single quotes to survive spaces, and a pipeline's status is that of its last command,
    // here yrdcc.
    auto run = [&](const char* threads, bool pipe) {
        const std::string command =
            "'" + yrdcc + "' transform --csv --threads " + threads + " EPSG:4326 EPSG:4978";
        ToolRun tool;
        tool.executable = "/bin/sh";
        tool.args = {"-c",
                     pipe ? "cat '" + path + "' | " + command : command + " < '" + path + "'"};
        return RunTool(tool);
    };
    for (const bool pipe : {false, true}) {
        // One thread sets the standard anew for the file and for the pipe, so like is compared
        // with like.
        const ToolResult one = run("1", pipe);
        // The rows made to fail give status 1 even though the rest are answered.
        EXPECT_EQ(one.status, 1);
        // The header and 30000 rows make 30001 lines, and failed rows count too, since they are
        // still written. This also shows that the standard itself is complete before others are
        // held against it.
        EXPECT_EQ(Count(one.out, "\n"), 30001 + 6) << one.err;  // six rows of two lines
        for (const char* threads : {"2", "5"}) {
            const ToolResult many = run(threads, pipe);
            EXPECT_EQ(many.status, one.status) << threads;
            // Compared as a condition, so that a difference does not print two texts of 30000
            // rows. The messages must match as well, so their order may not depend on which thread
            // finishes first.
            EXPECT_TRUE(many.out == one.out) << threads << (pipe ? " pipe" : " file");
            EXPECT_EQ(many.err, one.err) << threads;
        }
    }
}
