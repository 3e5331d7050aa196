#pragma once

#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include "runtime/YObject.h"
#include "runtime/YString.h"

// A growable array of T (the SDK uses YString, int and void*).
//
// Elements in use are always constructed (an empty string or 0 when the array grows);
// elements beyond the size are raw storage. Storage moves to a new block by copying the
// elements' bytes, which is valid for the element types the SDK stores (a YString is one
// pointer). Storage comes from the SDK's shared allocator.
template <typename T>
class YArray : public YObject {
public:
    // Automatic growth: an eighth of the size, within these bounds.
    static constexpr int kMinGrowBy = 4;
    static constexpr int kMaxGrowBy = 1024;
    // The largest storage, in bytes, an array may hold.
    static constexpr std::uint64_t kMaxStorageBytes = UINT32_MAX;

    YArray() = default;
    YArray(const YArray& other) : YObject(other) { CopyFrom(other); }
    YArray& operator=(const YArray& other) {
        if (this != &other) {
            RemoveAll();
            CopyFrom(other);
        }
        return *this;
    }
    ~YArray() override { RemoveAll(); }

    int GetSize() const { return m_nSize; }
    int GetCount() const { return m_nSize; }
    bool IsEmpty() const { return m_nSize == 0; }
    int GetMaxSize() const { return m_nMaxSize; }
    int GetGrowBy() const { return m_nGrowBy; }
    const T* GetData() const { return m_pData; }
    T* GetData() { return m_pData; }

    // Resizes to nNewSize elements; nGrowBy >= 0 also sets the growth step (0: automatic).
    // A negative size, or storage that would pass 32 bits of bytes, changes nothing.
    void SetSize(int nNewSize, int nGrowBy = -1);

    // Element access; the index must be in [0, GetSize()).
    T GetAt(int nIndex) const { return m_pData[nIndex]; }
    T& ElementAt(int nIndex) { return m_pData[nIndex]; }
    const T& operator[](int nIndex) const { return m_pData[nIndex]; }
    T& operator[](int nIndex) { return m_pData[nIndex]; }
    void SetAt(int nIndex, const T& element) { m_pData[nIndex] = element; }

    // Makes the storage hold at least nNewSize elements, growing it as SetSize would; the size
    // stays. False, and nothing changed, where the storage would pass its limits.
    bool Reserve(int nNewSize);

    // Appends; returns the new element's index.
    int Add(const T& element);
    // Appends an element constructed in place from args (no empty element first); returns its
    // index, or -1 with nothing changed where the storage would pass its limits. Should the
    // construction throw, the array stays as it was. The arguments must not refer to the
    // array's own elements: growing the storage moves them.
    template <typename... Args>
    int Emplace(Args&&... args);
    // Inserts at nIndex, moving later elements up; an index at or beyond the end first
    // extends the array to nIndex + 1. A negative index changes nothing.
    void InsertAt(int nIndex, const T& element);
    // Removes nCount elements from nIndex, moving later ones down (clamped to the array).
    void RemoveAt(int nIndex, int nCount = 1);
    // Destroys the elements and frees the storage.
    void RemoveAll() { SetSize(0); }

private:
    static void Construct(T* pFirst, int nCount) {
        for (int i = 0; i < nCount; ++i)
            new (static_cast<void*>(pFirst + i)) T();
    }
    static void Destroy(T* pFirst, int nCount) {
        for (int i = 0; i < nCount; ++i)
            pFirst[i].~T();
    }
    static void MoveBytes(T* pTo, const T* pFrom, int nCount) {
        if (nCount > 0)
            std::memmove(static_cast<void*>(pTo), static_cast<const void*>(pFrom),
                         static_cast<std::size_t>(nCount) * sizeof(T));
    }
    static T* AllocateStorage(int nCount) {
        return static_cast<T*>(YAllocate(static_cast<std::size_t>(nCount) * sizeof(T)));
    }
    bool Contains(const T* element) const {
        return element >= m_pData && element < m_pData + m_nSize;
    }
    void CopyFrom(const YArray& other) {
        SetSize(other.m_nSize, other.m_nGrowBy);
        for (int i = 0; i < m_nSize; ++i)
            m_pData[i] = other.m_pData[i];
    }

    T* m_pData = nullptr;
    std::int32_t m_nSize = 0;
    std::int32_t m_nMaxSize = 0;
    std::int32_t m_nGrowBy = 0;
};

