// The catalogue files: "CoordSystems.ini" read and written whole, and "proj4.dat".

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <cpl_error.h>

#include "CatalogueContent.h"
#include "CatalogueTestSupport.h"
#include "driver/Ycc.h"
#include "driver/catalogue/YCSFileManager.h"
#include "driver/catalogue/YCoordFile.h"
#include "driver/catalogue/YCoordFolder.h"
#include "driver/sref/YSpatialReference.h"

namespace {

using CCPlugIns::YCoordFile;
using CCPlugIns::YCoordFolder;
using CCPlugIns::YCSFileManager;
using cattest::Dump;
using cattest::FolderContents;
using cattest::QuietGdal;
using cattest::ReadFile;
using cattest::WriteFile;

// Splits at LF only, so a CR stays in its line. Blank lines inside the text are kept, but a final
// LF adds no empty line: "a\n" and "a" both give one line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Each test gets its own resource folder and manager. The folder is declared first, so it is set
// up before the manager and outlives it.
class FilesTest : public ::testing::Test {
protected:
    // Writes text as the catalogue and loads it.
    bool Load(const std::string& text) {
        WriteFile(m_Resource.Catalogue(), text);
        return m_Manager.LoadCSini();
    }
    // Returns what the file holds after the save, whether or not the save wrote anything: a
    // refused save shows up as the old text.
    std::string Saved() {
        m_Manager.SaveCSini();
        return ReadFile(m_Resource.Catalogue());
    }

