#pragma once

#include <cstdint>
#include <new>

#include "runtime/YNodeBlocks.h"
#include "runtime/YObject.h"
#include "runtime/YString.h"

// A doubly linked list of T (the SDK stores void*).
//
// Nodes come from blocks of GetBlockSize() nodes on the SDK's shared heap; released nodes are
// reused before a new block is allocated, and all blocks are freed when the list becomes empty.
// The list stores the values only: pointers stored in it are not freed by it.
template <typename T>
class YList : public YObject {
public:
    struct Node {
        Node* pNext;
        Node* pPrev;
        T data;
    };
    // A position in the list: a node, or null past either end.
    using Position = Node*;

    static constexpr int kDefaultBlockSize = 10;

    explicit YList(int nBlockSize = kDefaultBlockSize)
        : m_nBlockSize(nBlockSize > 0 ? nBlockSize : kDefaultBlockSize) {}
    YList(const YList&) = delete;
    YList& operator=(const YList&) = delete;
    ~YList() override { RemoveAll(); }

    int GetCount() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }
    int GetBlockSize() const { return m_nBlockSize; }

    Position GetHeadPosition() const { return m_pHead; }
    Position GetTailPosition() const { return m_pTail; }
    // The value at position, then position moves to the next (or previous) node.
    T& GetNext(Position& position) const {
        Node* node = position;
        position = node->pNext;
        return node->data;
    }
    T& GetPrev(Position& position) const {
        Node* node = position;
        position = node->pPrev;
        return node->data;
    }
    T& GetAt(Position position) const { return position->data; }
    // The first position holding value, or null.
    Position Find(const T& value) const {
        for (Node* node = m_pHead; node != nullptr; node = node->pNext)
            if (node->data == value)
                return node;
        return nullptr;
    }

    Position AddTail(const T& value);
    // Appends the other list's values, in order (the values, not what they point to).
    void AddTail(const YList& other);
    Position AddHead(const T& value) { return InsertBefore(m_pHead, value); }
    // A new node before position; a null position inserts at the head.
    Position InsertBefore(Position position, const T& value);
    // Unlinks and releases the node; the last removal frees all blocks.
    void RemoveAt(Position position);
    void RemoveAll();

private:
    Node* NewNode(Node* pPrev, Node* pNext);
    void FreeNode(Node* node);

    Node* m_pHead = nullptr;
    Node* m_pTail = nullptr;
    std::int32_t m_nCount = 0;
    Node* m_pFreeList = nullptr;
    YNodeBlock* m_pBlocks = nullptr;
    std::int32_t m_nBlockSize;
};

template <typename T>
typename YList<T>::Node* YList<T>::NewNode(Node* pPrev, Node* pNext) {
    Node* node = YTakeNode(m_pFreeList, m_pBlocks, m_nBlockSize);
    node->pPrev = pPrev;
    node->pNext = pNext;
    new (static_cast<void*>(&node->data)) T();
    ++m_nCount;
    return node;
}

template <typename T>
void YList<T>::FreeNode(Node* node) {
    node->data.~T();
    YReturnNode(m_pFreeList, node);
    --m_nCount;
    if (m_nCount == 0)
        RemoveAll();
}

template <typename T>
typename YList<T>::Position YList<T>::AddTail(const T& value) {
    Node* node = NewNode(m_pTail, nullptr);
    node->data = value;
    if (m_pTail != nullptr)
        m_pTail->pNext = node;
    else
        m_pHead = node;
    m_pTail = node;
    return node;
}

template <typename T>
void YList<T>::AddTail(const YList& other) {
    // Counted first, so that appending a list to itself copies each value once.
    int remaining = other.m_nCount;
    for (Node* node = other.m_pHead; node != nullptr && remaining > 0;
         node = node->pNext, --remaining)
        AddTail(node->data);
}

template <typename T>
typename YList<T>::Position YList<T>::InsertBefore(Position position, const T& value) {
    if (position == nullptr) {
        Node* node = NewNode(nullptr, m_pHead);
        node->data = value;
        if (m_pHead != nullptr)
            m_pHead->pPrev = node;
        else
            m_pTail = node;
        m_pHead = node;
        return node;
    }
    Node* node = NewNode(position->pPrev, position);
    node->data = value;
    if (position->pPrev != nullptr)
        position->pPrev->pNext = node;
    else
        m_pHead = node;
    position->pPrev = node;
    return node;
}

template <typename T>
void YList<T>::RemoveAt(Position position) {
    if (position == m_pHead)
        m_pHead = position->pNext;
    else
        position->pPrev->pNext = position->pNext;
    if (position == m_pTail)
        m_pTail = position->pPrev;
    else
        position->pNext->pPrev = position->pPrev;
    FreeNode(position);
}

template <typename T>
void YList<T>::RemoveAll() {
    for (Node* node = m_pHead; node != nullptr; node = node->pNext)
        node->data.~T();
    m_pHead = nullptr;
    m_pTail = nullptr;
    m_nCount = 0;
    YReleaseNodeBlocks(m_pFreeList, m_pBlocks);
}
