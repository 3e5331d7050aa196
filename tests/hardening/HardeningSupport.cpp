/*
 * Sets up and undoes the conditions the hardening tests run under: a folder of copied tables and a
 * process-wide file-size limit, along with a reading of resident memory.
 */
#include "HardeningSupport.h"

#include <unistd.h>

#include <cstdio>

namespace hardening {

ResourceFolder::ResourceFolder()
    : testsupport::ResourceFolder("yrd-hardening",
                                  {testsupport::TestDataPath("hardening/tables")}) {}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &m_Previous);
    m_PreviousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = m_Previous;
    // Only the soft limit is lowered; an unprivileged process could not raise a lowered hard limit
    // again in the destructor.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &m_Previous);
    std::signal(SIGXFSZ, m_PreviousHandler);
}

long ResidentBytes() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

}  // namespace hardening
