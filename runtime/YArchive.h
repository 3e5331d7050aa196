#pragma once

#include <cstdint>
#include <memory>

#include "runtime/YArray.h"
#include "runtime/YFile.h"
#include "runtime/YMap.h"
#include "runtime/YString.h"

struct YRuntimeClass;

// A buffered byte stream over a file object, for storing or loading objects.
//
// Multi-byte values are big-endian unless the mode asks for the machine's own byte order.
// Classes written to an archive are numbered from 1 (0 stands for no object), so that each
// class reference is written once per archive. Failures throw YArchiveException.
class YArchive {
public:
    // Mode bits.
    static constexpr std::uint8_t kStore = 0;
    static constexpr std::uint8_t kLoad = 1;
    static constexpr std::uint8_t kNativeByteOrder = 4;

    // The tag that starts a class block, and the limits of class references.
    static constexpr std::uint32_t kClassBlockTag = 0xFA2D481Cu;
    static constexpr int kMaxClassNameLength = 63;
    static constexpr std::int32_t kMaxMapCount = 2147483632;

    static constexpr int kDefaultBufferSize = 4096;
    static constexpr int kDefaultGrowSize = 1024;
    static constexpr int kDefaultHashSize = 2053;
    // The schema map's sizing.
    static constexpr std::uint32_t kSchemaMapBuckets = 17;
    static constexpr int kSchemaMapBlockSize = 10;

    // The archive does not own the file; it must outlive the archive.
    YArchive(YFile* file, std::uint8_t nMode, int nBufferSize = kDefaultBufferSize,
             const YString& fileName = YString());
    YArchive(const YArchive&) = delete;
    YArchive& operator=(const YArchive&) = delete;
    // A storing archive flushes what it still holds (errors are dropped here; call Flush()
    // or Close() to see them).
    ~YArchive();

    bool IsLoading() const { return (m_nMode & kLoad) != 0; }
    bool IsStoring() const { return !IsLoading(); }
    const YString& GetFileName() const { return m_FileName; }
    void SetFileName(const YString& fileName) { m_FileName = fileName; }

    // Makes at least nNeeded more bytes readable from the buffer (loading); cause 4 when the
    // file ends first.
    void FillBuffer(std::uint32_t nNeeded);
    // Loading: gives unread bytes back to the file. Storing: writes the buffered bytes.
    void Flush();
    void Close() { Flush(); }

    // Block reads and writes through the buffer; Read returns the number of bytes read.
    std::uint32_t Read(void* pDestination, std::uint32_t nCount);
    void Write(const void* pSource, std::uint32_t nCount);

    void WriteUInt32(std::uint32_t nValue);
    void WriteUInt16(std::uint16_t nValue);
    std::uint32_t ReadUInt32();
    std::uint16_t ReadUInt16();

    // One class reference: schema, name length, name.
    void WriteClassReference(const YRuntimeClass* cls);
    // The registered record a class reference names, or null (also for a name of 64 bytes or
    // more, or a short name); the schema read goes to nSchema.
    YRuntimeClass* ReadClassReference(std::uint32_t& nSchema);

    // Writes the tag, then the references of the classes of cls's chain that this archive
    // has not written before.
    void WriteClassBlock(const YRuntimeClass* cls);
    // Reads a class block and returns its first record, or cls when the stream does not start
    // with the tag (then nothing is read) or the block lists no class.
    const YRuntimeClass* ReadClassBlock(const YRuntimeClass* cls);

    // The schema read for a class (loading); false when the class was not read.
    bool GetLoadedSchema(const YRuntimeClass* cls, std::uint32_t& nSchema) const;

private:
    std::uint32_t Unread() const { return static_cast<std::uint32_t>(m_pEnd - m_pCur); }
    std::uint32_t Room() const { return static_cast<std::uint32_t>(m_pEnd - m_pCur); }
    // A 4-byte or 2-byte value in the archive's byte order, through the buffer or, when the
    // buffer is smaller than the value, through the block operations.
    void WriteValue(std::uint32_t nValue, std::uint32_t nBytes);
    std::uint32_t ReadValue(std::uint32_t nBytes);
    // Steps back over the four bytes just read (loading).
    void Unread4();
    std::uint32_t ReadFromFile(std::uint8_t* pDestination, std::uint32_t nCount);
    void RequestReadBuffer();
    void InitMaps();

    bool m_bDirectBuffer;
    YString m_FileName;
    std::uint8_t m_nMode;
    std::int32_t m_nBufferSize;
    YFile* m_pFile;
    std::uint8_t* m_pCur = nullptr;
    std::uint8_t* m_pEnd = nullptr;
    std::uint8_t* m_pStart = nullptr;
    // Class numbering: by number when loading, by record when storing.
    std::unique_ptr<YArray<void*>> m_pLoadArray;
    std::unique_ptr<YMap<void*, void*>> m_pStoreMap;
    std::int32_t m_nGrowSize = kDefaultGrowSize;
    std::int32_t m_nHashSize = kDefaultHashSize;
    std::int32_t m_nMapCount = 0;
    std::unique_ptr<YMap<void*, void*>> m_pSchemaMap;
    // The archive's own buffer, when the file does not hand out buffers.
    std::unique_ptr<std::uint8_t[]> m_Buffer;
};
