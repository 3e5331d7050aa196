#include "runtime/YMap.h"

namespace {

constexpr std::uint32_t kFnvOffsetBasis = 2166136261u;
constexpr std::uint32_t kFnvPrime = 16777619u;
// About this many bytes of a string key are hashed, however long it is.
constexpr int kHashSamples = 10;

// The minimal-standard generator's modulus 2^31 - 1 and multiplier 16807, split for Schrage's
// method: modulus = multiplier * kSchrageQ + kSchrageR.
constexpr std::int64_t kMinStdModulus = 2147483647;
constexpr std::int64_t kMinStdMultiplier = 16807;
constexpr std::int64_t kSchrageQ = 127773;
constexpr std::int64_t kSchrageR = 2836;

}  // namespace

std::uint32_t YHashKey(const YString& key) {
    const int length = key.GetLength();
    const int stride = length / kHashSamples + 1;
    const char* text = key.c_str();
    std::uint32_t hash = kFnvOffsetBasis;
    for (int i = 0; i < length; i += stride) {
        hash *= kFnvPrime;
        // The byte is taken as signed, so one of 0x80 or above also flips the upper 24 bits.
        hash ^= static_cast<std::uint32_t>(
            static_cast<std::int32_t>(static_cast<signed char>(text[i])));
    }
    return hash;
}

std::uint32_t YHashKey(void* key) {
    const std::int64_t k = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(key)));
    const std::int64_t q = k / kSchrageQ;
    const std::int64_t r = k % kSchrageQ;
    std::int64_t v = kMinStdMultiplier * r - kSchrageR * q;
    if (v < 0)
        v += kMinStdModulus;
    return static_cast<std::uint32_t>(v);
}
