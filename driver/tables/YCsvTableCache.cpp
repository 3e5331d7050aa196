#include "driver/tables/YCsvTableCache.h"

#include <strings.h>

#include <algorithm>

namespace CCPlugIns {

YCsvTableCache& YCsvTableCache::ForThisThread() {
    static thread_local YCsvTableCache cache;
    return cache;
}

std::shared_ptr<const YCsvTable> YCsvTableCache::Open(const std::string& path) {
    auto entry = std::find_if(m_tables.begin(), m_tables.end(), [&](const auto& table) {
        return strcasecmp(table->Path().c_str(), path.c_str()) == 0;
    });
    YCsvTable::FileState state;
    if (!YCsvTable::StateOf(path, state)) {
        if (entry != m_tables.end())
            m_tables.erase(entry);
        return nullptr;
    }
    if (entry != m_tables.end()) {
        if ((*entry)->State() == state)
            return *entry;
        m_tables.erase(entry);
    }
    std::shared_ptr<const YCsvTable> table = YCsvTable::Load(path);
    if (table)
        m_tables.insert(m_tables.begin(), table);
    return table;
}

void YCsvTableCache::Forget(const std::string& path) {
    m_tables.erase(std::remove_if(m_tables.begin(), m_tables.end(),
                                  [&](const auto& table) {
                                      return strcasecmp(table->Path().c_str(), path.c_str()) == 0;
                                  }),
                   m_tables.end());
}

void YCsvTableCache::Clear() { m_tables.clear(); }

}  // namespace CCPlugIns
