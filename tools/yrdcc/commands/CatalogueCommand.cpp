// catalogue: the user's tree of coordinate systems in CoordSystems.ini.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "driver/Ycc.h"
#include "driver/catalogue/YCSFileManager.h"
#include "driver/catalogue/YCoordFile.h"
#include "driver/catalogue/YCoordFolder.h"
#include "facade/CCSpatialReference.h"
#include "tools/yrdcc/YExitCode.h"
#include "tools/yrdcc/commands/YArguments.h"
#include "tools/yrdcc/commands/YCommand.h"
#include "tools/yrdcc/commands/YDefinitionReader.h"
#include "tools/yrdcc/commands/YDriverSession.h"
#include "tools/yrdcc/commands/YNumbers.h"
#include "tools/yrdcc/commands/YOutput.h"
#include "tools/yrdcc/commands/YUtf8.h"
#include "tools/yrdcc/commands/YToolError.h"

namespace yrdcc {

namespace {

using CCPlugIns::YCSFileManager;
using CCPlugIns::YCoordFile;
using CCPlugIns::YCoordFolder;
using CCPlugIns::YCoordNode;
using Position = YList<void*>::Position;

constexpr int kIndent = 2;
constexpr const char kShowHint[] = "see 'yrdcc catalogue show'";
// Loads, edits and saves of one change: the first without the lock, the rest holding it.
constexpr int kEditAttempts = 4;

std::vector<YCoordNode*> ChildrenOf(YCoordFolder& folder) {
    std::vector<YCoordNode*> children;
    for (Position pos = folder.m_Children.GetHeadPosition(); pos != nullptr;)
        children.push_back(static_cast<YCoordNode*>(folder.m_Children.GetNext(pos)));
    return children;
}

std::vector<std::string> Components(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t colon = path.find(YCSFileManager::kPathSeparator, start);
        const std::string part = path.substr(start, colon - start);
        if (!part.empty())
            parts.push_back(part);
        if (colon == std::string::npos)
            return parts;
        start = colon + 1;
    }
}

std::string Join(const std::vector<std::string>& parts, std::size_t count) {
    std::string path;
    for (std::size_t i = 0; i < count; ++i)
        path += (i > 0 ? ":" : "") + parts[i];
    return path;
}

// The node the path names, each component matching a child exactly (the manager's Find
// passes over components that match nothing, which would put entries into the wrong folder).
YCoordNode& Resolve(YCSFileManager& manager, const std::string& path) {
    const std::vector<std::string> parts = Components(path);
    YCoordNode* node = parts.empty() ? nullptr : manager.Find(YString(parts[0].c_str()));
    if (node == nullptr)
        throw YToolError::Usage("catalogue path '" + path +
                                "' does not start with GCS, PCS or Favorite; " + kShowHint);
    for (std::size_t i = 1; i < parts.size(); ++i) {
        YCoordNode* match = nullptr;
        if (node->IsFolder())
            for (YCoordNode* child : ChildrenOf(*static_cast<YCoordFolder*>(node)))
                if (parts[i] == child->m_Name.c_str())
                    match = child;  // the last of equal names, as the catalogue reads it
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

// Loads the user's catalogue. A missing file is an empty catalogue; a file that cannot be
// read, or that is no catalogue, is an error, and saving never replaces it.
void Load(YCSFileManager& manager) {
    YDriverSession::RequireResources();
    manager.LoadCSini();
    const std::string path = CataloguePath();
    switch (manager.LoadedFileKind()) {
    case YCSFileManager::LoadedFile::kUnreadable:
        throw YToolError::Data("cannot read the catalogue " + path +
                               " (it is left as it is); check that it is a readable file");
    case YCSFileManager::LoadedFile::kNotCatalogue:
        throw YToolError::Data("the file " + path +
                               " is not a catalogue (it holds binary data, or no [GCS], [PCS], "
                               "[Favorite] or [END] section), so it is left as it is; move it "
                               "aside to start a new catalogue, or mend it");
    default:
        return;
    }
}

YToolError SaveError(const std::string& path, YCSFileManager::SaveResult result, int error) {
    if (result == YCSFileManager::SaveResult::kLockTimeout || error == ETIMEDOUT)
        return YToolError::Data("the catalogue " + path +
                                " could not be written (it is unchanged): another "
                                "program kept it locked for " +
                                std::to_string(YCSFileManager::kLockWaitMs / 1000) +
                                " s; try again");
    if (result == YCSFileManager::SaveResult::kChangedOnDisk)
        return YToolError::Data("the catalogue " + path +
                                " could not be written (it is unchanged): other programs kept "
                                "changing it; try again");
    return YToolError::Data("the catalogue " + path + " could not be written (it is unchanged)" +
                            (error != 0 ? std::string(" (") + std::strerror(error) + ")" : "") +
                            "; check that the resource folder is writable");
}

// Loads the catalogue, applies the change and saves it. When another program saved the
// catalogue since it was loaded, nothing is written; the catalogue is loaded again and the
// change applied anew, this time holding the catalogue's lock from the load to the save, so
// that every program's change is kept.
void Edit(const std::function<void(YCSFileManager&)>& change) {
    const std::string path = CataloguePath();
    auto result = YCSFileManager::SaveResult::kChangedOnDisk;
    for (int attempt = 0; attempt < kEditAttempts; ++attempt) {
        std::shared_ptr<void> lock;
        if (attempt > 0 && !(lock = YCSFileManager::LockCatalogue()))
            throw SaveError(path, YCSFileManager::SaveResult::kWriteFailed, errno);
        YCSFileManager manager;
        Load(manager);
        change(manager);
        result = manager.SaveCatalogue();
        if (result == YCSFileManager::SaveResult::kSaved)
            return;
        if (result != YCSFileManager::SaveResult::kChangedOnDisk)
            throw SaveError(path, result, 0);
    }
    throw SaveError(path, result, 0);
}

std::string EntryLabel(const YCoordFile& entry) {
    if (entry.m_nCode == YCoordFile::kCodeOwnDefinition)
        return "WKT";
    return "EPSG:" + std::to_string(entry.m_nCode);
}

void PrintFolder(YOutput& out, YCoordFolder& folder, int depth) {
    const std::string indent(static_cast<std::size_t>(depth * kIndent), ' ');
    for (YCoordNode* child : ChildrenOf(folder)) {
        if (child->IsFolder()) {
            out.Append(indent + YOutput::Field(child->m_Name.c_str()) + "/\n");
            PrintFolder(out, *static_cast<YCoordFolder*>(child), depth + 1);
        } else {
            const auto& entry = *static_cast<YCoordFile*>(child);
            std::string label = EntryLabel(entry);
            label.resize(std::max<std::size_t>(label.size() + 2, 12), ' ');
            out.Append(indent + label + YOutput::Field(entry.m_Name.c_str()) + "\n");
        }
    }
}

void PrintRoot(YOutput& out, YCoordFolder* root) {
    if (root == nullptr)
        return;
    out.Append(YOutput::Field(root->m_Name.c_str()) + ": " +
               YOutput::Field(root->m_Caption.c_str()) + "\n");
    PrintFolder(out, *root, 1);
}

int Show(const YArguments& args) {
    args.RequirePositionals(1, 1, "yrdcc catalogue show");
    YCSFileManager manager;
    Load(manager);
    YOutput out;
    PrintRoot(out, manager.m_pGeographic);
    PrintRoot(out, manager.m_pProjected);
    PrintRoot(out, manager.m_pFavorite);
    out.Flush();
    return kExitSuccess;
}

int Find(const YArguments& args) {
    args.RequirePositionals(2, 2, "yrdcc catalogue find PATH");
    YCSFileManager manager;
    Load(manager);
    YCoordNode& node = Resolve(manager, args.Positionals()[1]);
    YOutput out;
    if (node.IsFolder()) {
        out.Append(YOutput::Field(node.m_Caption.c_str()) + "/\n");
        PrintFolder(out, static_cast<YCoordFolder&>(node), 1);
    } else {
        const auto& entry = static_cast<YCoordFile&>(node);
        out.Append(EntryLabel(entry) + "\t" + YOutput::Field(entry.m_Name.c_str()) + "\n");
        if (!entry.m_Definition.IsEmpty())
            out.Append(YOutput::Field(entry.m_Definition.c_str()) + "\n");
    }
    out.Flush();
    return kExitSuccess;
}

// An entry's name goes into one field of a catalogue line.
std::string CheckedName(const std::string& name) {
    if (name.empty())
        throw YToolError::Usage("the entry's name is empty");
    if (name.find_first_of(",\t\r\n") != std::string::npos || YUtf8::HasControl(name))
        throw YToolError::Usage("the name '" + YOutput::Field(name) +
                                "' holds a comma, a tab or a line end (or another control "
                                "character), which the catalogue file cannot store in an "
                                "entry's name");
    return name;
}

std::vector<YCoordFile*> EntriesNamed(YCoordFolder& folder, const std::string& name) {
    std::vector<YCoordFile*> entries;
    for (YCoordNode* child : ChildrenOf(folder))
        if (!child->IsFolder() && name == child->m_Caption.c_str())
            entries.push_back(static_cast<YCoordFile*>(child));
    return entries;
}

int Add(const YArguments& args) {
    args.RequirePositionals(3, 3, "yrdcc catalogue add PATH (--code N | --definition TEXT) NAME");
    args.RequireNotBoth("code", "definition");
    if (!args.Has("code") && !args.Has("definition"))
        throw YToolError::Usage("give the entry's system with --code N or --definition TEXT");
    const std::string folderPath = args.Positionals()[1];
    const std::string name = CheckedName(args.Positionals()[2]);
    YDriverSession::RequireResources();
    int code = 0;
    YString wkt;
    if (args.Has("code")) {
        code = YNumbers::RequireInt(args.Value("code"), "--code", "give an EPSG code");
        if (code <= 0 || CCPlugIns::Ycc::GetPcsEPSGString(code).IsEmpty())
            throw YToolError::Usage("--code " + args.Value("code") +
                                    " is not a system of the EPSG tables; check it with "
                                    "'yrdcc epsg " +
                                    args.Value("code") + "'");
    } else {
        const auto reference = YDefinitionReader::ReadGeoreferenced(args.Value("definition"));
        reference->exportToWkt(wkt);
        if (wkt.IsEmpty())
            throw YToolError::Data("the definition gives no WKT to store");
    }
    Edit([&](YCSFileManager& manager) {
        YCoordFolder& folder = ResolveFolder(manager, folderPath);
        if (!wkt.IsEmpty()) {
            manager.AddFile(&folder, wkt, YString(name.c_str()));
            return;
        }
        for (const YCoordFile* entry : EntriesNamed(folder, name))
            if (entry->m_nCode == code)
                throw YToolError::Usage(folderPath + " already holds " + name +
                                        " with EPSG:" + std::to_string(code));
        manager.AddFile(&folder, code, YString(name.c_str()));
    });
    return kExitSuccess;
}

// Removes the one entry of folder that name (and code, when given) picks.
void RemoveEntry(YCSFileManager& manager, const YArguments& args) {
    const std::string folderPath = args.Positionals()[1];
    const std::string name = args.Positionals()[2];
    YCoordFolder& folder = ResolveFolder(manager, folderPath);
    std::vector<YCoordFile*> entries = EntriesNamed(folder, name);
    if (args.Has("code")) {
        const int code = YNumbers::RequireInt(args.Value("code"), "--code",
                                              "give the entry's EPSG code, or -2 for WKT");
        std::vector<YCoordFile*> matching;
        for (YCoordFile* entry : entries)
            if (entry->m_nCode == code)
                matching.push_back(entry);
        entries.swap(matching);
    }
    if (entries.empty())
        throw YToolError::Usage(folderPath + " holds no entry named '" + name + "'" +
                                (args.Has("code") ? " with that code" : "") + "; " + kShowHint);
    if (entries.size() > 1)
        throw YToolError::Usage(folderPath + " holds " + std::to_string(entries.size()) +
                                " entries named '" + name + "'; pick one with --code N");
    const YCoordFile& entry = *entries.front();
    if (entry.m_nCode == YCoordFile::kCodeOwnDefinition)
        manager.DeleteFile(&folder, entry.m_Definition, YString(name.c_str()));
    else
        manager.DeleteFile(&folder, entry.m_nCode, YString(name.c_str()));
}

int Remove(const YArguments& args) {
    args.RequirePositionals(3, 3, "yrdcc catalogue remove PATH NAME [--code N]");
    Edit([&](YCSFileManager& manager) { RemoveEntry(manager, args); });
    return kExitSuccess;
}

// ---- mkdir ------------------------------------------------------------------------------------

// A folder's name is a path component and a section name of the catalogue file.
void CheckFolderName(const std::string& name, const std::string& path) {
    if (name.find_first_of(",\t\r\n[]") != std::string::npos || YUtf8::HasControl(name))
        throw YToolError::Usage("the folder name '" + YOutput::Field(name) + "' in '" +
                                YOutput::Field(path) +
                                "' holds a comma, a tab, a bracket or a line end (or another "
                                "control character), which the catalogue file cannot store in "
                                "a folder's name");
    if (name.find_first_not_of(' ') == std::string::npos || name.front() == ' ' ||
        name.back() == ' ')
        throw YToolError::Usage("the folder name '" + name + "' in '" + path +
                                "' is blank or starts or ends with a blank");
}

YCoordFolder& NewFolder(YCoordFolder& parent, const std::string& name) {
    auto folder = std::unique_ptr<YCoordFolder>(new YCoordFolder());
    folder->m_pParent = &parent;
    folder->m_Name = YString(name.c_str());
    folder->m_Caption = folder->m_Name;
    parent.m_Children.AddTail(folder.get());
    return *folder.release();
}

// The child folder of that name (the last, as the catalogue reads it), or null. An entry of
// that name stands in the way.
YCoordFolder* ChildFolder(YCoordFolder& parent, const std::string& name, const std::string& path) {
    YCoordNode* match = nullptr;
    for (YCoordNode* child : ChildrenOf(parent))
        if (name == child->m_Name.c_str())
            match = child;
    if (match != nullptr && !match->IsFolder())
        throw YToolError::Usage("'" + path + "' names an entry, not a folder; " + kShowHint);
    return static_cast<YCoordFolder*>(match);
}

// Creates the folder PATH and every missing folder above it, as mkdir -p does.
int Mkdir(const YArguments& args) {
    args.RequirePositionals(2, 2, "yrdcc catalogue mkdir PATH");
    const std::string path = args.Positionals()[1];
    const std::vector<std::string> parts = Components(path);
    if (parts.size() < 2)
        throw YToolError::Usage("give the new folder below a root, like GCS:Europe");
    for (const std::string& part : parts)
        CheckFolderName(part, path);
    Edit([&](YCSFileManager& manager) {
        YCoordFolder* folder = &ResolveFolder(manager, parts[0]);
        bool created = false;
        for (std::size_t i = 1; i < parts.size(); ++i) {
            YCoordFolder* child = ChildFolder(*folder, parts[i], Join(parts, i + 1));
            if (child == nullptr) {
                child = &NewFolder(*folder, parts[i]);
                created = true;
            }
            folder = child;
        }
        if (!created)
            throw YToolError::Usage("the catalogue already holds the folder '" + path + "'");
    });
    return kExitSuccess;
}

int RunCatalogue(const std::vector<std::string>& words) {
    const YArguments args(words, {{"code", 1}, {"definition", 1}});
    if (args.Positionals().empty())
        throw YToolError::Usage(
            "give show, find, add, remove or mkdir; see 'yrdcc catalogue --help'");
    const std::string action = args.Positionals()[0];
    if (action != "add" && action != "remove" && args.Has("code"))
        throw YToolError::Usage("--code applies to add and remove only");
    if (action != "add" && args.Has("definition"))
        throw YToolError::Usage("--definition applies to add only");
    if (action == "show")
        return Show(args);
    if (action == "find")
        return Find(args);
    if (action == "add")
        return Add(args);
    if (action == "remove")
        return Remove(args);
    if (action == "mkdir")
        return Mkdir(args);
    throw YToolError::Usage("'" + action +
                            "' is not a catalogue action; give show, find, add, "
                            "remove or mkdir");
}

}  // namespace

const YCommand kCatalogueCommand = {
    "catalogue", "show and edit the user's catalogue of coordinate systems",
    "usage: yrdcc catalogue show\n"
    "       yrdcc catalogue find PATH\n"
    "       yrdcc catalogue add PATH (--code N | --definition DEFINITION) NAME\n"
    "       yrdcc catalogue remove PATH NAME [--code N]\n"
    "       yrdcc catalogue mkdir PATH\n"
    "\n"
    "The catalogue is the resource folder's CoordSystems.ini: three roots, GCS (geographic),\n"
    "PCS (projected) and Favorite, with folders and entries below them. A PATH names a\n"
    "folder or an entry by its names joined with ':' (GCS:Europe:ETRS89).\n"
    "\n"
    "  show             the whole tree; an entry shows as EPSG:CODE or WKT (its own\n"
    "                   definition), then its name\n"
    "  find PATH        one folder's contents, or one entry with its definition\n"
    "  add PATH ... NAME  adds an entry to the folder PATH, in name order: a system of the\n"
    "                   EPSG tables (--code N) or one given by any definition 'yrdcc info'\n"
    "                   reads (--definition), stored as WKT\n"
    "  remove PATH NAME   removes the entry NAME from the folder PATH; --code N picks one of\n"
    "                   several entries of that name (-2 for a WKT entry)\n"
    "  mkdir PATH       creates the folder PATH and any missing folder above it\n"
    "                   (GCS:Europe); names hold no comma, tab, bracket or line end\n"
    "\n"
    "Changes are written whole: the file is replaced only once the new catalogue is\n"
    "completely on disk. Programs that change the catalogue at the same time keep each\n"
    "other's changes: a change is saved under the catalogue's lock (flock) and only over\n"
    "the file it was made to; when another program saved in between, the tool loads the\n"
    "catalogue again and makes its change anew. A file that is not a catalogue is never\n"
    "replaced. A symbolic link at CoordSystems.ini stays; the file it leads to is replaced.\n"
    "\n"
    "example: yrdcc catalogue add GCS --code 4326 \"WGS 84\"\n",
    RunCatalogue};

}  // namespace yrdcc
