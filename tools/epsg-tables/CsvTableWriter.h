#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace epsgtables {

// Writes one CSV table: a header line, then rows, with GDAL's quoting (a field holding a comma,
// a quote or a line break is enclosed in quotes, inner quotes doubled). The table is written to
// a temporary file beside the target and moved over the target only by Commit(), so a failed
// run never leaves a half-written table behind.
class CsvTableWriter {
public:
    CsvTableWriter(const std::string& path, const std::vector<std::string>& header);
    ~CsvTableWriter();
    CsvTableWriter(const CsvTableWriter&) = delete;
    CsvTableWriter& operator=(const CsvTableWriter&) = delete;

    bool IsOpen() const { return m_file != nullptr; }
    void WriteRow(const std::vector<std::string>& fields);
    // Writes a line exactly as given (plus the line end); used to carry records over.
    void WriteRawLine(const std::string& line);
    // Closes the file and moves it over the target; false when anything failed.
    bool Commit();

    static std::string Quote(const std::string& field);

private:
    std::string m_path;
    std::string m_tempPath;
    std::FILE* m_file = nullptr;
    bool m_failed = false;
};

// A number in plain decimal notation with the fewest digits that read back to the same double,
// independent of the process locale ("0.9996", "500000", "0.000001"). Never uses an exponent,
// since packed degree values (D.MMSS) are read digit by digit.
std::string FormatNumber(double value);

}  // namespace epsgtables
