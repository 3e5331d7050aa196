#pragma once

#include <string>
#include <vector>

#include "runtime/YArray.h"
#include "runtime/YString.h"
#include "tests/support/QuietGdal.h"
#include "tests/support/ResourceFolder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

namespace epsgtest {

using testsupport::AppendToFile;
using testsupport::CopyFiles;
using testsupport::QuietGdal;
using testsupport::ReadFile;
using testsupport::UseResourceFolder;
using testsupport::WriteFile;

// A fresh folder for one test under the system's temporary folder, removed at the end.
class TempFolder : public testsupport::TempFolder {
public:
    TempFolder() : testsupport::TempFolder("yrd-epsg") {}
};

// The folder of a hand-made fixture under tests/data/epsg/.
std::string FixtureFolder(const std::string& name);

// The driver's resource folder for one test: copies of the hand-made tables of
// tests/data/epsg/tables/.
class FixtureTables : public testsupport::ResourceFolder {
public:
    FixtureTables() : testsupport::ResourceFolder("yrd-epsg", {FixtureFolder("tables")}) {}
};

std::vector<std::string> ToVector(const YArray<YString>& values);

}  // namespace epsgtest
