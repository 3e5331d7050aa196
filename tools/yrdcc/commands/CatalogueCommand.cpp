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
#include "tools/yrdcc/commands/YCatalogueTree.h"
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
using catalogue::CataloguePath;
using catalogue::ChildrenOf;
using catalogue::Components;
using catalogue::Join;
using catalogue::kShowHint;
using catalogue::Load;
using catalogue::Resolve;
using catalogue::ResolveFolder;

// Blanks added for each level of depth in the printed tree.
constexpr int kIndent = 2;
// Loads, edits and saves of one change: the first without the lock, the rest holding it.
constexpr int kEditAttempts = 4;

// Turns a failed save into the message for the user. error is an errno value, or 0 when none is
// known. ETIMEDOUT counts as a lock timeout whatever the result says, because Edit reports a lock
// it could not get as kWriteFailed together with errno.
YToolError SaveError(const std::string& path, YCSFileManager::SaveResult result, int error) {
    if (result == YCSFileManager::SaveResult::kLockTimeout || error == ETIMEDOUT)
        return YToolError::Data("the catalogue " + path +
                                " could not be written (it is unchanged): another "
                                "program kept it locked for " +
                                std::to_string(YCSFileManager::kLockWaitMs / 1000) +
                                " s; try again");
    if (result == YCSFileManager::SaveResult::kBeyondLimits)
        return YToolError::Data("the catalogue " + path +
                                " could not be written (it is unchanged): a folder lies beyond "
                                "the folder limits");
    if (result == YCSFileManager::SaveResult::kChangedOnDisk)
        return YToolError::Data("the catalogue " + path +
                                " could not be written (it is unchanged): other programs kept "
                                "changing it; try again");
    // The remaining failures get the system's reason in brackets, but only when an errno value
    // came with them; a result of SaveCatalogue is passed on with 0 and so shows no reason.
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
    // Every pass overwrites this value. The loop runs to its end only when each attempt found the
    // file changed, so the final throw reports kChangedOnDisk.
    auto result = YCSFileManager::SaveResult::kChangedOnDisk;
    for (int attempt = 0; attempt < kEditAttempts; ++attempt) {
        // Declared before the manager, so the lock is released after the manager is destroyed and
        // covers the load, the change and the save. It ends with the pass, and the next attempt
        // takes a lock of its own.
        std::shared_ptr<void> lock;
        // Attempt 0 goes without the lock, which suits the usual case of no other writer; attempts
        // 1 to 3 must get it. errno is read at once, before another call can replace it.
        if (attempt > 0 && !(lock = YCSFileManager::LockCatalogue()))
            throw SaveError(path, YCSFileManager::SaveResult::kWriteFailed, errno);
        YCSFileManager manager;
        Load(manager);
        // The change can run up to four times, each time on a newly loaded tree. It must therefore
        // look its folders up again, keep no pointers from an earlier run, and set captured
        // results instead of adding to them. When it throws, the save is skipped and the file
        // stays as it was.
        change(manager);
        result = manager.SaveCatalogue();
        if (result == YCSFileManager::SaveResult::kSaved)
            return;
        // Only a file changed by another program is worth a new attempt; other failures end the
        // edit at once.
        if (result != YCSFileManager::SaveResult::kChangedOnDisk)
            throw SaveError(path, result, 0);
    }
    throw SaveError(path, result, 0);
}

// The short form of an entry's system: WKT for an entry with its own definition, otherwise its
// code, such as EPSG:4326.
std::string EntryLabel(const YCoordFile& entry) {
    if (entry.m_nCode == YCoordFile::kCodeOwnDefinition)
        return "WKT";
    return "EPSG:" + std::to_string(entry.m_nCode);
}

