/*
 * Reads a file whole into memory, judges whether its bytes can be a catalogue, and reduces them to
 * one number for comparison. ReadSnapshot opens the path, lets only a regular file through and
 * reports the outcome in the snapshot's kind. LooksLikeCatalogue and Digest need just the bytes,
 * so they share no state with the reading; the first leans on the line rules of CatalogueText.
 */
#include "driver/catalogue/CatalogueStorage.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>

#include "driver/catalogue/CatalogueText.h"

namespace CCPlugIns {
namespace catalogue {

namespace {

constexpr std::size_t kReadBlock = 65536;

constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// The section tokens that only a catalogue's own headers carry.
constexpr std::string_view kRecognisedSections[] = {"GCS", "PCS", "Favorite", kEndToken};

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0)
            close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

bool ReadAll(int fd, std::string& content) {
    std::array<char, kReadBlock> block;
    for (;;) {
        const ssize_t n = read(fd, block.data(), block.size());
        // A signal can interrupt read before it has delivered anything; the same block is then
        // asked for again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        content.append(block.data(), static_cast<std::size_t>(n));
    }
}

bool IsRecognisedHeader(std::string_view line) {
    if (KindOfLine(line) != LineKind::kHeader)
        return false;
    // The blanks must go first: SectionToken skips only brackets, so an indented "  [GCS]" would
    // give the token "  ". The whole token is compared, so "[GCS:Europe]" does not count.
    const std::string_view token = SectionToken(TrimBlanks(line));
    for (std::string_view section : kRecognisedSections)
        if (token == section)
            return true;
    return false;
}

}  // namespace

FileSnapshot ReadSnapshot(const std::string& path) {
    FileSnapshot snapshot;
    // Not blocking, so that a FIFO at the path is refused instead of waited on.
    const Descriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.Get() < 0) {
        snapshot.kind =
            errno == ENOENT ? FileSnapshot::Kind::kMissing : FileSnapshot::Kind::kUnreadable;
        return snapshot;
    }
    struct stat st;
    // The tests run left to right, so nothing is read from a directory or device. A read that
    // fails midway leaves part of the text in content, hence the clear below.
    if (fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) || !ReadAll(fd.Get(), snapshot.content)) {
        snapshot.kind = FileSnapshot::Kind::kUnreadable;
        snapshot.content.clear();
        return snapshot;
    }
    snapshot.kind = FileSnapshot::Kind::kRead;
    return snapshot;
}

bool LooksLikeCatalogue(std::string_view content) {
    if (content.find('\0') != std::string_view::npos)
        return false;
    // Left in place, the mark would be the first character of the first line, and a "[GCS]" there
    // would not be taken for a header.
    if (content.substr(0, kUtf8Bom.size()) == kUtf8Bom)
        content.remove_prefix(kUtf8Bom.size());
    if (content.find_first_not_of(" \t\r\n") == std::string_view::npos)
        return true;
    LineSplitter lines(content);
    for (std::string_view line; lines.Next(line);)
        if (IsRecognisedHeader(line))
            return true;
    return false;
}

std::uint64_t Digest(std::string_view content) {
    std::uint64_t hash = kFnvOffset;
    for (const char c : content) {
        // Without the cast, a byte from 0x80 up could be sign-extended where char is signed and
        // would change the upper bits too. The multiplication wraps modulo 2^64.
        hash ^= static_cast<unsigned char>(c);
        hash *= kFnvPrime;
    }
    return hash;
}

}  // namespace catalogue
}  // namespace CCPlugIns
