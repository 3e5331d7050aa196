/*
 * Cuts input lines into chunks, has threads parse, transform and format them, and writes the
 * answers in input order. Add and AddRun fill a chunk, Dispatch queues it for the workers, Process
 * turns its text into answers, and Write replays the batches from the recorded line facts until
 * FlushBatch settles each one. The work queue, the idle and busy counts and the done flags are
 * shared under the workers' mutex; a chunk's results belong to its worker until done is set, then
 * to the calling thread. Finish must follow the last line added, or a partly filled chunk stays
 * unanswered.
 */
#include "tools/yrdcc/commands/YPointPipeline.h"

#include <algorithm>

#include "facade/CCCoordinateTransformation.h"
#include "tools/yrdcc/commands/YDriverSession.h"
#include "tools/yrdcc/commands/YFailureLog.h"
#include "tools/yrdcc/commands/YLineInput.h"
#include "tools/yrdcc/commands/YProgressBar.h"

namespace yrdcc {

namespace {

using Limits = YPointBatchLimits;

// A chunk ends after this many lines or bytes of text. Either bound keeps a chunk inside one
// batch of the single-threaded stream or at its end, never across two of its limits.
constexpr std::size_t kChunkLines = Limits::kBatchPoints;
constexpr std::size_t kChunkTextBytes = 256 << 10;
static_assert(kChunkLines <= Limits::kBatchPoints && kChunkLines < Limits::kBatchRecords);
// The line that reaches the byte bound is still taken whole, so a chunk may exceed it by one
// longest line and its line end. Even then its text stays below a batch's text limit, so one chunk
// cannot fill two batches.
static_assert(kChunkTextBytes + YLineInput::kMaxLineBytes + 1 < Limits::kBatchTextBytes);

// Chunks handed out and not yet written: per thread, enough waiting that a thread the system
// holds back for a moment does not stop the others; with many threads, two each.
constexpr std::size_t kChunksPerThread = 4;
constexpr std::size_t kChunksPerThreadAtLeast = 2;
constexpr std::size_t kChunksInFlight = 32;

// One thread gets max(2, min(4, 32)) = 4 chunks, 8 threads get 32, and 24 threads get max(48, 32)
// = 48: past 16 threads the two-each minimum takes over from the cap.
std::size_t MaxInFlight(std::size_t threads) {
    return std::max(kChunksPerThreadAtLeast * threads,
                    std::min(kChunksPerThread * threads, kChunksInFlight));
}

}  // namespace

// Chunks are reused, so whatever the next use appends to or tests must be reset here. tx, ty, tz
// and success are left alone because Process overwrites them, and firstLine because Filling sets
// it next.
void YPointChunk::Clear() {
    text.clear();
    lineCount = 0;
    progress.clear();
    finish = false;
    lines.clear();
    output.clear();
    x.clear();
    y.clear();
    z.clear();
    error.clear();
    onFirst = false;
    failure = nullptr;
    done = false;
}

void YPointChunk::Process(CC::YCoordinateTransformation& transformation,
                          const YPointFormat& format) {
    lines.resize(lineCount);
    std::size_t begin = 0;
    for (std::size_t i = 0; i < lineCount; ++i) {
        // Needs a "\n" behind each of the lineCount lines, which Add appends and a run already
        // carries; lineCount must match their number exactly.
        const auto length = static_cast<std::uint32_t>(text.find('\n', begin) - begin);
        const std::string_view line(text.data() + begin, length);
        Line& info = lines[i];
        // A line starts out as a bad line whose copied text is the whole line, so the branch for a
        // bad line needs no code and a pass-through line changes only its kind.
        info = Line{
            0, static_cast<std::uint32_t>(begin), length, 0, Kind::kBadLine, false, false, false};
        double px = 0.0, py = 0.0, pz = 0.0;
        std::size_t rest = 0;
        if (format.IsPassThrough(line)) {
            info.kind = Kind::kPassThrough;
        } else if (format.ParsePoint(line, px, py, pz, info.hasZ, rest)) {
            info.kind = Kind::kPoint;
            // Only the text behind the numbers counts as copied: a 7-byte line at offset 100 with
            // rest 5 gives tailBegin 105 and batchText 2.
            info.tailBegin = static_cast<std::uint32_t>(begin + rest);
            info.batchText = static_cast<std::uint32_t>(line.size() - rest);
            info.point = static_cast<std::uint32_t>(x.size());
            x.push_back(px);
            y.push_back(py);
            z.push_back(pz);
        }
        begin += length + 1;
    }

    // The driver overwrites the arrays it is given. The points as read stay in x, y and z because
    // FlushBatch may have to transform them again.
    tx = x;
    ty = y;
    tz = z;
    success.assign(x.size(), 0);
    // Takes and drops any earlier message, so that the one taken after the call belongs to this
    // chunk.
    YDriverSession::TakeGdalError();
    if (!x.empty())
        transformation.TransformEx(static_cast<int>(x.size()), tx.data(), ty.data(), tz.data(),
                                   success.data());
    error = YDriverSession::TakeGdalError();

    for (Line& info : lines) {
        switch (info.kind) {
        case Kind::kPassThrough:
            output.append(text, info.tailBegin, info.batchText);
            break;
        case Kind::kBadLine:
            format.AppendBadLine(output,
                                 std::string_view(text).substr(info.tailBegin, info.batchText));
            info.failed = true;
            break;
        case Kind::kPoint: {
            const std::size_t p = info.point;
            const bool transformed = YPointFormat::IsTransformed(success[p], tx[p], ty[p], tz[p]);
            format.AppendPointLine(output,
                                   std::string_view(text).substr(info.tailBegin, info.batchText),
                                   transformed, tx[p], ty[p], tz[p], info.hasZ);
            info.failed = !transformed;
            // Kept apart from failed: a point the driver accepted but gave non-finite coordinates
            // is answered as a failure, yet does not by itself make the batch repeat.
            info.driverFailed = success[p] == 0;
            break;
        }
        }
        output += '\n';
        // Taken after the line end, so Write can cut the output here and hand over whole lines
        // only.
        info.outputEnd = static_cast<std::uint32_t>(output.size());
    }
}

YPointWorkers::YPointWorkers(std::size_t threads, Maker make, const YPointFormat& format)
    : m_nMaxThreads(threads), m_Make(std::move(make)), m_Format(format) {}

YPointWorkers::~YPointWorkers() {
    std::unique_lock<std::mutex> lock(m_Mutex);
    // Chunks no thread has begun are dropped. With the queue empty no thread can become busy
    // again, so the wait below ends for good.
    m_Queue.clear();
    m_Done.wait(lock, [this] { return m_nBusy == 0; });
    // The threads wait for work meanwhile: a transformation is released while the thread that
    // used it (and its per-thread state in GDAL and PROJ) is still there.
    m_Transformations.clear();
    m_bStop = true;
    lock.unlock();
    m_Work.notify_all();
    for (std::thread& thread : m_Threads)
        thread.join();
}

void YPointWorkers::Submit(YPointChunk& chunk) {
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Queue.push_back(&chunk);
    // Compares idle threads with everything queued, not just this chunk: a notified thread still
    // counts as idle until it wakes, but so does the chunk it will take. With 2 idle and 3 queued,
    // one more thread is started.
    const bool grow = m_nIdle < m_Queue.size() && m_Threads.size() < m_nMaxThreads;
    // Grow locks the same mutex, which is not recursive, and the running threads can go on while a
    // transformation is made.
    lock.unlock();
    if (grow)
        Grow(chunk);
    m_Work.notify_one();
}

void YPointWorkers::Grow(YPointChunk& chunk) {
    try {
        // Transformations are made on this thread, one at a time, as the driver requires.
        std::unique_ptr<CC::YCoordinateTransformation> transformation = m_Make();
        CC::YCoordinateTransformation* own = transformation.get();
        const std::lock_guard<std::mutex> lock(m_Mutex);
        // Stored before the thread starts, so the object outlives its user. Moving the unique_ptr
        // leaves the object where it is, so own stays valid even when the vector grows.
        m_Transformations.push_back(std::move(transformation));
        m_Threads.emplace_back(&YPointWorkers::Run, this, own);
    } catch (...) {
        // Without a thread of its own the chunk fails in its place; with some, they do the work.
        const std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Threads.empty()) {
            // With no thread at all the queue holds just this chunk, since each earlier one would
            // have failed here too. Nobody is waiting yet, so m_Done needs no notification.
            m_Queue.clear();
            chunk.failure = std::current_exception();
            chunk.done = true;
        }
    }
}