// The folder's contents, indented by depth, then each sub-folder's below it. Without
// recursion, so that no depth of tree exhausts the stack.
void PrintFolder(YOutput& out, YCoordFolder& folder, int depth) {
    // One open folder of the walk: its children, and the index of the one to print next. The stack
    // of these levels stands in for the call stack.
    struct Level {
        std::vector<YCoordNode*> children;
        std::size_t next;
    };
    std::vector<Level> levels;
    levels.push_back({ChildrenOf(folder), 0});
    while (!levels.empty()) {
        Level& level = levels.back();
        // A folder whose children are all printed is closed, and the walk goes on with the next
        // child of the folder above it. An empty folder is closed here on its first turn.
        if (level.next == level.children.size()) {
            levels.pop_back();
            continue;
        }
        // The index moves on before the child is handled, because push_back below may move the
        // vector's elements and leave the reference level dangling. Nothing may use level after
        // that push.
        YCoordNode* child = level.children[level.next++];
        // Called with depth 1, the first level gets (1 + 1 - 1) * 2 = 2 blanks and the contents of
        // a folder in it get 4.
        const std::size_t indentWidth = (static_cast<std::size_t>(depth) + levels.size() - 1) *
                                        static_cast<std::size_t>(kIndent);
        const std::string indent(indentWidth, ' ');
        if (child->IsFolder()) {
            out.Append(indent + YOutput::Field(child->m_Name.c_str()) + "/\n");
            levels.push_back({ChildrenOf(*static_cast<YCoordFolder*>(child)), 0});
        } else {
            const auto& entry = *static_cast<YCoordFile*>(child);
            std::string label = EntryLabel(entry);
            // Pads the label to 12 columns but keeps at least two blanks before the name:
            // EPSG:4326 has 9 characters and grows to 12, while a label of 12 characters grows to
            // 14.
            label.resize(std::max<std::size_t>(label.size() + 2, 12), ' ');
            out.Append(indent + label + YOutput::Field(entry.m_Name.c_str()) + "\n");
        }
    }
}

// Tells which sections of the file the tree does not hold (they stay in the file as they are).
void WarnAboutUnplacedSections(const YCSFileManager& manager) {
    // At most this many sections are named one by one, so that a file with many of them does not
    // flood the terminal. With 7 such sections, five lines are followed by "and 2 more such
    // sections".
    constexpr std::size_t kNamed = 5;
    const auto& unplaced = manager.UnplacedSections();
    for (std::size_t i = 0; i < unplaced.size() && i < kNamed; ++i) {
        const std::string& path = unplaced[i].path;
        // For a section beyond the limits both measures are given, the number of names and the
        // number of bytes, since either one may be the cause.
        const std::string reason = unplaced[i].reason == YCSFileManager::Unplaced::kBeyondLimits
                                       ? "its path of " + std::to_string(Components(path).size()) +
                                             " names and " + std::to_string(path.size()) +
                                             " bytes lies beyond the folder limits"
                                       : std::string("it names no folder");
        std::fprintf(stderr,
                     "yrdcc catalogue: warning: the section [%s] is not shown: %s; it stays in "
                     "the file as it is\n",
                     YOutput::Excerpt(path).c_str(), reason.c_str());
    }
    if (unplaced.size() > kNamed)
        std::fprintf(stderr, "yrdcc catalogue: warning: and %zu more such sections\n",
                     unplaced.size() - kNamed);
}

// Prints a root's name and caption on one line and its contents one level deeper. A root that is
// null prints nothing.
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
    // The tree is flushed before the warnings are written to stderr. The warnings leave the exit
    // status at success, because the sections they name are not lost.
    out.Flush();
    WarnAboutUnplacedSections(manager);
    return kExitSuccess;
}

