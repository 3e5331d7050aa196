#include "driver/catalogue/YCoordFolder.h"

#include <utility>
#include <vector>

#include "driver/catalogue/YCoordFile.h"

namespace CCPlugIns {

YCoordFolder::YCoordFolder() : m_Children(kChildBlockSize) {}

YCoordFolder::YCoordFolder(const YCoordNode& node, NodeOnly)
    : YCoordNode(node), m_Children(kChildBlockSize) {}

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
    // Folder by folder without recursion, so that no depth of tree exhausts the stack. Each
    // copy is linked into its parent copy at once, so it always has an owner.
    std::vector<std::pair<const YCoordFolder*, YCoordFolder*>> pending{{&source, this}};
    while (!pending.empty()) {
        const auto [from, to] = pending.back();
        pending.pop_back();
        for (YList<void*>::Position pos = from->m_Children.GetHeadPosition(); pos != nullptr;) {
            const auto* child = static_cast<const YCoordNode*>(from->m_Children.GetNext(pos));
            YCoordNode* copy = nullptr;
            const auto* folder = dynamic_cast<const YCoordFolder*>(child);
            if (folder != nullptr)
                copy = new YCoordFolder(*folder, NodeOnly());
            else if (const auto* file = dynamic_cast<const YCoordFile*>(child))
                copy = new YCoordFile(*file);
            if (copy == nullptr)
                continue;  // a kind of node this module does not know
            copy->m_pParent = to;
            try {
                to->m_Children.AddTail(copy);
            } catch (...) {
                delete copy;
                throw;
            }
            if (folder != nullptr)
                pending.emplace_back(folder, static_cast<YCoordFolder*>(copy));
        }
    }
}

void YCoordFolder::DestroyChildren() {
    // Without recursion: the children of a folder are taken from it before it goes, so that
    // its destructor finds none.
    std::vector<YCoordNode*> pending;
    try {
        pending.reserve(static_cast<std::size_t>(m_Children.GetCount()));
        TakeChildren(*this, pending);
        while (!pending.empty()) {
            YCoordNode* node = pending.back();
            pending.pop_back();
            if (node->IsFolder()) {
                try {
                    TakeChildren(*static_cast<YCoordFolder*>(node), pending);
                } catch (...) {
                    delete node;
                    throw;
                }
            }
            delete node;
        }
    } catch (...) {
        // Out of memory: the nodes still held go with their own destructors.
        for (YCoordNode* node : pending)
            delete node;
        for (YList<void*>::Position pos = m_Children.GetHeadPosition(); pos != nullptr;)
            delete static_cast<YCoordNode*>(m_Children.GetNext(pos));
        m_Children.RemoveAll();
    }
}

void YCoordFolder::TakeChildren(YCoordFolder& folder, std::vector<YCoordNode*>& into) {
    for (YList<void*>::Position pos = folder.m_Children.GetHeadPosition(); pos != nullptr;) {
        into.push_back(static_cast<YCoordNode*>(folder.m_Children.GetAt(pos)));
        folder.m_Children.RemoveAt(pos);
        pos = folder.m_Children.GetHeadPosition();
    }
}

}  // namespace CCPlugIns
