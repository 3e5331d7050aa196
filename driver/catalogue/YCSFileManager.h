#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/YExport.h"
#include "runtime/YString.h"

namespace CCPlugIns {

class YCoordFolder;
class YCoordNode;
namespace catalogue {
struct FileSnapshot;
}

// The user's catalogue of coordinate systems: three roots (geographic, projected and
// favourite systems) with their folders and entries, kept in "CoordSystems.ini" in the resource
// folder, and the PROJ.4 definitions the user has given a code, kept in "proj4.dat" beside it.
//
// The manager owns its roots. A copy is deep (copies of the roots and everything below them),
// so no node is ever owned twice.
class YRD_EXPORT YCSFileManager {
public:
    // Names (path components) and captions of the roots.
    static constexpr const char* kGeographicName = "GCS";
    static constexpr const char* kGeographicCaption = "Geographic Coordinate Systems";
    static constexpr const char* kProjectedName = "PCS";
    static constexpr const char* kProjectedCaption = "Projected Coordinate Systems";
    static constexpr const char* kFavoriteName = "Favorite";
    static constexpr const char* kFavoriteCaption = "Favorite Coordinate Systems";

    // The files, in the resource folder.
    static constexpr const char* kCatalogueFileName = "CoordSystems.ini";
    static constexpr const char* kProj4FileName = "proj4.dat";

    // Separates the folder names of a path.
    static constexpr char kPathSeparator = ':';

    // The bounds of a folder, far above any real tree. The file repeats each folder's whole
    // path in its section header, so together they keep a file small whatever its tree:
    // - the deepest folder: a path of at most this many names, the root's included
    //   (GCS:Europe:Nordic has 3);
    static constexpr int kMaxFolderDepth = 64;
    // - the longest folder path, in bytes, the separators included.
    static constexpr int kMaxFolderPathLength = 4096;
    // True when a folder path of that many names and bytes lies within the bounds.
    static constexpr bool IsWithinFolderLimits(std::size_t depth, std::size_t length) {
        return depth <= static_cast<std::size_t>(kMaxFolderDepth) &&
               length <= static_cast<std::size_t>(kMaxFolderPathLength);
    }

    // No roots until LoadCSini.
    YCSFileManager();
    YCSFileManager(const YCSFileManager& other);
    YCSFileManager& operator=(const YCSFileManager& other);
    virtual ~YCSFileManager();

    static void* operator new(std::size_t nBytes);
    static void operator delete(void* pBlock);

    // The node a colon-separated path names ("GCS:Europe:Nordic"), or null when its first
    // component names no root. Later components that match no child are passed over; where
    // several children share a name the last one is taken.
    YCoordNode* Find(YString path);

    // A new entry with the code (or with code -2 and the definition, "unnamed" in it replaced
    // by the name), inserted before the first entry whose name collates after the name,
    // ignoring case; folders keep their places. A null folder is ignored.
    void AddFile(YCoordFolder* folder, int code, YString name);
    void AddFile(YCoordFolder* folder, YString definition, YString name);
    // Removes the first entry with that caption and code (or definition); folders are skipped.
    void DeleteFile(YCoordFolder* folder, int code, YString name);
    void DeleteFile(YCoordFolder* folder, YString definition, YString name);

    // What the last LoadCSini found at the catalogue file's path.
    enum class LoadedFile {
        kNotLoaded,     // LoadCSini has not run
        kMissing,       // no file: the tree starts empty
        kCatalogue,     // a catalogue file, read into the tree
        kNotCatalogue,  // a file without any section of a catalogue (or with NUL bytes)
        kUnreadable,    // a file (or something else) that could not be read
    };
    // The outcome of a save.
    enum class SaveResult {
        kSaved,
        kNotLoaded,      // no tree to write
        kNotCatalogue,   // the file was not a catalogue or not readable when loaded: kept
        kChangedOnDisk,  // another program saved the file since it was loaded: kept
        kLockTimeout,    // another program held the catalogue's lock for too long
        kWriteFailed,    // the new file could not be written (the old one stays)
        kBeyondLimits,   // a folder of the tree lies beyond the folder limits: nothing written
    };

    // Why a section of the loaded file is not in the tree.
    enum class Unplaced {
        kNoFolder,      // its header names no folder (no root, an entry, or nothing)
        kBeyondLimits,  // the folder would lie beyond the folder limits
    };
    // A section of the loaded file that the tree does not hold. Such a section is kept as it
    // was read, and every save writes it back after the tree's own sections.
    struct UnplacedSection {
        std::string path;  // the path its header gives
        Unplaced reason;
    };

