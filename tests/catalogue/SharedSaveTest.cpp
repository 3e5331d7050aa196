// Saves that other programs share: the catalogue's lock, saves over a file that changed or
// that is no catalogue, linked catalogues, abandoned temporary files, and codes of
// user-defined systems handed out by several threads at once.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <cpl_error.h>

#include "CatalogueTestSupport.h"
#include "driver/Ycc.h"
#include "driver/catalogue/YCSFileManager.h"
#include "driver/catalogue/YCoordFolder.h"
#include "facade/YRDccGlobal.h"
#include "runtime/YFileLock.h"
#include "tests/support/ForeignLock.h"

namespace {

using CCPlugIns::YCSFileManager;
using CCPlugIns::YFileLock;
using cattest::FolderContents;
using cattest::QuietGdal;
using cattest::ReadFile;
using cattest::WriteFile;
using Clock = std::chrono::steady_clock;
using LoadedFile = YCSFileManager::LoadedFile;
using SaveResult = YCSFileManager::SaveResult;

// Loads as a GCS root with one entry, which dumps as "4326|WGS 84|". The field after the second
// comma is the definition, empty for an entry given by code.
constexpr const char kSmall[] = "[GCS]\n4326,WGS 84,\n-1\n[END]";

// The id of a process that has ended.
pid_t EndedProcess() {
    // The child leaves through _exit, so it runs none of the exit handlers and flushes none of the
    // buffers it inherited from the test process.
    const pid_t pid = fork();
    if (pid == 0)
        _exit(0);
    // Collecting the child removes it from the process table, so its id no longer belongs to a
    // process. UncollectedProcess covers the other state, ended but still listed.
    waitpid(pid, nullptr, 0);
    return pid;
}

// A child that has ended and is not collected yet (a zombie), until the object goes.
class UncollectedProcess {
public:
    UncollectedProcess() : m_pid(fork()) {
        if (m_pid == 0)
            _exit(0);
        // WNOWAIT waits for the child's end but leaves it uncollected. Without the wait the child
        // might still be running when a test uses its id; with a plain wait it would no longer be
        // a zombie.
        siginfo_t info;
        if (m_pid > 0)
            waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOWAIT);
    }
    // The check matters when fork failed: m_pid is then -1, and waitpid(-1) would collect some
    // other child of the test process.
    ~UncollectedProcess() {
        if (m_pid > 0)
            waitpid(m_pid, nullptr, 0);
    }
    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid;
};

class SharedSaveTest : public ::testing::Test {
protected:
    // Replaces the catalogue on disk and then loads it. True means the file was read, not that it
    // is a catalogue; LoadedFileKind tells that.
    bool Load(YCSFileManager& manager, const std::string& text) {
        WriteFile(m_Resource.Catalogue(), text);
        return manager.LoadCSini();
    }

    QuietGdal m_Quiet;
    cattest::ResourceFolder m_Resource;
};

TEST_F(SharedSaveTest, SaveOverAnotherProgramsSaveFailsAndKeepsIt) {
    YCSFileManager first;
    YCSFileManager second;
    ASSERT_TRUE(Load(first, kSmall));
    // Both managers start from the same file contents, so the save by second is what makes first
    // out of date.
    ASSERT_TRUE(second.LoadCSini());
    second.AddFile(second.m_pGeographic, 4258, "ETRS89");
    ASSERT_EQ(second.SaveCatalogue(), SaveResult::kSaved);
    const std::string saved = ReadFile(m_Resource.Catalogue());

    first.AddFile(first.m_pGeographic, 4230, "ED50");
    EXPECT_EQ(first.SaveCatalogue(), SaveResult::kChangedOnDisk);
    // SaveCSini gives this test no result to look at, so the unchanged file is the evidence that
    // it refuses as well.
    first.SaveCSini();
    EXPECT_EQ(ReadFile(m_Resource.Catalogue()), saved);

    // Loaded again, the change is made over the other's and saved; the manager's own saves
    // then follow each other.
    ASSERT_TRUE(first.LoadCSini());
    // The reload dropped the entry whose save was refused, so it has to be added again.
    first.AddFile(first.m_pGeographic, 4230, "ED50");
    ASSERT_EQ(first.SaveCatalogue(), SaveResult::kSaved);
    first.AddFile(first.m_pGeographic, 4269, "NAD83");
    // Saved without a load in between. This works only if a successful save also renews what the
    // manager remembers of the file; otherwise its own first save would look like a foreign
    // change.
    ASSERT_EQ(first.SaveCatalogue(), SaveResult::kSaved);
    EXPECT_EQ(cattest::Dump(first.m_pGeographic),
              "4230|ED50|;4258|ETRS89|;4269|NAD83|;4326|WGS 84|");
    // A fresh manager reads the file back, which shows that the disk holds what first has in
    // memory.
    YCSFileManager check;
    ASSERT_TRUE(check.LoadCSini());
    EXPECT_EQ(cattest::Dump(check), cattest::Dump(first));
}

