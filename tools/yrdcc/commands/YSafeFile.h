#pragma once

#include <string>

namespace yrdcc {

// Writes a file the way a person expects "write to PATH" to behave, never leaving it half
// written:
// - a regular file (or a new one) gets the text through a temporary file beside it, flushed
//   to disk and renamed over it; an existing file keeps its permission bits (and its owner
//   where the system allows);
// - a symbolic link is followed: the file it leads to is written, the link stays;
// - a device, a FIFO or a socket is written into directly, never replaced.
// On any failure a regular target is left as it was and the temporary file is removed.
class YSafeFile {
public:
    // A data error naming the path and the system's reason when the file cannot be written.
    static void Write(const std::string& path, const std::string& text);
};

}  // namespace yrdcc
