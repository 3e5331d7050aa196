// transform: points from one coordinate system to another, like cs2cs.

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "facade/CCSpatialReference.h"
#include "tools/yrdcc/YExitCode.h"
#include "tools/yrdcc/commands/YArguments.h"
#include "tools/yrdcc/commands/YCommand.h"
#include "tools/yrdcc/commands/YCsvInput.h"
#include "tools/yrdcc/commands/YDefinitionReader.h"
#include "tools/yrdcc/commands/YDriverSession.h"
#include "tools/yrdcc/commands/YFacadeTransformation.h"
#include "tools/yrdcc/commands/YFailureLog.h"
#include "tools/yrdcc/commands/YGeodesyInput.h"
#include "tools/yrdcc/commands/YLineInput.h"
#include "tools/yrdcc/commands/YNumbers.h"
#include "tools/yrdcc/commands/YOutput.h"
#include "tools/yrdcc/commands/YPointFormat.h"
#include "tools/yrdcc/commands/YPointPipeline.h"
#include "tools/yrdcc/commands/YProgressBar.h"
#include "tools/yrdcc/commands/YTargetAxes.h"
#include "tools/yrdcc/commands/YToolError.h"

namespace yrdcc {

namespace {

// Inputs from this size on count as large: a terminal shows a progress bar for them.
constexpr long long kLargeInputBytes = 1 << 20;
// The most threads --threads accepts.
constexpr std::size_t kMaxThreads = 64;

using Limits = YPointBatchLimits;

// One input line of the current batch, in input order.
struct Record {
    // The kind decides what Write does with the record. Only kPoint uses the fields point and
    // hasZ; for the other two AddText stores 0 and false there.
    enum Kind { kPassThrough, kPoint, kBadLine } kind;
    // An offset into the batch's text and not a pointer, because that string may move in memory
    // while further lines are appended.
    std::size_t textBegin;  // pass-through line, or the text after a point's numbers
    std::size_t textLength;
    std::size_t point;  // index into the coordinate arrays
    // The z array has an entry for every point, 0 when the line gave no height, so this flag is
    // what tells a missing height from a height of 0.
    bool hasZ;
    long long line;
};

// Transforms the input batch by batch on the calling thread and writes it in input order.
class YPointStream : public YPointSink {
public:
    // Keeps references to the transformation, the failure log and the progress bar, which must
    // outlive the stream. The format is copied, so it has to be complete before the stream is
    // made.
    YPointStream(CC::YCoordinateTransformation& transformation, const YPointFormat& format,
                 YFailureLog& failures, YProgressBar& progress)
        : m_Transformation(transformation),
          m_Format(format),
          m_Failures(failures),
          m_Progress(progress) {
        m_X.reserve(Limits::kBatchPoints);
        m_Y.reserve(Limits::kBatchPoints);
        m_Z.reserve(Limits::kBatchPoints);
    }

    // Sorts a line into one of three kinds and stores it; nothing is written until the batch is
    // flushed. Everything needed from the line is copied, so the view may become invalid as soon
    // as Add returns.
    void Add(std::string_view line, long long number) override {
        // This test must come before parsing, since a blank or '#' line does not parse as a point
        // and would be reported as a bad one.
        if (m_Format.IsPassThrough(line)) {
            AddText(Record::kPassThrough, line, number);
            return;
        }
        double x = 0.0, y = 0.0, z = 0.0;
        bool hasZ = false;
        std::size_t rest = 0;
        if (!m_Format.ParsePoint(line, x, y, z, hasZ, rest)) {
            AddText(Record::kBadLine, line, number);
            return;
        }
        const std::string_view tail = line.substr(rest);
        // The record is made before the text and coordinates are appended, because the current
        // sizes are the positions they are about to take. With three points in the batch, the next
        // one gets index 3.
        m_Records.push_back({Record::kPoint, m_Text.size(), tail.size(), m_X.size(), hasZ, number});
        m_Text.append(tail);
        m_X.push_back(x);
        m_Y.push_back(y);
        m_Z.push_back(z);
        FlushWhenFull();
    }

    // The number of points passed on is that of the batches already flushed; points still waiting
    // in the current batch are not in it.
    void Progress(long long bytesConsumed) override { m_Progress.Update(bytesConsumed, m_nPoints); }

