#include "driver/tables/YCsvTable.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include <strings.h>

#include <cpl_csv.h>
#include <cpl_string.h>
#include <cpl_vsi.h>

namespace CCPlugIns {

namespace {

// A table's text as it may go into an error message: control bytes become '?', so that a
// message printed by any error handler cannot drive a terminal.
std::string Printable(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    return text;
}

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
    if (!StateOf(path, state))
        return nullptr;
    VsiFile file(VSIFOpenL(path.c_str(), "rb"));
    if (!file)
        return nullptr;

    auto table = std::make_shared<YCsvTable>();
    table->m_path = path;
    table->m_state = state;
    StringList header(CSVReadParseLineL(file.get()));
    if (!header)
        return table;
    table->m_header = MakeRow(header.get());
    // Only the last row read can run to the end of the file: a row whose quotes are open
    // takes every line after it.
    vsi_l_offset lastStart = 0;
    vsi_l_offset next = VSIFTellL(file.get());
    while (StringList line{CSVReadParseLineL(file.get())}) {
        table->m_rows.push_back(MakeRow(line.get()));
        lastStart = next;
        next = VSIFTellL(file.get());
    }
    table->CheckLastRow(file.get(), lastStart);
    table->FindNulByte(file.get());
    if (table->m_nUnreadFromLine > 0) {
        if (table->m_rows.empty())
            table->m_header = Row();
        else
            table->m_rows.pop_back();
    }
    return table;
}

void YCsvTable::CheckLastRow(VSILFILE* file, std::uint64_t offset) {
    constexpr std::size_t kBlock = 65536;
    std::vector<char> block(kBlock);
    if (VSIFSeekL(file, offset, SEEK_SET) != 0)
        return;
    // GDAL's rule: a row goes on to the next line while it holds an odd number of quotes. GDAL
    // reads each line as a C string, so a NUL byte hides the rest of its line.
    std::size_t quotes = 0;
    bool hidden = false;
    std::string firstLine;
    bool firstLineDone = false;
    for (std::size_t n; (n = VSIFReadL(block.data(), 1, block.size(), file)) > 0;) {
        for (std::size_t i = 0; i < n; ++i) {
            const char c = block[i];
            const bool lineEnd = c == '\n' || c == '\r';
            hidden = !lineEnd && (hidden || c == '\0');
            if (!hidden)
                quotes += c == '"' ? 1 : 0;
            firstLineDone = firstLineDone || lineEnd || hidden;
            if (!firstLineDone && firstLine.size() < kUnreadRowExcerpt)
                firstLine += c;
        }
    }
    if (quotes % 2 == 0)
        return;
    // The row's line: one more than the line ends (LF, CR LF or a lone CR) before it.
    int line = 1;
    if (VSIFSeekL(file, 0, SEEK_SET) != 0)
        return;
    char previous = '\0';
    for (std::uint64_t left = offset; left > 0;) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, kBlock));
        const std::size_t n = VSIFReadL(block.data(), 1, want, file);
        if (n == 0)
            break;
        for (std::size_t i = 0; i < n; ++i) {
            const char c = block[i];
            line += (c == '\r' || (c == '\n' && previous != '\r')) ? 1 : 0;
            previous = c;
        }
        left -= n;
    }
    m_nUnreadFromLine = line;
    m_UnreadRow = Printable(firstLine.substr(0, firstLine.find(',')));
}

void YCsvTable::FindNulByte(VSILFILE* file) {
    constexpr std::size_t kBlock = 65536;
    std::vector<char> block(kBlock);
    if (VSIFSeekL(file, 0, SEEK_SET) != 0)
        return;
    // Lines are counted only in a file that holds a NUL byte: the common case is one memchr
    // per block.
    bool found = false;
    for (std::size_t n; !found && (n = VSIFReadL(block.data(), 1, block.size(), file)) > 0;)
        found = std::memchr(block.data(), '\0', n) != nullptr;
    if (!found || VSIFSeekL(file, 0, SEEK_SET) != 0)
        return;
    int line = 1;
    char previous = '\0';
    std::string start;  // the first bytes of the current line
    for (std::size_t n; (n = VSIFReadL(block.data(), 1, block.size(), file)) > 0;) {
        for (std::size_t i = 0; i < n; ++i) {
            const char c = block[i];
            if (c == '\0') {
                m_nNulByteLine = line;
                m_NulByteRow = Printable(start.substr(0, start.find(',')));
                return;
            }
            line += (c == '\r' || (c == '\n' && previous != '\r')) ? 1 : 0;
            if (c == '\r' || c == '\n')
                start.clear();
            else if (start.size() < kUnreadRowExcerpt)
                start += c;
            previous = c;
        }
    }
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
