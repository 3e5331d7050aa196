// Systems given by name, compound codes and catalogue entries, and search, against projinfo's
// reading of the same PROJ database.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <set>
#include <sstream>

#include "CliTestSupport.h"

using namespace clitest;

namespace {

// projinfo on the PATH, or empty.
std::string Projinfo() {
    // An unset PATH is treated like an empty one: the loop finds no folder and the result is the
    // empty string, which the skip macro tests for.
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // An empty piece, as between the colons of "/usr/bin::/bin", is skipped; joined as it is,
        // it would give "/projinfo" in the root folder. The first executable match wins, as in a
        // shell.
        const std::string candidate = folder + "/projinfo";
        if (!folder.empty() && access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::string();
}

// Looks projinfo up again for the run, so a test has to pass REQUIRE_PROJINFO first; otherwise the
// executable would be an empty name.
ToolResult RunProjinfo(const std::vector<std::string>& args) {
    ToolRun run;
    run.executable = Projinfo();
    run.args = args;
    return RunTool(run);
}

// The identifier of the whole system in WKT 2: its last ID["AUTHORITY",CODE].
std::string LastId(const std::string& wkt) {
    // Searched from the end, because datums, methods and other parts carry identifiers of their
    // own and the one of the whole system closes the text.
    const std::size_t at = wkt.rfind("ID[\"");
    if (at == std::string::npos)
        return "(no ID)";
    const std::size_t end = wkt.find(']', at);
    std::string id = wkt.substr(at + 4, end - at - 4);  // EPSG",27700
    const std::size_t quote = id.find('"');
    // Skips the quote and the comma after it, so EPSG",27700 becomes EPSG:27700. Text without a
    // quote is returned as cut, which shows up in the failure message.
    return quote == std::string::npos ? id : id.substr(0, quote) + ":" + id.substr(quote + 2);
}

// The AUTHORITY:CODE words at the start of each line.
std::set<std::string> FirstWords(const std::string& text, char separator) {
    // A set, so neither the order of the lines nor a repeated code affects a comparison. A line
    // without the separator goes in whole, since find then returns npos and substr takes
    // everything.
    std::set<std::string> words;
    for (const std::string& line : Lines(text))
        if (!line.empty())
            words.insert(line.substr(0, line.find(separator)));
    return words;
}

// A macro and not a function, because GTEST_SKIP returns from the function it stands in, and that
// has to be the test itself. The semicolon comes from the place of use.
#define REQUIRE_PROJINFO()  \
    if (Projinfo().empty()) \
    GTEST_SKIP() << "projinfo is not installed (PROJ's tools, proj-bin)"

}  // namespace

// Compares the identifiers both programs arrive at and not their WKT, so differences in layout or
// detail do not count. A name resolved to another system of the same title would give another
// code.
TEST(SystemNames, ReadAsProjinfoReadsThem) {
    REQUIRE_PROJINFO();
    const std::string names[] = {
        "OSGB36 / British National Grid",
        "osgb36 / british national grid",  // case and blanks do not count
        "British National Grid",           // an alias in the database
        "WGS 84",                          // the two-dimensional one of three systems
        "Amersfoort / RD New",
        "RGF93 v1 / Lambert-93",
        "ETRS89 / UTM zone 32N",
    };
    for (const std::string& name : names) {
        const ToolResult ours = Yrdcc({"info", "--format", "wkt2", name});
        ASSERT_EQ(ours.status, 0) << name << ": " << ours.err;
        const ToolResult theirs = RunProjinfo({"-q", "-o", "WKT2:2019", name});
        ASSERT_EQ(theirs.status, 0) << name << ": " << theirs.err;
        EXPECT_EQ(LastId(ours.out), LastId(theirs.out)) << name;
    }
    // A name both read the same way works as SRC and DST of a transformation.
    EXPECT_EQ(Yrdcc({"transform", "WGS 84", "OSGB36 / British National Grid", "-2", "52"}).out,
              Yrdcc({"transform", "EPSG:4326", "EPSG:27700", "-2", "52"}).out);
}

// The doubtful definition is the source of a transformation whose target and point are valid, so a
// refusal can be laid to the definition alone.
TEST(SystemNames, RefusalsSayWhatWasMeant) {
    struct Case {
        std::string definition, message;
    };
    // The messages are matched as substrings. For a name with many matches that pins the count and
    // the first system listed, but leaves the rest of the list free to change with the database.
    const Case cases[] = {
        // Part of many names: listed, none taken.
        {"British", "names more than 10 systems: EPSG:27700 (OSGB36 / British National Grid)"},
        {"Amersfoort / RD", "names 3 systems: EPSG:28991 (Amersfoort / RD Old), EPSG:28992"},
        {"no such system anywhere", "is not a definition; give EPSG:n"},
        // The same status for every definition nothing reads, with the code meant.
        {"27700", "did you mean EPSG:27700 (OSGB36 / British National Grid)?"},
        {"EPGS:27700", "did you mean EPSG:27700?"},
        {"EPSG:4326+4326", "EPSG:4326+4326 is not a compound system"},
        {"EPSG:4326+x", "has no EPSG codes; write a compound system like EPSG:4326+5773"},
        {"catalogue:GCS:Missing", "the catalogue has no 'Missing' in GCS"},
        {"catalogue:GCS", "is a folder of the catalogue, not an entry"},
    };
    for (const Case& c : cases) {
        const ToolResult r = Yrdcc({"transform", c.definition, "EPSG:4326", "0", "0"});
        EXPECT_EQ(r.status, 1) << c.definition << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.definition;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.definition << ": " << r.err;
        // One line for the whole refusal: an extra line from PROJ or GDAL beside it would fail
        // here.
        EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
    }
}

TEST(SystemNames, CompoundCodesCarryTheHorizontalSystem) {
    REQUIRE_PROJINFO();
    const ToolResult ours = Yrdcc({"info", "--format", "wkt2", "EPSG:27700+5701"});
    ASSERT_EQ(ours.status, 0) << ours.err;
    // rfind with position 0 can match at the very start and nowhere else, so this asks whether the
    // output begins with the text. The name of a compound system is the two names joined by " + ".
    EXPECT_EQ(ours.out.rfind("COMPOUNDCRS[\"OSGB36 / British National Grid + ODN height\"", 0), 0u)
        << ours.out;
    const ToolResult theirs = RunProjinfo({"-q", "-o", "WKT2:2019", "EPSG:27700+5701"});
    ASSERT_EQ(theirs.status, 0) << theirs.err;
    EXPECT_EQ(theirs.out.rfind("COMPOUNDCRS[\"OSGB36 / British National Grid + ODN height\"", 0),
              0u);
    // The horizontal coordinates are those of the horizontal system alone.
    const auto firstTwo = [](const std::string& out) {
        // Reads two words and drops the rest, so a height printed for the compound system, or
        // other spacing, does not disturb the comparison.
        std::istringstream fields(out);
        std::string x, y;
        fields >> x >> y;
        return x + " " + y;
    };
    const ToolResult horizontal = Yrdcc({"transform", "EPSG:4326", "EPSG:27700", "-2", "52"});
    const ToolResult compound = Yrdcc({"transform", "EPSG:4326", "EPSG:27700+5701", "-2", "52"});
    ASSERT_EQ(compound.status, 0) << compound.err;
    EXPECT_EQ(firstTwo(compound.out), firstTwo(horizontal.out));
    // Pins the numbers too; the line above would also hold if both outputs were wrong in the same
    // way or empty.
    EXPECT_EQ(firstTwo(compound.out), "400096.829 233506.474");
}

TEST(SearchCommand, FiltersAsProjinfoListsThem) {
    REQUIRE_PROJINFO();
    struct Case {
        std::string type, area;  // our --type and --area; projinfo's filter and --bbox
        // Kept apart from type because the spelling differs: geographic-2d in our option is
        // geographic_2d in projinfo's.
        std::string projinfoType;
    };
    // Areas are west, south, east, north. In the last one west is 170 and east is -170, so the box
    // is 20 degrees wide across the antimeridian and not 340 degrees the other way round.
    const Case cases[] = {
        {"projected", "-8,49,2,61", "projected"},
        {"geographic-2d", "5,50,6,51", "geographic_2d"},
        {"compound", "3,50,7,54", "compound"},
        // Across the antimeridian.
        {"projected", "170,-50,-170,-30", "projected"},
    };
    for (const Case& c : cases) {
        const ToolResult ours =
            Yrdcc({"search", "--type", c.type, "--authority", "EPSG", "--area", c.area});
        ASSERT_EQ(ours.status, 0) << c.type << " " << c.area << ": " << ours.err;
        // The test "intersects" makes projinfo list systems whose area of use merely overlaps the
        // box. Its default asks for containment, which would give a smaller set than the one
        // compared here.
        const ToolResult theirs = RunProjinfo({"--list-crs", c.projinfoType, "--authority", "EPSG",
                                               "--bbox", c.area, "--spatial-test", "intersects"});
        ASSERT_EQ(theirs.status, 0) << theirs.err;
        const std::set<std::string> expected = FirstWords(theirs.out, ' ');
        // At least three systems are required, so that two empty or nearly empty lists cannot pass
        // as agreement.
        EXPECT_GT(expected.size(), 2u) << c.area;
        EXPECT_EQ(FirstWords(ours.out, '\t'), expected) << c.type << " " << c.area;
    }
}

TEST(SearchCommand, NamesTypesAndJson) {
    const ToolResult found = Yrdcc({"search", "british national grid"});
    ASSERT_EQ(found.status, 0) << found.err;
    const std::set<std::string> codes = FirstWords(found.out, '\t');
    // The set must match exactly, so one hit more or less fails. The parentheses around it keep
    // the commas in the braces from being taken as separate arguments of the macro.
    EXPECT_EQ(codes, (std::set<std::string>{"EPSG:27700", "EPSG:7405", "EPSG:9920"}));
    EXPECT_NE(found.out.find("EPSG:27700\tOSGB36 / British National Grid\tprojected\t"
                             "United Kingdom (UK)"),
              std::string::npos)
        << found.out;

    // The text also fits the compound system 7415, which is built on RD New, so its absence
    // further down shows that --type is applied together with the text.
    const ToolResult json = Yrdcc({"search", "--json", "--type", "projected", "RD New"});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_TRUE(IsWellFormedJson(json.out)) << json.out;
    EXPECT_NE(json.out.find("{\"code\":\"EPSG:28992\",\"name\":\"Amersfoort / RD New\","
                            "\"type\":\"projected\",\"area\":{\"name\":\"Netherlands"),
              std::string::npos)
        << json.out;
    EXPECT_EQ(json.out.find("7415"), std::string::npos) << "a compound system is not projected";

    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    // Status 1 is for a sound request that finds nothing, status 2 for arguments that make no
    // request. In "0,60,10,50" south is 60 and north is 50, so the box is upside down; "1,2,3" is
    // one number short.
    const Case cases[] = {
        {{"search", "zzzz no such name"}, 1, "no coordinate system matches"},
        {{"search"}, 2, "give a text to look for"},
        {{"search", "--type", "flat", "x"}, 2, "--type flat is not a type; give projected|"},
        {{"search", "--area", "1,2,3", "x"}, 2, "is not four numbers"},
        {{"search", "--area", "0,60,10,50", "x"}, 2, "SOUTH is not above NORTH"},
        {{"search", "--authority", "EPGS", "x"}, 2, "is not an authority of PROJ's database"},
    };
    for (const Case& c : cases) {
        const ToolResult r = Yrdcc(c.args);
        EXPECT_EQ(r.status, c.status) << c.message << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

// Saving writes to the installation's tables, so this test works on a ScratchInstall and leaves
// the build's own resource folder as it was.
TEST(SearchCommand, FindsSystemsUsersSaved) {
    const ScratchInstall install;
    const ToolResult saved =
        install.Run({"save-pcs", "Harbour Grid", "--unit", "9001", "--geogcs", "4326", "--method",
                     "9807", "--params", "0,15,0.9996,500000,0"});
    ASSERT_EQ(saved.status, 0) << saved.err;
    // The saved system is found without regard to case and listed under EPSG:60000, with
    // "(unknown)" in the column for the area.
    EXPECT_EQ(install.Run({"search", "harbour grid"}).out,
              "EPSG:60000\tHarbour Grid\tprojected\t(unknown)\n");
    // Not for another authority, nor for an area: its area of use is not known.
    EXPECT_EQ(install.Run({"search", "--authority", "ESRI", "harbour grid"}).status, 1);
    // The box spans longitudes 10 to 20, around the central meridian of 15 given in the
    // parameters. The system is still left out, since an area is not worked out from its
    // parameters.
    EXPECT_EQ(install.Run({"search", "--area", "10,40,20,50", "harbour grid"}).status, 1);
}
