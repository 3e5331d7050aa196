#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// How the catalogue file is read whole and recognised.
namespace CCPlugIns {
namespace catalogue {

// A file's contents as read in one go.
struct FileSnapshot {
    enum class Kind {
        kMissing,     // nothing at the path
        kRead,        // a regular file, read whole into content
        kUnreadable,  // not openable, not a regular file, or a read error
    };
    Kind kind = Kind::kMissing;
    std::string content;
};
FileSnapshot ReadSnapshot(const std::string& path);

// True when content can be the text of a catalogue: no NUL byte, and either nothing but
// blanks and line ends or at least one line that is the header of a root section or the end
// marker. Anything else was not written as a catalogue, and a save must not replace it.
bool LooksLikeCatalogue(std::string_view content);

// A 64-bit digest (FNV-1a) of content, to tell whether a file changed between two reads.
std::uint64_t Digest(std::string_view content);

}  // namespace catalogue
}  // namespace CCPlugIns