    // Replaces the roots by the catalogue file's tree. False (with three empty roots) when the
    // file cannot be opened or is not a regular file. Favourites given by an EPSG code become
    // entries with code -2 and the code's WKT (one whose import fails keeps its code). What
    // was found is kept for the next save (LoadedFileKind).
    //
    // Nothing that the file holds is lost by the next save. Blank lines and a UTF-8 byte order
    // mark are passed over; comment lines (';' or '#') and stray lines outside any section
    // are kept and written back after the end marker, as is the text after it; a line that
    // starts with '[' always starts a section, even where the section before lacks its end.
    // Sections that the tree cannot take (UnplacedSections) are kept as they were read, and
    // so is the sub-folder line of a folder that would lie beyond the folder limits.
    bool LoadCSini();
    LoadedFile LoadedFileKind() const { return m_eLoadedFile; }
    const std::vector<UnplacedSection>& UnplacedSections() const { return m_Kept.unplaced; }

    // Writes the whole tree to the catalogue file (SaveCatalogue without its result).
    void SaveCSini();
    // Writes the whole tree to the catalogue file, holding the catalogue's lock. The file is
    // replaced only when it is still what LoadCSini (or this manager's last save) found there,
    // and only once the new contents are completely written and flushed to disk; on any
    // failure the old file stays. A symbolic link at the path is kept: the file it leads to is
    // replaced. Temporary files that earlier saves of ended processes left are removed.
    SaveResult SaveCatalogue();
    // The catalogue's lock, for a caller that loads, edits and saves without another program
    // coming between; SaveCatalogue in the same thread takes it again without waiting. The
    // lock is released when the last copy of the handle goes. Null when it cannot be taken in
    // time (errno ETIMEDOUT) or at all (the system's errno).
    static std::shared_ptr<void> LockCatalogue();
    // How long a save waits for the catalogue's lock, in milliseconds.
    static constexpr int kLockWaitMs = 10000;
    // Writes one folder's section, then those of its sub-folders, depth first.
    void SaveFolder(FILE* file, YCoordFolder* folder);
    // The path of the first folder of the tree (depth first) that lies beyond the folder
    // limits; empty when there is none. A save refuses such a tree (kBeyondLimits).
    std::string FolderBeyondLimits() const;

    // Appends the record "code,proj4" to "proj4.dat"; a record is written whole or not at all,
    // holding the file's lock.
    void SaveProj4(int code, YString proj4);
    // True, with the record's code, when "proj4.dat" holds proj4.
    bool IsExist(YString proj4, int& code);

    // The catalogue files' paths: the resource folder and the name joined by one separator.
    static YString CatalogueFilePath();
    static YString Proj4FilePath();

    YCoordFolder* m_pGeographic;
    YCoordFolder* m_pProjected;
    YCoordFolder* m_pFavorite;

private:
    void DestroyRoots();
    void CreateRoots();
    // The root whose name is exactly name, or null.
    YCoordFolder* RootNamed(const char* name) const;
    void ReadCatalogue(std::string_view content);
    bool WriteCatalogue(FILE* file);
    // Writes folder's section and those below it; false when memory ran out.
    static bool WriteFolders(FILE* file, YCoordFolder* folder);
    static void WriteSection(FILE* file, YCoordFolder* folder);
    SaveResult SaveTree();
    // Replaces the file by text under the file's lock, when the file is as it was loaded.
    SaveResult ReplaceFileWith(const std::string& text) const;
    // True when the file is still what the last load (or save) found.
    bool IsAsLoaded(const catalogue::FileSnapshot& now) const;

    // What the last load (or save) found in the file, to tell whether it changed since.
    LoadedFile m_eLoadedFile = LoadedFile::kNotLoaded;
    std::uint64_t m_nLoadedDigest = 0;

    // What the last load read but the tree does not hold, written back by every save.
    struct KeptText {
        std::string sections;  // whole sections, each ending with its "-1" line
        std::string stray;     // lines outside any section, and comment lines
        std::string afterEnd;  // the text after the end marker's line
        std::vector<UnplacedSection> unplaced;
    };
    KeptText m_Kept;
};

}  // namespace CCPlugIns
