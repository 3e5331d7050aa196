// The catalogue manager's files: "CoordSystems.ini" (the tree) and "proj4.dat" (PROJ.4
// definitions the user has given a code), both in the resource folder.

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <cpl_error.h>

#include "driver/Ycc.h"
#include "driver/catalogue/CatalogueSections.h"
#include "driver/catalogue/CatalogueStorage.h"
#include "driver/catalogue/CatalogueText.h"
#include "driver/catalogue/YCSFileManager.h"
#include "driver/catalogue/YCoordFile.h"
#include "driver/catalogue/YCoordFolder.h"
#include "driver/catalogue/YFileReplacement.h"
#include "driver/sref/YSpatialReference.h"
#include "runtime/YFileLock.h"
#include "runtime/YLinkedPath.h"

namespace CCPlugIns {

namespace {

using Position = YList<void*>::Position;

// How long a save waits for the saves of other processes and threads.
constexpr std::chrono::milliseconds kLockWait{YCSFileManager::kLockWaitMs};

using catalogue::FileSnapshot;

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<FILE, FileCloser>;

// The load state that a snapshot of the catalogue file gives.
YCSFileManager::LoadedFile KindOf(const FileSnapshot& snapshot) {
    switch (snapshot.kind) {
    case FileSnapshot::Kind::kMissing:
        return YCSFileManager::LoadedFile::kMissing;
    case FileSnapshot::Kind::kUnreadable:
        return YCSFileManager::LoadedFile::kUnreadable;
    case FileSnapshot::Kind::kRead:
        break;
    }
    return catalogue::LooksLikeCatalogue(snapshot.content)
               ? YCSFileManager::LoadedFile::kCatalogue
               : YCSFileManager::LoadedFile::kNotCatalogue;
}

// True when the file holds nothing: no file, or an empty one (as the lock of a first save
// creates it).
bool HoldsNothing(const FileSnapshot& snapshot) {
    return snapshot.kind == FileSnapshot::Kind::kMissing ||
           (snapshot.kind == FileSnapshot::Kind::kRead && snapshot.content.empty());
}

// The text a stream written in memory collected; empty when the stream failed.
class MemoryStream {
public:
    MemoryStream() : m_pFile(open_memstream(&m_pBuffer, &m_nSize)) {}
    ~MemoryStream() {
        if (m_pFile != nullptr)
            std::fclose(m_pFile);
        std::free(m_pBuffer);
    }
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    FILE* File() const { return m_pFile; }
    // Closes the stream; false when any write to it failed.
    bool Close(std::string& text) {
        if (m_pFile == nullptr)
            return false;
        const bool ok = std::ferror(m_pFile) == 0;
        const bool closed = std::fclose(m_pFile) == 0;
        m_pFile = nullptr;
        if (!ok || !closed)
            return false;
        text.assign(m_pBuffer, m_nSize);
        return true;
    }

private:
    char* m_pBuffer = nullptr;
    std::size_t m_nSize = 0;
    FILE* m_pFile;
};

const char* Describe(YCSFileManager::SaveResult result) {
    using Result = YCSFileManager::SaveResult;
    switch (result) {
    case Result::kSaved:
        return "saved";
    case Result::kNotLoaded:
        return "nothing was loaded";
    case Result::kNotCatalogue:
        return "the file is not a catalogue or could not be read, so it is kept as it is";
    case Result::kChangedOnDisk:
        return "another program saved the file since it was loaded; load it again";
    case Result::kLockTimeout:
        return "another program held the catalogue's lock too long";
    case Result::kWriteFailed:
        return "the new file could not be written; the old one is kept";
    case Result::kBeyondLimits:
        return "a folder lies beyond the folder limits";
    }
    return "";
}

// The resource folder and name joined by one separator; the name alone without a folder.
YString ResourceFilePath(const char* name) {
    YString path = Ycc::m_ResourcePath;
    const int length = path.GetLength();
    const char last = length > 0 ? path.c_str()[length - 1] : '\0';
    if (length > 0 && last != '/' && last != '\\')
        path += '/';
    path += name;
    return path;
}

YString ToYString(std::string_view text) { return YString(std::string(text).c_str()); }

// Turns favourites given by an EPSG code into WKT, with one spatial reference for the whole
// load (made on first use). A code that comes again gets the WKT of its first import, which a
// fresh import would give byte for byte; only an import that succeeded without raising any
// GDAL error is kept, and it is used again only while no error is pending, so the errors GDAL
// reports and holds are those that importing every favourite gives.
class EpsgWktSource {
public:
    YString WktOf(int code) {
        const bool errorPending = CPLGetLastErrorType() != CE_None;
        if (!errorPending) {
            const auto found = m_Imported.find(code);
            if (found != m_Imported.end())
                return found->second;
        }
        if (!m_pReference)
            m_pReference = std::make_unique<YSpatialReference>();
        const GUInt32 errorsBefore = CPLGetErrorCounter();
        YString wkt;
        const bool imported = m_pReference->importFromEPSG(code) == OGRERR_NONE;
        if (imported)
            m_pReference->exportToWkt(wkt);
        if (imported && CPLGetErrorCounter() == errorsBefore && CPLGetLastErrorType() == CE_None)
            m_Imported.emplace(code, wkt);
        return wkt;
    }

private:
    std::unique_ptr<YSpatialReference> m_pReference;
    // The WKT of each code imported cleanly in this load.
    std::unordered_map<int, YString> m_Imported;
};

// Adds the sub-folder or the entry that fields describe to folder, in file order; gives the
// new node. A favourite given by an EPSG code takes the code's WKT; one whose import gives no
// WKT keeps its code and definition, so that the next save does not lose them.
YCoordNode* AppendEntry(YCoordFolder* folder, const catalogue::EntryFields& fields, bool isFolder,
                        bool favorites, EpsgWktSource& epsg) {
    if (isFolder) {
        auto child = std::unique_ptr<YCoordFolder>(new YCoordFolder());
        child->m_pParent = folder;
        child->m_Name = ToYString(fields.name);
        child->m_Caption = child->m_Name;
        folder->m_Children.AddTail(child.get());
        return child.release();
    }
    auto file = std::unique_ptr<YCoordFile>(new YCoordFile());
    file->m_pParent = folder;
    file->m_Name = ToYString(fields.name);
    file->m_Caption = file->m_Name;
    file->m_nCode = catalogue::ParseCode(fields.code);
    YString wkt;
    if (favorites && file->m_nCode != YCoordFile::kCodeOwnDefinition)
        wkt = epsg.WktOf(file->m_nCode);
    if (!wkt.IsEmpty()) {
        file->m_nCode = YCoordFile::kCodeOwnDefinition;
        file->m_Definition = wkt;
    } else {
        file->m_Definition = ToYString(fields.definition);
    }
    folder->m_Children.AddTail(file.get());
    return file.release();
}

// The folder's path: the names from its root down to itself, joined by ':'. Each name is
// taken as its sub-folder line reads back (up to its first comma or tab), so that the section
// is found again under the folder the reader rebuilds.
std::string FolderPath(const YCoordFolder* folder) {
    std::vector<const YCoordNode*> chain;
    for (const YCoordNode* node = folder; node != nullptr; node = node->m_pParent)
        chain.push_back(node);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (it != chain.rbegin())
            path += YCSFileManager::kPathSeparator;
        const std::string_view name((*it)->m_Name.c_str());
        path += name.substr(0, name.find_first_of(",\t"));
    }
    return path;
}

// The length of a name as its folder's path carries it (up to its first comma or tab).
std::size_t WrittenNameLength(const YCoordNode* node) {
    const std::string_view name(node->m_Name.c_str());
    return std::min(name.size(), name.find_first_of(",\t"));
}

// The root above node (node itself for a root).
const YCoordNode* RootOf(const YCoordNode* node) {
    while (node->m_pParent != nullptr)
        node = node->m_pParent;
    return node;
}

// True when the section path lies within the folder limits, counted as the loader reads it:
// its non-empty names, joined by one separator each.
bool IsPathWithinLimits(std::string_view path) {
    std::size_t depth = 0;
    std::size_t length = 0;
    bool within = true;
    catalogue::ForEachComponent(path, [&](std::string_view component) {
        length += component.size() + (depth > 0 ? 1 : 0);
        ++depth;
        within = YCSFileManager::IsWithinFolderLimits(depth, length);
        return within;
    });
    return within;
}

void AppendLine(std::string& text, std::string_view line) {
    text.append(line);
    text += '\n';
}

// Reads the lines of a catalogue file into the tree, section by section, and keeps what the
// tree cannot take, so that a save writes it back.
class CatalogueReader {
public:
    CatalogueReader(YCoordFolder* geographic, YCoordFolder* projected, YCoordFolder* favorite,
                    std::string& keptSections, std::string& stray, std::string& afterEnd,
                    std::vector<YCSFileManager::UnplacedSection>& unplaced)
        : m_Sections(geographic, projected, favorite),
          m_pFavoriteRoot(favorite),
          m_KeptSections(keptSections),
          m_Stray(stray),
          m_AfterEnd(afterEnd),
          m_Unplaced(unplaced) {}

