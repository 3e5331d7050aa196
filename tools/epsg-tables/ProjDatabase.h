#pragma once

#include <sqlite3.h>

#include <string>

namespace epsgtables {

// A read-only connection to PROJ's proj.db. Owns the SQLite handle.
class ProjDatabase {
public:
    // Opens the file read-only; IsOpen() tells whether that worked, Error() why not.
    explicit ProjDatabase(const std::string& path);
    ~ProjDatabase();
    ProjDatabase(const ProjDatabase&) = delete;
    ProjDatabase& operator=(const ProjDatabase&) = delete;

    bool IsOpen() const { return m_db != nullptr; }
    const std::string& Error() const { return m_error; }
    sqlite3* Handle() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
    std::string m_error;
};

// One prepared statement of a ProjDatabase, stepped row by row. Owns the statement.
class Query {
public:
    Query(const ProjDatabase& db, const char* sql);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    bool IsValid() const { return m_stmt != nullptr; }
    // Binds a text parameter (1-based index).
    void Bind(int index, const std::string& value);
    // Advances to the next row; false at the end or on an error.
    bool Next();
    // Restarts the statement so it can be stepped again with new bindings.
    void Reset();

    bool IsNull(int column) const;
    // The column as text; the empty string for NULL.
    std::string Text(int column) const;
    double Real(int column) const;

private:
    sqlite3_stmt* m_stmt = nullptr;
};

}  // namespace epsgtables
