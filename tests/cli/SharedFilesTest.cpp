// Several yrdcc processes on one resource folder at once, files the tool must not replace,
// and the EPSG tables every command relies on.

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <future>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "CliTestSupport.h"
#include "tests/support/ForeignLock.h"

using namespace clitest;

namespace {

// Runs each argument list as its own yrdcc process, all at once.
std::vector<ToolResult> RunAtOnce(const ScratchInstall& install,
                                  const std::vector<std::vector<std::string>>& runs) {
    // Results come back in the order of the argument lists, whichever process ends first, so
    // results[i] belongs to runs[i].
    std::vector<std::future<ToolResult>> pending;
    // std::launch::async starts the task at once on a thread of its own; the default policy may
    // put it off until get(), and the processes would then run one after another. The task copies
    // its argument list but only refers to the install, which is fine because this function
    // collects each result before it returns.
    for (const auto& args : runs)
        pending.push_back(
            std::async(std::launch::async, [&install, args] { return install.Run(args); }));
    std::vector<ToolResult> results;
    for (auto& p : pending)
        results.push_back(p.get());
    return results;
}

// Gives the entry names without "." and "..". Hidden names are included, so a leftover temporary
// file shows up even if its name starts with a dot. A folder that cannot be opened gives an empty
// set, not an error.
std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.insert(name);
        }
        closedir(dir);
    }
    return names;
}

// Only builds the path; the file need not exist yet.
std::string CatalogueOf(const ScratchInstall& install) {
    return install.Resource() + "/CoordSystems.ini";
}

}  // namespace

// Twelve processes change one file together. If two of them read the same state and each wrote
// back its own version, the later write would undo the earlier one: a "New" row would be missing
// or an "Old" row would still be there.
TEST(SharedCatalogue, ConcurrentAddsAndRemovesAllReachTheFile) {
    const ScratchInstall install;
    // The rows to be removed are added one after the other beforehand, so that the two removals
    // find them whatever order the concurrent runs take.
    ASSERT_EQ(install.Run({"catalogue", "add", "GCS", "--code", "4326", "Old 0"}).status, 0);
    ASSERT_EQ(install.Run({"catalogue", "add", "GCS", "--code", "4326", "Old 1"}).status, 0);
    std::vector<std::vector<std::string>> runs;
    for (int i = 0; i < 10; ++i)
        runs.push_back({"catalogue", "add", "GCS", "--code", "4326", "New " + std::to_string(i)});
    runs.push_back({"catalogue", "remove", "GCS", "Old 0"});
    runs.push_back({"catalogue", "remove", "GCS", "Old 1"});
    const std::vector<ToolResult> results = RunAtOnce(install, runs);
    for (const ToolResult& r : results)
        EXPECT_EQ(r.status, 0) << r.err;
    const std::string text = ReadFile(CatalogueOf(install));
    // The line breaks in the pattern tie it to a whole row, and the count of 1 catches a doubled
    // row as well as a lost one.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Count(text, "\n4326,New " + std::to_string(i) + ",\n"), 1) << text;
    EXPECT_EQ(Count(text, "Old "), 0) << text;
    // The file must also still be accepted as a catalogue by the tool itself.
    EXPECT_EQ(install.Run({"catalogue", "show"}).status, 0);
}

