/*
 * Collects records in a temporary file whose name is the target path plus the process id, then
 * renames it into place. WriteRow quotes and joins fields and passes the line to WriteRawLine,
 * which remembers a write error in m_failed rather than reporting it. Commit is where such errors
 * surface, and a writer destroyed without it discards its file.
 */
#include "tools/epsg-tables/CsvTableWriter.h"

#include <charconv>
#include <cstdio>
#include <system_error>

#include <unistd.h>

namespace epsgtables {

CsvTableWriter::CsvTableWriter(const std::string& path, const std::vector<std::string>& header)
    : m_path(path), m_tempPath(path + ".tmp" + std::to_string(getpid())) {
    m_file = std::fopen(m_tempPath.c_str(), "wb");
    if (m_file)
        WriteRow(header);
}

CsvTableWriter::~CsvTableWriter() {
    if (m_file) {
        std::fclose(m_file);
        std::remove(m_tempPath.c_str());
    }
}

std::string CsvTableWriter::Quote(const std::string& field) {
    if (field.find_first_of(",\"\r\n") == std::string::npos)
        return field;
    std::string quoted = "\"";
    for (char c : field) {
        // An inner quote is written twice, so a"b becomes "a""b".
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

void CsvTableWriter::WriteRow(const std::vector<std::string>& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ',';
        line += Quote(fields[i]);
    }
    WriteRawLine(line);
}

void CsvTableWriter::WriteRawLine(const std::string& line) {
    if (!m_file)
        return;
    if (std::fwrite(line.data(), 1, line.size(), m_file) != line.size() ||
        std::fputc('\n', m_file) == EOF)
        m_failed = true;
}

bool CsvTableWriter::Commit() {
    if (!m_file)
        return false;
    const bool closed = std::fclose(m_file) == 0;
    // Cleared whatever fclose returned, so the destructor cannot close the file again and a second
    // Commit returns false.
    m_file = nullptr;
    if (m_failed || !closed || std::rename(m_tempPath.c_str(), m_path.c_str()) != 0) {
        std::remove(m_tempPath.c_str());
        return false;
    }
    return true;
}

std::string FormatNumber(double value) {
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed);
    if (result.ec != std::errc())
        return std::string();
    std::string text(buffer, result.ptr);
    // Negative zero would otherwise appear as a different text from zero.
    if (text == "-0")
        text = "0";
    return text;
}

}  // namespace epsgtables
