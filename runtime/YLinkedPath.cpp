/*
 * Resolves a path through its symbolic links, one lstat and readlink step at a time, without
 * needing the final target to exist.
 */
#include "runtime/YLinkedPath.h"

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

#include <array>

namespace YPlatform {

namespace {

// Links followed before giving up, as the system does for a path.
constexpr int kMaxLinks = 40;

}  // namespace

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string FollowLinks(const std::string& path) {
    std::string current = path;
    for (int i = 0; i < kMaxLinks; ++i) {
        struct stat st;
        if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        std::array<char, PATH_MAX> target;
        const ssize_t n = readlink(current.c_str(), target.data(), target.size());
        // readlink adds no terminator and cuts long targets silently, so a completely filled
        // buffer counts as unreadable.
        if (n <= 0 || static_cast<std::size_t>(n) >= target.size())
            return current;
        const std::string link(target.data(), static_cast<std::size_t>(n));
        // With /a/b linking to c this gives /a/c, while a link to /d replaces the whole path.
        current = link.front() == '/' ? link : FolderOf(current) + "/" + link;
    }
    return current;
}

}  // namespace YPlatform
