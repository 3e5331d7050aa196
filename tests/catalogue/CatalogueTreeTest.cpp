// The catalogue tree in memory: look-ups by path, ordered insertion, deletion and copies.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CatalogueTestSupport.h"
#include "driver/catalogue/YCSFileManager.h"
#include "driver/catalogue/YCoordFile.h"
#include "driver/catalogue/YCoordFolder.h"

namespace {

using CCPlugIns::YCoordFile;
using CCPlugIns::YCoordFolder;
using CCPlugIns::YCoordNode;
using CCPlugIns::YCSFileManager;
using cattest::AddEntry;
using cattest::AddFolder;
using cattest::ChildNames;
using cattest::Dump;

// Roots made by loading a catalogue that does not exist.
class TreeTest : public ::testing::Test {
protected:
    // A failed load still creates the three roots, and the tests use them straight away. Being
    // fatal, the assertion skips the test body if the load ever reports a catalogue.
    void SetUp() override { ASSERT_FALSE(m_Manager.LoadCSini()); }

    // Declared before the manager so that the folder exists before the manager is made and is
    // removed only after the manager is gone.
    cattest::ResourceFolder m_Resource;
    YCSFileManager m_Manager;
};

TEST_F(TreeTest, MissingCatalogueGivesThreeEmptyRootsWithTheirCaptions) {
    EXPECT_EQ(Dump(m_Manager), "GCS{} PCS{} Favorite{}");
    EXPECT_STREQ(m_Manager.m_pGeographic->m_Caption, "Geographic Coordinate Systems");
    EXPECT_STREQ(m_Manager.m_pProjected->m_Caption, "Projected Coordinate Systems");
    EXPECT_STREQ(m_Manager.m_pFavorite->m_Caption, "Favorite Coordinate Systems");
    // A root is the top of its tree and has no parent, while a folder or entry below it points to
    // the folder that holds it.
    EXPECT_EQ(m_Manager.m_pGeographic->m_pParent, nullptr);
    EXPECT_EQ(m_Manager.m_pGeographic->IsFolder(), 1);
}

// Uses no fixture, so nothing is loaded and the root pointers are never set up. The three edits
// have no expectation of their own: the test passes if a null folder makes them return without a
// crash.
TEST(TreeWithoutRoots, FindGivesNullAndEditsAreIgnored) {
    YCSFileManager manager;
    EXPECT_EQ(manager.Find("GCS"), nullptr);
    manager.AddFile(nullptr, 4326, "WGS 84");
    manager.AddFile(nullptr, YString("GEOGCS[]"), "WGS 84");
    manager.DeleteFile(nullptr, 4326, "WGS 84");
}

TEST_F(TreeTest, FindFollowsColonSeparatedPaths) {
    YCoordFolder* gcs = m_Manager.m_pGeographic;
    YCoordFolder* europe = AddFolder(gcs, "Europe");
    YCoordFolder* nordic = AddFolder(europe, "Nordic");
    m_Manager.AddFile(gcs, 4326, "WGS 84");
    // Taken by look-up because the test gets no pointer from AddFile. It is checked for null
    // before the cases run; otherwise the entry case could pass with null on both sides.
    YCoordNode* wgs84 = m_Manager.Find("GCS:WGS 84");
    // Two children of one name: the later one is found.
    AddFolder(europe, "Twin");
    YCoordFolder* laterTwin = AddFolder(europe, "Twin");
    // A name longer than any fixed buffer.
    const std::string longName(600, 'L');
    YCoordFolder* deep = AddFolder(nordic, longName.c_str());

    struct Case {
        std::string path;
        YCoordNode* expected;
    };
    // The first non-empty component has to name a root, or the result is null. After that, a
    // component without a match leaves the search where it stands: in "GCS:Nowhere:Europe" the
    // search is at GCS, stays there for "Nowhere", then finds "Europe" below GCS.
    const std::vector<Case> cases = {
        {"GCS", gcs},
        {"PCS", m_Manager.m_pProjected},
        {"Favorite", m_Manager.m_pFavorite},
        {"GCS:Europe:Nordic", nordic},
        {"::GCS::Europe:", europe},  // empty components are skipped
        {"GCS:Nowhere", gcs},        // unmatched components are passed over
        {"GCS:Nowhere:Europe", europe},
        {"GCS:Europe:Nordic:Nowhere", nordic},
        {"GCS:WGS 84:Europe", wgs84},  // an entry has no children
        {"GCS:Europe:Twin", laterTwin},
        {"GCS:Europe:Nordic:" + longName, deep},
        {"GCS:europe", gcs},  // names are case-sensitive
        {"gcs", nullptr},
        {"Asia:Europe", nullptr},
        {"Europe", nullptr},
        {"", nullptr},
        {":::", nullptr},
    };
    ASSERT_NE(wgs84, nullptr);
    EXPECT_EQ(wgs84->IsFolder(), 0);
    for (const Case& c : cases)
        EXPECT_EQ(m_Manager.Find(c.path.c_str()), c.expected) << "path " << c.path;
}

// A new entry goes before the first entry whose name is greater, ignoring case, or to the end if
// there is none. Folders take no part in the comparison. With a, [Sub], m in place, "c" passes a
// and the folder and lands before m, and "z" goes last.
TEST_F(TreeTest, AddFileInsertsEntriesInCaseInsensitiveNameOrderAroundFolders) {
    struct Case {
        const char* name;
        std::vector<const char*> layout;  // "[x]" is a folder, anything else an entry
        std::vector<const char*> added;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"sub-folder keeps its place", {"[Sub]"}, {"b", "A", "c"}, "[Sub] A b c"},
        {"folder between entries", {"a", "[Sub]", "m"}, {"c", "z"}, "a [Sub] c m z"},
        {"before everything", {"[Sub]", "m"}, {"B"}, "[Sub] B m"},
        {"case is ignored", {}, {"cherry", "Banana", "apple"}, "apple Banana cherry"},
        {"equal names go after", {"b"}, {"B"}, "b B"},
        {"empty folder", {}, {"x"}, "x"},
    };
    for (const Case& c : cases) {
        // A folder on the stack that belongs to no root: AddFile works on the folder it is given,
        // not on the manager's own tree.
        YCoordFolder folder;
        // The helpers append without sorting, so the starting order is exactly the one written in
        // the case. For "[Sub]" the name starts at the second character and is 5 - 2 = 3
        // characters long.
        for (const char* item : c.layout) {
            if (item[0] == '[')
                AddFolder(&folder, std::string(item + 1, std::string(item).size() - 2).c_str());
            else
                AddEntry(&folder, 1, item, "");
        }
        for (const char* name : c.added)
            m_Manager.AddFile(&folder, 4326, name);
        EXPECT_EQ(ChildNames(&folder), c.expected) << c.name;
    }
}

