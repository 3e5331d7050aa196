/*
 * Moves bytes, integers and class records between memory and a YFile, in the one direction chosen
 * by the mode. The window from m_pStart to m_pEnd is either the archive's own buffer or memory
 * lent by the file, with m_pCur as the position in it. When loading, m_pEnd marks the end of the
 * bytes held; when storing, the end of the room. Integers and class blocks are built on the block
 * reads and writes, and both directions number classes alike, so data must be read in the order it
 * was written.
 */
#include "runtime/YArchive.h"

#include <cstring>

#include "runtime/YArchiveException.h"
#include "runtime/YRDGlobal.h"
#include "runtime/YRuntimeClass.h"

namespace {

// Numbers and schemas are kept in void* map values.
void* AsValue(std::uint32_t nNumber) {
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(nNumber));
}

// Undoes AsValue. Nothing is lost, because the stored values started as 32-bit numbers.
std::uint32_t FromValue(void* value) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(value));
}

// The key is the record's address, so two records with the same name would count as different
// classes.
void* AsKey(const YRuntimeClass* cls) { return const_cast<YRuntimeClass*>(cls); }

// Big-endian byte order, or the machine's own.
void PutValue(std::uint8_t* pTo, std::uint32_t nValue, int nBytes, bool bNative) {
    if (bNative) {
        if (nBytes == 4) {
            std::memcpy(pTo, &nValue, 4);
        } else {
            // Narrowed first, so that the low half is copied whatever the machine's byte order.
            const std::uint16_t value16 = static_cast<std::uint16_t>(nValue);
            std::memcpy(pTo, &value16, 2);
        }
        return;
    }
    // Filled from the last byte backwards: 0x0102 in two bytes gives 01, then 02.
    for (int i = nBytes - 1; i >= 0; --i) {
        pTo[i] = static_cast<std::uint8_t>(nValue & 0xFFu);
        nValue >>= 8;
    }
}

std::uint32_t GetValue(const std::uint8_t* pFrom, int nBytes, bool bNative) {
    if (bNative) {
        if (nBytes == 4) {
            std::uint32_t value;
            std::memcpy(&value, pFrom, 4);
            return value;
        }
        std::uint16_t value16;
        std::memcpy(&value16, pFrom, 2);
        return value16;
    }
    std::uint32_t value = 0;
    for (int i = 0; i < nBytes; ++i)
        value = (value << 8) | pFrom[i];
    return value;
}

}  // namespace

// The file must not be null, and for a storing archive it must outlive the archive, whose
// destructor still flushes to it. A buffer size of zero or less selects the default.
YArchive::YArchive(YFile* file, std::uint8_t nMode, int nBufferSize, const YString& fileName)
    : m_bDirectBuffer(false),
      m_FileName(fileName),
      m_nMode(nMode),
      m_nBufferSize(nBufferSize > 0 ? nBufferSize : kDefaultBufferSize),
      m_pFile(file) {
    // Asks whether the file can lend its own memory. If so, no buffer is allocated, and a loading
    // archive requests its first window only when something is read.
    m_bDirectBuffer = m_pFile->GetBufferPtr(YFile::kBufferCheck, 0, nullptr, nullptr) != 0;
    if (m_bDirectBuffer) {
        if (IsStoring()) {
            void* start = nullptr;
            void* end = nullptr;
            m_pFile->GetBufferPtr(YFile::kBufferWrite, static_cast<std::uint32_t>(m_nBufferSize),
                                  &start, &end);
            m_pStart = static_cast<std::uint8_t*>(start);
            m_pEnd = static_cast<std::uint8_t*>(end);
            m_pCur = m_pStart;
        }
        return;
    }
    m_Buffer.reset(new std::uint8_t[static_cast<std::size_t>(m_nBufferSize)]);
    m_pStart = m_Buffer.get();
    m_pCur = m_pStart;
    // A loading archive starts with an empty window, so the first read goes to the file; a storing
    // one starts with the whole buffer as room.
    m_pEnd = IsLoading() ? m_pStart : m_pStart + m_nBufferSize;
}

YArchive::~YArchive() {
    // A loading archive does not return its read-ahead here, so the file may stand beyond the last
    // byte taken unless Flush ran before.
    if (IsStoring()) {
        try {
            Flush();
        } catch (...) {
            // A destructor must not throw; Close() reports the error to those who ask.
        }
    }
}

// The file may deliver fewer bytes than asked, so reading goes on until the count is reached or a
// read yields nothing.
std::uint32_t YArchive::ReadFromFile(std::uint8_t* pDestination, std::uint32_t nCount) {
    std::uint32_t total = 0;
    while (total < nCount) {
        const std::uint32_t got = m_pFile->Read(pDestination + total, nCount - total);
        if (got == 0)
            break;
        total += got;
    }
    return total;
}

