#include "driver/catalogue/YCoordFolder.h"

#include "driver/catalogue/YCoordFile.h"

namespace CCPlugIns {

namespace {

// A copy of node of its own kind, or null for a kind this module does not know.
YCoordNode* CopyOfNode(const YCoordNode* node) {
    if (const auto* folder = dynamic_cast<const YCoordFolder*>(node))
        return new YCoordFolder(*folder);
    if (const auto* file = dynamic_cast<const YCoordFile*>(node))
        return new YCoordFile(*file);
    return nullptr;
}

}  // namespace

YCoordFolder::YCoordFolder() : m_Children(kChildBlockSize) {}

YCoordFolder::YCoordFolder(const YCoordFolder& other)
    : YCoordNode(other), m_Children(kChildBlockSize) {
    try {
        AppendCopiesOf(other);
    } catch (...) {
        DestroyChildren();
        throw;
    }
}

YCoordFolder& YCoordFolder::operator=(const YCoordFolder& other) {
    if (&other == this)
        return *this;
    // The copies are made before the old children go, since other may be one of them or lie
    // below one of them.
    YCoordFolder copies(other);
    DestroyChildren();
    YCoordNode::operator=(copies);
    // Each child moves over before it leaves the copies, so it always has exactly one owner.
    while (!copies.m_Children.IsEmpty()) {
        const YList<void*>::Position head = copies.m_Children.GetHeadPosition();
        auto* child = static_cast<YCoordNode*>(copies.m_Children.GetAt(head));
        m_Children.AddTail(child);
        child->m_pParent = this;
        copies.m_Children.RemoveAt(head);
    }
    return *this;
}

YCoordFolder::~YCoordFolder() { DestroyChildren(); }

void YCoordFolder::AppendCopiesOf(const YCoordFolder& source) {
    for (YList<void*>::Position pos = source.m_Children.GetHeadPosition(); pos != nullptr;) {
        const auto* child = static_cast<const YCoordNode*>(source.m_Children.GetNext(pos));
        YCoordNode* copy = CopyOfNode(child);
        if (copy == nullptr)
            continue;
        copy->m_pParent = this;
        try {
            m_Children.AddTail(copy);
        } catch (...) {
            delete copy;
            throw;
        }
    }
}

void YCoordFolder::DestroyChildren() {
    for (YList<void*>::Position pos = m_Children.GetHeadPosition(); pos != nullptr;)
        delete static_cast<YCoordNode*>(m_Children.GetNext(pos));
    m_Children.RemoveAll();
}

}  // namespace CCPlugIns