    cattest::ResourceFolder m_Resource;
    YCSFileManager m_Manager;
};

TEST_F(FilesTest, WorkedExampleComesBackLineForLineWithTheFavouriteAsWkt) {
    const std::string example = ReadFile(cattest::FixturePath("worked_example.ini"));
    ASSERT_FALSE(example.empty());
    ASSERT_TRUE(Load(example));

    // The expected WKT is taken from GDAL rather than written out here; the check below makes sure
    // it is a real definition before anything is compared with it.
    const std::string wkt4326 = cattest::GdalWkt(4326);
    ASSERT_EQ(wkt4326.rfind("GEOGCS[\"WGS 84\"", 0), 0u) << wkt4326;
    auto* favourite = static_cast<YCoordFile*>(m_Manager.Find("Favorite:WGS 84"));
    ASSERT_NE(favourite, nullptr);
    EXPECT_EQ(favourite->m_nCode, -2);
    EXPECT_EQ(std::string(favourite->m_Definition.c_str()), wkt4326);

    std::vector<std::string> expected = Lines(example);
    ASSERT_EQ(expected.size(), 14u);
    ASSERT_EQ(expected[11], "4326,WGS 84,");
    expected[11] = "-2,WGS 84," + wkt4326;
    const std::string saved = Saved();
    EXPECT_EQ(Lines(saved), expected);
    // Lines() drops a final line end, so the comparison above would not notice one; the last
    // character has to be checked by itself.
    EXPECT_EQ(saved.back(), ']') << "the end marker has no line end";

    // The saved form is stable: loading and saving it again changes nothing.
    ASSERT_TRUE(m_Manager.LoadCSini());
    EXPECT_EQ(Saved(), saved);
}

TEST_F(FilesTest, SectionsAreWrittenDepthFirstWithSubFoldersBeforeEntries) {
    // There is no catalogue file yet, so the load returns false, but it leaves the three empty
    // root folders that the test builds on.
    ASSERT_FALSE(m_Manager.LoadCSini());
    YCoordFolder* gcs = m_Manager.m_pGeographic;
    // The order of adding differs from the expected order on purpose. This entry comes before both
    // sub-folders yet is written after them, and Asia is added after Nordic's parent chain yet its
    // section follows Nordic's.
    m_Manager.AddFile(gcs, 4326, "WGS 84");
    YCoordFolder* europe = cattest::AddFolder(gcs, "Europe");
    YCoordFolder* nordic = cattest::AddFolder(europe, "Nordic");
    cattest::AddFolder(gcs, "Asia");
    m_Manager.AddFile(nordic, 4258, "ETRS89");

    EXPECT_EQ(Saved(),
              "[GCS]\n0,Europe\n0,Asia\n4326,WGS 84,\n-1\n"
              "[GCS:Europe]\n0,Nordic\n-1\n"
              "[GCS:Europe:Nordic]\n4258,ETRS89,\n-1\n"
              "[GCS:Asia]\n-1\n"
              "[PCS]\n-1\n[Favorite]\n-1\n[END]");
}

TEST_F(FilesTest, MalformedCataloguesLoadByTheLineRules) {
    // Some cases hold a code that GDAL does not know, and its error reports would only clutter the
    // test output.
    QuietGdal quiet;
    struct Case {
        const char* name;
        std::string text;
        std::string tree;
    };
    // A tree reads as name{children}, with an entry as code|name|definition and ';' between
    // children. In the case of the last child of a name, GCS first holds two folders A, and the
    // section [GCS:A] fills the second: A{};A{1|X|}. After the entry "2,A," is added, the last
    // child named A is an entry, so the next [GCS:A] has no folder and "3,Y," stays out of the
    // tree. In the non-numeric case "abc" is read as 0 and "77x" as 77.
    const std::vector<Case> cases = {
        {"no end marker, no section end", "[GCS]\n4326,WGS 84,\n-1\n[PCS]\n-2,Grid,PROJCS[]",
         "GCS{4326|WGS 84|} PCS{-2|Grid|PROJCS[]} Favorite{}"},
        {"lines after the end marker", "[GCS]\n4326,A,\n-1\n[END]\n[PCS]\n1,B,\n-1\n",
         "GCS{4326|A|} PCS{} Favorite{}"},
        {"unknown root: section not in the tree", "[Asia]\n4326,A,\n-1\n[GCS]\n4258,B,\n-1\n",
         "GCS{4258|B|} PCS{} Favorite{}"},
        {"unknown sub-folder falls back to what the path reaches",
         "[GCS]\n-1\n[GCS:Asia]\n4326,A,\n-1\n", "GCS{4326|A|} PCS{} Favorite{}"},
        {"section naming an entry: not in the tree", "[GCS]\n4326,A,\n-1\n[GCS:A]\n4258,B,\n-1\n",
         "GCS{4326|A|} PCS{} Favorite{}"},
        {"the last child of a name takes the section",
         "[GCS]\n0,A\n0,A\n-1\n[GCS:A]\n1,X,\n-1\n[GCS]\n2,A,\n-1\n[GCS:A]\n3,Y,\n-1\n",
         "GCS{A{};A{1|X|};2|A|} PCS{} Favorite{}"},
        {"a folder added after a path passed it over",
         "[GCS]\n0,A\n-1\n[GCS:A:B]\n1,X,\n-1\n[GCS:A]\n0,B\n-1\n[GCS:A:B]\n2,Y,\n-1\n",
         "GCS{A{1|X|;B{2|Y|}}} PCS{} Favorite{}"},
        {"a section met twice takes both parts",
         "[GCS]\n0,A\n-1\n[GCS:A]\n1,X,\n-1\n[PCS]\n-1\n[GCS:A]\n2,Y,\n-1\n",
         "GCS{A{1|X|;2|Y|}} PCS{} Favorite{}"},
        {"header without a token", "[]\n4326,A,\n-1\n[GCS]\n1,B,\n-1\n",
         "GCS{1|B|} PCS{} Favorite{}"},
        {"non-numeric code and empty name", "[GCS]\nabc,Name,def\n77x,,\n-1\n",
         "GCS{0|Name|def;77||} PCS{} Favorite{}"},
        {"commas and tabs: name cut, definition whole",
         "[PCS]\n-2,My,Grid,PROJCS[\"a,b\",\tX]\n5\tTab\tdef,1\n-1\n",
         "GCS{} PCS{-2|My|Grid,PROJCS[\"a,b\",\tX];5|Tab|def,1} Favorite{}"},
        {"CR LF line ends",
         "[GCS]\r\n0,Europe\r\n4326,WGS 84,\r\n-1\r\n[GCS:Europe]\r\n"
         "4258,ETRS89,\r\n-1\r\n[END]\r\n",
         "GCS{Europe{4258|ETRS89|};4326|WGS 84|} PCS{} Favorite{}"},
        {"favourites: folder, own definition, unknown code (kept)",
         "[Favorite]\n0,Mine\n-2,Own,GEOGCS[]\n999999,Bogus,\n-1\n[Favorite:Mine]\n-2,Deep,X\n-1\n",
         "GCS{} PCS{} Favorite{Mine{-2|Deep|X};-2|Own|GEOGCS[];999999|Bogus|}"},
        {"an empty file", "", "GCS{} PCS{} Favorite{}"},
    };
    for (const Case& c : cases) {
        // EXPECT lets the remaining cases run after a failure. Each load replaces both the file
        // and the tree, so the cases do not influence one another.
        EXPECT_TRUE(Load(c.text)) << c.name;
        EXPECT_EQ(Dump(m_Manager), c.tree) << c.name;
    }
}

// Lines a person's editor leaves in the file: none of them takes a header or an entry with
// it, and the save keeps every entry and folder.
TEST_F(FilesTest, HandEditedLinesTakeNoHeaderOrEntryWithThem) {
    struct Case {
        const char* name;
        std::string text;
        std::string tree;
    };
    // A well-formed remainder with an entry of its own: if an odd line before it swallowed the
    // [PCS] header, keep2 would be missing from the tree.
    const std::string tail = "[PCS]\n32633,keep2,\n-1\n[Favorite]\n-1\n[END]";
    const std::string both = "GCS{4326|keep1|} PCS{32633|keep2|} Favorite{}";
    const std::vector<Case> cases = {
        {"blank line first", "\n[GCS]\n4326,keep1,\n-1\n" + tail, both},
        {"byte order mark", "\xEF\xBB\xBF[GCS]\n4326,keep1,\n-1\n" + tail, both},
        {"comment first", "; my systems\n[GCS]\n4326,keep1,\n-1\n" + tail, both},
        {"entry before any header", "4326,stray,\n[GCS]\n4326,keep1,\n-1\n" + tail, both},
        {"blank line between sections", "[GCS]\n4326,keep1,\n-1\n\n" + tail, both},
        {"comment and blanks inside a section", "[GCS]\n\n# note\n  \t\n4326,keep1,\n\n-1\n" + tail,
         both},
        {"section end missing", "[GCS]\n4326,keep1,\n" + tail, both},
        {"indented header and codes", "  [GCS]\n 4326,keep1,\n -1\n" + tail, both},
        {"CR line ends", "[GCS]\r4326,keep1,\r-1\r[PCS]\r32633,keep2,\r-1\r[END]",
         "GCS{4326|keep1|} PCS{32633|keep2|} Favorite{}"},
        {"stray line after a section end", "[GCS]\n4326,keep1,\n-1\nstray\n-1\n" + tail, both},
        {"favourites before other sections keep their codes",
         "[Favorite]\n-1\n[GCS]\n4326,keep1,\n-1\n[PCS]\n32633,keep2,\n-1\n[END]", both},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Load(c.text)) << c.name;
        EXPECT_EQ(Dump(m_Manager), c.tree) << c.name;
        const std::string saved = Saved();
        // The saved text is compared with the edited text, not with the tree. A line such as
        // "4326,stray," before the first header is absent from the expected tree and must still be
        // in the saved file.
        EXPECT_EQ(cattest::FirstLostLine(c.text, saved), "") << c.name << "\n" << saved;
    }
}

