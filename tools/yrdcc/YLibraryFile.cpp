/*
 * Tells whether a 64-bit ELF file ends before the extent its own headers claim. The ELF header
 * leads to the section and program header tables; the furthest end offset among these and the
 * loadable segments is compared with the file's size.
 */
#include "tools/yrdcc/YLibraryFile.h"

#include <elf.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace yrdcc {

namespace {

std::string Truncated(std::uint64_t size, std::uint64_t needed) {
    return "truncated (" + std::to_string(size) + " of the " + std::to_string(needed) +
           " bytes its headers describe)";
}

}  // namespace

std::string LibraryTruncation(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return std::string();
    // Opening with ios::ate left the position at the end, so it equals the size.
    const auto size = static_cast<std::uint64_t>(in.tellg());
    Elf64_Ehdr header;
    in.seekg(0);
    if (size < sizeof header || !in.read(reinterpret_cast<char*>(&header), sizeof header) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_phentsize != sizeof(Elf64_Phdr))
        return std::string();

    const std::uint64_t programHeadersEnd =
        header.e_phoff + std::uint64_t{header.e_phnum} * header.e_phentsize;
    if (programHeadersEnd > size)
        return Truncated(size, programHeadersEnd);
    std::uint64_t needed = 0;
    // The section header table may lie behind all segments: 30 headers of 64 bytes at offset 9000
    // need 10920 bytes.
    if (header.e_shoff != 0)
        needed = header.e_shoff + std::uint64_t{header.e_shnum} * header.e_shentsize;
    std::vector<Elf64_Phdr> segments(header.e_phnum);
    in.seekg(static_cast<std::streamoff>(header.e_phoff));
    if (!in.read(reinterpret_cast<char*>(segments.data()),
                 static_cast<std::streamsize>(segments.size() * sizeof(Elf64_Phdr))))
        return Truncated(size, programHeadersEnd);
    // Only p_filesz counts, since memory beyond it is zero-filled, not read from the file.
    for (const Elf64_Phdr& segment : segments)
        if (segment.p_type == PT_LOAD && segment.p_offset + segment.p_filesz > needed)
            needed = segment.p_offset + segment.p_filesz;
    return needed > size ? Truncated(size, needed) : std::string();
}

}  // namespace yrdcc
