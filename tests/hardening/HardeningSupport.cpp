#include "HardeningSupport.h"

#include <unistd.h>

#include <cpl_csv.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "driver/Ycc.h"
#include "facade/YRDccEntryPoints.h"

YRD_CC_DECLARE_ENTRY_POINTS()

namespace hardening {

namespace fs = std::filesystem;

std::string FixturePath(const std::string& name)
{
    const char* data = std::getenv("YRD_TEST_DATA");
    return std::string(data != nullptr ? data : "tests/data") + "/hardening/" + name;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& contents)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
}

ResourceFolder::ResourceFolder()
{
    std::string pattern = (fs::temp_directory_path() / "yrd-hardening-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    m_Path = pattern;
    for (const fs::directory_entry& table : fs::directory_iterator(FixturePath("tables")))
        fs::copy_file(table.path(), fs::path(m_Path) / table.path().filename());
    eYRDccHandleInitialize(YString(m_Path.c_str()), nullptr);
    ForgetCsvTables();
}

ResourceFolder::~ResourceFolder()
{
    ForgetCsvTables();
    std::error_code ignored;
    fs::permissions(m_Path, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(m_Path, ignored);
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    getrlimit(RLIMIT_FSIZE, &m_Previous);
    m_PreviousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = m_Previous;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &m_Previous);
    std::signal(SIGXFSZ, m_PreviousHandler);
}

void ForgetCsvTables()
{
    CCPlugIns::Ycc::CleanupCoord();
    CSVDeaccess(nullptr);
}

long ResidentBytes()
{
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

}  // namespace hardening