TEST_F(TreeTest, AddedEntriesCarryCodeOrDefinitionAndTheirParent) {
    YCoordFolder* pcs = m_Manager.m_pProjected;
    m_Manager.AddFile(pcs, 32633, "UTM 33N");
    m_Manager.AddFile(pcs, YString("PROJCS[\"unnamed\",GEOGCS[\"unnamed\"]]"), "My Grid");

    // "My Grid" was added second but sorts before "UTM 33N". An entry made from a definition gets
    // code -2, and each quoted "unnamed" in its text becomes the entry's name. An entry made from
    // a code keeps an empty definition.
    EXPECT_EQ(Dump(pcs), "-2|My Grid|PROJCS[\"My Grid\",GEOGCS[\"My Grid\"]];32633|UTM 33N|");
    // Find returns the base node type. The cast holds only because this path names an entry; for a
    // folder it would be wrong.
    auto* grid = static_cast<YCoordFile*>(m_Manager.Find("PCS:My Grid"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->m_pParent, pcs);
    EXPECT_STREQ(grid->m_Caption, "My Grid");
}

TEST_F(TreeTest, DeleteFileRemovesOnlyTheFirstMatchingEntry) {
    struct Case {
        const char* name;
        bool byDefinition;
        int code;
        const char* definition;
        const char* entryName;
        std::string expected;
    };
    // Starting layout: [Twin] folder, entries Twin(4326), Twin(4326), Grid(-2, "WKT-A").
    const std::string all = "Twin{};4326|Twin|;4326|Twin|;-2|Grid|WKT-A";
    // An entry goes only if its name matches exactly, case included, and its code or definition
    // matches too. The folder named Twin stays in every case, although it comes first and shares
    // the name.
    const std::vector<Case> cases = {
        {"name and code", false, 4326, "", "Twin", "Twin{};4326|Twin|;-2|Grid|WKT-A"},
        {"right name, other code", false, 4258, "", "Twin", all},
        {"name is case-sensitive", false, 4326, "", "twin", all},
        {"by definition", true, 0, "WKT-A", "Grid", "Twin{};4326|Twin|;4326|Twin|"},
        {"other definition", true, 0, "WKT-B", "Grid", all},
    };
    for (const Case& c : cases) {
        YCoordFolder folder;
        AddFolder(&folder, "Twin");
        AddEntry(&folder, 4326, "Twin", "");
        AddEntry(&folder, 4326, "Twin", "");
        AddEntry(&folder, -2, "Grid", "WKT-A");

        // The type of the second argument picks the overload: a YString compares definitions, an
        // int compares codes.
        if (c.byDefinition)
            m_Manager.DeleteFile(&folder, YString(c.definition), c.entryName);
        else
            m_Manager.DeleteFile(&folder, c.code, c.entryName);
        EXPECT_EQ(Dump(&folder), c.expected) << c.name;
    }
}

TEST_F(TreeTest, CopiesAreDeepAndIndependent) {
    YCoordFolder* europe = AddFolder(m_Manager.m_pGeographic, "Europe");
    m_Manager.AddFile(europe, 4258, "ETRS89");
    const std::string before = Dump(m_Manager);

    {
        // The inner scope destroys the copy before the original is dumped again, so the later
        // comparison covers the copy's edits as well as its destruction.
        YCSFileManager copy(m_Manager);
        EXPECT_EQ(Dump(copy), before);
        EXPECT_NE(copy.m_pGeographic, m_Manager.m_pGeographic);
        auto* copiedEurope = static_cast<YCoordFolder*>(copy.Find("GCS:Europe"));
        ASSERT_NE(copiedEurope, europe);
        // Parent pointers have to lead into the copy's own tree. Left as they were, they would
        // point into the original and dangle once it is gone.
        EXPECT_EQ(copiedEurope->m_pParent, copy.m_pGeographic);
        EXPECT_EQ(copy.Find("GCS:Europe:ETRS89")->m_pParent, copiedEurope);
        copy.DeleteFile(copiedEurope, 4258, "ETRS89");
        copy.AddFile(copy.m_pProjected, 32633, "UTM 33N");
    }
    EXPECT_EQ(Dump(m_Manager), before);

    YCSFileManager assigned;
    assigned = m_Manager;
    const YCSFileManager& itself = assigned;
    // A self-assignment, made through a reference to the same object. An assignment that cleared
    // its target before copying would lose the tree here.
    assigned = itself;
    EXPECT_EQ(Dump(assigned), before);

    // A folder assigned from its own sub-folder takes copies of what lies below it.
    YCoordFolder* gcs = m_Manager.m_pGeographic;
    *gcs = *europe;
    // Europe was one of the children that the assignment replaces, so its contents have to be
    // copied before it goes. The europe pointer must not be used from here on.
    EXPECT_EQ(Dump(gcs), "4258|ETRS89|");
    EXPECT_STREQ(gcs->m_Name, "Europe");
    auto* etrs = static_cast<YCoordNode*>(gcs->m_Children.GetAt(gcs->m_Children.GetHeadPosition()));
    // The entry's parent is the folder that was assigned to, not the sub-folder it was copied
    // from.
    EXPECT_EQ(etrs->m_pParent, gcs);
}

}  // namespace