bool YPointWorkers::IsDone(const YPointChunk& chunk) {
    // Besides guarding the flag, the lock makes everything the worker wrote to the chunk visible
    // to the caller that sees done.
    const std::lock_guard<std::mutex> lock(m_Mutex);
    return chunk.done;
}

void YPointWorkers::Wait(const YPointChunk& chunk) {
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Done.wait(lock, [&chunk] { return chunk.done; });
}

void YPointWorkers::Run(CC::YCoordinateTransformation* transformation) {
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;) {
        ++m_nIdle;
        m_Work.wait(lock, [this] { return m_bStop || !m_Queue.empty(); });
        --m_nIdle;
        if (m_bStop)
            return;
        YPointChunk* chunk = m_Queue.front();
        m_Queue.pop_front();
        ++m_nBusy;
        lock.unlock();
        // An exception leaving a thread's function would end the process, so it is stored in the
        // chunk for Write to rethrow.
        try {
            chunk->Process(*transformation, m_Format);
        } catch (...) {
            chunk->failure = std::current_exception();
        }
        lock.lock();
        // From here the calling thread may write and reuse the chunk, so the worker does not touch
        // it again. Both Wait and the destructor wait on m_Done, hence notify_all.
        chunk->done = true;
        --m_nBusy;
        m_Done.notify_all();
    }
}

