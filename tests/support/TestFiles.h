#pragma once

// Whole-file reads and writes, fixture paths and the test program's own folder.

#include <string>

namespace testsupport {

// `relative` under the test data folder: $YRD_TEST_DATA, or tests/data when it is unset.
std::string TestDataPath(const std::string& relative);

// The folder of the running executable (bin/), without a trailing '/'.
std::string ExecutableFolder();

// The file's bytes; empty when it cannot be read.
std::string ReadFile(const std::string& path);
// Replaces the file's contents in place (same inode). False when the text was not written whole.
bool WriteFile(const std::string& path, const std::string& text);
void AppendToFile(const std::string& path, const std::string& text);

// Copies every regular file of `from` into `to`, replacing files of the same name. Throws
// std::filesystem::filesystem_error when a folder cannot be read or a file not copied.
void CopyFiles(const std::string& from, const std::string& to);

}  // namespace testsupport
