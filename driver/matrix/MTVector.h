#pragma once

#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

namespace MT {

// Exclusive upper bounds on the number of elements one vector may hold.
template <typename T>
struct YVectorLimit;
template <>
struct YVectorLimit<double> {
    static constexpr std::int64_t kMaxElements = std::int64_t(1) << 29;
};
template <>
struct YVectorLimit<int> {
    static constexpr std::int64_t kMaxElements = std::int64_t(1) << 30;
};

// A dense vector of T with the math module's storage policy.
//
// An owning vector keeps `capacity` elements on the heap; `Resize` reallocates only when the new
// size exceeds the capacity and never keeps or clears the contents. A vector built over the
// caller's storage has capacity 0 and owns nothing; it can only be re-dimensioned within its
// current size. Allocation failures leave the vector empty instead of throwing.
template <typename T>
class YBasicVector {
public:
    YBasicVector() = default;

    // An owning vector of `size` elements (empty when they cannot be obtained).
    explicit YBasicVector(int size) { Resize(size); }

    // A non-owning view of `size` elements at `data`.
    YBasicVector(T* data, int size) : m_pData(data), m_nSize(size > 0 ? size : 0) {}

    YBasicVector(const YBasicVector& other) { CopyFrom(other); }
    YBasicVector(YBasicVector&& other) noexcept { Steal(other); }

    YBasicVector& operator=(const YBasicVector& other) {
        if (this != &other) {
            YBasicVector copy(other);
            Release();
            Steal(copy);
        }
        return *this;
    }
    YBasicVector& operator=(YBasicVector&& other) noexcept {
        if (this != &other) {
            Release();
            Steal(other);
        }
        return *this;
    }

    ~YBasicVector() { Release(); }

    // Sets the size; false when the size is negative, reaches the element limit, cannot be
    // allocated (the vector is then empty) or would grow a non-owning vector.
    bool Resize(int size) {
        if (size < 0 || size >= YVectorLimit<T>::kMaxElements)
            return false;
        if (!OwnsStorage() && m_nSize > 0) {
            if (size > m_nSize)
                return false;
            m_nSize = size;
            return true;
        }
        if (size > m_nCapacity) {
            Release();
            m_pData = new (std::nothrow) T[size];
            if (m_pData == nullptr)
                return false;
            m_nCapacity = size;
        }
        m_nSize = size;
        return true;
    }

    // Sets every element to `value`.
    void Fill(T value) {
        for (int i = 0; i < m_nSize; ++i)
            m_pData[i] = value;
    }

    int Size() const { return m_nSize; }
    int Capacity() const { return m_nCapacity; }
    bool OwnsStorage() const { return m_nCapacity > 0; }
    bool IsEmpty() const { return m_nSize == 0; }

    T* Data() { return m_pData; }
    const T* Data() const { return m_pData; }
    T& operator[](int i) { return m_pData[i]; }
    const T& operator[](int i) const { return m_pData[i]; }

private:
    void Release() {
        if (OwnsStorage())
            delete[] m_pData;
        m_pData = nullptr;
        m_nSize = 0;
        m_nCapacity = 0;
    }

    void Steal(YBasicVector& other) {
        m_pData = other.m_pData;
        m_nSize = other.m_nSize;
        m_nCapacity = other.m_nCapacity;
        other.m_pData = nullptr;
        other.m_nSize = 0;
        other.m_nCapacity = 0;
    }

    // A copy always owns its storage, also when the source is a view.
    void CopyFrom(const YBasicVector& other) {
        if (other.m_nSize > 0 && Resize(other.m_nSize))
            std::memcpy(m_pData, other.m_pData, sizeof(T) * static_cast<std::size_t>(m_nSize));
    }

    T* m_pData = nullptr;
    std::int32_t m_nSize = 0;
    std::int32_t m_nCapacity = 0;
};

// The vector of doubles, and the index vector that holds row permutations.
using YVector = YBasicVector<double>;
using YIndexVector = YBasicVector<int>;

}  // namespace MT