YPointPipeline::YPointPipeline(CC::YCoordinateTransformation& first, YPointWorkers::Maker make,
                               std::size_t threads, const YPointFormat& format,
                               YFailureLog& failures, YProgressBar& progress)
    : m_First(first),
      m_Format(format),
      m_Failures(failures),
      m_Progress(progress),
      m_nMaxInFlight(MaxInFlight(threads)),
      m_Workers(threads, std::move(make), format) {
    // What GDAL said before the first batch counts as it does in the single-threaded stream.
    m_PendingError = YDriverSession::TakeGdalError();
}

// The number matters only when a new chunk starts. Write numbers the others by counting on from
// firstLine, so lines must arrive with consecutive numbers. The chunks are held by pointer, so
// growing m_Chunks does not move those in use.
YPointChunk& YPointPipeline::Filling(long long number) {
    if (m_pFilling == nullptr) {
        if (m_Free.empty()) {
            m_Chunks.push_back(std::make_unique<YPointChunk>());
            m_Free.push_back(m_Chunks.back().get());
        }
        m_pFilling = m_Free.back();
        m_Free.pop_back();
        m_pFilling->Clear();
        m_pFilling->firstLine = number;
    }
    return *m_pFilling;
}

void YPointPipeline::Add(std::string_view line, long long number) {
    YPointChunk& chunk = Filling(number);
    chunk.text.append(line);
    chunk.text += '\n';
    ++chunk.lineCount;
    if (chunk.lineCount >= kChunkLines || chunk.text.size() >= kChunkTextBytes)
        Dispatch();
}

YPointPipeline::Room YPointPipeline::RunRoom() const {
    // With 8000 lines and 200000 bytes in the chunk, 192 lines and 62144 bytes are left.
    if (m_pFilling == nullptr)
        return {kChunkLines, kChunkTextBytes};
    // A chunk is handed out as soon as it reaches either bound, so both have room here.
    return {kChunkLines - m_pFilling->lineCount, kChunkTextBytes - m_pFilling->text.size()};
}

void YPointPipeline::AddRun(std::string_view run, long long number, std::size_t count) {
    YPointChunk& chunk = Filling(number);
    chunk.text.append(run);
    chunk.lineCount += count;
    if (chunk.lineCount >= kChunkLines || chunk.text.size() >= kChunkTextBytes)
        Dispatch();
}

