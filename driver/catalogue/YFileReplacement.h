#pragma once

#include <cstdio>
#include <string>

namespace CCPlugIns {

// Writes a file anew without ever leaving it half written.
//
// The new contents go to a file of their own beside the target (same folder, so the final
// rename stays on one file system). Commit flushes it to disk and renames it over the target;
// until then, and whenever a step fails, the target keeps its old contents and the new file is
// removed. The new file takes over the target's permission bits when the target exists. The
// new file is named after the target: "<target>.new-<process id>-<serial>".
class YFileReplacement {
public:
    explicit YFileReplacement(std::string targetPath);
    // Discards the new file unless Commit succeeded.
    ~YFileReplacement();
    YFileReplacement(const YFileReplacement&) = delete;
    YFileReplacement& operator=(const YFileReplacement&) = delete;

    // Creates the new file; null when it cannot be created. The stream stays owned by this
    // object.
    FILE* Open();
    // Flushes, syncs and closes the new file, then renames it over the target. False when any
    // step fails (a write error earlier on the stream included); the target is then untouched.
    bool Commit();

    const std::string& TemporaryPath() const { return m_TemporaryPath; }

    // Removes the new files that replacements of targetPath in processes that no longer run
    // left behind (killed before Commit or Discard). Only regular files named as Open names
    // them are removed, and only those whose process is gone. Call it while holding the
    // target's lock, so that no live save's file can be taken for abandoned.
    static void RemoveAbandoned(const std::string& targetPath);

private:
    // Closes and removes the new file, if any.
    void Discard();

    std::string m_TargetPath;
    std::string m_TemporaryPath;
    FILE* m_pFile = nullptr;
};

}  // namespace CCPlugIns