// Replaces the window with the next one lent by the file. A null or reversed range becomes an
// empty window, which callers see as the end of the data.
void YArchive::RequestReadBuffer() {
    void* start = nullptr;
    void* end = nullptr;
    m_pFile->GetBufferPtr(YFile::kBufferRead, static_cast<std::uint32_t>(m_nBufferSize), &start,
                          &end);
    m_pStart = static_cast<std::uint8_t*>(start);
    m_pEnd = static_cast<std::uint8_t*>(end);
    if (m_pStart == nullptr || m_pEnd < m_pStart)
        m_pEnd = m_pStart;
    m_pCur = m_pStart;
}

// Makes nNeeded bytes available beyond those still unread, or raises the end-of-file error. The
// two together must fit the buffer size, which ReadValue checks before calling.
void YArchive::FillBuffer(std::uint32_t nNeeded) {
    const std::uint32_t unread = Unread();
    if (m_bDirectBuffer) {
        // The file already stands past the unread bytes; stepping back makes the new window begin
        // with them.
        if (unread > 0)
            m_pFile->Seek(-static_cast<std::int64_t>(unread), YFile::kSeekCurrent);
        RequestReadBuffer();
    } else {
        if (m_pCur > m_pStart) {
            // Source and target can overlap, hence memmove. The unread bytes move to the front, so
            // new ones can follow without a gap.
            std::memmove(m_pStart, m_pCur, unread);
            m_pCur = m_pStart;
            m_pEnd = m_pStart + unread;
        }
        const std::uint32_t capacity = static_cast<std::uint32_t>(m_nBufferSize);
        std::uint32_t held = Unread();
        // Reading stops once the buffer holds what is needed, the file ends, or one read
        // filled all the room asked for.
        while (held < unread + nNeeded && held < capacity) {
            const std::uint32_t room = capacity - held;
            const std::uint32_t got = m_pFile->Read(m_pStart + held, room);
            held += got;
            if (got == 0 || got == room)
                break;
        }
        m_pCur = m_pStart;
        m_pEnd = m_pStart + held;
    }
    // The unread bytes are still in the buffer, so the needed ones come on top of them.
    if (Unread() < unread + nNeeded)
        RaiseArchiveError(YArchiveException::kEndOfFile, YString());
}

void YArchive::Flush() {
    // Loading returns the read-ahead: with 100 bytes held and 40 taken, the file steps back 60 and
    // then stands where the archive's reader is.
    if (IsLoading()) {
        const std::uint32_t unread = Unread();
        if (unread > 0)
            m_pFile->Seek(-static_cast<std::int64_t>(unread), YFile::kSeekCurrent);
        m_pCur = m_pEnd;
        return;
    }
    const std::uint32_t written = static_cast<std::uint32_t>(m_pCur - m_pStart);
    if (written > 0) {
        if (m_bDirectBuffer)
            m_pFile->GetBufferPtr(YFile::kBufferCommit, written, nullptr, nullptr);
        else
            m_pFile->Write(m_pStart, written);
    }
    m_pCur = m_pStart;
}

// Returns the number of bytes delivered, which is smaller than nCount at the end of the file;
// unlike ReadValue, it raises no error of its own for that.
std::uint32_t YArchive::Read(void* pDestination, std::uint32_t nCount) {
    std::uint8_t* destination = static_cast<std::uint8_t*>(pDestination);
    std::uint32_t taken = nCount < Unread() ? nCount : Unread();
    if (taken > 0) {
        std::memcpy(destination, m_pCur, taken);
        m_pCur += taken;
    }
    std::uint32_t rest = nCount - taken;
    if (rest == 0)
        return taken;

    const std::uint32_t bufferSize = static_cast<std::uint32_t>(m_nBufferSize);
    // Whole multiples of the buffer size bypass the buffer. With a 4096-byte buffer, 100 bytes
    // unread and 10000 wanted, 100 are copied, 8192 read directly and 1708 taken through the
    // buffer.
    const std::uint32_t direct = rest - rest % bufferSize;
    if (direct > 0) {
        const std::uint32_t got = ReadFromFile(destination + taken, direct);
        taken += got;
        if (got < direct)
            return taken;
        rest -= direct;
        if (rest == 0)
            return taken;
    }

    // The buffer is empty here; refill it and take the rest from it.
    if (m_bDirectBuffer) {
        RequestReadBuffer();
    } else {
        // Reads ahead as far as the buffer goes, stopping once the rest is held.
        std::uint32_t held = 0;
        // The rest is smaller than the buffer at this point, so there is room for it on each pass.
        while (held < rest) {
            const std::uint32_t got = m_pFile->Read(m_pStart + held, bufferSize - held);
            if (got == 0)
                break;
            held += got;
        }
        m_pCur = m_pStart;
        m_pEnd = m_pStart + held;
    }
    const std::uint32_t last = rest < Unread() ? rest : Unread();
    if (last > 0) {
        std::memcpy(destination + taken, m_pCur, last);
        m_pCur += last;
    }
    return taken + last;
}

