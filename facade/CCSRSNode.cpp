/*
 * Wraps a driver-side WKT node so that callers can build and edit a coordinate system tree through
 * the driver's table of entry points. The constructor fetches the driver and creates the node; the
 * plain operations then forward to one entry with that handle and a failure value to give back
 * instead. InsertChild, AddChild and YSpatialReference::SetRoot take a node out of a facade
 * through HandOverNode, which keeps a node from having two owners.
 */
#include "facade/CCSRSNode.h"

#include "facade/YRDccCall.h"

namespace CC {

namespace {
using G = YRDccGlobal;
using detail::CallEntry;
using detail::CallOn;
using detail::CallOnIfPresent;
}  // namespace

// m_pDriver must stay declared before m_hDriverObject in the class, because members are
// initialised in declaration order and the create call reads m_pDriver.
YSRSNode::YSRSNode(const char* value)
    : m_pDriver(GetYRDccGlobal()),
      m_hDriverObject(CallEntry<&G::eYSRSNode_Create>(m_pDriver, nullptr, value)) {}

// No driver node is created here; the flag makes HandOverNode clone instead of giving the object
// itself away.
YSRSNode::YSRSNode(YDriverClassTag)
    : m_pDriver(GetYRDccGlobal()), m_hDriverObject(nullptr), m_bStandsForItself(true) {}

YSRSNode::~YSRSNode() {
    detail::DestroyOn<&G::eYSRSNode_Destory>(m_pDriver, m_hDriverObject);
    m_hDriverObject = nullptr;
}

int YSRSNode::IsLeafNode() const {
    return CallOn<&G::eYSRSNode_IsLeafNode>(m_pDriver, kFailureCode, m_hDriverObject);
}

int YSRSNode::GetChildCount() const {
    return CallOn<&G::eYSRSNode_GetChildCount>(m_pDriver, kFailureCode, m_hDriverObject);
}

const OGR_SRSNode* YSRSNode::GetChild(int iChild) const {
    return CallOn<&G::eYSRSNode_GetChild>(m_pDriver, nullptr, m_hDriverObject, iChild);
}

OGR_SRSNode* YSRSNode::GetChild(int iChild) {
    return CallOn<&G::eYSRSNode_GetChild>(m_pDriver, nullptr, m_hDriverObject, iChild);
}

const OGR_SRSNode* YSRSNode::GetNode(const char* pszName) const {
    return CallOn<&G::eYSRSNode_GetNode>(m_pDriver, nullptr, m_hDriverObject, pszName);
}

OGR_SRSNode* YSRSNode::GetNode(const char* pszName) {
    return CallOn<&G::eYSRSNode_GetNode>(m_pDriver, nullptr, m_hDriverObject, pszName);
}

void YSRSNode::InsertChild(YSRSNode* poChild, int iPosition) {
    // Everything that can rule out the insertion is tested before HandOverNode, because that call
    // may empty the child facade; finding the entry missing afterwards would leave the node with
    // no owner to free it. The test against this stops a node from becoming its own child.
    if (poChild == nullptr || poChild == this || poChild->m_hDriverObject == nullptr ||
        m_hDriverObject == nullptr || !detail::HasEntry<&G::eYSRSNode_InsertChild>(m_pDriver)) {
        return;
    }
    // The clone of a driver node object can come back null; then nothing is inserted and the child
    // keeps its node.
    if (OGR_SRSNode* hChild = poChild->HandOverNode()) {
        m_pDriver->eYSRSNode_InsertChild(m_hDriverObject, hChild, iPosition);
    }
}

void YSRSNode::AddChild(YSRSNode* poChild) {
    if (poChild == nullptr || poChild == this || poChild->m_hDriverObject == nullptr ||
        m_hDriverObject == nullptr || !detail::HasEntry<&G::eYSRSNode_AddChild>(m_pDriver)) {
        return;
    }
    if (OGR_SRSNode* hChild = poChild->HandOverNode()) {
        m_pDriver->eYSRSNode_AddChild(m_hDriverObject, hChild);
    }
}

OGR_SRSNode* YSRSNode::HandOverNode() {
    if (m_bStandsForItself) {
        return CallOn<&G::eYSRSNode_Clone>(m_pDriver, nullptr, m_hDriverObject);
    }
    // The handle is cleared as the node leaves, so this facade's destructor no longer holds a
    // pointer that the new owner will free.
    OGR_SRSNode* hNode = m_hDriverObject;
    m_hDriverObject = nullptr;
    return hNode;
}

int YSRSNode::FindChild(const char* pszValue) const {
    return CallOn<&G::eYSRSNode_FindChild>(m_pDriver, kFailureCode, m_hDriverObject, pszValue);
}

void YSRSNode::DestroyChild(int iChild) {
    CallOnIfPresent<&G::eYSRSNode_DestroyChild>(m_pDriver, m_hDriverObject, iChild);
}

void YSRSNode::ClearChildren() {
    CallOnIfPresent<&G::eYSRSNode_ClearChildren>(m_pDriver, m_hDriverObject);
}

void YSRSNode::StripNodes(const char* pszName) {
    CallOnIfPresent<&G::eYSRSNode_StripNodes>(m_pDriver, m_hDriverObject, pszName);
}

const char* YSRSNode::GetValue() const {
    return CallOn<&G::eYSRSNode_GetValue>(m_pDriver, nullptr, m_hDriverObject);
}

void YSRSNode::SetValue(const char* pszValue) {
    CallOnIfPresent<&G::eYSRSNode_SetValue>(m_pDriver, m_hDriverObject, pszValue);
}

void YSRSNode::MakeValueSafe() {
    CallOnIfPresent<&G::eYSRSNode_MakeValueSafe>(m_pDriver, m_hDriverObject);
}

int YSRSNode::FixupOrdering() {
    return CallOn<&G::eYSRSNode_FixupOrdering>(m_pDriver, kFailureCode, m_hDriverObject);
}

// The result is not wrapped in a facade, so no destructor here will free it.
OGR_SRSNode* YSRSNode::Clone() const {
    return CallOn<&G::eYSRSNode_Clone>(m_pDriver, nullptr, m_hDriverObject);
}

int YSRSNode::importFromWkt(char** ppszInput) {
    return CallOn<&G::eYSRSNode_importFromWkt>(m_pDriver, kFailureCode, m_hDriverObject, ppszInput);
}

int YSRSNode::exportToWkt(char** ppszResult) const {
    return CallOn<&G::eYSRSNode_exportToWkt>(m_pDriver, kFailureCode, m_hDriverObject, ppszResult);
}

int YSRSNode::exportToPrettyWkt(char** ppszResult, int bSimplify) const {
    return CallOn<&G::eYSRSNode_exportToPrettyWkt>(m_pDriver, kFailureCode, m_hDriverObject,
                                                   ppszResult, bSimplify);
}

int YSRSNode::applyRemapper(const char* pszNode, char** papszSrcValues, char** papszDstValues,
                            int nStepSize, int bChildOfHit) {
    return CallOn<&G::eYSRSNode_applyRemapper>(m_pDriver, kFailureCode, m_hDriverObject, pszNode,
                                               papszSrcValues, papszDstValues, nStepSize,
                                               bChildOfHit);
}

}  // namespace CC
