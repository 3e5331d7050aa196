// How the tool tells the way it was installed, and what it tells each kind to do.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"
#include "tools/yrdcc/YInstallation.h"

using yrdcc::YInstallation;

TEST(InstallationKind, PackageBuildTreeAndFolder) {
    const testsupport::TempFolder scratch("yrdcc-kind");
    const std::string root = scratch.Path() + "/opt/yrdcc/";
    const std::string bin = root + "bin/";
    const std::string list = scratch.File("yrdcc.list");
    // The package manager's list names the tool among other files, one a line.
    testsupport::WriteFile(list, "/.\n/opt\n" + bin + "yrdcc-commands.so\n" + bin + "yrdcc\n");
    const YInstallation package = YInstallation::Of(bin, list);
    EXPECT_EQ(package.GetKind(), YInstallation::Kind::kPackage);
    EXPECT_EQ(package.Root(), root);
    EXPECT_EQ(package.Remedy("bin/YGlobal.so", true),
              "reinstall the package yrdcc, which installed " + scratch.Path() +
                  "/opt/yrdcc (sudo apt-get install --reinstall yrdcc)");

    // A list that names only a prefix of the tool's path is another installation's.
    testsupport::WriteFile(list, bin + "yrdcc-old\n" + bin + "\n");
    const YInstallation folder = YInstallation::Of(bin, list);
    EXPECT_EQ(folder.GetKind(), YInstallation::Kind::kFolder);
    EXPECT_EQ(folder.Remedy("Resource/pcs.csv", false)
                  .rfind("the installation in " + scratch.Path() +
                             "/opt/yrdcc has an unusable "
                             "Resource/pcs.csv: copy it",
                         0),
              0u);

    // A path the shell would split or expand is quoted in the suggested command.
    EXPECT_EQ(YInstallation::Of(scratch.Path() + "/it's mine/bin/", list).Remedy(),
              "install the SDK into " + scratch.Path() +
                  "/it's mine again (cmake --install BUILD-TREE --prefix '" + scratch.Path() +
                  "/it'\\''s mine')");

    const std::string tree = scratch.Path() + "/build/";
    std::filesystem::create_directories(tree);
    testsupport::WriteFile(tree + "CMakeCache.txt", "");
    const YInstallation build = YInstallation::Of(tree + "bin/", scratch.File("none.list"));
    EXPECT_EQ(build.GetKind(), YInstallation::Kind::kBuildTree);
    EXPECT_EQ(build.Remedy("bin/yrdcc-commands.so", true),
              "rebuild the build tree " + scratch.Path() + "/build (cmake --build " +
                  scratch.Path() + "/build)");
}
