/*
 * Wraps SQLite handles so that a failed open or a failed prepare leaves a null pointer instead of
 * throwing. A query on a closed database or with bad SQL then simply yields no rows, so callers
 * need IsValid() to tell that from an empty result. Column values may be read only after Next()
 * has returned true.
 */
#include "tools/epsg-tables/ProjDatabase.h"

namespace epsgtables {

ProjDatabase::ProjDatabase(const std::string& path) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        m_error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        // SQLite can hand back a handle even when opening fails, so it is closed here, after its
        // message has been copied.
        sqlite3_close(db);
        return;
    }
    m_db = db;
}

ProjDatabase::~ProjDatabase() { sqlite3_close(m_db); }

Query::Query(const ProjDatabase& db, const char* sql) {
    if (db.IsOpen() && sqlite3_prepare_v2(db.Handle(), sql, -1, &m_stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

Query::~Query() { sqlite3_finalize(m_stmt); }

void Query::Bind(int index, const std::string& value) {
    if (m_stmt)
        sqlite3_bind_text(m_stmt, index, value.c_str(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT);
}

bool Query::Next() { return m_stmt && sqlite3_step(m_stmt) == SQLITE_ROW; }

void Query::Reset() {
    if (m_stmt) {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
}

bool Query::IsNull(int column) const { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }

std::string Query::Text(int column) const {
    const unsigned char* text = sqlite3_column_text(m_stmt, column);
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

double Query::Real(int column) const { return sqlite3_column_double(m_stmt, column); }

}  // namespace epsgtables