TEST_F(SharedSaveTest, CatalogueCreatedSinceTheLoadIsKept) {
    YCSFileManager manager;
    EXPECT_FALSE(manager.LoadCSini());
    EXPECT_EQ(manager.LoadedFileKind(), LoadedFile::kMissing);
    WriteFile(m_Resource.Catalogue(), kSmall);
    manager.AddFile(manager.m_pProjected, 32633, "UTM 33");
    // The manager remembers that there was no file, so any file found at the save counts as a
    // change, even one it could have loaded.
    EXPECT_EQ(manager.SaveCatalogue(), SaveResult::kChangedOnDisk);
    EXPECT_EQ(ReadFile(m_Resource.Catalogue()), kSmall);

    // Missing at the load and at the save: the first catalogue is written.
    ASSERT_EQ(unlink(m_Resource.Catalogue().c_str()), 0);
    // The refused save kept both the added entry and the memory of a missing file. With the file
    // gone again the two states agree, and the same manager saves without another load.
    EXPECT_EQ(manager.SaveCatalogue(), SaveResult::kSaved);
    EXPECT_NE(ReadFile(m_Resource.Catalogue()).find("32633,UTM 33,"), std::string::npos);
}

TEST_F(SharedSaveTest, FileThatIsNoCatalogueIsNeverReplaced) {
    std::string noise;
    // A fixed seed gives the same bytes on every run, so a failure can be repeated. The unsigned
    // arithmetic wraps by definition, and the bytes come from bits 16 to 23 because the lowest
    // bits of such a generator repeat after short periods.
    unsigned state = 99;
    for (int i = 0; i < 65536; ++i) {
        state = state * 1103515245u + 12345u;
        noise += static_cast<char>(state >> 16);
    }
    struct Case {
        std::string name;
        std::string text;
        LoadedFile kind;
    };
    // A known root header inside noise is not enough to make a catalogue, and neither is a
    // well-formed section with an unknown name. A file with no content at all does count as one,
    // so it may be filled.
    const Case cases[] = {
        {"random bytes", noise, LoadedFile::kNotCatalogue},
        {"random bytes around a header", noise + "\n[GCS]\n" + noise, LoadedFile::kNotCatalogue},
        {"plain text", "notes\nabout my systems\n", LoadedFile::kNotCatalogue},
        {"unknown sections only", "[Projections]\n4326,WGS 84,\n-1\n", LoadedFile::kNotCatalogue},
        {"empty", "", LoadedFile::kCatalogue},
        {"blank lines", "\n  \r\n", LoadedFile::kCatalogue},
        {"one root without an end", "[PCS]\n32633,UTM 33,\n", LoadedFile::kCatalogue},
        {"only the end marker", "[END]", LoadedFile::kCatalogue},
    };
    for (const Case& c : cases) {
        YCSFileManager manager;
        EXPECT_TRUE(Load(manager, c.text)) << c.name;
        EXPECT_EQ(manager.LoadedFileKind(), c.kind) << c.name;
        manager.AddFile(manager.m_pGeographic, 4326, "Added");
        const SaveResult result = manager.SaveCatalogue();
        if (c.kind == LoadedFile::kNotCatalogue) {
            EXPECT_EQ(result, SaveResult::kNotCatalogue) << c.name;
            EXPECT_EQ(ReadFile(m_Resource.Catalogue()), c.text) << c.name;
        } else {
            EXPECT_EQ(result, SaveResult::kSaved) << c.name;
        }
        // Checked after refused and successful saves alike: neither may leave a temporary or lock
        // file beside the catalogue.
        EXPECT_EQ(FolderContents(m_Resource.Path()), std::set<std::string>{"CoordSystems.ini"});
    }
}

