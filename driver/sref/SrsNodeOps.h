#pragma once

// Operations on the WKT node tree that the driver supplies itself because GDAL's classes no
// longer carry them: ordering of children, default units, stripping of transformation
// parameters, value remapping and the three-text OziExplorer import. They edit GDAL's own nodes
// (those of GetRoot/GetAttrNode), which the owning spatial reference picks up.
//
// All return GDAL error codes (OGRERR_NONE on success).

#include "runtime/YExport.h"

class OGRSpatialReference;
class OGR_SRSNode;

namespace CCPlugIns {

// Orders the children of `node` and, first, of all its descendants. A PROJCS, GEOGCS, GEOCCS or
// DATUM node with at least three children has the children after its name sorted by the rank
// of their values in that node's rule (ignoring case); a child outside the rule keeps its place
// and is never moved past. Children that move are replaced by copies, so pointers held to them
// become invalid. A null node gives OGRERR_NONE.
YRD_EXPORT int NodeFixupOrdering(OGR_SRSNode* node);

// Replaces node values through the pair of lists `sourceValues`/`targetValues` (null
// terminated, read every `step` entries; a step below 1 counts as 1). A node is eligible when
// `nodeName` is null or when its parent's value equals `nodeName` (the initial call passes
// `childOfHit` for the top node); an eligible node whose value equals a source value (ignoring
// case) with a non-empty target takes that target. Applied to the whole subtree.
YRD_EXPORT int NodeApplyRemapper(OGR_SRSNode* node, const char* nodeName, char** sourceValues,
                                 char** targetValues, int step, int childOfHit);

// NodeFixupOrdering of the definition's root; OGRERR_NONE for an empty definition.
YRD_EXPORT int SRSFixupOrdering(OGRSpatialReference* srs);

// Gives a PROJCS, LOCAL_CS or GEOCCS node (the first of those found) without UNIT the unit
// "metre" 1, a GEOGCS without UNIT the unit "degree" 0.0174532925199433, then orders the tree.
YRD_EXPORT int SRSFixup(OGRSpatialReference* srs);

// Removes the AUTHORITY, TOWGS84, AXIS and EXTENSION nodes below `node`. Without a node, the
// vertical part is stripped first and the root is used; a LOCAL_CS root empties the definition.
YRD_EXPORT int SRSStripCTParms(OGRSpatialReference* srs, OGR_SRSNode* node);

// Imports an OziExplorer definition from its datum name, "Map Projection" line and
// "Projection Setup" line (null texts count as empty); an empty datum is refused with GDAL's
// failure code.
YRD_EXPORT int SRSImportFromOzi(OGRSpatialReference* srs, const char* datum, const char* projection,
                                const char* parameters);

// GDAL's OziExplorer importer on the map header's lines (a null-terminated list); a header
// whose datum line is empty is refused with GDAL's failure code.
YRD_EXPORT int SRSImportFromOziLines(OGRSpatialReference* srs, const char* const* lines);

}  // namespace CCPlugIns