// Sections and lines the tree cannot hold are kept as they were read, and the next load meets
// them again.
TEST_F(FilesTest, WhatTheTreeCannotTakeIsKeptAsItWasRead) {
    using Unplaced = YCSFileManager::Unplaced;
    // Three sections have no folder to go to: Asia is no root, the empty header names nothing, and
    // GCS:A leads to an entry. The [PCS] section stands after the end marker, so it is not loaded
    // either.
    const std::string text =
        "; my systems\n"
        "[GCS]\n4326,A,\n-1\n"
        "[Asia]\n4326,kept1,\n0,Sub\n-1\n"
        "[]\n4258,kept2,\n"
        "[GCS:A]\n4230,kept3,\n-1\n"
        "[END]\n[PCS]\n32633,after,\n-1\n";
    ASSERT_TRUE(Load(text));
    EXPECT_EQ(Dump(m_Manager), "GCS{4326|A|} PCS{} Favorite{}");
    const auto& unplaced = m_Manager.UnplacedSections();
    ASSERT_EQ(unplaced.size(), 3u);
    EXPECT_EQ(unplaced[0].path, "Asia");
    EXPECT_EQ(unplaced[1].path, "");
    EXPECT_EQ(unplaced[2].path, "GCS:A");
    for (const auto& section : unplaced)
        EXPECT_EQ(section.reason, Unplaced::kNoFolder);

    // A change to the tree, so that the save has something new to write beside the kept sections.
    m_Manager.AddFile(m_Manager.m_pProjected, 2000, "new");
    const std::string saved = Saved();
    // The kept sections go before [END], where the next load reads them as sections again, and the
    // one that lacked its "-1" gains it. The leading comment and the lines that followed the end
    // marker are written after it.
    EXPECT_EQ(saved,
              "[GCS]\n4326,A,\n-1\n[PCS]\n2000,new,\n-1\n[Favorite]\n-1\n"
              "[Asia]\n4326,kept1,\n0,Sub\n-1\n[]\n4258,kept2,\n-1\n[GCS:A]\n4230,kept3,\n-1\n"
              "[END]\n; my systems\n[PCS]\n32633,after,\n-1\n");
    EXPECT_EQ(cattest::FirstLostLine(text, saved), "");
    // The second load must find the same three sections, and the second save must not move or
    // repeat them.
    ASSERT_TRUE(m_Manager.LoadCSini());
    EXPECT_EQ(m_Manager.UnplacedSections().size(), 3u);
    EXPECT_EQ(Saved(), saved);
}

// A hand-edited file of seeded random lines: whatever it holds, loading and saving it keeps
// every entry and folder line, and so does a second round.
TEST_F(FilesTest, SeededHandEditedFilesLoseNothingOnSave) {
    QuietGdal quiet;
    // The seed is fixed and the generator's sequence is laid down by the C++ standard. Taking the
    // remainder, instead of a library distribution, keeps the files the same with every standard
    // library.
    std::mt19937 random(26);
    const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    // Valid roots and paths stand beside unknown roots, an empty path, an indented header, one
    // with text after the bracket and one that is not closed.
    const std::vector<std::string> headers = {
        "[GCS]",  "[PCS]", "[Favorite]", "[GCS:A]", "[GCS:A:B]", "[PCS:B]",   "[Favorite:A]",
        "[Asia]", "[]",    "  [GCS]",    "[GCS:x]", "[:PCS]",    "[GCS]junk", "[GCS",
    };
    // Folder lines, section ends, blanks, comments and entries with odd codes. "-01" and "00" have
    // the values of a section end and a folder line but are not spelled like them, and
    // FirstLostLine counts them as entries.
    const std::vector<std::string> others = {
        "0,A",
        "0,B",
        " 0,A",
        "0,",
        "0,A:B",
        "-1",
        " -1 ",
        "",
        "  \t",
        "; comment",
        "# note",
        "stray words",
        "4326",
        "77x,,",
        "-2,x,GEOGCS[\"a,b\"]",
        "-01,minus,",
        "00,zero,",
        "5\tTab\tdef,1",
        "999999,bogus,",
        "4326,wgs,",
    };
    const std::vector<std::string> ends = {"\n", "\r\n", "\r"};
    for (int round = 0; round < 200; ++round) {
        std::string text = pick(8) == 0 ? "\xEF\xBB\xBF" : "";
        int serial = 0;
        // Gives 5 to 44 lines.
        for (int n = 5 + static_cast<int>(pick(40)); n > 0; --n) {
            // Of ten values, two give a header and two a numbered entry. One in ten of the fours
            // gives an end marker, about one line in a hundred, so that most of the content
            // usually stands before it; the rest come from the list of odd lines.
            const std::size_t form = pick(10);
            if (form < 2)
                text += headers[pick(headers.size())];
            else if (form < 4)
                text += "-2,E" + std::to_string(serial++) + ",D" + std::to_string(round);
            else if (form == 4 && pick(10) == 0)
                text += "[END]";
            else
                text += others[pick(others.size())];
            // Line ends are mixed within one file. A CR followed by a blank line's LF reads as a
            // single CR LF, which costs no more than that blank line.
            text += ends[pick(ends.size())];
        }
        ASSERT_TRUE(Load(text)) << text;
        const std::string saved = Saved();
        ASSERT_EQ(cattest::FirstLostLine(text, saved), "") << text << "\n---\n" << saved;
        ASSERT_TRUE(m_Manager.LoadCSini());
        const std::string again = Saved();
        // The second round is measured against the first saved text, so a loss that shows only
        // when the manager reads its own output is caught as well.
        ASSERT_EQ(cattest::FirstLostLine(saved, again), "") << saved << "\n---\n" << again;
    }
}

