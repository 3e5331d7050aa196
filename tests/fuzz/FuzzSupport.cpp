#include "FuzzSupport.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <cpl_error.h>

#include "facade/YRDccEntryPoints.h"

YRD_CC_DECLARE_ENTRY_POINTS()

namespace yrdfuzz {

std::string ExecutableFolder()
{
    char buffer[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    const std::string path(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
    return path.substr(0, path.find_last_of('/'));
}

void InitializeDriverOnce()
{
    static const bool initialized = [] {
        CPLSetErrorHandler(CPLQuietErrorHandler);
        // One spatial reference lives for the whole run, as in a host that holds one: without
        // it every input would end with the last instance and release GDAL's caches.
        static OGRSpatialReference* const keeper = eYSRef_Create(nullptr);
        (void)keeper;
        const std::string resource = ExecutableFolder() + "/../Resource";
        return eYRDccHandleInitialize(YString(resource.c_str()), nullptr);
    }();
    (void)initialized;
}

const std::string& ScratchResourceFolder()
{
    static const std::string folder = [] {
        InitializeDriverOnce();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "yrd-fuzz-XXXXXX").string();
        Check(mkdtemp(pattern.data()) != nullptr);
        static std::string removeAtExit;
        removeAtExit = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(removeAtExit, ignored);
        });
        eYRDccHandleInitialize(YString(pattern.c_str()), nullptr);
        return pattern;
    }();
    return folder;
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

void RemoveFile(const std::string& path)
{
    std::remove(path.c_str());
}

std::string TextOf(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    return bytes.substr(0, bytes.find('\0'));
}

bool CouldNameAFile(const std::string& text)
{
    return text.find_first_of("/\\") != std::string::npos;
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace yrdfuzz
