#pragma once

#include <string>

namespace yrdcc {

// The dynamic loader maps a library's segments as its headers describe them, and a process
// that touches a mapped page past the end of the file dies of SIGBUS. A library cut short (a
// copy or a download that stopped) is therefore checked before it is loaded.
//
// Empty when `path` is no 64-bit ELF file (the loader then refuses it with a message of its
// own) or when the file holds everything its headers point to; otherwise why it is incomplete.
std::string LibraryTruncation(const std::string& path);

}  // namespace yrdcc