// Random catalogues over a few names, so that paths pass over missing folders, end at entries,
// meet several children of one name, come back after their folders have grown, and nest like
// the headers a save writes. Each section must land where the tree's own look-up (Find) points
// at the moment its header is read.
TEST_F(FilesTest, SectionsLandWhereFindPointsAsTheTreeGrows) {
    std::mt19937 random(19);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // With only three names, folders and entries of the same name soon meet under one parent,
    // which is where the look-up rules matter.
    const char* const names[] = {"A", "B", "C"};
    // The last name is no root of the tree; it is picked one time in ten and gives sections
    // without a folder.
    const char* const roots[] = {"GCS", "PCS", "Favorite", "Asia"};

    for (int round = 0; round < 300; ++round) {
        // The expected tree, built section by section with Find on a tree of its own.
        ASSERT_FALSE(m_Manager.LoadCSini());
        // The previous round removed its file, so the load above has left three empty roots, and
        // this copy starts from them.
        YCSFileManager expected(m_Manager);
        std::string text;
        std::vector<std::string> path;
        int serial = 0;
        for (int section = 0; section < 25; ++section) {
            // Most headers continue the one before: one folder deeper, or a sibling.
            const int form = pick(10);
            // Two values in ten start again at a root, and four go one level deeper. The other
            // four replace the last component, or repeat the header when the path is just a root.
            if (path.empty() || form < 2) {
                path = {roots[pick(10) == 0 ? 3 : pick(3)]};
            } else if (form < 6) {
                path.push_back(names[pick(3)]);
            } else if (path.size() > 1) {
                // One time in eight the last component is empty, which gives a header such as
                // "[GCS:]".
                path.back() = pick(8) == 0 ? "" : names[pick(3)];
            }
            std::string token;
            for (const std::string& component : path)
                token += (token.empty() ? "" : ":") + component;

            YCoordFolder* folder = nullptr;
            // A bare root name is mapped to its folder here; other paths, including an unknown
            // root, go through Find.
            if (token == "GCS" || token == "PCS" || token == "Favorite") {
                folder = token == "GCS"   ? expected.m_pGeographic
                         : token == "PCS" ? expected.m_pProjected
                                          : expected.m_pFavorite;
            } else if (CCPlugIns::YCoordNode* node = expected.Find(token.c_str())) {
                // A path that ends at an entry leaves folder null. The section's lines then go
                // into the text but not into the expected tree.
                if (node->IsFolder())
                    folder = static_cast<YCoordFolder*>(node);
            }
            text += "[" + token + "]\n";
            for (int e = pick(5); e > 0; --e) {
                const char* name = names[pick(3)];
                if (pick(2) == 0) {
                    text += std::string("0,") + name + "\n";
                    // The expected tree grows line by line together with the text, so the next
                    // Find sees what the loader will have read by that header.
                    if (folder != nullptr)
                        cattest::AddFolder(folder, name);
                } else {
                    // The running number makes each definition different, so the dumps show which
                    // of two same-named folders an entry landed in.
                    const std::string definition = "D" + std::to_string(serial++);
                    text += std::string("-2,") + name + "," + definition + "\n";
                    if (folder != nullptr)
                        cattest::AddEntry(folder, -2, name, definition.c_str());
                }
            }
            text += "-1\n";
        }
        text += "[END]";
        ASSERT_TRUE(Load(text));
        ASSERT_EQ(Dump(m_Manager), Dump(expected)) << text;
        // Without this the next round's first load would find a file, return true and start from a
        // filled tree.
        std::remove(m_Resource.Catalogue().c_str());
    }
}

// GDAL's reports while it lives, one "class number message" line each.
class RecordedGdalErrors {
public:
    // GDAL keeps the address of m_Lines until the handler is popped, which is why the object
    // cannot be copied. Handlers form a stack for each thread, so nested recorders must end in
    // reverse order, as scopes ensure.
    RecordedGdalErrors() { CPLPushErrorHandlerEx(&Record, &m_Lines); }
    ~RecordedGdalErrors() { CPLPopErrorHandler(); }
    RecordedGdalErrors(const RecordedGdalErrors&) = delete;
    RecordedGdalErrors& operator=(const RecordedGdalErrors&) = delete;
    const std::vector<std::string>& Lines() const { return m_Lines; }

private:
    static void CPL_STDCALL Record(CPLErr type, CPLErrorNum number, const char* message) {
        auto* lines = static_cast<std::vector<std::string>*>(CPLGetErrorHandlerUserData());
        // Debug output is no error report and may vary with GDAL's configuration, so it is left
        // out of the comparison.
        if (type != CE_Debug)
            lines->push_back(std::to_string(type) + " " + std::to_string(number) + " " + message);
    }
    std::vector<std::string> m_Lines;
};

