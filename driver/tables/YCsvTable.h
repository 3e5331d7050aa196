#pragma once

#include <sys/types.h>

#include <cpl_vsi.h>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace CCPlugIns {

// One CSV table read whole into memory: its header line and its data lines, each split into
// fields with GDAL's CSV rules (quotes, doubled quotes, quoted line breaks). Remembers which
// state of the file it holds, so a cache can tell when the file has changed since.
class YCsvTable {
public:
    // What identifies one state of a file: device, inode, size and modification time.
    struct FileState {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        std::int64_t modifiedNs = 0;
        bool operator==(const FileState& other) const;
    };

    // The current state of a regular file; false when there is no such file.
    static bool StateOf(const std::string& path, FileState& state);
    // Reads the table at path; null when it cannot be opened.
    static std::shared_ptr<YCsvTable> Load(const std::string& path);

    // Where the table stops short of its file's end: the line (counted from 1) at which a row
    // starts that opens a quoted field and no later line closes it, so that GDAL's CSV rules
    // would make one field of the rest of the file. That row and everything after it are left
    // out of the table. 0 when the table was read to its end.
    int UnreadFromLine() const { return m_nUnreadFromLine; }
    // The first field of that row as far as its line goes (at most kUnreadRowExcerpt bytes).
    const std::string& UnreadRow() const { return m_UnreadRow; }
    static constexpr std::size_t kUnreadRowExcerpt = 40;
    // The line (counted from 1) of the file's first NUL byte, 0 when it has none. This reader
    // loses only the rest of that line; GDAL's own CSV look-ups lose the rest of the file.
    int NulByteLine() const { return m_nNulByteLine; }
    // The first field of that line up to the NUL byte (at most kUnreadRowExcerpt bytes).
    const std::string& NulByteRow() const { return m_NulByteRow; }

    const std::string& Path() const { return m_path; }
    const FileState& State() const { return m_state; }

    // Index of the header field named column, ignoring case; -1 when absent.
    int FieldIndex(const char* column) const;

    int RowCount() const { return static_cast<int>(m_rows.size()); }
    int FieldCount(int row) const { return static_cast<int>(m_rows[row].ends.size()); }
    std::string_view Field(int row, int field) const {
        const Row& r = m_rows[static_cast<size_t>(row)];
        if (field < 0 || field >= static_cast<int>(r.ends.size()))
            return std::string_view();
        const std::uint32_t start = field == 0 ? 0 : r.ends[static_cast<size_t>(field) - 1];
        return std::string_view(r.text.data() + start, r.ends[static_cast<size_t>(field)] - start);
    }
    // True when the first field of the row starts with '#'.
    bool IsComment(int row) const;

    // The first row with at least column + 1 fields whose field at column equals value
    // byte for byte (comment rows included); -1 when there is none.
    int FindRow(int column, std::string_view value) const;

private:
    // A data line: its fields stored back to back, ends[i] the end offset of field i.
    struct Row {
        std::string text;
        std::vector<std::uint32_t> ends;
    };
    static Row MakeRow(char** fields);

    // Sets the unread line and row when the row starting at offset never closes its quotes.
    void CheckLastRow(VSILFILE* file, std::uint64_t offset);
    // Sets the NUL byte line and row when the file holds a NUL byte.
    void FindNulByte(VSILFILE* file);

    std::string m_path;
    FileState m_state;
    int m_nUnreadFromLine = 0;
    std::string m_UnreadRow;
    int m_nNulByteLine = 0;
    std::string m_NulByteRow;
    Row m_header;
    std::vector<Row> m_rows;
    // Per column, built on first use: each value's first row.
    mutable std::unordered_map<int, std::unordered_map<std::string_view, int>> m_firstRow;
};

}  // namespace CCPlugIns