void YPointPipeline::Progress(long long bytesConsumed) {
    if (m_pFilling != nullptr && m_pFilling->lineCount > 0) {
        // Tied to the last line added, so that the bar moves only once that line's answer has been
        // written.
        m_pFilling->progress.emplace_back(m_pFilling->lineCount - 1, bytesConsumed);
        return;
    }
    // The line it follows ended the last chunk handed out; it is written after that one.
    if (!m_InFlight.empty()) {
        // A thread may be processing this chunk right now; that is no conflict, because Process
        // leaves progress alone and only reads lineCount.
        YPointChunk& last = *m_InFlight.back();
        last.progress.emplace_back(last.lineCount - 1, bytesConsumed);
        return;
    }
    m_Progress.Update(bytesConsumed, m_nPoints);
}

void YPointPipeline::Dispatch() {
    YPointChunk* chunk = m_pFilling;
    m_pFilling = nullptr;
    m_InFlight.push_back(chunk);
    m_Workers.Submit(*chunk);
    // First writes whatever is ready without waiting, then waits only if the limit is reached.
    // With a limit of 4, it returns with at most 3 in flight, leaving a place for the next chunk.
    WriteReady(false, 0);
    WriteReady(true, m_nMaxInFlight - 1);
}

// Writes the chunks that are done, in input order: all of them that are ready, or (when
// waiting) until no more than `keep` are in flight.
void YPointPipeline::WriteReady(bool wait, std::size_t keep) {
    while (!m_InFlight.empty()) {
        YPointChunk& chunk = *m_InFlight.front();
        if (wait) {
            if (m_InFlight.size() <= keep)
                return;
            m_Workers.Wait(chunk);
        } else if (!m_Workers.IsDone(chunk)) {
            // Later chunks may be done already, but writing them now would break the input order.
            return;
        }
        m_InFlight.pop_front();
        Write(chunk);
        m_Free.push_back(&chunk);
    }
}

void YPointPipeline::Finish() {
    // Everything earlier must be written first: only then does m_nBatchRecords tell whether the
    // last chunk starts a batch or continues one.
    WriteReady(true, 0);
    // Without a chunk being filled this yields an empty one, whose number is never used; it still
    // carries finish, which flushes the batch and the output.
    YPointChunk& chunk = Filling(0);
    m_pFilling = nullptr;
    chunk.finish = true;
    if (m_nBatchRecords == 0) {
        // The chunk is a whole batch of the single-threaded stream: it is transformed as that
        // stream would, on its transformation, and needs no repeat.
        chunk.onFirst = true;
        chunk.Process(m_First, m_Format);
    } else {
        m_InFlight.push_back(&chunk);
        m_Workers.Submit(chunk);
        m_Workers.Wait(chunk);
        m_InFlight.pop_front();
    }
    Write(chunk);
    m_Free.push_back(&chunk);
}

