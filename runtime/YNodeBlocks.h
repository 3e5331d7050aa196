#pragma once

#include <cstddef>

#include "runtime/YString.h"

// The node-block policy the SDK's linked containers share: nodes come from blocks of a fixed
// number of nodes on the shared heap, released nodes go onto a free list (linked through the
// node's pNext) and are reused before a new block is allocated, and the blocks are freed all
// at once. The containers keep the free list and the block chain as members of their own.

// The link word at the start of a block; the block's nodes follow it.
struct YNodeBlock {
    YNodeBlock* pNext;
};

// A node off the free list, refilled with a new block of blockSize nodes when it is empty.
// The node's storage is raw: the caller constructs its values.
template <typename Node>
Node* YTakeNode(Node*& pFreeList, YNodeBlock*& pBlocks, int blockSize) {
    static_assert(sizeof(YNodeBlock) % alignof(Node) == 0, "nodes follow the block's link word");
    if (pFreeList == nullptr) {
        auto* block = static_cast<YNodeBlock*>(
            YAllocate(sizeof(YNodeBlock) + static_cast<std::size_t>(blockSize) * sizeof(Node)));
        block->pNext = pBlocks;
        pBlocks = block;
        // Pushed last first, so that the nodes are handed out in ascending address order.
        Node* nodes = reinterpret_cast<Node*>(block + 1);
        for (int i = blockSize - 1; i >= 0; --i) {
            nodes[i].pNext = pFreeList;
            pFreeList = &nodes[i];
        }
    }
    Node* node = pFreeList;
    pFreeList = node->pNext;
    return node;
}

// Puts a node whose values are destroyed back onto the free list.
template <typename Node>
void YReturnNode(Node*& pFreeList, Node* node) {
    node->pNext = pFreeList;
    pFreeList = node;
}

// Frees every block and empties the free list.
template <typename Node>
void YReleaseNodeBlocks(Node*& pFreeList, YNodeBlock*& pBlocks) {
    pFreeList = nullptr;
    while (pBlocks != nullptr) {
        YNodeBlock* next = pBlocks->pNext;
        YRelease(pBlocks);
        pBlocks = next;
    }
}
