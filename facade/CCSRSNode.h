#pragma once

#include "facade/CCFacade.h"
#include "runtime/YExport.h"

namespace CC {

class YSpatialReference;

// The SDK's node of a WKT definition tree. It holds no node itself: it stands for a GDAL
// OGR_SRSNode on the driver's side and forwards every operation through the driver handle.
// Nodes it returns (GetChild, GetNode, Clone) are the driver's node handles, not facades.
// No operation fetches a driver that was missing at construction.
class YRD_EXPORT YSRSNode {
public:
    // Creates a driver node holding `value` (null gives an empty value) when the driver is
    // loaded; otherwise the facade stands for nothing.
    explicit YSRSNode(const char* value = nullptr);
    // Destroys the driver node this facade owns, with its children.
    virtual ~YSRSNode();

    YSRSNode(const YSRSNode&) = delete;
    YSRSNode& operator=(const YSRSNode&) = delete;

    virtual int IsLeafNode() const;
    virtual int GetChildCount() const;
    virtual const OGR_SRSNode* GetChild(int iChild) const;
    virtual OGR_SRSNode* GetChild(int iChild);
    virtual const OGR_SRSNode* GetNode(const char* pszName) const;
    virtual OGR_SRSNode* GetNode(const char* pszName);
    // The driver node adopts the child's node; the child facade then gives its node up and
    // stands for nothing, so the node is freed once, with its new parent. A child that is the
    // driver's own node object keeps its node and a deep copy is adopted instead, because the
    // object's node part cannot be freed on its own.
    virtual void InsertChild(YSRSNode* poChild, int iPosition);
    virtual void AddChild(YSRSNode* poChild);
    virtual int FindChild(const char* pszValue) const;
    virtual void DestroyChild(int iChild);
    virtual void ClearChildren();
    virtual void StripNodes(const char* pszName);
    virtual const char* GetValue() const;
    virtual void SetValue(const char* pszValue);
    virtual void MakeValueSafe();
    virtual int FixupOrdering();
    // A deep copy of the node, owned by the caller (a driver node handle).
    virtual OGR_SRSNode* Clone() const;
    virtual int importFromWkt(char** ppszInput);
    // The buffer belongs to the caller, who frees it with free().
    virtual int exportToWkt(char** ppszResult) const;
    virtual int exportToPrettyWkt(char** ppszResult, int bSimplify = 0) const;
    virtual int applyRemapper(const char* pszNode, char** papszSrcValues, char** papszDstValues,
                              int nStepSize = 1, int bChildOfHit = 0);

    // The driver node this facade stands for, or null.
    OGR_SRSNode* GetDriverObject() const { return m_hDriverObject; }
    YRDccGlobal* GetDriver() const { return m_pDriver; }

protected:
    // For the driver's own node class (see YDriverClassTag).
    explicit YSRSNode(YDriverClassTag);

    YRDccGlobal* m_pDriver;
    OGR_SRSNode* m_hDriverObject;

private:
    friend class YSpatialReference;

    // The node to hand to a new owner (a parent node or a definition): this facade's own node,
    // which it then gives up, or, for the driver's node objects, a deep copy. Null when there
    // is nothing to hand over.
    OGR_SRSNode* HandOverNode();

    // True for the driver's own node objects, whose facade part stands for the object itself.
    bool m_bStandsForItself = false;
};

}  // namespace CC
