#pragma once

#include <string>

namespace yrdcc {

// The per-user installation that yrdcc uses when the SDK's own is read-only (the Debian
// package under /opt/yrdcc for anyone but root): a folder with Config/YRDConfiguration.xml and
// a copy of the installation's Resource/, so that the user's catalogue and projected systems
// are the user's own.
class YUserFolder {
public:
    // The per-user folder: $XDG_DATA_HOME/yrdcc, else $HOME/.local/share/yrdcc; empty when
    // neither names an absolute folder.
    static std::string Path();

    // When no install folder is set (YRD_HOME, KORVALTYRD_1_1) and the installation's
    // Resource/ may not be written by this user, points YRD_HOME at the per-user folder,
    // making it from the installation first when it does not exist yet (and saying so on
    // standard error). Anything that fails leaves the installation in use.
    static void UseWhenInstallationIsReadOnly();

    // Makes `user` an installation holding a copy of Config/YRDConfiguration.xml and of the
    // files of Resource/ of `install` (both with their trailing '/'), unless it is one
    // already. Built beside it and renamed into place, so that a process that runs at the
    // same time sees either no folder or a whole one. False when it cannot be made.
    static bool Make(const std::string& install, const std::string& user);
};

}  // namespace yrdcc
