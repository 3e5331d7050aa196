#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <deque>
#include <mutex>
#include <string>

namespace CCPlugIns {

// The identity of a file's content as far as stat tells it: device, inode, size, modification
// and change times. File times are coarser than the clock, so a file rewritten twice within
// one tick keeps its times; a stamp taken within kSettleSeconds of the file's last change is
// therefore not settled, and a cache built on it must not be trusted beyond the next use.
class FileStamp {
public:
    static constexpr time_t kSettleSeconds = 2;

    // The stamp of the file at path now; a missing file has a stamp of its own.
    static FileStamp Of(const char* path);

    bool SameAs(const FileStamp& other) const;
    // True when a later change will show in the stamp; a missing file is settled.
    bool Settled() const { return !m_bExists || m_bSettled; }

private:
    bool m_bExists = false;
    bool m_bSettled = true;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    off_t m_size = 0;
    timespec m_modified = {};
    timespec m_changed = {};
};

// Tells cheaply whether a file may have changed since a moment, so that caches built from the
// resource tables can be checked on every use. Changes are learnt from the kernel's file
// notifications (inotify) on the file and on its folder (which reports the file being
// replaced, renamed or removed). Where notifications are not available (no inotify, a symbolic
// link, a missing folder) the file's stamp is compared instead, on every check.
//
// Reading the notifications costs a system call, so Poll takes them in at most once per
// kPollInterval, timed on a coarse monotonic clock: an edit by another process, or by hand, is
// seen by every check that starts kSeenWithin or more after it. The kernel does not report
// every change (a file on a network share edited from another machine), so Poll also compares
// each watched file's stamp, once per kStampInterval. A lock taken or released by
// this process (YFileLock, which every writer of the resource folder takes) makes the next Poll
// read them at once, so what this process saves is seen by the next call, and a writer that
// reads under its lock sees what other processes saved before.
//
// One watch serves the whole process. Taking in notifications and starting watches are
// serialised by a mutex; ChangedSince takes no lock.
class FileChangeWatch {
    struct Entry;

public:
    static constexpr std::chrono::milliseconds kPollInterval{10};
    // The clock in use ticks at least once per kPollInterval.
    static constexpr std::chrono::milliseconds kSeenWithin = 2 * kPollInterval;
    static constexpr std::chrono::milliseconds kStampInterval{1000};

    // A moment in the life of one file, taken before the file is read.
    class Mark {
    private:
        friend class FileChangeWatch;
        const Entry* m_pEntry = nullptr;
        std::uint64_t m_nChanges = 0;
        bool m_bNotified = false;
        FileStamp m_stamp;
    };

    static FileChangeWatch& ForProcess() {
        static FileChangeWatch watch;
        return watch;
    }

    FileChangeWatch();
    ~FileChangeWatch();
    FileChangeWatch(const FileChangeWatch&) = delete;
    FileChangeWatch& operator=(const FileChangeWatch&) = delete;

    // Starts watching path if it is not watched yet, and marks the file as it is now (after
    // taking in every pending notification).
    Mark MarkNow(const std::string& path);
    // Takes in the notifications that arrived since the last call, unless that call was less
    // than kPollInterval ago and no file lock of this process was taken or released since.
    void Poll();
    // True when the file may differ from what it was at `mark` (as of the last Poll).
    bool ChangedSince(const Mark& mark) const;

private:
    struct Entry {
        std::string path;
        std::string name;  // the file name within its folder
        FileStamp stamp;   // as of the last mark or stamp comparison
        int fileWatch = -1;
        int folderWatch = -1;
        // True while notifications tell every change: the folder is watched, and so is the
        // file (or it is missing, and its creation would show in the folder).
        std::atomic<bool> notified{false};
        std::atomic<std::uint64_t> changes{0};
    };

    Entry& EntryFor(const std::string& path);
    void StartWatching(Entry& entry);
    // Forgets the entry's file watch, and ends it unless another entry shares it.
    void DropFileWatch(Entry& entry);
    void TakeIn(int watch, std::uint32_t mask, const char* name);
    void PollLocked();
    // Counts a change for every notified entry whose file's stamp differs from its last one.
    void CompareStampsLocked();
    std::int64_t NowNs() const;

    std::mutex m_mutex;
    int m_nNotifications = -1;  // the inotify descriptor, or -1 without one
    clockid_t m_clock = CLOCK_MONOTONIC;
    // When the notifications were last taken in, and the lock transitions counted then.
    std::atomic<std::int64_t> m_nPolledAtNs{0};
    std::atomic<std::uint64_t> m_nPolledTransitions{0};
    std::int64_t m_nStampsComparedAtNs = 0;  // under the mutex
    // Entries keep their place as others are added: marks point to them.
    std::deque<Entry> m_entries;
};

}  // namespace CCPlugIns
