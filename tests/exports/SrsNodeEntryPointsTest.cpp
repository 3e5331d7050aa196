// The WKT node family, called through the driver's exported entry points. Ownership faults
// (a double free, a leaked child) show under AddressSanitizer's leak check.

#include <climits>
#include <string>
#include <vector>

#include <cpl_conv.h>
#include <gtest/gtest.h>
#include <ogr_spatialref.h>

#include "tests/exports/DriverLibrary.h"

namespace {

// Constructing the struct resolves every node function, which happens on the first call of Node();
// the tests then share the one instance.
struct NodeApi {
    PFN_eYSRSNode_Create create = YRD_FN(eYSRSNode_Create);
    PFN_eYSRSNode_Destory destory = YRD_FN(eYSRSNode_Destory);
    PFN_eYSRSNode_IsLeafNode isLeaf = YRD_FN(eYSRSNode_IsLeafNode);
    PFN_eYSRSNode_GetChildCount childCount = YRD_FN(eYSRSNode_GetChildCount);
    PFN_eYSRSNode_GetChild child = YRD_FN(eYSRSNode_GetChild);
    PFN_eYSRSNode_GetNode getNode = YRD_FN(eYSRSNode_GetNode);
    PFN_eYSRSNode_InsertChild insertChild = YRD_FN(eYSRSNode_InsertChild);
    PFN_eYSRSNode_AddChild addChild = YRD_FN(eYSRSNode_AddChild);
    PFN_eYSRSNode_FindChild findChild = YRD_FN(eYSRSNode_FindChild);
    PFN_eYSRSNode_DestroyChild destroyChild = YRD_FN(eYSRSNode_DestroyChild);
    PFN_eYSRSNode_ClearChildren clearChildren = YRD_FN(eYSRSNode_ClearChildren);
    PFN_eYSRSNode_StripNodes stripNodes = YRD_FN(eYSRSNode_StripNodes);
    PFN_eYSRSNode_GetValue value = YRD_FN(eYSRSNode_GetValue);
    PFN_eYSRSNode_SetValue setValue = YRD_FN(eYSRSNode_SetValue);
    PFN_eYSRSNode_MakeValueSafe makeValueSafe = YRD_FN(eYSRSNode_MakeValueSafe);
    PFN_eYSRSNode_FixupOrdering fixupOrdering = YRD_FN(eYSRSNode_FixupOrdering);
    PFN_eYSRSNode_Clone clone = YRD_FN(eYSRSNode_Clone);
    PFN_eYSRSNode_importFromWkt importFromWkt = YRD_FN(eYSRSNode_importFromWkt);
    PFN_eYSRSNode_exportToWkt exportToWkt = YRD_FN(eYSRSNode_exportToWkt);
    PFN_eYSRSNode_exportToPrettyWkt exportToPrettyWkt = YRD_FN(eYSRSNode_exportToPrettyWkt);
    PFN_eYSRSNode_applyRemapper applyRemapper = YRD_FN(eYSRSNode_applyRemapper);
};

const NodeApi& Node() {
    static const NodeApi api;
    return api;
}

// A free-standing node tree owned by the test, destroyed with eYSRSNode_Destory.
class NodeTree {
public:
    // Starts from a node without a value and lets the import fill in the value and children. The
    // check is a non-fatal one because fatal assertions cannot be used in a constructor, so after
    // a failed import the test goes on with whatever tree there is.
    explicit NodeTree(const char* wkt) : m_root(Node().create(nullptr)) {
        char* cursor = const_cast<char*>(wkt);
        EXPECT_EQ(Node().importFromWkt(m_root, &cursor), OGRERR_NONE) << wkt;
    }
    ~NodeTree() { Node().destory(m_root); }
    NodeTree(const NodeTree&) = delete;
    NodeTree& operator=(const NodeTree&) = delete;

    // Lends the pointer; the tree still owns the node, and a test must not destroy it.
    OGR_SRSNode* root() const { return m_root; }