// Prints what PATH leads to. A folder is listed like a part of the whole tree; an entry gives its
// label and name separated by a tab, and a second line if it has a definition of its own.
int Find(const YArguments& args) {
    args.RequirePositionals(2, 2, "yrdcc catalogue find PATH");
    YCSFileManager manager;
    Load(manager);
    YCoordNode& node = Resolve(manager, args.Positionals()[1]);
    YOutput out;
    // IsFolder decides which of the two static casts is valid, here as in the other functions that
    // walk the tree.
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

// A folder path, given as its names, must lie within the catalogue's folder limits.
void CheckFolderLimits(const std::vector<std::string>& parts, const std::string& path) {
    // The length is that of the names joined again, not of the text as typed. GCS:Europe counts as
    // 2 names and 10 bytes, separator included.
    const std::string joined = Join(parts, parts.size());
    if (YCSFileManager::IsWithinFolderLimits(parts.size(), joined.size()))
        return;
    throw YToolError::Usage(
        "the folder path '" + YOutput::Excerpt(path) + "' has " + std::to_string(parts.size()) +
        " names and " + std::to_string(joined.size()) + " bytes; the catalogue holds folders of " +
        "at most " + std::to_string(YCSFileManager::kMaxFolderDepth) + " names (GCS:Europe has " +
        "2) and " + std::to_string(YCSFileManager::kMaxFolderPathLength) + " bytes");
}

// An entry's name goes into one field of a catalogue line.
std::string CheckedName(const std::string& name) {
    if (name.empty())
        throw YToolError::Usage("the entry's name is empty");
    // The comma, tab and line ends are looked for directly, and HasControl covers the other
    // control characters. Brackets are allowed here, unlike in a folder's name.
    if (name.find_first_of(",\t\r\n") != std::string::npos || YUtf8::HasControl(name))
        throw YToolError::Usage("the name '" + YOutput::Field(name) +
                                "' holds a comma, a tab or a line end (or another control "
                                "character), which the catalogue file cannot store in an "
                                "entry's name");
    return name;
}

// Collects all entries directly in the folder whose caption equals the name, byte for byte. There
// can be several, as entries may share a name and differ in their system; sub-folders of that name
// are left out. The pointers still belong to the tree and are good only as long as it is.
std::vector<YCoordFile*> EntriesNamed(YCoordFolder& folder, const std::string& name) {
    std::vector<YCoordFile*> entries;
    for (YCoordNode* child : ChildrenOf(folder))
        if (!child->IsFolder() && name == child->m_Caption.c_str())
            entries.push_back(static_cast<YCoordFile*>(child));
    return entries;
}

// The warning for a system put under the root of the other kind: a projected system in GCS,
// a geographic one in PCS. Empty when the kinds agree (and for Favorite, which takes both).
std::string KindMismatch(const std::string& folderPath, const CC::YSpatialReference& system,
                         const std::string& what) {
    // Only the first name of the path decides, so GCS:Europe:Alps is judged as GCS. A path without
    // names gives an empty root, which matches neither test, and a system that is neither
    // projected nor geographic brings no warning under any root.
    const std::vector<std::string> parts = Components(folderPath);
    const std::string root = parts.empty() ? std::string() : parts.front();
    if (root == "GCS" && system.IsProjected() != 0)
        return what +
               " is a projected system, and GCS holds geographic systems; it is added "
               "all the same (move it with remove and add PCS...)";
    if (root == "PCS" && system.IsGeographic() != 0)
        return what +
               " is a geographic system, and PCS holds projected systems; it is added "
               "all the same (move it with remove and add GCS...)";
    return std::string();
}

// Works in two stages. The arguments are checked and the system is read once, outside the
// catalogue; then Edit adds the entry, repeating only that last part if the file changed
// meanwhile. From the definition only its WKT is carried over, and from --code only the number.
int Add(const YArguments& args) {
    args.RequirePositionals(3, 3, "yrdcc catalogue add PATH (--code N | --definition TEXT) NAME");
    args.RequireNotBoth("code", "definition");
    if (!args.Has("code") && !args.Has("definition"))
        throw YToolError::Usage("give the entry's system with --code N or --definition TEXT");
    const std::string folderPath = args.Positionals()[1];
    // The path and the name are checked before the resources are asked for, so a mistake in them
    // is reported first.
    CheckFolderLimits(Components(folderPath), folderPath);
    const std::string name = CheckedName(args.Positionals()[2]);
    YDriverSession::RequireResources();
    int code = 0;
    YString wkt;
    std::string mismatch;
    if (args.Has("code")) {
        code = YNumbers::RequireInt(args.Value("code"), "--code", "give an EPSG code");
        // Zero and negative numbers are refused before the table lookup. This also keeps out -2,
        // the code that marks a WKT entry, which would otherwise be stored without a definition.
        if (code <= 0 || CCPlugIns::Ycc::GetPcsEPSGString(code).IsEmpty())
            throw YToolError::Usage("--code " + args.Value("code") +
                                    " is not a system of the EPSG tables; check it with "
                                    "'yrdcc epsg " +
                                    args.Value("code") + "'");
        const std::string epsg = "EPSG:" + std::to_string(code);
        mismatch = KindMismatch(folderPath, *YDefinitionReader::Read(epsg), epsg);
    } else {
        const auto reference = YDefinitionReader::ReadGeoreferenced(args.Value("definition"));
        reference->exportToWkt(wkt);
        // An empty text must not go further: the change below takes an empty wkt to mean that
        // --code was given, and would add an entry with code 0.
        if (wkt.IsEmpty())
            throw YToolError::Data("the definition gives no WKT to store");
        mismatch = KindMismatch(folderPath, *reference, "the definition");
    }
    Edit([&](YCSFileManager& manager) {
        YCoordFolder& folder = ResolveFolder(manager, folderPath);
        // Exactly one kind of entry is added. A non-empty wkt means --definition, and such an
        // entry is added without comparing it with those already there.
        if (!wkt.IsEmpty()) {
            manager.AddFile(&folder, wkt, YString(name.c_str()));
            return;
        }
        // An entry counts as a duplicate only when both name and code agree, so one name may stand
        // for several codes. The test belongs inside the change because it must see the tree just
        // loaded, with entries another program may have added.
        for (const YCoordFile* entry : EntriesNamed(folder, name))
            if (entry->m_nCode == code)
                throw YToolError::Usage(folderPath + " already holds " + name +
                                        " with EPSG:" + std::to_string(code));
        manager.AddFile(&folder, code, YString(name.c_str()));
    });
    // By now the entry is saved. A mismatch of kinds does not undo it, but it is reported on
    // stderr and through the exit status, so a script can notice it.
    if (mismatch.empty())
        return kExitSuccess;
    std::fprintf(stderr, "yrdcc catalogue: warning: %s\n", mismatch.c_str());
    return kExitDataError;
}

// Removes the one entry of the folder that name (and code, when given) picks.
void RemoveEntry(YCSFileManager& manager, const YArguments& args, const std::string& folderPath,
                 const std::string& name) {
    YCoordFolder& folder = ResolveFolder(manager, folderPath);
    std::vector<YCoordFile*> entries = EntriesNamed(folder, name);
    // With --code only the entries of that code stay in the list. If the name occurs with 4326 and
    // 4258, --code 4258 leaves one entry; without the option both remain and the removal is
    // refused as ambiguous.
    if (args.Has("code")) {
        const int code = YNumbers::RequireInt(args.Value("code"), "--code",
                                              "give the entry's EPSG code, or -2 for WKT");
        std::vector<YCoordFile*> matching;
        for (YCoordFile* entry : entries)
            if (entry->m_nCode == code)
                matching.push_back(entry);
        entries.swap(matching);
    }
    // Exactly one entry may remain. None or several are refused by throwing, which also makes Edit
    // leave the file alone.
    if (entries.empty())
        throw YToolError::Usage(folderPath + " holds no entry named '" + name + "'" +
                                (args.Has("code") ? " with that code" : "") + "; " + kShowHint);
    if (entries.size() > 1)
        throw YToolError::Usage(folderPath + " holds " + std::to_string(entries.size()) +
                                " entries named '" + name + "'; pick one with --code N");
    const YCoordFile& entry = *entries.front();
    // WKT entries all carry the same code, so the definition is passed to tell them apart; an
    // entry from the EPSG tables is identified by its code. Both calls also pass the name.
    if (entry.m_nCode == YCoordFile::kCodeOwnDefinition)
        manager.DeleteFile(&folder, entry.m_Definition, YString(name.c_str()));
    else
        manager.DeleteFile(&folder, entry.m_nCode, YString(name.c_str()));
}

// remove FOLDER NAME, or remove PATH with the entry's whole path as find takes it.
int Remove(const YArguments& args) {
    args.RequirePositionals(2, 3, "yrdcc catalogue remove PATH [NAME] [--code N]");
    std::string folderPath = args.Positionals()[1];
    std::string name;
    // Three positionals are the action, the folder and the name. With two, the last name of the
    // path is taken as the entry: PCS:Europe:My UTM becomes the folder PCS:Europe and the name My
    // UTM.
    if (args.Positionals().size() == 3) {
        name = args.Positionals()[2];
    } else {
        const std::vector<std::string> parts = Components(folderPath);
        // A path of one name is only a root, which leaves no folder to search once the entry's
        // name is split off.
        if (parts.size() < 2)
            throw YToolError::Usage(
                "give the entry to remove as FOLDER:NAME (PCS:My UTM) or as "
                "FOLDER NAME");
        name = parts.back();
        folderPath = Join(parts, parts.size() - 1);
    }
    Edit([&](YCSFileManager& manager) {
        // Only the form with a whole path can point to a folder by mistake. The hint to rmdir is
        // given when no entry of that name stands beside the folder; if there is one, the entry is
        // what gets removed. This needs the loaded tree and so is part of the change.
        if (args.Positionals().size() == 2 && Resolve(manager, args.Positionals()[1]).IsFolder() &&
            EntriesNamed(ResolveFolder(manager, folderPath), name).empty())
            throw YToolError::Usage("'" + args.Positionals()[1] +
                                    "' is a folder; remove it with 'yrdcc catalogue rmdir'");
        RemoveEntry(manager, args, folderPath, name);
    });
    return kExitSuccess;
}

// ---- rmdir ------------------------------------------------------------------------------------

struct Contents {
    // What lies below a folder, at all depths; the folder itself is not counted.
    int entries = 0;
    int folders = 0;
};

// Adds to the given counts, so the caller starts with a new Contents. A folder with two entries
// and one sub-folder that holds a third entry gives 3 entries and 1 folder.
void Count(YCoordFolder& folder, Contents& contents) {
    for (YCoordNode* child : ChildrenOf(folder)) {
        if (child->IsFolder()) {
            ++contents.folders;
            Count(*static_cast<YCoordFolder*>(child), contents);
        } else {
            ++contents.entries;
        }
    }
}

std::string Described(const Contents& contents) {
    // Picks the singular for exactly 1 and the plural for everything else, 0 included: "1 entry
    // and 0 folders".
    const auto counted = [](int n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    return counted(contents.entries, "entry", "entries") + " and " +
           counted(contents.folders, "folder", "folders");
}

// Removes an empty folder, or with --recursive a folder and all it holds.
int Rmdir(const YArguments& args) {
    args.RequirePositionals(2, 2, "yrdcc catalogue rmdir PATH [--recursive]");
    const std::string path = args.Positionals()[1];
    // A path needs two names, so the folder found always lies below a root and has a parent to be
    // taken out of. The roots themselves are held by the manager and stay.
    if (Components(path).size() < 2)
        throw YToolError::Usage("'" + path +
                                "' is a root of the catalogue, which stays; give a "
                                "folder below it, like GCS:Europe");
    // Set inside the change and printed after it. It is assigned, not added to, so that after a
    // repeated attempt it holds only the counts of the tree that was saved.
    Contents removed;
    Edit([&](YCSFileManager& manager) {
        YCoordFolder& folder = ResolveFolder(manager, path);
        Contents contents;
        Count(folder, contents);
        // An empty folder needs no option. The counts are taken from the tree of this attempt, so
        // a folder that another program filled in the meantime is not removed unasked.
        if ((contents.entries > 0 || contents.folders > 0) && !args.Has("recursive"))
            throw YToolError::Usage("the folder '" + path + "' holds " + Described(contents) +
                                    "; give --recursive to remove it with them");
        YCoordFolder& parent = *folder.m_pParent;
        // The parent's list gives up its pointer before the folder is deleted; in the other order
        // the list would hold a pointer to freed memory when the catalogue is saved.
        parent.m_Children.RemoveAt(parent.m_Children.Find(&folder));
        delete &folder;
        removed = contents;
    });
    // Reached only after a successful save. Without --recursive the folder was empty, so there is
    // nothing to tell.
    if (args.Has("recursive"))
        std::printf("removed %s with %s\n", path.c_str(), Described(removed).c_str());
    return kExitSuccess;
}

// ---- mkdir ------------------------------------------------------------------------------------

// A folder's name is a path component and a section name of the catalogue file.
void CheckFolderName(const std::string& name, const std::string& path) {
    // Brackets are refused in addition to what an entry's name may not hold, because the folder's
    // path is written between brackets as a section name.
    if (name.find_first_of(",\t\r\n[]") != std::string::npos || YUtf8::HasControl(name))
        throw YToolError::Usage("the folder name '" + YOutput::Field(name) + "' in '" +
                                YOutput::Field(path) +
                                "' holds a comma, a tab, a bracket or a line end (or another "
                                "control character), which the catalogue file cannot store in "
                                "a folder's name");
    // The search for a character other than a blank fails for an empty name as well as for one of
    // blanks only. It has to come first, since front() and back() may not be called on an empty
    // string.
    if (name.find_first_not_of(' ') == std::string::npos || name.front() == ' ' ||
        name.back() == ' ')
        throw YToolError::Usage("the folder name '" + name + "' in '" + path +
                                "' is blank or starts or ends with a blank");
}

// Creates an empty folder at the end of the parent's children. Name and caption are set alike, as
// ChildFolder compares the name while other code here reads the caption.
YCoordFolder& NewFolder(YCoordFolder& parent, const std::string& name) {
    auto folder = std::unique_ptr<YCoordFolder>(new YCoordFolder());
    folder->m_pParent = &parent;
    folder->m_Name = YString(name.c_str());
    folder->m_Caption = folder->m_Name;
    // The unique_ptr keeps the folder until the list has taken it, so an exception in AddTail does
    // not leak it. After release() the tree owns it.
    parent.m_Children.AddTail(folder.get());
    return *folder.release();
}

// The child folder of that name (the last, as the catalogue reads it), or null. An entry of
// that name stands in the way.
YCoordFolder* ChildFolder(YCoordFolder& parent, const std::string& name, const std::string& path) {
    YCoordNode* match = nullptr;
    // The loop runs on after a match so that the last child of that name wins. If that last one is
    // an entry, the path is refused even when a folder of the same name stands before it.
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
    CheckFolderLimits(parts, path);
    // Every name is checked, those of folders that already exist included, before the catalogue is
    // loaded.
    for (const std::string& part : parts)
        CheckFolderName(part, path);
    Edit([&](YCSFileManager& manager) {
        // Only the root has to exist; the loop starts at the second name and goes down one folder
        // per name.
        YCoordFolder* folder = &ResolveFolder(manager, parts[0]);
        bool created = false;
        for (std::size_t i = 1; i < parts.size(); ++i) {
            // The joined names up to this one serve the error message: for GCS:Europe:Alps, i = 1
            // gives GCS:Europe, so the user sees which part of the path is an entry.
            YCoordFolder* child = ChildFolder(*folder, parts[i], Join(parts, i + 1));
            if (child == nullptr) {
                child = &NewFolder(*folder, parts[i]);
                created = true;
            }
            folder = child;
        }
        // Unlike mkdir -p, a path that exists in full is an error. Throwing here also avoids
        // saving a catalogue in which nothing changed.
        if (!created)
            throw YToolError::Usage("the catalogue already holds the folder '" + path + "'");
    });
    return kExitSuccess;
}

// Options marked 1 take a value, those marked 0 are plain switches. The list serves all actions
// together; RunCatalogue sorts out which action may have which option.
const std::vector<YOptionSpec> kCatalogueOptions = {
    {"code", 1}, {"definition", 1}, {"recursive", 0}};

int RunCatalogue(const std::vector<std::string>& words) {
    const YArguments args(words, kCatalogueOptions);
    if (args.Positionals().empty())
        throw YToolError::Usage(
            "give show, find, add, remove, mkdir or rmdir; see 'yrdcc catalogue --help'");
    const std::string action = args.Positionals()[0];
    // The parser accepts each option for every action, so one that the chosen action would not
    // read is refused here instead of being silently ignored. These tests come before the action's
    // name is checked.
    if (action != "add" && action != "remove" && args.Has("code"))
        throw YToolError::Usage("--code applies to add and remove only");
    if (action != "add" && args.Has("definition"))
        throw YToolError::Usage("--definition applies to add only");
    if (action != "rmdir" && args.Has("recursive"))
        throw YToolError::Usage("--recursive applies to rmdir only");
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
    if (action == "rmdir")
        return Rmdir(args);
    throw YToolError::Usage("'" + action +
                            "' is not a catalogue action; give show, find, add, "
                            "remove, mkdir or rmdir");
}

}  // namespace

// The help below has 64 and 4096 written out as text. A change of either constant stops the build
// here, as a reminder to change the text too.
static_assert(YCSFileManager::kMaxFolderDepth == 64 && YCSFileManager::kMaxFolderPathLength == 4096,
              "the help text states the folder limits");

// The -2 for a WKT entry and the exit status 1 in this text are literals as well, and have to
// follow kCodeOwnDefinition and the status that Add returns.
const YCommand kCatalogueCommand = {
    "catalogue", "show and edit the user's catalogue of coordinate systems",
    "usage: yrdcc catalogue show\n"
    "       yrdcc catalogue find PATH\n"
    "       yrdcc catalogue add PATH (--code N | --definition DEFINITION) NAME\n"
    "       yrdcc catalogue remove PATH [NAME] [--code N]\n"
    "       yrdcc catalogue mkdir PATH\n"
    "       yrdcc catalogue rmdir PATH [--recursive]\n"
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
    "                   reads (--definition), stored as WKT; a projected system added\n"
    "                   below GCS, or a geographic one below PCS, is added with a warning\n"
    "                   and exit status 1\n"
    "  remove PATH NAME   removes the entry NAME from the folder PATH; --code N picks one of\n"
    "                   several entries of that name (-2 for a WKT entry)\n"
    "  remove PATH      the same for the entry's whole path, as find takes it (PCS:My UTM)\n"
    "  mkdir PATH       creates the folder PATH and any missing folder above it\n"
    "                   (GCS:Europe); names hold no comma, tab, bracket or line end\n"
    "  rmdir PATH       removes the empty folder PATH; with --recursive also a folder that\n"
    "                   holds entries and folders, and says how many went with it\n"
    "\n"
    "A folder path holds at most 64 names, the root's included, and 4096 bytes: the file\n"
    "repeats each folder's path, and these bounds keep it small. A section of the file that\n"
    "the tree cannot take (beyond these bounds, or naming no folder) is not shown, and stays\n"
    "in the file as it is; so do comment lines and lines outside any section.\n"
    "\n"
    "Changes are written whole: the file is replaced only once the new catalogue is\n"
    "completely on disk. Programs that change the catalogue at the same time keep each\n"
    "other's changes: a change is saved under the catalogue's lock (flock) and only over\n"
    "the file it was made to; when another program saved in between, the tool loads the\n"
    "catalogue again and makes its change anew. A file that is not a catalogue is never\n"
    "replaced. A symbolic link at CoordSystems.ini stays; the file it leads to is replaced.\n"
    "\n"
    "Any entry is a definition for the other subcommands as catalogue:PATH\n"
    "(yrdcc transform EPSG:4326 \"catalogue:PCS:My UTM\" 15 45).\n"
    "\n"
    "example: yrdcc catalogue add GCS --code 4326 \"WGS 84\"\n",
    RunCatalogue, &kCatalogueOptions};

}  // namespace yrdcc
