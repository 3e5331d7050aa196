#pragma once

#include <cstdint>
#include <new>

#include "runtime/YNodeBlocks.h"
#include "runtime/YObject.h"
#include "runtime/YString.h"

// Hash of a string key: 32-bit FNV-1 over at most about ten evenly spaced bytes of the key.
std::uint32_t YHashKey(const YString& key);
// Hash of a pointer key: its low 32 bits mixed by the minimal-standard generator (Schrage).
std::uint32_t YHashKey(void* key);

// Keys compare byte-wise (strings) or by value (pointers).
inline bool YKeysEqual(const YString& a, const YString& b) {
    return a.GetLength() == b.GetLength() && a.Compare(b.c_str()) == 0;
}
inline bool YKeysEqual(void* a, void* b) { return a == b; }

// A hash map from K to V (the SDK uses YString -> void* and void* -> void*).
//
// Buckets are allocated on the first insertion; associations come from blocks of
// GetBlockSize() nodes on the SDK's shared heap and are reused before a new block is allocated.
// The map owns its keys, not what the values point to.
template <typename K, typename V>
class YMap : public YObject {
public:
    // A position in an iteration: StartIteration's marker, a node, or null at the end.
    using Position = void*;

    static constexpr std::uint32_t kDefaultBucketCount = 17;
    static constexpr int kDefaultBlockSize = 10;

    explicit YMap(int nBlockSize = kDefaultBlockSize) : YMap(kDefaultBucketCount, nBlockSize) {}
    YMap(std::uint32_t nBucketCount, int nBlockSize)
        : m_nBucketCount(nBucketCount != 0 ? nBucketCount : kDefaultBucketCount),
          m_nBlockSize(nBlockSize > 0 ? nBlockSize : kDefaultBlockSize) {}
    YMap(const YMap&) = delete;
    YMap& operator=(const YMap&) = delete;
    ~YMap() override { RemoveAll(); }

    int GetCount() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }
    std::uint32_t GetBucketCount() const { return m_nBucketCount; }
    int GetBlockSize() const { return m_nBlockSize; }

    // True, and the value, when the key is present.
    bool Lookup(const K& key, V& value) const {
        const Node* node = Find(key);
        if (node == nullptr)
            return false;
        value = node->value;
        return true;
    }
    // The value slot of the key, inserting the key with a null value when absent.
    V& operator[](const K& key);
    void SetAt(const K& key, V value) { (*this)[key] = value; }
    // Removes the key's association; false when absent.
    bool RemoveKey(const K& key);

    // Sets the bucket count (meant for an empty map; the associations of a non-empty map are
    // moved to the new buckets). A count of 0, or one too large for 32 bits of bytes, leaves
    // the map without buckets until the next insertion, with its bucket count unchanged.
    void InitBuckets(std::uint32_t nBucketCount);
    // Releases all keys, nodes, blocks and the bucket array.
    void RemoveAll();

    // Iteration: bucket by bucket in bucket order, newest first within a bucket.
    Position StartIteration() const { return m_nCount != 0 ? StartMarker() : nullptr; }
    void NextEntry(Position& position, K& key, V& value) const;

private:
    struct Node {
        Node* pNext;
        std::uint32_t nBucket;
        K key;
        V value;
    };

    // The marker of a fresh iteration. Nodes are pointer-aligned, so no node has this
    // (odd) address.
    static constexpr std::uintptr_t kStartMarker = 134217727;
    static Position StartMarker() { return reinterpret_cast<Position>(kStartMarker); }

    std::uint32_t BucketOf(const K& key) const { return YHashKey(key) % m_nBucketCount; }
    Node* Find(const K& key) const;
    Node* NewNode();
    void FreeNode(Node* node);
    Node* FirstNodeFrom(std::uint32_t nBucket) const;

    Node** m_ppBuckets = nullptr;
    std::uint32_t m_nBucketCount;
    std::int32_t m_nCount = 0;
    Node* m_pFreeList = nullptr;
    YNodeBlock* m_pBlocks = nullptr;
    std::int32_t m_nBlockSize;
};

template <typename K, typename V>
typename YMap<K, V>::Node* YMap<K, V>::Find(const K& key) const {
    if (m_ppBuckets == nullptr)
        return nullptr;
    for (Node* node = m_ppBuckets[BucketOf(key)]; node != nullptr; node = node->pNext)
        if (YKeysEqual(node->key, key))
            return node;
    return nullptr;
}

