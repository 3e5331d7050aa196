#include "driver/sref/SrsNodeOps.h"

#include <utility>
#include <vector>

#include <cpl_string.h>
#include <ogr_spatialref.h>

#include "driver/sref/YSRSNode.h"

namespace CCPlugIns {

namespace {

// Child order of the nodes that NodeFixupOrdering sorts (null-terminated).
const char* const kProjcsOrder[] = {"GEOGCS", "PROJECTION", "PARAMETER", "UNIT",
                                    "AXIS",   "EXTENSION",  "AUTHORITY", nullptr};
const char* const kGeogcsOrder[] = {"DATUM", "PRIMEM", "UNIT", "AXIS", "AUTHORITY", nullptr};
const char* const kDatumOrder[] = {"SPHEROID", "TOWGS84", "AUTHORITY", nullptr};

// The fewest children a node needs before its children are ordered: its name and two more.
constexpr int kMinChildrenToOrder = 3;
// Rank of a child that is not in the node's rule; such a child never moves.
constexpr int kNotInRule = -1;

const char* const kLinearUnitName = "metre";
const char* const kLinearUnitFactor = "1";
const char* const kAngularUnitName = SRS_UA_DEGREE;
const char* const kAngularUnitFactor = SRS_UA_DEGREE_CONV;

// Nodes removed by SRSStripCTParms.
const char* const kCTParmNodes[] = {"AUTHORITY", "TOWGS84", "AXIS", "EXTENSION"};

// The OziExplorer importer reads the datum from this line of the map header, and the two
// definition lines from the lines after it.
constexpr int kOziDatumLine = 4;
const char* const kOziProjectionLine = "Map Projection";
const char* const kOziSetupLine = "Projection Setup";

bool OziDatumLineEmpty(const char* const* lines) {
    for (int i = 0; i < kOziDatumLine; ++i)
        if (lines[i] == nullptr)
            return false;
    return lines[kOziDatumLine] != nullptr && lines[kOziDatumLine][0] == '\0';
}

// True when a line after the datum line starts with `start` (ignoring case), as GDAL looks;
// the list must reach the datum line.
bool HasOziLine(const char* const* lines, const char* start) {
    for (int i = kOziDatumLine + 1; lines[i] != nullptr; ++i)
        if (STARTS_WITH_CI(lines[i], start))
            return true;
    return false;
}

const char* const* OrderingRuleFor(const char* value) {
    if (EQUAL(value, "PROJCS"))
        return kProjcsOrder;
    if (EQUAL(value, "GEOGCS") || EQUAL(value, "GEOCCS"))
        return kGeogcsOrder;
    if (EQUAL(value, "DATUM"))
        return kDatumOrder;
    return nullptr;
}

int RankInRule(const char* const* rule, const char* value) {
    for (int i = 0; rule[i] != nullptr; ++i)
        if (EQUAL(rule[i], value))
            return i;
    return kNotInRule;
}

// Bubble sort by passes of neighbour swaps over positions 1..n-1: neighbours swap only when
// both are in the rule and the left ranks later. Returns the old index of each new position.
std::vector<int> OrderedChildIndices(const OGR_SRSNode& node, const char* const* rule) {
    const int count = node.GetChildCount();
    std::vector<int> order(count);
    std::vector<int> rank(count, kNotInRule);
    for (int i = 0; i < count; ++i) {
        order[i] = i;
        if (i > 0)
            rank[i] = RankInRule(rule, node.GetChild(i)->GetValue());
    }
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int j = 1; j + 1 < count; ++j) {
            if (rank[j] == kNotInRule || rank[j + 1] == kNotInRule || rank[j] <= rank[j + 1])
                continue;
            std::swap(rank[j], rank[j + 1]);
            std::swap(order[j], order[j + 1]);
            swapped = true;
        }
    }
    return order;
}

// Puts the children of `node` into `order`. GDAL nodes cannot be detached from their parent,
// so the children in the changed range are replaced by copies in their new order.
void ReorderChildren(OGR_SRSNode& node, const std::vector<int>& order) {
    const int count = static_cast<int>(order.size());
    int first = 0;
    while (first < count && order[first] == first)
        ++first;
    if (first == count)
        return;
    int last = count - 1;
    while (order[last] == last)
        --last;
    // Copies go after `last`, so the indices of the originals stay valid until they go.
    for (int k = first; k <= last; ++k)
        YSRSNode::InsertCopy(node, *node.GetChild(order[k]), last + 1 + (k - first));
    for (int k = first; k <= last; ++k)
        node.DestroyChild(first);
}

