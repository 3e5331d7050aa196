// MT::Solve on systems decoded from raw bytes: shape, a structure that steers the choice of
// method (triangular, symmetric, a copied or zero column), and entries as small integers (exact
// dependencies are common among them), raw doubles (NaN, infinities, subnormals) or scaled
// integers (tiny and huge systems). Every answer is judged against LAPACK's dgelsd: a success
// outside the declared domain or accuracy, or a refusal that writes x, aborts.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/warp/SolverOracle.h"

namespace {

constexpr int kMaxUnknowns = 12;
constexpr int kMaxExtraRows = 47;
// A shape byte of this value asks for a system tall enough to be streamed.
constexpr unsigned kStreamedShape = 255;
constexpr int kStreamedRows = 140;

// Bytes in order, then a generator seeded by all of them once they run out.
class YByteSource {
public:
    YByteSource(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {
        for (std::size_t i = 0; i < size; ++i)
            m_state = (m_state ^ data[i]) * 0x100000001b3ULL;
    }
    std::uint8_t Byte() {
        if (m_next < m_size)
            return m_data[m_next++];
        m_state ^= m_state << 13, m_state ^= m_state >> 7, m_state ^= m_state << 17;
        return static_cast<std::uint8_t>(m_state >> 56);
    }
    double RawDouble() {
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits = bits << 8 | Byte();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_next = 0;
    std::uint64_t m_state = 0xcbf29ce484222325ULL;
};

// A byte as a signed value, -128 to 127.
int Signed(std::uint8_t byte) { return static_cast<int>(byte) - 128; }

double Entry(YByteSource& bytes, int mode) {
    switch (mode) {
    case 0:
        return Signed(bytes.Byte());
    case 1:
        return bytes.RawDouble();
    default: {
        const int mantissa = Signed(bytes.Byte());
        const int exponent = Signed(bytes.Byte()) * 5;
        return std::ldexp(mantissa, exponent);
    }
    }
}

// Makes A triangular, symmetric or diagonal, or gives it a copied, zero or rescaled column.
void Shape(solver_oracle::YSystem& s, int structure, YByteSource& bytes) {
    const int m = s.m, n = s.n;
    const int target = bytes.Byte() % n, source = bytes.Byte() % n;
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j) {
            double& v = s.a[static_cast<std::size_t>(i) * n + j];
            switch (structure) {
            case 1:
                v = j > i ? 0.0 : v;
                break;
            case 2:
                v = j < i ? 0.0 : v;
                break;
            case 3:
                if (m == n && j > i)
                    v = s.a[static_cast<std::size_t>(j) * n + i];
                break;
            case 4:
                if (j == target)
                    v = s.a[static_cast<std::size_t>(i) * n + source];
                break;
            case 5:
                v = j == target ? 0.0 : v;
                break;
            case 6:
                v = i == j ? v : 0.0;
                break;
            case 7:
                if (j == target)
                    v = std::ldexp(v, (source * 37 % 256 - 128) * 4);
                break;
            default:
                break;
            }
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    YByteSource bytes(data, size);
    solver_oracle::YSystem s;
    s.n = 1 + bytes.Byte() % kMaxUnknowns;
    const unsigned shape = bytes.Byte();
    s.m = shape == kStreamedShape ? s.n + kStreamedRows
          : shape % 4 == 0        ? s.n
                                  : s.n + static_cast<int>(shape / 4 % (kMaxExtraRows + 1));
    const int mode = bytes.Byte() % 3;
    const int structure = bytes.Byte() % 8;
    s.a.resize(static_cast<std::size_t>(s.m) * s.n);
    for (double& v : s.a)
        v = Entry(bytes, mode);
    s.b.resize(s.m);
    for (double& v : s.b)
        v = Entry(bytes, mode);
    Shape(s, structure, bytes);

    const std::string verdict = solver_oracle::Judge(s);
    if (!verdict.empty()) {
        std::fprintf(stderr, "solver: %d x %d, mode %d, structure %d: %s\n", s.m, s.n, mode,
                     structure, verdict.c_str());
        std::abort();
    }
    return 0;
}
