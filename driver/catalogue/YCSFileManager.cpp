// The catalogue manager: its roots, look-ups by path and the editing of folders.

#include "driver/catalogue/YCSFileManager.h"

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "driver/catalogue/CatalogueSections.h"
#include "driver/catalogue/YCoordFile.h"
#include "driver/catalogue/YCoordFolder.h"

namespace CCPlugIns {

namespace {

// The placeholder name that an added definition's own name replaces.
constexpr const char* kUnnamedPlaceholder = "unnamed";

using Position = YList<void*>::Position;

// The list stores untyped pointers, so whatever is put in it must be a node whose YCoordNode part
// lies at the stored address.
YCoordNode* NodeAt(const YList<void*>& children, Position pos) {
    return static_cast<YCoordNode*>(children.GetAt(pos));
}

// A component is a view into a longer path without a NUL of its own, so the lengths are compared
// first and then exactly that many bytes. Case matters here, unlike in InsertInNameOrder.
bool NameEquals(const YString& name, std::string_view component) {
    return static_cast<std::size_t>(name.GetLength()) == component.size() &&
           std::memcmp(name.c_str(), component.data(), component.size()) == 0;
}

// The last child of folder named component, or null.
YCoordNode* LastChildNamed(YCoordFolder* folder, std::string_view component) {
    const YList<void*>& children = folder->m_Children;
    // Walking from the tail makes the first match the last child of that name.
    for (Position pos = children.GetTailPosition(); pos != nullptr; pos = pos->pPrev) {
        YCoordNode* child = NodeAt(children, pos);
        if (NameEquals(child->m_Name, component))
            return child;
    }
    return nullptr;
}

// Inserts file before the first entry whose name collates after file's, ignoring case; at the
// end when there is none. The folder takes the file over.
void InsertInNameOrder(YCoordFolder* folder, std::unique_ptr<YCoordFile> file) {
    YList<void*>& children = folder->m_Children;
    Position pos = children.GetHeadPosition();
    for (; pos != nullptr; pos = pos->pNext) {
        YCoordNode* child = NodeAt(children, pos);
        // The comparison is strict, so a new entry goes after those with an equal name. With the
        // entry Alpha, the folder Beta and the entry Gamma, adding Delta passes Alpha, skips Beta
        // and stops at Gamma.
        if (!child->IsFolder() && file->m_Name.CompareNoCase(child->m_Name) < 0)
            break;
    }
    if (pos != nullptr)
        children.InsertBefore(pos, file.get());
    else
        children.AddTail(file.get());
    // Ownership is given up only once the list holds the pointer; if the insertion throws, the
    // unique_ptr still destroys the entry.
    file.release();
}

// The entry knows its parent but is not yet among the folder's children; InsertInNameOrder does
// that. Name and caption start out equal, and DeleteFile later goes by the caption.
std::unique_ptr<YCoordFile> NewFile(YCoordFolder* folder, const YString& name) {
    auto file = std::unique_ptr<YCoordFile>(new YCoordFile());
    file->m_pParent = folder;
    file->m_Name = name;
    file->m_Caption = name;
    return file;
}

// Unlinks and destroys the first entry of folder that matches; folders are skipped.
template <typename Matches>
void DeleteFirstFile(YCoordFolder* folder, Matches matches) {
    if (folder == nullptr)
        return;
    YList<void*>& children = folder->m_Children;
    for (Position pos = children.GetHeadPosition(); pos != nullptr; pos = pos->pNext) {
        YCoordNode* child = NodeAt(children, pos);
        if (child->IsFolder())
            continue;
        auto* file = static_cast<YCoordFile*>(child);
        if (matches(*file)) {
            // The entry is unlinked before it is destroyed, so the list does not keep a dangling
            // pointer. The loop must end here, as pos no longer belongs to the list.
            children.RemoveAt(pos);
            delete file;
            return;
        }
    }
}

YCoordFolder* CopyOfRoot(const YCoordFolder* root) {
    return root != nullptr ? new YCoordFolder(*root) : nullptr;
}

}  // namespace

YCSFileManager::YCSFileManager()
    : m_pGeographic(nullptr), m_pProjected(nullptr), m_pFavorite(nullptr) {}

// The delegated constructor sets the roots to null first, so a copy that fails midway destroys
// just the roots made so far. Once that constructor has finished, a throw from this body also runs
// the destructor; DestroyRoots leaves null pointers, which makes its second call harmless.
YCSFileManager::YCSFileManager(const YCSFileManager& other) : YCSFileManager() {
    try {
        m_pGeographic = CopyOfRoot(other.m_pGeographic);
        m_pProjected = CopyOfRoot(other.m_pProjected);
        m_pFavorite = CopyOfRoot(other.m_pFavorite);
        m_eLoadedFile = other.m_eLoadedFile;
        m_nLoadedDigest = other.m_nLoadedDigest;
        m_Kept = other.m_Kept;
    } catch (...) {
        DestroyRoots();
        throw;
    }
}

YCSFileManager& YCSFileManager::operator=(const YCSFileManager& other) {
    if (&other != this) {
        // Everything that can run out of memory happens in this copy, before the old roots go, so
        // a failure leaves the manager as it was. After the swaps the copy holds null roots and
        // its destructor does not touch the new ones.
        YCSFileManager copy(other);
        DestroyRoots();
        std::swap(m_pGeographic, copy.m_pGeographic);
        std::swap(m_pProjected, copy.m_pProjected);
        std::swap(m_pFavorite, copy.m_pFavorite);
        m_eLoadedFile = copy.m_eLoadedFile;
        m_nLoadedDigest = copy.m_nLoadedDigest;
        std::swap(m_Kept, copy.m_Kept);
    }
    return *this;
}

YCSFileManager::~YCSFileManager() { DestroyRoots(); }

void* YCSFileManager::operator new(std::size_t nBytes) { return YAllocate(nBytes); }

void YCSFileManager::operator delete(void* pBlock) { YRelease(pBlock); }

// Deletes the three trees and resets the pointers, so that it can be called again and a look-up
// finds no root instead of a destroyed one. Nodes obtained earlier from Find are invalid
// afterwards.
void YCSFileManager::DestroyRoots() {
    delete m_pGeographic;
    delete m_pProjected;
    delete m_pFavorite;
    m_pGeographic = nullptr;
    m_pProjected = nullptr;
    m_pFavorite = nullptr;
}

void YCSFileManager::CreateRoots() {
    DestroyRoots();
    const auto newRoot = [](const char* name, const char* caption) {
        auto* root = new YCoordFolder();
        root->m_Name = name;
        root->m_Caption = caption;
        return root;
    };
    // Each root goes into its member before the next is made, so one that cannot be allocated
    // leaves the earlier ones owned by the manager and the later members null.
    m_pGeographic = newRoot(kGeographicName, kGeographicCaption);
    m_pProjected = newRoot(kProjectedName, kProjectedCaption);
    m_pFavorite = newRoot(kFavoriteName, kFavoriteCaption);
}

YCoordFolder* YCSFileManager::RootNamed(const char* name) const {
    // Before a load the roots are null and are skipped, so each name then gives null.
    for (YCoordFolder* root : {m_pGeographic, m_pProjected, m_pFavorite})
        if (root != nullptr && root->m_Name.Compare(name) == 0)
            return root;
    return nullptr;
}

// Walks down one component at a time, keeping the deepest node reached.
// "GCS:Europe:Nowhere:Nordic" goes to the root, then to Europe, stays there for Nowhere and still
// finds Nordic below Europe. A result therefore does not prove that the whole path exists; a
// caller that needs this must check the node's name and parents. Once an entry is reached, the
// remaining components change nothing.
YCoordNode* YCSFileManager::Find(YString path) {
    const std::string_view text(path.c_str(), static_cast<std::size_t>(path.GetLength()));
    YCoordNode* current = nullptr;
    catalogue::ForEachComponent(text, [&](std::string_view component) {
        if (current == nullptr) {
            // RootNamed needs a NUL-terminated string, which a view into the middle of the path is
            // not. With no root found, returning false ends the walk and leaves the result null.
            current = RootNamed(std::string(component).c_str());
            return current != nullptr;
        }
        if (current->IsFolder())
            if (YCoordNode* child = LastChildNamed(static_cast<YCoordFolder*>(current), component))
                current = child;
        return true;
    });
    return current;
}

void YCSFileManager::AddFile(YCoordFolder* folder, int code, YString name) {
    if (folder == nullptr)
        return;
    try {
        std::unique_ptr<YCoordFile> file = NewFile(folder, name);
        file->m_nCode = code;
        InsertInNameOrder(folder, std::move(file));
    } catch (...) {
        // Out of memory: the folder stays as it was.
    }
}

void YCSFileManager::AddFile(YCoordFolder* folder, YString definition, YString name) {
    if (folder == nullptr)
        return;
    try {
        std::unique_ptr<YCoordFile> file = NewFile(folder, name);
        file->m_nCode = YCoordFile::kCodeOwnDefinition;
        file->m_Definition = definition;
        // The stored text is the one after the replacement, and DeleteFile compares against it. An
        // entry added as "unnamed" with the name Site is found by the definition "Site", not by
        // the one passed in here.
        file->m_Definition.Replace(kUnnamedPlaceholder, name);
        InsertInNameOrder(folder, std::move(file));
    } catch (...) {
        // Out of memory: the folder stays as it was.
    }
}

void YCSFileManager::DeleteFile(YCoordFolder* folder, int code, YString name) {
    DeleteFirstFile(folder, [&](const YCoordFile& file) {
        // Both must match, since several entries may share a code or a caption. Entries with a
        // definition of their own all get the same code from AddFile, so the overload below tells
        // them apart by definition.
        return file.m_nCode == code && file.m_Caption.Compare(name) == 0;
    });
}

void YCSFileManager::DeleteFile(YCoordFolder* folder, YString definition, YString name) {
    DeleteFirstFile(folder, [&](const YCoordFile& file) {
        return file.m_Definition.Compare(definition) == 0 && file.m_Caption.Compare(name) == 0;
    });
}

}  // namespace CCPlugIns
