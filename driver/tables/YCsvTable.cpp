/*
 * Loads a CSV file through GDAL's line parser and answers look-ups from memory. Callers turn a
 * column name into an index with FieldIndex, then read with Field or search with FindRow. FindRow
 * fills its per-column index inside a const method without a lock, so a table is to be used by one
 * thread at a time.
 */
#include "driver/tables/YCsvTable.h"

#include <sys/stat.h>

#include <strings.h>

#include <cpl_csv.h>
#include <cpl_string.h>
#include <cpl_vsi.h>

namespace CCPlugIns {

namespace {

// Closes a VSI file handle on scope exit.
struct VsiFileCloser {
    void operator()(VSILFILE* file) const { VSIFCloseL(file); }
};
using VsiFile = std::unique_ptr<VSILFILE, VsiFileCloser>;

// Frees a GDAL string list on scope exit.
struct StringListFreer {
    void operator()(char** list) const { CSLDestroy(list); }
};
using StringList = std::unique_ptr<char*, StringListFreer>;

}  // namespace

bool YCsvTable::FileState::operator==(const FileState& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           modifiedNs == other.modifiedNs;
}

bool YCsvTable::StateOf(const std::string& path, FileState& state) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    state.device = st.st_dev;
    state.inode = st.st_ino;
    state.size = st.st_size;
    state.modifiedNs =
        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

// Fields "ab", "" and "c" become text "abc" with ends 2, 2, 3; an empty field repeats the previous
// end.
YCsvTable::Row YCsvTable::MakeRow(char** fields) {
    Row row;
    for (char** field = fields; field && *field; ++field) {
        row.text += *field;
        row.ends.push_back(static_cast<std::uint32_t>(row.text.size()));
    }
    return row;
}

std::shared_ptr<YCsvTable> YCsvTable::Load(const std::string& path) {
    FileState state;
    // Taken before the read, so a change during it leaves the table with a state that differs from
    // the file's.
    if (!StateOf(path, state))
        return nullptr;
    VsiFile file(VSIFOpenL(path.c_str(), "rb"));
    if (!file)
        return nullptr;

    auto table = std::make_shared<YCsvTable>();
    table->m_path = path;
    table->m_state = state;
    StringList header(CSVReadParseLineL(file.get()));
    // An empty file gives a table without columns or rows, not null.
    if (!header)
        return table;
    table->m_header = MakeRow(header.get());
    while (StringList line{CSVReadParseLineL(file.get())})
        table->m_rows.push_back(MakeRow(line.get()));
    return table;
}

int YCsvTable::FieldIndex(const char* column) const {
    if (!column)
        return -1;
    const std::string_view name(column);
    std::uint32_t start = 0;
    for (size_t i = 0; i < m_header.ends.size(); ++i) {
        const std::uint32_t end = m_header.ends[i];
        // Header fields are not terminated, so the lengths must agree first; otherwise a name
        // would match any field it begins.
        if (end - start == name.size() &&
            strncasecmp(m_header.text.data() + start, column, name.size()) == 0)
            return static_cast<int>(i);
        start = end;
    }
    return -1;
}

bool YCsvTable::IsComment(int row) const {
    const Row& r = m_rows[row];
    // Without the length test, a row with an empty first field and "#x" second would pass as a
    // comment.
    return !r.ends.empty() && r.ends[0] > 0 && r.text[0] == '#';
}

int YCsvTable::FindRow(int column, std::string_view value) const {
    if (column < 0)
        return -1;
    auto it = m_firstRow.find(column);
    if (it == m_firstRow.end()) {
        // The keys are views into m_rows, which must not change once an index exists. emplace
        // keeps an existing key, so the lowest row wins among duplicates.
        std::unordered_map<std::string_view, int> index;
        for (int row = 0; row < RowCount(); ++row)
            if (column < FieldCount(row))
                index.emplace(Field(row, column), row);
        it = m_firstRow.emplace(column, std::move(index)).first;
    }
    auto found = it->second.find(value);
    return found == it->second.end() ? -1 : found->second;
}

}  // namespace CCPlugIns
