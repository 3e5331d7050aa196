#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace testsupport {

namespace fs = std::filesystem;

namespace {

void MakeWritable(const fs::path& folder, std::error_code& error) {
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, error);
}

}  // namespace

TempFolder::TempFolder(const std::string& prefix) {
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder from " + pattern);
    m_Path = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // Write permission first, or removal would stop at a read-only folder. Each folder is
    // made writable before the iteration enters it.
    MakeWritable(m_Path, ignored);
    std::error_code walking;
    for (fs::recursive_directory_iterator entry(m_Path, walking), end; !walking && entry != end;
         entry.increment(walking))
        if (entry->is_directory(ignored))
            MakeWritable(entry->path(), ignored);
    fs::remove_all(m_Path, ignored);
}

}  // namespace testsupport
