#pragma once

#include <vector>

#include "driver/catalogue/YCoordNode.h"
#include "runtime/YExport.h"
#include "runtime/YList.h"

namespace CCPlugIns {

// A folder of the catalogue: its children are folders and entries, mixed, in list order.
//
// The folder owns its children (stored as YCoordNode*) and destroys them with itself. A copy is
// deep: it holds copies of the children (and of their children), whose parent is the copy, so
// no node is ever owned by two folders.
class YRD_EXPORT YCoordFolder : public YCoordNode {
public:
    static constexpr int kChildBlockSize = 10;

    YCoordFolder();
    YCoordFolder(const YCoordFolder& other);
    // Replaces the children by copies of other's; name, caption and parent are copied.
    YCoordFolder& operator=(const YCoordFolder& other);
    ~YCoordFolder() override;

    int IsFolder() override { return 1; }

    // The child nodes (YCoordNode*), owned by the folder.
    YList<void*> m_Children;

private:
    struct NodeOnly {};
    // A folder with node's name, caption and parent, and no children.
    YCoordFolder(const YCoordNode& node, NodeOnly);
    // Moves folder's children, in list order, to the end of into.
    static void TakeChildren(YCoordFolder& folder, std::vector<YCoordNode*>& into);
    // Appends copies of source's children, each with this folder as its parent.
    void AppendCopiesOf(const YCoordFolder& source);
    void DestroyChildren();
};

}  // namespace CCPlugIns
