/*
 * File helpers for tests: they read and write in binary mode, so bytes pass unchanged, and find
 * fixtures and the running program's folder.
 */
#include "tests/support/TestFiles.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace testsupport {

namespace fs = std::filesystem;

namespace {

// Where the fixtures are when the test runs outside CTest, which sets YRD_TEST_DATA.
const char* const kDefaultTestData = "tests/data";

}  // namespace

std::string TestDataPath(const std::string& relative) {
    const char* data = std::getenv("YRD_TEST_DATA");
    return std::string(data != nullptr ? data : kDefaultTestData) + "/" + relative;
}

std::string ExecutableFolder() {
    char buffer[PATH_MAX] = {};
    // readlink adds no terminator, so the returned length cuts the string; a failure gives -1,
    // hence an empty path and an empty folder.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    const std::string path(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
    return path.substr(0, path.find_last_of('/'));
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffered text first, so that good() also reports a write that fails only
    // then, such as on a full disk.
    out.close();
    return out.good();
}

void AppendToFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::app) << text;
}

void CopyFiles(const std::string& from, const std::string& to) {
    // The iterator is not recursive, so files in subfolders stay behind.
    for (const fs::directory_entry& entry : fs::directory_iterator(from))
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), fs::path(to) / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
}

}  // namespace testsupport