    std::string Wkt() const {
        char* text = nullptr;
        EXPECT_EQ(Node().exportToWkt(m_root, &text), OGRERR_NONE);
        // Copies the text before the buffer is freed. GDAL allocates the buffer, so it goes back
        // through CPLFree, and a null result becomes an empty string.
        std::string wkt = text != nullptr ? text : "";
        CPLFree(text);
        return wkt;
    }

private:
    OGR_SRSNode* m_root;
};

TEST(SrsNode, AFreshNodeIsALeafAndAdoptsItsChildren) {
    OGR_SRSNode* parent = Node().create("GEOGCS");
    ASSERT_NE(parent, nullptr);
    EXPECT_STREQ(Node().value(parent), "GEOGCS");
    EXPECT_EQ(Node().isLeaf(parent), 1);
    EXPECT_EQ(Node().childCount(parent), 0);

    OGR_SRSNode* child = Node().create("DATUM");
    // From here the parent owns the child, so the test never destroys it separately. The parent
    // keeps this very pointer, not a copy, as the lookup at position 0 shows.
    Node().addChild(parent, child);
    EXPECT_EQ(Node().isLeaf(parent), 0);
    EXPECT_EQ(Node().childCount(parent), 1);
    EXPECT_EQ(Node().child(parent, 0), child);
    // An index past the last child gives null, not an error.
    EXPECT_EQ(Node().child(parent, 1), nullptr);

    // Inserting at 0 pushes DATUM from position 0 to 1, which the two searches below confirm; a
    // value that is not found gives -1.
    Node().insertChild(parent, Node().create("name"), 0);
    EXPECT_EQ(Node().findChild(parent, "name"), 0);
    EXPECT_EQ(Node().findChild(parent, "DATUM"), 1);
    EXPECT_EQ(Node().findChild(parent, "PRIMEM"), -1);

    EXPECT_TRUE(Node().destory(parent));  // frees the children with it
}

// The list grows as middle; front, middle; first, front, middle; first, front, middle, last. A
// negative position therefore means the front, not an append, and the extreme values show that the
// position is limited before it is used.
TEST(SrsNode, InsertPositionsOutsideTheChildrenGoToTheEnds) {
    OGR_SRSNode* parent = Node().create("GEOGCS");
    Node().addChild(parent, Node().create("middle"));
    Node().insertChild(parent, Node().create("front"), -1);
    Node().insertChild(parent, Node().create("first"), INT_MIN);
    Node().insertChild(parent, Node().create("last"), INT_MAX);
    // Fatal, because the loop below reads the value of four children and needs all of them to
    // exist.
    ASSERT_EQ(Node().childCount(parent), 4);
    const char* const order[] = {"first", "front", "middle", "last"};
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(Node().value(Node().child(parent, i)), order[i]) << i;
    EXPECT_TRUE(Node().destory(parent));
}

TEST(SrsNode, DestoryAcceptsNull) { EXPECT_TRUE(Node().destory(nullptr)); }

TEST(SrsNode, ChildEditsChangeTheTree) {
    NodeTree tree(
        "GEOGCS[\"g\",DATUM[\"d\",SPHEROID[\"s\",1,2],AUTHORITY[\"A\",\"1\"]],"
        "PRIMEM[\"p\",0],AUTHORITY[\"A\",\"2\"]]");
    OGR_SRSNode* root = tree.root();
    // Child 0 of the root is the name "g" and child 1 is DATUM, whose own child 1 is SPHEROID. The
    // search by name therefore goes below the direct children.
    EXPECT_EQ(Node().getNode(root, "SPHEROID"), Node().child(Node().child(root, 1), 1));
    EXPECT_EQ(Node().getNode(root, "UNIT"), nullptr);

    // Removes both AUTHORITY nodes, the one inside DATUM and the one directly under the root, so
    // stripping works on the whole tree.
    Node().stripNodes(root, "AUTHORITY");
    EXPECT_EQ(tree.Wkt(), "GEOGCS[\"g\",DATUM[\"d\",SPHEROID[\"s\",1,2]],PRIMEM[\"p\",0]]");

    // After the strip the children are "g", DATUM and PRIMEM, so the search gives 2. Positions
    // must be looked up again after each edit, since removals shift the later ones.
    Node().destroyChild(root, Node().findChild(root, "PRIMEM"));
    Node().destroyChild(root, 17);  // out of range: nothing happens
    EXPECT_EQ(tree.Wkt(), "GEOGCS[\"g\",DATUM[\"d\",SPHEROID[\"s\",1,2]]]");

    Node().setValue(Node().child(root, 0), "renamed");
    // Empties DATUM without removing it: "d" and SPHEROID go, and the node itself stays as the
    // root's second child.
    Node().clearChildren(Node().child(root, 1));
    EXPECT_EQ(tree.Wkt(), "GEOGCS[\"renamed\",\"DATUM\"]");  // a leaf is quoted
}

TEST(SrsNode, MakeValueSafeGivesGdalsAnswer) {
    // GDAL rewrites only values that do not start like a number and do start with a dot.
    for (const char* value : {".odd name (x)", "WGS 84", "12.5"}) {
        OGR_SRSNode* node = Node().create(value);
        // The expected text comes from a GDAL node given the same value, so no rewritten form is
        // spelled out here. This node lives on the stack and ends with the round, while the
        // driver's node has to be destroyed.
        OGR_SRSNode gdal(value);
        Node().makeValueSafe(node);
        gdal.MakeValueSafe();
        EXPECT_STREQ(Node().value(node), gdal.GetValue()) << value;
        Node().destory(node);
    }
}

TEST(SrsNode, CloneIsADeepCopyOwnedByTheCaller) {
    NodeTree tree("DATUM[\"d\",SPHEROID[\"s\",1,2]]");
    OGR_SRSNode* copy = Node().clone(tree.root());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, tree.root());
    // Changes "s" inside SPHEROID, two levels below the root. A copy that shared its lower nodes
    // would change the original as well.
    Node().setValue(Node().child(Node().child(copy, 1), 0), "changed");
    EXPECT_EQ(tree.Wkt(), "DATUM[\"d\",SPHEROID[\"s\",1,2]]");
    Node().destory(copy);
}

