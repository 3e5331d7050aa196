#pragma once

#include <set>
#include <string>

#include "driver/catalogue/YCSFileManager.h"
#include "driver/catalogue/YCoordFolder.h"
#include "tests/support/QuietGdal.h"
#include "tests/support/ResourceFolder.h"
#include "tests/support/TestFiles.h"

namespace cattest {

using testsupport::QuietGdal;
using testsupport::ReadFile;
using testsupport::WriteFile;

// An empty folder of its own that serves as the driver's resource folder while the object
// lives.
class ResourceFolder : public testsupport::ResourceFolder {
public:
    ResourceFolder() : testsupport::ResourceFolder("yrd-catalogue") {}
};

// A fixture under tests/data/catalogue/.
std::string FixturePath(const std::string& name);

// A new folder named name appended to parent's children.
CCPlugIns::YCoordFolder* AddFolder(CCPlugIns::YCoordFolder* parent, const char* name);

// A new entry appended to parent's children (no ordering).
void AddEntry(CCPlugIns::YCoordFolder* parent, int code, const char* name, const char* definition);

// The tree as one line: folders as name{children}, entries as code|name|definition, children
// separated by ';'. A manager dumps as its three roots: "GCS{...} PCS{...} Favorite{...}".
std::string Dump(const CCPlugIns::YCoordFolder* folder);
std::string Dump(const CCPlugIns::YCSFileManager& manager);

// The names of folder's children in list order, folders written as [name].
std::string ChildNames(const CCPlugIns::YCoordFolder* folder);

// The names of the files and folders in folder.
std::set<std::string> FolderContents(const std::string& folder);

// The WKT GDAL itself gives for an EPSG code.
std::string GdalWkt(int code);

}  // namespace cattest
