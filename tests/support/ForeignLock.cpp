/*
 * Forks a child that takes the flock and reports through a pipe, so the constructor returns only
 * once the lock is held or the attempt has failed.
 */
#include "ForeignLock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

ForeignLock::ForeignLock(const std::string& path) {
    int ready[2];
    if (pipe(ready) != 0)
        return;
    const pid_t pid = fork();
    if (pid == 0) {
        close(ready[0]);
        const int fd = open(path.c_str(), O_RDONLY);
        if (fd < 0 || flock(fd, LOCK_EX) != 0)
            _exit(1);
        // Tells the parent the lock is held, then waits to be killed.
        if (write(ready[1], "x", 1) != 1)
            _exit(1);
        for (;;)
            pause();
    }
    // With the parent's own write end open, read would never see end of file when the child exits
    // without sending its byte.
    close(ready[1]);
    char byte = 0;
    const bool locked = pid > 0 && read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    m_Pid = pid;
    if (!locked)
        Release();
}

void ForeignLock::Release() {
    if (m_Pid > 0) {
        kill(m_Pid, SIGKILL);
        waitpid(m_Pid, nullptr, 0);
        m_Pid = -1;
    }
}

}  // namespace testsupport
