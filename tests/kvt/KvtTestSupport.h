#pragma once

#include <string>

#include "tests/support/QuietGdal.h"

namespace kvttest {

using testsupport::QuietGdal;

// A resource folder for the KVT tests: copies of the generated EPSG tables of the build with
// the maker's own override records of tests/data/kvt/resource laid over them (a geographic
// system 5000 and a projected system 40017 on it). Created on first use under the temporary
// folder, removed after the last test; the driver resolves table names in it as its
// initialisation makes it do.
class KvtResource {
public:
    // The folder, creating it on first use, and makes it the driver's resource folder.
    static const std::string& Use();
    // Makes an empty folder the resource folder (no tables at all).
    static const std::string& UseEmpty();
    // A file of the current folder.
    static std::string File(const std::string& name);
};

// Writes the file whole; fails the test when it cannot.
void WriteFile(const std::string& path, const std::string& text);

}  // namespace kvttest
