/*
 * Loads the catalogue into a YCSFileManager and finds its nodes by paths of names joined with ':'.
 * Resolve splits a path with Components, asks the manager for the first name and walks down the
 * child lists from there; ResolveFolder also demands that the end is a folder. The nodes returned
 * are those of the tree itself, not copies, so changing one changes the catalogue in memory.
 */
#include "tools/yrdcc/commands/YCatalogueTree.h"

#include "driver/catalogue/YCSFileManager.h"
#include "driver/catalogue/YCoordFolder.h"
#include "tools/yrdcc/commands/YDriverSession.h"
#include "tools/yrdcc/commands/YToolError.h"

namespace yrdcc {

namespace catalogue {

using CCPlugIns::YCSFileManager;
using CCPlugIns::YCoordFolder;
using CCPlugIns::YCoordNode;
using Position = YList<void*>::Position;

std::vector<YCoordNode*> ChildrenOf(YCoordFolder& folder) {
    std::vector<YCoordNode*> children;
    // GetNext also moves `pos` on, which is why the loop has no step of its own.
    for (Position pos = folder.m_Children.GetHeadPosition(); pos != nullptr;)
        children.push_back(static_cast<YCoordNode*>(folder.m_Children.GetNext(pos)));
    return children;
}

std::vector<std::string> Components(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t colon = path.find(YCSFileManager::kPathSeparator, start);
        // At the last part `colon` is npos, and the oversized length makes substr take the rest.
        // "GCS::A:" gives "GCS" and "A", since the empty parts are dropped below.
        const std::string part = path.substr(start, colon - start);
        if (!part.empty())
            parts.push_back(part);
        if (colon == std::string::npos)
            return parts;
        start = colon + 1;
    }
}

// `count` must not exceed parts.size(), as the index is not checked; a count of 0 gives an empty
// string.
std::string Join(const std::vector<std::string>& parts, std::size_t count) {
    std::string path;
    for (std::size_t i = 0; i < count; ++i)
        path += (i > 0 ? ":" : "") + parts[i];
    return path;
}

YCoordNode& Resolve(YCSFileManager& manager, const std::string& path) {
    const std::vector<std::string> parts = Components(path);
    // Find is given the first name only. A path without names, such as ":", skips the call and
    // fails like an unknown start.
    YCoordNode* node = parts.empty() ? nullptr : manager.Find(YString(parts[0].c_str()));
    if (node == nullptr)
        throw YToolError::Usage("catalogue path '" + path +
                                "' does not start with GCS, PCS or Favorite; " + kShowHint);
    for (std::size_t i = 1; i < parts.size(); ++i) {
        YCoordNode* match = nullptr;
        // The cast is valid only for a folder, so this test must come first. An entry in mid-path
        // leaves `match` null and is reported like a missing name.
        if (node->IsFolder())
            for (YCoordNode* child : ChildrenOf(*static_cast<YCoordFolder*>(node)))
                if (parts[i] == child->m_Name.c_str())
                    match = child;  // the last of equal names, as the catalogue reads it
        // Join(parts, i) is the stretch already found: for GCS:A:B with B missing, `i` is 2 and
        // the message says no 'B' in GCS:A.
        if (match == nullptr)
            throw YToolError::Usage("the catalogue has no '" + parts[i] + "' in " + Join(parts, i) +
                                    "; " + kShowHint);
        node = match;
    }
    return *node;
}

YCoordFolder& ResolveFolder(YCSFileManager& manager, const std::string& path) {
    YCoordNode& node = Resolve(manager, path);
    if (!node.IsFolder())
        throw YToolError::Usage("'" + path + "' is an entry, not a folder; " + kShowHint);
    return static_cast<YCoordFolder&>(node);
}

std::string CataloguePath() { return YCSFileManager::CatalogueFilePath().c_str(); }

void Load(YCSFileManager& manager) {
    YDriverSession::RequireResources();
    manager.LoadCSini();
    const std::string path = CataloguePath();
    // The outcome of LoadCSini is read from the manager afterwards. The two kinds named here
    // throw, so a caller gets no further with such a file; the others count as loaded.
    switch (manager.LoadedFileKind()) {
    case YCSFileManager::LoadedFile::kUnreadable:
        throw YToolError::Data(
            "cannot read the catalogue " + path +
            " (it is left as it is); check that it is a readable regular file, not a "
            "FIFO, a device or a folder");
    case YCSFileManager::LoadedFile::kNotCatalogue:
        throw YToolError::Data("the file " + path +
                               " is not a catalogue (it holds binary data, or no [GCS], [PCS], "
                               "[Favorite] or [END] section), so it is left as it is; move it "
                               "aside to start a new catalogue, or mend it");
    default:
        return;
    }
}

}  // namespace catalogue

}  // namespace yrdcc
