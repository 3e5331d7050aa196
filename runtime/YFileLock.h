#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace CCPlugIns {

// An exclusive advisory lock on a file, shared by the processes (flock) and the threads of
// this process (a mutex per path) that take it.
//
// The lock is on the file the path names when it is taken: a file that is replaced by a
// rename while a process waits is locked anew at its new state, so a writer that replaces the
// file as a whole (and holds the lock until the rename) locks out every other such writer.
//
// The lock is re-entrant for the thread that holds it: a second lock on the same path from
// that thread nests inside the first. Waiting is bounded; Acquire gives null when the lock
// could not be taken in time (errno ETIMEDOUT) or the file could not be opened (the
// system's errno), never hangs. The system
// releases the lock when the process ends, however it ends.
class YFileLock {
public:
    // How long Acquire waits for the saves and appends of other processes and threads.
    static constexpr std::chrono::milliseconds kDefaultWait{10000};

    // Takes the lock on path. With create set, a missing file is created empty; otherwise the
    // file must exist.
    static std::unique_ptr<YFileLock> Acquire(const std::string& path, bool create,
                                              std::chrono::milliseconds wait = kDefaultWait);
    ~YFileLock();

    // A count that moves whenever this process takes or releases a lock. Caches of files
    // compare it to learn, without asking the system, that a writer of this process may just
    // have changed a file, or is about to read one that another process's writer changed.
    static std::uint64_t Transitions();

    // Removes the file again when this lock created it and it is still empty and in place,
    // so that a failed first save leaves no file behind.
    void RemoveCreatedFile();
    YFileLock(const YFileLock&) = delete;
    YFileLock& operator=(const YFileLock&) = delete;

    struct Holder;

private:
    explicit YFileLock(std::shared_ptr<Holder> holder);
    std::shared_ptr<Holder> m_pHolder;
};

}  // namespace CCPlugIns