void RemapValue(OGR_SRSNode& node, char** sourceValues, char** targetValues, int step) {
    const int sourceCount = CSLCount(sourceValues);
    const int targetCount = CSLCount(targetValues);
    for (int i = 0; i < sourceCount; i += step) {
        if (!EQUAL(sourceValues[i], node.GetValue()))
            continue;
        if (i < targetCount && targetValues[i][0] != '\0') {
            node.SetValue(targetValues[i]);
            return;
        }
    }
}

void AddUnit(OGR_SRSNode& node, const char* name, const char* factor) {
    // Attach the node first so that the owning reference sees every later addition.
    auto* unit = new OGR_SRSNode("UNIT");
    node.AddChild(unit);
    unit->AddChild(new OGR_SRSNode(name));
    unit->AddChild(new OGR_SRSNode(factor));
}

OGR_SRSNode* FirstLinearSystem(OGRSpatialReference& srs) {
    for (const char* key : {"PROJCS", "LOCAL_CS", "GEOCCS"})
        if (OGR_SRSNode* node = srs.GetAttrNode(key))
            return node;
    return nullptr;
}

}  // namespace

int NodeFixupOrdering(OGR_SRSNode* node) {
    if (node == nullptr)
        return OGRERR_NONE;
    for (int i = 0; i < node->GetChildCount(); ++i)
        NodeFixupOrdering(node->GetChild(i));
    if (node->GetChildCount() < kMinChildrenToOrder)
        return OGRERR_NONE;
    const char* const* rule = OrderingRuleFor(node->GetValue());
    if (rule == nullptr)
        return OGRERR_NONE;
    ReorderChildren(*node, OrderedChildIndices(*node, rule));
    return OGRERR_NONE;
}

int NodeApplyRemapper(OGR_SRSNode* node, const char* nodeName, char** sourceValues,
                      char** targetValues, int step, int childOfHit) {
    if (node == nullptr)
        return OGRERR_NONE;
    if (step < 1)
        step = 1;
    if (childOfHit || nodeName == nullptr)
        RemapValue(*node, sourceValues, targetValues, step);
    const int isHit = nodeName != nullptr && EQUAL(node->GetValue(), nodeName);
    for (int i = 0; i < node->GetChildCount(); ++i)
        NodeApplyRemapper(node->GetChild(i), nodeName, sourceValues, targetValues, step, isHit);
    return OGRERR_NONE;
}

int SRSFixupOrdering(OGRSpatialReference* srs) { return NodeFixupOrdering(srs->GetRoot()); }

int SRSFixup(OGRSpatialReference* srs) {
    OGR_SRSNode* linear = FirstLinearSystem(*srs);
    if (linear != nullptr && linear->FindChild("UNIT") < 0)
        AddUnit(*linear, kLinearUnitName, kLinearUnitFactor);
    OGR_SRSNode* geog = srs->GetAttrNode("GEOGCS");
    if (geog != nullptr && geog->FindChild("UNIT") < 0)
        AddUnit(*geog, kAngularUnitName, kAngularUnitFactor);
    return SRSFixupOrdering(srs);
}

int SRSStripCTParms(OGRSpatialReference* srs, OGR_SRSNode* node) {
    if (node == nullptr) {
        srs->StripVertical();
        node = srs->GetRoot();
    }
    if (node == nullptr)
        return OGRERR_NONE;
    if (node == srs->GetRoot() && EQUAL(node->GetValue(), "LOCAL_CS")) {
        srs->Clear();
        return OGRERR_NONE;
    }
    for (const char* name : kCTParmNodes)
        node->StripNodes(name);
    return OGRERR_NONE;
}

int SRSImportFromOzi(OGRSpatialReference* srs, const char* datum, const char* projection,
                     const char* parameters) {
    // A map header whose only non-empty line is the datum, then the two definition lines.
    const char* lines[kOziDatumLine + 4] = {};
    for (int i = 0; i < kOziDatumLine; ++i)
        lines[i] = "";
    lines[kOziDatumLine] = datum ? datum : "";
    lines[kOziDatumLine + 1] = projection ? projection : "";
    lines[kOziDatumLine + 2] = parameters ? parameters : "";
    lines[kOziDatumLine + 3] = nullptr;
    return SRSImportFromOziLines(srs, lines);
}

int SRSImportFromOziLines(OGRSpatialReference* srs, const char* const* lines) {
    // With both definition lines present GDAL goes on to look the datum line up, and an empty
    // one makes it read past the end of its token list: such a header is refused here. Every
    // other header gets GDAL's own answer.
    if (OziDatumLineEmpty(lines) && HasOziLine(lines, kOziProjectionLine) &&
        HasOziLine(lines, kOziSetupLine))
        return OGRERR_FAILURE;
    return srs->importFromOzi(lines);
}

}  // namespace CCPlugIns