    void Read(std::string_view content) {
        if (content.substr(0, catalogue::kUtf8Bom.size()) == catalogue::kUtf8Bom)
            content.remove_prefix(catalogue::kUtf8Bom.size());
        catalogue::LineSplitter lines(content);
        for (std::string_view line; lines.Next(line);) {
            switch (catalogue::KindOfLine(line)) {
            case catalogue::LineKind::kBlank:
                break;
            case catalogue::LineKind::kHeader:
                EndSection();
                if (catalogue::SectionToken(catalogue::TrimBlanks(line)) == catalogue::kEndToken) {
                    const std::string_view rest = lines.Rest();
                    if (rest.find_first_not_of(" \t\r\n") != std::string_view::npos)
                        m_AfterEnd.assign(rest);
                    return;
                }
                StartSection(line);
                break;
            case catalogue::LineKind::kComment:
                AppendLine(m_bKeeping ? m_KeptSections : m_Stray, line);
                break;
            case catalogue::LineKind::kOther:
                if (m_bInSection)
                    ReadEntry(line);
                else
                    AppendLine(m_Stray, line);
                break;
            }
        }
        EndSection();
    }

private:
    using Unplaced = YCSFileManager::Unplaced;

    void StartSection(std::string_view header) {
        m_bInSection = true;
        const std::string_view token = catalogue::SectionToken(catalogue::TrimBlanks(header));
        if (!IsPathWithinLimits(token))
            return Keep(header, token, Unplaced::kBeyondLimits);
        // Only a folder can take the section's entries; a path that ends at an entry keeps
        // them like a path that names nothing.
        YCoordNode* node = token.empty() ? nullptr : m_Sections.Find(token);
        if (node == nullptr || !node->IsFolder())
            return Keep(header, token, Unplaced::kNoFolder);
        m_pFolder = static_cast<YCoordFolder*>(node);
        m_FolderPath = FolderPath(m_pFolder);
        m_nDepth = 1;
        for (const YCoordNode* up = m_pFolder; up->m_pParent != nullptr; up = up->m_pParent)
            ++m_nDepth;
        m_bFavorites = RootOf(m_pFolder) == m_pFavoriteRoot;
        m_pIndex = m_Sections.AppendingTo(m_pFolder);
    }

