#pragma once

#include <string>

#include "driver/sref/YSpatialReference.h"
#include "tests/support/DriverResource.h"
#include "tests/support/QuietGdal.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

namespace namestest {

using testsupport::AppendToFile;
using testsupport::QuietGdal;
using testsupport::ReadFile;
using testsupport::UseResourceFolder;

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

    const std::string& Path() const { return m_folder.Path(); }
    std::string File(const std::string& name) const { return m_folder.File(name); }

private:
    testsupport::TempFolder m_folder;
};

// Rewrites the file in place (same inode), as an editor saving over it does.
void RewriteFile(const std::string& path, const std::string& text);

// A georeferenced driver spatial reference with GDAL's definition of `definition` (any text
// GDAL's SetFromUserInput takes, e.g. "EPSG:32633" or WKT), built without the driver's own
// EPSG import.
void Define(CCPlugIns::YSpatialReference& srs, const char* definition);

}  // namespace namestest
