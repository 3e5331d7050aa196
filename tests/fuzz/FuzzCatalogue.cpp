// The catalogue loader and the proj4.dat look-up on arbitrary file content. The first input
// byte picks the file (even: "CoordSystems.ini", odd: "proj4.dat"); the rest is its content.
//   - A loaded tree is consistent (every child names its folder as parent) and within the
//     folder limits, and saving it and loading it again gives a tree that saves to the same
//     bytes, as long as the file can carry the tree (see CheckTree).
//   - A save loses nothing: every entry and sub-folder line of a file the loader accepts is
//     in the saved file, and again in the file a second load and save give.
//   - A record appended to any proj4.dat is found again by IsExist.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "FuzzSupport.h"
#include "tests/catalogue/CatalogueContent.h"
#include "driver/catalogue/YCSFileManager.h"
#include "driver/catalogue/YCoordFile.h"
#include "driver/catalogue/YCoordFolder.h"

namespace {

using CCPlugIns::YCoordFile;
using CCPlugIns::YCoordFolder;
using CCPlugIns::YCoordNode;
using CCPlugIns::YCSFileManager;
using yrdfuzz::Check;

constexpr int kAppendedCode = 424242;
constexpr char kAppendedProj4[] = "+proj=fuzz +appended";

// Checks the parent links below folder; false when the tree holds what the file cannot carry:
// a folder name with '[', ']' or ':', or a folder sharing its name with a sibling (a section
// path names the last child of that name, and a section kept because its path named an entry
// may find a folder of that name on the next load).
bool CheckTree(const YCoordFolder* folder, int depth) {
    Check(depth <= YCSFileManager::kMaxFolderDepth);
    bool representable = true;
    std::set<std::string> names;
    std::set<std::string> folderNames;
    for (auto pos = folder->m_Children.GetHeadPosition(); pos != nullptr;) {
        auto* child = static_cast<YCoordNode*>(folder->m_Children.GetNext(pos));
        Check(child != nullptr && child->m_pParent == folder);
        const std::string name = child->m_Name.c_str();
        if (folderNames.count(name) != 0 || (child->IsFolder() && names.count(name) != 0))
            representable = false;
        names.insert(name);
        if (child->IsFolder()) {
            folderNames.insert(name);
            if (name.find_first_of("[]:") != std::string::npos)
                representable = false;
            representable =
                CheckTree(static_cast<const YCoordFolder*>(child), depth + 1) && representable;
        }
    }
    return representable;
}

bool CheckRoots(const YCSFileManager& manager) {
    bool representable = true;
    for (const YCoordFolder* root :
         {manager.m_pGeographic, manager.m_pProjected, manager.m_pFavorite}) {
        Check(root != nullptr && root->m_pParent == nullptr);
        representable = CheckTree(root, 1) && representable;
    }
    return representable;
}

void FuzzCatalogue(const std::string& catalogue, const std::string& content) {
    YCSFileManager manager;
    manager.LoadCSini();
    const bool representable = CheckRoots(manager);
    manager.Find("GCS:a:b");
    manager.Find("Favorite");

    const bool accepted = manager.LoadedFileKind() == YCSFileManager::LoadedFile::kCatalogue;
    Check(manager.SaveCatalogue() == (accepted ? YCSFileManager::SaveResult::kSaved
                                               : YCSFileManager::SaveResult::kNotCatalogue));
    if (!accepted)
        return;
    const std::string saved = yrdfuzz::ReadFile(catalogue);
    Check(cattest::FirstLostLine(content, saved).empty());
    YCSFileManager again;
    Check(again.LoadCSini());
    CheckRoots(again);
    again.SaveCSini();
    const std::string savedAgain = yrdfuzz::ReadFile(catalogue);
    Check(cattest::FirstLostLine(saved, savedAgain).empty());
    if (representable)
        Check(savedAgain == saved);
}

void FuzzProj4(const std::string& content) {
    YCSFileManager manager;
    int code = -1;
    manager.IsExist("+proj=longlat +datum=WGS84", code);
    manager.SaveProj4(kAppendedCode, kAppendedProj4);
    code = -1;
    Check(manager.IsExist(kAppendedProj4, code));
    if (content.find(kAppendedProj4) == std::string::npos)
        Check(code == kAppendedCode);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string& folder = yrdfuzz::ScratchResourceFolder();
    const std::string content(reinterpret_cast<const char*>(data + 1), size - 1);
    const bool catalogue = (data[0] & 1) == 0;
    const std::string path =
        folder + "/" +
        (catalogue ? YCSFileManager::kCatalogueFileName : YCSFileManager::kProj4FileName);
    yrdfuzz::WriteFile(path, content);
    if (catalogue)
        FuzzCatalogue(path, content);
    else
        FuzzProj4(content);
    yrdfuzz::RemoveFile(path);
    return 0;
}
