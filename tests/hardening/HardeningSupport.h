#pragma once

// Shared pieces of the hardening tests: a resource folder of small tables in a temporary
// directory, whole-file reads and writes, and a file-size limit that makes writes fail
// part-way, as on a full disk.

#include <sys/resource.h>

#include <csignal>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

namespace hardening {

using testsupport::ReadFile;
using testsupport::WriteFile;

// A temporary resource folder holding copies of tests/data/hardening/tables/, handed to the
// driver as its resource folder for the object's lifetime. Removed with everything in it.
class ResourceFolder {
public:
    ResourceFolder();
    ~ResourceFolder();
    ResourceFolder(const ResourceFolder&) = delete;
    ResourceFolder& operator=(const ResourceFolder&) = delete;

    const std::string& Path() const { return m_Folder.Path(); }
    std::string File(const std::string& name) const { return m_Folder.File(name); }

private:
    testsupport::TempFolder m_Folder;
};

// While alive, no file may grow past `bytes` bytes: a write that would is cut short and the
// next one fails, as when the disk fills up. SIGXFSZ is ignored meanwhile.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_Previous{};
    void (*m_PreviousHandler)(int) = nullptr;
};

// Forgets every CSV table the driver and GDAL hold for this thread, so the next look-up reads
// the files as they are now.
void ForgetCsvTables();

// The resident set size of the process, in bytes (from /proc/self/statm).
long ResidentBytes();

}  // namespace hardening