    // Transforms and writes everything so far, out of the process.
    void Finish() override {
        // May be called any number of times: the idle handler calls it at every pause in the
        // input, and RunTransform again at the end. With an empty batch no line is added.
        Flush();
        m_Output.Flush();
    }

    long long Points() const override { return m_nPoints; }

private:
    // Stores a line that has no coordinates. It takes a place in the records like a point does,
    // which is how it comes out at the right position among the answers.
    void AddText(Record::Kind kind, std::string_view line, long long number) {
        m_Records.push_back({kind, m_Text.size(), line.size(), 0, false, number});
        m_Text.append(line);
        FlushWhenFull();
    }

    // Looks at points, records and text separately, so an input of comments alone, or one with
    // long trailing texts, is flushed too and the memory of a batch stays bounded.
    void FlushWhenFull() {
        if (Limits::IsFull(m_X.size(), m_Records.size(), m_Text.size()))
            Flush();
    }

    // The order is fixed: Write needs the transformed coordinates and the stored text, so clearing
    // comes after it. The records, text and coordinates must be cleared together, since the
    // records hold positions in the others.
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

    void TransformBatch() {
        const int count = static_cast<int>(m_X.size());
        // Every flag starts at 0, so a point the transformation does not mark as done counts as
        // failed. The array also has to be sized here, as Write reads it for each point.
        m_Success.assign(m_X.size(), 0);
        // A batch may hold nothing but copied and bad lines; then there is nothing to transform.
        if (count == 0)
            return;
        // Works in place: after this call the arrays hold target coordinates and the source values
        // are gone.
        m_Transformation.TransformEx(count, m_X.data(), m_Y.data(), m_Z.data(), m_Success.data());
        // Counts every point handed over, including those that failed. Write adds the bad lines,
        // so Points gives all lines except the copied ones.
        m_nPoints += count;
    }

    // Goes through the records in input order and appends one output line for each. Transformed
    // points are fetched by their index, which is how answers and copied lines end up interleaved
    // as they came in.
    void Write() {
        std::string& out = m_Output.Buffer();
        std::string reason;
        for (const Record& record : m_Records) {
            // The view points into the batch's text, which does not change until Flush clears it
            // after this method.
            const std::string_view text(m_Text.data() + record.textBegin, record.textLength);
            switch (record.kind) {
            case Record::kPassThrough:
                out.append(text);
                break;
            case Record::kBadLine:
                m_Format.AppendBadLine(out, text);
                m_Failures.Report(record.line, m_Format.BadLineMessage(text));
                // A bad line never reached TransformBatch, so it is counted here; otherwise the
                // summary could show more failures than points.
                ++m_nPoints;
                break;
            case Record::kPoint: {
                const std::size_t p = record.point;
                const bool transformed =
                    YPointFormat::IsTransformed(m_Success[p], m_X[p], m_Y[p], m_Z[p]);
                m_Format.AppendPointLine(out, text, transformed, m_X[p], m_Y[p], m_Z[p],
                                         record.hasZ);
                if (!transformed) {
                    // The driver's error is taken at the first failed point and then reused for
                    // the others in the batch, because taking it removes it. The reason is
                    // therefore one for the batch and not one for each point.
                    if (reason.empty())
                        reason = YDriverSession::TakeGdalError();
                    m_Failures.Report(record.line, YPointFormat::NotTransformedMessage(reason));
                }
                break;
            }
            }
            // The stored lines carry no line end, so one is added for every kind of record; this
            // is what keeps the output at one line per line.
            out += '\n';
        }
    }

    // The next members belong to the caller; the batch itself is in the vectors and the text
    // further down.
    CC::YCoordinateTransformation& m_Transformation;
    YPointFormat m_Format;
    YFailureLog& m_Failures;
    YProgressBar& m_Progress;
    YOutput m_Output;
    std::vector<Record> m_Records;
    // The texts of all records of the batch, one after another without separators; a record's
    // begin and length cut out its part.
    std::string m_Text;
    // Three parallel arrays, one entry per point. They grow together in Add and are cleared
    // together in Flush, and m_Success gets the same length in TransformBatch.
    std::vector<double> m_X, m_Y, m_Z;
    std::vector<int> m_Success;
    long long m_nPoints = 0;
};

// The input stream: --input FILE, or standard input.
class YInputFile {
public:
    // An empty path is what a missing --input gives, and like "-" it leaves the pointer null,
    // which Stream reads as standard input.
    explicit YInputFile(const std::string& path) {
        if (path.empty() || path == "-")
            return;
        m_pFile = std::fopen(path.c_str(), "rb");
        if (m_pFile == nullptr)
            throw YToolError::Usage("cannot open the input file " + path + " (" +
                                    std::strerror(errno) + ")");
    }
    // Closes only a file that the constructor opened; standard input is left open.
    ~YInputFile() {
        if (m_pFile != nullptr)
            std::fclose(m_pFile);
    }
    // A copy would hold the same file pointer and close it a second time.
    YInputFile(const YInputFile&) = delete;
    YInputFile& operator=(const YInputFile&) = delete;

