#pragma once

#include <string>

namespace CCPlugIns {
namespace epsg {

// Sets `path` to the file `name` in the resource folder `folder`: the folder without its
// trailing separators ('/' or '\') and the name, joined by one '/'. Every form of the folder
// (with or without trailing separators) gives the same path, so a table is known to GDAL's
// cache and to the driver's writers under one spelling. An empty folder gives the name alone.
// The path's storage is reused, so a caller that keeps it allocates nothing once it is big
// enough.
inline void SetResourceFolderFile(std::string& path, const char* folder, const char* name) {
    path.assign(folder != nullptr ? folder : "");
    const bool hasFolder = !path.empty();
    const size_t last = path.find_last_not_of("/\\");
    path.erase(last == std::string::npos ? 0 : last + 1);
    if (hasFolder)
        path += '/';
    path += name != nullptr ? name : "";
}

inline std::string ResourceFolderFile(const std::string& folder, const char* name) {
    std::string path;
    SetResourceFolderFile(path, folder.c_str(), name);
    return path;
}

}  // namespace epsg
}  // namespace CCPlugIns
