#pragma once

#include <cstddef>

#include "runtime/YExport.h"
#include "runtime/YString.h"

namespace CCPlugIns {

class YCoordFolder;

// A node of the user's catalogue of coordinate systems: a folder or an entry.
//
// Nodes live on the SDK's shared heap, so a node made in one module can be destroyed in
// another. A node does not own its parent; a folder owns its children.
class YRD_EXPORT YCoordNode {
public:
    YCoordNode();
    // Copies parent, name and caption. The copy is not linked into the parent's children.
    YCoordNode(const YCoordNode& other);
    YCoordNode& operator=(const YCoordNode& other);
    virtual ~YCoordNode();

    // 1 for a folder, 0 for an entry.
    virtual int IsFolder() = 0;

    static void* operator new(std::size_t nBytes);
    static void operator delete(void* pBlock);

    // The folder that holds the node; null for a root.
    YCoordFolder* m_pParent;
    // Key of the node: the path component used by look-ups and by the catalogue's sections.
    YString m_Name;
    // Descriptive title; equal to the name except for the three roots.
    YString m_Caption;
};

}  // namespace CCPlugIns