    std::FILE* Stream() const { return m_pFile != nullptr ? m_pFile : stdin; }

private:
    std::FILE* m_pFile = nullptr;
};

// Hands every input line to the stream. The threads' pipeline takes runs of whole lines in one
// piece, so that the reading thread does not stand in the way of the transforming ones.
void ReadLines(YLineInput& input, YPointSink& stream, YPointPipeline* pipeline) {
    // Progress is due after as many lines as a full batch has points.
    constexpr auto kProgressLines = static_cast<long long>(YPointBatchLimits::kBatchPoints);
    long long lines = 0;
    for (;;) {
        std::string_view run;
        std::size_t count = 0;
        if (pipeline != nullptr) {
            // Asks how much the pipeline can take before anything is read, so the run that follows
            // fits its limits on lines and bytes.
            const YPointPipeline::Room room = pipeline->RunRoom();
            // A run ends where the progress bar is due, at most.
            const auto toProgress =
                static_cast<std::size_t>(kProgressLines - lines % kProgressLines);
            // Capping the run makes the line count land exactly on a multiple of the period,
            // without which the test for progress below could step over it. With a period of 1000
            // and 2300 lines read, a run takes at most 700. When no run is available, one line is
            // read the plain way.
            if (input.NextRun(std::min(room.lines, toProgress), room.bytes, run, count)) {
                // After a run the input's line number is that of its last line. If that is 15 and
                // the run has 5 lines, the first one is 15 - 5 + 1 = 11.
                const long long first = input.LineNumber() - static_cast<long long>(count) + 1;
                pipeline->AddRun(run, first, count);
                lines += static_cast<long long>(count);
                if (lines % kProgressLines == 0)
                    stream.Progress(input.BytesConsumed());
                continue;
            }
        }
        std::string_view line;
        // This is the loop's only normal exit, for both ways of reading: a missing run does not
        // end the input, a missing line does.
        if (!input.Next(line))
            return;
        stream.Add(line, input.LineNumber());
        // Progress is redrawn once per batch's worth of lines.
        if (++lines % kProgressLines == 0)
            stream.Progress(input.BytesConsumed());
    }
}

// The length of the lines at the front of `run` (whole lines, each ended by "\n") that are
// records of one line each: up to the first line whose quotes stay open at its end.
std::size_t WholeLineRecords(std::string_view run) {
    // Goes from quote to closing quote and stops at the first pair that is not closed on its own
    // line. For the lines a,"b" and c,"d the first pair closes, the quote before d does not, and
    // the result is 6, the length of the first line with its line end. A doubled quote counts as
    // one field closing and another opening, which gives the same result.
    std::size_t quote = 0;
    while ((quote = run.find(YCsvLayout::kQuote, quote)) != std::string_view::npos) {
        const std::size_t closing = run.find(YCsvLayout::kQuote, quote + 1);
        const std::size_t lineEnd = run.find('\n', quote);
        // Every line in the run has its line end, so lineEnd is found for any quote; a closing
        // quote beyond it lies on a later line.
        if (closing == std::string_view::npos || closing > lineEnd) {
            // Goes back to the start of the line with the open quote. When no line end precedes
            // it, that is the first line of the run and nothing can go in one piece.
            const std::size_t lineStart = run.rfind('\n', quote);
            return lineStart == std::string_view::npos ? 0 : lineStart + 1;
        }
        quote = closing + 1;
    }
    return run.size();
}

// Hands every record of a delimited file to the stream, as ReadLines does with lines. Runs of
// whole lines go to the threads' pipeline in one piece up to a quote left open at a line's
// end, which alone makes a record go on over the next line.
void ReadRecords(YLineInput& input, YCsvRecords& records, YPointSink& stream,
                 YPointPipeline* pipeline) {
    constexpr auto kProgressLines = static_cast<long long>(YPointBatchLimits::kBatchPoints);
    long long lines = 0;
    std::string_view record;
    // Take returns false while a record is still open, so several lines may pass before one record
    // reaches the stream. Its number is the row count and not the line number, since a quoted
    // field can span lines.
    auto take = [&](std::string_view line, long long number) {
        if (records.Take(line, number, record))
            stream.Add(record, records.Row());
    };
    for (;;) {
        std::string_view run;
        std::size_t count = 0;
        // While a record is open, the next line continues it and must be read singly; a run would
        // be taken as starting with a new record.
        if (pipeline != nullptr && !records.Open()) {
            const YPointPipeline::Room room = pipeline->RunRoom();
            const auto toProgress =
                static_cast<std::size_t>(kProgressLines - lines % kProgressLines);
            if (input.NextRun(std::min(room.lines, toProgress), room.bytes, run, count)) {
                const long long first = input.LineNumber() - static_cast<long long>(count) + 1;
                // The records of one line go in one piece, the rest line by line.
                const std::size_t whole = WholeLineRecords(run);
                // Each record in the front part is exactly one line, so counting line ends there
                // counts rows.
                const auto wholeLines =
                    static_cast<std::size_t>(std::count(run.begin(), run.begin() + whole, '\n'));
                if (wholeLines > 0) {
                    // The run is numbered from the next row, so it must be handed over before
                    // TakeRows moves the row count on. In the reverse order its failures would be
                    // reported with numbers too high by wholeLines.
                    pipeline->AddRun(run.substr(0, whole), records.Row() + 1, wholeLines);
                    records.TakeRows(wholeLines);
                }
                std::size_t begin = whole;
                // From the line with the open quote on, the lines pass through the record reader
                // one at a time. If the last one leaves a record open, the loop above carries on
                // with single lines until it closes.
                for (std::size_t i = wholeLines; i < count; ++i) {
                    const std::size_t end = run.find('\n', begin);
                    take(run.substr(begin, end - begin), first + static_cast<long long>(i));
                    begin = end + 1;
                }
                lines += static_cast<long long>(count);
                if (lines % kProgressLines == 0)
                    stream.Progress(input.BytesConsumed());
                continue;
            }
        }
        std::string_view line;
        if (!input.Next(line)) {
            // Only the end of the input shows that an open quote will not be closed, so the record
            // reader has to be told of it here.
            records.End();
            return;
        }
        take(line, input.LineNumber());
        if (++lines % kProgressLines == 0)
            stream.Progress(input.BytesConsumed());
    }
}

// --csv and its options; CSV options without it are a usage error.
bool ReadCsvOptions(const YArguments& args, YCsvOptions& options) {
    // Decides whether the input is delimited text and fills the options. Giving --delimiter is
    // enough, --csv need not be added; the column options on their own are refused, because they
    // would otherwise be silently ignored.
    const bool csv = args.Has("csv") || args.Has("delimiter");
    for (const char* option : {"x-col", "y-col", "z-col", "add-columns"})
        if (args.Has(option) && !csv)
            throw YToolError::Usage(std::string("--") + option +
                                    " applies to delimited text; give --csv as well");
    if (!csv)
        return false;
    if (args.Has("latlon"))
        throw YToolError::Usage(
            "--latlon applies to plain text; with --csv the columns say which coordinate "
            "is which (--x-col, --y-col)");
    // Without the option the separator keeps the default it has in YCsvOptions.
    if (args.Has("delimiter"))
        options.delimiter = YCsvOptions::ReadDelimiter(args.Value("delimiter"));
    options.xColumn = args.Value("x-col");
    options.yColumn = args.Value("y-col");
    options.zColumn = args.Value("z-col");
    options.addColumns = args.Has("add-columns");
    return true;
}

// An explicit choice comes first, with --no-progress ahead of --progress. Otherwise the input must
// have at least 1 << 20 = 1048576 bytes and standard error must be a terminal, so a log file does
// not collect redrawn bars.
bool WantsProgress(const YArguments& args, long long totalBytes) {
    if (args.Has("no-progress"))
        return false;
    if (args.Has("progress"))
        return true;
    return totalBytes >= kLargeInputBytes && isatty(STDERR_FILENO) == 1;
}

// Fills in the parts of the format that follow from the options and the kinds of system.
// RunTransform adds writeZ and the CSV columns afterwards.
YPointFormat ReadPointFormat(const YArguments& args, bool sourceGeographic, bool targetGeographic) {
    YPointFormat format;
    const bool latFirst = args.Has("latlon");
    // Each side is swapped on its own, and only if it is geographic. With --latlon from EPSG:4326
    // to EPSG:32633 the input is read latitude first, while the output stays easting, northing.
    format.swapInput = latFirst && sourceGeographic;
    format.swapOutput = latFirst && targetGeographic;
    format.dms = args.Has("dms");
    if (format.dms && !targetGeographic)
        throw YToolError::Usage("--dms applies to a geographic target system only");
    const std::string precision = args.Value("precision");
    // With --dms the precision counts decimals of seconds, so it is read by a different rule from
    // decimals of degrees or of linear units.
    if (format.dms)
        format.decimals =
            YGeodesyInput::ReadGeoFormat(latFirst, true, precision, YPointFormat::kAngularDecimals)
                .decimals;
    else
        format.decimals =
            YGeodesyInput::Decimals(precision, targetGeographic ? YPointFormat::kAngularDecimals
                                                                : YPointFormat::kLinearDecimals);
    return format;
}

// The cores this process may run on.
std::size_t AvailableCores() {
    // The affinity mask respects limits set on the process, such as taskset, which the plain
    // number of cores does not. The call can fail on machines with more processors than the set
    // has room for; then the hardware count is used, and 1 if that is unknown and comes back as 0.
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof(cores), &cores) == 0 && CPU_COUNT(&cores) > 0)
        return static_cast<std::size_t>(CPU_COUNT(&cores));
    const unsigned count = std::thread::hardware_concurrency();
    return count > 0 ? count : 1;
}

