/*
 * Implements the state shared by folders and entries; copying takes the parent pointer along, so
 * whoever places a copy elsewhere must set m_pParent.
 */
#include "driver/catalogue/YCoordNode.h"

namespace CCPlugIns {

YCoordNode::YCoordNode() : m_pParent(nullptr) {}

YCoordNode::YCoordNode(const YCoordNode& other)
    : m_pParent(other.m_pParent), m_Name(other.m_Name), m_Caption(other.m_Caption) {}

YCoordNode& YCoordNode::operator=(const YCoordNode& other) {
    m_pParent = other.m_pParent;
    m_Name = other.m_Name;
    m_Caption = other.m_Caption;
    return *this;
}

YCoordNode::~YCoordNode() = default;

// Derived classes inherit this, so nBytes covers the whole derived object.
void* YCoordNode::operator new(std::size_t nBytes) { return YAllocate(nBytes); }

void YCoordNode::operator delete(void* pBlock) { YRelease(pBlock); }

}  // namespace CCPlugIns
