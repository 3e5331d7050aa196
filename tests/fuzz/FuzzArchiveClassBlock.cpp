// The archive's class-block reader on arbitrary bytes. The first input byte picks the
// archive's set-up (byte order, buffer size, whether the file hands out its own buffers, how
// short the file's reads are); the rest is the stream. Blocks are read until the archive
// reports a fault; the only exception allowed out is YArchiveException with a known cause.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "runtime/YArchive.h"
#include "runtime/YArchiveException.h"
#include "runtime/YRDGlobal.h"
#include "runtime/YRuntimeClass.h"
#include "tests/runtime/MemoryFile.h"

namespace {

constexpr int kBufferSizes[] = {16, 64, 512, YArchive::kDefaultBufferSize};
constexpr std::uint32_t kReadCaps[] = {UINT32_MAX, 1, 3, 7};
constexpr int kMaxBlocks = 64;

void Check(bool condition) {
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    YRuntimeClass* const objectClass = GetYObjectRuntimeClass();
    Check(objectClass != nullptr);

    const std::uint8_t setup = data[0];
    const bool native = (setup & 0x01) != 0;
    const bool direct = (setup & 0x02) != 0;
    const int bufferSize = kBufferSizes[(setup >> 2) & 3];
    MemoryFile file(std::vector<std::uint8_t>(data + 1, data + size), direct);
    file.SetReadCap(kReadCaps[(setup >> 4) & 3]);

    const std::uint8_t mode = YArchive::kLoad | (native ? YArchive::kNativeByteOrder : 0);
    YArchive archive(&file, mode, bufferSize, "/fuzz/objects.dat");
    try {
        for (int block = 0; block < kMaxBlocks; ++block) {
            const YRuntimeClass* record = archive.ReadClassBlock(objectClass);
            // Only registered records come back; YObject is the only one registered here.
            Check(record == objectClass);
            std::uint32_t schema = 0;
            if (archive.GetLoadedSchema(record, schema))
                Check(schema >= 1 && schema <= objectClass->m_nSchema);
            // Step one byte on, so that a stream that is not a class block is still walked.
            std::uint8_t skip = 0;
            if (archive.Read(&skip, 1) != 1)
                break;
        }
    } catch (const YArchiveException& e) {
        const int cause = e.GetCause();
        Check(cause >= YArchiveException::kBadSchema && cause <= YArchiveException::kEndOfFile);
        Check(e.GetErrorMessage().GetLength() > 0);
    }
    return 0;
}
