#include "tools/yrdcc/commands/YSafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "tools/yrdcc/commands/YToolError.h"

namespace yrdcc {

namespace {

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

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

}  // namespace

void YSafeFile::Write(const std::string& path, const std::string& text) {
    if (path.empty() || path.back() == '/')
        throw YToolError::Usage("'" + path + "' is not a file name");
    std::string pattern = FolderOf(path) + "/.yrdcc-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0)
        Fail(path, errno);
    const bool ok = WriteAll(fd, text) && fsync(fd) == 0;
    const int error = errno;
    // mkstemp creates the file readable by its owner only; give it the usual mode.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    if (::close(fd) != 0 || !ok) {
        ::unlink(name.data());
        Fail(path, ok ? errno : error);
    }
    if (std::rename(name.data(), path.c_str()) != 0) {
        const int renameError = errno;
        ::unlink(name.data());
        Fail(path, renameError);
    }
}

}  // namespace yrdcc
