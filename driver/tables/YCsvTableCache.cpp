#include "driver/tables/YCsvTableCache.h"

#include <strings.h>

#include <cpl_error.h>

#include <algorithm>
#include <cstring>

namespace CCPlugIns {

void YCsvTableCache::ReportUnreadRows(const YCsvTable& table) {
    CPLError(CE_Failure, CPLE_AppDefined,
             "%s: the row at line %d (%s) opens a quoted field that no later line closes; the "
             "table is read only up to the line before it",
             table.Path().c_str(), table.UnreadFromLine(), table.UnreadRow().c_str());
}

YCsvTableCache& YCsvTableCache::ForThisThread() {
    static thread_local YCsvTableCache cache;
    return cache;
}

std::shared_ptr<const YCsvTable> YCsvTableCache::Open(const char* path) {
    if (path == nullptr)
        return nullptr;
    auto entry = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) {
        return strcasecmp(e.path.c_str(), path) == 0;
    });
    FileChangeWatch& watch = FileChangeWatch::ForProcess();
    // Only the spelling the entry was read under answers from it: another spelling may name
    // another file, and is read afresh.
    if (entry != m_entries.end() && std::strcmp(entry->path.c_str(), path) == 0) {
        watch.Poll();
        if (!watch.ChangedSince(entry->mark))
            return entry->table;
    }
    if (entry != m_entries.end())
        m_entries.erase(entry);

    Entry fresh;
    fresh.path = path;
    fresh.mark = watch.MarkNow(fresh.path);  // before the read: a change during it shows
    YCsvTable::FileState state;
    const bool regular = YCsvTable::StateOf(fresh.path, state);
    if (regular)
        fresh.table = YCsvTable::Load(fresh.path);
    if (fresh.table && fresh.table->UnreadFromLine() > 0)
        ReportUnreadRows(*fresh.table);
    // A file that is there but could not be read is tried again on the next call.
    std::shared_ptr<const YCsvTable> table = fresh.table;
    if (table || !regular)
        m_entries.insert(m_entries.begin(), std::move(fresh));
    return table;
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
