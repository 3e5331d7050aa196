#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "tools/yrdcc/commands/YOutput.h"
#include "tools/yrdcc/commands/YPointFormat.h"

namespace CC {
class YCoordinateTransformation;
}

namespace yrdcc {

class YFailureLog;
class YProgressBar;

// Where transform's input lines go, in input order: they are answered on standard output,
// their failures in the failure log, and the progress bar follows them.
class YPointSink {
public:
    virtual ~YPointSink() = default;
    // One input line (without its line end) and its 1-based number.
    virtual void Add(std::string_view line, long long number) = 0;
    // Redraws the progress bar for the lines added so far.
    virtual void Progress(long long bytesConsumed) = 0;
    // Answers every line added so far, out of the process (the input pauses or ends).
    virtual void Finish() = 0;
    // Points answered so far (lines that are no point included).
    virtual long long Points() const = 0;
};

// A run of whole input lines that one thread parses, transforms and formats.
struct YPointChunk {
    enum class Kind : std::uint8_t { kPassThrough, kPoint, kBadLine };
    struct Line {
        std::uint32_t outputEnd;  // end of the line's answer in `output`
        std::uint32_t tailBegin;  // the copied text, in `text`
        std::uint32_t batchText;  // bytes the line adds to a batch's copied text
        std::uint32_t point;      // index into the coordinate arrays
        Kind kind;
        bool hasZ;
        bool failed;        // the answer is the failure marker
        bool driverFailed;  // the driver's flag said so
    };

    // Set by the reader.
    std::string text;  // the lines, one after the other, each ended by "\n"
    std::size_t lineCount = 0;
    long long firstLine = 0;
    std::vector<std::pair<std::size_t, long long>> progress;  // (line index, bytes consumed)
    bool finish = false;  // the input paused or ended after the last line

    // Set by the thread that transforms it.
    std::vector<Line> lines;
    std::string output;
    std::vector<double> x, y, z;  // the points as read
    std::vector<double> tx, ty, tz;
    std::vector<int> success;
    std::string error;           // GDAL's last message while the chunk was transformed
    bool onFirst = false;        // transformed by the first transformation, as one batch
    std::exception_ptr failure;  // what stopped the thread, rethrown in input order
    bool done = false;

    void Clear();
    // Parses, transforms and formats every line.
    void Process(CC::YCoordinateTransformation& transformation, const YPointFormat& format);
};

// Threads that each own one transformation and process chunks in the order they are handed
// in. A transformation is created (by `make`, on the calling thread) only when a chunk finds
// every thread busy, so a small input starts none.
class YPointWorkers {
public:
    using Maker = std::function<std::unique_ptr<CC::YCoordinateTransformation>()>;

    YPointWorkers(std::size_t threads, Maker make, const YPointFormat& format);
    // Waits for the chunks being processed, releases the transformations on this thread
    // (which created them) and ends the threads.
    ~YPointWorkers();
    YPointWorkers(const YPointWorkers&) = delete;
    YPointWorkers& operator=(const YPointWorkers&) = delete;

    void Submit(YPointChunk& chunk);
    bool IsDone(const YPointChunk& chunk);
    void Wait(const YPointChunk& chunk);

private:
    void Grow(YPointChunk& chunk);
    void Run(CC::YCoordinateTransformation* transformation);

    const std::size_t m_nMaxThreads;
    Maker m_Make;
    YPointFormat m_Format;
    std::mutex m_Mutex;
    std::condition_variable m_Work;
    std::condition_variable m_Done;
    std::deque<YPointChunk*> m_Queue;
    std::size_t m_nIdle = 0;
    std::size_t m_nBusy = 0;
    bool m_bStop = false;
    std::vector<std::unique_ptr<CC::YCoordinateTransformation>> m_Transformations;
    std::vector<std::thread> m_Threads;
};

// Transforms on a pool of threads and answers exactly as the single-threaded stream does:
// the same output, the same failure log with the same reasons and line numbers, the same
// progress bar. The reader cuts the input into chunks; threads transform them; the calling
// thread writes them in input order, replaying the single-threaded stream's batches to know
// where its output went out, which points each message counts and which reason GDAL gave.
//
// GDAL's reason for a failed point depends on the batch it was transformed in and on how many
// failures its transformation object reported before (it stops after a few). While failures
// are still listed, a batch that failed on a thread is therefore transformed once more on the
// first transformation, whose history is then that of the single-threaded stream, for its
// reason; after that nothing more is listed and nothing is repeated.
class YPointPipeline : public YPointSink {
public:
    // At most `threads` threads; `first` is the transformation of the single-threaded stream.
    YPointPipeline(CC::YCoordinateTransformation& first, YPointWorkers::Maker make,
                   std::size_t threads, const YPointFormat& format, YFailureLog& failures,
                   YProgressBar& progress);

    void Add(std::string_view line, long long number) override;
    // Lines that AddRun takes into the chunk being filled, which they must not exceed.
    struct Room {
        std::size_t lines;
        std::size_t bytes;
    };
    Room RunRoom() const;
    // `count` whole lines, each ended by "\n" (YLineInput::NextRun), the first numbered
    // `number`: as many calls of Add, with a single copy.
    void AddRun(std::string_view run, long long number, std::size_t count);
    void Progress(long long bytesConsumed) override;
    void Finish() override;
    long long Points() const override { return m_nPoints; }

private:
    struct Failure {
        long long line;
        bool notAPoint;
        std::string message;  // for a line that is no point, while the log lists them
    };

    YPointChunk& Filling(long long number);
    void Dispatch();
    void WriteReady(bool wait, std::size_t keep);
    void Write(YPointChunk& chunk);
    void FlushBatch();

    CC::YCoordinateTransformation& m_First;
    YPointFormat m_Format;
    YFailureLog& m_Failures;
    YProgressBar& m_Progress;
    std::size_t m_nMaxInFlight;

    std::vector<std::unique_ptr<YPointChunk>> m_Chunks;  // every chunk, owned here
    std::vector<YPointChunk*> m_Free;
    std::deque<YPointChunk*> m_InFlight;  // handed to the threads, in input order
    YPointChunk* m_pFilling = nullptr;

    // The single-threaded stream's batch being replayed.
    std::size_t m_nBatchPoints = 0;
    std::size_t m_nBatchRecords = 0;
    std::size_t m_nBatchText = 0;
    bool m_bListing = true;    // failures of this batch may still be listed
    bool m_bRepeat = false;    // transform it again on the first transformation
    std::string m_BatchError;  // GDAL's message for it, when known without repeating
    std::vector<double> m_X, m_Y, m_Z;
    std::vector<int> m_Success;
    std::vector<Failure> m_BatchFailures;
    std::string m_PendingError;  // GDAL's last message not yet given as a reason
    long long m_nPoints = 0;
    YOutput m_Output;

    YPointWorkers m_Workers;  // last: its threads end before the chunks go
};

}  // namespace yrdcc
