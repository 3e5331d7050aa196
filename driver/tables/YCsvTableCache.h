#pragma once

#include <memory>
#include <string>
#include <vector>

#include "driver/tables/FileChangeWatch.h"
#include "driver/tables/YCsvTable.h"

namespace CCPlugIns {

// The calling thread's open CSV tables, keyed by path (compared ignoring case). A table is
// read once and kept, with the mark of its file taken before the read; every access asks the
// process's FileChangeWatch whether the file may have changed since, and reads it again when it
// may have. A record appended by this process is found by the next call; an edit by another
// process by every call that starts FileChangeWatch::kSeenWithin after it. A missing file is
// remembered the same way, until the file appears.
class YCsvTableCache {
public:
    // The cache of the calling thread; it is freed when the thread ends.
    static YCsvTableCache& ForThisThread();

    // The table at path as the file is now, or null when it cannot be read. A table that stops
    // short of its file's end (YCsvTable::UnreadFromLine) is reported through CPLError, with
    // the line that stopped it, each time it is read; so is a NUL byte, which hides the rest of
    // its line.
    std::shared_ptr<const YCsvTable> Open(const char* path);
    std::shared_ptr<const YCsvTable> Open(const std::string& path) { return Open(path.c_str()); }
    // Whether GDAL's CSV functions may be let read the table at path: true when no file is
    // there, or the file is a regular file that this reader read to its end and that holds no
    // NUL byte (which ends GDAL's copy of a table). Otherwise GDAL would answer from part of
    // the table, or block on a FIFO or device: what stops it is reported through CPLError on
    // every call, and the answer is false.
    bool ReadsWhole(const char* path);
    bool ReadsWhole(const std::string& path) { return ReadsWhole(path.c_str()); }
    // Forgets the table at path (compared ignoring case).
    void Forget(const std::string& path);
    // Forgets every table.
    void Clear();

    // Reports through CPLError where the table stopped short of its file's end.
    static void ReportUnreadRows(const YCsvTable& table);
    // Reports through CPLError the row that holds the table's first NUL byte.
    static void ReportNulByte(const YCsvTable& table);
    // The last report of a table that could not be read whole on the calling thread since the
    // previous call (empty when none), then forgets it.
    static std::string TakeReport();

private:
    struct Entry {
        std::string path;
        FileChangeWatch::Mark mark;
        std::shared_ptr<const YCsvTable> table;  // null: no regular file at path
        bool irregular = false;                  // something other than a regular file is there
    };

    // The entry of the table at path, read afresh (fresh set) when it may have changed; null
    // when a regular file is there that could not be read.
    const Entry* Lookup(const char* path, bool& fresh);

    std::vector<Entry> m_entries;
};

}  // namespace CCPlugIns