    // Keeps the section as it is read, from its header on.
    void Keep(std::string_view header, std::string_view path, Unplaced reason) {
        m_bKeeping = true;
        AppendLine(m_KeptSections, header);
        m_Unplaced.push_back({std::string(path), reason});
    }

    void ReadEntry(std::string_view line) {
        const catalogue::EntryFields fields = catalogue::SplitEntry(line);
        const std::string_view code = catalogue::TrimBlanks(fields.code);
        const bool sectionEnd = code == catalogue::kSectionEndCode;
        if (m_bKeeping) {
            AppendLine(m_KeptSections, line);
            m_bKeeping = !sectionEnd;  // the kept section has its own end line
        } else if (!sectionEnd) {
            const bool isFolder = code == catalogue::kFolderCode;
            if (isFolder && !YCSFileManager::IsWithinFolderLimits(
                                m_nDepth + 1, m_FolderPath.size() + 1 + fields.name.size()))
                KeepFolderLine(line, fields.name);
            else
                catalogue::SectionFolders::Appended(
                    m_pIndex, AppendEntry(m_pFolder, fields, isFolder, m_bFavorites, m_Epsg));
        }
        if (sectionEnd)
            EndSection();
    }

    // A sub-folder line whose folder would lie beyond the limits: kept in a section of its
    // own under the folder's path, which the next load finds again.
    void KeepFolderLine(std::string_view line, std::string_view name) {
        m_KeptSections += '[';
        m_KeptSections += m_FolderPath;
        m_KeptSections += "]\n";
        AppendLine(m_KeptSections, line);
        m_KeptSections += "-1\n";
        std::string path = m_FolderPath;
        path += YCSFileManager::kPathSeparator;
        path.append(name);
        m_Unplaced.push_back({std::move(path), Unplaced::kBeyondLimits});
    }

