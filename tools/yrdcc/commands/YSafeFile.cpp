#include "tools/yrdcc/commands/YSafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "runtime/YLinkedPath.h"
#include "tools/yrdcc/commands/YToolError.h"

namespace yrdcc {

namespace {

constexpr mode_t kPermissionBits = 07777;
constexpr mode_t kNewFileMode = 0666;

[[noreturn]] void Fail(const std::string& path, int error) {
    throw YToolError::Data("cannot write " + path + " (" + std::strerror(error) +
                           "); check that its folder exists and is writable");
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes into what is already there: a device, a FIFO or a socket keeps its place.
void WriteInPlace(const std::string& path, const std::string& target, const std::string& text) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        Fail(path, errno);
    const bool ok = WriteAll(fd, text);
    const int error = errno;
    if (::close(fd) != 0 && ok)
        Fail(path, errno);
    if (!ok)
        Fail(path, error);
}

// Replaces a regular file (or creates a new one) through a temporary file beside it.
void Replace(const std::string& path, const std::string& target, const struct stat* old,
             const std::string& text) {
    std::string pattern = YPlatform::FolderOf(target) + "/.yrdcc-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0)
        Fail(path, errno);
    // mkstemp creates the file readable by its owner only: give it the old file's mode, or
    // the usual mode of a new file.
    mode_t mode = 0;
    if (old != nullptr) {
        mode = old->st_mode & kPermissionBits;
        if (fchown(fd, old->st_uid, old->st_gid) != 0) {
            // Only the owner's own files (or root) can keep their owner; the mode stays.
        }
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = kNewFileMode & ~mask;
    }
    const bool ok = WriteAll(fd, text) && fchmod(fd, mode) == 0 && fsync(fd) == 0;
    const int error = errno;
    if (::close(fd) != 0 || !ok) {
        const int closeError = errno;
        ::unlink(name.data());
        Fail(path, ok ? closeError : error);
    }
    if (std::rename(name.data(), target.c_str()) != 0) {
        const int renameError = errno;
        ::unlink(name.data());
        Fail(path, renameError);
    }
}

}  // namespace

void YSafeFile::Write(const std::string& path, const std::string& text) {
    if (path.empty() || path.back() == '/')
        throw YToolError::Usage("'" + path + "' is not a file name");
    const std::string target = YPlatform::FollowLinks(path);
    struct stat st;
    if (stat(target.c_str(), &st) != 0) {
        if (errno != ENOENT)
            Fail(path, errno);
        Replace(path, target, nullptr, text);
        return;
    }
    if (S_ISDIR(st.st_mode))
        Fail(path, EISDIR);
    if (S_ISREG(st.st_mode))
        Replace(path, target, &st, text);
    else
        WriteInPlace(path, target, text);
}

}  // namespace yrdcc
