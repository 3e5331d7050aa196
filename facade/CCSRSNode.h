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
    // Creates a driver node holding `value` (null gives an empty value) when the driver is loaded;
    // otherwise the facade stands for nothing and every operation gives its failure value. No
    // operation fetches a driver that was missing at construction.
    explicit YSRSNode(const char* value = nullptr);
    // Destroys the driver node this facade owns, with its children.
    virtual ~YSRSNode();

    YSRSNode(const YSRSNode&) = delete;
    YSRSNode& operator=(const YSRSNode&) = delete;

    // 1 when the node has no children, else 0; -1 without a driver.
    virtual int IsLeafNode() const;
    // The number of children; -1 without a driver.
    virtual int GetChildCount() const;
    // Child iChild (from 0), a driver node handle owned by this node; null when out of range and
    // without a driver.
    virtual const OGR_SRSNode* GetChild(int iChild) const;
    virtual OGR_SRSNode* GetChild(int iChild);
    // The first node named pszName (ignoring case) in this node's tree, itself included, owned by
    // the tree; null when there is none and without a driver.
    virtual const OGR_SRSNode* GetNode(const char* pszName) const;
    virtual OGR_SRSNode* GetNode(const char* pszName);
    // The driver node adopts the child's node (at iPosition, or last); the child facade then gives
    // its node up and stands for nothing, so the node is freed once, with its new parent. A child
    // that is the driver's own node object keeps its node and a deep copy is adopted instead,
    // because the object's node part cannot be freed on its own. Nothing happens without a driver.
    virtual void InsertChild(YSRSNode* poChild, int iPosition);
    virtual void AddChild(YSRSNode* poChild);
    // The index of the first child whose value is pszValue (ignoring case); -1 when there is none,
    // and -1 without a driver.
    virtual int FindChild(const char* pszValue) const;
    // Tree edits: destroy child iChild, destroy all children, remove every node named pszName below
    // this one. Nothing happens without a driver.
    virtual void DestroyChild(int iChild);
    virtual void ClearChildren();
    virtual void StripNodes(const char* pszName);
    // The node's value (its keyword or text), borrowed until the node changes; null without a
    // driver.
    virtual const char* GetValue() const;
    // Sets the value; MakeValueSafe replaces the characters WKT cannot carry in a name with
    // underscores. Nothing happens without a driver.
    virtual void SetValue(const char* pszValue);
    virtual void MakeValueSafe();
    // Puts the children of PROJCS, GEOGCS, DATUM and GEOCCS nodes in this tree into WKT order. 0 on
    // success; -1 without a driver.
    virtual int FixupOrdering();
    // A deep copy of the node, owned by the caller (a driver node handle, freed with the table's
    // eYSRSNode_Destory); null without a driver.
    virtual OGR_SRSNode* Clone() const;
    // Replaces this node's value and children with the WKT read from *ppszInput, advancing the
    // pointer past it. GDAL's code (0 success, 5 corrupt text); -1 without a driver.
    virtual int importFromWkt(char** ppszInput);
    // The node as WKT (pretty: indented; bSimplify drops AXIS, AUTHORITY and TOWGS84 nodes) in a
    // buffer the caller frees with free(). GDAL's code; -1 without a driver.
    virtual int exportToWkt(char** ppszResult) const;
    virtual int exportToPrettyWkt(char** ppszResult, int bSimplify = 0) const;
    // Renames values in the tree: below nodes named pszNode (every node when null), a value equal
    // to a source value (every nStepSize-th entry, ignoring case) becomes the matching target
    // value. 0 on success; -1 without a driver.
    virtual int applyRemapper(const char* pszNode, char** papszSrcValues, char** papszDstValues,
                              int nStepSize = 1, int bChildOfHit = 0);

    // The driver node this facade stands for (a node handle for the table's entry points), or null.
    OGR_SRSNode* GetDriverObject() const { return m_hDriverObject; }
    // The driver handle this facade uses, or null when the driver was not available.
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
