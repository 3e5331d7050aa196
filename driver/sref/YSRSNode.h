#pragma once

#include <ogr_spatialref.h>

#include "runtime/YExport.h"

namespace CCPlugIns {

// The driver's node of a WKT definition tree: a GDAL OGR_SRSNode (value text plus an ordered
// list of owned children) with no data or operations of its own.
//
// GDAL's node class has no virtual functions, so a pointer to a YSRSNode and a pointer to its
// OGR_SRSNode part are not interchangeable: always convert with static_cast (or GdalNode()).
// The nodes inside a spatial reference's tree are plain GDAL nodes, never YSRSNode objects.
class YRD_EXPORT YSRSNode : public OGR_SRSNode {
public:
    // A node holding a copy of `value` (none gives an empty value) and no children.
    explicit YSRSNode(const char* value = nullptr);

    // Copies are deep: the new node owns its own value and its own copies of the children.
    YSRSNode(const YSRSNode& other);
    YSRSNode& operator=(const YSRSNode& other);

    ~YSRSNode();

    OGR_SRSNode* GdalNode() { return this; }
    const OGR_SRSNode* GdalNode() const { return this; }

    // Makes `target`'s children deep copies of `source`'s children (the value is untouched).
    // Each copy is inserted before its own children are added, so that a spatial reference
    // whose tree holds `target` notices later edits anywhere inside the copies.
    static void CopyChildren(OGR_SRSNode& target, const OGR_SRSNode& source);

    // Inserts a deep copy of `source` as child `position` of `parent` (see CopyChildren) and
    // returns the copy, which `parent` owns.
    static OGR_SRSNode* InsertCopy(OGR_SRSNode& parent, const OGR_SRSNode& source, int position);
};

}  // namespace CCPlugIns