// A favourite code that comes again gets what importing it afresh gives, byte for byte: a
// deprecated code stays the code asked for, and a code that fails is reported each time (and
// keeps its code).
TEST_F(FilesTest, RepeatedFavouriteCodesGiveWhatAFreshImportGives) {
    // Each code comes at least twice, with others in between, so a result remembered from an
    // earlier import would be used here and must equal a new one. 999999 is the code that fails,
    // 2037 the deprecated one.
    const int codes[] = {4326, 32633, 4326, 999999, 4326, 2037, 32633, 999999, 2037, 4326};
    std::vector<std::string> wkts;
    std::vector<std::string> freshErrors;
    {
        // This recorder lives in a block of its own, so its handler is gone before the one for the
        // load is installed.
        const RecordedGdalErrors errors;
        for (int code : codes) {
            CCPlugIns::YSpatialReference fresh;
            YString wkt;
            // A failed import leaves wkt empty, and the checks below use the empty text as the
            // mark of failure.
            if (fresh.importFromEPSG(code) == OGRERR_NONE)
                fresh.exportToWkt(wkt);
            wkts.push_back(wkt.c_str());
        }
        freshErrors = errors.Lines();
    }
    // The text searched for has 25 characters and its second bracket closes the whole definition.
    // Finding it first at size - 25 shows that the outermost authority is still 2037 and not a
    // replacement code.
    ASSERT_EQ(wkts[5].find("AUTHORITY[\"EPSG\",\"2037\"]]"), wkts[5].size() - 25) << wkts[5];
    ASSERT_TRUE(wkts[3].empty());

    std::string text = "[Favorite]\n";
    for (int code : codes)
        text += std::to_string(code) + ",F" + std::to_string(code) + ",\n";
    text += "-1\n[END]";
    const RecordedGdalErrors errors;
    ASSERT_TRUE(Load(text));
    // The same messages in the same order: the failing code stands twice in the list and has to be
    // reported twice.
    EXPECT_EQ(errors.Lines(), freshErrors);
    std::vector<std::string> loaded;
    const YList<void*>& favourites = m_Manager.m_pFavorite->m_Children;
    std::size_t i = 0;
    // GetNext returns the entry at pos and moves pos on, so i follows the order of the lines in
    // the file.
    for (auto pos = favourites.GetHeadPosition(); pos != nullptr; ++i) {
        auto* entry = static_cast<YCoordFile*>(favourites.GetNext(pos));
        // Stops before wkts[i] and codes[i] are read out of range, should the load have made too
        // many entries.
        ASSERT_LT(i, wkts.size());
        // An entry whose import worked becomes a -2 entry; the failing one keeps the code it was
        // given.
        EXPECT_EQ(entry->m_nCode, wkts[i].empty() ? codes[i] : -2);
        loaded.push_back(entry->m_Definition.c_str());
    }
    // Comparing whole vectors also catches entries that are missing at the end, which the loop
    // cannot see.
    EXPECT_EQ(loaded, wkts);
}

TEST_F(FilesTest, BinaryGarbageLoadsWithoutHarm) {
    std::string garbage;
    // A fixed start value and unsigned arithmetic, which wraps by definition, give the same bytes
    // on every run.
    unsigned state = 12345;
    for (int i = 0; i < 20000; ++i) {
        state = state * 1103515245u + 12345u;
        // Bits 16 to 23 are used because the low bits of such a generator repeat after a short
        // period.
        garbage += static_cast<char>(state >> 16);
        // True for 21 values of i, from 0 to 19940. Each time a real header and the start of a
        // folder line are put in, so the bytes that follow are read as a folder name inside a
        // section and not just skipped.
        if (i % 997 == 0)
            garbage += "\n[GCS]\n0,";
    }
    EXPECT_TRUE(Load(garbage));
    ASSERT_NE(m_Manager.m_pGeographic, nullptr);
    m_Manager.SaveCSini();
    // Only the ability to load the saved result is asked for; what the garbage turned into is left
    // open.
    EXPECT_TRUE(m_Manager.LoadCSini());
}

TEST_F(FilesTest, LongLinesSurviveLoadAndSave) {
    // Well past any fixed line buffer: a 5000-character definition, a long name and a long
    // folder name (so a long section header).
    std::string definition = "PROJCS[\"Long\",EXTENSION[\"PROJ4\",\"";
    // The filler overshoots and is then cut to 4998 characters; the closing quote and bracket
    // bring it to exactly 5000. Its commas also show that a definition is not cut at a separator.
    while (definition.size() < 4998)
        definition += "+towgs84=1,2,3 ";
    definition.resize(4998);
    definition += "\"]";
    ASSERT_EQ(definition.size(), 5000u);
    const std::string longName(1500, 'n');
    const std::string longFolder(2000, 'f');
    const std::string text = "[GCS]\n0," + longFolder + "\n-1\n[GCS:" + longFolder + "]\n-2," +
                             longName + "," + definition + "\n-1\n[PCS]\n-1\n[Favorite]\n-1\n[END]";

    ASSERT_TRUE(Load(text));
    const std::string path = "GCS:" + longFolder + ":" + longName;
    auto* entry = static_cast<YCoordFile*>(m_Manager.Find(path.c_str()));
    ASSERT_NE(entry, nullptr);
    // Must hold before m_Definition is read, since the cast above is valid only for an entry.
    ASSERT_EQ(entry->IsFolder(), 0);
    EXPECT_EQ(std::string(entry->m_Definition.c_str()), definition);
    // A header or folder line broken into pieces would leave extra children here.
    EXPECT_EQ(m_Manager.m_pGeographic->m_Children.GetCount(), 1);
    // The text is already in the form a save writes, without a line end after [END], so it must
    // come back byte for byte.
    EXPECT_EQ(Saved(), text);
}

