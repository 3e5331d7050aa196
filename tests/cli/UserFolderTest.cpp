// yrdcc's per-user installation, made from a read-only one. HOME and XDG_DATA_HOME point into
// a scratch folder: the real home is never written.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"
#include "tools/yrdcc/commands/YUserFolder.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using yrdcc::YUserFolder;

// Gives each test a miniature installation of three files under a fresh scratch folder, then
// checks where the per-user folder belongs and what making it leaves on disk. The constructor
// points HOME into the scratch folder before the test body runs, so a path asked for in a body
// falls inside it. Environment variables are shared by the whole process, so each construction
// sets HOME and clears XDG_DATA_HOME again, whatever the test before did to them.
class UserFolder : public ::testing::Test {
protected:
    UserFolder() : m_Scratch("yrdcc user") {
        fs::create_directories(m_Scratch.File("sdk/Config"));
        fs::create_directories(m_Scratch.File("sdk/Resource"));
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // complete on disk before a test copies them.
        std::ofstream(m_Scratch.File("sdk/Config/YRDConfiguration.xml")) << "<YRDConfiguration/>\n";
        std::ofstream(m_Scratch.File("sdk/Resource/pcs.csv")) << "COORD_REF_SYS_CODE\n";
        std::ofstream(m_Scratch.File("sdk/Resource/CoordSystems.ini")) << "[GCS]\n";
        setenv("HOME", m_Scratch.File("home").c_str(), 1);
        unsetenv("XDG_DATA_HOME");
    }
    std::string Install() const { return m_Scratch.File("sdk/"); }
    std::string File(const std::string& name) const { return m_Scratch.File(name); }

private:
    testsupport::TempFolder m_Scratch;
};

TEST_F(UserFolder, IsBelowXdgDataHomeElseBelowHome) {
    EXPECT_EQ(YUserFolder::Path(), File("home/.local/share/yrdcc/"));
    // With both variables set XDG_DATA_HOME wins, and yrdcc/ comes directly below it, without
    // .local/share.
    setenv("XDG_DATA_HOME", File("data").c_str(), 1);
    EXPECT_EQ(YUserFolder::Path(), File("data/yrdcc/"));
    setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored, as the XDG rules say
    EXPECT_EQ(YUserFolder::Path(), File("home/.local/share/yrdcc/"));
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    // With neither variable set there is no place for the folder, which the empty string reports.
    EXPECT_EQ(YUserFolder::Path(), "");
}

TEST_F(UserFolder, IsMadeOnceFromTheInstallationAndThenKeptAsTheUserLeftIt) {
    const std::string user = YUserFolder::Path();
    ASSERT_TRUE(YUserFolder::Make(Install(), user));
    EXPECT_EQ(ReadFile(user + "Config/YRDConfiguration.xml"), "<YRDConfiguration/>\n");
    EXPECT_EQ(ReadFile(user + "Resource/pcs.csv"), "COORD_REF_SYS_CODE\n");
    EXPECT_EQ(ReadFile(user + "Resource/CoordSystems.ini"), "[GCS]\n");

    // Opening the stream truncates the copy, so this text differs from the installation's
    // "[GCS]\n" and a second copying would show.
    std::ofstream(user + "Resource/CoordSystems.ini") << "[GCS]\nmine\n";
    ASSERT_TRUE(YUserFolder::Make(Install(), user));
    EXPECT_EQ(ReadFile(user + "Resource/CoordSystems.ini"), "[GCS]\nmine\n");
    // Nothing of the making is left beside it.
    int entries = 0;
    // The iterator lists names that start with a dot too, so a hidden working folder would also be
    // counted.
    for (const auto& entry : fs::directory_iterator(File("home/.local/share"))) {
        EXPECT_EQ(entry.path().filename(), "yrdcc");
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST_F(UserFolder, IsNotMadeFromAnIncompleteInstallation) {
    fs::remove(File("sdk/Config/YRDConfiguration.xml"));
    EXPECT_FALSE(YUserFolder::Make(Install(), YUserFolder::Path()));
    EXPECT_FALSE(fs::exists(YUserFolder::Path()));
    // The parent has to exist here, since is_empty throws on a missing path: only the user folder
    // itself must be absent.
    EXPECT_TRUE(fs::is_empty(File("home/.local/share")));
}

}  // namespace
