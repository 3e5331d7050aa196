/*
 * Constructs, copies and assigns catalogue entries; the base class handles parent, name and
 * caption, and this class adds the code and definition.
 */
#include "driver/catalogue/YCoordFile.h"

namespace CCPlugIns {

YCoordFile::YCoordFile() : m_nCode(kCodeUnset) {}

YCoordFile::YCoordFile(const YCoordFile& other)
    : YCoordNode(other), m_nCode(other.m_nCode), m_Definition(other.m_Definition) {}

YCoordFile& YCoordFile::operator=(const YCoordFile& other) {
    YCoordNode::operator=(other);
    m_nCode = other.m_nCode;
    m_Definition = other.m_Definition;
    return *this;
}

YCoordFile::~YCoordFile() = default;

}  // namespace CCPlugIns