// A file deeper than the folder limits, as a chain of nested folders: the tree takes the
// folders within the limits, and the save writes the rest back as it was read.
TEST_F(FilesTest, FoldersBeyondTheLimitsAreKeptOutOfTheTreeAndInTheFile) {
    const int depth = YCSFileManager::kMaxFolderDepth + 20;
    std::string text;
    std::string path = "GCS";
    // Each section holds one sub-folder line and one numbered entry, and each header is one
    // component longer than the last: [GCS], [GCS:a], [GCS:a:a] and so on, 20 levels past the
    // limit.
    for (int level = 1; level <= depth; ++level) {
        text += "[" + path + "]\n0,a\n-2,e" + std::to_string(level) + ",D\n-1\n";
        path += ":a";
    }
    text += "[END]";
    ASSERT_TRUE(Load(text));

    // The root counts as level 1.
    int levels = 1;
    const YCoordFolder* folder = m_Manager.m_pGeographic;
    for (;;) {
        // A folder within the limit holds its sub-folder and its entry. The one at the limit holds
        // the entry alone, because its sub-folder line was refused.
        ASSERT_EQ(folder->m_Children.GetCount(), levels < YCSFileManager::kMaxFolderDepth ? 2 : 1);
        // The sub-folder line stands first in each section, so the first child is the way down;
        // when it is an entry, the chain has ended.
        auto* first = static_cast<CCPlugIns::YCoordNode*>(
            folder->m_Children.GetAt(folder->m_Children.GetHeadPosition()));
        if (!first->IsFolder())
            break;
        folder = static_cast<const YCoordFolder*>(first);
        ++levels;
    }
    EXPECT_EQ(levels, YCSFileManager::kMaxFolderDepth);
    const auto& unplaced = m_Manager.UnplacedSections();
    // At the deepest level allowed, the line "0,a" has no place. The sections of the 20 levels
    // below it have no folder, which makes 1 + 20.
    ASSERT_EQ(unplaced.size(), 21u) << "one sub-folder line and 20 sections";
    for (const auto& section : unplaced)
        EXPECT_EQ(section.reason, YCSFileManager::Unplaced::kBeyondLimits);

    const std::string saved = Saved();
    EXPECT_EQ(cattest::FirstLostLine(text, saved), "");
    ASSERT_TRUE(m_Manager.LoadCSini());
    EXPECT_EQ(Saved(), saved);
}

// Trees a program builds beyond the limits: a save refuses them and leaves the file as it was;
// copying and destroying them takes no recursion (a chain this deep would exhaust the stack).
TEST_F(FilesTest, TreesBeyondTheLimitsAreRefusedBySavesAndHandledWithoutRecursion) {
    ASSERT_TRUE(Load("[GCS]\n4326,WGS 84,\n-1\n[END]"));
    YCoordFolder* folder = m_Manager.m_pGeographic;
    // Built directly in memory, where adding folders is not held to the limit that loading
    // applies.
    for (int level = 0; level < 200000; ++level)
        folder = cattest::AddFolder(folder, "a");
    // The result is the path of the first folder past the limit. "GCS" has 3 characters and is
    // level 1, and each further level adds the two characters ":a", so the folder at level
    // kMaxFolderDepth + 1 has a path of 3 + 2 * kMaxFolderDepth characters.
    EXPECT_EQ(m_Manager.FolderBeyondLimits().size(), 3u + 2u * YCSFileManager::kMaxFolderDepth);
    {
        QuietGdal quiet;
        EXPECT_EQ(m_Manager.SaveCatalogue(), YCSFileManager::SaveResult::kBeyondLimits);
    }
    // The refused save must not have touched the file, not even to write the part within the
    // limits.
    EXPECT_EQ(ReadFile(m_Resource.Catalogue()), "[GCS]\n4326,WGS 84,\n-1\n[END]");

    // Copying walks the whole chain. The copy is destroyed at the end of the test, while the
    // original chain goes when the load below replaces the tree.
    const YCSFileManager copy(m_Manager);
    EXPECT_EQ(copy.FolderBeyondLimits(), m_Manager.FolderBeyondLimits());
    ASSERT_TRUE(m_Manager.LoadCSini());
    // An empty path means that every folder is within the limits.
    EXPECT_EQ(m_Manager.FolderBeyondLimits(), "");
}

TEST_F(FilesTest, LineBreaksInNamesAndDefinitionsAreSavedAsSpaces) {
    ASSERT_FALSE(m_Manager.LoadCSini());
    cattest::AddFolder(m_Manager.m_pProjected, "Two\nLines");
    // Holds all three kinds of line break: LF, CR LF and a CR at the very end.
    const YString pretty("PROJCS[\"Grid\",\n    GEOGCS[\"WGS 84\"],\r\n    UNIT[\"metre\",1]]\r");
    m_Manager.AddFile(m_Manager.m_pProjected, pretty, "My\r\nGrid");

    const std::string saved = Saved();
    // Each break becomes one space, with CR LF counted as one break, so a break and the four
    // blanks of indentation give five spaces. Written as it is, a break would split the record
    // into two lines.
    EXPECT_EQ(saved,
              "[GCS]\n-1\n[PCS]\n0,Two Lines\n"
              "-2,My Grid,PROJCS[\"Grid\",     GEOGCS[\"WGS 84\"],     UNIT[\"metre\",1]] \n-1\n"
              "[PCS:Two Lines]\n-1\n[Favorite]\n-1\n[END]");
    ASSERT_TRUE(m_Manager.LoadCSini());
    EXPECT_EQ(Saved(), saved);
}

