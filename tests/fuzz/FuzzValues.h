#pragma once

// Numbers for the geodesy fuzz targets, taken from the input's bytes: each value is chosen by
// one byte as either a number within the range that matters, an edge of the domain, or the
// raw bits of the next eight bytes (not-a-number, infinities and huge values included).

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace yrdfuzz {

class YFuzzValues {
public:
    YFuzzValues(const std::uint8_t* data, std::size_t size) : m_provider(data, size) {}

    // A value within lo...hi, one of `edges`, or any double.
    double Value(double lo, double hi, std::initializer_list<double> edges) {
        const std::uint8_t how = m_provider.ConsumeIntegral<std::uint8_t>();
        if (how < 192)
            return m_provider.ConsumeFloatingPointInRange(lo, hi);
        if (how < 240 && edges.size() > 0)
            return *(edges.begin() + how % edges.size());
        std::uint64_t bits = m_provider.ConsumeIntegral<std::uint64_t>();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    std::uint8_t Byte() { return m_provider.ConsumeIntegral<std::uint8_t>(); }
    bool Empty() { return m_provider.remaining_bytes() == 0; }

private:
    FuzzedDataProvider m_provider;
};

}  // namespace yrdfuzz
