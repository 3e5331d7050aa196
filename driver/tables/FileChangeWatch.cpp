#include "driver/tables/FileChangeWatch.h"

#include "runtime/YFileLock.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace CCPlugIns {

namespace {

// What makes a watched file's content differ: writes, truncation, attribute changes (touch),
// and the file itself going away or moving.
constexpr std::uint32_t kFileEvents =
    IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF;
// What makes a folder's name refer to another file: creation, removal and renames.
constexpr std::uint32_t kFolderEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                        IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// Notifications that end a watch.
constexpr std::uint32_t kWatchGone = IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF;
// Notifications after which the folder's name refers to another file, or none.
constexpr std::uint32_t kNameRebound = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;

constexpr size_t kReadBufferSize = 4096;

bool Later(const timespec& a, const timespec& b) {
    return a.tv_sec > b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec > b.tv_nsec);
}

bool Equal(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsSymbolicLink(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

}  // namespace

// --- FileStamp ------------------------------------------------------------------------------

FileStamp FileStamp::Of(const char* path) {
    FileStamp stamp;
    struct stat info;
    if (path == nullptr || stat(path, &info) != 0)
        return stamp;
    stamp.m_bExists = true;
    stamp.m_device = info.st_dev;
    stamp.m_inode = info.st_ino;
    stamp.m_size = info.st_size;
    stamp.m_modified = info.st_mtim;
    stamp.m_changed = info.st_ctim;
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    const timespec& last = Later(info.st_mtim, info.st_ctim) ? info.st_mtim : info.st_ctim;
    stamp.m_bSettled = now.tv_sec - last.tv_sec >= kSettleSeconds;
    return stamp;
}

bool FileStamp::SameAs(const FileStamp& other) const {
    if (m_bExists != other.m_bExists)
        return false;
    return !m_bExists ||
           (m_device == other.m_device && m_inode == other.m_inode && m_size == other.m_size &&
            Equal(m_modified, other.m_modified) && Equal(m_changed, other.m_changed));
}

// --- FileChangeWatch ------------------------------------------------------------------------

FileChangeWatch::FileChangeWatch() : m_nNotifications(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    // The coarse clock costs a few nanoseconds where the precise one costs tens; it serves
    // where it ticks at least once per interval.
    timespec resolution;
    if (clock_getres(CLOCK_MONOTONIC_COARSE, &resolution) == 0 &&
        std::chrono::seconds(resolution.tv_sec) + std::chrono::nanoseconds(resolution.tv_nsec) <=
            kPollInterval)
        m_clock = CLOCK_MONOTONIC_COARSE;
    // The first Poll reads the notifications whatever the clock shows.
    m_nPolledTransitions = YFileLock::Transitions() - 1;
}

FileChangeWatch::~FileChangeWatch() {
    if (m_nNotifications >= 0)
        close(m_nNotifications);
}

std::int64_t FileChangeWatch::NowNs() const {
    timespec now;
    clock_gettime(m_clock, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

FileChangeWatch::Mark FileChangeWatch::MarkNow(const std::string& path) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    PollLocked();
    Entry& entry = EntryFor(path);
    StartWatching(entry);

    Mark mark;
    mark.m_pEntry = &entry;
    mark.m_nChanges = entry.changes.load(std::memory_order_relaxed);
    mark.m_bNotified = entry.notified.load(std::memory_order_relaxed);
    mark.m_stamp = FileStamp::Of(path.c_str());
    entry.stamp = mark.m_stamp;
    return mark;
}

void FileChangeWatch::Poll() {
    if (m_nNotifications < 0)
        return;
    // The transitions are read first: a lock released while this call polls moves them again,
    // and the next call polls once more.
    const std::uint64_t transitions = YFileLock::Transitions();
    const std::int64_t now = NowNs();
    constexpr std::int64_t kIntervalNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(kPollInterval).count();
    if (transitions == m_nPolledTransitions.load(std::memory_order_acquire) &&
        now - m_nPolledAtNs.load(std::memory_order_relaxed) < kIntervalNs)
        return;
    const std::lock_guard<std::mutex> lock(m_mutex);
    PollLocked();
    constexpr std::int64_t kStampIntervalNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(kStampInterval).count();
    if (now - m_nStampsComparedAtNs >= kStampIntervalNs) {
        CompareStampsLocked();
        m_nStampsComparedAtNs = now;
    }
    m_nPolledAtNs.store(now, std::memory_order_relaxed);
    m_nPolledTransitions.store(transitions, std::memory_order_release);
}

void FileChangeWatch::CompareStampsLocked() {
    for (Entry& entry : m_entries) {
        if (!entry.notified.load(std::memory_order_relaxed))
            continue;  // its marks compare stamps on every check
        FileStamp now = FileStamp::Of(entry.path.c_str());
        if (!now.SameAs(entry.stamp)) {
            entry.changes.fetch_add(1, std::memory_order_release);
            entry.stamp = now;
        }
    }
}

bool FileChangeWatch::ChangedSince(const Mark& mark) const {
    const Entry* entry = mark.m_pEntry;
    if (entry == nullptr)
        return true;
    if (mark.m_bNotified)
        return entry->changes.load(std::memory_order_acquire) != mark.m_nChanges ||
               !entry->notified.load(std::memory_order_acquire);
    // The path is set when the entry is made and never changes.
    return !mark.m_stamp.Settled() || !mark.m_stamp.SameAs(FileStamp::Of(entry->path.c_str()));
}

FileChangeWatch::Entry& FileChangeWatch::EntryFor(const std::string& path) {
    for (Entry& entry : m_entries)
        if (entry.path == path)
            return entry;
    Entry& entry = m_entries.emplace_back();
    entry.path = path;
    entry.name = NameOf(path);
    return entry;
}

void FileChangeWatch::StartWatching(Entry& entry) {
    if (m_nNotifications < 0)
        return;
    // The folder first: a file replaced between the two calls is then noticed.
    if (entry.folderWatch < 0)
        entry.folderWatch =
            inotify_add_watch(m_nNotifications, FolderOf(entry.path).c_str(), kFolderEvents);
    // A link's target may be replaced in another folder, unseen: links are compared by stamp.
    bool missing = false;
    if (entry.fileWatch < 0 && !IsSymbolicLink(entry.path)) {
        entry.fileWatch = inotify_add_watch(m_nNotifications, entry.path.c_str(), kFileEvents);
        missing = entry.fileWatch < 0 && errno == ENOENT;
    }
    entry.notified.store(entry.folderWatch >= 0 && (entry.fileWatch >= 0 || missing),
                         std::memory_order_release);
}

void FileChangeWatch::DropFileWatch(Entry& entry) {
    const int watch = entry.fileWatch;
    entry.fileWatch = -1;
    if (watch < 0)
        return;
    for (const Entry& other : m_entries)
        if (other.fileWatch == watch)
            return;
    inotify_rm_watch(m_nNotifications, watch);
}

void FileChangeWatch::PollLocked() {
    if (m_nNotifications < 0)
        return;
    alignas(inotify_event) char buffer[kReadBufferSize];
    for (;;) {
        const ssize_t length = read(m_nNotifications, buffer, sizeof(buffer));
        if (length <= 0) {
            if (length < 0 && errno == EINTR)
                continue;
            return;  // nothing pending (EAGAIN), or the descriptor failed
        }
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            TakeIn(event->wd, event->mask, event->len > 0 ? event->name : nullptr);
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

void FileChangeWatch::TakeIn(int watch, std::uint32_t mask, const char* name) {
    // A change is counted before the entry stops being notified: a reader that sees the
    // entry still notified and the count unchanged has seen neither.
    auto changed = [](Entry& entry) { entry.changes.fetch_add(1, std::memory_order_release); };
    auto unnotified = [](Entry& entry) { entry.notified.store(false, std::memory_order_release); };
    for (Entry& entry : m_entries) {
        if (mask & IN_Q_OVERFLOW) {
            // Notifications were lost: every file may have changed.
            changed(entry);
        } else if (watch == entry.fileWatch) {
            changed(entry);
            if (mask & kWatchGone) {
                DropFileWatch(entry);  // the kernel has ended it, or the file moved away
                unnotified(entry);
            }
        } else if (watch == entry.folderWatch) {
            if (mask & kWatchGone) {
                changed(entry);
                entry.folderWatch = -1;
                unnotified(entry);
            } else if (name != nullptr && entry.name == name && (mask & kNameRebound)) {
                // The name now refers to another file, or to none.
                changed(entry);
                DropFileWatch(entry);
                unnotified(entry);
            }
        }
    }
}

}  // namespace CCPlugIns
