#include "runtime/YLibraryFile.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace YPlatform {

namespace {

// The ELF machine this code was built for; 0 where it is not listed, and then not checked.
#if defined(__x86_64__)
constexpr int kNativeMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr int kNativeMachine = EM_AARCH64;
#elif defined(__i386__)
constexpr int kNativeMachine = EM_386;
#elif defined(__arm__)
constexpr int kNativeMachine = EM_ARM;
#elif defined(__powerpc64__)
constexpr int kNativeMachine = EM_PPC64;
#elif defined(__riscv)
constexpr int kNativeMachine = EM_RISCV;
#elif defined(__s390x__)
constexpr int kNativeMachine = EM_S390;
#else
constexpr int kNativeMachine = 0;
#endif

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr unsigned char kNativeByteOrder = ELFDATA2LSB;
#else
constexpr unsigned char kNativeByteOrder = ELFDATA2MSB;
#endif

constexpr unsigned char kNativeClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;

using Header = ElfW(Ehdr);
using ProgramHeader = ElfW(Phdr);

YString Truncated(std::uint64_t size, std::uint64_t needed) {
    YString text;
    text.Format("truncated (%llu of the %llu bytes its headers describe)",
                static_cast<unsigned long long>(size), static_cast<unsigned long long>(needed));
    return text;
}

YString OtherMachine(const unsigned char* ident, unsigned machine) {
    YString text;
    text.Format("an ELF file for another machine (%d-bit, %s-endian, machine %u)",
                ident[EI_CLASS] == ELFCLASS64 ? 64 : 32,
                ident[EI_DATA] == ELFDATA2MSB ? "big" : "little", machine);
    return text;
}

// Reads `size` bytes at `offset`; false when the file ends before them.
bool ReadAt(std::FILE* file, std::uint64_t offset, void* buffer, std::size_t size) {
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0 &&
           std::fread(buffer, 1, size, file) == size;
}

// True when [offset, offset + length) lies inside a file of `size` bytes, without overflow.
bool FitsIn(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
    return length <= size && offset <= size - length;
}

// offset + length, or the largest value when the sum does not fit.
std::uint64_t AddedOrMaximum(std::uint64_t offset, std::uint64_t length) {
    return offset <= UINT64_MAX - length ? offset + length : UINT64_MAX;
}

// End of the section header table, which the loader does not map but a complete copy holds.
// A table of 0xff00 entries or more keeps its count in the first entry.
std::uint64_t SectionHeadersEnd(const Header& header) {
    if (header.e_shoff == 0) {
        return 0;
    }
    const std::uint64_t count = header.e_shnum != 0 ? header.e_shnum : 1;
    return AddedOrMaximum(header.e_shoff, count * header.e_shentsize);
}

YString FaultOf(std::FILE* file, std::uint64_t size) {
    if (size == 0) {
        return YString("empty");
    }
    unsigned char ident[EI_NIDENT] = {};
    const std::size_t identRead = std::fread(ident, 1, sizeof ident, file);
    if (identRead < SELFMAG || std::memcmp(ident, ELFMAG, SELFMAG) != 0) {
        return YString("not an ELF file");
    }
    if (identRead < EI_NIDENT || size < sizeof(Header)) {
        return Truncated(size, sizeof(Header));
    }
    Header header{};
    if (!ReadAt(file, 0, &header, sizeof header)) {
        return Truncated(size, sizeof(Header));
    }
    if (ident[EI_CLASS] != kNativeClass || ident[EI_DATA] != kNativeByteOrder ||
        (kNativeMachine != 0 && header.e_machine != kNativeMachine)) {
        return OtherMachine(ident, header.e_machine);
    }
    if (header.e_phentsize != sizeof(ProgramHeader)) {
        return YString("not a loadable ELF file (its program headers are of another size)");
    }
    const std::uint64_t headersLength = std::uint64_t{header.e_phnum} * sizeof(ProgramHeader);
    if (!FitsIn(header.e_phoff, headersLength, size)) {
        return Truncated(size, AddedOrMaximum(header.e_phoff, headersLength));
    }
    std::vector<ProgramHeader> segments(header.e_phnum);
    if (!ReadAt(file, header.e_phoff, segments.data(), headersLength)) {
        return Truncated(size, AddedOrMaximum(header.e_phoff, headersLength));
    }
    std::uint64_t needed = SectionHeadersEnd(header);
    for (const ProgramHeader& segment : segments) {
        const std::uint64_t end = AddedOrMaximum(segment.p_offset, segment.p_filesz);
        needed = end > needed ? end : needed;
    }
    return needed > size ? Truncated(size, needed) : YString();
}

// The folders the dynamic loader searches for a bare name dlopen'ed by the module holding
// this code, in its order.
std::vector<YString> SearchFolders() {
    std::vector<YString> folders;
    Dl_info info{};
    link_map* self = nullptr;
    if (dladdr1(reinterpret_cast<const void*>(&SearchFolders), &info,
                reinterpret_cast<void**>(&self), RTLD_DL_LINKMAP) == 0 ||
        self == nullptr) {
        return folders;
    }
    const bool inProgram = self->l_name == nullptr || self->l_name[0] == '\0';
    void* module = dlopen(inProgram ? nullptr : self->l_name, RTLD_LAZY | RTLD_NOLOAD);
    if (module == nullptr) {
        dlerror();
        return folders;
    }
    Dl_serinfo probe{};
    if (dlinfo(module, RTLD_DI_SERINFOSIZE, &probe) == 0 && probe.dls_size >= sizeof probe) {
        std::vector<unsigned char> buffer(probe.dls_size);
        auto* serinfo = reinterpret_cast<Dl_serinfo*>(buffer.data());
        serinfo->dls_size = probe.dls_size;
        serinfo->dls_cnt = probe.dls_cnt;
        if (dlinfo(module, RTLD_DI_SERINFO, serinfo) == 0) {
            for (unsigned i = 0; i < serinfo->dls_cnt; ++i) {
                folders.emplace_back(serinfo->dls_serpath[i].dls_name);
            }
        }
    }
    dlerror();
    dlclose(module);  // RTLD_NOLOAD still took a reference
    return folders;
}

bool IsResident(const char* name) {
    void* module = dlopen(name, RTLD_LAZY | RTLD_NOLOAD);
    if (module == nullptr) {
        dlerror();
        return false;
    }
    dlclose(module);
    return true;
}

}  // namespace

YString LibraryFileFault(const char* path) {
    if (path == nullptr || *path == '\0') {
        return YString();
    }
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return YString();
    }
    struct stat info {};
    YString fault;
    // Only regular files: a FIFO or a device is left to the loader, which refuses it.
    if (fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode)) {
        fault = FaultOf(file, static_cast<std::uint64_t>(info.st_size));
    }
    std::fclose(file);
    return fault;
}

YString LibraryFileToOpen(const char* name) {
    if (name == nullptr || *name == '\0') {
        return YString();
    }
    if (std::strchr(name, '/') != nullptr) {
        return YString(name);
    }
    if (IsResident(name)) {
        return YString();
    }
    for (const YString& folder : SearchFolders()) {
        YString path = folder + "/" + name;
        struct stat info {};
        if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            return path;
        }
    }
    return YString();
}

}  // namespace YPlatform
