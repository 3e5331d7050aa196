/*
 * Gives a user a writable copy of an installation they cannot write to, and directs the process to
 * it through YRD_HOME. UseWhenInstallationIsReadOnly decides whether that is needed, Path names
 * the folder, and Make builds it with Fill in a staging folder before renaming it into place. The
 * variable is set last, only once a usable folder exists, so it has to run before anything that
 * relies on YRD_HOME.
 */
#include "tools/yrdcc/commands/YUserFolder.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "runtime/YRDGlobal.h"

namespace yrdcc {

namespace {

namespace fs = std::filesystem;

constexpr const char kFolderName[] = "yrdcc";
constexpr const char kConfigurationFile[] = "Config/YRDConfiguration.xml";
constexpr const char kResourceFolder[] = "Resource";

// A variable set to an empty string counts as not set.
bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// A relative value is treated as missing, since the folder it names would change with the working
// directory.
std::string AbsoluteFolder(const char* variable, const char* below) {
    const char* value = std::getenv(variable);
    if (value == nullptr || value[0] != '/')
        return std::string();
    return std::string(value) + below;
}

// Copies the installation into `folder`, which exists and is empty.
bool Fill(const fs::path& install, const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder / "Config", error);
    if (error)
        return false;
    fs::copy_file(install / kConfigurationFile, folder / kConfigurationFile, error);
    if (error)
        return false;
    fs::create_directory(folder / kResourceFolder, error);
    // If the folder cannot be opened, the iterator equals the end and `error` is set, so the loop
    // is skipped and the last line reports the failure.
    for (const fs::directory_entry& entry :
         fs::directory_iterator(install / kResourceFolder, error)) {
        // Subfolders of Resource are not copied, only the files directly in it.
        if (!entry.is_regular_file())
            continue;
        fs::copy_file(entry.path(), folder / kResourceFolder / entry.path().filename(), error);
        if (error)
            return false;
    }
    return !error;
}

}  // namespace

// With XDG_DATA_HOME=/data the result is "/data/yrdcc/"; the trailing slash is what Make relies
// on.
std::string YUserFolder::Path() {
    std::string base = AbsoluteFolder("XDG_DATA_HOME", "/");
    if (base.empty())
        base = AbsoluteFolder("HOME", "/.local/share/");
    return base.empty() ? base : base + kFolderName + "/";
}

bool YUserFolder::Make(const std::string& install, const std::string& user) {
    if (IsInstallFolder(user.c_str()))
        return true;
    // For "/data/yrdcc/" this gives "/data/yrdcc"; without the final slash it would give "/data".
    const fs::path target = fs::path(user).parent_path();  // user ends with '/'
    std::error_code error;
    fs::create_directories(target.parent_path(), error);
    // Staging beside the target keeps both on one file system, which the rename needs.
    std::string pattern = target.string() + ".new-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        return false;
    const fs::path staging(pattern);
    bool made = Fill(install, staging);
    if (made) {
        // mkdtemp creates the folder for its owner alone; this opens it for reading by others.
        fs::permissions(staging,
                        fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec,
                        error);
        fs::rename(staging, target, error);
        // Another process may have made it meanwhile: then its folder is used.
        made = !error || IsInstallFolder(user.c_str());
    }
    // After a successful rename nothing is left under this name; otherwise it clears the partial
    // copy.
    fs::remove_all(staging, error);
    return made;
}

void YUserFolder::UseWhenInstallationIsReadOnly() {
    if (IsSet("YRD_HOME") || IsSet("KORVALTYRD_1_1"))
        return;
    const std::string install = FindInstallFolder().c_str();
    if (!IsInstallFolder(install.c_str()) || access((install + kResourceFolder).c_str(), W_OK) == 0)
        return;
    const std::string user = Path();
    if (user.empty() || user == install)
        return;
    // Asked before Make, because afterwards the folder exists either way and the notice would
    // never appear.
    const bool existed = IsInstallFolder(user.c_str());
    if (!Make(install, user))
        return;
    if (!existed)
        std::fprintf(stderr,
                     "yrdcc: the installation in %s is read-only: your catalogue and user "
                     "systems are kept in %s, made from it now\n",
                     install.c_str(), user.c_str());
    setenv("YRD_HOME", user.c_str(), 1);
}

}  // namespace yrdcc
