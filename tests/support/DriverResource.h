#pragma once

#include <string>

namespace testsupport {

// Makes the driver resolve table names in `folder`, as its initialisation does, and empties
// its per-thread CSV caches so that the next look-up reads that folder's files. A failed
// initialisation fails the running test.
void UseResourceFolder(const std::string& folder);

}  // namespace testsupport
