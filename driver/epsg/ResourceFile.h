#pragma once

#include <string>

namespace CCPlugIns {
namespace epsg {

// The path of the file `name` in the resource folder `folder`: the folder without its trailing
// separators ('/' or '\') and the name, joined by one '/'. Every form of the folder (with or
// without trailing separators) gives the same path, so a table is known to GDAL's cache and to
// the driver's writers under one spelling. An empty folder gives the name alone.
inline std::string ResourceFolderFile(const std::string& folder, const char* name)
{
    const size_t last = folder.find_last_not_of("/\\");
    std::string path;
    if (last != std::string::npos)
        path.assign(folder, 0, last + 1);
    if (!folder.empty())
        path += '/';
    return path + (name != nullptr ? name : "");
}

}  // namespace epsg
}  // namespace CCPlugIns
