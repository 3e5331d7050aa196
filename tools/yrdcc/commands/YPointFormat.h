#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "tools/yrdcc/commands/YCsvLayout.h"

namespace yrdcc {

// How transform reads and writes one point line, and how it groups lines into the batches it
// hands to the driver. Shared by the single-threaded stream and the thread pool, which must
// answer every input byte for byte the same.
struct YPointFormat {
    static constexpr int kLinearDecimals = 3;
    static constexpr int kAngularDecimals = 8;

    bool swapInput = false;   // the source is geographic and read latitude first
    bool swapOutput = false;  // the target is geographic and written latitude first
    bool dms = false;         // the target is geographic and written in degrees, minutes, seconds
    int decimals = kLinearDecimals;
    // The target has a third axis: every answer has a third value, 0 for a missing input
    // height taken through the transformation.
    bool writeZ = false;
    // Delimited text with a header line: the columns read and written. Plain text while it
    // has no columns.
    YCsvLayout csv;

    bool IsCsv() const { return csv.Columns() > 0; }
    // True for a line copied as it is: blank, or in plain text starting with '#' after blanks.
    bool IsPassThrough(std::string_view line) const;
    // The coordinates of a point line, "x y [z]" and whatever follows, in the order the
    // driver takes them (swapInput applied); restBegin is where the copied text starts (0 for
    // a delimited record, which is written again whole).
    bool ParsePoint(std::string_view line, double& x, double& y, double& z, bool& hasZ,
                    std::size_t& restBegin) const;
    // The answer for a point (without the text copied behind it): the transformed coordinates,
    // or the failure marker when transformed is false.
    void AppendAnswer(std::string& out, bool transformed, double x, double y, double z,
                      bool hasZ) const;
    // The whole answer line of a point, without its line end: the answer and `rest` (the
    // line from restBegin on) behind it; or for a delimited record, the record with the
    // answers in their columns (empty ones when transformed is false).
    void AppendPointLine(std::string& out, std::string_view rest, bool transformed, double x,
                         double y, double z, bool hasZ) const;
    // The answer line written for a line that is no point.
    void AppendBadLine(std::string& out, std::string_view line) const;
    // The failure log's messages.
    std::string BadLineMessage(std::string_view line) const;
    static std::string NotAPointMessage(std::string_view line);
    static std::string NotTransformedMessage(const std::string& reason);

    // True for a point the driver transformed (its flag) to finite coordinates.
    static bool IsTransformed(int success, double x, double y, double z);

private:
    void AppendCoordinate(std::string& out, double value, bool isLat) const;
    bool ParseRecord(std::string_view record, double& x, double& y, double& z) const;
    void AppendRecord(std::string& out, std::string_view record, bool transformed, double x,
                      double y, double z) const;
    void AppendField(std::string& out, std::size_t axis, double x, double y, double z) const;
    std::string RecordMessage(std::string_view record) const;
};

// The batches the driver transforms in one call. A batch ends after kBatchPoints points, or at
// kBatchRecords lines or kBatchTextBytes of copied text, so that memory stays bounded for
// input of comments or of long trailing texts; and wherever the input pauses or ends.
struct YPointBatchLimits {
    static constexpr std::size_t kBatchPoints = 8192;
    static constexpr std::size_t kBatchRecords = 4 * kBatchPoints;
    static constexpr std::size_t kBatchTextBytes = 4 << 20;

    // True when a batch of `points` points, `records` lines and `textBytes` bytes of copied
    // text (a point's text after its numbers, all of any other line) is complete.
    static bool IsFull(std::size_t points, std::size_t records, std::size_t textBytes) {
        return points >= kBatchPoints || records >= kBatchRecords || textBytes >= kBatchTextBytes;
    }
};

}  // namespace yrdcc
