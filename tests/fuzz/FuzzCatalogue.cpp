// The catalogue loader and the proj4.dat look-up on arbitrary file content. The first input
// byte picks the file (even: "CoordSystems.ini", odd: "proj4.dat"); the rest is its content.
//   - A loaded tree is consistent (every child names its folder as parent), and saving it and
//     loading it again gives a tree that saves to the same bytes, as long as the file can carry
//     the tree (see CheckTree).
//   - A record appended to any proj4.dat is found again by IsExist.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "FuzzSupport.h"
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
// a folder name with '[', ']' or ':', a folder sharing its name with a sibling (a section
// path names the last child of that name), or a favourite still given by its EPSG code. Such
// a favourite comes from a section that reached the favourites through another spelling
// ("[:Favorite]", "[Favorite:missing]") before "[Favorite]" set the favourites flag; the saved
// file lists it under "[Favorite]", where the next load turns it into a code -2 entry.
bool CheckTree(const YCoordFolder* folder, bool inFavorites) {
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
        if (inFavorites && !child->IsFolder() &&
            static_cast<const YCoordFile*>(child)->m_nCode != -2)
            representable = false;
        if (child->IsFolder()) {
            folderNames.insert(name);
            if (name.find_first_of("[]:") != std::string::npos)
                representable = false;
            representable =
                CheckTree(static_cast<const YCoordFolder*>(child), inFavorites) && representable;
        }
    }
    return representable;
}

bool CheckRoots(const YCSFileManager& manager) {
    bool representable = true;
    for (const YCoordFolder* root :
         {manager.m_pGeographic, manager.m_pProjected, manager.m_pFavorite}) {
        Check(root != nullptr && root->m_pParent == nullptr);
        representable = CheckTree(root, root == manager.m_pFavorite) && representable;
    }
    return representable;
}

void FuzzCatalogue(const std::string& catalogue) {
    YCSFileManager manager;
    manager.LoadCSini();
    const bool representable = CheckRoots(manager);
    manager.Find("GCS:a:b");
    manager.Find("Favorite");

    manager.SaveCSini();
    const std::string saved = yrdfuzz::ReadFile(catalogue);
    YCSFileManager again;
    Check(again.LoadCSini());
    CheckRoots(again);
    again.SaveCSini();
    if (representable)
        Check(yrdfuzz::ReadFile(catalogue) == saved);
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
        FuzzCatalogue(path);
    else
        FuzzProj4(content);
    yrdfuzz::RemoveFile(path);
    return 0;
}
