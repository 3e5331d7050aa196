#pragma once

// Shared pieces of the fuzz targets that drive the driver library.

#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/support/TestFiles.h"

namespace yrdfuzz {

using testsupport::ExecutableFolder;
using testsupport::ReadFile;
using testsupport::WriteFile;

// Hands the build's resource folder (bin/../Resource) to the driver once, keeps one spatial
// reference alive for the rest of the run, and silences GDAL's error printing.
void InitializeDriverOnce();

// The input as text up to its first NUL.
std::string TextOf(const std::uint8_t* data, std::size_t size);

// True when GDAL could take the text for a file or a URL (any '/' or '\'). The importers that
// open files or fetch URLs are not fed such text, so a run never reads the machine's files or
// touches the network.
bool CouldNameAFile(const std::string& text);

// A resource folder of its own for the run (a new temporary folder, removed at exit), handed
// to the driver on first use. It starts empty; InitializeDriverOnce is implied.
const std::string& ScratchResourceFolder();

void RemoveFile(const std::string& path);

// Aborts (a fuzzer finding) when the condition is false.
void Check(bool condition);

}  // namespace yrdfuzz
