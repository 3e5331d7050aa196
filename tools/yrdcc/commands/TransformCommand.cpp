// transform: points from one coordinate system to another, like cs2cs.

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "facade/CCSpatialReference.h"
#include "tools/yrdcc/YExitCode.h"
#include "tools/yrdcc/commands/YArguments.h"
#include "tools/yrdcc/commands/YCommand.h"
#include "tools/yrdcc/commands/YDefinitionReader.h"
#include "tools/yrdcc/commands/YDriverSession.h"
#include "tools/yrdcc/commands/YFacadeTransformation.h"
#include "tools/yrdcc/commands/YFailureLog.h"
#include "tools/yrdcc/commands/YGeodesyInput.h"
#include "tools/yrdcc/commands/YLineInput.h"
#include "tools/yrdcc/commands/YNumbers.h"
#include "tools/yrdcc/commands/YOutput.h"
#include "tools/yrdcc/commands/YProgressBar.h"
#include "tools/yrdcc/commands/YToolError.h"

namespace yrdcc {

namespace {

constexpr int kLinearDecimals = 3;
constexpr int kAngularDecimals = 8;
// Points transformed in one call of the driver.
constexpr std::size_t kBatchPoints = 8192;
// A batch also ends at this many lines or bytes of copied text, so that memory stays bounded
// for input of comments or of long trailing texts.
constexpr std::size_t kBatchRecords = 4 * kBatchPoints;
constexpr std::size_t kBatchTextBytes = 4 << 20;
// Inputs from this size on count as large: a terminal shows a progress bar for them.
constexpr long long kLargeInputBytes = 1 << 20;

// The output of a point that did not transform, in the place of "x<TAB>y".
constexpr const char kFailedXY[] = "*\t*";
constexpr const char kFailedZ[] = " *";

// One input line of the current batch, in input order.
struct Record {
    enum Kind { kPassThrough, kPoint, kBadLine } kind;
    std::size_t textBegin;  // pass-through line, or the text after a point's numbers
    std::size_t textLength;
    std::size_t point;  // index into the coordinate arrays
    bool hasZ;
    long long line;
};

// The coordinates of a point line: "x y [z]" and whatever follows.
bool ParsePoint(std::string_view line, double& x, double& y, double& z, bool& hasZ,
                std::size_t& restBegin) {
    std::size_t i = 0;
    auto nextWord = [&](std::string_view& word) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        word = line.substr(start, i - start);
        return !word.empty();
    };
    std::string_view word;
    if (!nextWord(word))
        return false;
    const auto xv = YNumbers::ParseDouble(word);
    if (!xv || !nextWord(word))
        return false;
    const auto yv = YNumbers::ParseDouble(word);
    if (!yv)
        return false;
    x = *xv;
    y = *yv;
    restBegin = i;
    hasZ = false;
    z = 0.0;
    if (nextWord(word)) {
        if (const auto zv = YNumbers::ParseDouble(word)) {
            z = *zv;
            hasZ = true;
            restBegin = i;
        }
    }
    return true;
}

// How points are read and written: the axis order of geographic coordinates on either side,
// and the notation of the output.
struct PointFormat {
    bool swapInput = false;   // the source is geographic and read latitude first
    bool swapOutput = false;  // the target is geographic and written latitude first
    bool dms = false;         // the target is geographic and written in degrees, minutes, seconds
    int decimals = kLinearDecimals;
};

// Transforms the input batch by batch and writes it in input order.
class YPointStream {
public:
    YPointStream(CC::YCoordinateTransformation& transformation, const PointFormat& format,
                 YFailureLog& failures)
        : m_Transformation(transformation), m_Format(format), m_Failures(failures) {
        m_X.reserve(kBatchPoints);
        m_Y.reserve(kBatchPoints);
        m_Z.reserve(kBatchPoints);
    }

    void Add(std::string_view line, long long number) {
        if (YLineInput::IsPassThrough(line)) {
            AddText(Record::kPassThrough, line, number);
            return;
        }
        double x = 0.0, y = 0.0, z = 0.0;
        bool hasZ = false;
        std::size_t rest = 0;
        if (!ParsePoint(line, x, y, z, hasZ, rest)) {
            AddText(Record::kBadLine, line, number);
            return;
        }
        if (m_Format.swapInput)
            std::swap(x, y);
        const std::string_view tail = line.substr(rest);
        m_Records.push_back({Record::kPoint, m_Text.size(), tail.size(), m_X.size(), hasZ, number});
        m_Text.append(tail);
        m_X.push_back(x);
        m_Y.push_back(y);
        m_Z.push_back(z);
        if (m_X.size() == kBatchPoints)
            Flush();
        else
            FlushWhenLarge();
    }

    void Flush() {
        TransformBatch();
        Write();
        m_Records.clear();
        m_Text.clear();
        m_X.clear();
        m_Y.clear();
        m_Z.clear();
        m_Output.Written();
    }

    // Transforms and writes everything so far, out of the process.
    void Finish() {
        Flush();
        m_Output.Flush();
    }

