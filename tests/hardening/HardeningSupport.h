#pragma once

// Shared pieces of the hardening tests: a resource folder of small tables in a temporary
// directory, whole-file reads and writes, and a file-size limit that makes writes fail
// part-way, as on a full disk.

#include <sys/resource.h>

#include <csignal>
#include <string>
#include <vector>

#include "tests/support/ResourceFolder.h"
#include "tests/support/TestFiles.h"

namespace hardening {

using testsupport::ForgetCsvTables;
using testsupport::ReadFile;
using testsupport::WriteFile;

// The driver's resource folder for one test: copies of tests/data/hardening/tables/.
class ResourceFolder : public testsupport::ResourceFolder {
public:
    ResourceFolder();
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

// The resident set size of the process, in bytes (from /proc/self/statm).
long ResidentBytes();

}  // namespace hardening
