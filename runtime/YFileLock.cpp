#include "runtime/YFileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace CCPlugIns {

namespace {

// Permission bits of a file created to be locked (the umask applies).
constexpr mode_t kNewFileMode = 0666;
// Pauses between attempts at another process's lock: short at first, then longer.
constexpr std::chrono::milliseconds kFirstPause{1};
constexpr std::chrono::milliseconds kLongestPause{50};

using Clock = std::chrono::steady_clock;

std::atomic<std::uint64_t> g_transitions{0};

void NoteTransition() { g_transitions.fetch_add(1, std::memory_order_release); }

}  // namespace

// The state of one path's lock in this process: which thread holds it, how often, and the
// descriptor that carries the lock towards other processes.
struct YFileLock::Holder {
    std::string path;
    std::mutex mutex;
    std::condition_variable released;
    std::thread::id owner;
    int depth = 0;
    int fd = -1;
    bool created = false;
};

namespace {

std::shared_ptr<YFileLock::Holder> HolderFor(const std::string& path) {
    static std::mutex registryMutex;
    static std::map<std::string, std::shared_ptr<YFileLock::Holder>> holders;
    const std::lock_guard<std::mutex> lock(registryMutex);
    std::shared_ptr<YFileLock::Holder>& holder = holders[path];
    if (!holder) {
        holder = std::make_shared<YFileLock::Holder>();
        holder->path = path;
    }
    return holder;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Opens the file at path, creating it when asked; created tells whether this call did.
int OpenFile(const std::string& path, bool create, bool& created) {
    constexpr int kFlags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    created = false;
    if (create) {
        const int fd = open(path.c_str(), kFlags | O_CREAT | O_EXCL, kNewFileMode);
        if (fd >= 0 || errno != EEXIST) {
            created = fd >= 0;
            return fd;
        }
    }
    return open(path.c_str(), kFlags);
}

// Locks the file at path against other processes, trying until the deadline; the
// descriptor holding the lock, or -1 with errno set.
int LockBefore(const std::string& path, bool create, Clock::time_point deadline, bool& created) {
    std::chrono::milliseconds pause = kFirstPause;
    for (;;) {
        const int fd = OpenFile(path, create, created);
        if (fd < 0)
            return -1;
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // The file may have been replaced (or removed) while this process waited.
            struct stat locked;
            struct stat now;
            if (fstat(fd, &locked) == 0 && stat(path.c_str(), &now) == 0 && SameFile(locked, now))
                return fd;
            close(fd);
            continue;
        }
        const int error = errno;
        close(fd);
        if (error != EWOULDBLOCK && error != EINTR) {
            errno = error;
            return -1;
        }
        if (Clock::now() >= deadline) {
            errno = ETIMEDOUT;
            return -1;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, kLongestPause);
    }
}

}  // namespace

std::unique_ptr<YFileLock> YFileLock::Acquire(const std::string& path, bool create,
                                              std::chrono::milliseconds wait) {
    const Clock::time_point deadline = Clock::now() + wait;
    std::shared_ptr<Holder> holder = HolderFor(path);
    std::unique_lock<std::mutex> guard(holder->mutex);
    const std::thread::id self = std::this_thread::get_id();
    if (holder->depth > 0 && holder->owner == self) {
        ++holder->depth;
        NoteTransition();
        return std::unique_ptr<YFileLock>(new YFileLock(holder));
    }
    if (!holder->released.wait_until(guard, deadline, [&] { return holder->depth == 0; })) {
        errno = ETIMEDOUT;
        return nullptr;
    }
    // Other threads of this process wait on the condition, not on the file, while this one
    // waits for other processes; the mutex itself is not held meanwhile.
    holder->owner = self;
    holder->depth = 1;
    guard.unlock();
    bool created = false;
    const int fd = LockBefore(path, create, deadline, created);
    const int error = errno;
    guard.lock();
    if (fd < 0) {
        holder->depth = 0;
        holder->owner = std::thread::id();
        holder->released.notify_one();
        errno = error;
        return nullptr;
    }
    holder->fd = fd;
    holder->created = created;
    NoteTransition();
    return std::unique_ptr<YFileLock>(new YFileLock(holder));
}

YFileLock::YFileLock(std::shared_ptr<Holder> holder) : m_pHolder(std::move(holder)) {}

std::uint64_t YFileLock::Transitions() { return g_transitions.load(std::memory_order_acquire); }

YFileLock::~YFileLock() {
    const std::lock_guard<std::mutex> guard(m_pHolder->mutex);
    NoteTransition();
    if (--m_pHolder->depth > 0)
        return;
    flock(m_pHolder->fd, LOCK_UN);
    close(m_pHolder->fd);
    m_pHolder->fd = -1;
    m_pHolder->created = false;
    m_pHolder->owner = std::thread::id();
    m_pHolder->released.notify_one();
}

void YFileLock::RemoveCreatedFile() {
    const std::lock_guard<std::mutex> guard(m_pHolder->mutex);
    if (!m_pHolder->created)
        return;
    struct stat locked;
    struct stat now;
    if (fstat(m_pHolder->fd, &locked) == 0 && locked.st_size == 0 &&
        stat(m_pHolder->path.c_str(), &now) == 0 && SameFile(locked, now))
        unlink(m_pHolder->path.c_str());
    m_pHolder->created = false;
}

}  // namespace CCPlugIns
