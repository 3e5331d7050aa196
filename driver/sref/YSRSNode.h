#pragma once

#include <ogr_spatialref.h>

#include "facade/CCSRSNode.h"
#include "runtime/YExport.h"

namespace CCPlugIns {

// The driver's node of a WKT definition tree: a GDAL OGR_SRSNode (value text plus an ordered
// list of owned children) that is also a facade node standing for its own GDAL part. It adds no
// data and no node operations of its own.
//
// GDAL's node class has no virtual functions, so the facade part (which has) is laid out first
// and a pointer to a YSRSNode is not the address of its OGR_SRSNode part: always convert with
// static_cast (or GdalNode()). The nodes inside a spatial reference's tree are plain GDAL nodes,
// never YSRSNode objects; do not hand a YSRSNode to a GDAL node as a child.
class YRD_EXPORT YSRSNode : public OGR_SRSNode, public CC::YSRSNode {
public:
    // A node holding a copy of `value` (none gives an empty value) and no children.
    explicit YSRSNode(const char* value = nullptr);

    // Copies are deep: the new node owns its own value and its own copies of the children, and
    // its facade part stands for the new node.
    YSRSNode(const YSRSNode& other);
    YSRSNode& operator=(const YSRSNode& other);

    ~YSRSNode() override;

    OGR_SRSNode* GdalNode() { return this; }
    const OGR_SRSNode* GdalNode() const { return this; }

    // Called on a YSRSNode, the node operations are GDAL's own, on this node; through a
    // CC::YSRSNode they travel through the driver table to the same node. A child argument of
    // InsertChild/AddChild must be a plain GDAL node (GDAL adopts it) or a facade node.
    using OGR_SRSNode::IsLeafNode;
    using OGR_SRSNode::GetChildCount;
    using OGR_SRSNode::GetChild;
    using OGR_SRSNode::GetNode;
    using OGR_SRSNode::InsertChild;
    using CC::YSRSNode::InsertChild;
    using OGR_SRSNode::AddChild;
    using CC::YSRSNode::AddChild;
    using OGR_SRSNode::FindChild;
    using OGR_SRSNode::DestroyChild;
    using OGR_SRSNode::ClearChildren;
    using OGR_SRSNode::StripNodes;
    using OGR_SRSNode::GetValue;
    using OGR_SRSNode::SetValue;
    using OGR_SRSNode::MakeValueSafe;
    using OGR_SRSNode::Clone;
    // GDAL's form; it hides the facade's char** form on purpose (reachable through a
    // CC::YSRSNode reference), so clang's warning about that is silenced here.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif
    OGRErr importFromWkt(const char** input) { return OGR_SRSNode::importFromWkt(input); }
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
    using OGR_SRSNode::exportToWkt;
    using OGR_SRSNode::exportToPrettyWkt;

    // Makes `target`'s children deep copies of `source`'s children (the value is untouched).
    // Each copy is inserted before its own children are added, so that a spatial reference
    // whose tree holds `target` notices later edits anywhere inside the copies.
    static void CopyChildren(OGR_SRSNode& target, const OGR_SRSNode& source);

    // Inserts a deep copy of `source` as child `position` of `parent` (see CopyChildren) and
    // returns the copy, which `parent` owns.
    static OGR_SRSNode* InsertCopy(OGR_SRSNode& parent, const OGR_SRSNode& source, int position);
};

}  // namespace CCPlugIns
