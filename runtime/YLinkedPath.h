#pragma once

#include <string>

namespace YPlatform {

// The file that path leads to: symbolic links followed, each relative link taken from the
// folder of the link, the last one even when what it names does not exist yet. The path
// itself when it is no link; where links loop or cannot be read, the path reached so far
// (opening it then gives the system's error).
std::string FollowLinks(const std::string& path);

// The folder part of path: "." without a '/', "/" for a file in the root.
std::string FolderOf(const std::string& path);

}  // namespace YPlatform
