// What users of the neighbouring tools expect: suggestions for slips, one-line WKT, corners
// printed as given, sizes that cannot be negative, and the manual page and bash completion
// that the tool writes from its own option tables.

#include <gtest/gtest.h>

#include <set>

#include "CliTestSupport.h"

using namespace clitest;

TEST(Suggestions, MistypedWordsNameTheOneMeant) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The expected texts are searched for as parts of the error output. The last one ends in a
    // line break directly after the option's name, so it fails if a suggestion follows.
    const Case cases[] = {
        {{"infoo", "EPSG:4326"}, "unknown subcommand 'infoo'; did you mean 'info'?"},
        {{"serach", "x"}, "did you mean 'search'?"},
        {{"transform", "--presicion", "2", "EPSG:4326", "EPSG:32633"},
         "unknown option --presicion; did you mean --precision?"},
        {{"info", "--singleline", "EPSG:4326"}, "did you mean --single-line?"},
        // Nothing near enough: no guess.
        {{"frobnicate"}, "unknown subcommand 'frobnicate'; see 'yrdcc --help'"},
        {{"info", "--zz", "EPSG:4326"}, "unknown option --zz\n"},
    };
    for (const Case& c : cases) {
        const ToolResult r = Yrdcc(c.args);
        // A mistyped word ends with status 2, unlike the status 1 that a negative pixel size gives
        // further down.
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST(InfoSingleLine, EveryTextFormatOnOneLine) {
    for (const std::string format : {"wkt1", "wkt2", "esri", "projjson"}) {
        const ToolResult pretty = Yrdcc({"info", "--format", format, "EPSG:32633"});
        const ToolResult one = Yrdcc({"info", "--format", format, "--single-line", "EPSG:32633"});
        ASSERT_EQ(one.status, 0) << format << ": " << one.err;
        EXPECT_GT(Lines(pretty.out).size(), 1u) << format;
        EXPECT_EQ(Lines(one.out).size(), 1u) << format << ": " << one.out;
        // The same definition, without the layout.
        std::string squeezed;
        // Strips the leading blanks of each line and joins the rest: "A[" followed by "    B]"
        // becomes "A[B]". A line of blanks only adds nothing, because substr at the line's size is
        // empty.
        for (const std::string& line : Lines(pretty.out))
            squeezed += line.substr(line.find_first_not_of(' ') == std::string::npos
                                        ? line.size()
                                        : line.find_first_not_of(' '));
        // Drops the final line break, which the joined text does not have.
        std::string unspaced = one.out.substr(0, one.out.size() - 1);
        // Erasing at + 1 keeps the colon and removes the blank, and the search repeats until no
        // such pair is left. Both texts get the same treatment, so a colon and blank inside a
        // quoted name cannot make them differ.
        if (format == "projjson") {
            // PROJJSON's one-line form also drops the blank after each ':'.
            for (std::string* text : {&squeezed, &unspaced})
                for (std::size_t at; (at = text->find(": ")) != std::string::npos;)
                    text->erase(at + 1, 1);
        }
        EXPECT_EQ(unspaced, squeezed) << format;
    }
    const ToolResult summary = Yrdcc({"info", "--single-line", "EPSG:4326"});
    ASSERT_EQ(summary.status, 0) << summary.err;
    // In the summary the heading keeps its own line and only the WKT below it is joined; DATUM
    // following directly after the name shows that.
    EXPECT_NE(summary.out.find("\nWKT:\nGEOGCS[\"WGS 84\",DATUM["), std::string::npos)
        << summary.out;
}

TEST(GivenNumbers, CornersAndSizesAsGiven) {
    // The cells' bounds come from their sizes; the corners print as they were given.
    const ToolResult warp = Yrdcc({"warp", "EPSG:4326", "EPSG:32633", "0.3", "0.1", "1.1", "2",
                                   "--order", "1", "--cells", "6,9"});
    ASSERT_EQ(warp.status, 0) << warp.err;
    // The width 0.8 divided by 6 has no exact binary value, so a corner added up from cell sizes
    // might print as something like 1.0999999. The comma after the 2 rules out extra digits there
    // as well.
    EXPECT_NE(warp.out.find("Cells:       6 x 9 over 0.3 0.1 1.1 2,"), std::string::npos)
        << warp.out;
    // One negative value in each position, so both sizes are checked. Status 1 and the message
    // also show that "-1" is read as a number, not rejected as an unknown option.
    for (const std::vector<std::string>& sizes :
         {std::vector<std::string>{"-1", "1"}, {"1", "-0.5"}}) {
        const ToolResult pixel =
            Yrdcc({"pixel", "EPSG:4326", "EPSG:32633", "500000", "0", sizes[0], sizes[1]});
        EXPECT_EQ(pixel.status, 1) << pixel.out;
        EXPECT_EQ(pixel.out, "");
        EXPECT_NE(pixel.err.find("a pixel size cannot be negative"), std::string::npos)
            << pixel.err;
    }
}

TEST(ManualAndCompletion, WrittenFromTheOptionTables) {
    const ToolResult page = Yrdcc({"--man-page"});
    ASSERT_EQ(page.status, 0) << page.err;
    // No line of a help text is taken for a roff request.
    const std::set<std::string> requests = {".TH", ".SH", ".SS", ".PP", ".nf", ".fi",
                                            ".B",  ".I",  ".BR", ".TP", ".br"};
    for (const std::string& line : Lines(page.out)) {
        // roff treats a line that starts with a dot or an apostrophe as a request, and may drop or
        // misread a help text that happens to start so.
        if (!line.empty() && (line[0] == '.' || line[0] == '\'')) {
            // The request's name ends at the first blank; without one, find gives npos and the
            // whole line is compared.
            EXPECT_EQ(requests.count(line.substr(0, line.find(' '))), 1u) << line;
        }
    }
    // In roff "\-" prints a plain minus sign, so the heading for save-pcs is expected in its
    // escaped form.
    for (const std::string section : {".SS info", ".SS search", ".SS catalogue", ".SS save\\-pcs"})
        EXPECT_NE(page.out.find(section + "\n"), std::string::npos) << section;
    EXPECT_NE(page.out.find("[\\fB\\-\\-single\\-line\\fR]"), std::string::npos);
    // An option with a short form lists both spellings within one pair of brackets.
    EXPECT_NE(page.out.find("[\\fB\\-\\-inverse\\fR | \\fB\\-I\\fR]"), std::string::npos);

    ScratchFolder folder;
    const std::string script = folder.Path() + "/yrdcc-completion";
    WriteFile(script, Yrdcc({"--bash-completion"}).out);
    struct Case {
        std::string words;  // the command line up to the word completed
        std::string expected;
    };
    // The last word of each line is the unfinished one, and its expected completion is the only
    // candidate.
    const Case cases[] = {
        {"yrdcc se", "search"},
        {"yrdcc transform --pre", "--precision"},
        {"yrdcc info --si", "--single-line"},
        {"yrdcc catalogue --rec", "--recursive"},
        {"yrdcc utm --inv", "--inverse"},
    };
    for (const Case& c : cases) {
        // Bash normally fills COMP_WORDS and COMP_CWORD itself; here they are set by hand before
        // _yrdcc is called. The index points at the last word: "yrdcc se" has two words, so
        // COMP_CWORD is 1.
        ToolRun run;
        run.executable = "/bin/bash";
        run.args = {"-c", "source '" + script + "'; COMP_WORDS=(" + c.words +
                              "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _yrdcc; "
                              "printf '%s\\n' \"${COMPREPLY[@]}\""};
        const ToolResult r = RunTool(run);
        EXPECT_EQ(r.status, 0) << r.err;
        // Candidates print one to a line, so a second one would break the equality; an empty
        // COMPREPLY prints just a blank line and fails too.
        EXPECT_EQ(r.out, c.expected + "\n") << c.words;
    }
}