    // Ends the current section; a kept section that lacks its end line gets one, so that it
    // cannot take the next section with it in any reader.
    void EndSection() {
        if (m_bKeeping && m_bInSection)
            m_KeptSections += "-1\n";
        m_bInSection = false;
        m_bKeeping = false;
        m_pFolder = nullptr;
        m_pIndex = nullptr;
    }

    catalogue::SectionFolders m_Sections;
    EpsgWktSource m_Epsg;
    const YCoordFolder* m_pFavoriteRoot;
    std::string& m_KeptSections;
    std::string& m_Stray;
    std::string& m_AfterEnd;
    std::vector<YCSFileManager::UnplacedSection>& m_Unplaced;

    // The section being read: inside one (between its header and its end), kept as read, or
    // read into m_pFolder (whose path, depth and favourites root are at hand).
    bool m_bInSection = false;
    bool m_bKeeping = false;
    YCoordFolder* m_pFolder = nullptr;
    catalogue::SectionFolders::NameIndex* m_pIndex = nullptr;
    std::string m_FolderPath;
    std::size_t m_nDepth = 0;
    bool m_bFavorites = false;
};

// Writes an entry's code and its comma. Codes 0 and -1 written plainly would read back as a
// sub-folder line and a section end; a leading zero keeps their value and keeps them entries.
void WriteEntryCode(FILE* file, std::int32_t code) {
    if (code == 0)
        std::fputs("00,", file);
    else if (code == -1)
        std::fputs("-01,", file);
    else
        std::fprintf(file, "%d,", static_cast<int>(code));
}

std::string_view View(const YString& text) {
    return std::string_view(text.c_str(), static_cast<std::size_t>(text.GetLength()));
}

// True when the file's last byte is not a line end, so that an appended record must start one.
bool LacksFinalLineEnd(int fd, off_t size) {
    char last = '\n';
    return size > 0 && pread(fd, &last, 1, size - 1) == 1 && last != '\n';
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

YString YCSFileManager::CatalogueFilePath() { return ResourceFilePath(kCatalogueFileName); }

YString YCSFileManager::Proj4FilePath() { return ResourceFilePath(kProj4FileName); }

bool YCSFileManager::LoadCSini() {
    m_eLoadedFile = LoadedFile::kNotLoaded;
    m_Kept = KeptText();
    try {
        CreateRoots();
        // Read whole first, so that the save can tell whether the file changed since.
        FileSnapshot snapshot = catalogue::ReadSnapshot(CatalogueFilePath().c_str());
        m_eLoadedFile = KindOf(snapshot);
        m_nLoadedDigest = catalogue::Digest(snapshot.content);
        if (snapshot.kind != FileSnapshot::Kind::kRead)
            return false;
        ReadCatalogue(snapshot.content);
        return true;
    } catch (...) {
        // Out of memory: what was read so far stays in the tree, and no save may replace
        // the file with it.
        if (m_eLoadedFile == LoadedFile::kCatalogue)
            m_eLoadedFile = LoadedFile::kUnreadable;
        return false;
    }
}

void YCSFileManager::ReadCatalogue(std::string_view content) {
    CatalogueReader reader(m_pGeographic, m_pProjected, m_pFavorite, m_Kept.sections, m_Kept.stray,
                           m_Kept.afterEnd, m_Kept.unplaced);
    reader.Read(content);
}

void YCSFileManager::SaveCSini() { SaveCatalogue(); }

std::shared_ptr<void> YCSFileManager::LockCatalogue() {
    try {
        const std::string target = YPlatform::FollowLinks(CatalogueFilePath().c_str());
        // The handle's deleter is this library's, whichever module drops the handle.
        return std::shared_ptr<void>(YFileLock::Acquire(target, true, kLockWait));
    } catch (...) {
        return nullptr;
    }
}

YCSFileManager::SaveResult YCSFileManager::SaveCatalogue() {
    SaveResult result = SaveResult::kWriteFailed;
    try {
        result = SaveTree();
        if (result == SaveResult::kBeyondLimits)
            CPLError(CE_Failure, CPLE_AppDefined,
                     "%s was not saved: the folder %.200s lies beyond the folder limits (%d "
                     "names, %d bytes in its path)",
                     CatalogueFilePath().c_str(), FolderBeyondLimits().c_str(), kMaxFolderDepth,
                     kMaxFolderPathLength);
        else if (result != SaveResult::kSaved && result != SaveResult::kNotLoaded)
            CPLError(CE_Failure, CPLE_FileIO, "%s was not saved: %s", CatalogueFilePath().c_str(),
                     Describe(result));
    } catch (...) {
        // Out of memory: the replacement is discarded and the old catalogue stays.
    }
    return result;
}

YCSFileManager::SaveResult YCSFileManager::SaveTree() {
    // A manager that never loaded has no tree; writing would empty the catalogue.
    if (m_pGeographic == nullptr && m_pProjected == nullptr && m_pFavorite == nullptr)
        return SaveResult::kNotLoaded;
    if (m_eLoadedFile != LoadedFile::kMissing && m_eLoadedFile != LoadedFile::kCatalogue)
        return SaveResult::kNotCatalogue;
    // The file format repeats each folder's path, so a tree beyond the limits would make it
    // grow with the square of its depth.
    if (!FolderBeyondLimits().empty())
        return SaveResult::kBeyondLimits;
    MemoryStream stream;
    std::string text;
    if (stream.File() == nullptr || !WriteCatalogue(stream.File()) || !stream.Close(text))
        return SaveResult::kWriteFailed;
    const SaveResult result = ReplaceFileWith(text);
    if (result == SaveResult::kSaved) {
        // The file now holds this tree: later saves of this manager replace it.
        m_eLoadedFile = LoadedFile::kCatalogue;
        m_nLoadedDigest = catalogue::Digest(text);
    }
    return result;
}

YCSFileManager::SaveResult YCSFileManager::ReplaceFileWith(const std::string& text) const {
    const std::string path = CatalogueFilePath().c_str();
    const std::string target = YPlatform::FollowLinks(path);
    const std::unique_ptr<YFileLock> lock = YFileLock::Acquire(target, true, kLockWait);
    if (!lock)
        return errno == ETIMEDOUT ? SaveResult::kLockTimeout : SaveResult::kWriteFailed;
    if (!IsAsLoaded(catalogue::ReadSnapshot(path))) {
        lock->RemoveCreatedFile();
        return SaveResult::kChangedOnDisk;
    }
    YFileReplacement::RemoveAbandoned(target);
    YFileReplacement replacement(target);
    FILE* file = replacement.Open();
    if (file == nullptr || std::fwrite(text.data(), 1, text.size(), file) != text.size() ||
        !replacement.Commit()) {
        lock->RemoveCreatedFile();
        return SaveResult::kWriteFailed;
    }
    return SaveResult::kSaved;
}

bool YCSFileManager::IsAsLoaded(const catalogue::FileSnapshot& now) const {
    static const std::uint64_t kNothing = catalogue::Digest("");
    const bool loadedNothing =
        m_eLoadedFile == LoadedFile::kMissing ||
        (m_eLoadedFile == LoadedFile::kCatalogue && m_nLoadedDigest == kNothing);
    if (loadedNothing)
        return HoldsNothing(now);
    return now.kind == FileSnapshot::Kind::kRead &&
           catalogue::Digest(now.content) == m_nLoadedDigest;
}

bool YCSFileManager::WriteCatalogue(FILE* file) {
    if (!WriteFolders(file, m_pGeographic) || !WriteFolders(file, m_pProjected) ||
        !WriteFolders(file, m_pFavorite))
        return false;
    // What the tree could not take, as it was read: sections before the end marker, where
    // the next load tries them again; other lines after it, where every reader passes them by.
    std::fwrite(m_Kept.sections.data(), 1, m_Kept.sections.size(), file);
    std::fputs("[END]", file);
    if (!m_Kept.stray.empty() || !m_Kept.afterEnd.empty()) {
        std::fputc('\n', file);
        std::fwrite(m_Kept.stray.data(), 1, m_Kept.stray.size(), file);
        std::fwrite(m_Kept.afterEnd.data(), 1, m_Kept.afterEnd.size(), file);
    }
    return std::ferror(file) == 0;
}

void YCSFileManager::SaveFolder(FILE* file, YCoordFolder* folder) {
    static_cast<void>(WriteFolders(file, folder));
}

bool YCSFileManager::WriteFolders(FILE* file, YCoordFolder* folder) {
    if (file == nullptr || folder == nullptr)
        return true;
    try {
        // Depth first without recursion: the sub-folders of a section are pushed last to
        // first, so that the first of them is written next.
        std::vector<YCoordFolder*> pending{folder};
        while (!pending.empty()) {
            YCoordFolder* current = pending.back();
            pending.pop_back();
            WriteSection(file, current);
            const std::size_t first = pending.size();
            const YList<void*>& children = current->m_Children;
            for (Position pos = children.GetHeadPosition(); pos != nullptr;) {
                auto* child = static_cast<YCoordNode*>(children.GetNext(pos));
                if (child->IsFolder())
                    pending.push_back(static_cast<YCoordFolder*>(child));
            }
            std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(first), pending.end());
        }
        return true;
    } catch (...) {
        // Out of memory: the sections are incomplete.
        return false;
    }
}

void YCSFileManager::WriteSection(FILE* file, YCoordFolder* folder) {
    const YList<void*>& children = folder->m_Children;
    std::fputc('[', file);
    catalogue::WriteFlattened(file, FolderPath(folder));
    std::fputs("]\n", file);
    for (Position pos = children.GetHeadPosition(); pos != nullptr;) {
        auto* child = static_cast<YCoordNode*>(children.GetNext(pos));
        if (!child->IsFolder())
            continue;
        std::fputs("0,", file);
        catalogue::WriteFlattened(file, View(child->m_Name));
        std::fputc('\n', file);
    }
    for (Position pos = children.GetHeadPosition(); pos != nullptr;) {
        auto* child = static_cast<YCoordNode*>(children.GetNext(pos));
        if (child->IsFolder())
            continue;
        auto* entry = static_cast<YCoordFile*>(child);
        WriteEntryCode(file, entry->m_nCode);
        catalogue::WriteFlattened(file, View(entry->m_Name));
        std::fputc(',', file);
        catalogue::WriteFlattened(file, View(entry->m_Definition));
        std::fputc('\n', file);
    }
    std::fputs("-1\n", file);
}

std::string YCSFileManager::FolderBeyondLimits() const {
    struct Pending {
        YCoordFolder* folder;
        std::size_t depth;
        std::size_t length;
    };
    std::vector<Pending> pending;
    for (YCoordFolder* root : {m_pGeographic, m_pProjected, m_pFavorite})
        if (root != nullptr)
            pending.push_back({root, 1, WrittenNameLength(root)});
    while (!pending.empty()) {
        const Pending current = pending.back();
        pending.pop_back();
        if (!IsWithinFolderLimits(current.depth, current.length))
            return FolderPath(current.folder);
        const YList<void*>& children = current.folder->m_Children;
        for (Position pos = children.GetHeadPosition(); pos != nullptr;) {
            auto* child = static_cast<YCoordNode*>(children.GetNext(pos));
            if (child->IsFolder())
                pending.push_back({static_cast<YCoordFolder*>(child), current.depth + 1,
                                   current.length + 1 + WrittenNameLength(child)});
        }
    }
    return std::string();
}

void YCSFileManager::SaveProj4(int code, YString proj4) {
    try {
        const std::string path = YPlatform::FollowLinks(Proj4FilePath().c_str());
        // Appends of other processes and threads wait, so that taking back a record cut short
        // never cuts into theirs.
        const std::unique_ptr<YFileLock> lock = YFileLock::Acquire(path, true, kLockWait);
        if (!lock)
            return;
        // Not blocking, and only into a regular file: a FIFO or a device would swallow the
        // record or hold the writer for ever.
        const int fd = open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd < 0)
            return;
        struct stat st;
        if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            CPLError(CE_Failure, CPLE_FileIO, "%s is not a regular file; the record is not saved",
                     path.c_str());
            close(fd);
            return;
        }
        const off_t size = lseek(fd, 0, SEEK_END);
        std::string record = LacksFinalLineEnd(fd, size) ? "\r\n" : "";
        record += std::to_string(code);
        record += ',';
        record += catalogue::FlattenLineBreaks(View(proj4));
        record += "\r\n";
        // A record cut short (a full disk) is taken back, so no half record stays behind.
        if (!WriteAll(fd, record) && size >= 0)
            static_cast<void>(ftruncate(fd, size) == 0);
        close(fd);
    } catch (...) {
        // Out of memory: nothing was written.
    }
}

bool YCSFileManager::IsExist(YString proj4, int& code) {
    try {
        // Read whole without blocking: a FIFO or a device at the path is no record file.
        const FileSnapshot snapshot = catalogue::ReadSnapshot(Proj4FilePath().c_str());
        if (snapshot.kind != FileSnapshot::Kind::kRead)
            return false;
        // Records are stored on one line each, so a text with line breaks was stored flattened.
        const std::string wanted = catalogue::FlattenLineBreaks(View(proj4));
        catalogue::LineSplitter lines(snapshot.content);
        for (std::string_view line; lines.Next(line);) {
            // A NUL byte ends the line's text, as it would for any C string.
            line = line.substr(0, line.find('\0'));
            const std::size_t comma = line.find(',');
            if (comma == std::string_view::npos)
                continue;
            const std::string_view text = line.substr(comma + 1);
            if (!text.empty() && text == wanted) {
                code = catalogue::ParseCode(line.substr(0, comma));
                return true;
            }
        }
    } catch (...) {
        // Out of memory: reported as not found.
    }
    return false;
}

}  // namespace CCPlugIns
