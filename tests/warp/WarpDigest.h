#pragma once

#include <cstdint>
#include <cstring>

#include "driver/warp/YWarp2D.h"
#include "driver/warp/YWarpCoeff.h"

// A fingerprint of a fitted warp to the bit: FNV-1a over the order codes, the coefficients, the
// residuals, the box and every cell. Two warps share it only when they give the same numbers.
class WarpDigest {
public:
    static std::uint64_t Of(const MT::YWarp2D& w) {
        WarpDigest d;
        d.AddCoeff(w);
        d.AddDouble(w.m_dMinX), d.AddDouble(w.m_dMinY);
        d.AddDouble(w.m_dMaxX), d.AddDouble(w.m_dMaxY);
        d.AddInt(w.m_nCellRows), d.AddInt(w.m_nCellCols);
        if (w.HasCells())
            for (int r = 0; r < w.m_nCellRows; ++r)
                for (int c = 0; c < w.m_nCellCols; ++c)
                    d.AddCoeff(*w.Cell(r, c));
        return d.m_hash;
    }
    static std::uint64_t Of(const YWarpCoeff& w) {
        WarpDigest d;
        d.AddCoeff(w);
        return d.m_hash;
    }

private:
    void AddBytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            m_hash ^= bytes[i];
            m_hash *= 0x100000001b3ULL;
        }
    }
    void AddInt(std::int32_t value) { AddBytes(&value, sizeof value); }
    void AddDouble(double value) {
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        AddBytes(&bits, sizeof bits);
    }
    void AddCoeff(const YWarpCoeff& w) {
        AddInt(w.m_nType);
        for (int k = 0; k < YWarpCoeff::kMaxTerms; ++k)
            AddDouble(w.m_CoeffX[k]), AddDouble(w.m_CoeffY[k]);
        AddDouble(w.m_dRmsX), AddDouble(w.m_dRmsY);
    }

    std::uint64_t m_hash = 0xcbf29ce484222325ULL;
};