// --threads N, by default the available cores (at most kMaxThreads).
std::size_t ReadThreads(const YArguments& args) {
    // The default is capped, so a machine with 96 available cores gets 64 threads. A number the
    // user gives is not capped but refused when it is out of range.
    if (!args.Has("threads"))
        return std::min<std::size_t>(AvailableCores(), kMaxThreads);
    const std::string value = args.Value("threads");
    const int threads = YNumbers::RequireInt(value, "--threads", "give 1 to 64 threads");
    if (threads < 1 || threads > static_cast<int>(kMaxThreads))
        throw YToolError::Usage("--threads " + value + " is out of range; give 1 to 64");
    return static_cast<std::size_t>(threads);
}

// The number after a name says how many values the option takes, and the letter behind inverse is
// its short form, -I.
const std::vector<YOptionSpec> kTransformOptions = {
    {"precision", 1}, {"input", 1}, {"progress", 0}, {"no-progress", 0}, {"inverse", 0, 'I'},
    {"latlon", 0},    {"dms", 0},   {"threads", 1},  {"csv", 0},         {"delimiter", 1},
    {"x-col", 1},     {"y-col", 1}, {"z-col", 1},    {"add-columns", 0}};

// Checks the options, reads both systems, and then takes one of two ways: a point from the command
// line goes through a stream of its own, other input is read line by line or record by record into
// a sink that works on one thread or several.
int RunTransform(const std::vector<std::string>& words) {
    const YArguments args(words, kTransformOptions);
    args.RequireNotBoth("progress", "no-progress");
    const std::string usage = "yrdcc transform SRC DST [X Y [Z]]";
    args.RequirePositionals(2, 5, usage);
    const std::vector<std::string>& positionals = args.Positionals();
    // Two to five words are allowed, but three would be the two systems and a lone X.
    if (positionals.size() == 3)
        throw YToolError::Usage("a point needs at least X and Y; usage: " + usage);
    if (positionals.size() > 2 && args.Has("input"))
        throw YToolError::Usage("give the points either on the command line or with --input");
    const std::size_t threads = ReadThreads(args);
    YCsvOptions csvOptions;
    const bool csv = ReadCsvOptions(args, csvOptions);
    if (csv && positionals.size() > 2)
        throw YToolError::Usage(
            "--csv reads delimited text from standard input or --input; "
            "give no point on the command line");

    // -I transforms the way back, from DST to SRC, as cs2cs does.
    const bool inverse = args.Has("inverse");
    // With -I the two definitions trade places right here, so everything after it, including
    // --latlon and --dms, follows the real direction: for "-I EPSG:4326 EPSG:32633" the source is
    // EPSG:32633.
    const auto source = YDefinitionReader::ReadHorizontal(positionals[inverse ? 1 : 0]);
    const auto target = YDefinitionReader::ReadHorizontal(positionals[inverse ? 0 : 1]);
    YFacadeTransformation transformation(*source, *target);
    const YTargetAxes targetAxes = YTargetAxes::Of(*target);
    YPointFormat format = ReadPointFormat(args, source->IsGeographic(), target->IsGeographic());
    // The third axis of the target, not the presence of a height in the input, decides whether
    // every answer has a third value.
    format.writeZ = targetAxes.HasThird();

    YFailureLog failures("transform");
    if (positionals.size() > 2) {
        // The words are joined into an input line, so the point is parsed and written by the same
        // code as one from a file. "15" and "52" give "15 52 ", and the last blank is cut off
        // below.
        std::string line;
        const bool latFirst = format.swapInput;
        for (std::size_t i = 2; i < positionals.size(); ++i) {
            const char* names[] = {latFirst ? "latitude" : "x", latFirst ? "longitude" : "y", "z"};
            // The value is dropped; the call is there to check the word as a number under its own
            // name. Otherwise a bad third word would pass as text that follows the point.
            YGeodesyInput::Number(positionals[i], names[i - 2]);
            line += positionals[i] + " ";
        }
        YProgressBar noProgress(-1, false);
        YPointStream stream(transformation, format, failures, noProgress);
        stream.Add(line.substr(0, line.size() - 1), 1);
        stream.Finish();
        if (failures.Count() > 0)
            return kExitDataError;
        return kExitSuccess;
    }

    // Declared before the line input that reads from it, so the file is closed after that reader
    // is gone.
    const YInputFile file(args.Value("input"));
    YLineInput input(file.Stream());
    YCsvRecords records(csvOptions.delimiter);
    if (csv) {
        input.SetLongLineHint(
            "a row of delimited text, every field included, is at most that "
            "long");
        // The header must be consumed before the rows, and the columns must be in the format
        // before a sink is made, because the sink takes the format when it is constructed.
        format.csv = ReadCsvHeader(input, records, csvOptions, targetAxes);
        records.NameColumns(format.csv);
        failures.NameLines("row", "their coordinates are left empty");
    }
    YProgressBar progress(input.TotalBytes(), WantsProgress(args, input.TotalBytes()));
    // One thread transforms on the calling thread; more each get a transformation of their own.
    std::unique_ptr<YPointSink> sink;
    // Points into the sink when there are several threads and owns nothing. Null tells the reading
    // functions to hand over single lines.
    YPointPipeline* pipeline = nullptr;
    if (threads == 1) {
        sink = std::make_unique<YPointStream>(transformation, format, failures, progress);
    } else {
        // The systems are captured by reference. They are declared before the sink and so are
        // destroyed after it, which keeps them alive for as long as the pipeline may use this
        // function.
        auto make = [&source, &target]() -> std::unique_ptr<CC::YCoordinateTransformation> {
            return std::make_unique<YFacadeTransformation>(*source, *target);
        };
        auto threaded = std::make_unique<YPointPipeline>(transformation, make, threads, format,
                                                         failures, progress);
        // The pointer is kept before the move, as the sink's type no longer shows the calls that
        // take whole runs.
        pipeline = threaded.get();
        sink = std::move(threaded);
    }
    YPointSink& stream = *sink;
    failures.ShareLineWith(&progress);
    // Answers go out whenever the input pauses: typed points, or a slow pipe.
    input.SetIdleHandler([&stream] { stream.Finish(); });
    progress.Update(0, 0);
    // Only the tool's own errors are caught, and they are thrown on after the pending answers are
    // written and the bar is removed, so that the message appears on a clean line.
    try {
        if (csv)
            ReadRecords(input, records, stream, pipeline);
        else
            ReadLines(input, stream, pipeline);
    } catch (const YToolError&) {
        // Input that cannot be read on: the lines before it are still answered.
        stream.Finish();
        progress.Clear();
        throw;
    }
    // Must come before the points are counted: those in the last batch are not included until they
    // are flushed.
    stream.Finish();
    progress.Finish(stream.Points());
    // The failure log turns its count into the exit status, and the word passed in names what was
    // counted.
    return failures.Finish(stream.Points(), csv ? "rows" : "points");
}

}  // namespace

