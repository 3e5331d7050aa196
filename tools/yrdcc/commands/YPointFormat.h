#pragma once

#include <cstddef>
#include <string>
#include <string_view>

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

    // The coordinates of a point line, "x y [z]" and whatever follows, in the order the
    // driver takes them (swapInput applied); restBegin is where the copied text starts.
    bool ParsePoint(std::string_view line, double& x, double& y, double& z, bool& hasZ,
                    std::size_t& restBegin) const;
    // The answer for a point (without the text copied behind it): the transformed coordinates,
    // or the failure marker when transformed is false.
    void AppendAnswer(std::string& out, bool transformed, double x, double y, double z,
                      bool hasZ) const;

    // The answer written in the place of a line that is no point.
    static void AppendNotAPoint(std::string& out) { out += "*\t*"; }
    // The failure log's messages.
    static std::string NotAPointMessage(std::string_view line);
    static std::string NotTransformedMessage(const std::string& reason);

    // True for a point the driver transformed (its flag) to finite coordinates.
    static bool IsTransformed(int success, double x, double y, double z);

private:
    void AppendCoordinate(std::string& out, double value, bool isLat) const;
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