    long long Points() const { return m_nPoints; }

private:
    void AddText(Record::Kind kind, std::string_view line, long long number) {
        m_Records.push_back({kind, m_Text.size(), line.size(), 0, false, number});
        m_Text.append(line);
        FlushWhenLarge();
    }

    void FlushWhenLarge() {
        if (m_Records.size() >= kBatchRecords || m_Text.size() >= kBatchTextBytes)
            Flush();
    }

    void AppendCoordinate(std::string& out, double value, bool isLat) const {
        if (m_Format.dms)
            YNumbers::AppendDms(out, value, isLat ? "NS" : "EW", m_Format.decimals);
        else
            YNumbers::AppendFixed(out, value, m_Format.decimals);
    }

    void TransformBatch() {
        const int count = static_cast<int>(m_X.size());
        m_Success.assign(m_X.size(), 0);
        if (count == 0)
            return;
        m_Transformation.TransformEx(count, m_X.data(), m_Y.data(), m_Z.data(), m_Success.data());
        m_nPoints += count;
    }

    bool Transformed(std::size_t point) const {
        return m_Success[point] != 0 && std::isfinite(m_X[point]) && std::isfinite(m_Y[point]) &&
               std::isfinite(m_Z[point]);
    }

    void Write() {
        std::string& out = m_Output.Buffer();
        std::string reason;
        for (const Record& record : m_Records) {
            const std::string_view text(m_Text.data() + record.textBegin, record.textLength);
            switch (record.kind) {
            case Record::kPassThrough:
                out.append(text);
                break;
            case Record::kBadLine:
                out += kFailedXY;
                m_Failures.Report(
                    record.line, "'" + YOutput::Excerpt(text, 40) + "' is not a point \"x y [z]\"");
                ++m_nPoints;
                break;
            case Record::kPoint:
                if (Transformed(record.point)) {
                    const double x = m_X[record.point], y = m_Y[record.point];
                    const bool swap = m_Format.swapOutput;
                    AppendCoordinate(out, swap ? y : x, swap);
                    out += '\t';
                    AppendCoordinate(out, swap ? x : y, !swap);
                    if (record.hasZ) {
                        out += ' ';
                        YNumbers::AppendFixed(out, m_Z[record.point],
                                              m_Format.dms ? kLinearDecimals : m_Format.decimals);
                    }
                } else {
                    out += kFailedXY;
                    if (record.hasZ)
                        out += kFailedZ;
                    if (reason.empty())
                        reason = YDriverSession::TakeGdalError();
                    m_Failures.Report(record.line,
                                      "the point could not be transformed" +
                                          (reason.empty() ? std::string() : " (" + reason + ")"));
                }
                out.append(text);
                break;
            }
            out += '\n';
        }
    }

    CC::YCoordinateTransformation& m_Transformation;
    PointFormat m_Format;
    YFailureLog& m_Failures;
    YOutput m_Output;
    std::vector<Record> m_Records;
    std::string m_Text;
    std::vector<double> m_X, m_Y, m_Z;
    std::vector<int> m_Success;
    long long m_nPoints = 0;
};

// The input stream: --input FILE, or standard input.
class YInputFile {
public:
    explicit YInputFile(const std::string& path) {
        if (path.empty() || path == "-")
            return;
        m_pFile = std::fopen(path.c_str(), "rb");
        if (m_pFile == nullptr)
            throw YToolError::Usage("cannot open the input file " + path + " (" +
                                    std::strerror(errno) + ")");
    }
    ~YInputFile() {
        if (m_pFile != nullptr)
            std::fclose(m_pFile);
    }
    YInputFile(const YInputFile&) = delete;
    YInputFile& operator=(const YInputFile&) = delete;