TEST(SharedCatalogue, LockHeldTooLongIsAClearFailure) {
    const ScratchInstall install;
    const std::string file = CatalogueOf(install);
    ASSERT_EQ(install.Run({"catalogue", "add", "GCS", "--code", "4326", "WGS 84"}).status, 0);
    const std::string before = ReadFile(file);
    // Another program holds the catalogue's lock and never lets go.
    testsupport::ForeignLock holder(file);
    // Without the lock the add below would simply succeed, and the test would say nothing about
    // waiting.
    ASSERT_TRUE(holder.Held());
    // The lock is released only after this run has returned, so the tool has to give up by itself;
    // if it waited without limit, the test would hang here.
    const ToolResult r = install.Run({"catalogue", "add", "GCS", "--code", "4258", "ETRS89"});
    // Must come before the last add, which needs the lock; the holder itself stays in scope until
    // the end of the test.
    holder.Release();
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("could not be written (it is unchanged): another program kept it "
                         "locked"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(ReadFile(file), before);
    // Once that program has ended, the change goes through.
    EXPECT_EQ(install.Run({"catalogue", "add", "GCS", "--code", "4258", "ETRS89"}).status, 0);
}

// Here the lock is on the EPSG table pcs.csv, not on the catalogue, and the table has to come
// through the failed save byte for byte.
TEST(SharedCatalogue, SavePcsNamesALockHeldTooLong) {
    const ScratchInstall install;
    const std::string table = install.Resource() + "/pcs.csv";
    const std::string before = ReadFile(table);
    testsupport::ForeignLock holder(table);
    ASSERT_TRUE(holder.Held());
    const ToolResult r = install.Run({"save-pcs", "Locked", "--unit", "9001", "--geogcs", "4326",
                                      "--method", "9807", "--params", "0,15,0.9996,500000,0"});
    holder.Release();
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("could not be locked for a new record: another program held its lock "
                         "too long"),
              std::string::npos)
        << r.err;
    // A lock held by another program must not be reported as a problem of write permission, which
    // would send the user looking in the wrong place.
    EXPECT_EQ(r.err.find("writable"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFile(table), before);
}

TEST(SharedCatalogue, ConcurrentSavePcsGetDistinctCodes) {
    const ScratchInstall install;
    std::vector<std::vector<std::string>> runs;
    for (int i = 0; i < 8; ++i)
        runs.push_back({"save-pcs", "Shared " + std::to_string(i), "--unit", "9001", "--geogcs",
                        "4326", "--method", "9807", "--params", "0,15,0.9996,500000,0"});
    std::set<std::string> codes;
    for (const ToolResult& r : RunAtOnce(install, runs)) {
        ASSERT_EQ(r.status, 0) << r.err;
        // The whole output serves as the code. Equal outputs collapse in the set, so eight entries
        // remain only if no two processes reported the same one.
        codes.insert(r.out);
    }
    EXPECT_EQ(codes.size(), 8u);
    const std::string table = ReadFile(install.Resource() + "/pcs.csv");
    // Which process gets which code depends on timing, so the name is matched only up to "Shared
    // ". The codes must run from 60000 to 60007 without a gap, each on one row.
    for (int code = 60000; code < 60008; ++code)
        EXPECT_EQ(Count(table, "\n" + std::to_string(code) + ",Shared "), 1) << code;
}

TEST(SharedCatalogue, FileThatIsNoCatalogueIsKept) {
    const ScratchInstall install;
    const std::string file = CatalogueOf(install);
    // The fixed seed gives the same bytes in each run, so a failure can be repeated.
    std::mt19937 random(15);
    std::string noise(65536, '\0');
    for (char& c : noise)
        c = static_cast<char>(random());
    // Three kinds of foreign content: random bytes, plain text, and a file with a bracketed
    // section and comma-separated rows that looks much like a catalogue.
    const std::string cases[] = {noise, "my notes\nabout systems\n", "[Projections]\n1,a,\n"};
    for (const std::string& contents : cases) {
        WriteFile(file, contents);
        // One command that would write and one that only reads; both must refuse the file, and the
        // comparison after the loop covers the two together.
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"catalogue", "add", "GCS", "--code", "4326", "W"},
              std::vector<std::string>{"catalogue", "show"}}) {
            const ToolResult r = install.Run(args);
            EXPECT_EQ(r.status, 1) << args[1];
            EXPECT_NE(r.err.find("is not a catalogue"), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("move it aside"), std::string::npos) << r.err;
        }
        EXPECT_EQ(ReadFile(file), contents);
    }
    // Unreadable: a folder in its place.
    ASSERT_EQ(unlink(file.c_str()), 0);
    // mkdir fails on a path that exists, hence the unlink before it. The expected message differs
    // from the one above, since the contents cannot be judged at all.
    ASSERT_EQ(mkdir(file.c_str(), 0755), 0);
    const ToolResult r = install.Run({"catalogue", "add", "GCS", "--code", "4326", "W"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot read the catalogue"), std::string::npos) << r.err;
}

TEST(SharedCatalogue, SymlinkedCatalogueKeepsItsLink) {
    const ScratchInstall install;
    const ScratchFolder elsewhere;
    const std::string target = elsewhere.Path() + "/mine.ini";
    WriteFile(target, "[GCS]\n4258,ETRS89,\n-1\n[END]");
    // symlink also fails if the name is taken, so this relies on a new install having no catalogue
    // yet.
    ASSERT_EQ(symlink(target.c_str(), CatalogueOf(install).c_str()), 0);
    ASSERT_EQ(install.Run({"catalogue", "add", "GCS", "--code", "4326", "WGS 84"}).status, 0);
    struct stat info;
    // lstat describes the link itself; stat would follow it, and S_ISLNK could not be true.
    ASSERT_EQ(lstat(CatalogueOf(install).c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    // The new row must land in the link's target, directly after the row that was there.
    EXPECT_NE(ReadFile(target).find("\n4258,ETRS89,\n4326,WGS 84,\n"), std::string::npos);
}

TEST(SafeOutput, SvgIsWrittenIntoWhatIsThere) {
    const ScratchFolder folder;
    const std::vector<std::string> warp = {"warp", "EPSG:4326", "EPSG:32633", "12", "45",
                                           "18",   "50",        "--order",    "2",  "--svg"};
    // The path is appended last because "--svg" ends the list and takes it as its value; the copy
    // leaves the shared arguments unchanged for the next call.
    const auto write = [&](const std::string& path) {
        std::vector<std::string> args = warp;
        args.push_back(path);
        return Yrdcc(args);
    };
    // A private file stays private.
    const std::string secret = folder.Path() + "/secret.svg";
    WriteFile(secret, "old");
    // Set explicitly, since the mode of a newly created file depends on the umask.
    ASSERT_EQ(chmod(secret.c_str(), 0600), 0);
    ASSERT_EQ(write(secret).status, 0);
    struct stat info;
    ASSERT_EQ(stat(secret.c_str(), &info), 0);
    // The mask drops the file type and keeps the permission bits together with set-user-ID,
    // set-group-ID and sticky.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_NE(ReadFile(secret).find("<svg"), std::string::npos);

    // A link is followed, also when its target does not exist yet.
    const std::string link = folder.Path() + "/link.svg";
    // A relative target is resolved from the link's own folder, so target.svg appears beside the
    // link, not in the working directory.
    ASSERT_EQ(symlink("target.svg", link.c_str()), 0);
    ASSERT_EQ(write(link).status, 0);
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_NE(ReadFile(folder.Path() + "/target.svg").find("<svg"), std::string::npos);

    // A FIFO is written into, not replaced.
    const std::string fifo = folder.Path() + "/pipe.svg";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO blocks until its other end is opened too, so the reader needs a thread of its
    // own while the tool writes.
    auto reader = std::async(std::launch::async, [&] { return ReadFile(fifo); });
    EXPECT_EQ(write(fifo).status, 0);
    // The closing tag shows that the drawing reached the reader to its end.
    EXPECT_NE(reader.get().find("</svg>"), std::string::npos);
    ASSERT_EQ(lstat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));

    // A device is written into: /dev/null stays a device.
    EXPECT_EQ(write("/dev/null").status, 0);
    ASSERT_EQ(stat("/dev/null", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    // No temporary file is left beside them.
    EXPECT_EQ(Names(folder.Path()),
              (std::set<std::string>{"link.svg", "pipe.svg", "secret.svg", "target.svg"}));
}

TEST(ResourceTables, MissingOrUnreadableTableIsNamed) {
    struct Case {
        std::string table;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"ellipsoid.csv", {"info", "kvt:3,118,0,0,0"}},
        {"prime_meridian.csv", {"info", "kvt:3,118,0,0,0"}},
        {"unit_of_measure.csv", {"info", "EPSG:4326"}},
        {"coordinate_axis.csv", {"transform", "EPSG:4326", "EPSG:32633"}},
    };
    for (const Case& c : cases) {
        // Each table is tried both as missing and as a folder that cannot be read as a file. A new
        // install for each round means that only one table is broken at a time.
        for (const bool folderInstead : {false, true}) {
            const ScratchInstall install;
            const std::string path = install.Resource() + "/" + c.table;
            ASSERT_EQ(unlink(path.c_str()), 0);
            if (folderInstead) {
                ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
            }
            // The input line is a point for the transform case; the info cases get it as well.
            const ToolResult r = install.Run(c.args, "15 45\n");
            EXPECT_EQ(r.status, 3) << c.table << " " << r.err;
            EXPECT_NE(r.err.find(c.table), std::string::npos) << r.err;
            // Nothing may reach standard output, so a script cannot take a partial answer for a
            // result.
            EXPECT_EQ(r.out, "") << c.table;
        }
    }
    // The override tables may be missing; the rows of the main tables are then used.
    const ScratchInstall install;
    ASSERT_EQ(unlink((install.Resource() + "/pcs.override.csv").c_str()), 0);
    ASSERT_EQ(unlink((install.Resource() + "/gcs.override.csv").c_str()), 0);
    EXPECT_EQ(install.Run({"info", "EPSG:32633"}).status, 0);
}
