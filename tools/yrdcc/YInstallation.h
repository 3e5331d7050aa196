#pragma once

#include <string>

struct YRDccLoadStatus;

namespace yrdcc {

// How the running yrdcc was put where it is, for saying what mends an installation that is
// incomplete or broken: a Debian package is reinstalled, a build tree rebuilt, and a folder
// made by `cmake --install` (or a copy of one) gets back the piece it lacks.
class YInstallation {
public:
    enum class Kind { kPackage, kBuildTree, kFolder };

    // The installation whose bin/ is `binFolder` (with its trailing '/'). `packageList` is the
    // file list the package manager keeps for the package; the package is what installed yrdcc
    // when that list names `binFolder`'s yrdcc.
    static YInstallation Of(const std::string& binFolder, const std::string& packageList);
    // The installation of the running yrdcc, in the folder above `binFolder`.
    static YInstallation OfTool(const std::string& binFolder);
    // The installation in `root` (with its trailing '/'), such as the one YRD_HOME names.
    static YInstallation OfFolder(const std::string& root);

    Kind GetKind() const { return m_nKind; }
    // The installation's folder (the one above bin/), with its trailing '/'.
    const std::string& Root() const { return m_Root; }

    // What to do when `piece` (a path below Root(), such as "bin/CCDrivers/...") is missing
    // or, when `missing` is false, present but unusable.
    std::string Remedy(const std::string& piece, bool missing) const;
    // What to do when the installation is broken in a way no single piece names.
    std::string Remedy() const;

    // One line for a driver that is not loaded: the facade's description of what is wrong
    // (every path tried, the loader's reason), what to do for this installation, and links
    // among the paths that lead to no file.
    std::string DescribeLoadProblem(const YRDccLoadStatus& status) const;

private:
    Kind m_nKind = Kind::kFolder;
    std::string m_Root;
    std::string m_Bin;
};

// `folder` without its trailing '/' (one or more; "/" stays itself).
std::string WithoutSlash(const std::string& folder);

}  // namespace yrdcc