TEST_F(FilesTest, FolderNameWithACommaKeepsItsEntriesAcrossSaveAndLoad) {
    ASSERT_FALSE(m_Manager.LoadCSini());
    // The folder line is saved as "0,Europe, West" and read back as "Europe". The section header
    // carries the full name too, so it has to be shortened in the same way or ETRS89 would have no
    // folder.
    YCoordFolder* folder = cattest::AddFolder(m_Manager.m_pGeographic, "Europe, West");
    m_Manager.AddFile(folder, 4258, "ETRS89");
    m_Manager.SaveCSini();
    ASSERT_TRUE(m_Manager.LoadCSini());
    // The name is cut at the comma when read back, and the section follows it.
    EXPECT_EQ(Dump(m_Manager), "GCS{Europe{4258|ETRS89|}} PCS{} Favorite{}");
}

TEST_F(FilesTest, CatalogueFileSitsInTheResourceFolderWithOneSeparator) {
    struct Case {
        const char* folder;
        const char* catalogue;
        const char* proj4;
    };
    // A separator is added only where the folder lacks one, an existing '/' or '\' is kept, and an
    // empty folder gives the bare file name, not a path from the root.
    const std::vector<Case> cases = {
        {"/data/Res", "/data/Res/CoordSystems.ini", "/data/Res/proj4.dat"},
        {"/data/Res/", "/data/Res/CoordSystems.ini", "/data/Res/proj4.dat"},
        {"C:\\Res\\", "C:\\Res\\CoordSystems.ini", "C:\\Res\\proj4.dat"},
        {"", "CoordSystems.ini", "proj4.dat"},
    };
    for (const Case& c : cases) {
        // The resource path is a static member, so the change outlasts this loop; it is set back
        // to the test's own folder below.
        CCPlugIns::Ycc::m_ResourcePath = c.folder;
        EXPECT_STREQ(YCSFileManager::CatalogueFilePath(), c.catalogue) << c.folder;
        EXPECT_STREQ(YCSFileManager::Proj4FilePath(), c.proj4) << c.folder;
    }
    // And a real folder given with its trailing separator.
    CCPlugIns::Ycc::m_ResourcePath = (m_Resource.Path() + "/").c_str();
    // The text is written through the path of the test folder and loaded through the one with the
    // trailing separator, so this passes only if both lead to the same file.
    EXPECT_TRUE(Load("[GCS]\n4326,WGS 84,\n-1\n[END]"));
    EXPECT_EQ(Dump(m_Manager), "GCS{4326|WGS 84|} PCS{} Favorite{}");
}

// ---- Saving never loses the old catalogue ------------------------------------------------

class SafeSaveTest : public FilesTest {
protected:
    void SetUp() override {
        m_Old = ReadFile(cattest::FixturePath("worked_example.ini"));
        ASSERT_TRUE(Load(m_Old));
        // The new contents differ from the old.
        m_Manager.AddFile(m_Manager.m_pGeographic, 4230, "ED50");
        // Taken after the load and before any save, so a temporary file left by a save shows up as
        // a difference.
        m_Before = FolderContents(m_Resource.Path());
    }
    // The old catalogue is unchanged and no new file is left beside it.
    void ExpectOldCatalogueKept() {
        EXPECT_EQ(ReadFile(m_Resource.Catalogue()), m_Old);
        EXPECT_EQ(FolderContents(m_Resource.Path()), m_Before);
    }

    std::string m_Old;
    std::set<std::string> m_Before;
};

TEST_F(SafeSaveTest, ReplacesTheCatalogueKeepingItsPermissions) {
    // A mode that a newly created file would not normally have, so it is seen only if the save
    // carries it over.
    ASSERT_EQ(chmod(m_Resource.Catalogue().c_str(), 0640), 0);
    const std::string saved = Saved();
    // Shows that the save did write the new entry; otherwise an untouched file would pass the
    // checks on mode and folder contents.
    EXPECT_NE(saved.find("\n4230,ED50,\n"), std::string::npos);
    EXPECT_EQ(FolderContents(m_Resource.Path()), m_Before);
    struct stat info;
    ASSERT_EQ(stat(m_Resource.Catalogue().c_str(), &info), 0);
    // The mask keeps the permission and special bits and drops the file type, which st_mode also
    // holds.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(SafeSaveTest, ReadOnlyFolder) {
    ASSERT_EQ(chmod(m_Resource.Path().c_str(), 0555), 0);
    const std::string probe = m_Resource.File("probe");
    // The superuser is not bound by the folder's mode, so whether it takes effect is found by
    // trying to create a file, not by looking at the user id.
    const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd >= 0) {
        close(fd);
        unlink(probe.c_str());
        // Write permission has to come back before the skip leaves the test, or the files in the
        // folder could not be removed.
        chmod(m_Resource.Path().c_str(), 0755);
        GTEST_SKIP() << "this user writes into read-only folders; DiskFullWhileWriting covers it";
    }
    m_Manager.SaveCSini();
    // Restored before the checks, so that a failing one does not leave a read-only folder behind.
    chmod(m_Resource.Path().c_str(), 0755);
    ExpectOldCatalogueKept();
}