template <typename T>
void YArray<T>::SetSize(int nNewSize, int nGrowBy) {
    if (nNewSize < 0)
        return;
    if (nGrowBy >= 0)
        m_nGrowBy = nGrowBy;

    if (nNewSize == 0) {
        if (m_pData != nullptr) {
            Destroy(m_pData, m_nSize);
            YRelease(m_pData);
            m_pData = nullptr;
        }
        m_nSize = 0;
        m_nMaxSize = 0;
        return;
    }

    if (nNewSize <= m_nMaxSize) {
        if (nNewSize > m_nSize)
            Construct(m_pData + m_nSize, nNewSize - m_nSize);
        else if (nNewSize < m_nSize)
            Destroy(m_pData + nNewSize, m_nSize - nNewSize);
        m_nSize = nNewSize;
        return;
    }

    if (!Reserve(nNewSize))
        return;
    Construct(m_pData + m_nSize, nNewSize - m_nSize);
    m_nSize = nNewSize;
}

template <typename T>
bool YArray<T>::Reserve(int nNewSize) {
    if (nNewSize <= m_nMaxSize)
        return true;
    if (m_pData == nullptr) {
        if (static_cast<std::uint64_t>(nNewSize) * sizeof(T) > kMaxStorageBytes)
            return false;
        m_pData = AllocateStorage(nNewSize);
        m_nMaxSize = nNewSize;
        return true;
    }

    int step = m_nGrowBy;
    if (step == 0) {
        step = m_nSize / 8;
        if (step < kMinGrowBy)
            step = kMinGrowBy;
        else if (step > kMaxGrowBy)
            step = kMaxGrowBy;
    }
    std::int64_t newMax = static_cast<std::int64_t>(m_nMaxSize) + step;
    if (newMax < nNewSize)
        newMax = nNewSize;
    if (newMax > INT32_MAX || static_cast<std::uint64_t>(newMax) * sizeof(T) > kMaxStorageBytes)
        return false;

    T* storage = AllocateStorage(static_cast<int>(newMax));
    MoveBytes(storage, m_pData, m_nSize);
    YRelease(m_pData);
    m_pData = storage;
    m_nMaxSize = static_cast<int>(newMax);
    return true;
}

template <typename T>
int YArray<T>::Add(const T& element) {
    const int index = m_nSize;
    if (Contains(&element)) {
        // The element lives in this array's storage, which growing may move.
        T copy(element);
        SetSize(index + 1);
        if (m_nSize == index + 1)
            m_pData[index] = std::move(copy);
    } else {
        SetSize(index + 1);
        if (m_nSize == index + 1)
            m_pData[index] = element;
    }
    return index;
}

template <typename T>
template <typename... Args>
int YArray<T>::Emplace(Args&&... args) {
    const int index = m_nSize;
    if (index == INT32_MAX || !Reserve(index + 1))
        return -1;
    new (static_cast<void*>(m_pData + index)) T(std::forward<Args>(args)...);
    m_nSize = index + 1;
    return index;
}

template <typename T>
void YArray<T>::InsertAt(int nIndex, const T& element) {
    if (nIndex < 0)
        return;
    T copy(element);
    if (nIndex >= m_nSize) {
        SetSize(nIndex + 1);
        if (m_nSize == nIndex + 1)
            m_pData[nIndex] = std::move(copy);
        return;
    }
    const int oldSize = m_nSize;
    SetSize(oldSize + 1);
    if (m_nSize != oldSize + 1)
        return;
    // The element that came into use at the end is overwritten by the move up.
    Destroy(m_pData + oldSize, 1);
    MoveBytes(m_pData + nIndex + 1, m_pData + nIndex, oldSize - nIndex);
    new (static_cast<void*>(m_pData + nIndex)) T(std::move(copy));
}

template <typename T>
void YArray<T>::RemoveAt(int nIndex, int nCount) {
    if (nIndex < 0 || nIndex >= m_nSize || nCount <= 0)
        return;
    if (nCount > m_nSize - nIndex)
        nCount = m_nSize - nIndex;
    Destroy(m_pData + nIndex, nCount);
    MoveBytes(m_pData + nIndex, m_pData + nIndex + nCount, m_nSize - nIndex - nCount);
    m_nSize -= nCount;
}
