#pragma once

#include <cstdint>

// The file object under an archive. The host SDK provides it; an archive needs these four
// operations of it.
class YFile {
public:
    // Origins of Seek.
    static constexpr int kSeekBegin = 0;
    static constexpr int kSeekCurrent = 1;
    static constexpr int kSeekEnd = 2;

    // Commands of GetBufferPtr.
    static constexpr unsigned kBufferRead = 0;    // hand out up to nCount bytes to read
    static constexpr unsigned kBufferWrite = 1;   // hand out room for nCount bytes to write
    static constexpr unsigned kBufferCommit = 2;  // nCount bytes of the handed-out room are written
    static constexpr unsigned kBufferCheck = 3;   // non-zero when the file hands out buffers

    virtual ~YFile() = default;

    // Moves the file position; returns the new position.
    virtual std::int64_t Seek(std::int64_t nOffset, int nOrigin) = 0;
    // Reads up to nCount bytes; returns the number read (0 at the end of the file).
    virtual std::uint32_t Read(void* pDestination, std::uint32_t nCount) = 0;
    virtual void Write(const void* pSource, std::uint32_t nCount) = 0;
    // Direct buffer access (commands above). Files that do not hand out buffers return 0.
    virtual std::uint32_t GetBufferPtr(unsigned nCommand, std::uint32_t nCount, void** ppStart,
                                       void** ppEnd) {
        (void)nCommand;
        (void)nCount;
        (void)ppStart;
        (void)ppEnd;
        return 0;
    }
};
