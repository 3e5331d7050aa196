/*
 * Works out how the folder a tool runs from came to be installed, and words load failures so that
 * they end in a repair suited to it. A bin folder is classified as package, build tree or plain
 * folder, and that kind and the root above it decide which repair Remedy() suggests.
 * DescribeLoadProblem() joins a load status with this text, adding the paths tried or a broken
 * link where that helps. Folder arguments are expected to end in '/', since file names are
 * appended to them directly.
 */
#include "tools/yrdcc/YInstallation.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <fstream>

#include "facade/YRDccGlobal.h"
#include "facade/YRDccLoadStatus.h"
#include "runtime/YRegistry.h"

namespace yrdcc {

namespace {

// The run-time package and the list of the files it installed, as dpkg keeps it.
constexpr const char kPackageName[] = "yrdcc";
constexpr const char kPackageList[] = "/var/lib/dpkg/info/yrdcc.list";
// The file a CMake build tree holds at its top.
constexpr const char kBuildTreeMark[] = "CMakeCache.txt";
constexpr const char kToolFileName[] = "yrdcc";
constexpr const char kBinFolderName[] = "bin/";

}  // namespace

// Strips all trailing slashes but keeps the root folder: "/opt/yrd//" gives "/opt/yrd", "/" stays
// "/", and an empty text stays empty.
std::string WithoutSlash(const std::string& folder) {
    const std::size_t end = folder.find_last_not_of('/');
    return end == std::string::npos ? folder.substr(0, 1) : folder.substr(0, end + 1);
}

namespace {

// The folder above `folder`, with one trailing '/'.
std::string ParentFolder(const std::string& folder) {
    const std::string path = WithoutSlash(folder);
    const std::size_t slash = path.rfind('/');
    // "/opt/yrd/bin/" gives "/opt/yrd/". For "/bin/" the part before the slash is empty, so the
    // result is "/". A relative name such as "bin/" has no slash left and gives the empty text.
    return slash == std::string::npos ? std::string() : WithoutSlash(path.substr(0, slash)) + "/";
}

// " (a link to TARGET, which does not exist)" when `path` is a symbolic link that leads to no
// file, else the empty text.
std::string DanglingLinkNote(const std::string& path) {
    struct stat st;
    // The order matters: lstat() describes the link itself, and its mode must be tested before
    // stat(), which follows the link, overwrites the same buffer.
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode) || stat(path.c_str(), &st) == 0)
        return std::string();
    char target[PATH_MAX];
    const ssize_t n = readlink(path.c_str(), target, sizeof(target) - 1);
    // readlink() does not terminate the text with a null, so the returned length sets its end.
    const std::string to = n > 0 ? std::string(target, static_cast<std::size_t>(n)) : "?";
    return " (a link to " + to + ", which does not exist)";
}