template <typename K, typename V>
typename YMap<K, V>::Node* YMap<K, V>::NewNode() {
    Node* node = YTakeNode(m_pFreeList, m_pBlocks, m_nBlockSize);
    new (static_cast<void*>(&node->key)) K();
    new (static_cast<void*>(&node->value)) V();
    ++m_nCount;
    return node;
}

template <typename K, typename V>
void YMap<K, V>::FreeNode(Node* node) {
    node->key.~K();
    node->value.~V();
    YReturnNode(m_pFreeList, node);
    --m_nCount;
}

template <typename K, typename V>
V& YMap<K, V>::operator[](const K& key) {
    if (Node* node = Find(key))
        return node->value;
    if (m_ppBuckets == nullptr) {
        InitBuckets(m_nBucketCount);
        if (m_ppBuckets == nullptr)
            throw std::bad_alloc();
    }
    const std::uint32_t bucket = BucketOf(key);
    Node* node = NewNode();
    node->nBucket = bucket;
    node->key = key;
    node->pNext = m_ppBuckets[bucket];
    m_ppBuckets[bucket] = node;
    return node->value;
}

template <typename K, typename V>
bool YMap<K, V>::RemoveKey(const K& key) {
    if (m_ppBuckets == nullptr)
        return false;
    for (Node** link = &m_ppBuckets[BucketOf(key)]; *link != nullptr; link = &(*link)->pNext) {
        if (YKeysEqual((*link)->key, key)) {
            Node* node = *link;
            *link = node->pNext;
            FreeNode(node);
            return true;
        }
    }
    return false;
}

template <typename K, typename V>
void YMap<K, V>::InitBuckets(std::uint32_t nBucketCount) {
    Node* chain = nullptr;
    if (m_ppBuckets != nullptr) {
        // Collect the associations, so that they can move to the new buckets.
        for (std::uint32_t b = 0; b < m_nBucketCount; ++b) {
            for (Node* node = m_ppBuckets[b]; node != nullptr;) {
                Node* next = node->pNext;
                node->pNext = chain;
                chain = node;
                node = next;
            }
        }
        YRelease(m_ppBuckets);
        m_ppBuckets = nullptr;
    }
    const bool usable =
        nBucketCount != 0 && static_cast<std::uint64_t>(nBucketCount) * sizeof(Node*) <= UINT32_MAX;
    if (usable) {
        m_ppBuckets = static_cast<Node**>(YAllocate(nBucketCount * sizeof(Node*)));
        for (std::uint32_t b = 0; b < nBucketCount; ++b)
            m_ppBuckets[b] = nullptr;
        m_nBucketCount = nBucketCount;
    } else if (chain != nullptr) {
        // The associations need buckets: keep the current count.
        m_ppBuckets = static_cast<Node**>(YAllocate(m_nBucketCount * sizeof(Node*)));
        for (std::uint32_t b = 0; b < m_nBucketCount; ++b)
            m_ppBuckets[b] = nullptr;
    }
    while (chain != nullptr) {
        Node* next = chain->pNext;
        chain->nBucket = BucketOf(chain->key);
        chain->pNext = m_ppBuckets[chain->nBucket];
        m_ppBuckets[chain->nBucket] = chain;
        chain = next;
    }
}

template <typename K, typename V>
void YMap<K, V>::RemoveAll() {
    if (m_ppBuckets != nullptr) {
        for (std::uint32_t b = 0; b < m_nBucketCount; ++b) {
            for (Node* node = m_ppBuckets[b]; node != nullptr; node = node->pNext) {
                node->key.~K();
                node->value.~V();
            }
        }
        YRelease(m_ppBuckets);
        m_ppBuckets = nullptr;
    }
    m_nCount = 0;
    YReleaseNodeBlocks(m_pFreeList, m_pBlocks);
}

template <typename K, typename V>
typename YMap<K, V>::Node* YMap<K, V>::FirstNodeFrom(std::uint32_t nBucket) const {
    for (std::uint32_t b = nBucket; b < m_nBucketCount; ++b)
        if (m_ppBuckets[b] != nullptr)
            return m_ppBuckets[b];
    return nullptr;
}

template <typename K, typename V>
void YMap<K, V>::NextEntry(Position& position, K& key, V& value) const {
    if (m_ppBuckets == nullptr || position == nullptr)
        return;
    Node* current = position == StartMarker() ? FirstNodeFrom(0) : static_cast<Node*>(position);
    if (current == nullptr)
        return;
    Node* next = current->pNext;
    if (next == nullptr)
        next = FirstNodeFrom(current->nBucket + 1);
    position = next;
    key = current->key;
    value = current->value;
}
