#pragma once

#include <string>

#include "driver/sref/YSpatialReference.h"
#include "tests/support/QuietGdal.h"
#include "tests/support/ResourceFolder.h"
#include "tests/support/TestFiles.h"

namespace namestest {

using testsupport::AppendToFile;
using testsupport::QuietGdal;
using testsupport::ReadFile;
using testsupport::UseResourceFolder;

// The driver's resource folder for one test: copies of the generated EPSG tables with the files
// of a fixture folder under tests/data/names/ laid over them (`fixture` empty: the generated
// tables alone).
class ResourceFolder : public testsupport::ResourceFolder {
public:
    explicit ResourceFolder(const std::string& fixture = "");
};

// Rewrites the file in place (same inode), as an editor saving over it does.
void RewriteFile(const std::string& path, const std::string& text);

// A georeferenced driver spatial reference with GDAL's definition of `definition` (any text
// GDAL's SetFromUserInput takes, e.g. "EPSG:32633" or WKT), built without the driver's own
// EPSG import.
void Define(CCPlugIns::YSpatialReference& srs, const char* definition);

}  // namespace namestest