void YPointPipeline::Write(YPointChunk& chunk) {
    if (chunk.failure)
        std::rethrow_exception(chunk.failure);
    if (chunk.onFirst)
        m_BatchError = chunk.error;
    // A message from a worker's transformation cannot serve as the reason, but it shows that the
    // driver had something to say about these points.
    const bool saidSomething = !chunk.onFirst && !chunk.error.empty();
    // The chunk's answers and points join the batch in runs, up to each end of a batch.
    std::size_t outputBegin = 0, pointBegin = 0, points = 0;
    bool taken = false;  // the chunk's answers and points were handed over whole
    // Moves the answers and points from the last cut up to outputEnd into the current batch.
    auto join = [&](std::size_t outputEnd) {
        if (taken)
            return;
        std::string& buffer = m_Output.Buffer();
        // A whole chunk that starts a batch, as most do, is handed over without a copy.
        const bool whole = outputBegin == 0 && outputEnd == chunk.output.size() && buffer.empty() &&
                           (!m_bListing || m_X.empty());
        if (whole) {
            buffer.swap(chunk.output);
            if (m_bListing) {
                m_X.swap(chunk.x);
                m_Y.swap(chunk.y);
                m_Z.swap(chunk.z);
            }
            taken = true;
            return;
        }
        buffer.append(chunk.output, outputBegin, outputEnd - outputBegin);
        if (m_bListing) {
            m_X.insert(m_X.end(), chunk.x.begin() + pointBegin, chunk.x.begin() + points);
            m_Y.insert(m_Y.end(), chunk.y.begin() + pointBegin, chunk.y.begin() + points);
            m_Z.insert(m_Z.end(), chunk.z.begin() + pointBegin, chunk.z.begin() + points);
        }
        outputBegin = outputEnd;
        pointBegin = points;
    };
    auto nextProgress = chunk.progress.begin();
    // A chunk may end one batch and begin the next: with 8000 points already in the batch, a chunk
    // of 8192 points fills it at i = 191, and the other 8000 points start the next one.
    for (std::size_t i = 0; i < chunk.lines.size(); ++i) {
        const YPointChunk::Line& line = chunk.lines[i];
        ++m_nBatchRecords;
        m_nBatchText += line.batchText;
        const long long number = chunk.firstLine + static_cast<long long>(i);
        if (line.kind == YPointChunk::Kind::kPoint) {
            ++m_nBatchPoints;
            ++points;
            if (line.failed)
                m_BatchFailures.push_back({number, false, std::string()});
            if (line.driverFailed && !chunk.onFirst)
                m_bRepeat = m_bRepeat || m_bListing;
        } else if (line.kind == YPointChunk::Kind::kBadLine) {
            // The message is built now, while the chunk still holds the text, and only if the
            // failures logged and those waiting in this batch leave room for it.
            const bool listed =
                m_Failures.Count() + static_cast<long long>(m_BatchFailures.size()) <
                YFailureLog::kReportedLines;
            const std::string_view text(chunk.text.data() + line.tailBegin, line.batchText);
            m_BatchFailures.push_back(
                {number, true, listed ? m_Format.BadLineMessage(text) : std::string()});
        }
        // Set again on each line because FlushBatch resets it: if the chunk spans two batches,
        // both are repeated.
        if (saidSomething)
            m_bRepeat = m_bRepeat || m_bListing;
        if (Limits::IsFull(m_nBatchPoints, m_nBatchRecords, m_nBatchText)) {
            join(line.outputEnd);
            FlushBatch();
        }
        for (; nextProgress != chunk.progress.end() && nextProgress->first == i; ++nextProgress)
            m_Progress.Update(nextProgress->second, m_nPoints);
    }
    join(chunk.output.size());
    if (chunk.finish) {
        FlushBatch();
        m_Output.Flush();
    }
}

void YPointPipeline::FlushBatch() {
    std::string error = m_BatchError;
    if (m_bRepeat && !m_X.empty()) {
        m_Success.assign(m_X.size(), 0);
        YDriverSession::TakeGdalError();
        // Only the message is wanted. The transformed coordinates are discarded, as the answers
        // were already formatted from the threads' results.
        m_First.TransformEx(static_cast<int>(m_X.size()), m_X.data(), m_Y.data(), m_Z.data(),
                            m_Success.data());
        error = YDriverSession::TakeGdalError();
    }
    // A batch without a message keeps the older one, which can then become the reason for a later
    // failure.
    if (!error.empty())
        m_PendingError = error;
    m_nPoints += static_cast<long long>(m_nBatchPoints);

    bool reasonTaken = false;
    std::string reason;
    for (const Failure& failure : m_BatchFailures) {
        if (failure.notAPoint) {
            m_Failures.Report(failure.line, failure.message);
            ++m_nPoints;
            continue;
        }
        if (!reasonTaken) {
            // The first failed point of the batch uses up the pending message and the batch's
            // other failed points share it. If none failed, it stays for a later batch.
            reason.swap(m_PendingError);
            m_PendingError.clear();
            reasonTaken = true;
        }
        m_Failures.Report(failure.line, YPointFormat::NotTransformedMessage(reason));
    }
    m_Output.Written();

    m_nBatchPoints = m_nBatchRecords = m_nBatchText = 0;
    // Decided only between batches, so a batch collects either all of its points or none, and a
    // repeat always has the whole batch.
    m_bListing = m_Failures.Count() < YFailureLog::kReportedLines;
    m_bRepeat = false;
    m_BatchError.clear();
    m_X.clear();
    m_Y.clear();
    m_Z.clear();
    m_BatchFailures.clear();
}

}  // namespace yrdcc
