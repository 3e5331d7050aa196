#pragma once

#include <string>

namespace yrdcc {

// Writes a whole file or nothing: the text goes into a temporary file beside the target,
// which is flushed to disk and then renamed over the target. On any failure the target is left
// as it was and the temporary file is removed.
class YSafeFile {
public:
    // A data error naming the path and the system's reason when the file cannot be written.
    static void Write(const std::string& path, const std::string& text);
};

}  // namespace yrdcc
