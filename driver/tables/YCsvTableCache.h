#pragma once

#include <memory>
#include <string>
#include <vector>

#include "driver/tables/YCsvTable.h"

namespace CCPlugIns {

// The calling thread's open CSV tables, keyed by path (compared ignoring case). A table is
// read once and kept; every access checks the file's state first and reads it again when the
// file has changed, so callers always see the file as it is now (a record appended by one
// call is found by the next).
class YCsvTableCache {
public:
    // The cache of the calling thread; it is freed when the thread ends.
    static YCsvTableCache& ForThisThread();

    // The table at path as the file is now, or null when it cannot be read.
    std::shared_ptr<const YCsvTable> Open(const std::string& path);
    // Forgets the table at path (compared ignoring case).
    void Forget(const std::string& path);
    // Forgets every table.
    void Clear();

private:
    std::vector<std::shared_ptr<const YCsvTable>> m_tables;
};

}  // namespace CCPlugIns
