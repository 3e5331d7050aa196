#pragma once

// The driver's resource folder in tests: a folder of its own, or one that exists already.

#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace testsupport {

// Makes the driver resolve table names and its catalogue files in `folder`, as its
// initialisation does, and forgets the CSV tables read so far. A failed initialisation fails
// the running test.
void UseResourceFolder(const std::string& folder);

// Forgets every CSV table the driver and GDAL hold for this thread, so that the next look-up
// reads the files as they are now.
void ForgetCsvTables();

// Waits until the driver's caches see a table edited behind its back, as another program edits
// it (what the driver saves itself is seen at once).
void WaitUntilEditsShow();

// A resource folder of its own under the system's temporary folder, removed with everything in
// it at the end. It holds copies of the regular files of each of `sources` in turn, a later
// source's file replacing an earlier one of the same name (for example the build's generated
// EPSG tables, then a fixture of tests/data/ over them); no sources: an empty folder. The
// driver resolves its tables and catalogue files in it from construction on; at the end it is
// pointed back at the folder it had before and forgets the tables read here, which needs the
// driver and GDAL whole: not for objects that live until the program exits.
class ResourceFolder {
public:
    explicit ResourceFolder(const std::string& prefix,
                            const std::vector<std::string>& sources = {});
    ~ResourceFolder();
    ResourceFolder(const ResourceFolder&) = delete;
    ResourceFolder& operator=(const ResourceFolder&) = delete;

    // Points the driver at this folder again, after a test pointed it elsewhere.
    void Use() const { UseResourceFolder(Path()); }

    const std::string& Path() const { return m_Folder.Path(); }
    std::string File(const std::string& name) const { return m_Folder.File(name); }
    // The user's catalogue files the driver keeps in its resource folder.
    std::string Catalogue() const { return File("CoordSystems.ini"); }
    std::string Proj4() const { return File("proj4.dat"); }

private:
    TempFolder m_Folder;
    std::string m_Previous;
};

}  // namespace testsupport