void YArchive::Write(const void* pSource, std::uint32_t nCount) {
    const std::uint8_t* source = static_cast<const std::uint8_t*>(pSource);
    const std::uint32_t room = static_cast<std::uint32_t>(m_pEnd - m_pCur);
    const std::uint32_t first = nCount < room ? nCount : room;
    if (first > 0) {
        std::memcpy(m_pCur, source, first);
        m_pCur += first;
    }
    std::uint32_t rest = nCount - first;
    if (rest == 0)
        return;
    // The buffered bytes must reach the file before the direct write below, or the data would be
    // out of order.
    Flush();
    source += first;
    const std::uint32_t bufferSize = static_cast<std::uint32_t>(m_nBufferSize);
    // With a 4096-byte buffer and 96 bytes of room, writing 5000 copies 96, writes 4096 directly
    // and buffers the last 808.
    const std::uint32_t direct = rest - rest % bufferSize;
    if (direct > 0) {
        m_pFile->Write(source, direct);
        source += direct;
        rest -= direct;
    }
    if (rest > 0 && rest <= Room()) {
        std::memcpy(m_pCur, source, rest);
        m_pCur += rest;
    } else if (rest > 0) {
        // A file buffer smaller than the archive asked for.
        m_pFile->Write(source, rest);
    }
}

// Accepts sizes 2 and 4 only. Flushing early keeps the value in one piece when the remaining room
// is too small.
void YArchive::WriteValue(std::uint32_t nValue, std::uint32_t nBytes) {
    std::uint8_t bytes[4];
    PutValue(bytes, nValue, static_cast<int>(nBytes), (m_nMode & kNativeByteOrder) != 0);
    if (Room() < nBytes)
        Flush();
    if (Room() >= nBytes) {
        std::memcpy(m_pCur, bytes, nBytes);
        m_pCur += nBytes;
    } else {
        // A buffer smaller than the value: the block write splits it.
        Write(bytes, nBytes);
    }
}

std::uint32_t YArchive::ReadValue(std::uint32_t nBytes) {
    std::uint8_t bytes[4];
    const std::uint8_t* from = m_pCur;
    if (Unread() < nBytes) {
        if (static_cast<std::uint32_t>(m_nBufferSize) >= nBytes) {
            // Only the shortfall is requested: with one byte unread of a four-byte value, three
            // more are needed.
            FillBuffer(nBytes - Unread());
            // FillBuffer moves the unread bytes or swaps the window, so the earlier pointer no
            // longer applies.
            from = m_pCur;
        } else {
            // A buffer smaller than the value: the block read gathers it.
            if (Read(bytes, nBytes) != nBytes)
                RaiseArchiveError(YArchiveException::kEndOfFile, YString());
            return GetValue(bytes, static_cast<int>(nBytes), (m_nMode & kNativeByteOrder) != 0);
        }
    }
    m_pCur += nBytes;
    return GetValue(from, static_cast<int>(nBytes), (m_nMode & kNativeByteOrder) != 0);
}

// Takes back the four bytes just read by ReadUInt32; it is valid only directly after such a read.
void YArchive::Unread4() {
    if (m_pCur - m_pStart >= 4) {
        m_pCur -= 4;
        return;
    }
    // Some of the bytes came past the buffer: give the rest back, then step the file back.
    Flush();
    m_pFile->Seek(-4, YFile::kSeekCurrent);
}

void YArchive::WriteUInt32(std::uint32_t nValue) { WriteValue(nValue, 4); }

void YArchive::WriteUInt16(std::uint16_t nValue) { WriteValue(nValue, 2); }

std::uint32_t YArchive::ReadUInt32() { return ReadValue(4); }

std::uint16_t YArchive::ReadUInt16() { return static_cast<std::uint16_t>(ReadValue(2)); }

// Writes the schema in four bytes, the name length in two, and the name without a terminator, so a
// seven-letter name takes 13 bytes. The length is checked first, so a refused class leaves nothing
// half written.
void YArchive::WriteClassReference(const YRuntimeClass* cls) {
    const std::size_t length = std::strlen(cls->m_pszClassName);
    // A longer name could not be read back.
    if (length > static_cast<std::size_t>(kMaxClassNameLength))
        RaiseArchiveError(YArchiveException::kBadClass, m_FileName);
    WriteUInt32(cls->m_nSchema);
    WriteUInt16(static_cast<std::uint16_t>(length));
    Write(cls->m_pszClassName, static_cast<std::uint32_t>(length));
}

