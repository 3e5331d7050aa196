/*
 * Keeps CSV tables in memory for one thread and rereads a table only when its file may have
 * changed. Open and ReadsWhole both go through Lookup, which answers from a kept entry or replaces
 * it with a fresh read. Problems found in a table go to CPLError, and the text of the latest one
 * stays in a thread-local string until TakeReport collects it.
 */
#include "driver/tables/YCsvTableCache.h"

#include <strings.h>

#include <sys/stat.h>

#include <cpl_error.h>
#include <cpl_string.h>

#include <cstdarg>

#include <algorithm>
#include <cstring>

namespace CCPlugIns {

namespace {

// Holds one message only: a later report on the same thread overwrites an earlier one that was not
// taken.
thread_local std::string t_LastReport;

// Raises a failure through CPLError and keeps its text for TakeReport.
void Report(const char* format, ...) CPL_PRINT_FUNC_FORMAT(1, 2);
void Report(const char* format, ...) {
    va_list args;
    va_start(args, format);
    t_LastReport = CPLString().vPrintf(format, args);
    va_end(args);
    // The finished text is passed as an argument, not as the format, so a percent sign in a path
    // is printed as it is.
    CPLError(CE_Failure, CPLE_AppDefined, "%s", t_LastReport.c_str());
}

}  // namespace

void YCsvTableCache::ReportUnreadRows(const YCsvTable& table) {
    Report(
        "%s: the row at line %d (%s) opens a quoted field that no later line closes; the "
        "table is read only up to the line before it",
        table.Path().c_str(), table.UnreadFromLine(), table.UnreadRow().c_str());
}

void YCsvTableCache::ReportNulByte(const YCsvTable& table) {
    Report("%s: the row at line %d (%s) holds a NUL byte, which hides the rest of its line",
           table.Path().c_str(), table.NulByteLine(), table.NulByteRow().c_str());
}

std::string YCsvTableCache::TakeReport() {
    std::string report;
    report.swap(t_LastReport);
    return report;
}

YCsvTableCache& YCsvTableCache::ForThisThread() {
    static thread_local YCsvTableCache cache;
    return cache;
}

// The caller shares ownership, so its table outlives the entry when a later call erases or
// replaces it.
std::shared_ptr<const YCsvTable> YCsvTableCache::Open(const char* path) {
    bool fresh = false;
    const Entry* entry = Lookup(path, fresh);
    return entry != nullptr ? entry->table : nullptr;
}

bool YCsvTableCache::ReadsWhole(const char* path) {
    bool fresh = false;
    const Entry* entry = Lookup(path, fresh);
    // A null entry is a regular file that failed to load; an entry with no table that is not
    // irregular means nothing was found at the path.
    if (entry == nullptr || (entry->table == nullptr && !entry->irregular))
        return true;  // nothing there, or nothing GDAL could read either
    if (entry->irregular) {
        Report("%s is not a regular file; the table is not read", path);
        return false;
    }
    const YCsvTable& table = *entry->table;
    if (table.UnreadFromLine() > 0) {
        if (!fresh)  // a fresh read has reported it already
            ReportUnreadRows(table);
        return false;
    }
    if (table.NulByteLine() > 0) {
        if (!fresh)
            ReportNulByte(table);
        return false;
    }
    return true;
}

const YCsvTableCache::Entry* YCsvTableCache::Lookup(const char* path, bool& fresh) {
    fresh = false;
    if (path == nullptr)
        return nullptr;
    // Ignoring case here keeps one entry per path whatever its spelling. After a read of
    // "a/T.csv", a call for "A/t.csv" finds that entry, fails the exact comparison below, erases
    // it and reads again, so alternating spellings reread every time.
    auto entry = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) {
        return strcasecmp(e.path.c_str(), path) == 0;
    });
    FileChangeWatch& watch = FileChangeWatch::ForProcess();
    // Only the spelling the entry was read under answers from it: another spelling may name
    // another file, and is read afresh.
    if (entry != m_entries.end() && std::strcmp(entry->path.c_str(), path) == 0) {
        watch.Poll();
        if (!watch.ChangedSince(entry->mark))
            return &*entry;
    }
    if (entry != m_entries.end())
        m_entries.erase(entry);

    fresh = true;
    Entry read;
    read.path = path;
    read.mark = watch.MarkNow(read.path);  // before the read: a change during it shows
    YCsvTable::FileState state;
    const bool regular = YCsvTable::StateOf(read.path, state);
    struct stat st;
    // Something that exists but is not a regular file is only noted, never loaded.
    read.irregular = !regular && stat(path, &st) == 0;
    if (regular)
        read.table = YCsvTable::Load(read.path);
    // Unclosed quotes take precedence over a NUL byte, in the same order as in ReadsWhole, which
    // relies on this to skip its own report after a fresh read.
    if (read.table && read.table->UnreadFromLine() > 0)
        ReportUnreadRows(*read.table);
    else if (read.table && read.table->NulByteLine() > 0)
        ReportNulByte(*read.table);
    // A file that is there but could not be read is tried again on the next call.
    if (!read.table && regular)
        return nullptr;
    m_entries.insert(m_entries.begin(), std::move(read));
    // The pointer is into the vector, so it holds only until the next Lookup, Forget or Clear
    // changes the entries.
    return &m_entries.front();
}

void YCsvTableCache::Forget(const std::string& path) {
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [&](const Entry& entry) {
                                       return strcasecmp(entry.path.c_str(), path.c_str()) == 0;
                                   }),
                    m_entries.end());
}

void YCsvTableCache::Clear() { m_entries.clear(); }

}  // namespace CCPlugIns