TEST(SrsNode, ImportAdvancesTheCallersPointer) {
    const std::string text = "UNIT[\"metre\",1],AXIS[\"x\",EAST]";
    OGR_SRSNode* node = Node().create(nullptr);
    char* cursor = const_cast<char*>(text.c_str());
    EXPECT_EQ(Node().importFromWkt(node, &cursor), OGRERR_NONE);
    // The closing bracket of UNIT is at index 14, so the cursor must stop at 15, on the comma
    // before AXIS. A caller can go on reading from there.
    EXPECT_EQ(cursor, text.c_str() + text.find("],") + 1);
    EXPECT_STREQ(Node().value(node), "UNIT");
    Node().destory(node);

    node = Node().create(nullptr);
    // The closing bracket is missing, which is reported as corrupt data. The node can still be
    // passed to another import and must still be destroyed.
    char* broken = const_cast<char*>("UNIT[\"metre\",1");
    EXPECT_EQ(Node().importFromWkt(node, &broken), OGRERR_CORRUPT_DATA);
    // A valid address that holds a null text: the call has to return and leave the pointer null.
    // Its return code is not checked.
    char* nullText = nullptr;
    Node().importFromWkt(node, &nullText);
    EXPECT_EQ(nullText, nullptr);
    Node().destory(node);
}

TEST(SrsNode, PrettyExportIndentsTheChildren) {
    NodeTree tree("DATUM[\"d\",SPHEROID[\"s\",1,2]]");
    char* text = nullptr;
    // The last argument is the depth, and each level indents by four spaces. SPHEROID, which has
    // children, starts a new line, while the plain name "d" stays on the first one.
    ASSERT_EQ(Node().exportToPrettyWkt(tree.root(), &text, 1), OGRERR_NONE);
    EXPECT_STREQ(text, "DATUM[\"d\",\n    SPHEROID[\"s\",1,2]]");
    CPLFree(text);
}

TEST(SrsNode, FixupOrderingSortsByTheNodesRule) {
    NodeTree tree(
        "GEOGCS[\"g\",AUTHORITY[\"A\",\"1\"],UNIT[\"degree\",0.0174532925199433],"
        "DATUM[\"d\",AUTHORITY[\"A\",\"2\"],SPHEROID[\"s\",1,2]],PRIMEM[\"p\",0]]");
    // The order is corrected at each level: the root's children become DATUM, PRIMEM, UNIT,
    // AUTHORITY, and inside DATUM the SPHEROID moves before its AUTHORITY. The names "g" and "d"
    // stay in front.
    EXPECT_EQ(Node().fixupOrdering(tree.root()), OGRERR_NONE);
    EXPECT_EQ(tree.Wkt(),
              "GEOGCS[\"g\",DATUM[\"d\",SPHEROID[\"s\",1,2],AUTHORITY[\"A\",\"2\"]],"
              "PRIMEM[\"p\",0],UNIT[\"degree\",0.0174532925199433],AUTHORITY[\"A\",\"1\"]]");
}

TEST(SrsNode, ApplyRemapperRenamesChildrenOfTheNamedNode) {
    NodeTree tree(
        "PROJCS[\"p\",PROJECTION[\"Transverse_Mercator\"],"
        "PARAMETER[\"Transverse_Mercator\",0]]");
    // The two lists run in parallel, the entry at one position being replaced by the entry at the
    // same position in the other, and a null ends them.
    char* source[] = {const_cast<char*>("Transverse_Mercator"), nullptr};
    char* target[] = {const_cast<char*>("Gauss_Kruger"), nullptr};
    EXPECT_EQ(Node().applyRemapper(tree.root(), "PROJECTION", source, target, 1, 0), OGRERR_NONE);
    // PARAMETER holds the same text and keeps it, because its parent is not a PROJECTION node.
    EXPECT_EQ(tree.Wkt(),
              "PROJCS[\"p\",PROJECTION[\"Gauss_Kruger\"],PARAMETER[\"Transverse_Mercator\",0]]");
}

}  // namespace
