#pragma once

#include <string>

#include "driver/sref/YSpatialReference.h"

namespace namestest {

// A resource folder of its own under the system's temporary folder: the generated EPSG tables
// with the files of a fixture folder under tests/data/names/ laid over them. Removed with its
// contents at the end. The driver resolves table names in it while it lives.
class ResourceFolder {
public:
    // `fixture` empty: the generated tables alone.
    explicit ResourceFolder(const std::string& fixture = "");
    ~ResourceFolder();
    ResourceFolder(const ResourceFolder&) = delete;
    ResourceFolder& operator=(const ResourceFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// Makes the driver resolve table names in `folder`, with empty per-thread CSV caches.
void UseResourceFolder(const std::string& folder);

std::string ReadFile(const std::string& path);
// Rewrites the file in place (same inode), as an editor saving over it does.
void RewriteFile(const std::string& path, const std::string& text);
void AppendToFile(const std::string& path, const std::string& text);

// A georeferenced driver spatial reference with GDAL's definition of `definition` (any text
// GDAL's SetFromUserInput takes, e.g. "EPSG:32633" or WKT), built without the driver's own
// EPSG import.
void Define(CCPlugIns::YSpatialReference& srs, const char* definition);

// Silences GDAL's error and debug output while it lives.
class QuietGdal {
public:
    QuietGdal();
    ~QuietGdal();
};

}  // namespace namestest