// `path` as a shell word: as it is when it holds only characters no shell treats specially,
// else in single quotes, so that a suggested command can be pasted as it stands.
std::string ShellWord(const std::string& path) {
    static constexpr char kPlain[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/._-+,:@%";
    // An empty path must be quoted too, as an unquoted empty word would vanish from the command.
    if (!path.empty() && path.find_first_not_of(kPlain) == std::string::npos)
        return path;
    std::string word = "'";
    // A quote cannot stand inside single quotes, so each one closes the word, adds an escaped
    // quote and reopens it: it's becomes 'it'\''s'.
    for (const char c : path)
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

// Compares whole lines, so a longer path that merely starts with this one does not match. A list
// that cannot be opened yields no lines and counts as not naming the path.
bool ListNames(const std::string& list, const std::string& path) {
    std::ifstream in(list);
    std::string line;
    while (std::getline(in, line))
        if (line == path)
            return true;
    return false;
}

}  // namespace

YInstallation YInstallation::Of(const std::string& binFolder, const std::string& packageList) {
    YInstallation installation;
    installation.m_Root = ParentFolder(binFolder);
    installation.m_Bin = binFolder;
    // The package list is asked first, so it wins over a build tree mark in the same root. With
    // neither, the kind keeps its initial value.
    if (ListNames(packageList, binFolder + kToolFileName))
        installation.m_nKind = Kind::kPackage;
    else if (access((installation.m_Root + kBuildTreeMark).c_str(), F_OK) == 0)
        installation.m_nKind = Kind::kBuildTree;
    return installation;
}

YInstallation YInstallation::OfFolder(const std::string& root) {
    return Of(root + kBinFolderName, kPackageList);
}

YInstallation YInstallation::OfTool(const std::string& binFolder) {
    return Of(binFolder, kPackageList);
}

std::string YInstallation::Remedy() const {
    const std::string root = WithoutSlash(m_Root);
    switch (m_nKind) {
    case Kind::kPackage:
        return std::string("reinstall the package ") + kPackageName + ", which installed " + root +
               " (sudo apt-get install --reinstall " + kPackageName + ")";
    case Kind::kBuildTree:
        return "rebuild the build tree " + root + " (cmake --build " + ShellWord(root) + ")";
    case Kind::kFolder:
        break;
    }
    return "install the SDK into " + root + " again (cmake --install BUILD-TREE --prefix " +
           ShellWord(root) + ")";
}

std::string YInstallation::Remedy(const std::string& piece, bool missing) const {
    // A package or build tree is repaired as a whole, so the piece is named just for a plain
    // folder.
    if (m_nKind != Kind::kFolder)
        return Remedy();
    return "the installation in " + WithoutSlash(m_Root) +
           (missing ? " lacks " : " has an unusable ") + piece +
           ": copy it from the installation this one was made from, or " + Remedy();
}

namespace {

// The registry is opened beside the executable when it is there, else by name on the library
// search path: both are named, since the facade reports only the last.
std::string DescribeMissingRegistry(const YRDccLoadStatus& status, const std::string& bin) {
    const std::string beside = bin + kRegistryLibraryName;
    const std::string file = status.m_File.c_str();
    const std::string reason = status.m_Reason.IsEmpty() ? "" : status.m_Reason.c_str();
    std::string text = "the module registry " + beside + " cannot be loaded";
    // When the last file tried is the one beside the executable, there is no second path to
    // report.
    if (file == beside)
        return text + (reason.empty() ? "" : " (" + reason + ")");
    const std::string note = DanglingLinkNote(beside);
    text +=
        "; tried " + beside + (note.empty() ? std::string(" (") + kYRDccNoSuchFile + ")" : note);
    text += ", then " + file + " on the library search path";
    return reason.empty() ? text : text + " (" + reason + ")";
}

}  // namespace

std::string YInstallation::DescribeLoadProblem(const YRDccLoadStatus& status) const {
    const std::string& bin = m_Bin;
    const std::string driverPiece =
        std::string(kBinFolderName) + kYRDccDriverFolder + kYRDccDriverFileName;
    switch (status.m_nProblem) {
    case YRDccLoadProblem::kLoaded:
        break;
    case YRDccLoadProblem::kNoRegistry:
        // access() follows links, so a dangling link counts as missing here.
        return DescribeMissingRegistry(status, bin) + "; for this installation, " +
               Remedy(std::string(kBinFolderName) + kRegistryLibraryName,
                      access((bin + kRegistryLibraryName).c_str(), F_OK) != 0);
    case YRDccLoadProblem::kRegistryFunction:
        return std::string(status.Describe().c_str()) + "; for this installation, " +
               Remedy(std::string(kBinFolderName) + kRegistryLibraryName, false);
    case YRDccLoadProblem::kNoGlobalObject:
        return std::string(status.Describe().c_str()) + "; for this installation, " + Remedy();
    case YRDccLoadProblem::kNoDriverLibrary: {
        const std::string beside = bin + kYRDccDriverFolder + kYRDccDriverFileName;
        const bool missing = status.m_Reason.Compare(kYRDccNoSuchFile) == 0;
        const std::string note = DanglingLinkNote(beside);
        // The note reads " (a link to X, which does not exist)"; dropping two characters in front
        // and one at the end leaves the bare phrase for use after "is".
        return std::string(status.Describe().c_str()) +
               (note.empty() ? "" : "; " + beside + " is " + note.substr(2, note.size() - 3)) +
               "; for this installation, " + Remedy(driverPiece, missing);
    }
    case YRDccLoadProblem::kMissingEntryPoint:
    case YRDccLoadProblem::kOtherVersion:
        return std::string(status.Describe().c_str()) + "; for this installation, " +
               Remedy(driverPiece, false);
    }
    return status.Describe().c_str();
}

}  // namespace yrdcc
