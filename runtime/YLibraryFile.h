#pragma once

#include "runtime/YString.h"

// The dynamic loader maps a library's segments as its headers describe them, and a process
// that touches a mapped page past the end of the file dies of SIGBUS. A library cut short (a
// copy or a download that stopped) is therefore checked before it is loaded.
namespace YPlatform {

// Why the file at `path` cannot be a complete shared library of this machine, for a sentence
// "<library> is <reason>": "empty", "not an ELF file", "an ELF file for another machine (...)",
// "truncated (N of the M bytes its headers describe)". The empty text when the file holds
// everything its headers point to, and also when it cannot be opened (the dynamic loader then
// says why in words of its own).
YString LibraryFileFault(const char* path);

// The file the dynamic loader would open for `name`: `name` itself when it holds a '/', else
// the first file of that name in the folders the loader searches for the module that carries
// this runtime. Empty when there is none, or when a library of that name is already loaded
// (the loader then opens nothing).
YString LibraryFileToOpen(const char* name);

}  // namespace YPlatform