TEST_F(SharedSaveTest, UnreadableCatalogueIsNeverReplaced) {
    // A FIFO neither blocks the load nor is replaced.
    ASSERT_EQ(mkfifo(m_Resource.Catalogue().c_str(), 0644), 0);
    YCSFileManager manager;
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a load
    // that opened it that way would hang.
    EXPECT_FALSE(manager.LoadCSini());
    EXPECT_EQ(manager.LoadedFileKind(), LoadedFile::kUnreadable);
    // An unreadable file has a load kind of its own, but its save reports the same result as a
    // file that is no catalogue.
    EXPECT_EQ(manager.SaveCatalogue(), SaveResult::kNotCatalogue);
    struct stat info;
    ASSERT_EQ(lstat(m_Resource.Catalogue().c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST_F(SharedSaveTest, LinkedCatalogueKeepsItsLink) {
    const std::string folder = m_Resource.File("real");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    WriteFile(folder + "/mine.ini", kSmall);
    // The target is relative and is resolved from the folder that holds the link, so it means
    // real/mine.ini in the resource folder.
    ASSERT_EQ(symlink("real/mine.ini", m_Resource.Catalogue().c_str()), 0);
    YCSFileManager manager;
    ASSERT_TRUE(manager.LoadCSini());
    manager.AddFile(manager.m_pGeographic, 4258, "ETRS89");
    ASSERT_EQ(manager.SaveCatalogue(), SaveResult::kSaved);
    struct stat info;
    // lstat looks at the link itself, where stat would follow it. A save that renamed its new file
    // onto the catalogue's path would turn the link into a regular file.
    ASSERT_EQ(lstat(m_Resource.Catalogue().c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_NE(ReadFile(folder + "/mine.ini").find("4258,ETRS89,"), std::string::npos);
    // A save through the link must not leave its temporary file in the target's folder either.
    EXPECT_EQ(FolderContents(folder), std::set<std::string>{"mine.ini"});

    // A link to a file that does not exist yet: the file is created where it points.
    ASSERT_EQ(unlink((folder + "/mine.ini").c_str()), 0);
    YCSFileManager fresh;
    // The link exists but its target does not, and the load treats that as a missing catalogue.
    EXPECT_FALSE(fresh.LoadCSini());
    fresh.AddFile(fresh.m_pGeographic, 4326, "WGS 84");
    ASSERT_EQ(fresh.SaveCatalogue(), SaveResult::kSaved);
    ASSERT_EQ(lstat(m_Resource.Catalogue().c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_NE(ReadFile(folder + "/mine.ini").find("4326,WGS 84,"), std::string::npos);
}

TEST_F(SharedSaveTest, SaveRemovesOnlyTemporaryFilesOfEndedProcesses) {
    const std::string ended = std::to_string(EndedProcess());
    const std::string self = std::to_string(getpid());
    // Killed with a parent that has not collected it: its file is abandoned too.
    const UncollectedProcess zombie;
    ASSERT_GT(zombie.Pid(), 0);
    const std::string stem = "CoordSystems.ini.new-";
    // A temporary file is named by the stem, a process id, a dash and a number. These names fall
    // just outside what may be removed: a live process, no number, a letter after the number, an
    // empty id, and another file's stem.
    const std::set<std::string> kept = {
        stem + self + "-0",
        stem + ended,
        stem + ended + "-0x",
        stem + "-" + ended + "-1",
        "Other.ini.new-" + ended + "-0",
        "CoordSystems.ini",
    };
    for (const std::string& name : kept)
        WriteFile(m_Resource.File(name), "data");
    WriteFile(m_Resource.File(stem + ended + "-0"), "debris");
    WriteFile(m_Resource.File(stem + ended + "-17"), "debris");
    WriteFile(m_Resource.File(stem + std::to_string(zombie.Pid()) + "-3"), "debris");
    ASSERT_EQ(mkdir(m_Resource.File(stem + ended + "-2").c_str(), 0755), 0);
    // Has to follow the loop, which filled the catalogue with "data" too. Left like that, the file
    // would load as no catalogue and the save would be refused.
    WriteFile(m_Resource.Catalogue(), kSmall);

    YCSFileManager manager;
    ASSERT_TRUE(manager.LoadCSini());
    ASSERT_EQ(manager.SaveCatalogue(), SaveResult::kSaved);
    std::set<std::string> expected = kept;
    expected.insert(stem + ended + "-2");  // a folder, not a file of a save
    EXPECT_EQ(FolderContents(m_Resource.Path()), expected);
}

TEST_F(SharedSaveTest, LockWaitsBoundedAndEndsWithItsProcess) {
    WriteFile(m_Resource.Catalogue(), kSmall);
    testsupport::ForeignLock foreign(m_Resource.Catalogue());
    ASSERT_TRUE(foreign.Held());
    const Clock::time_point start = Clock::now();
    // Cleared first so that a value left by an earlier call cannot pass for the timeout.
    errno = 0;
    EXPECT_EQ(YFileLock::Acquire(m_Resource.Catalogue(), false, std::chrono::milliseconds(200)),
              nullptr);
    EXPECT_EQ(errno, ETIMEDOUT);
    const auto waited = Clock::now() - start;
    // The lower bound sits 10 ms under the requested 200 ms to allow for clock rounding. The upper
    // one is wide so that a busy machine does not fail the test.
    EXPECT_GE(waited, std::chrono::milliseconds(190));
    EXPECT_LT(waited, std::chrono::seconds(3));

    // The system releases the lock of a killed process.
    foreign.Release();
    EXPECT_NE(YFileLock::Acquire(m_Resource.Catalogue(), false, std::chrono::milliseconds(500)),
              nullptr);
}

TEST_F(SharedSaveTest, LockHeldAcrossLoadAndSaveNestsAndHoldsOffOtherThreads) {
    WriteFile(m_Resource.Catalogue(), kSmall);
    YCSFileManager manager;
    {
        const std::shared_ptr<void> lock = YCSFileManager::LockCatalogue();
        ASSERT_NE(lock, nullptr);
        ASSERT_TRUE(manager.LoadCSini());
        manager.AddFile(manager.m_pGeographic, 4258, "ETRS89");
        // The same thread takes the lock again at once.
        const Clock::time_point start = Clock::now();
        EXPECT_EQ(manager.SaveCatalogue(), SaveResult::kSaved);
        // The bound tells a nested lock from a save that waits for its own thread to let go.
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
    }

    // Another thread's save waits until the holder is done, then sees the holder's save.
    YCSFileManager other;
    // Loaded before the lock is taken, so other remembers the file with ETRS89 but without NAD83.
    ASSERT_TRUE(other.LoadCSini());
    other.AddFile(other.m_pGeographic, 4230, "ED50");
    std::shared_ptr<void> lock = YCSFileManager::LockCatalogue();
    ASSERT_NE(lock, nullptr);
    // Starts as the opposite of the expected result, so a thread that never stored one would fail
    // the test.
    SaveResult result = SaveResult::kSaved;
    std::thread saver([&] {
        // GDAL keeps pushed error handlers per thread, so the one in the fixture does not cover
        // this thread.
        const QuietGdal quiet;
        result = other.SaveCatalogue();
    });
    // Gives the saver time to reach the lock. The result does not depend on it: a saver that
    // starts late still finds a changed file.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    manager.AddFile(manager.m_pGeographic, 4269, "NAD83");
    ASSERT_EQ(manager.SaveCatalogue(), SaveResult::kSaved);
    // Must come before the join. The other way round, this thread would wait for a saver that is
    // itself waiting for this lock.
    lock.reset();
    saver.join();
    EXPECT_EQ(result, SaveResult::kChangedOnDisk);
    EXPECT_NE(ReadFile(m_Resource.Catalogue()).find("4269,NAD83,"), std::string::npos);
}

TEST(SharedPcsTable, ThreadsGetDistinctCodes) {
    // Called before the path is read, and the path is read before the ResourceFolder below takes
    // its place; in another order the installed table would not be found.
    GetYRDccGlobal();
    const std::string installed = std::string(CCPlugIns::Ycc::m_ResourcePath.c_str()) + "/pcs.csv";
    const std::string table = ReadFile(installed);
    ASSERT_FALSE(table.empty()) << installed;
    QuietGdal quiet;
    cattest::ResourceFolder resource;
    // The installed header and one system of its own.
    WriteFile(resource.File("pcs.csv"), table.substr(0, table.find('\n') + 1) +
                                            table.substr(table.rfind('\n', table.size() - 2) + 1));
    constexpr int kThreads = 8;
    constexpr int kEach = 20;
    // Sized before the threads start, so the outer vector never moves. Each thread appends only to
    // its own inner vector, which is why no lock is needed.
    std::vector<std::vector<int>> codes(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &codes] {
            for (int i = 0; i < kEach; ++i)
                codes[t].push_back(CCPlugIns::Ycc::SavePCSRecord(
                    ("T" + std::to_string(t) + "-" + std::to_string(i)).c_str(), 9001, 4326, 9807,
                    0, 15, 0.9996, 500000, 0, -999999.0, -999999.0));
        });
    for (std::thread& thread : threads)
        thread.join();
    std::set<int> distinct;
    for (const auto& list : codes)
        distinct.insert(list.begin(), list.end());
    // Duplicates collapse in the set, so it reaches 8 * 20 = 160 only if no code was given twice.
    // Together with a lowest code of 60000 and a highest of 60159, this also rules out gaps.
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kThreads * kEach));
    EXPECT_EQ(*distinct.begin(), 60000);
    EXPECT_EQ(*distinct.rbegin(), 60000 + kThreads * kEach - 1);
    const std::string written = ReadFile(resource.File("pcs.csv"));
    for (int code : distinct) {
        // The leading line end ties the match to the start of a row. Equal first and last
        // positions mean at most one match, since both are npos when there is none; the second
        // check rules that out.
        const std::string row = "\n" + std::to_string(code) + ",T";
        EXPECT_EQ(written.find(row), written.rfind(row)) << code;
        EXPECT_NE(written.find(row), std::string::npos) << code;
    }
}

}  // namespace
