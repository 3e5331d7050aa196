// catalogue and save-pcs on an install folder of their own.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>

#include "CliTestSupport.h"

using namespace clitest;

// Walks one entry set through add, show, find and remove on a single install, so each step relies
// on what the steps before it left in the catalogue.
TEST(CatalogueCommand, AddFindShowRemove) {
    const ScratchInstall install;
    const std::string file = install.Resource() + "/CoordSystems.ini";
    // The three roots are listed with their long titles even when they hold no entries.
    EXPECT_EQ(install.Run({"catalogue", "show"}).out,
              "GCS: Geographic Coordinate Systems\nPCS: Projected Coordinate Systems\n"
              "Favorite: Favorite Coordinate Systems\n");

    EXPECT_EQ(install.Run({"catalogue", "add", "GCS", "--code", "4326", "WGS 84"}).status, 0);
    EXPECT_EQ(install.Run({"catalogue", "add", "PCS", "--code", "32633", "UTM 33"}).status, 0);
    // Alpha is added after WGS 84 but sorts before it, so the listing below can only match if
    // entries are ordered by name and not by time of adding.
    const ToolResult own = install.Run(
        {"catalogue", "add", "GCS", "--definition", "+proj=longlat +ellps=GRS80", "Alpha"});
    ASSERT_EQ(own.status, 0) << own.err;
    // Entries in name order; the definition stored as WKT.
    EXPECT_EQ(install.Run({"catalogue", "show"}).out,
              "GCS: Geographic Coordinate Systems\n"
              "  WKT         Alpha\n"
              "  EPSG:4326   WGS 84\n"
              "PCS: Projected Coordinate Systems\n"
              "  EPSG:32633  UTM 33\n"
              "Favorite: Favorite Coordinate Systems\n");
    const ToolResult found = install.Run({"catalogue", "find", "GCS:Alpha"});
    ASSERT_EQ(found.status, 0) << found.err;
    // rfind with position 0 matches only at the start of the output, so this is a prefix test. The
    // PROJ string given above must come back as a GEOGCS definition, while the rest of the WKT is
    // left open.
    EXPECT_EQ(found.out.rfind("WKT\tAlpha\nGEOGCS[", 0), 0u) << found.out;

    EXPECT_EQ(install.Run({"catalogue", "remove", "GCS", "WGS 84"}).status, 0);
    // The file itself is read, since a listing would not prove that the removal was saved. The
    // entry under PCS must survive a change made under GCS; its line ends in a comma because an
    // entry added by code has no definition.
    EXPECT_EQ(ReadFile(file).find("WGS 84"), std::string::npos);
    EXPECT_NE(ReadFile(file).find("32633,UTM 33,"), std::string::npos);
}