TEST_F(SafeSaveTest, DiskFullWhileWriting) {
    // A file-size limit makes the writes of the new file fail part-way, for any user.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays, which lets an ordinary user raise the
    // soft one again.
    small.rlim_cur = 100;
    // The new catalogue is longer than the old one, so a limit below the old size is sure to be
    // hit during the write.
    ASSERT_LT(small.rlim_cur, m_Old.size());
    // By default this signal ends the process when the limit is passed. Ignored, it lets the write
    // fail with an error that the save can handle, so it must be set before the limit.
    const sighandler_t previous = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    m_Manager.SaveCSini();
    // The limit goes back before the signal handling, and both before the checks, so that nothing
    // else the test program writes meets the small limit.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, previous);
    ExpectOldCatalogueKept();
}

TEST_F(SafeSaveTest, CatalogueCannotBeReplaced) {
    // A folder in the catalogue's place: the new file is written whole, the rename fails.
    const std::string catalogue = m_Resource.Catalogue();
    // The folder that takes the file's place is given a file of its own. A rename cannot put a
    // plain file over a folder, so the save fails at its last step.
    ASSERT_EQ(unlink(catalogue.c_str()), 0);
    ASSERT_EQ(mkdir(catalogue.c_str(), 0755), 0);
    WriteFile(catalogue + "/keep", "kept");
    m_Manager.SaveCSini();
    EXPECT_EQ(ReadFile(catalogue + "/keep"), "kept");
    // The catalogue's own name is all that may be left: the finished new file has to be removed
    // when the rename fails.
    EXPECT_EQ(FolderContents(m_Resource.Path()), std::set<std::string>{"CoordSystems.ini"});
}

TEST_F(FilesTest, SavingBeforeAnyLoadLeavesTheCatalogueAlone) {
    WriteFile(m_Resource.Catalogue(), "[GCS]\n4326,WGS 84,\n-1\n[END]");
    // This manager has loaded nothing, so writing its contents would replace the user's entries
    // with an empty catalogue.
    YCSFileManager fresh;
    fresh.SaveCSini();
    EXPECT_EQ(ReadFile(m_Resource.Catalogue()), "[GCS]\n4326,WGS 84,\n-1\n[END]");
}

// ---- proj4.dat ---------------------------------------------------------------------------

TEST_F(FilesTest, IsExistFindsWhatSaveProj4Appended) {
    int code = 0;
    EXPECT_FALSE(m_Manager.IsExist("+proj=longlat +datum=WGS84", code)) << "no file yet";

    // Over 700 characters, to show that long records are neither cut nor split.
    const std::string longText = "+proj=tmerc +towgs84=" + std::string(700, '1') + " +no_defs";
    m_Manager.SaveProj4(100, "+proj=longlat +datum=WGS84");
    m_Manager.SaveProj4(101, "+proj=utm +zone=33 +towgs84=1,2,3");
    m_Manager.SaveProj4(102, longText.c_str());
    // The same text as record 100 under another code; both are stored, and the look-up below has
    // to return 100.
    m_Manager.SaveProj4(103, "+proj=longlat +datum=WGS84");
    m_Manager.SaveProj4(104, "+proj=merc\n+lon_0=0");
    // The text with a line break must take one line like the others, so five records give five
    // lines.
    EXPECT_EQ(Lines(ReadFile(m_Resource.Proj4())).size(), 5u) << "one line per record";

    struct Case {
        std::string proj4;
        bool found;
        int code;
    };
    // A match needs the whole text in the same case: a leading part, other capitals and the empty
    // text all fail. The text with a line break is found in the form in which it was passed to
    // SaveProj4, although the file holds it on one line.
    const std::vector<Case> cases = {
        {"+proj=longlat +datum=WGS84", true, 100},  // the first record wins
        {"+proj=utm +zone=33 +towgs84=1,2,3", true, 101},
        {longText, true, 102},
        {"+proj=merc\n+lon_0=0", true, 104},
        {"+proj=longlat", false, -7},
        {"+proj=LONGLAT +datum=WGS84", false, -7},
        {"", false, -7},
    };
    for (const Case& c : cases) {
        // No record has the code -7, so finding it afterwards shows that a failed look-up leaves
        // the caller's variable alone.
        code = -7;
        EXPECT_EQ(m_Manager.IsExist(c.proj4.c_str(), code), c.found) << c.proj4;
        EXPECT_EQ(code, c.code) << c.proj4;
    }
}

TEST_F(FilesTest, IsExistReadsHandWrittenRecords) {
    // Records with CR CR LF ends, a line without a comma, one without text, and a last record
    // that lacks its line end, to which SaveProj4 must not glue the next record.
    WriteFile(m_Resource.Proj4(), "7,+proj=a\r\r\nno comma\n8,\n 9,+proj=b\r\n10,+proj=c");
    m_Manager.SaveProj4(11, "+proj=d");

    struct Case {
        const char* proj4;
        bool found;
        int code;
    };
    // The blank before 9 does not spoil its code, and the extra CR is not taken as part of the
    // text of 7. Record 8 has an empty text, yet a search for the empty text finds nothing.
    // Finding both 10 and 11 shows that the appended record began on a line of its own.
    const std::vector<Case> cases = {
        {"+proj=a", true, 7},  {"+proj=b", true, 9},   {"+proj=c", true, 10},
        {"+proj=d", true, 11}, {"no comma", false, 0}, {"", false, 0},
    };
    for (const Case& c : cases) {
        int code = 0;
        EXPECT_EQ(m_Manager.IsExist(c.proj4, code), c.found) << c.proj4;
        EXPECT_EQ(code, c.code) << c.proj4;
    }
}

}  // namespace