// The limit of 64 threads, the size of 1 MiB for the progress bar and the default decimals are
// repeated here as text. A change to kMaxThreads, kLargeInputBytes or the defaults in YPointFormat
// has to be made here too.
const YCommand kTransformCommand = {
    "transform", "transform points between two coordinate systems (like cs2cs)",
    "usage: yrdcc transform [-I] [--latlon] [--dms] [--precision N] [--input FILE]\n"
    "                       [--threads N] [--progress | --no-progress] SRC DST [X Y [Z]]\n"
    "       yrdcc transform --csv | --delimiter C [--x-col COL] [--y-col COL] [--z-col COL]\n"
    "                       [--add-columns] [options above] SRC DST\n"
    "\n"
    "Transforms points from the coordinate system SRC to DST (definitions as for\n"
    "'yrdcc info'). X is the easting or longitude and Y the northing or latitude, whatever\n"
    "axis order the EPSG database gives a system; Z is an optional height. When DST has\n"
    "three axes (geocentric, 3D geographic or compound), every answer has all three, and a\n"
    "missing height is taken as 0, as cs2cs does.\n"
    "\n"
    "With a point on the command line, that point is transformed. Otherwise each line of\n"
    "standard input (or FILE) holds \"X Y [Z]\", optionally followed by text that is copied;\n"
    "blank and '#' lines are copied as they are, and the output keeps the input's order,\n"
    "one line per line. Answers are written as soon as no further input is waiting, so\n"
    "typed points and slow pipes are answered line by line. A point that does not transform\n"
    "is written as \"*<TAB>*\" and the tool ends with status 1 after the whole input. Lines\n"
    "end in LF, CRLF or CR and may be up to 1 MiB long.\n"
    "\n"
    "With --csv the input is delimited text (RFC 4180 quoting) whose first line names the\n"
    "columns. The coordinates are read from the columns --x-col, --y-col and --z-col name\n"
    "(a name in any case, or a number counting from 1); by default from the column named\n"
    "lon, long, longitude, x or easting, the one named lat, latitude, y or northing, and a\n"
    "height column named z, height, elevation or altitude if there is one. The answers\n"
    "replace the coordinates in their columns (the heights only when DST has a third axis)\n"
    "and every other column is copied as it is; a third DST value without a column is\n"
    "appended after the last one, named after DST's axis. An empty height is a missing one.\n"
    "A row that cannot be read or transformed keeps its other columns, gets empty\n"
    "coordinates and is counted at the end (status 1); a quote that is never closed ends\n"
    "the run after the rows before it.\n"
    "\n"
    "  -I, --inverse    transform from DST to SRC instead\n"
    "  --latlon         geographic coordinates latitude first, in and out (projected ones\n"
    "                   stay easting, northing)\n"
    "  --dms            write a geographic DST as degrees, minutes and seconds with a\n"
    "                   hemisphere letter (16d22'21.000\"E); --precision counts decimals of\n"
    "                   seconds (default 3)\n"
    "  --precision N    decimals written (default 3, or 8 when DST is geographic)\n"
    "  --input FILE     read the points from FILE ('-' for standard input)\n"
    "  --threads N      transform the input on N threads, 1 to 64 (default: the cores the\n"
    "                   tool may run on); the output is the same with any N\n"
    "  --progress       show a progress bar on standard error; by default it is shown when\n"
    "                   standard error is a terminal and the input is a file of 1 MiB or more\n"
    "  --no-progress    never show it\n"
    "  --csv            read and write delimited text with a header line, comma separated\n"
    "  --delimiter C    as --csv, separated by C (one character, or 'tab')\n"
    "  --x-col COL, --y-col COL, --z-col COL\n"
    "                   the columns of the coordinates, by name or number (from 1)\n"
    "  --add-columns    leave the input columns as they are and append the answers, named\n"
    "                   after DST's axes\n"
    "\n"
    "examples: echo '15 52' | yrdcc transform EPSG:4326 EPSG:32633\n"
    "          yrdcc transform --csv --input places.csv EPSG:4326 EPSG:32633\n",
    RunTransform, &kTransformOptions};

}  // namespace yrdcc