// All cases share one install and one snapshot of the file. This works because each command must
// be refused, so none changes the state the next one starts from.
TEST(CatalogueCommand, RefusedChangesLeaveTheFileAsItWas) {
    const ScratchInstall install;
    const std::string file = install.Resource() + "/CoordSystems.ini";
    ASSERT_EQ(install.Run({"catalogue", "add", "GCS", "--code", "4326", "WGS 84"}).status, 0);
    // Two entries may share a name when their codes differ. This pair makes removal by name alone
    // ambiguous, which a case below relies on.
    ASSERT_EQ(install.Run({"catalogue", "add", "GCS", "--code", "4258", "Twin"}).status, 0);
    ASSERT_EQ(install.Run({"catalogue", "add", "GCS", "--code", "4230", "Twin"}).status, 0);
    const std::string before = ReadFile(file);
    // GCS plus 64 times ":a" gives 65 names, one more than the limit, and 3 + 64 * 2 = 131 bytes,
    // the figures the first message must quote.
    std::string deep = "GCS";
    for (int i = 0; i < 64; ++i)
        deep += ":a";
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Each message is a fragment that names the reason, so a command refused for some other reason
    // still fails the test. In the second case, "GCS:" and 5000 letters make 2 names and 5004
    // bytes: few names, but too long.
    const Case cases[] = {
        // Folders beyond the limits, which the help states.
        {{"mkdir", deep}, "has 65 names and 131 bytes; the catalogue holds folders of at most 64"},
        {{"mkdir", "GCS:" + std::string(5000, 'x')}, "has 2 names and 5004 bytes"},
        {{"add", deep, "--code", "4258", "ETRS89"}, "at most 64 names"},
        // The catalogue's own look-up passes over unknown folders; the tool does not.
        {{"add", "GCS:Europe", "--code", "4258", "ETRS89"}, "has no 'Europe' in GCS"},
        {{"add", "Nowhere", "--code", "4258", "ETRS89"},
         "does not start with GCS, PCS or Favorite"},
        {{"add", "GCS", "--code", "4326", "WGS 84"}, "already holds WGS 84"},
        {{"add", "GCS", "--code", "999999", "X"}, "not a system of the EPSG tables"},
        {{"add", "GCS", "--code", "4326", "a,b"}, "holds a comma"},
        {{"add", "GCS", "WGS 84"}, "--code N or --definition"},
        {{"add", "GCS", "--definition", "garbage", "G"}, "is not a definition"},
        {{"add", "GCS:WGS 84", "--code", "4258", "E"}, "is an entry, not a folder"},
        {{"remove", "GCS", "Missing"}, "holds no entry named 'Missing'"},
        {{"remove", "GCS", "Twin"}, "holds 2 entries named 'Twin'; pick one with --code"},
        {{"find", "GCS:Missing"}, "has no 'Missing' in GCS"},
        {{"rename", "GCS"}, "not a catalogue action"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"catalogue"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ToolResult r = install.Run(args);
        EXPECT_NE(r.status, 0) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // Comparing after every command, and not once at the end, ties a changed file to the case
        // that caused it.
        EXPECT_EQ(ReadFile(file), before) << c.message;
    }
    // With the code given, the removal that was refused above succeeds and takes only the matching
    // twin. It also shows that the refusals left the catalogue usable.
    EXPECT_EQ(install.Run({"catalogue", "remove", "GCS", "Twin", "--code", "4230"}).status, 0);
    EXPECT_NE(ReadFile(file).find("4258,Twin,"), std::string::npos);
    EXPECT_EQ(ReadFile(file).find("4230,Twin,"), std::string::npos);
}

// A file edited by hand: blank lines, comments and sections the tree cannot take are all
// still there after a change, and show names the sections it leaves out.
TEST(CatalogueCommand, ChangesKeepWhatAHandEditedFileHolds) {
    const ScratchInstall install;
    const std::string file = install.Resource() + "/CoordSystems.ini";
    // GCS plus 70 times ":a" gives 71 names and 3 + 70 * 2 = 143 bytes, which the message from
    // show must repeat.
    std::string deep = "GCS";
    for (int i = 0; i < 70; ++i)
        deep += ":a";
    // The section that is too deep stands between PCS and Favorite, so its neighbours on both
    // sides must be read correctly around it. The text also starts with a blank line and has no
    // line end after [END].
    WriteFile(file, "\n[GCS]\n4326,keep1,\n-1\n\n; mine\n[PCS]\n32633,keep2,\n-1\n[" + deep +
                        "]\n4258,keep3,\n-1\n[Favorite]\n-1\n[END]");
    // Code 4326 is already used by keep1; the new entry is accepted beside it under another name.
    const ToolResult added = install.Run({"catalogue", "add", "GCS", "--code", "4326", "added"});
    ASSERT_EQ(added.status, 0) << added.err;
    const std::string after = ReadFile(file);
    // Only the presence of each line is checked, not its place in the file.
    for (const char* kept : {"4326,keep1,", "32633,keep2,", "4258,keep3,", "; mine", "4326,added,"})
        EXPECT_NE(after.find(kept), std::string::npos) << kept << " in\n" << after;

    const ToolResult shown = install.Run({"catalogue", "show"});
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_NE(shown.out.find("EPSG:4326   keep1"), std::string::npos) << shown.out;
    // A section left out is a warning on the error stream, while show still succeeds and lists the
    // rest.
    EXPECT_NE(shown.err.find("71 names and 143 bytes lies beyond the folder limits; it stays in "
                             "the file"),
              std::string::npos)
        << shown.err;
}

// A FIFO in the catalogue's place is neither waited on nor replaced.
TEST(CatalogueCommand, AFifoInPlaceOfTheCatalogueIsAClearFailure) {
    const ScratchInstall install;
    const std::string file = install.Resource() + "/CoordSystems.ini";
    // mkfifo fails if the path exists, so any catalogue there has to go first. The result is
    // ignored because a missing file is just as good.
    std::remove(file.c_str());
    ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
    // One command that only reads and one that would also write. Opening a FIFO for reading
    // normally blocks until a writer appears, so a tool that opened it without checking its type
    // would hang here.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"catalogue", "show"},
          std::vector<std::string>{"catalogue", "add", "GCS", "--code", "4326", "WGS 84"}}) {
        const ToolResult r = install.Run(args);
        EXPECT_EQ(r.status, 1) << args[1];
        EXPECT_NE(r.err.find("readable regular file, not a FIFO"), std::string::npos) << r.err;
    }
    struct stat st;
    // lstat looks at the path itself without following a link. A save that put a new file in this
    // place would leave a regular file and fail the check.
    ASSERT_EQ(lstat(file.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(SavePcsCommand, AppendsUsableSystems) {
    const ScratchInstall install;
    const std::vector<std::string> tm = {
        "save-pcs", "My TM",    "--unit", "9001",     "--geogcs",
        "4326",     "--method", "9807",   "--params", "0,15,0.9996,500000,0"};
    const ToolResult first = install.Run(tm);
    ASSERT_EQ(first.status, 0) << first.err;
    // The first system saved in a fresh install gets 60000. The second must get the next code,
    // which requires the first row to be taken into account.
    EXPECT_EQ(first.out, "60000\n");
    std::vector<std::string> second = tm;
    second[1] = "My TM 2";
    EXPECT_EQ(install.Run(second).out, "60001\n");

    const ToolResult info = install.Run({"info", "EPSG:60000"});
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("Projection:        My TM\n"), std::string::npos) << info.out;
    // Longitude 15 and latitude 0 are the origin given in the parameters, so the result must be
    // exactly the false easting 500000 and the false northing 0. This shows the stored row works
    // as a projection, not just that it was written.
    EXPECT_EQ(install.Run({"transform", "EPSG:4326", "EPSG:60000", "15", "0"}).out,
              "500000.000\t0.000\n");
}

// One unclosed quote would hide every row after it: save-pcs refuses to append (it could
// hand out a code already taken) and epsg says why a later code is not found.
TEST(SavePcsCommand, ATableThatStopsShortIsNotAppendedTo) {
    const ScratchInstall install;
    const std::string table = install.Resource() + "/pcs.csv";
    std::string text = ReadFile(table);
    const std::size_t second = text.find('\n', text.find('\n') + 1) + 1;
    const std::size_t comma = text.find(',', second);
    text.insert(comma + 1, "\"");
    WriteFile(table, text);
    // The quote went in after the comma, so both offsets still hold and this is the row's first
    // field, which the error message quotes.
    const std::string row = text.substr(second, comma - second);

    const ToolResult saved = install.Run({"save-pcs", "My TM", "--unit", "9001", "--geogcs", "4326",
                                          "--method", "9807", "--params", "0,15,0.9996,500000,0"});
    EXPECT_EQ(saved.status, 1);
    EXPECT_NE(saved.err.find("pcs.csv: the row at line 3 (" + row + ") opens a quoted field"),
              std::string::npos)
        << saved.err;
    // No code may be printed, since a caller would take it for a saved system.
    EXPECT_EQ(saved.out, "");
    EXPECT_EQ(ReadFile(table), text);

    const ToolResult looked = install.Run({"epsg", "32633"});
    EXPECT_EQ(looked.status, 1);
    EXPECT_NE(looked.err.find("the row at line 3"), std::string::npos) << looked.err;
}

// A table that stops short, or holds a NUL byte, may hide or cut the record asked for: list,
// epsg and info print the row that stopped it and give status 1 instead of answering from the
// part read, wherever the row is.
TEST(TableCommands, ATableThatCannotBeReadWholeIsReported) {
    struct Case {
        const char* name;
        const char* table;
        int line;  // the line broken after its first comma; 0: a row appended
        // A std::string and not a char pointer, because a C string would end at the NUL byte and
        // the mark would be empty.
        std::string mark;
        const char* report;
        std::vector<std::vector<std::string>> commands;
    };
    // In the late case the broken row comes after 32633, so the lookup must fail even though the
    // wanted record could be read. The early case also asks for 4326, which must fail too while
    // pcs.csv is broken.
    const std::vector<Case> cases = {
        {"unclosed quote early",
         "pcs.csv",
         3,
         "\"",
         "opens a quoted field",
         {{"list", "projections"}, {"epsg", "32633"}, {"epsg", "4326"}, {"info", "EPSG:32633"}}},
        {"unclosed quote late", "pcs.csv", 0, "\"", "opens a quoted field", {{"epsg", "32633"}}},
        {"NUL byte",
         "pcs.csv",
         3,
         std::string(1, '\0'),
         "holds a NUL byte",
         {{"list", "projections"}, {"epsg", "32633"}}},
        {"unclosed quote in gcs.csv",
         "gcs.csv",
         3,
         "\"",
         "opens a quoted field",
         {{"epsg", "4326"}}},
    };
    for (const Case& c : cases) {
        // A new install for each case keeps the damage to one table out of the next case.
        const ScratchInstall install;
        const std::string table = install.Resource() + "/" + c.table;
        std::string text = ReadFile(table);
        // The old size is where an appended row will begin; for a row inside the table the offset
        // is worked out below instead.
        std::size_t start = text.size();
        if (c.line > 0) {
            start = 0;
            for (int i = 1; i < c.line; ++i)
                start = text.find('\n', start) + 1;
            text.insert(text.find(',', start) + 1, c.mark);
        } else {
            text += "60000," + c.mark + "Open,9001\n";
        }
        WriteFile(table, text);
        const std::string row = text.substr(start, text.find(',', start) - start);
        const std::string report = std::string(c.table) + ": the row at line " +
                                   std::to_string(c.line > 0 ? c.line : Count(text, "\n")) + " (" +
                                   row + ") " + c.report;
        for (const std::vector<std::string>& command : c.commands) {
            const ToolResult result = install.Run(command);
            EXPECT_EQ(result.status, 1) << c.name << ", " << command[0];
            // Nothing may reach the output, so a partial answer cannot be mistaken for a full one.
            EXPECT_EQ(result.out, "") << c.name << ", " << command[0];
            EXPECT_NE(result.err.find(report), std::string::npos)
                << c.name << ", " << command[0] << ": " << result.err;
        }
    }
}

TEST(SavePcsCommand, RefusedRecordsAreNotWritten) {
    const ScratchInstall install;
    const std::string table = install.Resource() + "/pcs.csv";
    const std::string before = ReadFile(table);
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The last two cases cover the arguments as a whole: seven parameters where the method takes
    // five, and a required option left out.
    const Case cases[] = {
        // A comma or a line end in the name would break the record into others.
        {{"A,B", "--unit", "9001", "--geogcs", "4326", "--method", "9807"}, "holds a comma"},
        {{"A\n60099,Injected", "--unit", "9001", "--geogcs", "4326", "--method", "9807"},
         "a line end"},
        {{"A", "--unit", "9001", "--geogcs", "4326", "--method", "1234"},
         "not a projection method the driver stores"},
        {{"A", "--unit", "9122", "--geogcs", "4326", "--method", "9807"}, "not a linear unit"},
        {{"A", "--unit", "9001", "--geogcs", "32633", "--method", "9807"},
         "not a geographic system"},
        {{"A", "--unit", "9001", "--geogcs", "4326", "--method", "9807", "--params",
          "0,15,0.9996,500000,0,1,2"},
         "takes 5 parameters"},
        {{"A", "--unit", "9001", "--method", "9807"}, "missing --geogcs"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"save-pcs"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ToolResult r = install.Run(args);
        // These refusals give status 2, unlike the status 1 of a table that cannot be read whole.
        EXPECT_EQ(r.status, 2) << c.message << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    EXPECT_EQ(ReadFile(table), before);
}