    std::FILE* Stream() const { return m_pFile != nullptr ? m_pFile : stdin; }

private:
    std::FILE* m_pFile = nullptr;
};

bool WantsProgress(const YArguments& args, long long totalBytes) {
    if (args.Has("no-progress"))
        return false;
    if (args.Has("progress"))
        return true;
    return totalBytes >= kLargeInputBytes && isatty(STDERR_FILENO) == 1;
}

PointFormat ReadPointFormat(const YArguments& args, bool sourceGeographic, bool targetGeographic) {
    PointFormat format;
    const bool latFirst = args.Has("latlon");
    format.swapInput = latFirst && sourceGeographic;
    format.swapOutput = latFirst && targetGeographic;
    format.dms = args.Has("dms");
    if (format.dms && !targetGeographic)
        throw YToolError::Usage("--dms applies to a geographic target system only");
    const std::string precision = args.Value("precision");
    if (format.dms)
        format.decimals =
            YGeodesyInput::ReadGeoFormat(latFirst, true, precision, kAngularDecimals).decimals;
    else
        format.decimals = YGeodesyInput::Decimals(
            precision, targetGeographic ? kAngularDecimals : kLinearDecimals);
    return format;
}

int RunTransform(const std::vector<std::string>& words) {
    const YArguments args(words, {{"precision", 1},
                                  {"input", 1},
                                  {"progress", 0},
                                  {"no-progress", 0},
                                  {"inverse", 0, 'I'},
                                  {"latlon", 0},
                                  {"dms", 0}});
    args.RequireNotBoth("progress", "no-progress");
    const std::string usage = "yrdcc transform SRC DST [X Y [Z]]";
    args.RequirePositionals(2, 5, usage);
    const std::vector<std::string>& positionals = args.Positionals();
    if (positionals.size() == 3)
        throw YToolError::Usage("a point needs at least X and Y; usage: " + usage);
    if (positionals.size() > 2 && args.Has("input"))
        throw YToolError::Usage("give the points either on the command line or with --input");

    // -I transforms the way back, from DST to SRC, as cs2cs does.
    const bool inverse = args.Has("inverse");
    const auto source = YDefinitionReader::ReadHorizontal(positionals[inverse ? 1 : 0]);
    const auto target = YDefinitionReader::ReadHorizontal(positionals[inverse ? 0 : 1]);
    YFacadeTransformation transformation(*source, *target);
    const PointFormat format =
        ReadPointFormat(args, source->IsGeographic(), target->IsGeographic());

    YFailureLog failures("transform");
    if (positionals.size() > 2) {
        std::string line;
        const bool latFirst = format.swapInput;
        for (std::size_t i = 2; i < positionals.size(); ++i) {
            const char* names[] = {latFirst ? "latitude" : "x", latFirst ? "longitude" : "y", "z"};
            YGeodesyInput::Number(positionals[i], names[i - 2]);
            line += positionals[i] + " ";
        }
        YPointStream stream(transformation, format, failures);
        stream.Add(line.substr(0, line.size() - 1), 1);
        stream.Finish();
        if (failures.Count() > 0)
            return kExitDataError;
        return kExitSuccess;
    }

    const YInputFile file(args.Value("input"));
    YLineInput input(file.Stream());
    YProgressBar progress(input.TotalBytes(), WantsProgress(args, input.TotalBytes()));
    YPointStream stream(transformation, format, failures);
    failures.ShareLineWith(&progress);
    // Answers go out whenever the input pauses: typed points, or a slow pipe.
    input.SetIdleHandler([&stream] { stream.Finish(); });
    progress.Update(0, 0);
    std::string_view line;
    long long lines = 0;
    try {
        while (input.Next(line)) {
            stream.Add(line, input.LineNumber());
            // Progress is redrawn once per batch's worth of lines.
            if (++lines % kBatchPoints == 0)
                progress.Update(input.BytesConsumed(), stream.Points());
        }
    } catch (const YToolError&) {
        // Input that cannot be read on: the lines before it are still answered.
        stream.Finish();
        progress.Clear();
        throw;
    }
    stream.Finish();
    progress.Finish(stream.Points());
    return failures.Finish(stream.Points(), "points");
}

}  // namespace

const YCommand kTransformCommand = {
    "transform", "transform points between two coordinate systems (like cs2cs)",
    "usage: yrdcc transform [-I] [--latlon] [--dms] [--precision N] [--input FILE]\n"
    "                       [--progress | --no-progress] SRC DST [X Y [Z]]\n"
    "\n"
    "Transforms points from the coordinate system SRC to DST (definitions as for\n"
    "'yrdcc info'). X is the easting or longitude and Y the northing or latitude, whatever\n"
    "axis order the EPSG database gives a system; Z is an optional height.\n"
    "\n"
    "With a point on the command line, that point is transformed. Otherwise each line of\n"
    "standard input (or FILE) holds \"X Y [Z]\", optionally followed by text that is copied;\n"
    "blank and '#' lines are copied as they are, and the output keeps the input's order,\n"
    "one line per line. Answers are written as soon as no further input is waiting, so\n"
    "typed points and slow pipes are answered line by line. A point that does not transform\n"
    "is written as \"*<TAB>*\" and the tool ends with status 1 after the whole input. Lines\n"
    "end in LF, CRLF or CR and may be up to 1 MiB long.\n"
    "\n"
    "  -I, --inverse    transform from DST to SRC instead\n"
    "  --latlon         geographic coordinates latitude first, in and out (projected ones\n"
    "                   stay easting, northing)\n"
    "  --dms            write a geographic DST as degrees, minutes and seconds with a\n"
    "                   hemisphere letter (16d22'21.000\"E); --precision counts decimals of\n"
    "                   seconds (default 3)\n"
    "  --precision N    decimals written (default 3, or 8 when DST is geographic)\n"
    "  --input FILE     read the points from FILE ('-' for standard input)\n"
    "  --progress       show a progress bar on standard error; by default it is shown when\n"
    "                   standard error is a terminal and the input is a file of 1 MiB or more\n"
    "  --no-progress    never show it\n"
    "\n"
    "example: echo '15 52' | yrdcc transform EPSG:4326 EPSG:32633\n",
    RunTransform};

}  // namespace yrdcc
