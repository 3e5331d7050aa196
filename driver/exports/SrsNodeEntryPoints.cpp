// Plain entry points of the WKT node family (eYSRSNode_*). A node handle is the address of a
// GDAL OGR_SRSNode: a free-standing node made here, or a node inside a definition's tree.
// GDAL's tree ownership applies unchanged: a child added or inserted belongs to its parent.

#include "abi/YRDccEntryPoints.h"

#include "ogr_core.h"
#include "ogr_spatialref.h"

#include "driver/exports/EntryPointGuard.h"
#include "driver/sref/SrsNodeOps.h"

YRD_CC_DECLARE_ENTRY_POINTS()

using CCPlugIns::EntryPoints::Guarded;
using CCPlugIns::EntryPoints::GuardedVoid;

namespace {

constexpr int kFailure = OGRERR_FAILURE;

}  // namespace

OGR_SRSNode* eYSRSNode_Create(const char* pszValue) {
    return Guarded(__func__, static_cast<OGR_SRSNode*>(nullptr),
                   [&] { return new OGR_SRSNode(pszValue); });
}

bool eYSRSNode_Destory(OGR_SRSNode* hNode) {
    GuardedVoid(__func__, [&] { delete hNode; });
    return true;
}

int eYSRSNode_IsLeafNode(OGR_SRSNode* hNode) { return hNode->IsLeafNode(); }

int eYSRSNode_GetChildCount(OGR_SRSNode* hNode) { return hNode->GetChildCount(); }

OGR_SRSNode* eYSRSNode_GetChild(OGR_SRSNode* hNode, int iChild) {
    return Guarded(__func__, static_cast<OGR_SRSNode*>(nullptr),
                   [&] { return hNode->GetChild(iChild); });
}

OGR_SRSNode* eYSRSNode_GetNode(OGR_SRSNode* hNode, const char* pszName) {
    return Guarded(__func__, static_cast<OGR_SRSNode*>(nullptr),
                   [&] { return hNode->GetNode(pszName); });
}

void eYSRSNode_InsertChild(OGR_SRSNode* hNode, OGR_SRSNode* hChild, int iPosition) {
    // GDAL moves a position past the end to the end but takes a negative one as it stands,
    // writing before its child array; such a position goes to the front.
    GuardedVoid(__func__, [&] { hNode->InsertChild(hChild, iPosition < 0 ? 0 : iPosition); });
}

void eYSRSNode_AddChild(OGR_SRSNode* hNode, OGR_SRSNode* hChild) {
    GuardedVoid(__func__, [&] { hNode->AddChild(hChild); });
}

int eYSRSNode_FindChild(OGR_SRSNode* hNode, const char* pszValue) {
    return Guarded(__func__, -1, [&] { return hNode->FindChild(pszValue); });
}

void eYSRSNode_DestroyChild(OGR_SRSNode* hNode, int iChild) {
    GuardedVoid(__func__, [&] { hNode->DestroyChild(iChild); });
}

void eYSRSNode_ClearChildren(OGR_SRSNode* hNode) {
    GuardedVoid(__func__, [&] { hNode->ClearChildren(); });
}

void eYSRSNode_StripNodes(OGR_SRSNode* hNode, const char* pszName) {
    GuardedVoid(__func__, [&] { hNode->StripNodes(pszName); });
}

const char* eYSRSNode_GetValue(OGR_SRSNode* hNode) { return hNode->GetValue(); }

void eYSRSNode_SetValue(OGR_SRSNode* hNode, const char* pszValue) {
    GuardedVoid(__func__, [&] { hNode->SetValue(pszValue); });
}

void eYSRSNode_MakeValueSafe(OGR_SRSNode* hNode) {
    GuardedVoid(__func__, [&] { hNode->MakeValueSafe(); });
}

int eYSRSNode_FixupOrdering(OGR_SRSNode* hNode) {
    return Guarded(__func__, kFailure, [&] { return CCPlugIns::NodeFixupOrdering(hNode); });
}

OGR_SRSNode* eYSRSNode_Clone(OGR_SRSNode* hNode) {
    return Guarded(__func__, static_cast<OGR_SRSNode*>(nullptr), [&] { return hNode->Clone(); });
}

int eYSRSNode_importFromWkt(OGR_SRSNode* hNode, char** ppszInput) {
    return Guarded(__func__, kFailure, [&] {
        // GDAL reads through a const char* and advances it past the consumed text; the
        // advanced position is written back to the caller. A null text reads as empty.
        const char* pszCursor = CCPlugIns::EntryPoints::TextBehind(ppszInput);
        const OGRErr eErr = hNode->importFromWkt(&pszCursor);
        if (ppszInput != nullptr && *ppszInput != nullptr)
            *ppszInput = const_cast<char*>(pszCursor);
        return static_cast<int>(eErr);
    });
}

int eYSRSNode_exportToWkt(OGR_SRSNode* hNode, char** ppszResult) {
    return Guarded(__func__, kFailure, [&] { return hNode->exportToWkt(ppszResult); });
}

int eYSRSNode_exportToPrettyWkt(OGR_SRSNode* hNode, char** ppszResult, int bSimplify) {
    return Guarded(__func__, kFailure,
                   [&] { return hNode->exportToPrettyWkt(ppszResult, bSimplify); });
}

int eYSRSNode_applyRemapper(OGR_SRSNode* hNode, const char* pszNode, char** papszSrcValues,
                            char** papszDstValues, int nStepSize, int bChildOfHit) {
    return Guarded(__func__, kFailure, [&] {
        return CCPlugIns::NodeApplyRemapper(hNode, pszNode, papszSrcValues, papszDstValues,
                                            nStepSize, bChildOfHit);
    });
}
