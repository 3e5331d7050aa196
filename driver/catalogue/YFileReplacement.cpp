#include "driver/catalogue/YFileReplacement.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "runtime/YLinkedPath.h"

namespace CCPlugIns {

namespace {

// Attempts at finding an unused name for the new file.
constexpr int kMaxNameAttempts = 100;
// Permission bits of a new file when there is no target to take them from (the umask applies).
constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kPermissionBits = 07777;

constexpr const char kNewFileInfix[] = ".new-";

std::atomic<unsigned> g_nFileSerial{0};

bool AllDigits(std::string_view text) {
    if (text.empty())
        return false;
    for (const char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// The process id in a new file's name "<target name>.new-<pid>-<serial>", or 0 when name is
// not such a name.
pid_t CreatorOf(std::string_view name, std::string_view targetName) {
    const std::string prefix = std::string(targetName) + kNewFileInfix;
    if (name.substr(0, prefix.size()) != prefix)
        return 0;
    const std::string_view rest = name.substr(prefix.size());
    const std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos || !AllDigits(rest.substr(0, dash)) ||
        !AllDigits(rest.substr(dash + 1)) || dash > 9)
        return 0;
    return static_cast<pid_t>(std::atol(std::string(rest.substr(0, dash)).c_str()));
}

// True when the process has ended but its parent has not collected it yet (a zombie): it holds
// no lock and writes nothing more. /proc/<pid>/stat reads "pid (name) state ..."; the name may
// hold parentheses, so the state follows the last ')'.
bool IsZombie(pid_t pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    FILE* file = std::fopen(path.c_str(), "re");
    if (file == nullptr)
        return false;
    char text[512];
    const std::size_t length = std::fread(text, 1, sizeof(text) - 1, file);
    std::fclose(file);
    text[length] = '\0';
    const char* nameEnd = std::strrchr(text, ')');
    return nameEnd != nullptr && nameEnd[1] == ' ' && (nameEnd[2] == 'Z' || nameEnd[2] == 'X');
}

// An ended process: none has its id, or it is a zombie (a parent killed along with it, as
// `timeout -s KILL` is, leaves it for init to collect, which may take a while).
bool ProcessIsGone(pid_t pid) { return (kill(pid, 0) != 0 && errno == ESRCH) || IsZombie(pid); }

// Makes the rename itself durable; failure only means it may not survive a power cut.
void SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

}  // namespace

YFileReplacement::YFileReplacement(std::string targetPath) : m_TargetPath(std::move(targetPath)) {}

YFileReplacement::~YFileReplacement() { Discard(); }

FILE* YFileReplacement::Open() {
    if (m_pFile != nullptr)
        return m_pFile;
    int fd = -1;
    for (int attempt = 0; attempt < kMaxNameAttempts && fd < 0; ++attempt) {
        m_TemporaryPath = m_TargetPath + kNewFileInfix + std::to_string(getpid()) + "-" +
                          std::to_string(g_nFileSerial.fetch_add(1));
        fd = open(m_TemporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        m_TemporaryPath.clear();
        return nullptr;
    }
    struct stat target;
    if (stat(m_TargetPath.c_str(), &target) == 0 && S_ISREG(target.st_mode))
        fchmod(fd, target.st_mode & kPermissionBits);
    m_pFile = fdopen(fd, "w");
    if (m_pFile == nullptr) {
        close(fd);
        unlink(m_TemporaryPath.c_str());
        m_TemporaryPath.clear();
    }
    return m_pFile;
}

bool YFileReplacement::Commit() {
    if (m_pFile == nullptr)
        return false;
    bool written =
        std::fflush(m_pFile) == 0 && std::ferror(m_pFile) == 0 && fsync(fileno(m_pFile)) == 0;
    written = std::fclose(m_pFile) == 0 && written;
    m_pFile = nullptr;
    if (!written || std::rename(m_TemporaryPath.c_str(), m_TargetPath.c_str()) != 0) {
        Discard();
        return false;
    }
    m_TemporaryPath.clear();
    SyncFolder(YPlatform::FolderOf(m_TargetPath));
    return true;
}

void YFileReplacement::Discard() {
    if (m_pFile != nullptr) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
    if (!m_TemporaryPath.empty()) {
        unlink(m_TemporaryPath.c_str());
        m_TemporaryPath.clear();
    }
}

void YFileReplacement::RemoveAbandoned(const std::string& targetPath) {
    const std::string folder = YPlatform::FolderOf(targetPath);
    const std::size_t slash = targetPath.find_last_of('/');
    const std::string targetName =
        slash == std::string::npos ? targetPath : targetPath.substr(slash + 1);
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return;
    while (const dirent* entry = readdir(dir)) {
        const pid_t pid = CreatorOf(entry->d_name, targetName);
        if (pid <= 0 || !ProcessIsGone(pid))
            continue;
        const std::string path = folder + "/" + entry->d_name;
        struct stat st;
        if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            unlink(path.c_str());
    }
    closedir(dir);
}

}  // namespace CCPlugIns
