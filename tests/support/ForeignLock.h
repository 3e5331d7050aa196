#pragma once

#include <sys/types.h>

#include <string>

namespace testsupport {

// Another program holding an exclusive flock on a file: a child process that takes the lock
// and keeps it until it is killed (by Release or at the end of the scope).
class ForeignLock {
public:
    explicit ForeignLock(const std::string& path);
    ~ForeignLock() { Release(); }
    ForeignLock(const ForeignLock&) = delete;
    ForeignLock& operator=(const ForeignLock&) = delete;

    // Whether the child took the lock (false when the file cannot be opened or locked).
    bool Held() const { return m_Pid > 0; }
    // Ends the child, which releases the lock.
    void Release();

private:
    pid_t m_Pid = -1;
};

}  // namespace testsupport
