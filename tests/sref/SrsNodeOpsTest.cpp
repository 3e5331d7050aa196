/*
 * Exercises edits on coordinate-system trees: sorting children, adding missing units, stripping
 * transformation parameters, replacing values from lists and building a definition from Ozi text
 * lines. Most inputs are WKT strings parsed into nodes, and results are compared as text that GDAL
 * has written on both sides, so differences in quoting do not matter. AdoptTree places a parsed
 * tree under a reference without an import, which lets a test start from an unusual order or a
 * missing unit. The closing tests cover deep copies and ownership when plug-in nodes are handed to
 * other owners.
 */
#include <memory>
#include <string>
#include <vector>

#include <cpl_string.h>
#include <gtest/gtest.h>
#include <ogr_spatialref.h>

#include "SrefTestSupport.h"
#include "driver/sref/SrsNodeOps.h"
#include "driver/sref/YSRSNode.h"
#include "driver/sref/YSpatialReference.h"

using CCPlugIns::YSpatialReference;
using sreftest::CountNodes;
using sreftest::NodeWkt;
using sreftest::Normalised;
using sreftest::ParseNode;
using sreftest::QuietErrors;
using sreftest::ReadFixture;

namespace {

// The check is non-fatal because googletest's fatal assertions need a function that returns void.
// After a failed parse the caller therefore goes on with a null pointer.
std::unique_ptr<OGR_SRSNode> Parse(const std::string& wkt) {
    std::unique_ptr<OGR_SRSNode> node(ParseNode(wkt));
    EXPECT_NE(nullptr, node) << wkt;
    return node;
}

// A reference whose tree is exactly `wkt` (GDAL adopts the parsed nodes as they stand).
void AdoptTree(OGRSpatialReference& srs, const std::string& wkt) {
    // SetRoot takes the parsed tree over, so nothing is deleted here. A text that does not parse
    // arrives as null and is caught by the next line, but that assertion leaves only this helper
    // and not the calling test.
    srs.SetRoot(ParseNode(wkt));
    ASSERT_NE(nullptr, srs.GetRoot());
}

// ---------------------------------------------------------------------------------------------
// Node FixupOrdering.

struct OrderingCase {
    const char* name;
    const char* input;
    const char* expected;
};

std::ostream& operator<<(std::ostream& os, const OrderingCase& c) { return os << c.name; }

class NodeOrdering : public ::testing::TestWithParam<OrderingCase> {};

// Success is expected even where nothing moves, so the return code does not tell whether the order
// changed.
TEST_P(NodeOrdering, SortsChildrenByTheNodesRule) {
    auto node = Parse(GetParam().input);
    EXPECT_EQ(OGRERR_NONE, CCPlugIns::NodeFixupOrdering(node.get()));
    EXPECT_EQ(Normalised(GetParam().expected), NodeWkt(node.get()));
}

// In ProjcsNested the children after the name arrive as UNIT, PARAMETER a, PROJECTION, GEOGCS,
// AUTHORITY, PARAMETER b and leave as GEOGCS, PROJECTION, PARAMETER a, PARAMETER b, UNIT,
// AUTHORITY. In UnknownChildBlocks the FOO node splits the list: UNIT and AUTHORITY are already in
// order before it, and only PRIMEM and DATUM behind it change places, although DATUM would
// otherwise come first.
const OrderingCase kOrderingCases[] = {
    // Nested nodes are ordered too; equal ranks keep their order (PARAMETER a before b).
    {"ProjcsNested",
     R"(PROJCS["p",UNIT["metre",1],PARAMETER["a",1],PROJECTION["TM"],GEOGCS["g",UNIT["degree",1],)"
     R"(DATUM["d",AUTHORITY["EPSG","1"],SPHEROID["s",1,2]],PRIMEM["Greenwich",0]],)"
     R"(AUTHORITY["EPSG","2"],PARAMETER["b",2]])",
     R"(PROJCS["p",GEOGCS["g",DATUM["d",SPHEROID["s",1,2],AUTHORITY["EPSG","1"]],)"
     R"(PRIMEM["Greenwich",0],UNIT["degree",1]],PROJECTION["TM"],PARAMETER["a",1],)"
     R"(PARAMETER["b",2],UNIT["metre",1],AUTHORITY["EPSG","2"]])"},
    // A child outside the rule stays put and nothing crosses it.
    {"UnknownChildBlocks",
     R"(GEOGCS["g",UNIT["degree",1],AUTHORITY["EPSG","9"],FOO["x"],PRIMEM["p",0],DATUM["d",SPHEROID["s",1,2]]])",
     R"(GEOGCS["g",UNIT["degree",1],AUTHORITY["EPSG","9"],FOO["x"],DATUM["d",SPHEROID["s",1,2]],PRIMEM["p",0]])"},
    {"ValuesIgnoreCase", R"(geogcs["g",unit["degree",1],datum["d",spheroid["s",1,2]]])",
     R"(geogcs["g",datum["d",spheroid["s",1,2]],unit["degree",1]])"},
    {"GeoccsUsesTheGeogcsRule",
     R"(GEOCCS["c",AXIS["X",OTHER],UNIT["metre",1],PRIMEM["G",0],DATUM["d",SPHEROID["s",1,2]]])",
     R"(GEOCCS["c",DATUM["d",SPHEROID["s",1,2]],PRIMEM["G",0],UNIT["metre",1],AXIS["X",OTHER]])"},
    {"DatumRule", R"(DATUM["d",AUTHORITY["EPSG","6326"],TOWGS84[0,0,0,0,0,0,0],SPHEROID["s",1,2]])",
     R"(DATUM["d",SPHEROID["s",1,2],TOWGS84[0,0,0,0,0,0,0],AUTHORITY["EPSG","6326"]])"},
    // Too few children, or a node without a rule: unchanged.
    {"TwoChildrenUntouched", R"(DATUM["d",AUTHORITY["EPSG","1"]])",
     R"(DATUM["d",AUTHORITY["EPSG","1"]])"},
    {"NodeWithoutRuleUntouched", R"(VERT_CS["v",UNIT["metre",1],VERT_DATUM["d",2005]])",
     R"(VERT_CS["v",UNIT["metre",1],VERT_DATUM["d",2005]])"},
};

INSTANTIATE_TEST_SUITE_P(SrsNodeOps, NodeOrdering, ::testing::ValuesIn(kOrderingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SrsNodeOps, NodeFixupOrderingOfNullIsHarmless) {
    EXPECT_EQ(OGRERR_NONE, CCPlugIns::NodeFixupOrdering(nullptr));
}

// ---------------------------------------------------------------------------------------------
// Reference FixupOrdering and Fixup.

TEST(SrsNodeOps, ReferenceFixupOrderingOrdersTheTreeGdalKeepsUsing) {
    YSpatialReference srs;
    EXPECT_EQ(OGRERR_NONE, srs.FixupOrdering());  // empty definition

    AdoptTree(srs, ReadFixture("unordered_projcs.wkt"));
    EXPECT_EQ(OGRERR_NONE, srs.FixupOrdering());

    const OGR_SRSNode* root = srs.GetRoot();
    // Child 0 is the name. GEOGCS, PROJECTION, UNIT and AUTHORITY take 1, 2, 8 and 9, which leaves
    // 3 to 7 for five parameters of equal rank in their input order.
    ASSERT_EQ(10, root->GetChildCount());
    EXPECT_STREQ("GEOGCS", root->GetChild(1)->GetValue());
    EXPECT_STREQ("PROJECTION", root->GetChild(2)->GetValue());
    EXPECT_STREQ("central_meridian", root->GetChild(3)->GetChild(0)->GetValue());
    EXPECT_STREQ("latitude_of_origin", root->GetChild(7)->GetChild(0)->GetValue());
    EXPECT_STREQ("UNIT", root->GetChild(8)->GetValue());
    EXPECT_STREQ("AUTHORITY", root->GetChild(9)->GetValue());
    EXPECT_EQ(Normalised(R"(DATUM["WGS_1984",SPHEROID["WGS 84",6378137,298.257223563],)"
                         R"(AUTHORITY["EPSG","6326"]])"),
              NodeWkt(srs.GetAttrNode("DATUM")));
    // These queries go through GDAL's own lookups and show that it still understands the
    // definition after its nodes have moved.
    EXPECT_EQ(15.0, srs.GetProjParm("central_meridian"));
    EXPECT_TRUE(srs.IsProjected());

    // Moved nodes stay part of the definition: an edit inside one of them is seen by GDAL.
    srs.GetAttrNode("SPHEROID")->GetChild(0)->SetValue("Moved spheroid");
    EXPECT_NE(std::string::npos, sreftest::ExportWkt(srs).find("Moved spheroid"));
}

struct FixupCase {
    const char* name;
    const char* input;
    const char* system;  // the node that must hold exactly one unit afterwards
    // GetAttrNode takes the bar as a step down the tree. GDAL looks at direct children first, so
    // PROJCS|UNIT finds the projected system's own unit ahead of the one inside GEOGCS.
    const char* unitPath;
    const char* unitName;
    const char* unitFactor;
};

std::ostream& operator<<(std::ostream& os, const FixupCase& c) { return os << c.name; }

class Fixup : public ::testing::TestWithParam<FixupCase> {};

TEST_P(Fixup, AddsMissingUnitsThenOrders) {
    const FixupCase& c = GetParam();
    QuietErrors quiet;
    YSpatialReference srs;
    // The tree is adopted as parsed, so a unit missing from the text is still missing when Fixup
    // runs.
    AdoptTree(srs, c.input);
    EXPECT_EQ(OGRERR_NONE, srs.Fixup());

    const OGR_SRSNode* unit = srs.GetAttrNode(c.unitPath);
    ASSERT_NE(nullptr, unit) << NodeWkt(srs.GetRoot());
    ASSERT_EQ(2, unit->GetChildCount());
    EXPECT_STREQ(c.unitName, unit->GetChild(0)->GetValue());
    EXPECT_STREQ(c.unitFactor, unit->GetChild(1)->GetValue());
    const OGR_SRSNode* system = srs.GetAttrNode(c.system);
    // Only direct children are counted: the degree unit inside a nested GEOGCS does not matter,
    // while a second unit added beside an existing one would give 2.
    int units = 0;
    for (int i = 0; i < system->GetChildCount(); ++i)
        units += EQUAL(system->GetChild(i)->GetValue(), "UNIT") ? 1 : 0;
    EXPECT_EQ(1, units);
}

// Factors are compared as text, so Fixup must write exactly these digits. The last row guards
// against replacing a unit that is neither metre nor degree.
const FixupCase kFixupCases[] = {
    {"ProjcsGetsMetreBeforeAuthority",
     R"(PROJCS["p",GEOGCS["g",DATUM["d",SPHEROID["s",6378137,298.257223563]],PRIMEM["Greenwich",0],)"
     R"(UNIT["degree",0.0174532925199433]],PROJECTION["Transverse_Mercator"],AUTHORITY["EPSG","1"]])",
     "PROJCS", "PROJCS|UNIT", "metre", "1"},
    {"GeogcsGetsDegree",
     R"(GEOGCS["g",DATUM["d",SPHEROID["s",6378137,298.257223563]],PRIMEM["Greenwich",0]])",
     "GEOGCS", "GEOGCS|UNIT", "degree", "0.0174532925199433"},
    {"LocalCsGetsMetre", R"(LOCAL_CS["site"])", "LOCAL_CS", "LOCAL_CS|UNIT", "metre", "1"},
    {"ExistingUnitKept", R"(LOCAL_CS["site",UNIT["US survey foot",0.304800609601219]])", "LOCAL_CS",
     "LOCAL_CS|UNIT", "US survey foot", "0.304800609601219"},
};

INSTANTIATE_TEST_SUITE_P(SrsNodeOps, Fixup, ::testing::ValuesIn(kFixupCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SrsNodeOps, FixupPlacesTheAddedUnitByTheRule) {
    YSpatialReference srs;
    // Relies on the row without a linear unit staying first in the table. The result is the name,
    // GEOGCS, PROJECTION, UNIT and AUTHORITY, so UNIT at 3 ahead of AUTHORITY at 4 shows that the
    // ordering covers the added node as well.
    AdoptTree(srs, kFixupCases[0].input);
    ASSERT_EQ(OGRERR_NONE, srs.Fixup());
    const OGR_SRSNode* root = srs.GetRoot();
    ASSERT_EQ(5, root->GetChildCount());
    EXPECT_STREQ("UNIT", root->GetChild(3)->GetValue());
    EXPECT_STREQ("AUTHORITY", root->GetChild(4)->GetValue());
}

// ---------------------------------------------------------------------------------------------
// StripCTParms.

TEST(SrsNodeOps, StripCTParmsRemovesTransformationParametersFromTheWholeTree) {
    YSpatialReference srs;
    AdoptTree(srs, ReadFixture("strip_ctparms.wkt"));
    EXPECT_EQ(OGRERR_NONE, srs.StripCTParms());
    // Fetched after the call because StripCTParms can replace or remove the root, as the compound
    // and local cases below show.
    const OGR_SRSNode* root = srs.GetRoot();
    for (const char* name : {"AUTHORITY", "TOWGS84", "AXIS", "EXTENSION"})
        EXPECT_EQ(0, CountNodes(root, name)) << name;
    // Guards against stripping too much: the spheroid and the projection parameters define the
    // system and have to stay.
    EXPECT_EQ(1, CountNodes(root, "SPHEROID"));
    EXPECT_EQ(5, CountNodes(root, "PARAMETER"));
    EXPECT_TRUE(srs.IsProjected());
}

TEST(SrsNodeOps, StripCTParmsOfANodeLeavesTheRestAlone) {
    YSpatialReference srs;
    AdoptTree(srs, ReadFixture("strip_ctparms.wkt"));
    // A node argument limits the work to its subtree. This one belongs to the reference's own
    // tree, so the definition changes along with it.
    EXPECT_EQ(OGRERR_NONE, srs.StripCTParms(srs.GetAttrNode("GEOGCS")));
    EXPECT_EQ(0, CountNodes(srs.GetAttrNode("GEOGCS"), "AUTHORITY"));
    EXPECT_EQ(0, CountNodes(srs.GetAttrNode("GEOGCS"), "TOWGS84"));
    EXPECT_EQ(2, CountNodes(srs.GetRoot(), "AUTHORITY"));  // PROJCS and its UNIT
    EXPECT_EQ(2, CountNodes(srs.GetRoot(), "AXIS"));
    EXPECT_EQ(1, CountNodes(srs.GetRoot(), "EXTENSION"));
}

TEST(SrsNodeOps, StripCTParmsEmptiesALocalRootAndIgnoresAnEmptyDefinition) {
    YSpatialReference empty;
    EXPECT_EQ(OGRERR_NONE, empty.StripCTParms());
    EXPECT_EQ(nullptr, empty.GetRoot());

    YSpatialReference local;
    ASSERT_EQ(OGRERR_NONE, local.SetLocalCS("site grid"));
    // A null node means the whole definition, just like the call without an argument. A local
    // system is not edited but dropped, so callers must expect a null root after a successful
    // call.
    EXPECT_EQ(OGRERR_NONE, local.StripCTParms(nullptr));
    EXPECT_EQ(nullptr, local.GetRoot());
}

TEST(SrsNodeOps, StripCTParmsDropsTheVerticalPartFirst) {
    YSpatialReference compound;
    // Joins UTM zone 33 north with a height system, which gives a compound root that has the
    // PROJCS as one of its parts. After the strip that PROJCS is the root itself, and its
    // authority nodes are gone as well.
    ASSERT_EQ(OGRERR_NONE, compound.SetFromUserInput("EPSG:32633+5773"));
    ASSERT_TRUE(compound.IsCompound());
    EXPECT_EQ(OGRERR_NONE, compound.StripCTParms());
    EXPECT_FALSE(compound.IsCompound());
    EXPECT_STREQ("PROJCS", compound.GetRoot()->GetValue());
    EXPECT_EQ(0, CountNodes(compound.GetRoot(), "AUTHORITY"));
}

TEST(SrsNodeOps, StripCTParmsOfAPlugInNodeEditsThatNode) {
    CCPlugIns::YSRSNode node;
    // TOWGS84 sits directly under the top node and AUTHORITY one level deeper, so the strip has to
    // descend to remove both.
    const std::string wkt = R"(DATUM["d",SPHEROID["s",1,2,AUTHORITY["EPSG","1"]],TOWGS84[1,2,3]])";
    const char* cursor = wkt.c_str();
    ASSERT_EQ(OGRERR_NONE, node.importFromWkt(&cursor));
    YSpatialReference srs;
    ASSERT_EQ(OGRERR_NONE, srs.importFromEPSG(4326));
    // The node is not part of the definition held by srs, so the edit must go to the argument and
    // leave the reference's own tree as it was.
    EXPECT_EQ(OGRERR_NONE, srs.StripCTParms(&node));
    EXPECT_EQ(Normalised(R"(DATUM["d",SPHEROID["s",1,2]])"), NodeWkt(&node));
    EXPECT_GT(CountNodes(srs.GetRoot(), "AUTHORITY"), 0) << "the definition is untouched";
}

// ---------------------------------------------------------------------------------------------
// applyRemapper.

struct RemapCase {
    const char* name;
    const char* input;
    const char* nodeName;  // null: every node is eligible
    // The value source[i] is replaced by target[i]. An empty target does not count as a
    // replacement, and a target list that ends early is treated as if the rest were empty.
    std::vector<const char*> source;
    std::vector<const char*> target;
    // Distance between the source entries that are compared: 2 looks at entries 0, 2, 4 and so on.
    // Values below 1 act as 1.
    int step;
    // TRUE treats the top node as if its parent had matched nodeName, which makes the top node's
    // own value eligible.
    int childOfHit;
    const char* expected;
};

std::ostream& operator<<(std::ostream& os, const RemapCase& c) { return os << c.name; }

class Remapper : public ::testing::TestWithParam<RemapCase> {};

// A null-terminated list of exactly the given entries, so that reads past it are caught.
std::vector<char*> NullTerminated(const std::vector<const char*>& values) {
    // Holds borrowed pointers only. The const_cast merely fits the char** parameters, and since
    // the strings are literals, the remapper must not write through them.
    std::vector<char*> list;
    for (const char* v : values)
        list.push_back(const_cast<char*>(v));
    list.push_back(nullptr);
    return list;
}

TEST_P(Remapper, ReplacesValuesOfChildrenOfHits) {
    const RemapCase& c = GetParam();
    auto node = Parse(c.input);
    // Both lists need a name of their own, because the call receives raw pointers into them and
    // they must live until it returns.
    auto source = NullTerminated(c.source);
    auto target = NullTerminated(c.target);
    EXPECT_EQ(OGRERR_NONE, CCPlugIns::NodeApplyRemapper(node.get(), c.nodeName, source.data(),
                                                        target.data(), c.step, c.childOfHit));
    EXPECT_EQ(Normalised(c.expected), NodeWkt(node.get()));
}

// The text central_meridian occurs under PROJECTION and, in another case, under PARAMETER. One
// tree thus shows both the filter on the parent and the comparison that ignores case.
const char* const kTmTree =
    R"(PROJCS["p",PROJECTION["central_meridian"],PARAMETER["Central_Meridian",15],PARAMETER["false_easting",500000]])";

// In StepSkipsOddEntries, step 2 visits entries 0 and 2, so central_meridian becomes EVEN and the
// match at entry 1 is passed over. In StepPastTheEndOfTheListStops, the null is at index 3 and a
// step from 2 to 4 would jump over it, so the entries in between have to be checked too. In
// EmptyTargetIsSkipped, the first match has no replacement and the search goes on to entry 1,
// which gives CM2.
const RemapCase kRemapCases[] = {
    {"OnlyChildrenOfTheNamedNodeIgnoringCase",
     kTmTree,
     "PARAMETER",
     {"CENTRAL_MERIDIAN", "false_easting"},
     {"CM", "FE"},
     1,
     FALSE,
     R"(PROJCS["p",PROJECTION["central_meridian"],PARAMETER["CM",15],PARAMETER["FE",500000]])"},
    {"StepSkipsOddEntries",
     kTmTree,
     "PARAMETER",
     {"false_easting", "central_meridian", "central_meridian", "x"},
     {"-", "ODD", "EVEN", "-"},
     2,
     FALSE,
     R"(PROJCS["p",PROJECTION["central_meridian"],PARAMETER["EVEN",15],PARAMETER["-",500000]])"},
    {"StepPastTheEndOfTheListStops",
     kTmTree,
     "PARAMETER",
     {"a", "b", "c"},
     {"A", "B", "C"},
     2,
     FALSE,
     kTmTree},
    {"EmptyTargetIsSkipped",
     kTmTree,
     "PARAMETER",
     {"central_meridian", "central_meridian"},
     {"", "CM2"},
     1,
     FALSE,
     R"(PROJCS["p",PROJECTION["central_meridian"],PARAMETER["CM2",15],PARAMETER["false_easting",500000]])"},
    {"ShorterTargetListCountsAsEmpty",
     kTmTree,
     "PARAMETER",
     {"false_easting", "central_meridian"},
     {"FE"},
     1,
     FALSE,
     R"(PROJCS["p",PROJECTION["central_meridian"],PARAMETER["Central_Meridian",15],PARAMETER["FE",500000]])"},
    {"GrandchildrenOfAHitAreNotEligible",
     R"(A["x",B["x"]])",
     "A",
     {"x"},
     {"y"},
     1,
     FALSE,
     R"(A["y",B["x"]])"},
    {"TopNodeEligibleWhenChildOfHit",
     R"(PARAMETER["x",1])",
     "NONE",
     {"PARAMETER"},
     {"P"},
     1,
     TRUE,
     R"(P["x",1])"},
    {"NoNodeNameRemapsEveryNode",
     kTmTree,
     nullptr,
     {"PARAMETER", "15"},
     {"PARM", "16"},
     1,
     FALSE,
     R"(PROJCS["p",PROJECTION["central_meridian"],PARM["Central_Meridian",16],PARM["false_easting",500000]])"},
    {"StepBelowOneCountsAsOne",
     kTmTree,
     "PARAMETER",
     {"false_easting"},
     {"FE"},
     0,
     FALSE,
     R"(PROJCS["p",PROJECTION["central_meridian"],PARAMETER["Central_Meridian",15],PARAMETER["FE",500000]])"},
};

INSTANTIATE_TEST_SUITE_P(SrsNodeOps, Remapper, ::testing::ValuesIn(kRemapCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// importFromOzi with datum, projection and parameter texts.

TEST(SrsNodeOps, ImportFromOziBuildsTheDefinitionFromItsThreeLines) {
    YSpatialReference srs;
    EXPECT_EQ(OGRERR_NONE,
              CCPlugIns::SRSImportFromOzi(
                  &srs, "WGS 84", "Map Projection,Transverse Mercator,PolyCal,No,AutoCalOnly,No",
                  "Projection Setup,0,15,0.9996,500000,0,,,,,"));
    // In the setup line the second number, 15, arrives as the central meridian and the fourth,
    // 500000, as the false easting. The semi-major axis comes from the datum text alone.
    EXPECT_TRUE(srs.IsProjected());
    EXPECT_DOUBLE_EQ(15.0, srs.GetProjParm("central_meridian"));
    EXPECT_DOUBLE_EQ(500000.0, srs.GetProjParm("false_easting"));
    EXPECT_DOUBLE_EQ(6378137.0, srs.GetSemiMajor());
}

TEST(SrsNodeOps, ImportFromOziReportsGdalsCodeForIncompleteTexts) {
    QuietErrors quiet;
    YSpatialReference srs;
    EXPECT_EQ(OGRERR_NOT_ENOUGH_DATA,
              CCPlugIns::SRSImportFromOzi(&srs, "WGS 84", "not a projection line", ""));
    // Null texts give the same code as an unrecognised projection line, so a caller can pass on
    // lines it did not find.
    EXPECT_EQ(OGRERR_NOT_ENOUGH_DATA, CCPlugIns::SRSImportFromOzi(&srs, nullptr, nullptr, nullptr));
    // Here both lines are complete and only the datum is unknown. The test asks for a failure but
    // does not fix the code.
    EXPECT_NE(OGRERR_NONE, CCPlugIns::SRSImportFromOzi(&srs, "No such datum",
                                                       "Map Projection,Transverse Mercator",
                                                       "Projection Setup,0,15,0.9996,500000,0"));
}

// ---------------------------------------------------------------------------------------------
// The plug-in node.

TEST(PlugInNode, ConstructionAndDeepCopies) {
    CCPlugIns::YSRSNode empty;
    EXPECT_STREQ("", empty.GetValue());
    EXPECT_EQ(0, empty.GetChildCount());

    CCPlugIns::YSRSNode projcs("PROJCS");
    EXPECT_STREQ("PROJCS", projcs.GetValue());
    EXPECT_EQ(0, projcs.GetChildCount());

    const std::string wkt = R"(GEOGCS["g",DATUM["d",SPHEROID["s",1,2]]])";
    const char* cursor = wkt.c_str();
    // The import replaces what the node held: it was built as PROJCS and reads back as the GEOGCS
    // text further down.
    ASSERT_EQ(OGRERR_NONE, projcs.importFromWkt(&cursor));

    CCPlugIns::YSRSNode copy(projcs);
    // Each node must expose its own GDAL node. A pointer carried over by the copy would make both
    // objects act on the same tree.
    EXPECT_EQ(projcs.GdalNode(), projcs.GetDriverObject());
    EXPECT_EQ(copy.GdalNode(), copy.GetDriverObject());
    // Changes the datum's name two levels down, since a copy that duplicated only the upper level
    // would alter projcs as well.
    copy.GetChild(1)->GetChild(0)->SetValue("changed");
    EXPECT_EQ(Normalised(wkt), NodeWkt(&projcs));

    CCPlugIns::YSRSNode assigned("x");
    assigned = copy;
    EXPECT_EQ(NodeWkt(&copy), NodeWkt(&assigned));
    assigned.GetChild(0)->SetValue("renamed");
    EXPECT_STREQ("g", copy.GetChild(0)->GetValue());
    // Assigns the node to itself through a reference. An operator that freed the old children
    // before copying would lose the renamed child.
    const CCPlugIns::YSRSNode& itself = assigned;
    assigned = itself;
    EXPECT_STREQ("renamed", assigned.GetChild(0)->GetValue());
}

}  // namespace

// A driver node object handed to a facade parent or definition keeps its own node: the new
// owner adopts a deep copy, so each node is freed exactly once (the address sanitizer sees a
// double or misplaced free otherwise).
TEST(PlugInNode, FacadeOwnersAdoptACopyOfADriverNode) {
    // The facade node works through a driver object taken from the driver table, so without one
    // the calls below have nothing to act on.
    CC::YSRSNode parent("GEOGCS");
    ASSERT_NE(nullptr, parent.GetDriverObject()) << "the driver table did not load";

    CCPlugIns::YSRSNode child("DATUM");
    CC::YSRSNode& childFacade = child;
    // The same child is handed over twice. If the parent took the object itself, it would hold one
    // node in two places and free it twice, in addition to the child's own destructor.
    parent.AddChild(&childFacade);
    parent.InsertChild(&childFacade, 0);
    EXPECT_EQ(2, parent.GetChildCount());
    EXPECT_EQ(child.GdalNode(), child.GetDriverObject());
    child.SetValue("SPHEROID");  // the child is still whole and its own
    // The inserted copy is at index 0 and was made before the rename, so it still reads DATUM.
    EXPECT_STREQ("DATUM", parent.GetChild(0)->GetValue());

    CC::YSpatialReference definition;
    CCPlugIns::YSRSNode root("LOCAL_CS");
    // The inner node is created on the heap because AddChild takes it over, and root frees it in
    // its destructor.
    root.AddChild(new OGR_SRSNode("Site"));
    // The variable root is a local that destroys its own tree at the end of the test, so the
    // definition must keep a separate copy.
    definition.SetRoot(&root);
    EXPECT_EQ(root.GdalNode(), root.GetDriverObject());
    EXPECT_STREQ("Site", definition.GetAttrValue(YString("LOCAL_CS"), 0).c_str());
}
