/*
 * Keeps a file's contents in a byte vector with one position shared by reads, writes and
 * direct-buffer requests, so a test can run an archive over it and then inspect the bytes. In
 * direct mode the caller works on memory the file hands out: a read request exposes part of the
 * contents and advances at once, while a write request exposes a staging area whose bytes reach
 * the contents only at the commit. Outside direct mode every buffer request answers 0.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "runtime/YFile.h"

// An in-memory file for archive tests. Reads may be capped to return fewer bytes than asked,
// and the file can hand out its own buffers (direct buffering).
class MemoryFile : public YFile {
public:
    explicit MemoryFile(std::vector<std::uint8_t> bytes = {}, bool bDirect = false)
        : m_Bytes(std::move(bytes)), m_bDirect(bDirect) {}

    std::int64_t Seek(std::int64_t nOffset, int nOrigin) override {
        const std::int64_t base = nOrigin == kSeekBegin ? 0
                                  : nOrigin == kSeekCurrent
                                      ? m_nPosition
                                      : static_cast<std::int64_t>(m_Bytes.size());
        // A target before the start is clamped to 0, but one past the end is kept: reads there
        // return 0 bytes, and the next Write fills the gap with zeros.
        m_nPosition = std::max<std::int64_t>(0, base + nOffset);
        return m_nPosition;
    }

    std::uint32_t Read(void* pDestination, std::uint32_t nCount) override {
        // The smallest limit wins: a request for 8 with 100 bytes left and a cap of 3 returns 3.
        const std::uint32_t count = std::min<std::uint32_t>({nCount, Available(), m_nReadCap});
        if (count > 0)
            std::memcpy(pDestination, m_Bytes.data() + m_nPosition, count);
        m_nPosition += count;
        return count;
    }

    void Write(const void* pSource, std::uint32_t nCount) override {
        // Bytes beyond the written range are kept; the vector grows only when the write ends past
        // it.
        const std::size_t end = static_cast<std::size_t>(m_nPosition) + nCount;
        if (m_Bytes.size() < end)
            m_Bytes.resize(end);
        if (nCount > 0)
            std::memcpy(m_Bytes.data() + m_nPosition, pSource, nCount);
        m_nPosition = static_cast<std::int64_t>(end);
        ++m_nWrites;
    }

    std::uint32_t GetBufferPtr(unsigned nCommand, std::uint32_t nCount, void** ppStart,
                               void** ppEnd) override {
        if (!m_bDirect)
            return 0;
        switch (nCommand) {
        case kBufferCheck:
            return 1;
        case kBufferRead: {
            // The read cap is not applied here. The pointers lead into m_Bytes, so a Write that
            // grows the vector invalidates them.
            const std::uint32_t count = std::min(nCount, Available());
            *ppStart = m_Bytes.data() + m_nPosition;
            *ppEnd = m_Bytes.data() + m_nPosition + count;
            m_nPosition += count;
            return count;
        }
        case kBufferWrite:
            m_Staging.assign(nCount, 0);
            *ppStart = m_Staging.data();
            *ppEnd = m_Staging.data() + nCount;
            return nCount;
        case kBufferCommit:
            // The count must not exceed that of the preceding kBufferWrite, which sized the
            // staging area.
            Write(m_Staging.data(), nCount);
            return nCount;
        default:
            return 0;
        }
    }

    const std::vector<std::uint8_t>& Bytes() const { return m_Bytes; }
    std::int64_t Position() const { return m_nPosition; }
    int Writes() const { return m_nWrites; }
    void SetReadCap(std::uint32_t nCap) { m_nReadCap = nCap; }

private:
    std::uint32_t Available() const {
        // The difference is negative after a seek past the end; clamping it before the conversion
        // keeps it from becoming a huge unsigned count.
        return static_cast<std::uint32_t>(
            std::max<std::int64_t>(0, static_cast<std::int64_t>(m_Bytes.size()) - m_nPosition));
    }

    std::vector<std::uint8_t> m_Bytes;
    bool m_bDirect;
    std::int64_t m_nPosition = 0;
    std::uint32_t m_nReadCap = UINT32_MAX;
    int m_nWrites = 0;
    std::vector<std::uint8_t> m_Staging;
};