// Returns null for an overlong or cut-off name, a missing global object or a class not registered
// in this process. The schema is set even then, and the caller decides which error to raise.
YRuntimeClass* YArchive::ReadClassReference(std::uint32_t& nSchema) {
    nSchema = ReadUInt32();
    const std::uint16_t length = ReadUInt16();
    // Keeps the read and the terminator below within the name array.
    if (length > kMaxClassNameLength)
        return nullptr;
    char name[kMaxClassNameLength + 1];
    if (Read(name, length) != length)
        return nullptr;
    name[length] = '\0';

    YRDGlobal* global = GetYRDGlobal();
    if (global == nullptr)
        return nullptr;
    void* record = nullptr;
    if (!global->m_ClassMap.Lookup(YString(name), record))
        return nullptr;
    return static_cast<YRuntimeClass*>(record);
}

// Runs its setup once per archive. Number 0 stands for null on both sides, so classes are numbered
// from 1.
void YArchive::InitMaps() {
    if (IsStoring()) {
        if (m_pStoreMap)
            return;
        m_pStoreMap.reset(new YMap<void*, void*>(m_nGrowSize));
        m_pStoreMap->InitBuckets(static_cast<std::uint32_t>(m_nHashSize));
        (*m_pStoreMap)[nullptr] = AsValue(0);
    } else {
        if (m_pLoadArray)
            return;
        m_pLoadArray.reset(new YArray<void*>());
        m_pLoadArray->SetSize(1, m_nGrowSize);
        m_pLoadArray->SetAt(0, nullptr);
    }
    m_nMapCount = 1;
}

// Writes the tag, a count and the classes of the inheritance chain not yet numbered, derived class
// first. If C derives from B and B from A, and A is known, the count is 2 and C and B follow. The
// count comes first in the stream, which is why the chain is walked twice.
void YArchive::WriteClassBlock(const YRuntimeClass* cls) {
    InitMaps();
    void* number = nullptr;
    std::uint32_t count = 0;
    for (const YRuntimeClass* c = cls; c != nullptr; c = c->m_pBaseClass)
        if (!m_pStoreMap->Lookup(AsKey(c), number))
            ++count;
    WriteUInt32(kClassBlockTag);
    WriteUInt32(count);
    // A chain that is already numbered still leaves a tag and a zero, which the reader expects.
    if (count == 0)
        return;
    for (const YRuntimeClass* c = cls; c != nullptr; c = c->m_pBaseClass) {
        if (m_pStoreMap->Lookup(AsKey(c), number))
            continue;
        WriteClassReference(c);
        if (m_nMapCount > kMaxMapCount)
            RaiseArchiveError(YArchiveException::kBadIndex, m_FileName);
        (*m_pStoreMap)[AsKey(c)] = AsValue(static_cast<std::uint32_t>(m_nMapCount++));
    }
}

// Returns the first class in the block, which is the most derived one written, or cls itself when
// there is no block or it is empty.
const YRuntimeClass* YArchive::ReadClassBlock(const YRuntimeClass* cls) {
    InitMaps();
    if (!m_pSchemaMap)
        m_pSchemaMap.reset(new YMap<void*, void*>(kSchemaMapBuckets, kSchemaMapBlockSize));

    const std::uint32_t tag = ReadUInt32();
    if (tag != kClassBlockTag) {
        // Not a class block: give the four bytes back.
        Unread4();
        return cls;
    }
    const std::uint32_t count = ReadUInt32();
    if (count == 0)
        return cls;

    const YRuntimeClass* first = nullptr;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t schema = 0;
        YRuntimeClass* record = ReadClassReference(schema);
        if (record == nullptr)
            RaiseArchiveError(YArchiveException::kBadClass, m_FileName);
        // Older schemas are accepted, newer ones refused: a program at schema 3 reads 1 to 3 but
        // not 4. Zero is refused as well.
        if (schema == 0 || record->m_nSchema < schema)
            RaiseArchiveError(YArchiveException::kBadSchema, m_FileName);
        if (m_nMapCount > kMaxMapCount)
            RaiseArchiveError(YArchiveException::kBadIndex, m_FileName);
        // The index equals the number the writer gave this class, because both sides count in the
        // same order.
        m_pLoadArray->InsertAt(m_nMapCount++, record);
        (*m_pSchemaMap)[record] = AsValue(schema);
        if (first == nullptr)
            first = record;
    }
    return first;
}

// Succeeds only for classes met in a block that was read; otherwise nSchema keeps its earlier
// value.
bool YArchive::GetLoadedSchema(const YRuntimeClass* cls, std::uint32_t& nSchema) const {
    void* value = nullptr;
    if (!m_pSchemaMap || !m_pSchemaMap->Lookup(AsKey(cls), value))
        return false;
    nSchema = FromValue(value);
    return true;
}
